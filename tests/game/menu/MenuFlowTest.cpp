// The way from the launch scene through the menu and the level grid into a level, on the real scenes: locks
// from the stored completions, the rewarded unlock, the fade, the menu panels and the return to the grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/LevelList.h"
#include "game/menu/Jov_ButtonScript.h"
#include "game/menu/Jov_LevelUnlock.h"
#include "game/menu/LevelChapters.h"
#include "game/menu/LevelGridPager.h"
#include "game/menu/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/fx/Fade.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "publisher/ads/QuonRewardManager.h"
#include "publisher/panels/Quon_CanvasController.h"
#include "tests/publisher/ads/AdFixture.h"
#include "tests/publisher/ads/UiClick.h"

namespace {

using rc::test::AdFixture;
using rc::test::clickWidget;
using V = std::vector<std::string>;

// The page arithmetic in these tests counts with this number. The first test compares it with the
// grid's child count, so a scene with more or fewer buttons is reported there.
constexpr int kButtons = 10;  // the buttons of one page of the grid

// The rewarded video pays out half a second after it is asked for.
constexpr const char* kHost = R"({"methods":"all","replies":[{"on":"ShowVideo","after":0.5}]})";

// gtest builds a new Menu for each test, so added scenes and the `menu` pointer do not carry over.
// Static members such as `Jov_ButtonScript::buttonUp` and `QuonRewardManager::rewardAction` do
// outlive it, so a test that connects to them or depends on them has to clear them itself.
struct Menu : ::testing::Test {
  Menu() : f(kHost) {
    // The levels themselves are not needed here: a small scene of this test's own stands in under each name.
    std::filesystem::path file = f.world.tempDir() / "StandInLevel.json";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before a scene load can read it.
    std::ofstream(file) << R"({"objects":[{"name":"StandIn"}]})";
    std::string relative = std::filesystem::relative(file, f.world->assetDir()).string();
    // A name the project already lists keeps its own entry and file. Just the missing ones are
    // appended, at the end of the list.
    for (const char* level : {"Level1", "Level2", "Level3"})
      if (f.world->project().sceneIndex(level) < 0) f.world->project().scenes.push_back({level, relative});
    standIn = relative;
  }
  // Stand-in scenes after the shipped levels, up to LevelN, placed before the first scene past them (Demo).
  void levelsUpTo(int n) {
    auto& scenes = f.world->project().scenes;
    auto at = scenes.begin();
    while (at != scenes.end() && at->name != "Demo") ++at;
    // Names already in the list are skipped, wherever they stand. With Level1 to Level20 present,
    // n = 22 adds Level21 before Demo and Level22 behind Level21. Without a Demo scene the
    // additions go to the end.
    for (int i = 1; i <= n; ++i) {
      const std::string level = "Level" + std::to_string(i);
      if (f.world->project().sceneIndex(level) >= 0) continue;
      // Inserting into the vector invalidates the old iterator, so `at` is taken anew from the
      // result. The + 1 moves it behind the new entry, which keeps the levels in ascending order.
      at = scenes.insert(at, {level, standIn}) + 1;
    }
  }
  rc::SettingsStore& store() { return *f.world->service<rc::SettingsStore>(); }
  // Each call loads the scene afresh, so `menu` must be looked up again: the earlier pointer
  // belonged to the scene that was replaced. A failed ASSERT here returns from this helper alone,
  // and the calling test runs on.
  void openMenu() {
    ASSERT_TRUE(f.world->loadSceneNow("MainMenu"));
    f.world.step();
    menu = f.world->findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // Open means both that the script is enabled and that the lock picture is hidden. A level that
  // is not on the page now showing has no button and reads as locked, so turn to its page before
  // trusting a false.
  bool unlocked(int i) {
    rc::SceneObject* b = buttonOf(i);
    return b && b->getComponent<Jov_ButtonScript>()->enabled() &&
           !b->getComponent<Jov_LevelUnlock>()->levelLock->activeSelf();
  }
  // `i` is a level number, not a position: the pager renames the same ten buttons for each page.
  // On page 2 the first child answers to 11, and 1 gives null.
  rc::SceneObject* buttonOf(int i) {
    rc::SceneObject* grid = menu->LevelSelectionUI->findChild("Levels");
    return grid ? grid->findChild("Level" + std::to_string(i)) : nullptr;
  }
  // The locks start when the level list is first shown.
  void showGrid() {
    // The panels are switched directly instead of by a click on PlayButton, which would also ask
    // the host for the start ad.
    menu->LevelSelectionUI->setActive(true);
    menu->MenuUI->setActive(false);
    f.world.step();
  }
  rc::Fade& fade() { return *f.world->service<rc::Fade>(); }
  // The condition is tested before each step, so one that already holds costs no frame, and once
  // more at the end, so one met by the last step still counts. The frame limit turns a wait that
  // would hang into a false.
  template <class F>
  bool stepUntil(F done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) f.world.step();
    return done();
  }

