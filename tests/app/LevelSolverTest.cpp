// The level solver on the shipped levels and on levels made impossible: every level in the scene list is
// re-solved within its budget, the win it writes replays as a win in `ricochet run`, and a level without a
// win is reported unsolved after every sequence was tried.
//
// CI bound: each level's re-solve may play at most 20000 shot sequences (on 2 worlds, directions every 0.5°).
// The bound counts plays, not seconds, so the verdict does not depend on the machine; the default preset's
// re-solve of every level (37; the swipe levels Level29 and Level30 included) takes about 32 s here on 2
// worlds (alone, 15 cores, this machine shared); the sanitizer preset skips it. scripts/solve-all runs the full
// search without the bound.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LevelSolver.h"
#include "app/ScenarioRunner.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace rc::app {
namespace {

using json = nlohmann::json;

std::string assets() { return rc::test::TestWorld::sourceDir() + "/assets"; }

json readJson(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

std::vector<std::string> shippedLevels() {
  std::vector<std::string> out;
  const json project = readJson(assets() + "/project.json");
  for (const auto& s : project["scenes"]) {
    std::string name = s["name"];
    if (name.rfind("Level", 0) == 0) out.push_back(name);
  }
  return out;
}

SolveOptions ciBound(const std::string& assetDir, const std::string& level) {
  SolveOptions o;
  o.assetDir = assetDir;
  o.level = level;
  o.jobs = 2;
  o.maxPlays = 20000;
  o.maxSeconds = 1e9;  // no time limit: see the bound above
  return o;
}

json replay(const std::string& scenario, const std::string& assetDir) {
  ScenarioOutcome out = runScenario(scenario, "solver output", assetDir);
  EXPECT_EQ(out.exitStatus, 0) << out.message;
  return out.trace.empty() ? json::object() : json::parse(out.trace);
}

TEST(LevelSolver, EveryShippedLevelIsSolvedWithinItsBudgetAndTheWinReplays) {
#ifdef RICOCHET_SANITIZED
  GTEST_SKIP() << "the default preset re-solves every shipped level; under the sanitizers the smaller solver "
                  "cases of this file cover the search";
#endif
  const auto levels = shippedLevels();
  ASSERT_GE(levels.size(), 5u);
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    SolveResult r = solveLevel(ciBound(assets(), level));
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.solved) << "no win within " << r.budget << " shots (" << r.plays << " plays, " << r.seconds << " s)";
    EXPECT_LE(static_cast<int>(r.shots.size()), r.levelBudget);
    EXPECT_GE(r.shots.size(), 1u);
    json t = replay(scenarioFor(level, r), assets());
    EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true) << "the written win is a win in the game";
    EXPECT_EQ(t["watch"]["#GameOverPanel.active"], false);
    EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 0);
    // A portal's emitted shot spends one more when it ends, so the count may end lower than the shots taken.
    EXPECT_LE(t["watch"]["GameManager.currentShot"].get<int>(), r.levelBudget - static_cast<int>(r.shots.size()));
    EXPECT_GE(t["watch"]["GameManager.currentShot"].get<int>(), 0) << "never below zero: a win";
  }
}

TEST(LevelSolver, TheFewestShotsDoNotDependOnTheNumberOfWorlds) {
  for (const char* level : {"Level4", "Level11"}) {
    SCOPED_TRACE(level);
    SolveOptions one = ciBound(assets(), level);
    one.jobs = 1;
    SolveOptions three = one;
    three.jobs = 3;
    SolveResult a = solveLevel(one), b = solveLevel(three);
    ASSERT_TRUE(a.solved && b.solved);
    EXPECT_EQ(a.shots.size(), b.shots.size());
  }
}

