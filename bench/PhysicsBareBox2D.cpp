#include "bench/PhysicsBareBox2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace rc::bench {

const RagdollPart kRagdoll[kRagdollParts] = {
    {0, 0, 0.2f, 0.35f, -1, 0, 0},                   // torso
    {0, 0.55f, 0.15f, 0, 0, 0, 0.38f},               // head (circle)
    {-0.28f, 0.15f, 0.06f, 0.16f, 0, -0.28f, 0.3f},  // upper arms
    {0.28f, 0.15f, 0.06f, 0.16f, 0, 0.28f, 0.3f},
    {-0.28f, -0.19f, 0.05f, 0.15f, 2, -0.28f, -0.025f},  // lower arms
    {0.28f, -0.19f, 0.05f, 0.15f, 3, 0.28f, -0.025f},
    {0, -0.45f, 0.18f, 0.08f, 0, 0, -0.36f},         // pelvis
    {-0.1f, -0.75f, 0.07f, 0.2f, 6, -0.1f, -0.54f},  // upper legs
    {0.1f, -0.75f, 0.07f, 0.2f, 6, 0.1f, -0.54f},
    {-0.1f, -1.17f, 0.06f, 0.2f, 7, -0.1f, -0.96f},  // lower legs
    {0.1f, -1.17f, 0.06f, 0.2f, 8, 0.1f, -0.96f},
};

namespace {
// Takes half extents, so (6, -0.5, 10, 0.5) covers x -4 to 16 with its top at y 0. The body is
// static because that is the default type of a b2BodyDef.
void staticBox(b2World& w, float cx, float cy, float hx, float hy) {
  b2BodyDef d;
  d.position.Set(cx, cy);
  b2Body* b = w.CreateBody(&d);
  b2PolygonShape s;
  s.SetAsBox(hx, hy);
  b2FixtureDef f;
  f.shape = &s;
  f.friction = 0.4f;
  b->CreateFixture(&f);
}
}  // namespace

// The copied fixtures' rules, indexed by the fixture's user data (0: no rules, meets everything).
class BareScene::Filter : public b2ContactFilter {
public:
  struct Rule {
    int layer = 0;
    bool groundOnly = false;
  };
  uint32_t mask[32] = {};
  // Entry 0 is a placeholder: the first real rule lands at index 1, which leaves user data 0 free
  // to mean a fixture without rules.
  std::vector<Rule> rules{Rule{}};

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const uintptr_t ia = a->GetUserData().pointer, ib = b->GetUserData().pointer;
    if (ia == 0 || ib == 0) return true;
    const Rule& ra = rules[ia];
    const Rule& rb = rules[ib];
    if (ra.groundOnly != rb.groundOnly && (ra.groundOnly ? b : a)->GetBody()->GetType() != b2_staticBody) return false;
    return (mask[ra.layer & 31] >> (rb.layer & 31)) & 1u;
  }
};

BareScene::BareScene() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {}
// Defined here because destroying the unique_ptr members needs the complete types of Filter,
// Reshape and b2World, which the header only declares.
BareScene::~BareScene() {
  world_.reset();  // before the filter it points at
}

// Origins run from x 0 to 10.8 and y 1.5 to 21.3, all above the one floor.
void BareScene::buildRagdolls() {
  staticBox(*world_, 6, -0.5f, 10, 0.5f);
  for (int r = 0; r < kRagdollRows; ++r)
    for (int c = 0; c < kRagdollColumns; ++c) {
      float ox = c * kRagdollSpacingX, oy = 1.5f + r * kRagdollSpacingY;
      b2Body* parts[kRagdollParts];
      for (int i = 0; i < kRagdollParts; ++i) {
        const RagdollPart& p = kRagdoll[i];
        b2BodyDef d;
        d.type = b2_dynamicBody;
        d.position.Set(ox + p.cx, oy + p.cy);
        d.angularDamping = 0.05f;
        parts[i] = world_->CreateBody(&d);
        b2FixtureDef f;
        // Density 1 makes a part's mass equal its area: 4 * 0.2 * 0.35 = 0.28 for the torso.
        f.density = 1;
        f.friction = 0.4f;
        // Both shapes are declared outside the branches because `f.shape` points at one of them
        // until CreateFixture clones it.
        b2PolygonShape box;
        b2CircleShape circle;
        if (p.hy > 0) {
          box.SetAsBox(p.hx, p.hy);
          f.shape = &box;
        } else {
          circle.m_radius = p.hx;
          f.shape = &circle;
        }
        parts[i]->CreateFixture(&f);
        if (p.parent >= 0) {
          b2RevoluteJointDef j;
          // Initialize takes a world anchor and derives the local anchors and rest angle from the
          // bodies' current poses, so both must already be in place. The joint keeps the default
          // of no collision between the two hinged parts.
          j.Initialize(parts[i], parts[p.parent], b2Vec2(ox + p.ax, oy + p.ay));
          world_->CreateJoint(&j);
        }
      }
    }
}

