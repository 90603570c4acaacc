#pragma once
// PlayerControl: the gun. On the gun object, which also carries a 2D collider for contacts.
//
// Every frame, in this order: turns CannonDir toward the aim point (GameManager::CursorPos); fires one copy of
// GameManager::bullet at 60 units/s along FirePos's right axis when a fire request is pending, the cooldown
// timeBetweenBirdSpawn has passed (level time) and at least one shot is left; raises Jov_GameEvents::OnGameOver
// while enemies remain and no shot is left, else OnGameComplete while no enemy remains and the count is not
// negative (again on every frame the condition holds); shows the aim line and cursor while the pointer is
// held and hides them on the release. After every component's frame step it lays the aim line between pos[0]
// and pos[1]. A collision with a "Laser" or "Stickman" object switches the gun off and loses the level.
//
// The exhausted-shots loss waits until the level has settled (LevelSettle): no shot in flight, no fuse
// burning, nothing moving (walkers aside) for LevelSettle::kSettleTime, or LevelSettle::kSettleCap after the
// shots ran out — so a barrel or a clay ball hit by the last shot lands its kills first. A level that is at
// rest from its very start with no shot is lost on its first frame.
//
// Shots are not counted here: the projectile spends its shot when it is destroyed, so the last projectile in
// flight can still win, and a second shot fired with one left ends the count at -1.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace rc {
class PolylineDrawer;
}
class GameManager;
class SoundController;

class PlayerControl : public rc::Component {
public:
  rc::Ref<rc::SceneObject> CannonDir;         // the gun's pivot; its right axis is turned every frame
  rc::Ref<rc::SceneObject> Cursor;            // the aim marker, placed at CursorPos every frame
  rc::Ref<rc::SceneObject> FirePos;           // the muzzle: spawn point; its right axis is the shot direction
  float timeBetweenBirdSpawn = 0;             // seconds between two shots (level time)
  rc::Ref<GameManager> gameManager;           // found by type when the gun starts
  std::vector<rc::Ref<rc::SceneObject>> pos;  // the two end points of the aim line
  rc::Ref<rc::PolylineDrawer> linerend;       // the aim line (two points)
  rc::Ref<rc::SceneObject> HandDirections;    // its world rotation is given to every projectile
  rc::Ref<SoundController> SoundControl;      // found by type when the gun starts
  rc::Ref<rc::SceneObject> LazerObj;          // aim line object, shown only while the pointer is held
  rc::Ref<rc::SceneObject> cursor;            // cursor graphic, shown only while the pointer is held
  float currentFireTime = 0;                  // level time of the last shot, seconds
  rc::Template HitEffect;                     // copied where the gun stands when something hits it

  static constexpr float kShotSpeed = 60;  // units per second

  void start() override;
  void update() override;
  void lateUpdate() override;
  void onCollisionEnter(const rc::Contact& contact) override;

private:
  void showGunHit();
  double outOfShotsSince_ = -1;  // level time the shots ran out, -1 while some are left
  double restSince_ = -1;        // level time since which the level is at rest (LevelSettle), -1 while not
  bool stirred_ = false;         // the level has been away from rest at least once
  // The aim last given to the pivot and the world turn it left there: the same aim onto an untouched pivot
  // is not set again.
  bool aimed_ = false;
  rc::Vec2 lastAim_{};
  rc::Quat lastTurn_{};
  void aim();
  void fire();
  void judge();
  void showAim();
};
