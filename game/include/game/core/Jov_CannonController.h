#pragma once
// Jov_CannonController: the free-aim cannon. Aims its barrel at the pointer, within ±50° of the horizontal,
// keeps its mount at a clamped height and paces the level's fire request. It makes no projectile itself: the
// gun of the level (PlayerControl) fires on the same request, and whichever of the two runs first in a frame
// takes it. It checks no shot budget and raises no outcome event.
//
// Every frame, in this order: a pointer press sets GameManager::ShootLaser; CannonPosition goes to
// (own x, 10 × Jov_InputController::Vertical clamped to CannonPositionLimit, own z); `direction` becomes the
// pointer's world point (through the main camera, depth 0) minus the barrel's position; Cursor goes to that
// point on the level plane, kept inside x [-30, 33], y [-18, 18], z 0; CannonDir turns to the angle of
// `direction`, clamped to ±50°; a pending request is cleared once more than timeBetweenBirdSpawn seconds of
// level time passed since the last one it cleared.
//
// CannonPosition, CannonDir and Cursor are required (a scene file without them does not load; set in code and
// missing at start, the cannon logs it and stays idle).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class GameManager;

class Jov_CannonController : public rc::Component {
public:
  rc::Ref<rc::SceneObject> CannonPosition;  // the mount, moved to a clamped height every frame
  rc::Ref<rc::SceneObject> CannonDir;       // the barrel, turned about the depth axis every frame
  rc::Ref<rc::SceneObject> Cursor;          // the aim marker, kept inside kCursorMin..kCursorMax
  float timeBetweenBirdSpawn = 0;           // least seconds between two accepted fire requests
  rc::Vec2 CannonPositionLimit{};           // (lowest, highest) world height of the mount
  rc::Ref<GameManager> gameManager;         // found by type at start
  float currentFireTime = 0;                // level time of the last accepted request, seconds
  rc::Vec3 direction{};                     // the last aim vector from the barrel to the pointer

  static constexpr float kMaxAngle = 50;  // degrees either side of the horizontal
  static constexpr float kRadToDeg = 57.29578f;
  static constexpr float kMountScale = 10;  // mount height per unit of Jov_InputController::Vertical
  static constexpr rc::Vec2 kCursorMin{-30, -18};
  static constexpr rc::Vec2 kCursorMax{33, 18};

  void start() override;
  void update() override;

private:
  bool ready_ = false;
};
