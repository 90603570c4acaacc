/*
 * Draws a string once, at start, between this object and the body its HingeJoint is connected to.
 * Nothing here moves the two points afterwards. If the joint, the drawer or the connected body is
 * missing, start logs which one and leaves the line as it was.
 */
#include "game/objects/Jov_strings.h"

#include "game/core/AuthoredRefs.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/PolylineDrawer.h"

void Jov_strings::start() {
  hinge = getComponent<rc::HingeJoint>();
  line_ = getComponent<rc::PolylineDrawer>();
  rc::HingeJoint* joint = hinge.get();
  rc::PolylineDrawer* line = line_.get();
  rc::Body* other = joint ? joint->connectedBody() : nullptr;
  if (!joint || !line || !other) {
    // The joint is tested first because other is also null without one; the message then names the
    // real gap.
    rc::Log::error("Jov_strings on '" + name() + "': " +
                   (!joint  ? "no HingeJoint on the object"
                    : !line ? "no PolylineDrawer on the object"
                            : "the HingeJoint has no connected body") +
                   "; no string is drawn");
    return;
  }
  if (line->positionCount() < 2) line->setPositionCount(2);
  // Both ends are local positions, so they agree with each other when the two objects share a
  // parent.
  line->setPosition(0, placement().localPosition());
  line->setPosition(1, other->placement().localPosition());
}

RC_REGISTRATION(Jov_strings) {
  types.component<Jov_strings>("Jov_strings")
      .field("hinge", &Jov_strings::hinge, "the joint that holds this object; found on the same object at start")
      .check([](Jov_strings& s) {
        if (!s.object().getComponent<rc::HingeJoint>()) throw rc::LoadError("needs a HingeJoint on the same object");
        authoredrefs::requireBeside<rc::PolylineDrawer>(s, "PolylineDrawer");
      });
}
