// The level rating (ricochet solve --rate): the same figures on every run and for any number of worlds, and
// they are the ones committed in docs/levels/ratings.json (which docs/levels.md is written from); a level in
// motion has a release window that ends where the level stops letting the shot through.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

#include "app/LevelRating.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace rc::app {
namespace {

using json = nlohmann::json;

std::string source() { return rc::test::TestWorld::sourceDir(); }

json committedRating(const std::string& level) {
  std::ifstream in(source() + "/docs/levels/ratings.json");
  std::stringstream text;
  text << in.rdbuf();
  for (const json& r : json::parse(text.str()))
    if (r["level"] == level) return r;
  return json();
}

LevelRating rate(const std::string& level, int jobs) {
  RateOptions o;
  o.assetDir = source() + "/assets";
  o.level = level;
  o.jobs = jobs;
  return rateLevel(o);
}

// Level25 is in motion (a shutter falls), Level19 at rest with a par of two (a continuation per open state).
TEST(LevelRating, TheFiguresAreTheSameForAnyNumberOfWorldsAndAreTheCommittedOnes) {
  for (const char* level : {"Level25", "Level19"}) {
    SCOPED_TRACE(level);
    const LevelRating one = rate(level, 1);
    ASSERT_FALSE(one.error) << one.error->text();
    ASSERT_TRUE(one.solved);
    const LevelRating three = rate(level, 3);
    EXPECT_EQ(ratingJson(level, one), ratingJson(level, three));
    EXPECT_EQ(json::parse(ratingJson(level, one)), committedRating(level))
        << "docs/levels/ratings.json is stale: scripts/levels-doc --rate " << level;
    EXPECT_GT(one.winningStarts, 0) << "the par win's own first shot is on the grid";
    EXPECT_LT(one.winningStarts, one.starts);
    EXPECT_GE(one.fewestBounces, 0);
  }
}

TEST(LevelRating, ALevelInMotionHasAReleaseWindowAndOneAtRestHasNone) {
  const LevelRating shutter = rate("Level25", 2);
  ASSERT_TRUE(shutter.solved);
  EXPECT_TRUE(shutter.inMotion);
  EXPECT_EQ(shutter.releases, 13) << "each direction at 13 release frames";
  EXPECT_EQ(shutter.starts, shutter.aims * shutter.releases);
  EXPECT_GE(shutter.releaseWindow, 12) << "a window a person can hit";
  EXPECT_GE(shutter.windowLast, 120) << "and a moment to look first";
  EXPECT_LT(shutter.windowLast, 22 + 240) << "the shutter, not the scan, ends it";
  EXPECT_EQ(shutter.windowLast - shutter.windowFirst + 1, shutter.releaseWindow) << "one shot: its own window";

  const LevelRating still = rate("Level1", 2);
  ASSERT_TRUE(still.solved);
  EXPECT_FALSE(still.inMotion);
  EXPECT_EQ(still.releaseWindow, -1);
  EXPECT_EQ(still.releases, 1);
  EXPECT_EQ(still.aims, 360);
  EXPECT_EQ(still.par, 1);
}

TEST(LevelRating, ACutIsAMoveButNoShot) {
  const LevelRating cut = rate("Level29", 2);
  ASSERT_TRUE(cut.solved);
  EXPECT_EQ(cut.moves, 1);
  EXPECT_EQ(cut.par, 0) << "the chain is cut: no shot spent";
  EXPECT_NE(ratingLine("Level29", cut).find("par 0 and 1 cut"), std::string::npos) << ratingLine("Level29", cut);
}

// The timing rule over the committed figures (docs/levels/figures.md): every level in motion gives each shot of
// its par win a release window a person can hit, and its first shot may still go 2 s in (a moment to look).
TEST(LevelRating, EveryLevelInMotionMeetsTheTimingRule) {
  std::ifstream in(source() + "/docs/levels/ratings.json");
  std::stringstream text;
  text << in.rdbuf();
  int inMotion = 0;
  for (const json& r : json::parse(text.str())) {
    if (!r.value("inMotion", false)) continue;
    ++inMotion;
    SCOPED_TRACE(r["level"].get<std::string>());
    EXPECT_GE(r["releaseWindow"].get<int>(), 12) << "frames in a row that still win";
    EXPECT_GE(r["windowLast"].get<int>(), 120) << "the last frame the first shot may go";
  }
  EXPECT_GE(inMotion, 5) << "the walkers, fuses, shutters and gates are measured as levels in motion";
}

// `ricochet solve LEVEL --rate` as a person runs it: the line on standard output, the figures as JSON in --out.
TEST(LevelRating, TheCommandPrintsTheLineAndWritesTheFigures) {
  rc::test::TestWorld w(rc::test::TestWorldOptions::bare());
  const std::string out = (w.tempDir() / "rate.out").string(), figures = (w.tempDir() / "Level1.json").string();
  rc::test::ChildProcess p({RICOCHET_PROGRAM, "solve", "Level1", "--rate", "--jobs", "2", "--assets",
                            source() + "/assets", "--out", figures},
                           {}, out);
  ASSERT_TRUE(p.started());
  const auto st = p.wait(std::chrono::seconds(120));
  ASSERT_TRUE(rc::test::ChildProcess::exitedWith(st, 0)) << rc::test::ChildProcess::describe(st) << "\n" << p.output();
  EXPECT_NE(p.output().find("Level1: par 1 of 2 shots, win share "), std::string::npos) << p.output();
  std::ifstream in(figures);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(json::parse(text.str()), committedRating("Level1"));
}

// docs/levels.md and the hint asset are generated: each generator's --check fails when the committed file is
// not what the shipped files give.
TEST(GeneratedFiles, DocsLevelsAndTheHintsAreUpToDate) {
  for (const char* script : {"scripts/levels-doc", "scripts/make-hints"}) {
    SCOPED_TRACE(script);
    rc::test::TestWorld w(rc::test::TestWorldOptions::bare());
    const std::string out = (w.tempDir() / "check.out").string();
    rc::test::ChildProcess p({"/usr/bin/python3", source() + "/" + script, "--check"}, {}, out);
    ASSERT_TRUE(p.started());
    const auto st = p.wait(std::chrono::seconds(60));
    EXPECT_TRUE(rc::test::ChildProcess::exitedWith(st, 0)) << rc::test::ChildProcess::describe(st) << "\n"
                                                           << p.output();
  }
}

}  // namespace
}  // namespace rc::app
