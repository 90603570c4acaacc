// The ricochet program's command line as a user meets it: every command's exit status for success, a usage
// error, an unknown level, a missing file and a bad file (the table in README.md, "Exit status"), quiet output,
// --version and the levels list. Each row runs the real program with no display, so a window command that
// got past its checks says "no display" and exits instead of opening one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/ChildProcess.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a private folder stocked with sound, broken and misspelled inputs, and a way to
// run the real program in a controlled environment. Whatever the program is told to write goes
// into the same folder, so the shipped assets are only ever named as input.
class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder of this name may remain from a run that was killed. Its
    // old files would upset the tests that check that a picture was or was not written.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bad");
    // An assets folder that exists but whose project file breaks off in the middle of a list. It
    // stands against "nowhere", a folder that is never made, so that the bad file and the missing
    // file are told apart.
    put("bad/project.json", "{\"scenes\": [");
    put("bad.json", "{");
    put("ok.json", R"({"scene":"MainMenu","frames":2})");
    // Sound JSON with a misspelled scene. The program must get past reading the file and fail on
    // the level's name, which has a different exit status from a bad file. The recording below
    // does the same for replay.
    put("levle1.json", R"({"scene":"Levle1","frames":2})");
    put("recording.json", R"({"version":1,"scene":"Level1","frames":1,"frameTimes":[0.016]})");
    put("levle1-recording.json", R"({"version":1,"scene":"Levle1","frames":1,"frameTimes":[0.016]})");
    put("tiny.json", R"({"objects":[{"name":"A"}]})");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream closes the file before put returns, so a program started next sees all
  // the text. It makes no folders: a name such as "bad/project.json" needs its folder created
  // first.
  void put(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string shipped() { return std::string(RICOCHET_SOURCE_DIR) + "/assets"; }

  // The program with ARGS, no display and no RICOCHET_ASSETS (then `env`, NAME=VALUE each), its log folder in
  // the test's own folder.
  std::optional<int> run(const std::vector<std::string>& args, std::string& output,
                         const std::vector<std::string>& env = {}) {
    // ChildProcess can add to the environment but not take away from it, so the program is started
    // through env, whose -u options drop the variables of whoever runs the tests. Without this a
    // developer's own display or assets folder would change the results.
    std::vector<std::string> argv{"/usr/bin/env",
                                  "-u",
                                  "DISPLAY",
                                  "-u",
                                  "WAYLAND_DISPLAY",
                                  "-u",
                                  "SDL_VIDEODRIVER",
                                  "-u",
                                  "RICOCHET_ASSETS",
                                  "XDG_STATE_HOME=" + path("state"),
                                  "SDL_AUDIODRIVER=dummy"};
    // These go after the -u options and before the program. env removes the named variables first
    // and then applies the assignments, so a test can give WAYLAND_DISPLAY a value of its own.
    // After the program's path they would be arguments to the program.
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(RICOCHET_PROGRAM);
    argv.insert(argv.end(), args.begin(), args.end());
    // The output file is truncated at each start, so the text read back belongs to this run alone,
    // although every run in a test uses the same name.
    ChildProcess p(argv, {}, path("output.txt"));
    // This only shows that env itself was started. If env can't run the program, that appears as
    // env's own exit status, 126 or 127.
    EXPECT_TRUE(p.started());
    // On a timeout the status is empty and the child is still running. The output so far is read
    // next, and the child is killed when p goes out of scope at the return.
    auto status = p.wait(std::chrono::seconds(240));
    output = p.output();
    return status;
  }

  fs::path dir_;
};

