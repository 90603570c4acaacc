/*
 * Shared helpers for portals that swallow a shot and launch a new one. isShot decides by name and
 * presence whether an entering object counts, and launch copies the projectile template at the
 * launch point and pushes it. checkFields rejects incomplete data by throwing, while reportMissing
 * only logs the gaps.
 */
#include "game/objects/PortalLaunch.h"

#include <string>

#include "game/objects/ObjectRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"

namespace portals {

namespace {
std::string where(const rc::Component& c, std::string_view type) {
  return std::string(type) + " on '" + c.name() + "'";
}
}  // namespace

bool isShot(const rc::SceneObject& entering) {
  return objectrules::nameHas(entering, kShotWord) && objectrules::present(&entering);
}

// Returns null only when nothing was launched; a copy without a Body is logged and still returned,
// unpushed.
rc::SceneObject* launch(rc::Component& firing, std::string_view type, const rc::Template& projectile,
                        const rc::Ref<rc::SceneObject>& newPos, bool renameTemplate) {
  rc::SceneObject* proto = projectile.get();
  rc::SceneObject* at = newPos.get();
  if (!proto || !at) {
    rc::Log::error(where(firing, type) + ": " + (proto ? "NewPos" : "projectile") + " is not set; nothing launched");
    return nullptr;
  }
  const rc::Vec3 from = at->placement().position();
  const rc::Vec3 dir = at->placement().right();
  // Position and push direction come from the launch point, but the copy's rotation comes from the
  // firing portal.
  rc::SceneObject& shot = firing.engine().copy(*proto, from, firing.placement().rotation());
  // Done after the copy, so this shot is made from the template under its old name and later ones
  // from the renamed template.
  if (renameTemplate) proto->setName(kRenamed);
  rc::Body* body = shot.getComponent<rc::Body>();
  if (!body) {
    rc::Log::error(where(firing, type) + ": the projectile '" + shot.name() + "' has no Body; it was not pushed");
    return &shot;
  }
  // Only x and y of the direction count, without rescaling: a right vector of (0.6, 0, 0.8) pushes
  // with 0.6 × kImpulse.
  body->addForce(rc::Vec2{dir.x, dir.y} * kImpulse, rc::ForceMode::Impulse);
  return &shot;
}

void checkFields(const rc::Template& projectile, const rc::Ref<rc::SceneObject>& newPos) {
  if (!projectile) throw rc::LoadError("projectile: not set (the template a portal launches)");
  // Unpushed, a copy would stay on the launch point for good: refuse the template here, as the click gun does.
  if (const rc::SceneObject* proto = projectile.get(); proto && !proto->getComponent<rc::Body>())
    throw rc::LoadError("projectile: the template '" + proto->name() +
                        "' has no Body (a portal pushes what it launches)");
  if (!newPos) throw rc::LoadError("NewPos: not set (the launch point)");
}

// Each gap is tested on its own, so one portal can log up to three errors.
void reportMissing(const rc::Component& portal, std::string_view type, const rc::Template& projectile,
                   const rc::Ref<rc::SceneObject>& newPos, const rc::Ref<rc::SceneObject>& partner,
                   std::string_view partnerField) {
  const std::string w = where(portal, type);
  if (!projectile) rc::Log::error(w + ": projectile is not set; shots entering it vanish");
  if (!newPos) rc::Log::error(w + ": NewPos is not set; shots entering it vanish");
  if (!partner)
    rc::Log::error(w + ": " + std::string(partnerField) +
                   " is not set (no partner portal); it launches from its own NewPos");
}

}  // namespace portals
