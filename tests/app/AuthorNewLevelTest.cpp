// `ricochet author --new-level` on a copy of the shipped assets: the new level is a scene file, a build-list
// entry after the last level and a level-data entry at its build index, and the game plays it with its budget
// and name; a request that cannot be carried out (the name taken, a bad name, a scene that does not load, a
// write that fails) leaves every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AuthorNewLevel.h"
#include "app/ScenarioRunner.h"
#include "tests/support/TestWorld.h"

namespace rc::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped assets with their own project, level data and scenes (the rest linked, never written).
struct NewLevelTest : ::testing::Test {
  void SetUp() override {
    const fs::path shipped = fs::path(test::TestWorld::sourceDir()) / "assets";
    dir = fs::temp_directory_path() / ("ricochet-new-level-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* sub : {"templates", "sprites", "sounds"}) fs::create_directory_symlink(shipped / sub, dir / sub);
    fs::copy(shipped / "resources", dir / "resources");
    fs::copy(shipped / "scenes", dir / "scenes");
    fs::copy_file(shipped / "project.json", dir / "project.json");
  }
  void TearDown() override { fs::remove_all(dir); }

  AuthorNewLevel::Request request(std::string name, std::string from = "") {
    AuthorNewLevel::Request r;
    r.assets = dir.string();
    r.name = std::move(name);
    r.from = std::move(from);
    return r;
  }
  // Every file the command may write, by path.
  std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> out;
    for (const char* sub : {"resources", "scenes"})
      for (const auto& e : fs::directory_iterator(dir / sub)) out[e.path().string()] = readAll(e.path());
    out["project.json"] = readAll(dir / "project.json");
    return out;
  }
  json project() { return json::parse(readAll(dir / "project.json")); }
  json levelData() { return json::parse(readAll(dir / "resources/LevelData.json")); }

  fs::path dir;
};

int indexOf(const json& project, const std::string& scene) {
  for (size_t i = 0; i < project["scenes"].size(); ++i)
    if (project["scenes"][i]["name"] == scene) return static_cast<int>(i);
  return -1;
}

TEST_F(NewLevelTest, AddsTheSceneTheBuildListEntryAndTheLevelDataAndTheGamePlaysIt) {
  const json projectBefore = project(), dataBefore = levelData();
  const std::string projectText = readAll(dir / "project.json");
  const int demo = indexOf(projectBefore, "Demo");
  ASSERT_GT(demo, 0);

  AuthorNewLevel::Request r = request("LevelNew", "Level2");
  r.budget = 3;
  r.title = "新的一关";
  r.hint = "试试看";
  AuthorOutcome out = AuthorNewLevel::run(r);
  ASSERT_EQ(out.exitStatus, 0) << out.message;
  EXPECT_TRUE(out.changed);

  EXPECT_EQ(readAll(dir / "scenes/LevelNew.json"), readAll(dir / "scenes/Level2.json")) << "a copy of --from's";
  // The build list gains one line, in the file's layout, before the scene that followed the levels.
  const json p = project();
  EXPECT_EQ(indexOf(p, "LevelNew"), demo);
  EXPECT_EQ(indexOf(p, "Demo"), demo + 1);
  EXPECT_EQ(p["scenes"][demo]["file"], "scenes/LevelNew.json");
  std::string expected = projectText;
  const std::string demoLine = R"(    {"name": "Demo")";
  expected.insert(expected.find(demoLine), R"(    {"name": "LevelNew", "file": "scenes/LevelNew.json"},)"
                                           "\n");
  EXPECT_EQ(readAll(dir / "project.json"), expected);
  // The level data's entry at the same index; the entries after it moved with their scenes.
  const json d = levelData();
  ASSERT_EQ(d["bulletsc"].size(), dataBefore["bulletsc"].size() + 1);
  EXPECT_EQ(d["bulletsc"][demo], (json{{"BulletesForLevel", 3}, {"name", "新的一关"}, {"par", 0}, {"hint", "试试看"}}));
  EXPECT_EQ(d["bulletsc"][demo + 1], dataBefore["bulletsc"][demo]);

  // The game loads it as a level with that budget and name.
  json s = {{"scene", "LevelNew"},
            {"frames", 5},
            {"watch", {"GameManager.shotBudget", "GameManager.levelName", "GameManager.StickManCount"}}};
  ScenarioOutcome run = runScenario(s.dump(), "new level", dir.string());
  ASSERT_EQ(run.exitStatus, 0) << run.message;
  json t = json::parse(run.trace);
  EXPECT_TRUE(t["errors"].empty()) << t["errors"].dump();
  EXPECT_EQ(t["watch"]["GameManager.shotBudget"], 3);
  EXPECT_EQ(t["watch"]["GameManager.levelName"], "新的一关");
  EXPECT_GE(t["watch"]["GameManager.StickManCount"].get<int>(), 1);
}

