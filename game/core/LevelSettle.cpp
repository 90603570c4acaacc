#include "game/core/LevelSettle.h"

#include "game/core/BulletScript.h"
#include "game/objects/Jov_Bomber.h"
#include "game/objects/Jov_CharacteMove.h"
#include "game/objects/Jov_ParentBomb.h"
#include "game/objects/Rope.h"
#include "platform/physics/Body.h"

bool LevelSettle::atRest(const rc::Engine& engine) {
  if (engine.findObjectOfType<BulletScript>()) return false;
  for (const Jov_ParentBomb* bomb : engine.findObjectsOfType<Jov_ParentBomb>())
    if (bomb->starttime && !bomb->explode) return false;
  for (const Rope* wire : engine.findObjectsOfType<Rope>())
    if (wire->charging) return false;
  for (const Jov_Bomber* bomber : engine.findObjectsOfType<Jov_Bomber>())
    if (bomber->shoot) return false;
  for (const rc::Body* body : engine.findObjectsOfType<rc::Body>()) {
    if (body->type() != rc::BodyType::Dynamic || !body->isAwake()) continue;
    if (body->object().getComponent<Jov_CharacteMove>()) continue;
    rc::Vec2 v = body->velocity();
    if (v.x * v.x + v.y * v.y > kRestSpeed * kRestSpeed) return false;
  }
  return true;
}
