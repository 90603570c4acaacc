// The project's collision matrix decides which pairs collide and which queries hit.
#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

// Runs one scene per table row: a ball dropped onto a static box, followed by a ray cast down at
// that box. The row's matrix entry and layers are applied before the first step, then the landing,
// the callback count and the ray are compared with the row's expectations. Contacts follow the
// matrix while the ray follows its own mask, so a ball can fall through ground that a query still
// hits. A separate test changes a layer while a contact exists.
struct LayerCase {
  const char* name;
  int ballLayer;
  int groundLayer;
  bool matrixCollides;  // the matrix entry for the two layers
  uint32_t queryMask;
  bool expectRest;      // the ball lands on the ground (else it falls through)
  bool expectQueryHit;  // a ray down from above finds the ground
};

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, MatrixDecidesContactsAndQueries) {
  const LayerCase& c = GetParam();
  engine().project().setCollides(c.ballLayer, c.groundLayer, c.matrixCollides);
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  ground.object().setLayer(c.groundLayer);
  Body& b = ball("Ball", {0, 2});
  b.object().setLayer(c.ballLayer);
  auto& probe = b.object().addComponent<ContactProbe>();

  run(1.5);
  // A landed ball rests at y = 1.0 and a falling one is below the ground by now, so the ground's
  // top at 0.5 separates the two outcomes.
  EXPECT_EQ(b.position().y > 0.5f, c.expectRest) << c.name << ": landing";
  EXPECT_EQ(probe.count("collisionEnter"), c.expectRest ? 1 : 0) << c.name << ": contact callbacks";
  QueryOptions q;
  // Bit n admits layer n: 1u << 8 finds ground on layer 8, while 1u << 7 misses it.
  q.layerMask = c.queryMask;
  // Cast at x = 3, the ray passes beside the ball's column at x = 0 and can only meet the ground.
  RaycastHit hit = physics().raycast({3, 5}, {0, -1}, 10, q);
  EXPECT_EQ(static_cast<bool>(hit), c.expectQueryHit) << c.name << ": ray down onto the ground";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerMatrixTest,
    ::testing::Values(LayerCase{"default layers collide", 0, 0, true, kDefaultQueryLayers, true, true},
                      LayerCase{"matrix off between bullet and ground", 7, 8, false, kAllLayers, false, true},
                      LayerCase{"mask without the ground's layer", 7, 8, true, 1u << 7, true, false},
                      LayerCase{"mask with only the ground's layer", 3, 8, true, 1u << 8, true, true},
                      LayerCase{"matrix off on the same layer", 13, 13, false, kAllLayers, false, true},
                      LayerCase{"ignore-raycast ground still collides", 0, 2, true, kDefaultQueryLayers, true, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(PhysicsTest, ChangingALayerRefiltersAtOnce) {
  engine().project().setCollides(13, 8, false);  // dead ragdoll parts (13) pass through layer 8
  BoxCollider& ground = box("Ground", {0, 0}, {10, 1});
  ground.object().setLayer(8);
  Body& b = ball("Part", {0, 1.2f});
  auto& probe = b.object().addComponent<ContactProbe>();
  run(1.0);
  ASSERT_EQ(probe.count("collisionEnter"), 1) << "on layer 0 the part rests on the ground";
  b.object().setLayer(13);
  run(1.0);
  EXPECT_EQ(probe.count("collisionExit"), 1) << "the new layer ends the contact";
  EXPECT_LT(b.position().y, -1.0f) << "and the part falls through";
}

}  // namespace
}  // namespace rc::test