  AdFixture f;
  // Null until openMenu has run. The scene owns the object, so the pointer is good just until the
  // next scene load.
  MainMenu* menu = nullptr;
  std::string standIn;
};

TEST_F(Menu, AFreshStoreShowsOnlyTheFirstLevelUnlockedAndLabelsFollowChildOrder) {
  openMenu();
  showGrid();
  rc::SceneObject* grid = menu->LevelSelectionUI->findChild("Levels");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->childCount(), kButtons);
  for (int i = 1; i <= kButtons; ++i) {
    rc::SceneObject* b = grid->child(i - 1);
    EXPECT_EQ(b->name(), "Level" + std::to_string(i)) << "child " << i - 1 << " renamed in child order";
    // rfind with position 0 is a prefix test, so the label may carry more text after the number.
    // The closing 关 keeps 第1关 from matching 第10关.
    EXPECT_EQ(b->child(0)->getComponent<rc::Text>()->text.rfind("第" + std::to_string(i) + "关", 0), 0u)
        << "its label reads its number";
    EXPECT_EQ(unlocked(i), i == 1) << b->name() << (i == 1 ? " is playable from the start" : " is locked");
    if (i > 1) {
      EXPECT_EQ(b->getComponent<Jov_LevelUnlock>()->PreviousLevel.get(), grid->child(i - 2)) << "linked";
    }
  }
  EXPECT_EQ(grid->child(0)->getComponent<Jov_LevelUnlock>()->PreviousLevel.get(), nullptr) << "the first has none";
}

TEST_F(Menu, TheGridPagesThroughEveryLevelOfTheSceneList) {
  openMenu();
  showGrid();
  rc::SceneObject* grid = menu->LevelSelectionUI->findChild("Levels");
  auto* pager = grid->getComponent<LevelGridPager>();
  ASSERT_NE(pager, nullptr);
  const auto levels = LevelList::scenes(f.world.engine());
  ASSERT_GT(levels.size(), static_cast<size_t>(kButtons)) << "more levels than buttons";
  // Division rounded up: 20 levels give 29 / 10 = 2 pages, 21 give 30 / 10 = 3. This equals the
  // pager's count as long as the chapters end on multiples of ten; a chapter ending mid-page would
  // add pages.
  const int pages = (static_cast<int>(levels.size()) + kButtons - 1) / kButtons;
  EXPECT_EQ(pager->pageCount(), pages);
  EXPECT_FALSE(menu->LevelSelectionUI->findChild("PrevPage")->activeSelf()) << "no page before the first";

  // The store is written while the grid is open. Turning the page makes the buttons read it again,
  // so neither a reload nor a frame is needed before the checks below.
  store().setInt(levels[9], 1);  // the last level of page 1 completed ...
  store().setInt(LevelList::starsKey(levels[9]), 2);
  pager->Next();
  rc::SceneObject* first = grid->child(0);
  EXPECT_EQ(first->name(), levels[10]) << "page 2 starts with the 11th level of the scene list";
  EXPECT_EQ(first->child(0)->getComponent<rc::Text>()->text.rfind("第11关", 0), 0u);
  // substr(5) drops the word "Level", so "Level11" gives 11.
  EXPECT_TRUE(unlocked(std::stoi(levels[10].substr(5)))) << "... opens the first of page 2";
  EXPECT_FALSE(grid->child(1)->getComponent<Jov_ButtonScript>()->enabled()) << "the 12th stays locked";
  pager->Prev();
  EXPECT_EQ(grid->child(9)->findChild("Stars")->getComponent<rc::Text>()->text, "✓ ★★☆") << "completed, two stars";
  EXPECT_EQ(grid->child(8)->findChild("Stars")->getComponent<rc::Text>()->text, "") << "not completed: no mark";

  pager->ShowPage(pages + 5);
  EXPECT_EQ(pager->page, pages - 1) << "clamped to the last page";
  int shown = 0;
  for (int i = 0; i < kButtons; ++i) shown += grid->child(static_cast<size_t>(i))->activeSelf() ? 1 : 0;
  // With 23 levels there are 3 pages, and the last shows 23 - 20 = 3 buttons; with 30 it is full
  // and shows 10.
  EXPECT_EQ(shown, static_cast<int>(levels.size()) - (pages - 1) * kButtons) << "buttons past the last level hidden";
  EXPECT_FALSE(menu->LevelSelectionUI->findChild("NextPage")->activeSelf()) << "no page after the last";
}

