// The scenario runner: a scenario in, a trace out, the same every time.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"

namespace rc::app {
namespace {

using json = nlohmann::json;

// Feeds small JSON scenarios to runScenario against a throwaway project and checks the exit
// status, the message and the JSON trace that come back. SetUp writes a project file and two
// scenes before each test, and TearDown deletes the folder. Tests that read a trace go through
// run, which checks the status and parses the trace; tests that need the message or run options
// call runScenario themselves. Scenes are chosen by name or by position in the project's list, so
// the order written in SetUp matters: A is 0 and B is 1.
struct Runner : ::testing::Test {
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    // Tests within one process reuse the name, which works because TearDown empties it between
    // them.
    dir = std::filesystem::temp_directory_path() / ("ricochet-runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    put("project.json", R"({"scenes":[{"name":"A","file":"scenes/A.json"},{"name":"B","file":"scenes/B.json"}]})");
    put("scenes/A.json", R"({"objects":[{"name":"Thing","position":[1,2,0]},{"name":"Hidden","active":false}]})");
    put("scenes/B.json", R"({"objects":[{"name":"Other"}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Replaces the whole file if it exists. The temporary stream closes at the end of the statement,
  // so the text is on disk before a following run reads it. The parent folder must already exist.
  void put(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // A status mismatch is recorded but does not stop the test, since a fatal assertion cannot be
  // used in a function that returns a value. An empty trace becomes a null JSON value rather than
  // a parse failure.
  json run(const std::string& scenario, int expectStatus = 0) {
    ScenarioOutcome out = runScenario(scenario, "scenario.json", dir.string());
    EXPECT_EQ(out.exitStatus, expectStatus) << out.message;
    return out.trace.empty() ? json() : json::parse(out.trace);
  }
  std::filesystem::path dir;
};

TEST_F(Runner, ATraceHoldsFramesLogScenesSettingsAndWatches) {
  json t = run(R"({"scene":"A","frames":4,"settings":{"Level1":1,"menuStatus":0},
      "input":[{"frame":2,"message":{"object":"Thing","method":"Hello","value":"x"}}],
      "watch":["#Thing.position","#Hidden.active","#Missing.active","Nope.field"]})");
  EXPECT_EQ(t["frames"], 4);
  ASSERT_EQ(t["scenes"].size(), 1u);
  EXPECT_EQ(t["scenes"][0]["name"], "A");
  EXPECT_EQ(t["scenes"][0]["index"], 0);
  // The log may hold other entries, so the loop looks for the one text, and the flag catches the
  // case where it is absent and the frame check inside would not run at all.
  bool seen = false;
  for (const auto& e : t["log"])
    if (e["text"] == "message 'Hello': nothing on 'Thing' receives it") {
      seen = true;
      EXPECT_EQ(e["frame"], 2) << "an inbound message is delivered in the frame it is given for";
    }
  EXPECT_TRUE(seen) << t["log"].dump();
  EXPECT_EQ(t["settings"], json({{"Level1", 1}, {"menuStatus", 0}}));
  EXPECT_EQ(t["watch"]["#Thing.position"], json({1.0, 2.0, 0.0}));
  EXPECT_EQ(t["watch"]["#Hidden.active"], false) << "inactive objects can be watched";
  // A missing object and an unknown type both give null, but only the unknown type is reported:
  // the error count of one below depends on that difference.
  EXPECT_TRUE(t["watch"]["#Missing.active"].is_null());
  EXPECT_TRUE(t["watch"]["Nope.field"].is_null());
  ASSERT_EQ(t["errors"].size(), 1u) << t["errors"].dump();
  EXPECT_NE(t["errors"][0].get<std::string>().find("unknown type 'Nope'"), std::string::npos);
  EXPECT_TRUE(t["host"].is_array());
}

// --timing: one wall time per frame and a summary that agrees with them; without it the trace has no clock
// (so runs stay comparable). The test program has no counting allocator, and the trace says so.
TEST_F(Runner, TimingAddsEachFramesWallTimeAndASummary) {
  const char* scenario = R"({"scene":"A","frames":40})";
  ScenarioOutcome plain = runScenario(scenario, "scenario.json", dir.string());
  ASSERT_EQ(plain.exitStatus, 0) << plain.message;
  EXPECT_FALSE(json::parse(plain.trace).contains("timing"));

  RunOptions options;
  options.timing = true;
  ScenarioOutcome out = runScenario(scenario, "scenario.json", dir.string(), options);
  ASSERT_EQ(out.exitStatus, 0) << out.message;
  json t = json::parse(out.trace);
  ASSERT_TRUE(t.contains("timing")) << out.trace;
  const json& timing = t["timing"];
  ASSERT_EQ(timing["frameMs"].size(), 40u);
  double worst = 0;
  for (const json& ms : timing["frameMs"]) {
    ASSERT_TRUE(ms.is_number());
    EXPECT_GE(ms.get<double>(), 0.0);
    // The maximum is worked out here from the raw frame times, so the summary is checked against
    // the data and not against itself.
    worst = std::max(worst, ms.get<double>());
  }
  const double p50 = timing["p50Ms"], p95 = timing["p95Ms"];
  EXPECT_LE(p50, p95);
  EXPECT_LE(p95, timing["worstMs"].get<double>());
  EXPECT_DOUBLE_EQ(timing["worstMs"].get<double>(), worst);
  const int worstFrame = timing["worstFrame"];
  // Frames are numbered from 1 while the array starts at 0, so frame 40 is entry 39. These bounds
  // are fatal because the index below would otherwise fall outside the array.
  ASSERT_GE(worstFrame, 1);
  ASSERT_LE(worstFrame, 40);
  EXPECT_DOUBLE_EQ(timing["frameMs"][worstFrame - 1].get<double>(), worst);
  EXPECT_TRUE(timing["allocationsPerFrame"].is_null());
  EXPECT_NE(timing["allocationsNote"].get<std::string>().find("not counted"), std::string::npos);
  EXPECT_EQ(t["frames"], 40) << "the rest of the trace is as without timing";
}

TEST_F(Runner, RunsAreDeterministic) {
  const char* s = R"({"scene":1,"frames":30,"seed":7,"input":[{"frame":3,"pointer":"down","screen":[10,10]},
                     {"frame":5,"pointer":"up","screen":[10,10]}]})";
  // Both runs share one process and one assets folder, so state left over from the first that
  // reached the trace would show up as a difference.
  json a = run(s), b = run(s);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a["scenes"][0]["name"], "B") << "a scene by build index";
}

