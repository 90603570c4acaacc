#pragma once
// Jov_LevelComplete: on the completion panel. Each time the panel is shown it asks for the finish ad, stores
// 1 under the active scene's name in the settings store (what unlocks the next level in the menu), logs the
// scene name followed by the stored value, and switches the object named "Shoot" off.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameManager;

class Jov_LevelComplete : public rc::Component {
public:
  rc::Ref<GameManager> gameManager;  // found by type when the panel is shown

  void onEnable() override;
};
