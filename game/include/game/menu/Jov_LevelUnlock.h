#pragma once
// Jov_LevelUnlock: the lock of one level button (beside its Button and Jov_ButtonScript). At start it opens
// when the level before it was completed (the store holds 1 under PreviousLevel's object name), otherwise it
// locks (Jov_ButtonScript off, levelLock shown). Clicking a locked button asks for a rewarded video; its reward
// opens the lock until the menu scene is left (nothing is stored). A button without PreviousLevel keeps the
// state it was authored with.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class Jov_LevelUnlock : public rc::Component {
public:
  rc::Ref<rc::SceneObject> PreviousLevel;  // set by Jov_Levels for every button but the first
  rc::Ref<rc::SceneObject> levelLock;      // the lock overlay
  // Set by the grid's pager: the scene whose completion opens this button's level (wins over PreviousLevel),
  // and whether it shows the very first level (always open).
  std::string PreviousLevelName;
  bool firstLevel = false;

  // Locks or opens the button for the level it shows now (also after the pager renamed it).
  void refresh();

  void start() override;
  void onDestroy() override;

  // Click listener of the button: a shown lock asks for the rewarded video, with OnClickCallBack as reward.
  void OnClick();
  // The reward: Jov_ButtonScript on, lock hidden.
  void OnClickCallBack();

private:
  std::string rewardedLevel_;  // the level a rewarded video opened on this button, until the menu is left
};
