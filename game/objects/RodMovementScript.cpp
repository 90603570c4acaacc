/*
 * Glides a rod towards one of two markers and swaps the target on each hit by a Laser-named
 * object. endPosCheck selects the marker for both update, which moves the rod, and remaining,
 * which measures the distance left. stillActing turns that distance into a moving or resting
 * answer.
 */
#include "game/objects/RodMovementScript.h"

#include <cmath>

#include "game/core/AuthoredRefs.h"
#include "game/core/LevelSettle.h"
#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Contact.h"

void RodMovementScript::start() {
  const char* idle = "the rod stays put";
  ready_ = authoredrefs::present(bool(startObj), *this, "RodMovementScript", "startObj", "the rest marker", idle) &&
           authoredrefs::present(bool(endObj), *this, "RodMovementScript", "endObj", "the other marker", idle);
}

// update covers about the remaining distance per second, so that distance is also the rod's speed;
// this is why it can be compared with a speed.
bool RodMovementScript::stillActing() const { return remaining() > LevelSettle::kRestSpeed; }

// A rod with a missing marker gives 0, since update does not move it either.
float RodMovementScript::remaining() const {
  if (!ready_) return 0;
  const rc::SceneObject* target = endPosCheck ? endObj.get() : startObj.get();
  if (!target) return 0;
  const rc::Vec3 d = target->placement().position() - placement().position();
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void RodMovementScript::update() {
  if (!ready_) return;
  rc::SceneObject* target = endPosCheck ? endObj.get() : startObj.get();
  if (!target) return;
  // Frame time is the fraction of the way covered: with 10 units left, 0.02 s moves the rod 0.2,
  // so it slows as it gets near. The clamp keeps a frame longer than 1 s from overshooting.
  const float t = rc::clamp01(engine().clock().deltaTime());
  placement().setPosition(rc::Vec3::lerp(placement().position(), target->placement().position(), t));
}

void RodMovementScript::onCollisionEnter(const rc::Contact& contact) {
  if (contact.object && objectrules::nameHas(*contact.object, "Laser")) endPosCheck = !endPosCheck;
}

RC_REGISTRATION(RodMovementScript) {
  types.component<RodMovementScript, Settling>("RodMovementScript")
      .field("startObj", &RodMovementScript::startObj, "marker of the rest position")
      .field("endObj", &RodMovementScript::endObj, "marker of the other position")
      .field("endPosCheck", &RodMovementScript::endPosCheck, "current target: false = startObj, true = endObj")
      .check([](RodMovementScript& r) {
        authoredrefs::require(bool(r.startObj), "startObj", "the rest marker");
        authoredrefs::require(bool(r.endObj), "endObj", "the other marker");
      });
}
