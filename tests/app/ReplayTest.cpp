// Recordings: a session played in a real window under Xvfb, driven by xdotool as a player would (the road from
// the launch screen into Level1 and a winning shot), replays headless to the same outcome and the same pose of
// every body; a replay is the same on two runs; and a recording that was cut, edited out of order or made by
// a newer build is refused with a clear reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "app/ScenarioRunner.h"
#include "tests/app/ChildProcess.h"
#include "tests/app/SceneWidgets.h"
#include "tests/app/StateFile.h"
#include "tests/app/VirtualDisplay.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

std::string assets() { return TestWorld::sourceDir() + "/assets"; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using Point = WindowPoint;
Point widgetCentre(const std::string& scene, const std::string& object) {
  return test::widgetCentre(assets(), scene, object);
}

class ReplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-replay-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  app::ScenarioOutcome run(const std::string& text) { return app::runScenario(text, "recording.json", assets()); }

  // `ricochet play ARGS... --assets ... --record RECORDING` in a window of `display`, with no sound device and
  // its own home (and `extraEnv`); its output goes to game.txt.
  std::unique_ptr<ChildProcess> startGame(const VirtualDisplay& display, std::vector<std::string> args,
                                          const fs::path& recording, std::vector<std::string> extraEnv = {}) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> argv{RICOCHET_PROGRAM, "-v", "play"};  // -v: the game's log on its output
    argv.insert(argv.end(), args.begin(), args.end());
    for (std::string a : {std::string("--assets"), assets(), std::string("--record"), recording.string()})
      argv.push_back(a);
    std::vector<std::string> env{"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "HOME=" + dir_.string(),
                                 "XDG_DATA_HOME=" + (dir_ / "data").string(),
                                 std::string("ASAN_OPTIONS=") + (asan ? asan : "")};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return std::make_unique<ChildProcess>(argv, env, (dir_ / "game.txt").string());
  }
  // xdotool ARGS on `display`; true when it exits 0 within 20 s.
  bool xdo(const VirtualDisplay& display, const std::string& args) {
    ChildProcess x({"/bin/sh", "-c", "xdotool " + args}, {"DISPLAY=" + display.name()}, (dir_ / "xdo.txt").string());
    return ChildProcess::exitedWith(x.wait(20s), 0);
  }

  fs::path dir_;
};

