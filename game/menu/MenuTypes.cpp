/*
 * Enters the menu component classes into the type registry under fixed string names, together with
 * the fields and methods that can be reached by name. One call covers them all, and each string is
 * separate from the C++ identifier beside it, so renaming a member leaves the registered name as
 * it was.
 */
#include "game/menu/MenuTypes.h"

#include "game/menu/BackKey.h"
#include "game/menu/ButtonAction.h"
#include "game/menu/ClickSound.h"
#include "platform/audio/AudioSource.h"
#include "game/menu/Jov_ButtonScript.h"
#include "game/menu/Jov_LevelUnlock.h"
#include "game/menu/Jov_Levels.h"
#include "game/core/Jov_LevelData.h"
#include "game/menu/LevelGridPager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "game/menu/LaunchRoute.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenu.h"
#include "platform/core/TypeRegistry.h"

void registerMenuTypes(rc::TypeRegistry& types) {
  types.component<BackKey>("BackKey");
  types.component<ClickSound>("ClickSound").field("source", &ClickSound::source);
  // ButtonAction binds buttons to these message names, so changing a string breaks the buttons
  // that hold the old one. OpenLinks and pp do nothing when called, but their names still resolve.
  types.component<MainMenu>("MainMenu")
      .field("MenuUI", &MainMenu::MenuUI)
      .field("LevelSelectionUI", &MainMenu::LevelSelectionUI)
      .field("ExitUi", &MainMenu::ExitUi)
      .message("PlayButton", &MainMenu::PlayButton)
      .message("LevelSelectionBackButton", &MainMenu::LevelSelectionBackButton)
      .message("ExitButton", &MainMenu::ExitButton)
      .message("ExitNo", &MainMenu::ExitNo)
      .message("ExitYes", &MainMenu::ExitYes)
      .message("MoreGame", &MainMenu::MoreGame)
      .message("OpenLinks", &MainMenu::OpenLinks)
      .message("pp", &MainMenu::pp);
  types.component<Jov_Levels>("Jov_Levels");
  // Next and Prev are the parameterless ways to turn the page; ShowPage takes an index and is not
  // registered here.
  types.component<LevelGridPager>("LevelGridPager")
      .field("levelData", &LevelGridPager::levelData)
      .field("PrevPage", &LevelGridPager::PrevPage)
      .field("NextPage", &LevelGridPager::NextPage)
      .field("PageText", &LevelGridPager::PageText)
      .field("page", &LevelGridPager::page)
      .message("Next", &LevelGridPager::Next)
      .message("Prev", &LevelGridPager::Prev);
  types.component<Jov_LevelUnlock>("Jov_LevelUnlock")
      .field("PreviousLevel", &Jov_LevelUnlock::PreviousLevel)
      .field("levelLock", &Jov_LevelUnlock::levelLock);
  types.component<Jov_ButtonScript>("Jov_ButtonScript");
  types.component<LevelSelection>("LevelSelection");
  types.component<ButtonAction>("ButtonAction")
      .field("target", &ButtonAction::target)
      .field("method", &ButtonAction::method);
  types.component<LaunchRoute>("LaunchRoute");
}