TEST_F(Menu, ACompletedLevelUnlocksTheNextAtTheNextVisit) {
  openMenu();
  showGrid();
  ASSERT_FALSE(unlocked(2));
  // Stored behind the open grid, with a frame in between, to show that the locks do not follow the
  // store by themselves. The reload below is what makes them read it.
  store().setInt("Level1", 1);
  f.world.step();
  EXPECT_FALSE(unlocked(2)) << "the open menu does not change";
  openMenu();
  showGrid();
  EXPECT_TRUE(unlocked(2)) << "Level1 completed: Level2 open";
  EXPECT_FALSE(unlocked(3)) << "Level3 waits for Level2";
  // Any value other than 1, even a nonzero one, leaves the next level locked, so a check for the
  // key's mere presence would fail here.
  store().setInt("Level2", 2);
  openMenu();
  showGrid();
  EXPECT_FALSE(unlocked(3)) << "only the value 1 counts as completed";
}

TEST_F(Menu, MenuPanelsAndTheirButtons) {
  openMenu();
  f.host->clearCalls();  // the service elements' queries (tests/publisher/panels) are not this test's business
  EXPECT_TRUE(menu->MenuUI->activeSelf()) << "opens on the menu";
  EXPECT_FALSE(menu->LevelSelectionUI->activeSelf());
  EXPECT_FALSE(menu->ExitUi->activeSelf());

  ASSERT_TRUE(clickWidget(f.world, "PlayButton"));
  EXPECT_FALSE(menu->MenuUI->activeSelf());
  EXPECT_TRUE(menu->LevelSelectionUI->activeSelf()) << "play opens the level list";
  // The whole list of calls is compared, in order, so an additional host call made by the click
  // would fail this too.
  EXPECT_EQ(f.methods(), V{"ShowADOnStart"}) << "with the start ad";

  ASSERT_TRUE(clickWidget(f.world, "LevelSelectionBackButton"));
  EXPECT_TRUE(menu->MenuUI->activeSelf());
  EXPECT_FALSE(menu->LevelSelectionUI->activeSelf());

  ASSERT_TRUE(clickWidget(f.world, "ExitButton"));
  EXPECT_TRUE(menu->ExitUi->activeSelf()) << "the exit confirmation";
  EXPECT_FALSE(menu->MenuUI->activeSelf());
  ASSERT_TRUE(clickWidget(f.world, "ExitNo"));
  EXPECT_FALSE(menu->ExitUi->activeSelf());
  EXPECT_TRUE(menu->MenuUI->activeSelf());

  f.host->clearCalls();
  ASSERT_TRUE(clickWidget(f.world, "ExitButton"));
  ASSERT_TRUE(clickWidget(f.world, "ExitYes"));
  EXPECT_TRUE(f.world.log().contains("-------------退出-------------"));
  // The simulated host records the request and the program keeps running, with the exit question
  // still up. That is why ExitNo can be clicked next.
  EXPECT_EQ(f.methods(), V{"VeltExit"}) << "the host closes the application";

  ASSERT_TRUE(clickWidget(f.world, "ExitNo"));
  f.host->clearCalls();  // the menu shown again queries its service elements again
  ASSERT_TRUE(clickWidget(f.world, "MoreGame"));
  EXPECT_TRUE(f.world.log().contains("-------------更多精彩-------------"));
  EXPECT_EQ(f.methods(), V{"MoreGame"});
}