// A copy of the assets in which the scene list's Level1 is replaced by `level` (other folders shared).
struct ImpossibleLevel : ::testing::Test {
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("ricochet-solver-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    for (const char* sub : {"templates", "resources", "sprites", "sounds"})
      std::filesystem::create_directory_symlink(std::filesystem::absolute(assets() + "/" + sub), dir / sub);
    std::filesystem::copy_file(assets() + "/project.json", dir / "project.json");
    for (const auto& e : std::filesystem::directory_iterator(assets() + "/scenes"))
      std::filesystem::copy_file(e.path(), dir / "scenes" / e.path().filename());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(ImpossibleLevel, ABudgetOfNoShotsIsReportedUnsolved) {
  SolveOptions o = ciBound(assets(), "Level1");
  o.budget = 0;
  SolveResult r = solveLevel(o);
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_FALSE(r.solved);
  EXPECT_TRUE(r.exhausted) << "nothing to try is everything tried";
  EXPECT_EQ(r.plays, 0);
}

TEST_F(ImpossibleLevel, AnEnemyWalledInIsReportedUnsolvedAfterEverySequence) {
  // Level1's stickman (x 4.5, on a block whose top is at y -2) shut in a stone box.
  json scene = readJson(dir / "scenes/Level1.json");
  auto wall = [](const char* name, float x, float y, float w, float h) {
    return json{{"name", name},
                {"position", {x, y, 0}},
                {"components", {{{"type", "BoxCollider"}, {"size", {w, h}}}}}};
  };
  scene["objects"].push_back(wall("VaultLeft", 3.2f, -0.9f, 0.4f, 4.4f));
  scene["objects"].push_back(wall("VaultRight", 5.8f, -0.9f, 0.4f, 4.4f));
  scene["objects"].push_back(wall("VaultTop", 4.5f, 1.1f, 3.0f, 0.4f));
  std::ofstream(dir / "scenes/Level1.json") << scene.dump();

  SolveOptions o = ciBound(dir.string(), "Level1");
  o.maxPlays = 100000;
  o.maxSeconds = 1e9;
  SolveResult r = solveLevel(o);
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_FALSE(r.solved) << "a win through stone: " << scenarioFor("Level1", r);
  EXPECT_TRUE(r.exhausted) << "stopped by a limit after " << r.plays << " plays, not by running out of sequences";
  EXPECT_GT(r.plays, 100) << "every direction was tried";
  EXPECT_EQ(r.fewestEnemiesLeft, 1);
}

// With an aim margin the written win holds when every aim is moved by it, as the level tests play the wins;
// a margin no win can hold still gives the fewest shots, said to be fragile.
TEST(LevelSolver, AnAimMarginGivesAWinThatHoldsAQuarterUnitOffOrSaysItFoundNone) {
  for (const char* level : {"Level23", "Level19"}) {
    SCOPED_TRACE(level);
    SolveOptions o = ciBound(assets(), level);
    o.aimMargin = 0.25f;
    SolveResult r = solveLevel(o);
    ASSERT_TRUE(r.solved);
    EXPECT_TRUE(r.holdsMargin);
    const json win = json::parse(scenarioFor(level, r));
    const float offsets[][2] = {{-0.25f, 0}, {0.25f, 0}, {0, -0.25f}, {0, 0.25f}};
    for (const auto& d : offsets) {
      json moved = win;
      for (auto& e : moved["input"])
        e["world"] = {e["world"][0].get<float>() + d[0], e["world"][1].get<float>() + d[1]};
      json t = replay(moved.dump(), assets());
      EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true) << "aimed off by " << d[0] << ", " << d[1];
    }
  }
  SolveOptions wide = ciBound(assets(), "Level23");
  wide.aimMargin = 3;  // the blue portal is 1.0 wide: no shot into it survives three units of error
  SolveResult r = solveLevel(wide);
  ASSERT_TRUE(r.solved) << "the fewest shots still come first";
  EXPECT_FALSE(r.holdsMargin);
  EXPECT_EQ(r.shots.size(), 1u);
  EXPECT_EQ(replay(scenarioFor("Level23", r), assets())["watch"]["#LevelCompletePanel.active"], true);
}

// An aim point on the HUD's sound or restart button would press it along with the shot (a win found that way
// left the music off and the panel's buttons deaf): no direction's aim point lies on a button.
// The click gun (no standard gun in its level) turns about its own place and fires on the press: its place is
// where the solver's lines start, and a shot played as press-then-release spends one shot, not two.
TEST(LevelSolver, AClickGunIsPlayedFromItsOwnPlace) {
  LevelWorld world(assets(), "Level35");
  EXPECT_NEAR(world.pivot().x, -6.95f, 1e-4f);
  EXPECT_NEAR(world.pivot().y, -2.3f, 1e-4f);
  PlayResult straight = world.play({{LevelWorld::kFirstShotFrame, world.aimFor(0), {}}});
  EXPECT_EQ(straight.outcome, PlayOutcome::Won) << "straight out along the floor, back off the wall";
  EXPECT_EQ(straight.shotsLeft, 1);
  PlayResult sky = world.play({{LevelWorld::kFirstShotFrame, world.aimFor(89.75f), {}}});
  EXPECT_NE(sky.outcome, PlayOutcome::Won);
  EXPECT_EQ(sky.enemiesLeft, 2);
  EXPECT_EQ(sky.shotsLeft, 1);
}

TEST(LevelSolver, NoAimPointLiesOnAButtonOfTheHud) {
  LevelWorld world(assets(), "Level31");
  world.play({});
  Engine& e = world.engine();
  const UiSystem* ui = e.service<UiSystem>();
  const Camera* cam = Camera::main(e);
  ASSERT_TRUE(ui && cam);
  const SceneObject* open = ui->targetAt(cam->worldToScreen(Vec3{0, 0, 0}).xy());
  int onTheTopEdge = 0;
  for (float a = -89.75f; a < 90; a += 0.5f) {
    Vec2 p = world.aimFor(a);
    EXPECT_EQ(ui->targetAt(cam->worldToScreen(Vec3{p.x, p.y, 0}).xy()), open) << a << " degrees: " << p.x << ", " << p.y;
    onTheTopEdge += p.y > 4.5f;
  }
  EXPECT_GT(onTheTopEdge, 0) << "away from the buttons the aim still goes far out";
}

TEST(LevelSolver, ALevelWithACutterIsWonByASwipeThatTheWrittenScenarioReplays) {
  for (const char* level : {"Level29", "Level30"}) {
    SCOPED_TRACE(level);
    SolveOptions o = ciBound(assets(), level);
    o.budget = 1;
    SolveResult r = solveLevel(o);
    ASSERT_TRUE(r.solved) << r.plays << " plays";
    ASSERT_EQ(r.shots.size(), 1u);
    ASSERT_FALSE(r.shots[0].path.empty()) << "the laser cannot kill these stickmen: only a cut chain wins";
    LevelWorld world(assets(), level);
    world.play({});
    EXPECT_TRUE(world.reachesTheOpenView(r.shots[0].path[0])) << "the swipe starts off the HUD's buttons";
    const std::string scenario = scenarioFor(level, r);
    EXPECT_NE(scenario.find("\"move\""), std::string::npos) << "the finger is dragged, not tapped";
    json t = replay(scenario, assets());
    EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true);
    EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 0);
  }
  // A level without a cutter is searched with shots only.
  SolveResult plain = solveLevel(ciBound(assets(), "Level1"));
  ASSERT_TRUE(plain.solved);
  for (const SolverShot& s : plain.shots) EXPECT_TRUE(s.path.empty());
}

TEST(LevelSolver, AnUnknownLevelIsAnErrorNotAVerdict) {
  SolveResult r = solveLevel(ciBound(assets(), "Level999"));
  EXPECT_FALSE(r.solved);
  EXPECT_NE(r.error.find("Level999"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace rc::app
