// PhysicsWorld: ray casts, circle casts, overlaps and the 3D ray.
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/HingeJoint.h"

namespace rc {

// --- queries ---
namespace {

// Finds the nearest passing fixture by steering Box2D's ray cast through the return value: -1
// skips a fixture and a fraction cuts the ray there.
struct RayCallback final : b2RayCastCallback {
  QueryOptions options;
  b2Vec2 origin;
  b2Fixture* best = nullptr;
  b2Vec2 point, normal;
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
    if (!passes(f, options)) return -1;
    if (f->TestPoint(origin)) return -1;  // a ray that starts inside a collider does not report it
    best = f;
    point = p;
    normal = n;
    fraction = frac;
    // Cutting the ray here means later reports cannot lie farther away, so the last one accepted
    // is the nearest.
    return frac;
  }
};

struct AabbCollector final : b2QueryCallback {
  QueryOptions options;
  std::vector<b2Fixture*> found;
  // Gathers candidates by bounding box only, so callers still need an exact test. A chain shape
  // has one box per child, so its fixture can appear more than once.
  bool ReportFixture(b2Fixture* f) override {
    if (passes(f, options)) found.push_back(f);
    return true;
  }
};

struct Overlap {
  b2Fixture* fixture = nullptr;
  float depth = 0;  // radius minus distance from centre to the shape: larger is deeper
  Vec2 point, normal;
};

// Whether the circle overlaps fixture child `child`, with its nearest point and normal.
bool circleOverlap(b2Fixture* f, int child, b2Vec2 center, float radius, Vec2 fallbackNormal, Overlap& out) {
  b2CircleShape probe;
  // The probe is a bare point and radii are left out of the distance, so both radii can be applied
  // by hand below.
  probe.m_radius = 0;
  b2DistanceInput in;
  in.proxyA.Set(&probe, 0);
  in.proxyB.Set(f->GetShape(), child);
  in.transformA = b2Transform(center, b2Rot(0));
  in.transformB = f->GetBody()->GetTransform();
  in.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput o;
  b2Distance(&o, &cache, &in);
  float shapeRadius = in.proxyB.m_radius;
  // Distance from the centre to the real surface. For a circle shape of radius 1 whose centre is
  // 2.5 away, surface is 1.5; a query radius of 2 then gives a depth of 0.5. Mere touching is no
  // overlap.
  float surface = o.distance - shapeRadius;
  if (surface >= radius) return false;
  out.fixture = f;
  out.depth = radius - surface;
  // At zero distance the centre lies in or on the shape, so no direction can be derived and the
  // caller's fallback is used.
  if (o.distance > 1e-6f) {
    b2Vec2 n = center - o.pointB;
    n.Normalize();
    out.normal = fromB2(n);
    out.point = fromB2(o.pointB + shapeRadius * n);
  } else {
    out.normal = fallbackNormal;
    out.point = fromB2(center);
  }
  return true;
}

// Box query first, then the exact test on each child; a fixture contributes its deepest child.
std::vector<Overlap> overlaps(b2World& box2d, b2Vec2 center, float radius, const QueryOptions& options,
                              Vec2 fallbackNormal) {
  AabbCollector q;
  q.options = options;
  b2AABB box;
  box.lowerBound = center - b2Vec2(radius, radius);
  box.upperBound = center + b2Vec2(radius, radius);
  box2d.QueryAABB(&q, box);
  std::vector<Overlap> out;
  for (b2Fixture* f : q.found) {
    Overlap best;
    bool any = false;
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      Overlap o;
      if (circleOverlap(f, i, center, radius, fallbackNormal, o) && (!any || o.depth > best.depth)) {
        best = o;
        any = true;
      }
    }
    if (any) out.push_back(best);
  }
  return out;
}

RaycastHit makeHit(b2Fixture* f) {
  RaycastHit h;
  h.collider = colliderOf(f);
  h.body = h.collider ? h.collider->attachedBody() : nullptr;
  return h;
}

// A NaN radius fails both comparisons and is refused.
bool validCircle(Vec2 origin, float radius) {
  return sane(origin.x, origin.y) && radius > 0 && radius <= kMaxMagnitude;
}

}  // namespace

RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, QueryOptions options) {
  RaycastHit hit;
  Vec2 dir = direction.normalized();
  // An invalid ray gives an empty hit. The negated test also refuses a NaN distance.
  if (dir.lengthSquared() == 0 || !sane(origin.x, origin.y) || !(distance > 0)) return hit;
  distance = std::min(distance, kQueryInfinity);
  b2Vec2 p1 = toB2(origin), p2 = toB2(origin + dir * distance);
  // Rounding can swallow a short ray: in floats, 100 + 0.000001 is still 100.
  if (!((p2 - p1).LengthSquared() > 0)) return hit;  // Box2D asserts on a ray of no length
  // Same call as syncTransforms, made before the world is queried so that the query sees pending
  // transform changes.
  impl_->push();
  RayCallback cb;
  cb.options = options;
  cb.origin = p1;
  impl_->world->RayCast(&cb, p1, p2);
  if (!cb.best) return hit;
  hit = makeHit(cb.best);
  hit.point = fromB2(cb.point);
  hit.centroid = hit.point;
  hit.normal = fromB2(cb.normal);
  hit.fraction = cb.fraction;
  // The fraction refers to the capped distance: 0.25 of 8 gives 2.
  hit.distance = cb.fraction * distance;
  return hit;
}

// Tests for overlap at the start, then sweeps the circle. With zero distance or no direction it is
// a pure overlap test, which overlapCircle relies on.
RaycastHit PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float distance, QueryOptions options) {
  RaycastHit hit;
  if (!validCircle(origin, radius) || !std::isfinite(distance)) return hit;
  distance = std::clamp(distance, 0.0f, kQueryInfinity);
  Vec2 dir = direction.normalized();
  impl_->push();
  // Overlaps at the start come first (distance 0).
  auto start = overlaps(*impl_->world, toB2(origin), radius, options, dir.lengthSquared() > 0 ? -dir : Vec2{0, 1});
  if (!start.empty()) {
    auto best = std::max_element(start.begin(), start.end(), [](const Overlap& a, const Overlap& b) {
      if (a.depth != b.depth) return a.depth < b.depth;
      return colliderOf(a.fixture)->id_ > colliderOf(b.fixture)->id_;  // ties: the older collider
    });
    hit = makeHit(best->fixture);
    hit.point = best->point;
    hit.normal = best->normal;
    hit.centroid = origin;
    return hit;
  }
  if (distance <= 0 || dir.lengthSquared() == 0) return hit;

  Vec2 end = origin + dir * distance;
  AabbCollector q;
  q.options = options;
  b2AABB box;
  // Covers the circle along the whole path: from x 0 to 5 with radius 1, the box spans -1 to 6.
  box.lowerBound = b2Vec2(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
  box.upperBound = b2Vec2(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
  impl_->world->QueryAABB(&q, box);
  b2CircleShape probe;
  probe.m_radius = radius;
  // Hit fractions lie between 0 and 1, so starting at 2 lets the first hit win, even one at the
  // very end.
  float bestLambda = 2;
  b2Fixture* best = nullptr;
  b2Vec2 bestPoint(0, 0);
  for (b2Fixture* f : q.found) {
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2ShapeCastInput in;
      // The fixture is the still shape and the circle the moving one, so lambda is the fraction of
      // the path the circle covers before touching.
      in.proxyA.Set(f->GetShape(), i);
      in.proxyB.Set(&probe, 0);
      in.transformA = f->GetBody()->GetTransform();
      in.transformB = b2Transform(toB2(origin), b2Rot(0));
      in.translationB = toB2(dir * distance);
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, &in) && out.lambda < bestLambda) {
        bestLambda = out.lambda;
        best = f;
        bestPoint = out.point;
      }
    }
  }
  if (!best) return hit;
  hit = makeHit(best);
  hit.fraction = bestLambda;
  hit.distance = bestLambda * distance;
  hit.centroid = origin + dir * hit.distance;
  hit.point = fromB2(bestPoint);
  // Points from the contact towards the circle's centre; if the two coincide, the reverse of the
  // motion stands in.
  Vec2 n = (hit.centroid - hit.point).normalized();
  hit.normal = n.lengthSquared() > 0 ? n : -dir;
  return hit;
}

Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, QueryOptions options) {
  return circleCast(center, radius, {0, 1}, 0, options).collider;
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, QueryOptions options) {
  std::vector<Collider*> out;
  if (!validCircle(center, radius)) return out;
  impl_->push();
  for (const Overlap& o : overlaps(*impl_->world, toB2(center), radius, options, {0, 1}))
    if (std::find(out.begin(), out.end(), colliderOf(o.fixture)) == out.end()) out.push_back(colliderOf(o.fixture));
  // Sorting by id makes the result independent of the order in which Box2D reports fixtures.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
  return out;
}

