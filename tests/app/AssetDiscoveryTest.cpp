// The program started as players and packagers start it: from another directory, installed with
// `cmake --install`, or copied whole beside its assets. Each finds its assets without --assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/ChildProcess.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

class AssetDiscoveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-discovery-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `program shot` from `from` (the root directory, where no assets folder is), and returns its exit
  // description.
  std::string shotFromElsewhere(const fs::path& program, std::string& output, const fs::path& from = "/") {
    std::string png = (dir_ / "shot.png").string();
    std::string command = "cd '" + from.string() + "' && exec '" + program.string() +
                          "' shot --scene Level1 --frames 1 --out '" + png + "'";
    ChildProcess child({"/bin/sh", "-c", command}, {"RICOCHET_ASSETS="}, (dir_ / "out.txt").string());
    auto status = child.wait(std::chrono::seconds(60));
    output = child.output();
    if (ChildProcess::exitedWith(status, 0) && !fs::exists(png)) return "exit 0 without the picture";
    return ChildProcess::describe(status);
  }

  fs::path dir_;
};

TEST_F(AssetDiscoveryTest, TheInstalledTreeRunsFromAnyDirectory) {
  fs::path prefix = dir_ / "prefix";
  std::string command = "cmake --install '" RICOCHET_BINARY_DIR "' --prefix '" + prefix.string() + "' >/dev/null";
  ChildProcess install({"/bin/sh", "-c", command}, {}, (dir_ / "install.txt").string());
  ASSERT_TRUE(ChildProcess::exitedWith(install.wait(std::chrono::seconds(120)), 0)) << install.output();
  ASSERT_TRUE(fs::exists(prefix / "share" / "ricochet" / "assets" / "project.json"));
  std::string output;
  EXPECT_EQ(shotFromElsewhere(prefix / "bin" / "ricochet", output), "exit 0") << output;

  // An assets folder that happens to be in the current directory (some other project's) does not win over
  // the installed data, nor over the source tree's for the program in the build folder.
  fs::create_directories(dir_ / "elsewhere" / "assets");
  std::ofstream(dir_ / "elsewhere" / "assets" / "project.json") << R"({"scenes":[{"name":"Other","file":"x.json"}]})";
  EXPECT_EQ(shotFromElsewhere(prefix / "bin" / "ricochet", output, dir_ / "elsewhere"), "exit 0") << output;
  EXPECT_EQ(shotFromElsewhere(RICOCHET_PROGRAM, output, dir_ / "elsewhere"), "exit 0") << output;
}

TEST_F(AssetDiscoveryTest, AProgramCopiedBesideItsAssetsFolderFindsIt) {
  fs::path game = dir_ / "game";
  fs::create_directories(game);
  fs::copy_file(RICOCHET_PROGRAM, game / "ricochet");
  fs::create_directory_symlink(fs::path(RICOCHET_SOURCE_DIR) / "assets", game / "assets");
  std::string output;
  EXPECT_EQ(shotFromElsewhere(game / "ricochet", output), "exit 0") << output;

  // Without the folder it says so instead of guessing.
  fs::remove(game / "assets");
  EXPECT_EQ(shotFromElsewhere(game / "ricochet", output), "exit 1");
  EXPECT_NE(output.find("no assets folder"), std::string::npos) << output;
}

}  // namespace
}  // namespace rc::test
