// The program's file reader and writer on the files an outside world hands it: folders, pipes and devices
// where a file belongs, files over their limit, a disk that fills up mid-write, a target that is a device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/core/FileRead.h"
#include "platform/core/FileWrite.h"
#include "platform/core/TypeRegistry.h"
#include "tests/support/FileSizeLimit.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// The writer's results, read by the reader this file also tests.
std::string readAll(const fs::path& p) { return readRegularFile(p.string(), 1 << 20); }

class FileReadWriteTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-files-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Names in the folder other than `keep`: a temporary file left behind shows here.
  std::vector<std::string> others(const std::string& keep) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
  }
  fs::path dir_;
};

TEST_F(FileReadWriteTest, OnlyARegularFileWithinItsLimitIsRead) {
  std::ofstream(dir_ / "ten.txt") << "0123456789";
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  struct Case {
    std::string path;
    size_t limit;
    const char* says;  // nullptr: read
  };
  const Case cases[] = {
      {(dir_ / "ten.txt").string(), 10, nullptr},
      {(dir_ / "ten.txt").string(), 9, "file too large (10 bytes; the limit is 9)"},
      {(dir_ / "pipe").string(), 1000, "is a named pipe, not a regular file"},  // would block for ever
      {"/dev/zero", 1000, "is a device, not a regular file"},                   // would never end
      {(dir_ / "folder").string(), 1000, "is a directory, not a file"},
      {(dir_ / "missing.txt").string(), 1000, "cannot open file: No such file or directory"},
  };
  for (const Case& c : cases) {
    if (!c.says) {
      EXPECT_EQ(readRegularFile(c.path, c.limit), "0123456789");
      continue;
    }
    try {
      readRegularFile(c.path, c.limit);
      ADD_FAILURE() << c.path << " was read";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.path + ": " + c.says);
    }
  }
}

TEST_F(FileReadWriteTest, AFailedWriteLeavesTheOldFileAsItWasAndNoTemporaryFile) {
  const fs::path file = dir_ / "scene.json";
  const std::string old(4000, 'o');
  std::ofstream(file) << old;
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    FileSizeLimit disk(1000);  // full after 1000 bytes
    Result<void> written = writeFileReplacing(file.string(), std::string(3000, 'n'));
    ASSERT_FALSE(written) << "a write past a full disk reported success";
    EXPECT_NE(written.error().text().find("cannot write '" + file.string() + "': write: "), std::string::npos)
        << written.error().text();
    EXPECT_EQ(written.error().code(), EFBIG);
  }
  EXPECT_EQ(readAll(file), old);
  EXPECT_EQ(others("scene.json"), std::vector<std::string>{});

  // The same write with room: replaced whole, with the old file's permissions.
  ASSERT_TRUE(writeFileReplacing(file.string(), "new"));
  EXPECT_EQ(readAll(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(others("scene.json"), std::vector<std::string>{});
}

TEST_F(FileReadWriteTest, TargetsThatAreNotRegularFilesAreWrittenDirectlyAndChecked) {
  // A device cannot be renamed over: written in place, and its failure is an error naming it.
  EXPECT_TRUE(writeFileReplacing("/dev/null", "bytes"));
  Result<void> full = writeFileReplacing("/dev/full", "bytes");
  ASSERT_FALSE(full) << "/dev/full took the bytes";
  EXPECT_EQ(full.error().text(), "cannot write '/dev/full': write: No space left on device");
  EXPECT_EQ(full.error().code(), ENOSPC);
  fs::create_directories(dir_ / "folder");
  EXPECT_FALSE(writeFileReplacing((dir_ / "folder").string(), "x"));
  EXPECT_FALSE(writeFileReplacing((dir_ / "no" / "such" / "folder.txt").string(), "x"));

  // A link is followed: the file it names is replaced, the link stays a link.
  std::ofstream(dir_ / "real.txt") << "old";
  fs::create_symlink(dir_ / "real.txt", dir_ / "link.txt");
  ASSERT_TRUE(writeFileReplacing((dir_ / "link.txt").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(readAll(dir_ / "real.txt"), "new");
}

}  // namespace
}  // namespace rc::test
