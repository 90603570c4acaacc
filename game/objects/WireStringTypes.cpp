/*
 * Registers the wire, string and switch components, adding checks for the objects they draw with
 * or hang from, and exposing selected methods as messages. Those message names are what a
 * ShotSwitch or WireSwitch can put in its method field to reach a Rope or a WireSwitch. Fields
 * include running state as well as settings, so data can describe a wire that is already part way
 * through its charge.
 */
#include "game/objects/WireStringTypes.h"

#include <string>

#include "game/objects/HangingObject.h"
#include "game/objects/Jov_WeightScript.h"
#include "game/objects/Jov_line.h"
#include "game/objects/Jov_strings.h"
#include "game/objects/Rope.h"
#include "game/objects/WireSwitch.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/PolylineDrawer.h"

namespace {
// Shared by the four types that draw a line. It throws, so it belongs last in a check whose other
// message should come first.
void needsDrawer(const rc::Component& c) {
  if (!c.object().getComponent<rc::PolylineDrawer>()) throw rc::LoadError("needs a PolylineDrawer on the same object");
}
}  // namespace

void registerWireStringTypes(rc::TypeRegistry& types) {
  types.component<Rope>("Rope")
      .field("poweredWireCol", &Rope::poweredWireCol)
      .field("deadWireCol", &Rope::deadWireCol)
      .field("poweredPortCol", &Rope::poweredPortCol)
      .field("startT", &Rope::startT)
      .field("endT", &Rope::endT)
      .field("numPoints", &Rope::numPoints)
      .field("forceMax", &Rope::forceMax)
      .field("forceMin", &Rope::forceMin)
      .field("dstMin", &Rope::dstMin)
      .field("dstMax", &Rope::dstMax)
      .field("k", &Rope::k)
      .field("chargeTime", &Rope::chargeTime)
      .field("charging", &Rope::charging)
      .field("chargePercent", &Rope::chargePercent)
      .message("HasPower", &Rope::HasPower)
      .message("PowerDone", &Rope::PowerDone)
      .message("SetMin", &Rope::SetMin)
      .message("SetMax", &Rope::SetMax)
      .check([](Rope& r) {
        // The cable's points are spaced by 1 / (numPoints − 1).
        if (r.numPoints < 2) throw rc::LoadError("numPoints must be at least 2, not " + std::to_string(r.numPoints));
        needsDrawer(r);
      });
  // The parent is tested before the drawer, so an object lacking both is reported for its parent.
  types.component<HangingObject>("HangingObject")
      .field("strings", &HangingObject::strings)
      .check([](HangingObject& h) {
        if (!h.object().parent()) throw rc::LoadError("needs a parent object to hang from");
        needsDrawer(h);
      });
  types.component<Jov_strings>("Jov_strings")
      .field("hinge", &Jov_strings::hinge)
      .check([](Jov_strings& s) {
        if (!s.object().getComponent<rc::HingeJoint>()) throw rc::LoadError("needs a HingeJoint on the same object");
        needsDrawer(s);
      });
  types.component<Jov_line>("Jov_line").check([](Jov_line& l) { needsDrawer(l); });
  types.component<Jov_WeightScript>("Jov_WeightScript").field("distancedromchild", &Jov_WeightScript::distancedromchild);

  // thrown and delivered go with the wire's charging and chargePercent. Data with thrown set and a
  // charging wire at 0.5 carries on from half and still sends its message at 1; with delivered
  // also set, nothing more is sent.
  types.component<WireSwitch>("WireSwitch")
      .field("wire", &WireSwitch::wire)
      .field("target", &WireSwitch::target)
      .field("method", &WireSwitch::method)
      .field("thrown", &WireSwitch::thrown)
      .field("delivered", &WireSwitch::delivered)
      .message("Throw", &WireSwitch::Throw);
}