// The walls' inner faces are at x -20 and 20. The grid spans x -15.6 to 15.6, and neighbours start
// 0.8 - 2 * 0.25 = 0.3 apart, so nothing overlaps at the start.
void BareScene::buildCircles() {
  staticBox(*world_, 0, -0.5f, 21, 0.5f);
  staticBox(*world_, -20.5f, 20, 0.5f, 20);
  staticBox(*world_, 20.5f, 20, 0.5f, 20);
  for (int r = 0; r < kCircleRows; ++r)
    for (int c = 0; c < kCircleColumns; ++c) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.position.Set(-15.6f + c * kCircleSpacing, 1 + r * kCircleSpacing);
      d.angularDamping = 0.05f;
      b2Body* b = world_->CreateBody(&d);
      b2CircleShape s;
      s.m_radius = kCircleRadius;
      b2FixtureDef f;
      f.shape = &s;
      f.density = 1;
      f.friction = 0.4f;
      b->CreateFixture(&f);
    }
}

// Queued moves are not applied here; a caller that follows a source calls applyMoves first.
void BareScene::step(float dt) { world_->Step(dt, velocityIterations_, positionIterations_); }

struct BareScene::Reshape {
  // Holds the shape by value, with `def.shape` pointing at a member of the same record. Moving or
  // copying a filled record would leave that pointer aimed at the old place.
  struct Fixture {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2FixtureDef def;
  };
  b2Body* copy = nullptr;
  std::vector<Fixture> fixtures;
};

namespace {
bool sameShape(const b2Shape& a, const b2Shape& b) {
  if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
  switch (a.GetType()) {
    case b2Shape::e_circle: return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
    case b2Shape::e_polygon: {
      const auto& pa = static_cast<const b2PolygonShape&>(a);
      const auto& pb = static_cast<const b2PolygonShape&>(b);
      if (pa.m_count != pb.m_count) return false;
      for (int i = 0; i < pa.m_count; ++i)
        if (!(pa.m_vertices[i] == pb.m_vertices[i])) return false;
      return true;
    }
    case b2Shape::e_edge: {
      const auto& ea = static_cast<const b2EdgeShape&>(a);
      const auto& eb = static_cast<const b2EdgeShape&>(b);
      return ea.m_vertex1 == eb.m_vertex1 && ea.m_vertex2 == eb.m_vertex2;
    }
    default: return true;  // chains: not followed
  }
}
}  // namespace

BareScene::JointKey BareScene::jointKeyOf(const b2Joint& j) {
  auto& joint = const_cast<b2RevoluteJoint&>(static_cast<const b2RevoluteJoint&>(j));  // no const body getters
  return {joint.GetBodyA(), joint.GetBodyB(), joint.GetLocalAnchorA(), joint.GetLocalAnchorB()};
}

b2RevoluteJointDef BareScene::revoluteCopyOf(const b2RevoluteJoint& r) const {
  b2RevoluteJointDef d;
  auto* rj = const_cast<b2RevoluteJoint*>(&r);  // Box2D has no const body getters
  d.bodyA = copies_.at(rj->GetBodyA());
  d.bodyB = copies_.at(rj->GetBodyB());
  d.localAnchorA = r.GetLocalAnchorA();
  d.localAnchorB = r.GetLocalAnchorB();
  d.referenceAngle = r.GetReferenceAngle();
  d.enableLimit = r.IsLimitEnabled();
  d.lowerAngle = r.GetLowerLimit();
  d.upperAngle = r.GetUpperLimit();
  d.enableMotor = r.IsMotorEnabled();
  d.motorSpeed = r.GetMotorSpeed();
  d.maxMotorTorque = r.GetMaxMotorTorque();
  d.collideConnected = r.GetCollideConnected();
  return d;
}

// A chain that snaps, a link cut, a rope re-pinned: the game removes and makes hinge joints as it plays, and a
// copy that kept the old ones would step another machine (a chain still whole where the game's lies in a heap).
// A joint is known by its two bodies and where it holds them, since the source's joint objects are freed and
// their memory reused.
void BareScene::takeJoints(const b2World& source) {
  std::vector<JointKey> live;
  for (const b2Joint* j = source.GetJointList(); j; j = j->GetNext())
    if (j->GetType() == e_revoluteJoint) live.push_back(jointKeyOf(*j));
  // Noted once: a frame of the copy that made no step applies nothing, and the next takeMoves sees the same.
  for (const CopiedJoint& c : joints_)
    if (std::find(live.begin(), live.end(), c.key) == live.end() &&
        std::find(jointsGone_.begin(), jointsGone_.end(), c.copy) == jointsGone_.end())
      jointsGone_.push_back(c.copy);
  for (const b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
    if (j->GetType() != e_revoluteJoint) continue;
    const JointKey key = jointKeyOf(*j);
    auto* joint = const_cast<b2Joint*>(j);
    const bool known = std::any_of(joints_.begin(), joints_.end(),
                                   [&](const CopiedJoint& c) { return c.key == key; }) ||
                       std::any_of(jointsNew_.begin(), jointsNew_.end(),
                                   [&](const NewJoint& n) { return n.key == key; });
    if (!known && copies_.contains(joint->GetBodyA()) && copies_.contains(joint->GetBodyB()))
      jointsNew_.push_back({key, revoluteCopyOf(*static_cast<const b2RevoluteJoint*>(j))});
  }
}