TEST(MenuHost, AFailedMoreGameCallIsDroppedWithoutALine) {
  // This test needs its own fixture, because Menu's host answers all methods while this one
  // supports none. The call is still recorded, so asking and failing can be checked apart.
  AdFixture f(R"({"methods":[]})");
  ASSERT_TRUE(f.world->loadSceneNow("MainMenu"));
  f.world.step();
  f.host->clearCalls();  // the service elements' queries
  ASSERT_TRUE(clickWidget(f.world, "MoreGame"));
  EXPECT_EQ(f.methods(), V{"MoreGame"}) << "asked";
  EXPECT_TRUE(f.linesStartingWith("接口：MoreGame").empty()) << "its failure leaves no line";
  EXPECT_NE(f.world->findObjectOfType<MainMenu>(), nullptr) << "the menu goes on";
}

TEST_F(Menu, ALockedButtonAsksForTheRewardedVideoAndOpensUntilTheMenuIsLeft) {
  openMenu();
  showGrid();
  ASSERT_TRUE(clickWidget(f.world, "Level2"));
  ASSERT_EQ(f.host->callsOf("ShowVideo").size(), 1u) << "a locked button asks for the video";
  EXPECT_EQ(f.host->callsOf("ShowVideo")[0].args, (V{"Quon_RewardManager", "RewardCallBack", ""}));
  EXPECT_FALSE(unlocked(2)) << "nothing opens before the reward";
  EXPECT_FALSE(fade().running()) << "a locked button starts no fade";

  // 0.6 s is just past the 0.5 s after which the host replies to ShowVideo.
  f.world.stepSeconds(0.6);
  EXPECT_TRUE(unlocked(2)) << "the reward opened the lock";
  EXPECT_FALSE(fade().running()) << "the reward alone loads nothing";
  f.host->clearCalls();
  ASSERT_TRUE(clickWidget(f.world, "Level2"));
  EXPECT_TRUE(f.host->callsOf("ShowVideo").empty()) << "an open button asks for no video";
  EXPECT_TRUE(fade().running()) << "the next press starts the fade";
  EXPECT_EQ(fade().targetScene(), "Level2");
  ASSERT_TRUE(stepUntil([&] { return f.world->activeSceneName() == "Level2"; }, 120)) << "its level loads";

  // Loading the menu again discards the unlock, which lived in the scene's objects and not in the
  // store.
  openMenu();
  showGrid();
  EXPECT_FALSE(unlocked(2)) << "locked again at the next visit: nothing was stored";
  EXPECT_FALSE(store().hasKey("Level1")) << "the unlock stored no completion";
}

TEST_F(Menu, AVideoThatNeverPaysOutLeavesTheButtonLocked) {
  f.host->clearCalls();
  openMenu();
  showGrid();
  // The action is static, so one left by an earlier test in the same process could still be set
  // here. Clearing it makes this test start without a pending reward.
  QuonRewardManager::rewardAction = nullptr;
  // No reply at all: a host that only records.
  auto owned = std::make_unique<rc::SimulatedHost>(rc::SimulatedHostConfig::parse(R"({"methods":"all"})").value());
  // The raw pointer is taken before ownership moves to the host service, which then keeps the host
  // alive. From here on calls are read through `quiet`, as `f.host` was set up for the former
  // host.
  rc::SimulatedHost* quiet = owned.get();
  f.world->service<rc::HostService>()->setHost(std::move(owned));
  ASSERT_TRUE(clickWidget(f.world, "Level3"));
  EXPECT_EQ(quiet->callsOf("ShowVideo").size(), 1u);
  // Six times the delay of the paying host, so a reward that was merely late would show.
  f.world.stepSeconds(3);
  EXPECT_FALSE(unlocked(3)) << "no reward, no unlock";
  ASSERT_TRUE(clickWidget(f.world, "Level3"));
  EXPECT_FALSE(fade().running()) << "still locked";
}