// Each row is one run of the program. In the table a success is 0, a usage error or an unknown
// level is 2, and a missing file, a bad file or no display is 1. A new command should get a row
// for each outcome it can have.
TEST_F(CommandLineTest, EveryCommandExitsWithTheStatusOfItsOutcome) {
  struct Case {
    // Only a label for the failure trace. The checks use the status and the text.
    const char* outcome;
    std::vector<std::string> args;
    int status;
    // Text that must occur somewhere in the output, standard error included.
    std::string says;
  };
  // The nowhere folder is never created, while bad was made in SetUp with its broken project file.
  const std::string sh = shipped(), nowhere = path("nowhere"), bad = path("bad");
  // One wording for every command that takes a level, whether the name came from an argument, a
  // scenario or a recording.
  const std::string guess = "no level named 'Levle1' (did you mean 'Level1'?)";
  const std::string noProject = "no project.json in the assets folder";
  // The rows share the folder and run in order. The author success row works on tiny.json in
  // place, so a later row that needs that file as SetUp wrote it should use another.
  const Case cases[] = {
      {"success", {"--version"}, 0, "ricochet 1.0.0"},
      {"usage error", {"--bogus"}, 2, "Usage: ricochet [OPTIONS] [SUBCOMMAND]"},

      {"success", {"shot", "--scene", "MainMenu", "--out", path("menu.png"), "--assets", sh}, 0, ""},
      // The repeatable options are taken every time they are given, not refused after the first.
      {"success",
       {"shot",
        "--scene",
        "MainMenu",
        "--out",
        path("grid.png"),
        "--setting",
        "Level1=1",
        "--setting",
        "Level2=1",
        "--send",
        "MainMenu:PlayButton@5",
        "--send",
        "MainMenu:PlayButton@6",
        "--tap",
        "0,0@8",
        "--tap",
        "1,1@12",
        "--frames",
        "20",
        "--assets",
        sh},
       0,
       ""},
      {"usage error",
       {"shot", "--scene", "MainMenu", "--out", path("x.png"), "--frames", "5junk"},
       2,
       "Usage: ricochet shot"},
      {"unknown level", {"shot", "--scene", "Levle1", "--out", path("x.png"), "--assets", sh}, 2, guess},
      {"missing file", {"shot", "--scene", "Level1", "--out", path("x.png"), "--assets", nowhere}, 1, noProject},
      {"bad file", {"shot", "--scene", "Level1", "--out", path("x.png"), "--assets", bad}, 1, "project.json"},

      {"success", {"run", "--scenario", path("ok.json"), "--trace", path("trace.json"), "--assets", sh}, 0, ""},
      {"usage error", {"run"}, 2, "Usage: ricochet run"},
      {"unknown level", {"run", "--scenario", path("levle1.json"), "--assets", sh}, 2, guess},
      {"missing file", {"run", "--scenario", path("nowhere.json"), "--assets", sh}, 1, "cannot read the scenario"},
      {"bad file", {"run", "--scenario", path("bad.json"), "--assets", sh}, 1, "not valid JSON"},

      {"success",
       {"solve", "Level1", "--jobs", "2", "--margin", "0", "--out", path("win.json"), "--assets", sh},
       0,
       "solved with 1 of 2 shots"},
      {"usage error", {"solve", "Level1", "--margin", "nan"}, 2, "--margin: 'nan' is not a number from 0 to 2"},
      {"unknown level", {"solve", "Levle1", "--assets", sh}, 2, guess},
      {"missing file", {"solve", "Level1", "--assets", nowhere}, 1, noProject},
      {"bad file", {"solve", "Level1", "--assets", bad}, 1, "project.json"},

      {"success", {"soak", "--frames", "60", "--assets", sh}, 0, "soak: nothing reported"},
      {"usage error", {"soak", "--seed", "-1"}, 2, "--seed: '-1' is not a whole number"},
      {"missing file", {"soak", "--frames", "60", "--assets", nowhere}, 1, noProject},
      {"bad file", {"soak", "--frames", "60", "--assets", bad}, 1, "project.json"},

      {"success", {"author", "--reset", "--all", path("tiny.json"), "--assets", sh}, 0, "tiny.json"},
      {"usage error", {"author", path("tiny.json"), "--assets", sh}, 2, "Usage: ricochet author"},
      {"unknown level", {"author", "--reset", "--all", "Levle1", "--assets", sh}, 2, guess},
      {"missing file", {"author", "--reset", "--all", path("nowhere.json"), "--assets", sh}, 1, "cannot read"},
      {"bad file", {"author", "--reset", "--all", path("bad.json"), "--assets", sh}, 1, "not valid JSON"},

      {"success", {"levels", "--assets", sh}, 0, "Level1"},
      {"usage error", {"levels", "extra"}, 2, "Usage: ricochet levels"},
      {"missing file", {"levels", "--assets", nowhere}, 1, noProject},
      {"bad file", {"levels", "--assets", bad}, 1, "project.json"},

      {"no display", {"play", "--assets", sh}, 1, "no display"},
      {"usage error", {"play", "--bogus"}, 2, "Usage: ricochet play"},
      {"unknown level", {"play", "--scene", "Levle1", "--assets", sh}, 2, guess},
      {"missing file", {"play", "--host-config", path("nowhere.json"), "--assets", sh}, 1, "nowhere.json"},
      {"bad file", {"play", "--host-config", path("bad.json"), "--assets", sh}, 1, "bad.json"},

      {"no display", {"replay", path("recording.json"), "--assets", sh}, 1, "no display"},
      {"usage error", {"replay"}, 2, "Usage: ricochet replay"},
      {"unknown level", {"replay", path("levle1-recording.json"), "--assets", sh}, 2, guess},
      {"missing file", {"replay", path("nowhere.json"), "--assets", sh}, 1, "cannot read the recording"},
      {"bad file", {"replay", path("bad.json"), "--assets", sh}, 1, "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string shown = c.outcome;
    // The whole command line goes into the trace, so a failing row can be repeated by hand.
    for (const auto& a : c.args) shown += " " + a;
    SCOPED_TRACE(shown);
    std::string output;
    auto status = run(c.args, output);
    EXPECT_TRUE(ChildProcess::exitedWith(status, c.status)) << ChildProcess::describe(status) << "\n" << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
    // rfind with position 0 tests for a prefix. The line count is therefore checked for rows that
    // expect the usage line, such as a bare "run", and not for those that expect an option's own
    // message, such as "--margin: 'nan'...", or a level suggestion.
    if (c.status == 2 && c.says.rfind("Usage:", 0) == 0) {
      // The usage line, then one sentence naming the fault and where help is.
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
    }
    EXPECT_EQ(output.find("INFO:"), std::string::npos) << "the game's log stays off the terminal without -v";
  }
}

TEST_F(CommandLineTest, TheCommandsAreQuietUnlessAskedToTalk) {
  std::string output;
  auto status = run({"shot", "--scene", "MainMenu", "--out", path("menu.png"), "--assets", shipped()}, output);
  ASSERT_TRUE(ChildProcess::exitedWith(status, 0)) << output;
  // ChildProcess sends both output streams to the one file, so an empty text means that neither of
  // them was written to.
  EXPECT_EQ(output, "") << "a shot that worked prints nothing";
  EXPECT_TRUE(fs::exists(path("menu.png")));

  // The option comes before the command's name here and after it in the next run, since both
  // places must be accepted.
  status = run({"-v", "shot", "--scene", "MainMenu", "--out", path("menu.png"), "--assets", shipped()}, output);
  ASSERT_TRUE(ChildProcess::exitedWith(status, 0)) << output;
  EXPECT_NE(output.find("INFO:"), std::string::npos) << "-v shows the game's log:\n" << output;
  status = run({"shot", "-v", "--scene", "MainMenu", "--out", path("menu.png"), "--assets", shipped()}, output);
  EXPECT_NE(output.find("INFO:"), std::string::npos) << "-v after the command's name too:\n" << output;

  // The solver's progress line is for a terminal; into a file only the outcome goes.
  status = run({"solve", "Level1", "--jobs", "2", "--margin", "0", "--out", path("win.json"), "--assets", shipped()},
               output);
  ASSERT_TRUE(ChildProcess::exitedWith(status, 0)) << output;
  // A progress line redraws itself with a carriage return, so finding none shows that it stayed
  // out of the file.
  EXPECT_EQ(output.find('\r'), std::string::npos) << output;
}

// Guards against values that are read only as far as they make sense. "5junk" must not pass as 5,
// nor "0,,45" as two waits, and the message must quote the value as the user typed it.
TEST_F(CommandLineTest, ArgumentsAreTakenWholeOrRefusedNamingThem) {
  struct Case {
    std::vector<std::string> args;
    // The option and the refused value as the message spells them. Some options put a colon
    // between the two and some do not, so the row gives the exact text.
    std::string names;
  };
  const std::string out = path("x.png");
  // Most rows have one malformed or out-of-range value. The tap at frame 9 is well formed and is
  // refused only because the shot has 3 frames, so that check needs both options. The .jpg row is
  // refused for the file name's ending.
  const Case cases[] = {
      {{"shot", "--scene", "Level1", "--out", out, "--setting", "Level5=1e5"}, "--setting 'Level5=1e5'"},
      {{"shot", "--scene", "Level1", "--out", out, "--setting", "x=5junk"}, "--setting 'x=5junk'"},
      {{"shot", "--scene", "Level1", "--out", out, "--setting", "=5"}, "--setting '=5'"},
      {{"shot", "--scene", "Level1", "--out", out, "--tap", "1,1@99999999999"}, "--tap '1,1@99999999999'"},
      {{"shot", "--scene", "Level1", "--out", out, "--tap", "nan,1@5"}, "--tap 'nan,1@5'"},
      {{"shot", "--scene", "Level1", "--out", out, "--frames", "3", "--tap", "1,1@9"}, "--tap at frame 9"},
      {{"shot", "--scene", "Level1", "--out", out, "--send", "X:Y@-1"}, "--send 'X:Y@-1'"},
      {{"shot", "--scene", "Level1", "--out", out, "--send", ":@5"}, "--send ':@5'"},
      {{"shot", "--scene", "Level1", "--out", out, "--width", "1e3"}, "--width: '1e3'"},
      {{"shot", "--scene", "Level1", "--out", path("x.jpg")}, "--out '" + path("x.jpg") + "'"},
      {{"solve", "Level1", "--step", "nan"}, "--step: 'nan'"},
      {{"solve", "Level1", "--margin", "nan"}, "--margin: 'nan'"},
      {{"solve", "Level1", "--waits", ""}, "--waits ''"},
      {{"solve", "Level1", "--waits", "0,,45"}, "--waits '0,,45'"},
      {{"solve", "Level1", "--jobs", "0"}, "--jobs: '0'"},
      {{"soak", "--seed", "-1"}, "--seed: '-1'"},
      {{"soak", "--frames", "1e9"}, "--frames: '1e9'"},
  };
  for (const Case& c : cases) {
    // In every row the value at fault is the last argument, so it is enough to identify the row.
    SCOPED_TRACE(c.args.back());
    std::string output;
    std::vector<std::string> args = c.args;
    // Real assets are given to each row, so a missing project can't be the cause of the failure.
    // They go at the end, where they don't come between an option and its value.
    args.insert(args.end(), {"--assets", shipped()});
    auto status = run(args, output);
    EXPECT_TRUE(ChildProcess::exitedWith(status, 2)) << ChildProcess::describe(status) << "\n" << output;
    EXPECT_NE(output.find(c.names), std::string::npos) << output;
  }
  EXPECT_FALSE(fs::exists(path("x.jpg"))) << "a picture by a name that says otherwise is refused, not written";
}

// Where SDL would fall back to its offscreen driver and play unseen until killed, the window commands say
// there is no display and exit 1: with no display named, and with one named that does not answer (a Wayland
// socket path that does not exist, so no display number of anyone else's is touched).
TEST_F(CommandLineTest, AWindowCommandWithNoDisplayToOpenSaysSo) {
  // noneNamed stays empty, so run leaves both display variables unset. deadDisplay puts back
  // WAYLAND_DISPLAY with a path whose folder does not exist.
  const std::vector<std::string> noneNamed, deadDisplay{"WAYLAND_DISPLAY=" + path("no-such-folder/wayland-0")};
  // Two environments by two commands makes four runs.
  for (const auto& env : {noneNamed, deadDisplay})
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"play", "--assets", shipped()},
          std::vector<std::string>{"replay", path("recording.json"), "--assets", shipped()}}) {
      SCOPED_TRACE(args[0] + (env.empty() ? "" : " " + env[0]));
      std::string output;
      auto status = run(args, output, env);
      // A program that played on unseen would not exit by itself. It would use up the time limit
      // in run and come back with no status, which fails here as "still running".
      EXPECT_TRUE(ChildProcess::exitedWith(status, 1)) << ChildProcess::describe(status) << "\n" << output;
      // The message begins with the command that was given, so play and replay each have to name
      // themselves.
      EXPECT_NE(output.find("ricochet " + args[0] + ": no display to open a window on"), std::string::npos) << output;
    }
}