// A bad file exits 1; a scene name the build list lacks is the usage error every command gives for it (2).
TEST_F(Runner, UnusableScenariosExitWithStatus1AndSayWhy) {
  struct Case {
    const char* scenario;
    const char* says;
  };
  // Each case pairs a scenario with a fragment its message must contain, so the rest of the
  // wording may change freely. Index 9 fails because the project lists only two scenes.
  for (auto c : {Case{"{", "not valid JSON"}, Case{"[]", "a JSON object"}, Case{R"({"frames":-1})", "frames"},
                 Case{R"({"dt":0})", "dt"}, Case{R"({"scene":9})", "build index 9"},
                 Case{R"({"colour":1})", "unknown key 'colour'"},
                 Case{R"({"input":[{"frame":1,"pointer":"sideways","screen":[0,0]}]})", "pointer"},
                 Case{R"({"input":[{"frame":1,"click":"A","keys":[]}]})", "exactly one of"},
                 Case{R"({"input":[{"pointer":"down","screen":[0,0]}]})", "frame"},
                 Case{R"({"settings":{"a":"1"}})", "settings.a"},
                 Case{R"({"host":{"methods":"all","replies":[{"method":"ShowVideo","after":"soon"}]}})", "host"}}) {
    ScenarioOutcome out = runScenario(c.scenario, "scenario.json", dir.string());
    EXPECT_EQ(out.exitStatus, 1) << c.scenario;
    EXPECT_NE(out.message.find(c.says), std::string::npos) << "expected '" << c.says << "' in: " << out.message;
  }
  // Names are matched by exact case: 'b' is refused although 'B' exists, and the message offers
  // the near match.
  for (auto c : {Case{R"({"scene":"Nowhere"})", "scene: no level named 'Nowhere'"},
                 Case{R"({"scene":"b"})", "scene: no level named 'b' (did you mean 'B'?)"}}) {
    ScenarioOutcome out = runScenario(c.scenario, "scenario.json", dir.string());
    EXPECT_EQ(out.exitStatus, 2) << c.scenario;
    EXPECT_NE(out.message.find(c.says), std::string::npos) << "expected '" << c.says << "' in: " << out.message;
  }
}

