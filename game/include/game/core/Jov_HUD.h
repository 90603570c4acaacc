#pragma once
// Jov_HUD: turns the touch into the level's aim point and its release into a fire request. On the in-game
// UI. While the primary pointer is held over the shoot area (a BoxCollider3D whose object name contains
// "Shoot", hit by a 3D ray from the main camera) GameManager::CursorPos follows the finger on the level plane;
// every release, wherever it lands, sets GameManager::ShootLaser and asks for the gameplay ad
// (QuonADManager::ShowADOnPlay) — except a release while game time is frozen (a pause or tip panel up) or one
// ending a press that began frozen, or one ending a swipe that cut a chain (CutMouse::cutThisPress): those ask
// for the ad only.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameManager;

class Jov_HUD : public rc::Component {
public:
  // After every component of the default order, so after the gun (PlayerControl) in the update pass: a release
  // sets the fire request in this frame's update and the gun fires it in the next frame's. The levels' winning
  // inputs (tests/scenarios, docs/levels) are timed to that frame; running the HUD before the gun would move
  // every shot one frame earlier. Before this order was written down it held only because the UI is copied
  // from its template after the scene's gun is built.
  static constexpr int kExecutionOrder = 10;

  rc::Ref<GameManager> gameManager;  // found by type each time the component is enabled

  void onEnable() override;
  void update() override;

private:
  bool pressedFrozen_ = false;  // the held press began while game time was frozen
  bool endsCut();               // the press being released cut a chain (a level's CutMouse says so)
};
