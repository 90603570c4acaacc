#pragma once
// Jov_WeightScript: hangs its object (a weight with a Body) on the end of a rope. ConnectRopeEnd(endrb) adds a
// new HingeJoint to the weight: its own anchor at the weight's origin, connected to `endrb` at
// (0, −distancedromchild) in endrb's local frame, with automatic anchor configuration off, so the joint pulls
// the weight to just below the rope end's origin. Each call adds one more joint; none is ever removed. Nothing
// in the game's code calls it: a rope's builder does.
#include "platform/core/Component.h"

namespace rc {
class Body;
class HingeJoint;
}  // namespace rc

class Jov_WeightScript : public rc::Component {
public:
  float distancedromchild = 0.1f;  // world units below the rope end's origin (endrb's local units)

  // Hangs the weight on `endrb` (the last piece of a rope). Returns the new joint (owned by the weight's
  // object), or null when endrb is null or the weight has no Body (both logged).
  rc::HingeJoint* ConnectRopeEnd(rc::Body* endrb);
};
