#pragma once
// Jov_HUD: turns the touch into the level's aim point and its release into a fire request. On the in-game
// UI. While the primary pointer is held over the shoot area (a BoxCollider3D whose object name contains
// "Shoot", hit by a 3D ray from the main camera) GameManager::CursorPos follows the finger on the level plane;
// every release, wherever it lands, sets GameManager::ShootLaser and asks for the gameplay ad
// (QuonADManager::ShowADOnPlay).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameManager;

class Jov_HUD : public rc::Component {
public:
  rc::Ref<GameManager> gameManager;  // found by type each time the component is enabled

  void onEnable() override;
  void update() override;
};
