#pragma once
// ShotFuse: what a projectile sets off on contact, by the name of the collider it meets: a barrel button
// ("ExpButt" in the collider's name) or a barrel ("Explosive"). BulletScript looks the fuse of that kind up
// on the body's object and calls Explode, without knowing the types.
#include "platform/core/Component.h"

namespace rc {
class SceneObject;
}

class ShotFuse : public rc::Component {
public:
  enum class Kind { Button, Barrel };

  virtual Kind fuseKind() const = 0;
  virtual void Explode() = 0;

  // The first live component of `object` that is a fuse of `kind`, or null.
  static ShotFuse* on(const rc::SceneObject& object, Kind kind);
};