TEST_F(Menu, AnOpenButtonFadesToBlackIntoItsLevelAndASecondPressDuringTheFadeIsIgnored) {
  // With Level1 completed, Level2 is open too. Otherwise the second press below would meet a lock
  // and prove nothing about the running fade.
  store().setInt("Level1", 1);
  openMenu();
  showGrid();
  std::vector<std::string> ups;
  // Its address identifies this connection, so the same address must be given to disconnect.
  int token = 0;
  Jov_ButtonScript::buttonUp.connect(
      &token, [&](const std::string& sender, const std::string& args) { ups.push_back(sender + "|" + args); });
  ASSERT_TRUE(clickWidget(f.world, "Level1"));
  // The signal is static and the lambda refers to the local `ups`. Left connected, it would write
  // to a dead vector at the next button release.
  Jov_ButtonScript::buttonUp.disconnect(&token);
  EXPECT_EQ(ups, V{"Level1|"}) << "the pointer going up raises buttonUp with the name and empty arguments";
  ASSERT_TRUE(fade().running());
  EXPECT_EQ(fade().targetScene(), "Level1");
  // The click above left Level1 selected, so Return is delivered to it as a submit. The step
  // between down and up lets the interface see the key held.
  f.world->input().keyDown("Return");
  f.world.step();
  f.world->input().keyUp("Return");
  int named = 0;
  for (const std::string& line : f.world.log().texts()) named += line == "Level1" ? 1 : 0;
  EXPECT_EQ(named, 1) << "a submit on the selected level button logs its name";
  f.world.stepSeconds(0.3);
  EXPECT_GT(fade().coverAlpha(), 0.0f) << "covering";
  ASSERT_TRUE(clickWidget(f.world, "Level2")) << "an open button pressed during the fade";
  EXPECT_EQ(fade().targetScene(), "Level1") << "the running fade keeps its scene";
  // Together with the 0.3 s above this makes at least 1.1 s, past the one second of covering.
  f.world.stepSeconds(0.8);
  EXPECT_EQ(f.world->activeSceneName(), "Level1") << "fade over 1 s, then the level";
  // Long enough for the uncovering to end and for a second load to show up, had the press on
  // Level2 queued one.
  f.world.stepSeconds(1.5);
  EXPECT_EQ(f.world->activeSceneName(), "Level1");
  EXPECT_EQ(fade().loadsRequested(), 1) << "one load only";
  EXPECT_FALSE(fade().running()) << "uncovered again";
}

TEST_F(Menu, ASenderWithoutLevelInItsNameLoadsNothing) {
  openMenu();
  showGrid();
  // Emitted while the list is open and listening, so it is the sender's name that stops the load.
  // The second emit has a valid name and is stopped by the hidden list.
  Jov_ButtonScript::buttonDown.emit("PlayButton", "");
  EXPECT_FALSE(fade().running());
  menu->LevelSelectionUI->setActive(false);
  Jov_ButtonScript::buttonDown.emit("Level1", "");
  EXPECT_FALSE(fade().running()) << "a hidden level list does not listen";
}

TEST_F(Menu, MenuStatusOneOpensTheLevelListOnceAndIsResetToZero) {
  store().setInt("menuStatus", 1);
  openMenu();
  EXPECT_TRUE(menu->LevelSelectionUI->activeSelf()) << "opens on the level list";
  EXPECT_FALSE(menu->MenuUI->activeSelf());
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store().getInt("menuStatus", -1), 0);
  openMenu();
  EXPECT_TRUE(menu->MenuUI->activeSelf()) << "the next start opens on the menu";
}