TEST_F(ReplayTest, ASessionRecordedInAWindowReplaysHeadlessToTheSameEnd) {
  Point start = widgetCentre("Launch", "StartButton"), close = widgetCentre("Launch", "closeallPanel");
  Point play = widgetCentre("MainMenu", "PlayButton"), level = widgetCentre("MainMenu", "Level1");
  // Level1's winning aim (tests/scenarios/level1-win.json): world (-0.736, -4.731) is screen (587, 19) from the
  // bottom (640 + 72x, 360 + 72y).
  const double aimX = -0.736, aimY = -4.731;
  Point aim{587, 720 - 19};

  VirtualDisplay display(dir_ / "xvfb.txt");
  ASSERT_FALSE(display.name().empty()) << "Xvfb started: " << display.log();
  fs::path recording = dir_ / "session.json";
  // Every input below waits for what the game shows (its state after each frame), never for a guessed time, so a
  // loaded machine or a sanitizer build presses at the same moments of the game as a quiet one.
  StateFile state(dir_ / "state.jsonl");
  std::unique_ptr<ChildProcess> started = startGame(
      display,
      {"--state-out", state.path().string(), "--state-watch", "#PausePanel.active", "#InfoText.Text.text",
       "#MenuUI.active", "#LevelSelectionUI.active", "#LevelCompletePanel.active", "GameManager.CursorPos"},
      recording);
  ChildProcess& game = *started;
  ASSERT_TRUE(game.started());
  auto xdo = [&](const std::string& args) { return this->xdo(display, args); };
  auto click = [&](Point p) {
    return xdo("search --sync --name '^Ricochet$' mousemove --window %1 " + std::to_string(p.x) + " " +
               std::to_string(p.y) + " click 1");
  };
  auto shows = [&](const char* key, const json& value) {
    return [key, value](const json& l) { return StateFile::value(l, key) == value; };
  };
  ASSERT_TRUE(xdo("search --sync --name '^Ricochet$'")) << "the game's window appears: " << game.output();
  ASSERT_TRUE(state.waitFor(game, [](const json& l) { return l["scene"] == "Launch" && l["frame"] >= 2; }))
      << "the launch scene is on the screen: " << game.output();
  ASSERT_TRUE(click(start));
  // The menu loads behind the loading screen, which then offers "进入游戏" on the pause panel.
  ASSERT_TRUE(state.waitFor(game,
                            [&](const json& l) {
                              return l["scene"] == "MainMenu" && shows("#PausePanel.active", true)(l) &&
                                     shows("#InfoText.Text.text", "进入游戏")(l);
                            }))
      << "the loading screen is done: " << game.output();
  ASSERT_TRUE(click(close));
  ASSERT_TRUE(state.waitFor(
      game, [&](const json& l) { return shows("#PausePanel.active", false)(l) && shows("#MenuUI.active", true)(l); }))
      << "the panel closed onto the menu: " << game.output();
  ASSERT_TRUE(click(play));
  ASSERT_TRUE(state.waitFor(game, shows("#LevelSelectionUI.active", true))) << "the level grid: " << game.output();
  ASSERT_TRUE(click(level));
  // Past the fade back in and the gun's first cooldown (a third of a second of level time).
  ASSERT_TRUE(state.waitFor(game, [](const json& l) { return l["scene"] == "Level1" && l["levelTime"] >= 1.0; }))
      << "Level1 is playing: " << game.output();
  // The host console's strip below the game: collapsing and opening it again are presses the game never
  // sees (a shot would be spent otherwise). Open, its toggle is at (1260, 735); collapsed, the strip is the
  // window's last 28 pixels and the toggle at (1260, 803). Each click is read before the next is sent.
  ASSERT_TRUE(click({1260, 735}));
  ASSERT_TRUE(state.waitFrames(game, 2));
  ASSERT_TRUE(click({1260, 803}));
  ASSERT_TRUE(state.waitFrames(game, 2));
  // In the window's own pixels: the window sits centred on the larger screen, and a press at screen pixels
  // would aim elsewhere (a shot that wins only on some frame timings).
  ASSERT_TRUE(xdo("search --sync --name '^Ricochet$' mousemove --window %1 " + std::to_string(aim.x) + " " +
                  std::to_string(aim.y) + " mousedown 1"));
  // The finger is down where the win aims once the game's cursor stands there; then it is lifted.
  ASSERT_TRUE(state.waitFor(game,
                            [&](const json& l) {
                              const json at = StateFile::value(l, "GameManager.CursorPos");
                              return at.is_array() && std::abs(at[0].get<double>() - aimX) < 0.02 &&
                                     std::abs(at[1].get<double>() - aimY) < 0.02;
                            }))
      << "the game aims where the finger is: " << game.output();
  ASSERT_TRUE(xdo("mouseup 1"));
  EXPECT_TRUE(state.waitFor(game, shows("#LevelCompletePanel.active", true)))
      << "the level was won in the window: " << game.output();
  game.signal(SIGTERM);
  ASSERT_TRUE(ChildProcess::exitedWith(game.wait(20s), 0)) << game.output();
  ASSERT_TRUE(fs::exists(recording)) << game.output();

  json rec = json::parse(readFile(recording));
  EXPECT_EQ(rec["version"], app::kScenarioVersion);
  EXPECT_EQ(rec["frames"].get<size_t>(), rec["frameTimes"].size());
  EXPECT_FALSE(rec["final"]["host"].empty()) << "the host calls the window's game made are recorded";
  // Watch the outcome in the replay (a recording is a scenario; adding watches leaves its input alone).
  rec["watch"] = {"GameManager.currentShot", "GameManager.StickManCount", "#LevelCompletePanel.active"};
  app::ScenarioOutcome first = run(rec.dump());
  ASSERT_EQ(first.exitStatus, 0) << first.message;
  json trace = json::parse(first.trace);
  EXPECT_TRUE(trace["errors"].empty()) << trace["errors"].dump();
  EXPECT_TRUE(trace["replay"]["matches"].get<bool>())
      << "every body ends where it ended in the window: " << trace["replay"]["differences"].dump();
  bool reachedLevel1 = false;
  for (const auto& s : trace["scenes"]) reachedLevel1 = reachedLevel1 || s["name"] == "Level1";
  EXPECT_TRUE(reachedLevel1) << "the road led into Level1: " << trace["scenes"].dump();
  EXPECT_EQ(trace["watch"]["GameManager.StickManCount"], 0) << "the stickman was killed";
  EXPECT_EQ(trace["watch"]["GameManager.currentShot"], 1) << "one shot of two spent";
  EXPECT_EQ(trace["watch"]["#LevelCompletePanel.active"], true) << "the level was won";

  app::ScenarioOutcome second = run(rec.dump());
  EXPECT_EQ(second.trace, first.trace) << "a replay is the same every time";
}

