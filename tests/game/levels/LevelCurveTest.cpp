// The difficulty curve over the committed figures: docs/levels/ratings.json (`scripts/levels-doc --rate`), the
// level data's budgets and pars, and the chapters of assets/resources/Chapters.json. Each failure names the
// levels that break the rule. A chapter is checked once all of its levels are in the scene list (a chapter
// still being built is named as left out, on standard output); the ideas are read from the component types of
// each level's loaded scene (a table below) plus the bounce, when its fewest bounces is one or more.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/LevelWorld.h"
#include "platform/core/Engine.h"
#include "tests/support/ScenarioTrace.h"
#include "tests/support/TestWorld.h"

namespace {

using json = nlohmann::json;

json readJson(const std::string& path) {
  std::ifstream in(rc::test::TestWorld::sourceDir() + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

struct Level {
  std::string name;
  int number = 0;  // its place in the scene list's levels, from 1
  int budget = 0, par = 0;
  json rating;  // null when docs/levels/ratings.json has none
};

struct Chapter {
  std::string name;
  int first = 0, last = 0;
  std::vector<const Level*> levels;  // those the scene list holds
  bool complete() const { return static_cast<int>(levels.size()) == last - first + 1; }
};

struct Shipped {
  std::vector<Level> levels;
  std::vector<Chapter> chapters;
  std::vector<const Chapter*> checked;  // the complete ones
};

Shipped shipped() {
  Shipped s;
  const json project = readJson("assets/project.json"), data = readJson("assets/resources/LevelData.json");
  std::map<std::string, json> ratings;
  for (const json& r : readJson("docs/levels/ratings.json")) ratings[r["level"]] = r;
  const json& entries = data["bulletsc"];
  for (size_t i = 0; i < project["scenes"].size(); ++i) {
    const std::string name = project["scenes"][i]["name"];
    if (name.rfind("Level", 0) != 0) continue;
    Level l;
    l.name = name;
    l.number = static_cast<int>(s.levels.size()) + 1;
    if (i < entries.size()) {
      l.budget = entries[i].value("BulletesForLevel", 10);
      l.par = entries[i].value("par", 0);
    }
    if (auto it = ratings.find(name); it != ratings.end()) l.rating = it->second;
    s.levels.push_back(l);
  }
  const json chapters = readJson("assets/resources/Chapters.json");
  for (const json& c : chapters["chapters"]) {
    Chapter ch{c["name"], c["first"], c["last"], {}};
    for (const Level& l : s.levels)
      if (l.number >= ch.first && l.number <= ch.last) ch.levels.push_back(&l);
    s.chapters.push_back(ch);
  }
  static bool said = false;  // once per run of the suite
  for (const Chapter& c : s.chapters) {
    if (!said)
      std::cout << "[ curve ] " << c.name << " (Level" << c.first << "–Level" << c.last << "): "
                << (c.complete() ? "checked"
                                 : "left out, " + std::to_string(c.levels.size()) + " of its " +
                                       std::to_string(c.last - c.first + 1) + " levels are in the scene list")
                << "\n";
    if (c.complete()) s.checked.push_back(&c);
  }
  said = true;
  return s;
}

// Runs `rule` on every level of the checked chapters; the levels it names (with why) fail the test together.
void expectEvery(const Shipped& s, const char* rule, const std::function<std::string(const Level&)>& broken) {
  std::vector<std::string> out;
  for (const Chapter* c : s.checked)
    for (const Level* l : c->levels)
      if (std::string why = broken(*l); !why.empty()) out.push_back(l->name + ": " + why);
  std::string all;
  for (const std::string& o : out) all += "\n  " + o;
  EXPECT_TRUE(out.empty()) << rule << ":" << all;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kLessons = 15;           // the levels that may still be lessons: no win-share bound
constexpr double kMaxWinShare = 0.05;  // of the rating's first aims, after the lessons
constexpr int kIdeasFrom = 13;         // from this level on each combines ideas met before

TEST(LevelCurve, TheChaptersCoverTheLevelsAndAtLeastOneIsChecked) {
  const Shipped s = shipped();
  ASSERT_FALSE(s.chapters.empty());
  EXPECT_FALSE(s.checked.empty()) << "no chapter has all of its levels";
  EXPECT_LE(static_cast<int>(s.levels.size()), s.chapters.back().last) << "a level past the last chapter";
}

TEST(LevelCurve, EveryLevelIsRatedAndItsBudgetIsParOrOneMore) {
  const Shipped s = shipped();
  expectEvery(s, "a level without committed figures (scripts/levels-doc --rate LEVEL)", [](const Level& l) {
    return l.rating.is_null()                 ? "no entry in docs/levels/ratings.json"
           : !l.rating.value("solved", false) ? "not solved"
                                              : "";
  });
  // The level data's par is the solver's fewest moves: its shots, and the cut on a level won by a cut alone
  // (Level29, Level30: no shot, so every win there has three stars).
  expectEvery(s, "three stars mean par: the level data's par is the measured one", [](const Level& l) {
    if (l.rating.is_null()) return std::string();
    const int measured = l.rating.value("moves", -1);
    return measured == l.par
               ? std::string()
               : "par " + std::to_string(l.par) + " in the level data, " + std::to_string(measured) + " measured";
  });
  expectEvery(s, "the budget is par or par + 1", [](const Level& l) {
    const int spare = l.budget - l.par;
    return spare == 0 || spare == 1 ? std::string()
                                    : "budget " + std::to_string(l.budget) + ", par " + std::to_string(l.par);
  });
}

TEST(LevelCurve, NoLevelAfterTheLessonsIsWonByMoreThanOneFirstShotInTwenty) {
  const Shipped s = shipped();
  expectEvery(s, "a win share above 5 % after Level15", [](const Level& l) {
    if (l.number <= kLessons || l.rating.is_null()) return std::string();
    const double share = l.rating.value("winShare", 1.0);
    return share <= kMaxWinShare ? std::string() : "win share " + std::to_string(share);
  });
}

TEST(LevelCurve, TheMedianWinShareFallsFromChapterToChapterAndLaterChaptersAskForMore) {
  const Shipped s = shipped();
  std::vector<std::string> out;
  for (size_t i = 0; i + 1 < s.chapters.size(); ++i) {
    const Chapter &a = s.chapters[i], &b = s.chapters[i + 1];
    if (!a.complete() || !b.complete()) continue;
    auto shares = [](const Chapter& c) {
      std::vector<double> v;
      for (const Level* l : c.levels) v.push_back(l->rating.is_null() ? 1.0 : l->rating.value("winShare", 1.0));
      return median(v);
    };
    if (shares(b) >= shares(a))
      out.push_back(b.name + "'s median win share " + std::to_string(shares(b)) + " is not below " + a.name + "'s " +
                    std::to_string(shares(a)));
  }
  // After the first chapter at least half the levels take two shots or need a bounce.
  for (size_t i = 1; i < s.chapters.size(); ++i) {
    const Chapter& c = s.chapters[i];
    if (!c.complete()) continue;
    int asking = 0;
    std::string plain;
    for (const Level* l : c.levels) {
      const bool asks = l->rating.value("par", 0) >= 2 || l->rating.value("fewestBounces", 0) >= 1;
      asking += asks ? 1 : 0;
      if (!asks) plain += " " + l->name;
    }
    if (2 * asking < static_cast<int>(c.levels.size()))
      out.push_back(c.name + ": " + std::to_string(asking) + " of " + std::to_string(c.levels.size()) +
                    " levels have par ≥ 2 or a bounce; one shot and no bounce:" + plain);
  }
  std::string all;
  for (const std::string& o : out) all += "\n  " + o;
  EXPECT_TRUE(out.empty()) << all;
}

// The ideas a level's objects bring, by component type (the gun, the stickmen and the scenery bring none).
const std::map<std::string, std::string> kIdeas = {
    {"newexplosion", "barrel"},
    {"Jov_Explosive", "blast zone"},
    {"Jov_StickManObstacle", "crush"},
    {"Jov_Cutter", "blade"},
    {"Expbutt", "detonator"},
    {"Jov_Bomb", "lit bomb"},
    {"KillerObj", "spiked ball"},
    {"Jov_CharacteMove", "walker"},
    {"Jov_WoodScript", "plank"},
    {"DoorTriggerScript", "door"},
    {"PowerOffScript", "power"},
    {"RodMovementScript", "rod"},
    {"Jov_MovableCannon", "lift cannon"},
    {"Jov_CannonController", "free aim"},
    {"Jov_InPortal", "portal"},
    {"Jov_TrignometricMovement", "motion"},
    {"MoveTo", "motion"},
    {"Jov_TrignometricScale", "motion"},
    {"Jov_TrignometricRotation", "motion"},
    {"Jov_move", "motion"},
    {"Rope", "charged wire"},
    {"HangingObject", "hanging weight"},
    {"Chain", "chain"},
    {"Jov_Bomber", "bomb dropper"},
    {"Jov_ReboundScript", "rebound panel"},
    {"Player", "click gun"},
    {"Jov_ParentExplosive", "paired charge"},
    {"Jov_strings", "string"},
    {"ShotSwitch", "shot switch"},
};

void ideasOf(rc::Engine& e, const rc::SceneObject& o, std::set<std::string>& out) {
  for (const auto& c : o.components())
    if (const rc::TypeInfo* t = e.types().find(std::type_index(typeid(*c))))
      if (auto it = kIdeas.find(t->name); it != kIdeas.end()) out.insert(it->second);
  for (const auto& child : o.children()) ideasOf(e, *child, out);
}

std::set<std::string> ideasOf(const Level& l) {
  rc::app::LevelWorld world(rc::test::TestWorld::sourceDir() + "/assets", l.name);
  std::set<std::string> out;
  rc::Engine& e = world.engine();
  for (rc::SceneObject* root : e.roots())
    if (!e.isPersistent(*root)) ideasOf(e, *root, out);
  if (!l.rating.is_null() && l.rating.value("fewestBounces", 0) >= 1) out.insert("bounce");
  return out;
}

// Levels of chapter two still to be reworked so that they combine two ideas met before (each is one gadget's
// lesson today). They are named here, not skipped: each must still break the rule, so a level that is fixed
// fails the test until it leaves this list, and any other level breaking the rule fails it at once.
const std::set<std::string> kNotYetCombining = {"Level29"};

TEST(LevelCurve, FromLevel13OnEveryLevelCombinesTwoIdeasMetBefore) {
  const Shipped s = shipped();
  std::map<std::string, std::set<std::string>> ideas;
  for (const Level& l : s.levels) ideas[l.name] = ideasOf(l);
  auto breaks = [&](const Level& l) {
    if (l.number < kIdeasFrom) return std::string();
    std::set<std::string> before;
    for (const Level& e : s.levels)
      if (e.number < l.number) before.insert(ideas[e.name].begin(), ideas[e.name].end());
    std::string met, all;
    int n = 0;
    for (const std::string& i : ideas[l.name]) {
      all += " " + i;
      if (before.count(i)) met += " " + i, ++n;
    }
    return n >= 2 ? std::string() : "its ideas:" + all + "; met before:" + (met.empty() ? " none" : met);
  };
  expectEvery(s, "fewer than two ideas met in earlier levels",
              [&](const Level& l) { return kNotYetCombining.count(l.name) ? std::string() : breaks(l); });
  expectEvery(s, "combines two ideas met before now: take it out of kNotYetCombining", [&](const Level& l) {
    return kNotYetCombining.count(l.name) && breaks(l).empty() ? std::string("it keeps the rule") : std::string();
  });
}

// A puzzle, not a pixel hunt: after the lessons each committed win still wins with every aim a quarter unit off.
TEST(LevelCurve, EveryWinAfterTheLessonsHoldsAQuarterUnitOff) {
  using namespace rc::test::scenario;
  const Shipped s = shipped();
  for (const Chapter* c : s.checked)
    for (const Level* l : c->levels) {
      if (l->number <= kLessons) continue;
      std::string file = l->name;
      std::transform(file.begin(), file.end(), file.begin(), [](unsigned char ch) { return std::tolower(ch); });
      // A shot a little off may reach the last stickman a little later than the committed one: two more
      // seconds to finish in.
      forEachQuarterUnitOff(
          file + "-win.json",
          [](const json& t, const std::string& how) {
            EXPECT_EQ(t["watch"]["#LevelCompletePanel.active"], true) << how << " wins";
          },
          {"#LevelCompletePanel.active"}, 120);
    }
}

}  // namespace
