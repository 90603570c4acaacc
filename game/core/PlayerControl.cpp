#include "game/core/PlayerControl.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/Jov_GameEvents.h"
#include "game/core/LevelSettle.h"
#include "game/core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/Contact.h"
#include "platform/render/PolylineDrawer.h"

namespace {
using rc::nameContains;
}  // namespace

void PlayerControl::start() {
  SoundControl = engine().findObjectOfType<SoundController>();
  gameManager = engine().findObjectOfType<GameManager>();
  show(LazerObj, false);
  show(cursor, false);
}

void PlayerControl::update() {
  aim();
  fire();
  judge();
  showAim();
}

void PlayerControl::aim() {
  GameManager* gm = gameManager.get();
  rc::SceneObject* marker = Cursor.get();
  if (!gm || !marker) return;
  // Set only what changes: each set marks the placement moved, and the next physics step then walks every
  // body for what moved.
  rc::Placement& at = marker->placement();
  rc::Vec3 cursorAt = at.position();
  if (!(cursorAt == gm->CursorPos)) {
    at.setPosition(gm->CursorPos);
    cursorAt = at.position();
  }
  if (rc::SceneObject* pivot = CannonDir.get()) {
    rc::Placement& turn = pivot->placement();
    const rc::Placement::WorldPose pivotPose = turn.worldPose();  // position and rotation in one walk
    rc::Vec2 d = (cursorAt - pivotPose.position).xy();
    // The pivot's right axis points from the cursor back to the pivot; the muzzle is authored facing the
    // other way, so it points at the cursor.
    if (!aimed_ || !(d == lastAim_) || !(pivotPose.rotation == lastTurn_)) {
      turn.setRight(rc::Vec3{-d.x, -d.y, 0});
      aimed_ = true;
      lastAim_ = d;
      lastTurn_ = turn.rotation();
    }
  }
}

void PlayerControl::fire() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  rc::Engine& e = engine();
  const float levelTime = static_cast<float>(e.clock().timeSinceLevelLoad());
  if (!(levelTime - currentFireTime > timeBetweenBirdSpawn && gm->ShootLaser && gm->currentShot >= 1)) return;

  if (SoundController* found = e.findObjectOfType<SoundController>()) {
    SoundController* sc = SoundControl.get() ? SoundControl.get() : found;
    if (rc::AudioSource* s = sc->ShootSound.get()) s->play();
  }
  gm->ShootLaser = false;
  rc::SceneObject* muzzle = FirePos.get();
  rc::SceneObject* proto = gm->bullet.get();
  if (!proto || !muzzle) {
    rc::Log::error("PlayerControl on '" + name() + "': " + (proto ? "no FirePos" : "the GameManager has no bullet") +
                   "; nothing fired");
    return;
  }
  rc::Quat rotation = HandDirections ? HandDirections->placement().rotation() : rc::Quat::identity();
  rc::SceneObject& shot = e.copy(*proto, muzzle->placement().position(), rotation);
  shot.setActive(true);
  if (rc::Body* body = shot.getComponent<rc::Body>()) body->setVelocity(muzzle->placement().right().xy() * kShotSpeed);
  currentFireTime = levelTime;
  gm->shotsFired += 1;
}

