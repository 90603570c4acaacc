// The settings store survives its writer being killed inside commits; and the trial's checker tells a sound file
// from a damaged one or one that lost a commit.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/SettingsKillTrials.h"
#include "platform/store/SettingsStore.h"
#include "tests/app/ChildProcess.h"

namespace rc::app {
namespace {

namespace fs = std::filesystem;

struct KillTrials : ::testing::Test {
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ricochet-kill-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(KillTrials, WritersKilledInsideCommitsLoseNothingAndCorruptNothing) {
  SettingsKillTrials trials(dir.string(), 42);
  const KillTrialReport r = trials.run(40);
  EXPECT_EQ(r.trials, 40);
  EXPECT_EQ(r.lost, 0);
  EXPECT_EQ(r.corrupt, 0);
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
  // The parent waits for the writer to be inside a commit before it kills; a commit may still end before the
  // signal lands (more often on a loaded machine or under the sanitizers), but most kills land inside one.
  EXPECT_GE(r.killedInCommit, 20) << "the kills land inside commits, not between them";
  EXPECT_GT(r.commitsReported, 40);
}

TEST_F(KillTrials, TheStateAfterACommitIsItsKeysAndTheFiftyNewest) {
  EXPECT_TRUE(SettingsKillTrials::stateAfter(0).empty());
  const auto s = SettingsKillTrials::stateAfter(60);
  EXPECT_EQ(s.size(), 50u + 1 + 7);
  EXPECT_EQ(s.at("c60"), 60);
  EXPECT_EQ(s.count("c10"), 0u) << "deleted by commit 60";
  EXPECT_EQ(s.at("c11"), 11);
  EXPECT_EQ(s.at("last"), 60);
  EXPECT_EQ(s.at("slot4"), 60);  // 60 % 7 == 4
  EXPECT_EQ(s.at("slot3"), 59);
}

TEST_F(KillTrials, TheCheckerFindsLostCommitsAndDamagedFiles) {
  const std::string path = (dir / "settings.db").string();
  {
    SettingsStore store(path);
    for (const auto& [k, v] : SettingsKillTrials::stateAfter(5)) store.setInt(k, v);
    ASSERT_TRUE(store.flush());
  }
  std::vector<std::string> problems;
  using V = SettingsKillTrials::Verdict;
  EXPECT_EQ(SettingsKillTrials::check(path, {SettingsKillTrials::stateAfter(5)}, problems), V::Ok);
  EXPECT_EQ(
      SettingsKillTrials::check(path, {SettingsKillTrials::stateAfter(4), SettingsKillTrials::stateAfter(5)}, problems),
      V::Ok)
      << "the commit under way may have landed";
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(SettingsKillTrials::check(path, {SettingsKillTrials::stateAfter(6)}, problems), V::Lost);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("'c6' missing"), std::string::npos) << problems[0];

  // Damage a page in the middle of the file: SQLite's own check or the store's refuses it.
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(100);
    f << std::string(3000, '\x5a');
  }
  problems.clear();
  EXPECT_EQ(SettingsKillTrials::check(path, {SettingsKillTrials::stateAfter(5)}, problems), V::Corrupt);
  EXPECT_EQ(problems.size(), 1u);
}

// The children of `pid` (from /proc), or none once it has ended.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t child; in >> child;) out.push_back(child);
  return out;
}

// Still running: present and not a zombie waiting for whoever adopted it.
bool alive(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST_F(KillTrials, AKilledSoakTakesItsWriterWithIt) {
  using namespace std::chrono_literals;
  test::ChildProcess soak({RICOCHET_PROGRAM, "soak", "--settings", "100000"}, {}, (dir / "soak.txt").string());
  ASSERT_TRUE(soak.started());
  std::vector<pid_t> writers;
  for (auto end = std::chrono::steady_clock::now() + 60s; writers.empty() && std::chrono::steady_clock::now() < end;)
    if (writers = childrenOf(soak.pid()); writers.empty()) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(writers.size(), 1u) << "the soak runs a writer: " << soak.output();
  soak.signal(SIGKILL);
  ASSERT_TRUE(soak.wait(30s)) << "the soak is gone";
  // The writer loops until killed: only its parent's death can end it. A deadline far above the moment it takes.
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (alive(writers[0]) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
  const bool orphanLeft = alive(writers[0]);
  if (orphanLeft) ::kill(writers[0], SIGKILL);
  EXPECT_FALSE(orphanLeft) << "the writer " << writers[0] << " outlived the soak that forked it";
}

}  // namespace
}  // namespace rc::app
