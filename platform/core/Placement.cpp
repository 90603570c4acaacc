#include "platform/core/Placement.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineAccess.h"
#include "platform/core/SceneObject.h"

namespace rc {

Placement* Placement::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->placement() : nullptr;
}

void Placement::touch() { stamp_ = EngineAccess::nextStamp(owner_.engine()); }

void Placement::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}
void Placement::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  touch();
}
void Placement::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}

namespace {
// A world point in the frame of `pose` (a zero scale axis is left as it is).
Vec3 intoPose(const Placement::WorldPose& pose, Vec3 world) {
  Vec3 d = pose.rotation.inverse().rotate(world - pose.position);
  const Vec3 s = pose.scale;
  auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
  return {d.x / safe(s.x), d.y / safe(s.y), d.z / safe(s.z)};
}
}  // namespace

Placement::WorldPose Placement::worldPose() const {
  const Placement* p = parent();
  if (!p) return {localPosition_, localRotation_, localScale_};
  const WorldPose up = p->worldPose();
  // The operations rotation() and lossyScale() make, level by level, so the results are the same bits.
  return {up.position + up.rotation.rotate(Vec3::scale(localPosition_, up.scale)),
          (up.rotation * localRotation_).normalized(), Vec3::scale(up.scale, localScale_)};
}

void Placement::setWorldPoseQuietly(Vec3 p, Quat q, const WorldPose* parentPose) {
  if (!parentPose) {
    if (parent()) {
      setWorldPoseQuietly(p, q);  // a parent after all: the general way
      return;
    }
    localPosition_ = p;
    localRotation_ = q;
    return;
  }
  const Quat& r = parentPose->rotation;
  const Vec3 s = parentPose->scale;
  if (r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1 && s.x == 1 && s.y == 1 && s.z == 1) {
    // A plain holder (no turn, no scale): what the general case computes, without its arithmetic.
    localPosition_ = p - parentPose->position;
    localRotation_ = q;
    return;
  }
  localPosition_ = intoPose(*parentPose, p);
  localRotation_ = (r.inverse() * q).normalized();
}

Vec3 Placement::position() const {
  const Placement* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Placement::rotation() const {
  const Placement* p = parent();
  return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Placement::lossyScale() const {
  const Placement* p = parent();
  return p ? Vec3::scale(p->lossyScale(), localScale_) : localScale_;
}

// Both take the pose in one walk: asking position, rotation and scale apart walked the parents three times at
// every level, a cost that grew with the square of the depth.
Vec3 Placement::transformPoint(Vec3 local) const { return worldPose().transformPoint(local); }

Vec3 Placement::inverseTransformPoint(Vec3 world) const { return intoPose(worldPose(), world); }

void Placement::setPosition(Vec3 p) {
  const Placement* parentPl = parent();
  localPosition_ = parentPl ? parentPl->inverseTransformPoint(p) : p;
  touch();
}

void Placement::setRotation(Quat q) {
  const Placement* parentPl = parent();
  localRotation_ = (parentPl ? parentPl->rotation().inverse() * q : q).normalized();
  touch();
}

void Placement::setWorldPoseQuietly(Vec3 p, Quat q) {
  const Placement* parentPl = parent();
  localPosition_ = parentPl ? parentPl->inverseTransformPoint(p) : p;
  localRotation_ = (parentPl ? parentPl->rotation().inverse() * q : q).normalized();
}

void Placement::setUp(Vec3 dir) {
  Vec2 d = dir.xy();
  if (d.lengthSquared() < 1e-12f) return;
  // Up is +y at angle 0: the z angle that maps +y onto dir.
  setRotation(Quat::fromZ(std::atan2(-d.x, d.y) * kRadToDeg));
}

void Placement::setRight(Vec3 dir) {
  Vec2 d = dir.xy();
  if (d.lengthSquared() < 1e-12f) return;
  setRotation(Quat::fromZ(std::atan2(d.y, d.x) * kRadToDeg));
}

uint64_t Placement::worldStamp() const {
  uint64_t s = stamp_;
  for (const Placement* p = parent(); p; p = p->parent()) s = s > p->stamp_ ? s : p->stamp_;
  return s;
}

}  // namespace rc