TEST_F(CommandLineTest, LevelsListsTheBuildListWithBudgetParAndName) {
  std::string output;
  auto status = run({"levels", "--assets", shipped()}, output);
  ASSERT_TRUE(ChildProcess::exitedWith(status, 0)) << output;
  // Found at position 0, so the heading must be the very first output, with nothing printed before
  // it.
  EXPECT_EQ(output.rfind("index  scene", 0), 0u) << output;
  // The leading spaces are part of the check: the index is right-aligned in its column.
  EXPECT_NE(output.find("    1  MainMenu"), std::string::npos) << output;
  // Level1: build index 2, two shots, solved in one, "直线一击" in assets/resources/LevelData.json.
  EXPECT_NE(output.find("    2  Level1             2    1  直线一击\n"), std::string::npos) << output;
}

// A bad value two files deep (a scene's field names a data asset whose entry is wrong) reaches the printed line
// with every place on the way: the scene file, the object, the field, the asset file, its field and list item.
TEST_F(CommandLineTest, ABadAssetIsPrintedWithEveryFileAndFieldOnTheWay) {
  // put does not create folders, so both levels are made here. Together with project.json they
  // form a complete small assets folder with a single scene.
  fs::create_directories(dir_ / "deep/scenes");
  fs::create_directories(dir_ / "deep/resources");
  put("deep/project.json", R"({"scenes":[{"name":"Grid","file":"scenes/Grid.json"}]})");
  // "$Levels" refers to a data asset by name, and the expected message shows it resolved to
  // resources/Levels.json under the same assets folder.
  put("deep/scenes/Grid.json",
      R"({"objects":[{"name":"Pager","components":[{"type":"LevelGridPager","levelData":"$Levels"}]}]})");
  // The first list entry is sound and the second has a string where a number belongs. The message
  // must say "item 1", which shows that items are counted from 0 and that the sound entry was
  // passed over.
  put("deep/resources/Levels.json",
      R"({"type":"Jov_LevelData","bulletsc":[{"BulletesForLevel":2},{"BulletesForLevel":"x"}]})");
  const std::string deep = path("deep");
  std::string output;
  auto status = run({"shot", "--scene", "Grid", "--out", path("grid.png"), "--assets", deep}, output);
  EXPECT_TRUE(ChildProcess::exitedWith(status, 1)) << ChildProcess::describe(status) << "\n" << output;
  // The text is matched as one piece, line breaks included. This fixes the order from the outside
  // in: scene file, object, component field, asset file, list, item, and then what was expected
  // and what was found.
  EXPECT_NE(output.find("ricochet shot: the scene 'Grid' did not load\n  scene load failed: " + deep +
                        "/scenes/Grid.json: object 'Pager': LevelGridPager.levelData: " + deep +
                        "/resources/Levels.json: Jov_LevelData.bulletsc: item 1: BulletesForLevel: expected number, "
                        "got string\n"),
            std::string::npos)
      << output;
  EXPECT_FALSE(fs::exists(path("grid.png"))) << "no picture of a scene that did not load";
}

}  // namespace
}  // namespace rc::test
