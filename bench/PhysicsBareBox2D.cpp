#include "bench/PhysicsBareBox2D.h"

#include <box2d/box2d.h>

namespace rc::bench {

const RagdollPart kRagdoll[kRagdollParts] = {
    {0, 0, 0.2f, 0.35f, -1, 0, 0},             // torso
    {0, 0.55f, 0.15f, 0, 0, 0, 0.38f},         // head (circle)
    {-0.28f, 0.15f, 0.06f, 0.16f, 0, -0.28f, 0.3f},    // upper arms
    {0.28f, 0.15f, 0.06f, 0.16f, 0, 0.28f, 0.3f},
    {-0.28f, -0.19f, 0.05f, 0.15f, 2, -0.28f, -0.025f},  // lower arms
    {0.28f, -0.19f, 0.05f, 0.15f, 3, 0.28f, -0.025f},
    {0, -0.45f, 0.18f, 0.08f, 0, 0, -0.36f},   // pelvis
    {-0.1f, -0.75f, 0.07f, 0.2f, 6, -0.1f, -0.54f},    // upper legs
    {0.1f, -0.75f, 0.07f, 0.2f, 6, 0.1f, -0.54f},
    {-0.1f, -1.17f, 0.06f, 0.2f, 7, -0.1f, -0.96f},    // lower legs
    {0.1f, -1.17f, 0.06f, 0.2f, 8, 0.1f, -0.96f},
};

namespace {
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

BareScene::BareScene() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {}
BareScene::~BareScene() = default;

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
        f.density = 1;
        f.friction = 0.4f;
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
          j.Initialize(parts[i], parts[p.parent], b2Vec2(ox + p.ax, oy + p.ay));
          world_->CreateJoint(&j);
        }
      }
    }
}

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

void BareScene::step(float dt) { world_->Step(dt, 8, 3); }
int BareScene::bodyCount() const { return world_->GetBodyCount(); }

}  // namespace rc::bench