// A key tapped faster than a frame (xdotool sends the press and the release at once) still reaches the
// recording, so the replay sees the press the window's game saw: the back key on the menu asks whether to quit.
TEST_F(ReplayTest, AKeyTappedWithinOneFrameIsRecordedAndReplayed) {
  VirtualDisplay display(dir_ / "xvfb.txt");
  ASSERT_FALSE(display.name().empty()) << "Xvfb started: " << display.log();
  fs::path recording = dir_ / "tap.json";
  StateFile state(dir_ / "state.jsonl");
  std::unique_ptr<ChildProcess> started = startGame(
      display, {"--scene", "MainMenu", "--state-out", state.path().string(), "--state-watch", "#ExitUi.active"},
      recording);
  ChildProcess& game = *started;
  ASSERT_TRUE(game.started());
  auto xdo = [&](const std::string& args) { return this->xdo(display, args); };
  ASSERT_TRUE(xdo("search --sync --name '^Ricochet$'")) << "the game's window appears: " << game.output();
  ASSERT_TRUE(state.waitFor(game, [](const json& l) { return l["scene"] == "MainMenu" && l["frame"] >= 2; }))
      << "the menu is playing: " << game.output();
  ASSERT_TRUE(xdo("search --sync --name '^Ricochet$' windowfocus --sync %1 key --delay 0 Escape"));
  EXPECT_TRUE(state.waitFor(game, [](const json& l) { return StateFile::value(l, "#ExitUi.active") == true; }))
      << "the window's game saw the tap: " << game.output();
  game.signal(SIGTERM);
  ASSERT_TRUE(ChildProcess::exitedWith(game.wait(20s), 0)) << game.output();

  json rec = json::parse(readFile(recording));
  int taps = 0;
  for (const auto& e : rec["input"]) taps += e.contains("keys") && e["keys"] == json::array({"Escape"});
  EXPECT_EQ(taps, 1) << "the tap is in the recording: " << rec["input"].dump();
  rec["watch"] = {"#ExitUi.active"};
  app::ScenarioOutcome replayed = run(rec.dump());
  ASSERT_EQ(replayed.exitStatus, 0) << replayed.message;
  EXPECT_EQ(json::parse(replayed.trace)["watch"]["#ExitUi.active"], true) << "the replay asks whether to quit too";
}

// The replay is compared with the recording's host calls as well as its bodies: on the menu there are no
// bodies, and a replay that went another way (an exit the recording made and the replay did not) shows there.
TEST_F(ReplayTest, AReplayWhoseHostCallsDifferDoesNotMatch) {
  json rec = {{"version", 1},
              {"recorded", "ricochet play"},
              {"scene", "MainMenu"},
              {"seed", 5},
              {"host", {{"methods", "all"}}},
              {"frames", 30},
              {"frameTimes", std::vector<float>(30, 1.0f / 60)},
              {"input", {{{"frame", 10}, {"click", "ExitButton"}}, {{"frame", 20}, {"click", "ExitYes"}}}}};
  json replayed = json::parse(run(rec.dump()).trace)["host"];
  ASSERT_FALSE(replayed.empty());
  ASSERT_EQ(replayed.back()["method"], "VeltExit") << replayed.dump();

  json exitLost = replayed, otherFrame = replayed;
  exitLost.erase(exitLost.size() - 1);
  otherFrame[0]["frame"] = otherFrame[0]["frame"].get<int>() + 1;
  struct Case {
    const char* what;
    json host;
    std::string difference;  // "" when the replay matches
  };
  const Case cases[] = {
      {"the same calls", replayed, ""},
      {"the recording never exited", exitLost,
       "the recording made " + std::to_string(exitLost.size()) + " host calls, the replay " +
           std::to_string(replayed.size())},
      {"a call one frame later", otherFrame, "host call 0: recorded"},
  };
  for (const Case& c : cases) {
    json r = rec;
    r["final"] = {{"bodies", json::array()}, {"host", c.host}};
    app::ScenarioOutcome out = run(r.dump());
    ASSERT_EQ(out.exitStatus, 0) << out.message;
    json replay = json::parse(out.trace)["replay"];
    EXPECT_EQ(replay["matches"], c.difference.empty()) << c.what << ": " << replay.dump();
    if (!c.difference.empty()) {
      EXPECT_NE(replay["differences"].dump().find(c.difference), std::string::npos) << c.what << ": " << replay.dump();
    }
  }
}