// Clips the ray against each box's three pairs of faces in the box's local frame and keeps the
// nearest entry. hit is reset first, so a false return leaves it empty.
bool PhysicsWorld::raycast3D(const Ray3& ray, RaycastHit3D& hit, float maxDistance, uint32_t layerMask) const {
  hit = RaycastHit3D{};
  Vec3 dirW = ray.direction.normalized();
  if (dirW.lengthSquared() == 0 || !finite(ray.origin) || !(maxDistance > 0)) return false;
  float bestT = maxDistance;
  for (BoxCollider3D* box : impl_->boxes3D) {
    // The & 31 keeps the shift within 32 bits. Layer 3 needs bit 3 of the mask, value 8.
    if (!((layerMask >> (box->object().layer() & 31)) & 1u)) continue;
    const Placement& pl = box->placement();
    Vec3 s = pl.lossyScale();
    // A flattened box would cause a division by zero below.
    if (std::fabs(s.x) < 1e-9f || std::fabs(s.y) < 1e-9f || std::fabs(s.z) < 1e-9f) continue;
    // In the box's local frame a world unit along the ray is `d` local units, so t stays a world distance.
    Vec3 o = pl.inverseTransformPoint(ray.origin);
    Vec3 dr = pl.inverseTransformDirection(dirW);
    // Example for scale 2 and a unit box at the origin: a ray from x = -5 along +x has o.x = -2.5
    // and d.x = 0.5, so it enters at (-0.5 + 2.5) / 0.5 = 4, the world distance to the face at -1.
    Vec3 d{dr.x / s.x, dr.y / s.y, dr.z / s.z};
    Vec3 half = Vec3(box->size_.value) * 0.5f;
    Vec3 lo = box->center_ - half, hi = box->center_ + half;
    float o3[3] = {o.x, o.y, o.z}, d3[3] = {d.x, d.y, d.z}, lo3[3] = {lo.x, lo.y, lo.z}, hi3[3] = {hi.x, hi.y, hi.z};
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    bool miss = false;
    for (int i = 0; i < 3 && !miss; ++i) {
      // The ray runs parallel to these faces, so it can hit only if it starts between them;
      // dividing would be meaningless.
      if (std::fabs(d3[i]) < 1e-12f) {
        miss = o3[i] < lo3[i] || o3[i] > hi3[i];
        continue;
      }
      float t1 = (lo3[i] - o3[i]) / d3[i], t2 = (hi3[i] - o3[i]) / d3[i];
      float faceSign = -1;  // entering through the low face
      // The ray travels towards the low side on this axis and so enters through the high face.
      if (t1 > t2) {
        std::swap(t1, t2);
        faceSign = 1;
      }
      if (t1 > tNear) {
        tNear = t1;
        axis = i;
        sign = faceSign;
      }
      tFar = std::min(tFar, t2);
      // The ray is inside the box only after its last entry and before its first exit: spans 2 to
      // 4 and 5 to 6 give 5 > 4, a miss.
      miss = tNear > tFar;
    }
    if (miss || axis < 0 || tNear < 0 || tNear > bestT) continue;  // behind, beside, or starting inside
    // Later boxes must now be at least this near to replace the hit.
    bestT = tNear;
    // Dividing by the scale keeps the normal outward on mirrored boxes: for x scale -2, the low
    // face gives -1 / -2, which points to +x.
    Vec3 nLocal{axis == 0 ? sign / s.x : 0, axis == 1 ? sign / s.y : 0, axis == 2 ? sign / s.z : 0};
    hit.collider = box;
    hit.distance = tNear;
    hit.point = ray.origin + dirW * tNear;
    hit.normal = pl.rotation().rotate(nLocal).normalized();
  }
  return hit.collider != nullptr;
}

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
SceneObject* RaycastHit::bodyObject() const {
  // Without a body the collider's own object stands in, the same rule deliver uses for
  // Contact::bodyObject.
  return body ? &body->object() : (collider ? &collider->object() : nullptr);
}
SceneObject* RaycastHit3D::object() const { return collider ? &collider->object() : nullptr; }

}  // namespace rc
