// Copies of templates carry their physics: fields copied, joint references remapped to the copy.
#include "platform/physics/HingeJoint.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

// Builds a pendulum template from a kinematic pivot and a hinged bob, copies it twice and
// simulates both copies. The template must add nothing to the physics world, and each copy must
// get its own two bodies. The copies stand 10 units apart, so a joint still tied to another pivot
// would also show up in the distance check.
TEST_F(PhysicsTest, TemplateCopiesGetTheirOwnBodiesAndJoints) {
  SceneObject& t = engine().addTemplate("Pendulum");
  Body& pivot = t.addComponent<Body>();
  pivot.setType(BodyType::Kinematic);
  SceneObject& bobT = engine().createObject("Bob", &t);
  bobT.placement().setLocalPosition({0, -1, 0});
  bobT.addComponent<Body>().setMass(2);
  bobT.addComponent<CircleCollider>().setRadius(0.2f);
  // This reference points at the template's own pivot, so a plain field copy would leave both
  // copies' hinges tied to it.
  bobT.addComponent<HingeJoint>().setConnectedBody(&pivot);
  EXPECT_EQ(physics().bodyCount(), 0) << "a template is not in the world";

  SceneObject& a = engine().copy(t, {0, 5, 0}, Quat::identity());
  SceneObject& b = engine().copy(t, {10, 5, 0}, Quat::identity());
  run(1.0);
  for (SceneObject* copy : {&a, &b}) {
    SceneObject* bob = copy->findChild("Bob");
    ASSERT_NE(bob, nullptr) << "the copy has its bob";
    auto* hinge = bob->getComponent<HingeJoint>();
    EXPECT_EQ(hinge->connectedBody(), copy->getComponent<Body>()) << "the joint holds the copy's own pivot";
    EXPECT_TRUE(hinge->isActive()) << "and was made";
    EXPECT_FLOAT_EQ(bob->getComponent<Body>()->mass(), 2.0f) << "the mass came with the copy";
    // The bob starts straight below a pivot that does not move, at local (0, -1), so the distance
    // should stay 1. The tolerance leaves room for solver error.
    EXPECT_NEAR(Vec2::distance(bob->placement().position().xy(), copy->placement().position().xy()), 1.0f, 0.02f)
        << "the bob hangs one unit from its own pivot";
  }
  EXPECT_EQ(physics().bodyCount(), 4) << "two bodies per copy, none for the template";
}

}  // namespace
}  // namespace rc::test