void BareScene::takeMoves(const b2World& source) {
  takeJoints(source);
  // Through the source's live list, so a body it has freed since the copy is never read.
  for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody) continue;
    auto it = std::find_if(followers_.begin(), followers_.end(), [&](const auto& f) { return f.first == b; });
    if (it == followers_.end() || it->second->GetType() != b->GetType()) continue;
    b2Body* copy = it->second;
    // What the copy will be once the moves already noted are applied: the newest one noted for it, else itself.
    const Reshape* pendingShape = nullptr;
    for (size_t i = reshapeCount_; i-- > 0;)
      if (reshapes_[i]->copy == copy) {
        pendingShape = reshapes_[i].get();
        break;
      }
    const Move* pendingMove = nullptr;
    for (size_t i = moves_.size(); i-- > 0;)
      if (moves_[i].copy == copy) {
        pendingMove = &moves_[i];
        break;
      }
    // Shapes first: the source's list runs newest first; the copy's too, and a noted reshape holds its
    // fixtures oldest first, as copyFrom made them.
    bool reshaped = false;
    std::vector<const b2Fixture*> now;
    for (const b2Fixture* nf = b->GetFixtureList(); nf; nf = nf->GetNext()) now.push_back(nf);
    if (pendingShape) {
      reshaped = pendingShape->fixtures.size() != now.size();
      for (size_t i = 0; i < now.size() && !reshaped; ++i) {
        const Reshape::Fixture& was = pendingShape->fixtures[now.size() - 1 - i];
        reshaped = !sameShape(*now[i]->GetShape(), *was.def.shape);
      }
    } else {
      const b2Fixture* f = b->GetFixtureList();
      const b2Fixture* g = copy->GetFixtureList();
      for (; f && g && !reshaped; f = f->GetNext(), g = g->GetNext())
        reshaped = !sameShape(*f->GetShape(), *g->GetShape());
      reshaped = reshaped || f || g;
    }
    if (reshaped) {
      std::vector<uintptr_t> rulesOf;  // the copy's pair rules, kept by position (a rescale keeps them)
      for (const b2Fixture* old = copy->GetFixtureList(); old; old = old->GetNext())
        rulesOf.push_back(const_cast<b2Fixture*>(old)->GetUserData().pointer);
      if (reshapeCount_ == reshapes_.size()) reshapes_.push_back(std::make_unique<Reshape>());
      Reshape& r = *reshapes_[reshapeCount_++];
      r.copy = copy;
      r.fixtures.clear();
      r.fixtures.reserve(now.size());  // the defs point into the list: it must not move once filled
      // Made oldest first, as copyFrom did, so that the lists keep the same order.
      for (size_t i = now.size(); i-- > 0;) {
        const b2Fixture& src = *now[i];
        Reshape::Fixture& out = r.fixtures.emplace_back();
        const b2Shape& shape = *src.GetShape();
        if (shape.GetType() == b2Shape::e_circle) out.circle = static_cast<const b2CircleShape&>(shape);
        if (shape.GetType() == b2Shape::e_polygon) out.polygon = static_cast<const b2PolygonShape&>(shape);
        if (shape.GetType() == b2Shape::e_edge) out.edge = static_cast<const b2EdgeShape&>(shape);
        out.def.friction = src.GetFriction();
        out.def.restitution = src.GetRestitution();
        out.def.restitutionThreshold = src.GetRestitutionThreshold();
        out.def.density = src.GetDensity();
        out.def.isSensor = src.IsSensor();
        out.def.filter = src.GetFilterData();
        out.def.userData.pointer = i < rulesOf.size() ? rulesOf[i] : 0;
        const b2Shape::Type t = shape.GetType();
        out.def.shape = t == b2Shape::e_circle    ? static_cast<const b2Shape*>(&out.circle)
                        : t == b2Shape::e_polygon ? static_cast<const b2Shape*>(&out.polygon)
                                                  : static_cast<const b2Shape*>(&out.edge);
      }
    }
    const b2Transform& from = b->GetTransform();
    const float angle = b->GetAngle();
    const bool moved = pendingMove
                           ? !(from.p.x == pendingMove->x && from.p.y == pendingMove->y && angle == pendingMove->angle)
                           : !(from.p.x == copy->GetTransform().p.x && from.p.y == copy->GetTransform().p.y &&
                               from.q.s == copy->GetTransform().q.s && from.q.c == copy->GetTransform().q.c);
    if (!moved && !reshaped) continue;
    // A body given a new shape where it stands is only woken, as the game's rebuild does; one moved is put there.
    moves_.push_back({copy, from.p.x, from.p.y, angle, moved});
  }
}