TEST_F(ReplayTest, ACutEditedOrNewerRecordingIsRefusedWithTheReason) {
  const std::string good = R"({
  "version": 1,
  "recorded": "ricochet play",
  "scene": "Level1",
  "seed": 7,
  "settings": {},
  "host": {"methods": "all"},
  "frames": 3,
  "frameTimes": [0.016,0.017,0.016],
  "input": [
    {"frame":1,"pointer":"down","screen":[964.0,295.0]},
    {"frame":2,"pointer":"up","screen":[964.0,295.0]}
  ],
  "final": {"bodies": []}
}
)";
  ASSERT_EQ(run(good).exitStatus, 0) << run(good).message;

  struct Case {
    std::string text;
    std::string reason;
  };
  std::string reordered = good;
  reordered.replace(reordered.find("{\"frame\":1,"), 11, "{\"frame\":3,");
  std::string future = good;
  future.replace(future.find("\"version\": 1"), 12, "\"version\": 9");
  std::string shortTimes = good;
  shortTimes.replace(shortTimes.find("[0.016,0.017,0.016]"), 19, "[0.016,0.017]");
  const Case cases[] = {
      {good.substr(0, good.size() / 2), "recording.json: not valid JSON"},
      {good.substr(0, good.size() / 2), "parse error at line 9"},
      {reordered, "input[1] (line 12): frame 2 comes after frame 3; a recording's events are in frame order"},
      {future, "made by a newer build of ricochet (version 9; this build reads versions up to 1)"},
      {shortTimes, "frameTimes holds 2 frames but frames is 3"},
  };
  for (const Case& c : cases) {
    app::ScenarioOutcome out = run(c.text);
    EXPECT_EQ(out.exitStatus, 1) << c.reason;
    EXPECT_NE(out.message.find(c.reason), std::string::npos) << "expected '" << c.reason << "' in: " << out.message;
  }
}

// `ricochet replay` plays a recording in a real window and ends by itself after the last recorded frame.
TEST_F(ReplayTest, ReplayInAWindowPlaysToTheEndAndExits) {
  json rec = {{"version", 1},
              {"scene", "Level1"},
              {"seed", 3},
              {"host", {{"methods", "all"}}},
              {"frames", 90},
              {"frameTimes", std::vector<float>(90, 1.0f / 60)},
              {"input",
               {{{"frame", 20}, {"pointer", "down"}, {"screen", {964.0, 295.0}}},
                {{"frame", 22}, {"pointer", "up"}, {"screen", {964.0, 295.0}}}}}};
  fs::path file = dir_ / "short.json";
  std::ofstream(file) << rec.dump();
  VirtualDisplay display(dir_ / "xvfb.txt");
  ASSERT_FALSE(display.name().empty()) << display.log();
  const char* asan = std::getenv("ASAN_OPTIONS");
  ChildProcess replay({RICOCHET_PROGRAM, "replay", file.string(), "--assets", assets()},
                      {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "HOME=" + dir_.string(),
                       std::string("ASAN_OPTIONS=") + (asan ? asan : "")},
                      (dir_ / "replay.txt").string());
  auto status = replay.wait(60s);
  EXPECT_TRUE(ChildProcess::exitedWith(status, 0)) << ChildProcess::describe(status) << "\n" << replay.output();
  EXPECT_EQ(replay.output().find("ricochet replay:"), std::string::npos) << "no problem reported: " << replay.output();

  // A bad recording is refused before any window opens.
  std::ofstream(dir_ / "bad.json") << R"({"version": 7, "scene": "Level1"})";
  ChildProcess bad({RICOCHET_PROGRAM, "replay", (dir_ / "bad.json").string(), "--assets", assets()},
                   {"DISPLAY=" + display.name()}, (dir_ / "bad.txt").string());
  EXPECT_TRUE(ChildProcess::exitedWith(bad.wait(30s), 1)) << bad.output();
  EXPECT_NE(bad.output().find("made by a newer build of ricochet (version 7"), std::string::npos) << bad.output();
}

}  // namespace
}  // namespace rc::test
