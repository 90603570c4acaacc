/*
 * Walks an enemy to and fro on its platform. Each physics step casts rays for wall, ground and
 * edge, sets move from the ground ray and turns IsRight round at an obstacle; each frame then
 * shifts the object along IsRight while move holds. Entering a "Death" trigger destroys it and
 * touching a "Friend" ends the game, whether it walks or not.
 */
#include "game/objects/Jov_CharacteMove.h"

#include "game/core/GameManager.h"
#include "game/core/Jov_GameEvents.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

// Tagged before the level manager counts its enemies on the first frame.
void Jov_CharacteMove::awake() { object().setTag("Enemy"); }

// Brings the animator and both ray directions in line with IsRight before walking begins. Facing
// left with Range 2, the wall ray is (-2, 0, 0) and the edge ray points along (-1, -1).
void Jov_CharacteMove::onEnable() {
  if (!walkableCharacter) return;
  if (auto* a = Thisanimator.get()) a->setBool("ISRight", IsRight);
  RaycastDirection = {IsRight ? Range : -Range, 0, 0};
  GroundCheck2.x = IsRight ? 1.0f : -1.0f;
  GroundCheck2.y = -1;
}

void Jov_CharacteMove::faceHead(bool mirrored) {
  if (rc::SceneObject* h = head.get())
    if (auto* sprite = h->getComponent<rc::SpriteRenderer>()) sprite->flipX = mirrored;
}

void Jov_CharacteMove::update() {
  if (!walkableCharacter || !move) return;
  float dir = IsRight ? 1.0f : -1.0f;
  RaycastDirection = {dir * Range, 0, 0};
  faceHead(!IsRight);
  // Scaled by frame time to keep the speed independent of the frame rate: MoveSpeed 2 and a frame
  // of 0.02 s give a step of 0.04 units.
  placement().translate(rc::Vec3{dir, 0, 0} * (engine().clock().deltaTime() * MoveSpeed));
}

void Jov_CharacteMove::fixedUpdate() {
  if (!walkableCharacter) return;
  rc::PhysicsWorld* physics = rc::PhysicsWorld::of(engine());
  if (!physics) return;
  rc::Vec2 from = placement().position().xy();
  bool wall = static_cast<bool>(physics->raycast(from, RaycastDirection.xy(), Range));
  bool ground = static_cast<bool>(physics->raycast(from, {0, -1}, kGroundRay));
  // This ray slants 45 degrees down towards the walking side, so it loses the ground before the
  // centre of the character has passed the ledge.
  bool edgeGround = static_cast<bool>(physics->raycast(from, GroundCheck2.xy(), kGroundRay));

  // With no ground below, walking stops and gravity is five times as strong, so the character
  // drops instead of walking on through the air.
  move = ground;
  if (auto* body = getComponent<rc::Body>()) body->setGravityScale(ground ? 1.0f : 5.0f);
  // Turning needs ground below: in the air the edge ray may miss as well, and the direction would
  // flip on each step of a fall.
  if (move && (wall || !edgeGround)) {
    IsRight = !IsRight;
    if (auto* a = Thisanimator.get()) a->setBool("ISRight", IsRight);
    // Negated rather than set from IsRight, so it relies on onEnable having given x the matching
    // sign.
    GroundCheck2.x = -GroundCheck2.x;
  }
}

void Jov_CharacteMove::onTriggerEnter(rc::Collider& other) {
  if (objectrules::nameHas(other.object(), "Death")) engine().destroy(object());
}

void Jov_CharacteMove::onCollisionEnter(const rc::Contact& contact) {
  if (!contact.object || !objectrules::tagHas(*contact.object, "Friend")) return;
  // The reason is noted before the event goes out, so it is already in place when the listeners
  // run.
  if (GameManager* gm = engine().findObjectOfType<GameManager>()) gm->noteLoss(GameManager::kLossFriendReached);
  Jov_GameEvents::OnGameOver.emit(nullptr, nullptr);
}

RC_REGISTRATION(Jov_CharacteMove) {
  types.component<Jov_CharacteMove, Settling>("Jov_CharacteMove")
      .field("RaycastDirection", &Jov_CharacteMove::RaycastDirection,
             "wall ray: (±Range, 0, 0), recomputed from IsRight")
      .field("Range", &Jov_CharacteMove::Range, "wall ray length, world units")
      .field("IsRight", &Jov_CharacteMove::IsRight, "walking direction: true = +x")
      .field("move", &Jov_CharacteMove::move, "ground lies below; written every physics step")
      .field("MoveSpeed", &Jov_CharacteMove::MoveSpeed, "world units per second")
      .field("Thisanimator", &Jov_CharacteMove::Thisanimator, "gets the bool \"ISRight\"")
      .field("GroundCheck2", &Jov_CharacteMove::GroundCheck2,
             "edge ray direction: x, y become (±1, −1); z is left alone")
      .field("head", &Jov_CharacteMove::head, "head sprite, mirrored while walking left")
      .field("walkableCharacter", &Jov_CharacteMove::walkableCharacter,
             "false: stands still (death zones and friends still apply)");
}