TEST_F(Menu, TheRoadFromTheLaunchSceneAndBackThroughTheLevelListButton) {
  ASSERT_TRUE(f.world->loadSceneNow("Launch"));
  f.world.step();
  ASSERT_TRUE(clickWidget(f.world, "StartButton"));
  ASSERT_TRUE(stepUntil([&] { return f.world->find("closeallPanel") != nullptr; }, 300)) << "进入游戏 shown";
  EXPECT_EQ(f.world->activeSceneName(), "MainMenu");
  ASSERT_TRUE(clickWidget(f.world, "closeallPanel"));
  ASSERT_TRUE(clickWidget(f.world, "PlayButton")) << "the menu is reachable under the closed canvas";
  ASSERT_TRUE(clickWidget(f.world, "Level1"));
  ASSERT_TRUE(stepUntil([&] { return f.world->activeSceneName() == "Level1"; }, 120));
  store().setInt("Level1", 1);  // the level's completion panel stores this

  // The in-game level-list button: "menuStatus" := 1, then build index 0.
  store().setInt("menuStatus", 1);
  // This load is not immediate, unlike loadSceneNow, so frames must be stepped. StartButton is not
  // clicked this time: the launch scene goes on to the menu by itself.
  f.world->loadScene(0);
  ASSERT_TRUE(stepUntil([&] { return f.world->activeSceneName() == "MainMenu"; }, 10)) << "the launch scene leads on";
  f.world.step();
  // The menu is looked up here because openMenu would load the scene a second time, and by then
  // "menuStatus" is already back at 0 and the grid would stay closed.
  menu = f.world->findObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->LevelSelectionUI->activeSelf()) << "back on the level grid";
  EXPECT_EQ(store().getInt("menuStatus", -1), 0) << "menuStatus left at 0";
  EXPECT_TRUE(unlocked(2)) << "Level2 unlocked at this visit";
  auto* canvas = Quon_CanvasController::instance.get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->HomePanel->activeSelf() || canvas->PausePanel->activeSelf() ||
               canvas->LoadingPanel->activeSelf())
      << "no publisher panel covers the grid";
  ASSERT_TRUE(clickWidget(f.world, "Level2")) << "the grid takes presses";
  EXPECT_TRUE(fade().running());
}

}  // namespace