void PlayerControl::judge() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  const double now = engine().clock().timeSinceLevelLoad();
  if (gm->currentShot > 0) outOfShotsSince_ = -1;
  else if (outOfShotsSince_ < 0) outOfShotsSince_ = now;
  // The rest is watched only for the loss below, which needs an enemy left: with every enemy down (a won
  // level, its ragdolls still rolling) the watch pauses rather than ask the whole level every frame.
  if (gm->StickManCount >= 1) {
    if (LevelSettle::atRest(engine())) {
      if (restSince_ < 0) restSince_ = now;
    } else {
      restSince_ = -1;
      stirred_ = true;
    }
  }
  if (gm->StickManCount >= 1 && gm->currentShot <= 0 && !gm->gameWinBool) {
    // Not while a blast, a falling ball or a shot may still land the last kill: only once the level has been
    // at rest for a moment, or has had long enough.
    const bool settled = restSince_ >= 0 && (now - restSince_ >= LevelSettle::kSettleTime || !stirred_);
    if (settled || now - outOfShotsSince_ >= LevelSettle::kSettleCap) {
      gm->noteLoss(GameManager::kLossNoShots);
      Jov_GameEvents::OnGameOver.emit(nullptr, nullptr);
    }
  } else if (gm->StickManCount <= 0 && gm->currentShot >= 0 && !gm->gameOverbool) {
    Jov_GameEvents::OnGameComplete.emit(nullptr, nullptr);
  }
}

void PlayerControl::showGunHit() {
  // The gun goes dark with the loss: leave a burst where it stood so the player sees what hit it.
  if (rc::SceneObject* fx = HitEffect.get()) {
    rc::SceneObject& burst = engine().copy(*fx, placement().position(), rc::Quat::identity());
    burst.setActive(true);
  }
}

void PlayerControl::showAim() {
  const rc::Input& in = engine().input();
  if (in.pointerHeld()) {
    show(LazerObj, true);
    show(cursor, true);
  }
  if (in.pointerReleased()) {
    show(LazerObj, false);
    show(cursor, false);
  }
}

void PlayerControl::lateUpdate() {
  rc::PolylineDrawer* line = linerend.get();
  // A hidden line is not drawn: it is placed again in the frame that shows it (the aim shows it in update).
  if (!line || !line->isActiveAndEnabled() || pos.size() < 2 || !pos[0] || !pos[1]) return;
  if (line->positionCount() < 2) line->setPositionCount(2);
  line->setPosition(0, pos[0]->placement().position());
  line->setPosition(1, pos[1]->placement().position());
}

void PlayerControl::onCollisionEnter(const rc::Contact& contact) {
  // Our own projectile after a bounce counts as much as a stickman walking into the gun.
  if (!nameContains(contact.object, "Laser") && !nameContains(contact.object, "Stickman")) return;
  if (GameManager* gm = gameManager.get())
    gm->noteLoss(nameContains(contact.object, "Laser") ? GameManager::kLossGunHit : GameManager::kLossEnemyAtGun);
  showGunHit();
  object().setActive(false);
  Jov_GameEvents::OnGameOver.emit(nullptr, nullptr);
}

RC_REGISTRATION(PlayerControl) {
  types.component<PlayerControl>("PlayerControl")
      .field("CannonDir", &PlayerControl::CannonDir, "the gun's pivot; its right axis is turned every frame")
      .field("Cursor", &PlayerControl::Cursor, "the aim marker, placed at CursorPos every frame")
      .field("FirePos", &PlayerControl::FirePos, "the muzzle: spawn point; its right axis is the shot direction")
      .field("timeBetweenBirdSpawn", &PlayerControl::timeBetweenBirdSpawn, "seconds between two shots (level time)")
      .field("gameManager", &PlayerControl::gameManager, "found by type when the gun starts")
      .field("pos", &PlayerControl::pos, "the two end points of the aim line")
      .field("linerend", &PlayerControl::linerend, "the aim line (two points)")
      .field("HandDirections", &PlayerControl::HandDirections, "its world rotation is given to every projectile")
      .field("SoundControl", &PlayerControl::SoundControl, "found by type when the gun starts")
      .field("LazerObj", &PlayerControl::LazerObj, "aim line object, shown only while the pointer is held")
      .field("cursor", &PlayerControl::cursor, "cursor graphic, shown only while the pointer is held")
      .field("currentFireTime", &PlayerControl::currentFireTime, "level time of the last shot, seconds")
      .field("HitEffect", &PlayerControl::HitEffect, "copied where the gun stands when something hits it");
}
