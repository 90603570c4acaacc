/*
 * Hangs this object on a rope end with a new hinge joint. Both bodies are checked before the joint
 * is added, so a failed call logs an error, returns null and leaves no joint behind.
 */
#include "game/objects/Jov_WeightScript.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"

rc::HingeJoint* Jov_WeightScript::ConnectRopeEnd(rc::Body* endrb) {
  if (!endrb) {
    rc::Log::error("Jov_WeightScript on '" + name() + "': ConnectRopeEnd without a rope end");
    return nullptr;
  }
  // A joint without a body of its own would hold nothing.
  if (!getComponent<rc::Body>()) {
    rc::Log::error("Jov_WeightScript on '" + name() + "': the weight has no Body to hang");
    return nullptr;
  }
  rc::HingeJoint& joint = object().addComponent<rc::HingeJoint>();
  joint.setConnectedBody(endrb);
  // Switched off before the anchor is set, so that automatic placement does not replace the offset
  // given below.
  joint.setAutoConfigureConnectedAnchor(false);
  joint.setAnchor({0, 0});
  joint.setConnectedAnchor({0, -distancedromchild});
  return &joint;
}

RC_REGISTRATION(Jov_WeightScript) {
  types.component<Jov_WeightScript>("Jov_WeightScript")
      .field("distancedromchild", &Jov_WeightScript::distancedromchild,
             "world units below the rope end's origin (endrb's local units)");
}