TEST_F(NewLevelTest, ASceneFileAlreadyThereIsAddedAsItIsWithTheCopiedLevelsBudgetByDefault) {
  fs::copy_file(dir / "scenes/Level6.json", dir / "scenes/Level6b.json");
  const std::string scene = readAll(dir / "scenes/Level6b.json");
  AuthorOutcome out = AuthorNewLevel::run(request("Level6b"));
  ASSERT_EQ(out.exitStatus, 0) << out.message;
  EXPECT_EQ(readAll(dir / "scenes/Level6b.json"), scene);
  const json d = levelData();
  EXPECT_EQ(d["bulletsc"][indexOf(project(), "Level6b")], (json{{"BulletesForLevel", 2}, {"par", 0}}))
      << "no --from, no --budget: two shots, no name";
  // With --from and no --budget the copied level's budget is taken (Level6 has one shot).
  ASSERT_EQ(AuthorNewLevel::run(request("Level6c", "Level6")).exitStatus, 0);
  EXPECT_EQ(levelData()["bulletsc"][indexOf(project(), "Level6c")]["BulletesForLevel"], 1);
  EXPECT_EQ(indexOf(project(), "Level6c"), indexOf(project(), "Level6b") + 1) << "each after the last level";
}

TEST_F(NewLevelTest, ARefusedRequestTouchesNothing) {
  ASSERT_EQ(AuthorNewLevel::run(request("LevelTwice", "Level1")).exitStatus, 0);
  std::ofstream(dir / "scenes/LevelBroken.json")
      << R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})";
  const auto before = snapshot();
  struct Case {
    const char* name;
    const char* from;
    int budget;  // 0: not given
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"LevelTwice", "Level1", 0, 2, "already in the build list"},  // the second run with the same NAME
      {"LevelTwice", "", 0, 2, "already in the build list"},
      {"Level1", "", 0, 2, "already in the build list"},
      {"../LevelX", "Level1", 0, 2, "not a level name"},
      {"Level", "Level1", 0, 2, "not a level name"},
      {"Bonus1", "Level1", 0, 2, "not a level name"},
      {"LevelX", "Level99", 0, 2, "no scene named 'Level99'"},
      {"LevelX", "", 0, 2, "copy a level there first"},
      {"LevelBroken", "Level1", 0, 2, "is already there"},
      {"LevelBroken", "", 0, 1, "NoSuchType"},
      {"LevelX", "Level1", 100, 2, "from 1 to 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from '" + c.from + "'");
    AuthorNewLevel::Request r = request(c.name, c.from);
    if (c.budget) r.budget = c.budget;
    AuthorOutcome out = AuthorNewLevel::run(r);
    EXPECT_EQ(out.exitStatus, c.status) << out.message;
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(NewLevelTest, AWriteThatFailsPutsBackWhatWasWrittenBeforeIt) {
  const auto before = snapshot();
  int writes = 0;
  auto failOnProject = [&](const std::string& path, const std::string& text) -> std::string {
    ++writes;
    if (fs::path(path).filename() == "project.json") return "disk full";
    return AuthorNewLevel::writeWhole(path, text);
  };
  AuthorOutcome out = AuthorNewLevel::run(request("LevelLost", "Level1"), failOnProject);
  EXPECT_EQ(out.exitStatus, 1);
  EXPECT_EQ(out.message, "disk full");
  EXPECT_EQ(writes, 4) << "the scene, the level data, the project, and the level data put back";
  EXPECT_EQ(snapshot(), before) << "the copied scene is gone again and the level data as it was";
}

}  // namespace
}  // namespace rc::app
