// The publisher panels on the road, played by the scenario runner on the shipped scenes: the menu's service
// elements answered by the simulated host, the healthy-gaming reminder and the pause panel inside a level (holding its game time), and
// the music switched off in the settings panel staying off in a second run of `ricochet run` given the first
// run's settings. The scenarios are the files in tests/scenarios/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::string source() { return rc::test::TestWorld::sourceDir(); }

// A missing file fails the check without stopping the test; parsing the empty text then throws,
// which ends it.
json scenarioFile(const std::string& file) {
  std::ifstream in(source() + "/tests/scenarios/" + file);
  EXPECT_TRUE(in.good()) << file << " is in tests/scenarios";
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// Plays a scenario inside the test process and returns its trace. The checks here are non-fatal,
// so a failed run still returns a trace and the caller's own checks go on.
json run(const json& scenario, const std::string& name) {
  rc::app::ScenarioOutcome out = rc::app::runScenario(scenario.dump(), name, source() + "/assets");
  EXPECT_EQ(out.exitStatus, 0) << name << ": " << out.message;
  // An empty trace becomes an empty object, so the lookups after it have something to work on. A
  // trace without "errors" passes the next check, since the lookup yields null and null counts as
  // empty.
  json trace = out.trace.empty() ? json::object() : json::parse(out.trace);
  EXPECT_TRUE(trace["errors"].empty()) << name << ": " << trace["errors"].dump();
  return trace;
}

// `ricochet run --scenario FILE --trace OUT`, the program itself.
json runProgram(const json& scenario, const std::string& name) {
  // The process id and the run's name keep the folders of the two music runs, and of parallel test
  // processes, apart.
  fs::path dir = fs::temp_directory_path() / ("ricochet-panels-run-" + std::to_string(::getpid()) + "-" + name);
  fs::create_directories(dir);
  std::ofstream(dir / "scenario.json") << scenario.dump();
  // A separate process starts with fresh static state, so nothing but the scenario file can carry
  // a setting from one run to the next.
  rc::test::ChildProcess p({RICOCHET_PROGRAM, "run", "--scenario", (dir / "scenario.json").string(), "--assets",
                            source() + "/assets", "--trace", (dir / "trace.json").string()},
                           {}, (dir / "output.txt").string());
  auto status = p.wait(std::chrono::seconds(120));
  // The program's output is read from a file in the folder, so this check has to come before the
  // folder is removed.
  EXPECT_TRUE(rc::test::ChildProcess::exitedWith(status, 0)) << name << ": " << p.output();
  std::ifstream in(dir / "trace.json");
  std::stringstream text;
  text << in.rdbuf();
  fs::remove_all(dir);
  json trace = text.str().empty() ? json::object() : json::parse(text.str());
  EXPECT_TRUE(trace["errors"].empty()) << name << ": " << trace["errors"].dump();
  return trace;
}

// One call from the trace's "host" list: the frame it was made in, the method's name and its
// arguments as JSON.
struct Call {
  int frame;
  std::string method;
  json args;
};
// Keeps the trace's order, so index 0 is the earliest entry. Names must match exactly: asking for
// "Policy" leaves "SetPolicy" out.
std::vector<Call> calls(const json& trace, const std::string& method) {
  std::vector<Call> out;
  for (const auto& c : trace["host"])
    if (c["method"] == method) out.push_back({c["frame"], c["method"], c["args"]});
  return out;
}
// Gives the frame of the first entry whose text matches exactly, or -1 when there is none. Tests
// use -1 to show that a line was never logged.
int frameOfLog(const json& trace, const std::string& text) {
  for (const auto& l : trace["log"])
    if (l["text"] == text) return l["frame"];
  return -1;
}

TEST(PanelScenarios, TheMenusServiceElementsAreAnsweredByTheSimulatedHost) {
  json t = run(scenarioFile("road-services-answered.json"), "road-services-answered.json");
  auto email = calls(t, "SetEmail");
  ASSERT_EQ(email.size(), 1u) << "asked once, when the menu came up";
  // The first two arguments name the object and the method that the host's answer is sent to, the
  // same pair a recorded message carries.
  EXPECT_EQ(email[0].args, json({"Quon_EmailManager", "setEmail", "1234567890"}));
  EXPECT_EQ(calls(t, "SetMoreGame").size(), 1u);
  EXPECT_EQ(calls(t, "SetPolicy").size(), 1u);
  const json& w = t["watch"];
  EXPECT_EQ(w["#EmailText.Text.text"], "客服邮箱：2865497131@qq.com") << "the host's number with the project's domain";
  EXPECT_EQ(w["#Quon_EmailManager.active"], true);
  EXPECT_EQ(w["#Quon_MoreGameManager.active"], false) << "the host answered -1";
  // The strict comparison shows the panel was not hidden in the frame of the request. It also
  // fails if the line was never logged, since -1 is below the request's frame.
  EXPECT_GT(frameOfLog(t, "隐藏Quon_MoreGameManager"), email[0].frame) << "hidden after the answer came";
  EXPECT_EQ(w["#Quon_PolicyManager.active"], true) << "answered 1: stays";
  auto policy = calls(t, "Policy");
  ASSERT_EQ(policy.size(), 2u) << "one host call per press";
  EXPECT_EQ(policy[0].frame, 170);
  EXPECT_EQ(policy[1].frame, 180);
}

// The reminder over Level4, whose walker reaches its friend in about 6 s of play: shown at frame 300 (by the
// host's ShowTip, with the reminder's text), confirmed at frame 1000, 继续游戏 pressed at 1060 (too early, still
// locked) and at 1140.
TEST(PanelScenarios, TheReminderInALevelHoldsItsGameTimeAndItsPressesFireNothing) {
  json scenario = scenarioFile("road-reminder-in-level.json");
  // Plays the scenario from its start and stops at the given frame, so the watched values can be
  // read at several moments. Comparing two such runs relies on the same input giving the same
  // play.
  auto upTo = [&](int frames) {
    json s = scenario;
    s["frames"] = frames;
    auto& input = s["input"];
    // Goes backwards so that erasing an entry doesn't shift those still to be looked at. Input at
    // the last frame itself is kept: a cut at 1100 keeps the press at 1060 and drops the one at
    // 1140.
    for (size_t i = input.size(); i-- > 0;)
      if (input[i]["frame"].get<int>() > frames) input.erase(i);
    return run(s, "road-reminder-in-level.json (" + std::to_string(frames) + " frames)");
  };
  // One frame past the tip's appearance at 300; the walker's position here is the reference for
  // the later cut.
  const json shown = upTo(301);
  ASSERT_EQ(shown["scenes"].back()["name"], "Level4");
  EXPECT_EQ(shown["watch"]["#TipPanel.active"], true);
  // Ten frames before the confirming press, and 689 after the first cut. That is longer than the
  // walker's whole way, so moving game time would show in its position and in the game-over panel.
  const json read = upTo(990);
  EXPECT_EQ(read["watch"]["#TipPanel.active"], true) << "the tip waits for the player";
  EXPECT_EQ(read["watch"]["#WalkingStickman.position"], shown["watch"]["#WalkingStickman.position"])
      << "11 s under the tip and the walker has not moved: the tip holds game time";
  EXPECT_EQ(read["watch"]["#GameOverPanel.active"], false);

  // Lies between the two presses on the pause panel, so it shows the effect of the early one
  // alone.
  const json paused = upTo(1100);
  EXPECT_EQ(paused["watch"]["#TipPanel.active"], false) << "the tip was confirmed";
  EXPECT_EQ(paused["watch"]["#Quon_PausePanel.active"], true) << "a click after 1 s does not close the pause panel";
  auto oppo = calls(paused, "ShowOPPO");
  // The second call is dated to the release and not the press, because the button acts when the
  // finger goes up.
  ASSERT_EQ(oppo.size(), 2u) << "once on entering the game, once for the confirmed reminder";
  EXPECT_EQ(oppo[1].frame, 1001) << "the tip's button pressed at frame 1000, released at 1001";
  EXPECT_EQ(calls(paused, "ShowVIVO").size(), 2u);

  const json resumed = upTo(1150);
  EXPECT_EQ(resumed["watch"]["#Quon_PausePanel.active"], false) << "继续游戏 works after 2 s";
  // Presses on a panel must not pass through to the level behind it, where they would count as
  // shots.
  EXPECT_EQ(resumed["watch"]["GameManager.shotsFired"], 0)
      << "the presses on the tip and the pause panel fired nothing";
  EXPECT_EQ(resumed["watch"]["GameManager.currentShot"], 2);
  EXPECT_EQ(resumed["watch"]["#GameOverPanel.active"], false);

  // The whole scenario without a cut, compared with the state at frame 1150. The walker has to be
  // more than one unit further along x, so a tiny drift wouldn't pass.
  const json later = run(scenario, "road-reminder-in-level.json");
  EXPECT_GT(later["watch"]["#WalkingStickman.position"][0].get<double>(),
            resumed["watch"]["#WalkingStickman.position"][0].get<double>() + 1)
      << "play goes on after the pause panel";
  // The same panel was still closed at frame 1150, so the level was lost after play resumed and
  // not behind the panels.
  EXPECT_EQ(later["watch"]["#GameOverPanel.active"], true) << "and the walker, left alone, reaches its friend";
  EXPECT_EQ(later["watch"]["GameManager.shotsFired"], 0);
}

TEST(PanelScenarios, MusicSwitchedOffInTheSettingsStaysOffInTheNextRunOfTheProgram) {
  json first = runProgram(scenarioFile("road-music-off.json"), "music-off");
  EXPECT_EQ(first["settings"]["BGM_TYPE"], 0) << "stored off";
  EXPECT_EQ(first["settings"]["BGM_VOLUME_TYPE"], 6) << "the panel stored the default volume";
  // Together the two log frames tell the default from the player's choice: on in frame 1 without
  // any input, off in the frame the toggle reacted.
  EXPECT_EQ(frameOfLog(first, "BGM 开启"), 1) << "on at the first launch";
  EXPECT_EQ(frameOfLog(first, "BGM 关闭"), 181) << "off when the toggle was clicked";
  EXPECT_EQ(first["watch"]["#BGMToggle.Toggle.isOn"], false);
  EXPECT_EQ(first["watch"]["#VolumeText.Text.text"], "音量：6");
  // The slider's 6 out of 10 gives 0.6. The source holds a float, which is not exactly 0.6 as a
  // double, hence the tolerance.
  EXPECT_NEAR(first["watch"]["#Quon_BGM Manager.AudioSource.volume"].get<double>(), 0.6, 1e-6);
  auto table = calls(first, "ShowTestTable");
  ASSERT_EQ(table.size(), 1u) << "the settings button's ClickAD: an ad on the third press only";
  EXPECT_EQ(table[0].frame, 220);

  json again = scenarioFile("road-music-still-off.json");
  again["settings"] = first["settings"];  // the second run of the program starts from what the first left
  json second = runProgram(again, "music-still-off");
  // Checking the end state alone would miss music that starts and is then switched off, so the
  // "on" line must be absent from the whole log.
  EXPECT_EQ(frameOfLog(second, "BGM 开启"), -1) << "never switched on";
  EXPECT_EQ(frameOfLog(second, "BGM 关闭"), 1) << "the manager follows the stored choice at start";
  EXPECT_EQ(second["settings"]["BGM_TYPE"], 0);
  // Fatal on purpose: the music panel checked below is opened from inside the level, so the other
  // values mean little if the last scene is a different one.
  ASSERT_EQ(second["scenes"].back()["name"], "Level1");
  EXPECT_EQ(second["watch"]["#MusicPanel.active"], true) << "the in-game sound button opens the music panel";
  EXPECT_EQ(second["watch"]["#BGMToggle.Toggle.isOn"], false) << "and it shows the music off";
}

TEST(PanelScenarios, ARecordingsHostGivesNoServiceAnswersOfItsOwn) {
  // What `ricochet play --record` wrote: the answer the session received is one of its input messages.
  json rec = {
      {"version", 1},
      {"recorded", "ricochet play"},
      {"scene", "MainMenu"},
      {"host", {{"methods", "all"}}},
      {"frames", 40},
      {"frameTimes", std::vector<double>(40, 1.0 / 60)},
      {"input",
       {{{"frame", 5}, {"message", {{"object", "Quon_EmailManager"}, {"method", "setEmail"}, {"value", "55555"}}}}}},
      {"final", {{"bodies", json::array()}}},
      {"watch", {"#EmailText.Text.text"}}};
  // The message arrives at frame 5 of 40, which leaves 35 frames in which an answer from the
  // simulated host could replace the text.
  json t = run(rec, "recording.json");
  EXPECT_EQ(t["watch"]["#EmailText.Text.text"], "客服邮箱：55555@qq.com")
      << "the recorded answer stands; the replay's host did not answer the query a second time";
}

}  // namespace
