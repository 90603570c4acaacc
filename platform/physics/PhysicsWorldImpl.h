#pragma once
// Private to platform/physics: the Box2D side of PhysicsWorld. Only physics .cpp files include this.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace rc {

class Placement;

// Pose of a placement in the level plane: what a Box2D body at that object would have.
b2Transform planeTransform(const Placement& placement);
// A collider's pose relative to its body (position scaled by the body's scale, angle in degrees), or zeros.
void relativePose(const Collider& c, Vec3& pos, float& angle, Vec3& scale);
inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// Shared by the physics sources.
inline Collider* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A point Box2D can work with: finite and well inside float range.
inline bool sane(float x, float y) { return std::fabs(x) <= kMaxMagnitude && std::fabs(y) <= kMaxMagnitude; }
inline bool sane(Vec3 v) { return sane(v.x, v.y) && std::isfinite(v.z); }
inline bool sane(b2Vec2 v) { return sane(v.x, v.y); }

// Max stamp and depth of a placement chain in one walk (Placement::worldStamp plus the depth).
inline uint64_t chainStamp(const SceneObject& o, int& depth) {
  uint64_t s = 0;
  depth = 0;
  for (const SceneObject* p = &o; p; p = p->parent()) {
    s = std::max(s, p->placement().stamp());
    ++depth;
  }
  return s;
}

inline bool passes(const b2Fixture* f, const QueryOptions& o) {
  const Collider* c = colliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !o.hitTriggers) return false;
  return (o.layerMask >> (c->object().layer() & 31)) & 1u;
}

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  Impl(PhysicsWorld& owner, Engine& engine);
  ~Impl() override;

  // A begin or end of a collider pair, queued until it can be dispatched.
  struct Event {
    bool begin = true;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Body* bodyA = nullptr;  // the colliders' bodies when the event happened
    Body* bodyB = nullptr;
    Vec2 points[2];
    int pointCount = 0;
    Vec2 normal;      // from a toward b
    Vec2 velocityAB;  // b's velocity minus a's at the first point
  };

  // --- Box2D callbacks (world locked: record only) ---
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  // --- components entering and leaving the world ---
  void addBody(Body& body);
  void removeBody(Body& body);
  // `knownFrame`: planeTransform of `knownBody`'s placement, already worked out by the caller (used when the
  // collider does join that body).
  void attachCollider(Collider& collider, const Body* knownBody = nullptr, const b2Transform* knownFrame = nullptr);
  void detachCollider(Collider& collider);
  bool unmovedOnItsBody(const Collider& collider) const;  // see push()
  // Detach + attach if it should be in the world.
  void rebuildCollider(Collider& collider, const Body* knownBody = nullptr, const b2Transform* knownFrame = nullptr);
  // Flips the collider's shapes between solid and trigger in place. Touching pairs whose kind changes get the
  // exit of the old kind and the enter of the new one now; pairs that stay triggers are left alone.
  void switchTrigger(Collider& collider, bool trigger);
  void markJoint(HingeJoint& joint);
  void destroyJoint(HingeJoint& joint);
  void buildPendingJoints();
  void buildJoint(HingeJoint& joint);  // one of buildPendingJoints' list
  void addBox3D(BoxCollider3D& box);
  void removeBox3D(BoxCollider3D& box);

  // Dispatches queued events unless Box2D is stepping or a dispatch is already running (which then picks
  // them up). Components call it after any change that may end contacts.
  void flush();
  // Drops queued events naming a collider that is being freed without a dispatch (engine shutdown).
  void purge(const Collider& collider);
  // For destructors (engine shutdown): leave the world without dispatching anything.
  void removeBodyQuietly(Body& body);
  void detachColliderQuietly(Collider& collider);

  Body* nearestBody(const Collider& collider) const;
  void push();
  // push's steps: each body whose chain moved, then each collider on a part below a body.
  void pushBody(Body& b);
  void pushDetached();
  void writeBack();

  PhysicsWorld& owner;
  Engine& engine;
  std::unique_ptr<b2World> world;
  b2Body* ground = nullptr;  // fixed body at the origin: the other side of joints pinned to the world
  bool used = false;         // something was put into this b2World since it was made
  void makeWorld();
  // Called before a body or a static collider enters: a world emptied since it was last used is made anew.
  void renewIfEmptied();

  std::vector<Body*> bodies;  // live Box2D bodies of Body components, parents before children
  bool orderDirty = false;
  std::vector<Collider*> detached;    // colliders whose object is not their body's (or that are static)
  std::vector<Collider*> rebuilding;  // push's copy of a rescaled body's colliders (its storage kept)
  std::vector<HingeJoint*> pendingJoints;
  std::vector<BoxCollider3D*> boxes3D;

  std::vector<Event> events;
  size_t dispatchIndex = 0;
  bool stepping = false;
  bool dispatching = false;
  int quiet = 0;
  // Touching shape pairs per collider pair. Its nodes come from a pool that keeps what ended contacts gave
  // back, so a pile of ragdolls making and breaking contacts every step asks the heap for nothing.
  std::pmr::unsynchronized_pool_resource pairNodes;
  std::pmr::unordered_map<uint64_t, int> pairs{&pairNodes};
  // deliver's list of an object's components (its storage kept between events; deliver never nests).
  std::vector<std::pair<Component*, std::weak_ptr<char>>> recipients;
  uint32_t nextColliderId = 0;
  uint64_t syncedStamp = 0;  // placement stamps up to this one are in the bodies
  bool warnedBadPose = false;

private:
  void dispatch(const Event& e);
  void deliver(const Event& e, bool sideA);
};

}  // namespace rc

namespace rc {
// The convex hull Box2D will accept for these points (welded, no collinear vertices); empty if degenerate.
std::vector<Vec2> physicsConvexHull(const std::vector<Vec2>& points);
}  // namespace rc
