// The level solver on the shipped levels and on levels made impossible: every level in the scene list is
// re-solved within its budget, its fewest shots are the par of the level data (what the stars count against),
// the win it writes replays as a win in `ricochet run`, and a level without a win is reported unsolved after
// every sequence was tried.
//
// CI bound: each level's re-solve may play at most 20000 shot sequences (on 2 worlds, directions every 0.5°,
// no aim margin). The bound counts plays, not seconds, so the verdict does not depend on the machine; the
// default preset's re-solve of every level (38; the swipe levels Level29 and Level30 included) takes about 20 s
// on two cores (`taskset -c 0,1`, the machine shared); the sanitizer preset skips it. A level whose par lies
// deeper than the bound reaches (a three-shot level whose second depth is wide) is re-solved in two parts:
// the search from the start shows that no win has fewer shots within the depths it played whole, and a search
// from its committed win's first par - 1 shots must find the last one (one depth, at most a few thousand
// plays); the committed win itself replays in tests/game/levels/CommittedWinsTest.cpp. scripts/solve-all runs
// the full search without the bound, which is what a committed win comes from.
#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LevelSolver.h"
#include "app/ScenarioRunner.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/ChildProcess.h"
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

// The level data's par of `level` (its entry at the level's build index), or -1 when it has none.
int parOf(const std::string& level) {
  const json project = readJson(assets() + "/project.json");
  const json data = readJson(assets() + "/resources/LevelData.json");
  for (size_t i = 0; i < project["scenes"].size(); ++i)
    if (project["scenes"][i]["name"] == level && i < data["bulletsc"].size())
      return data["bulletsc"][i].value("par", -1);
  return -1;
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

// The shots of a win written by scenarioFor (a tap: down, up; a swipe: down on its first point, a move to each
// further point and to the aim, up), as the solver plays them.
std::vector<SolverShot> shotsOf(const json& scenario) {
  std::vector<SolverShot> shots;
  std::vector<Vec2> stroke;
  for (const json& e : scenario.at("input")) {
    const Vec2 at{e.at("world")[0].get<float>(), e.at("world")[1].get<float>()};
    const std::string pointer = e.at("pointer");
    if (pointer == "down") stroke = {at};
    else if (pointer == "move") stroke.push_back(at);
    else if (pointer == "up") {
      stroke.pop_back();  // the aim: where the finger went down for a tap, its last move for a swipe
      shots.push_back({e.at("frame").get<int>(), at, stroke});
    }
  }
  return shots;
}

// The committed win of `level` (tests/scenarios/<level in lower case>-win.json).
std::vector<SolverShot> committedWin(const std::string& level) {
  std::string file = level;
  std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
  return shotsOf(readJson(rc::test::TestWorld::sourceDir() + "/tests/scenarios/" + file + "-win.json"));
}

// The CI re-solve of a level of `par` shots: from the start within the bound, and when the bound stops that
// search before a win, from the committed win's first par - 1 shots, after the depths played whole are
// checked to hold no win of fewer shots than par.
SolveResult ciSolve(const std::string& level, int par, long maxPlays = 20000) {
  SolveOptions o = ciBound(assets(), level);
  o.maxPlays = maxPlays;
  SolveResult r = solveLevel(o);
  if (r.error || r.solved || r.exhausted || par < 2) return r;
  EXPECT_LT(r.wholeDepth, par) << "a win of fewer shots than par would have been found";
  const std::vector<SolverShot> win = committedWin(level);
  if (static_cast<int>(win.size()) != par) return r;  // CommittedWins says why
  o.prefix.assign(win.begin(), win.end() - 1);
  SolveResult last = solveLevel(o);
  last.plays += r.plays;
  return last;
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
    const int par = parOf(level);
    SolveResult r = ciSolve(level, par);
    ASSERT_FALSE(r.error) << r.error->text();
    ASSERT_TRUE(r.solved) << "no win within " << r.budget << " shots (" << r.plays << " plays, " << r.seconds << " s)";
    EXPECT_LE(static_cast<int>(r.shots.size()), r.levelBudget);
    EXPECT_GE(r.shots.size(), 1u);
    // The stars count against the par: it must be the solver's fewest, and the budget at most one over it.
    EXPECT_EQ(static_cast<int>(r.shots.size()), par) << "the level data's par is the solver's best";
    EXPECT_LE(r.levelBudget - par, 1) << "a margin of one shot at most over the solver's best";
    json t = replay(scenarioFor(level, r), assets());
    EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true) << "the written win is a win in the game";
    EXPECT_EQ(t["watch"]["#GameOverPanel.active"], false);
    EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 0);
    // Every tap fires one shot, spent once whatever portal or panel it passes; a swipe's release fires one only
    // when the stroke cut nothing.
    const auto taps = std::count_if(r.shots.begin(), r.shots.end(), [](const auto& s) { return s.path.empty(); });
    const int left = t["watch"]["GameManager.currentShot"].get<int>();
    EXPECT_LE(left, r.levelBudget - static_cast<int>(taps)) << "each tap spends its shot";
    EXPECT_GE(left, r.levelBudget - static_cast<int>(r.shots.size())) << "and nothing spends more";
    EXPECT_GE(left, 0) << "never below zero: a win";
  }
}