void BareScene::applyMoves() {
  for (b2Joint* gone : jointsGone_) {
    world_->DestroyJoint(gone);
    joints_.erase(std::find_if(joints_.begin(), joints_.end(), [&](const CopiedJoint& c) { return c.copy == gone; }));
  }
  jointsGone_.clear();
  for (const NewJoint& n : jointsNew_) joints_.push_back({n.key, world_->CreateJoint(&n.def)});
  jointsNew_.clear();
  for (size_t i = 0; i < reshapeCount_; ++i) {
    Reshape& r = *reshapes_[i];
    while (b2Fixture* f = r.copy->GetFixtureList()) r.copy->DestroyFixture(f);
    for (Reshape::Fixture& f : r.fixtures) r.copy->CreateFixture(&f.def);
  }
  reshapeCount_ = 0;
  for (const Move& m : moves_) {
    if (m.place) m.copy->SetTransform(b2Vec2(m.x, m.y), m.angle);
    if (m.copy->GetType() != b2_staticBody) m.copy->SetAwake(true);
  }
  moves_.clear();
}
int BareScene::bodyCount() const { return world_->GetBodyCount(); }
int BareScene::jointCount() const { return world_->GetJointCount(); }
int BareScene::awakeBodies(const b2World& world) {
  int n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody && b->IsAwake()) ++n;
  return n;
}

int BareScene::copyFrom(const b2World& source, const PairRules* rules) {
  world_->SetGravity(source.GetGravity());
  if (rules) {
    filter_ = std::make_unique<Filter>();
    std::copy(std::begin(rules->collisionMask), std::end(rules->collisionMask), filter_->mask);
    world_->SetContactFilter(filter_.get());
  }
  std::unordered_map<const b2Body*, b2Body*>& copies = copies_;
  copies.clear();
  joints_.clear();
  // Box2D lists bodies newest first: walk them oldest first so the copy's solver order matches.
  std::vector<const b2Body*> bodies;
  for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    const b2Body& b = **it;
    b2BodyDef d;
    d.type = b.GetType();
    d.position = b.GetPosition();
    d.angle = b.GetAngle();
    d.linearVelocity = b.GetLinearVelocity();
    d.angularVelocity = b.GetAngularVelocity();
    d.linearDamping = b.GetLinearDamping();
    d.angularDamping = b.GetAngularDamping();
    d.allowSleep = b.IsSleepingAllowed();
    d.awake = b.IsAwake();
    d.fixedRotation = b.IsFixedRotation();
    d.bullet = b.IsBullet();
    d.enabled = b.IsEnabled();
    d.gravityScale = b.GetGravityScale();
    b2Body* copy = world_->CreateBody(&d);
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
      b2FixtureDef fd;
      fd.shape = (*f)->GetShape();  // CreateFixture clones it
      fd.friction = (*f)->GetFriction();
      fd.restitution = (*f)->GetRestitution();
      fd.restitutionThreshold = (*f)->GetRestitutionThreshold();
      fd.density = (*f)->GetDensity();
      fd.isSensor = (*f)->IsSensor();
      fd.filter = (*f)->GetFilterData();
      Filter::Rule rule;
      if (filter_ && rules->of && rules->of(**f, rule.layer, rule.groundOnly)) {
        fd.userData.pointer = filter_->rules.size();
        filter_->rules.push_back(rule);
      }
      copy->CreateFixture(&fd);
    }
    if (b.GetType() == b2_dynamicBody) {  // masses are set directly in the game, not summed from densities
      b2MassData m;
      b.GetMassData(&m);
      copy->SetMassData(&m);
    }
    copies[&b] = copy;
    if (b.GetType() != b2_dynamicBody) followers_.emplace_back(&b, copy);
  }
  int skipped = 0;
  std::vector<const b2Joint*> joints;
  for (const b2Joint* j = source.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
  for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
    const b2Joint* j = *it;
    if (j->GetType() != e_revoluteJoint) {
      ++skipped;
      continue;
    }
    b2RevoluteJointDef d = revoluteCopyOf(*static_cast<const b2RevoluteJoint*>(j));
    joints_.push_back({jointKeyOf(*j), world_->CreateJoint(&d)});
  }
  return skipped;
}

}  // namespace rc::bench
