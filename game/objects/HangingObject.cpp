/*
 * Draws a string from an object to its parent by moving the first two points of a polyline each
 * frame.
 */
#include "game/objects/HangingObject.h"

#include "game/core/AuthoredRefs.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/PolylineDrawer.h"

void HangingObject::start() {
  strings = getComponent<rc::PolylineDrawer>();
  if (!strings)
    rc::Log::error("HangingObject on '" + name() + "': no PolylineDrawer on the object; no string is drawn");
}

void HangingObject::update() {
  rc::PolylineDrawer* line = strings.get();
  if (!line) return;
  rc::SceneObject* parent = object().parent();
  if (!parent) {
    // Logged once, not every frame; warned_ is never cleared, so losing a parent again later is
    // silent.
    if (!warned_) rc::Log::error("HangingObject on '" + name() + "': the object has no parent to hang from");
    warned_ = true;
    return;
  }
  // Only grows the line: further authored points are left as they are.
  if (line->positionCount() < 2) line->setPositionCount(2);
  line->setPosition(0, placement().position());
  line->setPosition(1, parent->placement().position());
}

RC_REGISTRATION(HangingObject) {
  types.component<HangingObject>("HangingObject")
      .field("strings", &HangingObject::strings, "the string; found on the same object at start")
      .check([](HangingObject& h) {
        // Stops a bad scene at load; update still checks, since the parent can go away during
        // play.
        if (!h.object().parent()) throw rc::LoadError("needs a parent object to hang from");
        authoredrefs::requireBeside<rc::PolylineDrawer>(h, "PolylineDrawer");
      });
}