namespace {

// Sixty levels in the shipped chapters: each page holds levels of one chapter only, is titled and tinted with
// it, and the locks and the rewarded unlock work the same on every page, across chapters and to the last level.
TEST_F(Menu, SixtyLevelsArePagedByChapterAndUnlockToTheLast) {
  levelsUpTo(60);
  ASSERT_EQ(LevelList::scenes(f.world.engine()).size(), 60u);
  // Levels 1 to 20 fill pages 0 and 1, so Level21, the first one open but not completed, has index
  // 20 and lies on page 20 / 10 = 2.
  for (int i = 1; i <= 20; ++i) store().setInt("Level" + std::to_string(i), 1);  // chapter one done
  openMenu();
  showGrid();
  rc::SceneObject* grid = menu->LevelSelectionUI->findChild("Levels");
  auto* pager = grid->getComponent<LevelGridPager>();
  ASSERT_TRUE(pager->chapters) << "the menu reads the chapters";
  EXPECT_EQ(pager->page, 2) << "it opens on the page of the first level not completed: chapter two's first";
  ASSERT_EQ(pager->pageCount(), 6);
  auto* title = menu->LevelSelectionUI->findChild("ChapterTitle")->getComponent<rc::Text>();
  auto* plate = menu->LevelSelectionUI->findChild("ChapterPlate")->getComponent<rc::Image>();
  for (int p = 0; p < pager->pageCount(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    pager->ShowPage(p);
    // Each chapter covers 20 levels, two pages of ten, so pages 0 and 1 belong to chapter 0 and
    // page 5 to chapter 2.
    const LevelChapter& chapter = pager->chapters->chapters[static_cast<size_t>(p / 2)];
    EXPECT_EQ(title->text, chapter.name) << "the page's chapter over it";
    EXPECT_EQ(plate->color, chapter.sky) << "in its sky";
    EXPECT_EQ(menu->LevelSelectionUI->findChild("PagePlate/PageText")->getComponent<rc::Text>()->text,
              std::to_string(p + 1) + " / 6");
    for (int i = 0; i < kButtons; ++i) {
      rc::SceneObject* b = grid->child(static_cast<size_t>(i));
      // Page 3, button 4 gives 3 * 10 + 4 + 1 = Level35.
      const int level = p * kButtons + i + 1;
      EXPECT_EQ(b->name(), "Level" + std::to_string(level));
      EXPECT_TRUE(chapter.holds(level)) << b->name() << " belongs to " << chapter.name;
      EXPECT_EQ(b->getComponent<rc::Image>()->color, chapter.tile) << "tiles in the chapter's colour";
    }
  }
  pager->ShowPage(2);
  EXPECT_TRUE(unlocked(21)) << "chapter two's first level opens after Level20, a page and a chapter before";
  EXPECT_FALSE(unlocked(22));

  // Levels 21 to 58 stay uncompleted: a lock looks at the level directly before it, not at the
  // whole row. Level51 therefore stays locked, as Level50 is not done.
  store().setInt("Level59", 1);
  pager->ShowPage(5);
  EXPECT_TRUE(unlocked(60)) << "the last level opens after the one before it";
  EXPECT_FALSE(unlocked(51));
  ASSERT_TRUE(clickWidget(f.world, "Level51"));
  ASSERT_EQ(f.host->callsOf("ShowVideo").size(), 1u) << "a locked button of the last page asks for the video";
  f.world.stepSeconds(0.6);
  EXPECT_TRUE(unlocked(51)) << "and the reward opens it";
}

// Chapters that do not fill whole pages: a page ends with its chapter (shorter, its other buttons hidden), and
// the levels past the last chapter get pages of their own without a title.
TEST_F(Menu, APageEndsWithItsChapter) {
  levelsUpTo(30);
  openMenu();
  showGrid();
  rc::SceneObject* grid = menu->LevelSelectionUI->findChild("Levels");
  auto* pager = grid->getComponent<LevelGridPager>();
  auto chapters = std::make_shared<LevelChapters>();
  chapters->chapters = {{"甲", 1, 7, {}, {}}, {"乙", 8, 25, {}, {}}};
  // Replaced after the menu has opened, since opening it supplies the shipped chapters. The pager
  // works with the new ones from the next call, without a reload.
  pager->chapters = rc::Asset<LevelChapters>("Test", chapters);
  // Counted from the list instead of taken as 30, because levelsUpTo adds missing levels but
  // removes none.
  const int levels = static_cast<int>(LevelList::scenes(f.world.engine()).size());
  struct Expected {
    // Zero-based positions in the level list, with `end` excluded, while chapters count levels
    // from 1 and include the last.
    int begin, end;
    std::string title;
  };
  // 甲 holds levels 1 to 7, so positions 0 to 6. 乙 holds 8 to 25, 18 levels, split into a page of
  // ten and one of eight.
  std::vector<Expected> pages = {{0, 7, "甲"}, {7, 17, "乙"}, {17, 25, "乙"}};
  // With 30 levels this adds one page, positions 25 to 29, for 4 in all; with 60 it adds four,
  // starting at 25, 35, 45 and 55.
  for (int at = 25; at < levels; at += kButtons) pages.push_back({at, std::min(levels, at + kButtons), ""});
  ASSERT_EQ(pager->pageCount(), static_cast<int>(pages.size()));
  auto* title = menu->LevelSelectionUI->findChild("ChapterTitle")->getComponent<rc::Text>();
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    pager->ShowPage(static_cast<int>(p));
    EXPECT_EQ(title->text, pages[p].title);
    EXPECT_EQ(menu->LevelSelectionUI->findChild("ChapterPlate")->activeSelf(), !pages[p].title.empty());
    for (int i = 0; i < kButtons; ++i) {
      rc::SceneObject* b = grid->child(static_cast<size_t>(i));
      const bool shown = pages[p].begin + i < pages[p].end;
      EXPECT_EQ(b->activeSelf(), shown) << "button " << i;
      if (shown) {
        EXPECT_EQ(b->name(), "Level" + std::to_string(pages[p].begin + i + 1));
      }
    }
  }
  // pageOf takes the zero-based position, so 6 is Level7, the last of 甲, and 7 already starts the
  // next page.
  EXPECT_EQ(pager->pageOf(6), 0);
  EXPECT_EQ(pager->pageOf(7), 1) << "Level8 is on chapter 乙's first page";
  EXPECT_EQ(pager->pageOf(25), 3) << "Level26, past the chapters, on a page of its own";
}

}  // namespace
