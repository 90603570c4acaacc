#pragma once
// Placement: where a scene object is. Local position, rotation and scale relative to the parent object;
// world values are derived through the parents on request. Owned by its SceneObject.
//
// Every change bumps the placement's stamp from the engine-wide counter, so physics can tell which bodies were
// moved by code since it last synchronised them (movedSince). Physics writes its results back with the quiet
// setter, which changes the pose without marking it moved.
#include <cstdint>

#include "platform/core/Math.h"

namespace rc {

class SceneObject;

class Placement {
public:
  explicit Placement(SceneObject& owner) : owner_(owner) {}
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;

  // Local (relative to the parent).
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.eulerDegrees(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  // World.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;  // lossy, as lossyScale()
    // A local point into the world, as transformPoint() on the placement this pose is of.
    Vec3 transformPoint(Vec3 local) const { return position + rotation.rotate(Vec3::scale(local, scale)); }
  };
  // All three world values in one walk up the parents: the same numbers as position(), rotation() and
  // lossyScale(), for a caller that needs more than one of them (each of those walks the parents again).
  WorldPose worldPose() const;
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  // Sets world position and rotation without marking the placement moved (physics write-back).
  void setWorldPoseQuietly(Vec3 p, Quat q);
  // The same with the parent's worldPose() already in hand (null: no parent), for a `q` that is already a
  // unit quaternion (physics passes the turn it has just made from Box2D's): under a plain holder it is stored
  // as it is.
  void setWorldPoseQuietly(Vec3 p, Quat q, const WorldPose* parentPose);

  // Axes of the world rotation.
  Vec3 right() const { return rotation().rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().rotate({0, 1, 0}); }
  Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
  // Turns the placement so that `up` points along `dir` (2D aiming) or `right` does.
  void setUp(Vec3 dir);
  void setRight(Vec3 dir);

  void translate(Vec3 delta) { setPosition(position() + delta); }  // world units
  void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }

  Vec3 transformPoint(Vec3 local) const;         // local → world
  Vec3 inverseTransformPoint(Vec3 world) const;  // world → local
  Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse().rotate(world); }

  // The newest stamp of this placement and its ancestors: a body whose last sync is older must be pushed.
  uint64_t worldStamp() const;
  uint64_t stamp() const { return stamp_; }

  SceneObject& object() const { return owner_; }
  Placement* parent() const;

private:
  void touch();

  SceneObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t stamp_ = 0;
};

}  // namespace rc
