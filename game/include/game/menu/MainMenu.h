#pragma once
// MainMenu: the three panels of the "MainMenu" scene (menu, level list, exit confirmation) and the operations
// its buttons call (bound by name through ButtonAction). Opens on the menu, or once on the level list when the
// in-game level-list button stored "menuStatus" = 1 (reset to 0 here).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MainMenu : public rc::Component {
public:
  rc::Ref<rc::SceneObject> MenuUI;
  rc::Ref<rc::SceneObject> LevelSelectionUI;
  rc::Ref<rc::SceneObject> ExitUi;

  void awake() override;
  void start() override;

  void PlayButton();                // menu → level list, with the start ad
  void LevelSelectionBackButton();  // level list → menu
  void ExitButton();                // menu → exit confirmation
  void ExitNo();                    // exit confirmation → menu
  void ExitYes();                   // the host closes the application ("VeltExit")
  void MoreGame();                  // host "MoreGame"; a failure is dropped
  void OpenLinks() {}
  void pp() {}
};
