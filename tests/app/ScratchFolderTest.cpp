// Scratch folders: a name nobody can plant in advance, and the folders a killed process left swept by the next.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/ScratchFolder.h"

namespace rc::app {
namespace {

namespace fs = std::filesystem;

// The pid of a process that has ended (and been reaped): no process holds it until the system reuses it.
pid_t deadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST(ScratchFolder, APlantedLinkAtThePredictableNameIsNotFollowed) {
  // What an earlier build would have made first: ricochet-<kind>-<pid>-0, here a link to someone else's folder.
  const fs::path elsewhere = fs::temp_directory_path() / ("ricochet-test-elsewhere-" + std::to_string(getpid()));
  fs::create_directories(elsewhere);
  const fs::path planted = fs::temp_directory_path() / ("ricochet-plant-" + std::to_string(getpid()) + "-0");
  fs::remove(planted);
  fs::create_directory_symlink(elsewhere, planted);
  {
    ScratchFolder folder("plant");
    std::ofstream(folder.file("settings.db")) << "x";
    EXPECT_NE(folder.path(), planted);
    EXPECT_FALSE(fs::is_symlink(folder.path()));
    struct stat st {};
    ASSERT_EQ(::lstat(folder.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "this user's only";
  }
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing written through the link";
  EXPECT_TRUE(fs::is_symlink(planted)) << "the link itself is left alone (our pid is alive)";
  fs::remove(planted);
  fs::remove_all(elsewhere);
}

TEST(ScratchFolder, OnlyRealFoldersOfEndedProcessesAreSwept) {
  const fs::path tmp = fs::temp_directory_path() / ("ricochet-sweep-test-" + std::to_string(getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp / "target");
  std::ofstream(tmp / "target" / "keep.txt") << "keep";
  const std::string dead = std::to_string(deadPid()), live = std::to_string(getppid()), mine = std::to_string(getpid());
  struct Case {
    std::string name;
    bool link;
    bool swept;
  };
  const Case cases[] = {
      {"ricochet-solve-" + dead + "-a1B2c3", false, true},   // a killed solver's world
      {"ricochet-run-" + dead + "-0", false, true},          // an older build's name
      {"ricochet-solve-" + live + "-a1B2c3", false, false},  // its process still runs
      {"ricochet-solve-" + mine + "-a1B2c3", false, false},  // ours
      {"ricochet-solve-" + dead + "-link", true, false},     // a link, never followed nor removed
      {"ricochet-solve-" + dead, false, false},              // not a scratch folder's name
      {"ricochet-Solve-" + dead + "-x", false, false},
      {"other-solve-" + dead + "-x", false, false},
  };
  for (const Case& c : cases) {
    if (c.link) {
      fs::create_directory_symlink(tmp / "target", tmp / c.name);
    } else {
      fs::create_directories(tmp / c.name);
      std::ofstream(tmp / c.name / "settings.db") << "x";
    }
  }
  EXPECT_EQ(ScratchFolder::sweepStale(tmp), 2);
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(fs::symlink_status(tmp / c.name)), c.swept) << c.name;
  EXPECT_TRUE(fs::exists(tmp / "target" / "keep.txt"));
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace rc::app