// A level whose par the CI bound does not reach: the search from the start stops after its first depth, with
// no win in it, and the last shot of the committed win is found again from the committed first shot. Level15's
// re-solve needs some 8,000 plays; 1,500 stop it inside its second depth.
TEST(LevelSolver, ASearchTheBoundStopsBeforeTheParGoesOnFromTheCommittedWin) {
  SolveOptions o = ciBound(assets(), "Level15");
  o.maxPlays = 1500;
  const SolveResult cut = solveLevel(o);
  ASSERT_FALSE(cut.error) << cut.error->text();
  ASSERT_FALSE(cut.solved);
  EXPECT_FALSE(cut.exhausted);
  EXPECT_EQ(cut.wholeDepth, 1) << "every one-shot sequence, and no win among them";

  const SolveResult r = ciSolve("Level15", 2, 1500);
  ASSERT_FALSE(r.error) << r.error->text();
  ASSERT_TRUE(r.solved);
  ASSERT_EQ(r.shots.size(), 2u);
  EXPECT_EQ(r.shots.front(), committedWin("Level15").front()) << "it goes on from the committed first shot";
  EXPECT_EQ(r.wholeDepth, 1);
  EXPECT_LE(r.plays - cut.plays, 3 * 360) << "at most one depth after a single shot: 360 directions, 3 releases";
  EXPECT_EQ(replay(scenarioFor("Level15", r), assets())["watch"]["#LevelCompletePanel.active"], true);
}

// How far a search got: every depth before the win's, the whole budget of an exhausted search, the depths
// before the one a limit stopped.
TEST(LevelSolver, TheWholeDepthIsEveryDepthPlayedWithoutAWin) {
  struct Case {
    const char* level;
    int budget;
    long maxPlays;
    int wholeDepth;
  } cases[] = {{"Level4", -1, 20000, 0}, {"Level11", -1, 20000, 1}, {"Level11", 1, 20000, 1}, {"Level11", -1, 200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " budget " + std::to_string(c.budget) + ", " + std::to_string(c.maxPlays));
    SolveOptions o = ciBound(assets(), c.level);
    o.budget = c.budget;
    o.maxPlays = c.maxPlays;
    const SolveResult r = solveLevel(o);
    ASSERT_FALSE(r.error) << r.error->text();
    EXPECT_EQ(r.wholeDepth, c.wholeDepth);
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
  EXPECT_FALSE(r.error) << r.error->text();
  EXPECT_FALSE(r.solved);
  EXPECT_TRUE(r.exhausted) << "nothing to try is everything tried";
  EXPECT_EQ(r.plays, 0);
}

TEST_F(ImpossibleLevel, AnEnemyWalledInIsReportedUnsolvedAfterEverySequence) {
  // Level1's stickman (x 4.5, on a block whose top is at y -2) shut in a stone box.
  json scene = readJson(dir / "scenes/Level1.json");
  auto wall = [](const char* name, float x, float y, float w, float h) {
    return json{{"name", name}, {"position", {x, y, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {w, h}}}}}};
  };
  scene["objects"].push_back(wall("VaultLeft", 3.2f, -0.9f, 0.4f, 4.4f));
  scene["objects"].push_back(wall("VaultRight", 5.8f, -0.9f, 0.4f, 4.4f));
  scene["objects"].push_back(wall("VaultTop", 4.5f, 1.1f, 3.0f, 0.4f));
  std::ofstream(dir / "scenes/Level1.json") << scene.dump();

  SolveOptions o = ciBound(dir.string(), "Level1");
  o.maxPlays = 100000;
  o.maxSeconds = 1e9;
  std::string lastLine;
  o.progress = [&](const std::string& line) { lastLine = line; };
  SolveResult r = solveLevel(o);
  EXPECT_FALSE(r.error) << r.error->text();
  EXPECT_FALSE(r.solved) << "a win through stone: " << scenarioFor("Level1", r);
  EXPECT_TRUE(r.exhausted) << "stopped by a limit after " << r.plays << " plays, not by running out of sequences";
  EXPECT_GT(r.plays, 100) << "every direction was tried";
  EXPECT_EQ(r.fewestEnemiesLeft, 1);
  EXPECT_NE(lastLine.find("depth 2,"), std::string::npos) << "the last line says how deep it searched: " << lastLine;
}

