/*
 * Switches between the main menu, the level grid and the question before quitting by showing one
 * panel and hiding another. awake() opens the main menu and start() may replace it with the level
 * grid. The buttons reach the other methods as messages, and BackKey calls some of them directly
 * for the back key.
 */
#include "game/menu/MainMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/store/SettingsStore.h"
#include "publisher/ads/QuonADManager.h"

void MainMenu::awake() {
  show(MenuUI, true);
  show(LevelSelectionUI, false);
  show(ExitUi, false);
}

void MainMenu::start() {
  rc::SettingsStore* store = engine().service<rc::SettingsStore>();
  // A request to open on the level grid, left in the settings store. It is set back to 0 at once,
  // so it counts for one visit and the next one opens on the main menu.
  if (store && store->getInt("menuStatus") == 1) {
    store->setInt("menuStatus", 0);
    show(MenuUI, false);
    show(LevelSelectionUI, true);
  }
}

void MainMenu::PlayButton() {
  show(MenuUI, false);
  QuonADManager::ShowADOnStart();
  show(LevelSelectionUI, true);
}

void MainMenu::LevelSelectionBackButton() {
  show(MenuUI, true);
  show(LevelSelectionUI, false);
}

void MainMenu::ExitButton() {
  show(ExitUi, true);
  show(MenuUI, false);
}

void MainMenu::ExitNo() {
  show(ExitUi, false);
  show(MenuUI, true);
}

void MainMenu::ExitYes() {
  rc::Log::info("-------------退出-------------");
  QuonADManager::VeltExit();
}

void MainMenu::MoreGame() {
  rc::Log::info("-------------更多精彩-------------");
  (void)rc::HostService::callCurrent("MoreGame");
}

// Messages are found by these strings, for example from ButtonAction's method field, so a renamed
// one also has to change in the scenes that send it.
RC_REGISTRATION(MainMenu) {
  types.component<MainMenu>("MainMenu")
      .field("MenuUI", &MainMenu::MenuUI, "the main menu panel")
      .field("LevelSelectionUI", &MainMenu::LevelSelectionUI, "the level grid panel")
      .field("ExitUi", &MainMenu::ExitUi, "the panel asking before quitting")
      .message("PlayButton", &MainMenu::PlayButton)
      .message("LevelSelectionBackButton", &MainMenu::LevelSelectionBackButton)
      .message("ExitButton", &MainMenu::ExitButton)
      .message("ExitNo", &MainMenu::ExitNo)
      .message("ExitYes", &MainMenu::ExitYes)
      .message("MoreGame", &MainMenu::MoreGame)
      .message("OpenLinks", &MainMenu::OpenLinks)
      .message("pp", &MainMenu::pp);
}
