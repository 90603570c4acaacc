// Every level of the build list has its win committed as tests/scenarios/<level in lower case>-win.json (what
// `ricochet solve LEVEL --out` writes), and that win, played through the scenario runner on the real assets,
// wins the level in the level data's par of shots and within its budget. A level added to the build list is
// checked here with no test to write; the tests of each idea check more of their own levels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CommittedWins, EveryLevelOfTheBuildListIsWonByItsCommittedWinInItsPar) {
  const std::string source = rc::test::TestWorld::sourceDir();
  const json project = json::parse(readAll(source + "/assets/project.json"));
  const json data = json::parse(readAll(source + "/assets/resources/LevelData.json"))["bulletsc"];
  int levels = 0;
  for (size_t index = 0; index < project["scenes"].size(); ++index) {
    const std::string level = project["scenes"][index]["name"];
    if (level.rfind("Level", 0) != 0) continue;
    ++levels;
    std::string file = level;
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    file += "-win.json";
    SCOPED_TRACE(level + ", " + file);
    const std::string text = readAll(source + "/tests/scenarios/" + file);
    ASSERT_FALSE(text.empty()) << "no committed win: ricochet solve " << level << " --out tests/scenarios/" << file;
    json s = json::parse(text);
    ASSERT_EQ(s.value("scene", ""), level);
    ASSERT_LT(index, data.size()) << "a level-data entry at the level's build index";
    const int budget = data[index].value("BulletesForLevel", 10), par = data[index].value("par", 0);
    int releases = 0;
    for (const auto& e : s["input"])
      if (e.value("pointer", "") == "up") ++releases;
    EXPECT_EQ(releases, par) << "the win takes the level data's par of shots";
    for (const char* w :
         {"GameManager.StickManCount", "#LevelCompletePanel.active", "#GameOverPanel.active", "GameManager.shotBudget"})
      s["watch"].push_back(w);
    rc::app::ScenarioOutcome out = rc::app::runScenario(s.dump(), file, source + "/assets");
    ASSERT_EQ(out.exitStatus, 0) << out.message;
    const json t = json::parse(out.trace);
    EXPECT_TRUE(t["errors"].empty()) << t["errors"].dump();
    EXPECT_EQ(t["watch"]["GameManager.StickManCount"], 0);
    EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true);
    EXPECT_EQ(t["watch"]["#GameOverPanel.active"], false);
    EXPECT_EQ(t["watch"]["GameManager.shotBudget"], budget);
    EXPECT_LE(par, budget);
  }
  EXPECT_GE(levels, 1);
}

}  // namespace
