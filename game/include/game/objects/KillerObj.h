#pragma once
// KillerObj: a kill zone. Sits on an object with a trigger collider; a ragdoll stickman's part ("Enemy" in its
// object name) entering the zone kills that stickman with blood, and every entry leaves one more blood effect
// on the part, also on an already dead stickman.
//
// Contact rule for level authors: a posed stickman's parts are kinematic, so the zone (or something it rides
// on) must carry a dynamic body (gravity scale 0 keeps it still) for the overlap to be seen at all.
#include "platform/core/Component.h"

class KillerObj : public rc::Component {
public:
  void onTriggerEnter(rc::Collider& other) override;
};