// `ricochet solve` as a player of the command runs it: the win goes to --out and replays as a win, a level
// without a win is said to be unsolved with its own exit status, and standard error carries the solver's
// lines, not the game's own log of every play.
TEST(SolveCommand, WritesTheWinOrSaysNotSolvedWithItsExitStatus) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("ricochet-solve-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string win = (dir / "win.json").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
    bool writes;
  };
  const Case cases[] = {
      {{"Level1", "--jobs", "2", "--out", win}, 0, "solved with 1 of 2 shots", true},
      {{"Level1", "--budget", "0", "--out", win}, 1, "NOT SOLVED within a budget of 0 shots", false},
      {{"Level999", "--out", win}, 2, "Level999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::filesystem::remove(win);
    std::vector<std::string> argv{RICOCHET_PROGRAM, "solve", "--assets", assets()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    rc::test::ChildProcess p(argv, {}, (dir / "output.txt").string());
    ASSERT_TRUE(p.started());
    const auto st = p.wait(std::chrono::seconds(120));
    const std::string out = p.output();
    EXPECT_TRUE(rc::test::ChildProcess::exitedWith(st, c.status)) << rc::test::ChildProcess::describe(st) << "\n"
                                                                  << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("ShowADOnPlay"), std::string::npos) << "the game's log of each play stays off the terminal";
    EXPECT_EQ(std::filesystem::exists(win), c.writes);
    if (c.writes && std::filesystem::exists(win)) {
      std::ifstream in(win);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(replay(text.str(), assets())["watch"]["#LevelCompletePanel.active"], true);
    }
  }
  std::filesystem::remove_all(dir);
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

// Where no win of the fewest shots holds the margin, the search for one ends a bounded number of sequences
// past the first fragile win (counted in the depth's order, not in plays, so the same for any number of
// worlds) and gives the win the whole depth would give; a win that holds before the bound is still taken.
TEST(LevelSolver, TheSearchForAWinThatHoldsStopsABoundedWayPastTheFirstFragileWin) {
  SolveOptions whole = ciBound(assets(), "Level12");  // no one-shot win of Level12 holds a quarter unit
  whole.aimMargin = 0.25f;
  whole.marginPlays = -1;
  const SolveResult all = solveLevel(whole);
  ASSERT_TRUE(all.solved);
  EXPECT_FALSE(all.holdsMargin);
  EXPECT_FALSE(all.marginSearchCut) << "every one-shot sequence was tried";
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    SolveOptions bounded = whole;
    bounded.jobs = jobs;
    bounded.marginPlays = 100;
    const SolveResult r = solveLevel(bounded);
    ASSERT_TRUE(r.solved);
    EXPECT_FALSE(r.holdsMargin);
    EXPECT_TRUE(r.marginSearchCut);
    EXPECT_EQ(r.marginSearched, 100);
    EXPECT_LT(r.plays + 400, all.plays) << "the rest of the depth is not played";
    EXPECT_EQ(scenarioFor("Level12", r), scenarioFor("Level12", all)) << "the same first fragile win";
  }
  // Level19's first two-shot win is fragile; one that holds comes later in the same depth.
  SolveOptions near = ciBound(assets(), "Level19");
  near.aimMargin = 0.25f;
  const SolveResult holds = solveLevel(near);
  ASSERT_TRUE(holds.solved);
  EXPECT_TRUE(holds.holdsMargin) << "within the default bound";
  near.marginPlays = 0;
  const SolveResult first = solveLevel(near);
  ASSERT_TRUE(first.solved);
  EXPECT_EQ(first.shots.size(), holds.shots.size()) << "the fewest shots either way";
  EXPECT_FALSE(first.holdsMargin);
  EXPECT_TRUE(first.marginSearchCut);
  EXPECT_NE(scenarioFor("Level19", first), scenarioFor("Level19", holds));
  EXPECT_EQ(replay(scenarioFor("Level19", first), assets())["watch"]["#LevelCompletePanel.active"], true)
      << "a fragile win is still a win as written";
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
    EXPECT_EQ(ui->targetAt(cam->worldToScreen(Vec3{p.x, p.y, 0}).xy()), open)
        << a << " degrees: " << p.x << ", " << p.y;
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

// A play in two parts (what a process forked between them continues) is the play whole, for a table of
// levels, shots and the frame of the cut; a world keeps no settings file open, so it may be forked.
TEST(LevelSolver, APlayCutInTwoIsThePlayWholeAndAWorldHoldsNoOpenSettingsFile) {
  struct Case {
    const char* level;
    std::vector<SolverShot> shots;
    int cut;  // the last frame of the first part
  };
  const std::vector<Case> cases{
      {"Level1", {}, 0},
      {"Level1", {{22, {-0.736f, -4.731f}, {}}}, 0},
      {"Level1", {{22, {-0.736f, -4.731f}, {}}}, 19},
      {"Level1", {{22, {0.0f, 4.5f}, {}}, {200, {-0.736f, -4.731f}, {}}}, 197},  // cut after the first shot
      {"Level1", {{22, {0.0f, 4.5f}, {}}, {200, {-0.736f, -4.731f}, {}}}, 0},
      {"Level1", {{22, {0.0f, 4.5f}, {}}, {200, {-0.736f, -4.731f}, {}}}, 21},        // cut between press and lift
      {"Level15", {{22, {3.257f, 4.581f}, {}}, {384, {-4.494f, -4.731f}, {}}}, 381},  // its win, a walker about
      {"Level15", {{22, {3.257f, 4.581f}, {}}, {429, {2.0f, 4.5f}, {}}}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " cut at " + std::to_string(c.cut));
    // One world at a time: the game's static events are heard by every scene loaded on the thread.
    PlayResult want;
    {
      LevelWorld whole(assets(), c.level);
      want = whole.play(c.shots);
    }
    LevelWorld parts(assets(), c.level);
    std::vector<SolverShot> before;
    for (const SolverShot& s : c.shots)
      if (LevelWorld::firstInputFrame(s) <= c.cut) before.push_back(s);
    parts.playUntil(before, c.cut);
    const PlayResult got = parts.playOn(c.shots);
    EXPECT_TRUE(got == want) << "end " << got.endFrame << " / " << want.endFrame << ", signature " << got.signature
                             << " / " << want.signature;
  }
  LevelWorld world(assets(), "Level1");
  EXPECT_THROW(world.playOn({}), std::logic_error) << "nothing to go on from";
  SettingsStore* store = world.engine().service<SettingsStore>();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->persistent()) << "a forked copy must not share an open database";
  ASSERT_EQ(world.play({{22, {-0.736f, -4.731f}, {}}}).outcome, PlayOutcome::Won);
  EXPECT_EQ(store->getInt("Level1"), 1) << "the game's own writes are kept, in memory";
}