// Numbers the runner would otherwise cut to fit (4294967297 read as 1) are refused with the range and the value.
TEST_F(Runner, NumbersOutOfRangeExitWithStatus1AndSayWhy) {
  struct Case {
    const char* scenario;
    const char* says;
  };
  // The values sit just past a limit or would change meaning in a narrower or differently signed
  // type. For example, 4294967298 is 2^32 + 2 and would become 2 in 32 bits, and a seed of -1
  // would become 18446744073709551615 if converted to unsigned 64 bits.
  for (auto c : {Case{R"({"frames":4294967297})", "frames: a whole number from 0 to 10000000, not 4294967297"},
                 Case{R"({"scene":4294967298})", "scene: a whole number from 0 to 2147483647, not 4294967298"},
                 Case{R"({"scene":-1})", "scene: a whole number from 0 to 2147483647, not -1"},
                 Case{R"({"settings":{"a":99999999999}})",
                      "settings.a: a whole number from -2147483648 to "
                      "2147483647, not 99999999999"},
                 Case{R"({"settings":{"a":-2147483649}})", "not -2147483649"},
                 Case{R"({"seed":-1})", "seed: a whole number from 0 to 18446744073709551615, not -1"},
                 Case{R"({"input":[{"frame":4294967297,"keys":[]}]})", "frame: a whole number from 1 to 2147483647"},
                 Case{R"({"input":[{"frame":18446744073709551615,"keys":[]}]})", "not 18446744073709551615"},
                 Case{R"({"input":[{"frame":0,"keys":[]}]})", "not 0"},
                 Case{R"({"input":[{"frame":1,"pointer":"down","screen":[1e300,0]}]})", "a coordinate from -1e9"}}) {
    ScenarioOutcome out = runScenario(c.scenario, "scenario.json", dir.string());
    EXPECT_EQ(out.exitStatus, 1) << c.scenario;
    EXPECT_NE(out.message.find(c.says), std::string::npos) << "expected '" << c.says << "' in: " << out.message;
  }
  // The edges themselves are fine.
  run(R"({"scene":1,"frames":0,"settings":{"lo":-2147483648,"hi":2147483647},"seed":18446744073709551615})");
}

TEST_F(Runner, NoRunLeavesItsFolderBehindWhateverItsExitStatus) {
  // Counts this process's run folders only. The dash after the process id keeps 12 from also
  // matching folders of process 123.
  auto folders = [] {
    int n = 0;
    const std::string mine = "ricochet-run-" + std::to_string(::getpid()) + "-";
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
      n += e.path().filename().string().starts_with(mine);
    return n;
  };
  // Compared with the count at the end, so folders already there under the same prefix do not fail
  // the test.
  const int before = folders();
  put("scenes/Broken.json", "{");
  // Takes B's place in the list with a scene that is listed but does not parse, so the runs below
  // cover a success, a bad index, a failed load and an unknown name.
  put("project.json",
      R"({"scenes":[{"name":"A","file":"scenes/A.json"},{"name":"Broken","file":"scenes/Broken.json"}]})");
  run(R"({"scene":"A","frames":2})");
  run(R"({"scene":7})", 1);
  run(R"({"scene":"Broken"})", 1);
  run(R"({"scene":"Nowhere"})", 2);
  EXPECT_EQ(folders(), before);
}

TEST_F(Runner, ProblemsOnTheWayAreErrorsInTheTrace) {
  // Neither problem stops the run, which still exits 0. Frame 9 does not come in a three-frame
  // run, so its input is reported after the failed click of frame 2.
  json t = run(R"({"scene":"A","frames":3,"input":[{"frame":2,"click":"Nobody"},{"frame":9,"keys":["A"]}]})");
  ASSERT_EQ(t["errors"].size(), 2u) << t["errors"].dump();
  EXPECT_NE(t["errors"][0].get<std::string>().find("no active object named 'Nobody'"), std::string::npos);
  EXPECT_NE(t["errors"][1].get<std::string>().find("after the last frame"), std::string::npos);
}

}  // namespace
}  // namespace rc::app
