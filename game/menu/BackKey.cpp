#include "game/menu/BackKey.h"

#include "game/core/Jov_InGameUI.h"
#include "game/menu/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/fx/Fade.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/panels/Quon_MusicSetting.h"
#include "publisher/panels/Quon_PausePanelManager.h"

void BackKey::update() {
  const rc::Input& input = engine().input();
  if (input.keyPressed(kEscape) || input.keyPressed(kAndroidBack)) back();
}

namespace {
bool shown(const rc::Ref<rc::SceneObject>& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

bool BackKey::back() {
  rc::Engine& e = engine();
  if (auto* fade = e.service<rc::Fade>(); fade && fade->running()) return false;
  // A publisher's panel that holds the game (the pause panel, a tip) is answered by its own button: leaving
  // the scene under it carried it, still open, over the next scene, and on the menu its question hid behind it.
  if (Quon_PausePanelManager* panels = Quon_PausePanelManager::instance.get();
      panels && (shown(panels->TipPanel) || shown(panels->PausePanel)))
    return false;
  // An open music settings panel (the menu's settings, the level's music panel) closes first.
  if (auto* settings = e.findObjectOfType<Quon_MusicSetting>()) {
    settings->object().setActive(false);
    return true;
  }
  if (auto* menu = e.findObjectOfType<MainMenu>(rc::FindScope::LoadedScenes)) {
    if (shown(menu->ExitUi)) menu->ExitNo();
    else if (shown(menu->LevelSelectionUI)) menu->LevelSelectionBackButton();
    else menu->ExitButton();
    return true;
  }
  if (auto* level = e.findObjectOfType<Jov_InGameUI>(rc::FindScope::LoadedScenes)) {
    level->Levels();
    return true;
  }
  // The launch screen, or any scene without a way back: the app closes, as on a phone's title screen.
  QuonADManager::VeltExit();
  return true;
}

RC_REGISTRATION(BackKey) { types.component<BackKey>("BackKey"); }