// With a prefix the search goes on from the state its shots leave: Level11's committed first shot is followed
// by a second that wins, and a prefix that already decided the level leaves nothing to search.
TEST(LevelSolver, APrefixIsPlayedFirstAndTheSearchGoesOnFromWhereItLeft) {
  const json win = readJson(rc::test::TestWorld::sourceDir() + "/tests/scenarios/level11-win.json");
  std::vector<SolverShot> all;
  for (const auto& e : win["input"])
    if (e["pointer"] == "up")
      all.push_back({e["frame"].get<int>(), {e["world"][0].get<float>(), e["world"][1].get<float>()}, {}});
  ASSERT_EQ(all.size(), 2u);
  SolveOptions o = ciBound(assets(), "Level11");
  o.prefix = {all[0]};
  SolveResult r = solveLevel(o);
  ASSERT_TRUE(r.solved) << r.plays << " plays";
  ASSERT_EQ(r.shots.size(), 2u);
  EXPECT_EQ(r.shots[0].frame, all[0].frame);
  EXPECT_EQ(r.shots[0].aim.x, all[0].aim.x);
  EXPECT_EQ(replay(scenarioFor("Level11", r), assets())["watch"]["#LevelCompletePanel.active"], true);
  o.prefix = all;  // the whole win: decided before any search
  SolveResult decided = solveLevel(o);
  EXPECT_FALSE(decided.solved);
  EXPECT_EQ(decided.plays, 0);
}

TEST(LevelSolver, AnUnknownLevelIsAnErrorNotAVerdict) {
  SolveResult r = solveLevel(ciBound(assets(), "Level999"));
  EXPECT_FALSE(r.solved);
  ASSERT_TRUE(r.error);
  EXPECT_NE(r.error->text().find("Level999"), std::string::npos) << r.error->text();
}

}  // namespace
}  // namespace rc::app
