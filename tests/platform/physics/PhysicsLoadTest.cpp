// Scene files with bad physics values are clear load errors (file, object, field, reason), never a Box2D assert.
#include <algorithm>

#include "tests/platform/physics/PhysicsFixture.h"

namespace rc::test {
namespace {

// Loads scene text into the fixture's world and checks which physics values are refused and which
// are accepted. Each table row puts its component text on the object "Crate", and the load must
// throw a LoadError whose message holds the file name, the object and the row's reason, with no
// body created. Two further tests load scenes that must be accepted: one follows a bouncing shot
// and a hinged lamp, the other steps and queries a world full of extreme values.
struct BadFile {
  const char* name;
  const char* component;  // one component entry on object "Crate"
  const char* reason;     // expected in the message
};

class PhysicsLoadErrorTest : public PhysicsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PhysicsLoadErrorTest, NamesFileObjectAndReason) {
  // The row's text is pasted between the brackets of the component list, so it may hold several
  // entries separated by commas, as the last row does. "Other" comes first so that a message
  // naming merely the first object would fail.
  std::string json = std::string(R"({"objects":[{"name":"Other"},{"name":"Crate","components":[)") +
                     GetParam().component + "]}]}";
  try {
    w.load(json, "levels/Bad.json");
    // Reached only when load did not throw. ADD_FAILURE lets the test go on, so the body count
    // below is still checked.
    ADD_FAILURE() << GetParam().name << ": the file was accepted";
  } catch (const LoadError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("levels/Bad.json"), std::string::npos) << GetParam().name << ": names the file: " << m;
    EXPECT_NE(m.find("Crate"), std::string::npos) << GetParam().name << ": names the object: " << m;
    EXPECT_NE(m.find(GetParam().reason), std::string::npos) << GetParam().name << ": gives the reason: " << m;
  }
  // The fixture starts from an empty scene, so any body counted here would have come from the
  // refused file.
  EXPECT_EQ(physics().bodyCount(), 0) << GetParam().name << ": nothing reached Box2D";
}

// A reason is a fragment to search for, either a field such as "CircleCollider.radius" or the
// wording of a rule. The polygon with too many points has nine, one above the limit of 8, and the
// concave one is dented by its point [1,0.5].
INSTANTIATE_TEST_SUITE_P(
    Files, PhysicsLoadErrorTest,
    ::testing::Values(
        BadFile{"zero radius", R"({"type":"CircleCollider","radius":0})", "CircleCollider.radius"},
        BadFile{"negative radius", R"({"type":"CircleCollider","radius":-2})", "greater than 0"},
        BadFile{"flat box", R"({"type":"BoxCollider","size":[1,0]})", "BoxCollider.size"},
        BadFile{"collinear polygon", R"({"type":"PolygonCollider","points":[[0,0],[1,0],[2,0]]})", "collinear"},
        BadFile{"concave polygon", R"({"type":"PolygonCollider","points":[[0,0],[2,0],[1,0.5],[2,2],[0,2]]})",
                "convex"},
        BadFile{"too many points",
                R"({"type":"PolygonCollider","points":[[1,0],[0.8,0.6],[0.3,0.95],[-0.3,0.95],[-0.8,0.6],[-1,0],)"
                R"([-0.8,-0.6],[0,-1],[0.8,-0.6]]})",
                "at most 8"},
        BadFile{"two-point polygon", R"({"type":"PolygonCollider","points":[[0,0],[1,0]]})", "at least 3"},
        BadFile{"one-point edge", R"({"type":"EdgeCollider","points":[[0,0]]})", "at least 2"},
        BadFile{"zero mass", R"({"type":"Body","mass":0})", "Body.mass"},
        BadFile{"negative drag", R"({"type":"Body","linearDrag":-1})", "negative"},
        BadFile{"unknown body type", R"({"type":"Body","bodyType":"floating"})", "bodyType"},
        BadFile{"flat 3D box", R"({"type":"BoxCollider3D","size":[1,1,0]})", "BoxCollider3D.size"},
        BadFile{"joint without its own body", R"({"type":"HingeJoint"})", "HingeJoint: needs a Body"},
        BadFile{"joint to an object without a body",
                R"({"type":"Body"},{"type":"HingeJoint","connectedBody":"#nobody"})", "HingeJoint.connectedBody"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(PhysicsTest, AuthoredPhysicsLoadsAndSimulates) {
  w.load(R"({"objects":[
    {"name":"Ground","position":[0,0],"components":[{"type":"BoxCollider","size":[20,1],"friction":0,"bounciness":1}]},
    {"name":"Laser","position":[0,3],"layer":7,"components":[
      {"type":"Body","mass":2,"continuousCollision":true},
      {"type":"CircleCollider","radius":0.25,"bounciness":1,"friction":0}]},
    {"name":"Pin","id":"pin","position":[-5,5],"components":[{"type":"Body","bodyType":"kinematic"}]},
    {"name":"Lamp","position":[-5,4],"components":[
      {"type":"Body"},{"type":"CircleCollider","radius":0.2},{"type":"HingeJoint","connectedBody":"#pin"}]}
  ]})");
  Body* laser = engine().find("Laser")->getComponent<Body>();
  ASSERT_NE(laser, nullptr) << "the file's body exists";
  EXPECT_FLOAT_EQ(laser->mass(), 2.0f) << "mass from the file";
  EXPECT_TRUE(laser->continuousCollision()) << "continuous collision from the file";

  // Both start values lie outside the heights expected, so the first real sample replaces each of
  // them.
  float lowest = 10, highestAfterBounce = -10;
  for (int i = 0; i < 150; ++i) {
    w.step();
    float y = laser->position().y;
    if (y < lowest) lowest = y;
    // Heights count only while the shot is rising and after it has been below 1.0. Otherwise the
    // starting height of 3 could pass for the height of the bounce.
    if (lowest < 1.0f && laser->velocity().y > 0) highestAfterBounce = std::max(highestAfterBounce, y);
  }
  // The ground's top at 0.5 plus the radius of 0.25 gives 0.75 as the lowest center.
  EXPECT_NEAR(lowest, 0.75f, 0.05f) << "the shot lands on the ground's top face";
  EXPECT_GT(highestAfterBounce, 2.7f) << "bounciness 1 and no friction send it back up to about where it fell from";
  Body* lamp = engine().find("Lamp")->getComponent<Body>();
  // The lamp was placed one unit below the pin. Without the hinge it would have fallen, and this
  // distance would have grown.
  EXPECT_NEAR(Vec2::distance(lamp->position(), {-5, 5}), 1.0f, 0.02f) << "the file's hinge holds the lamp";
}

}  // namespace
}  // namespace rc::test

namespace rc::test {
namespace {

// Values a file may legally hold that would still make Box2D assert if they reached it unchecked.
TEST_F(PhysicsTest, AwkwardButValidValuesNeverTripBox2D) {
  w.load(R"({"objects":[
    {"name":"Far","position":[0,0],"components":[{"type":"Body"},{"type":"CircleCollider","radius":0.05,"offset":[3000,0]}]},
    {"name":"Flat","position":[5,0],"scale":[1,0],"components":[{"type":"Body"},{"type":"BoxCollider","size":[1,1]}]},
    {"name":"Sliver","position":[8,0],"scale":[0.0001,1],"components":[{"type":"Body"},
      {"type":"PolygonCollider","points":[[0,0],[1,0],[0,1]]}]},
    {"name":"Heavy","position":[11,0],"components":[{"type":"Body","mass":1000000,"gravityScale":1000}]},
    {"name":"Ray","position":[-5,0],"components":[{"type":"EdgeCollider","points":[[0,0],[0.05,0],[0.05,0.05]]}]}
  ]})");
  run(0.5);
  EXPECT_TRUE(std::isfinite(engine().find("Heavy")->placement().position().y)) << "a heavy, fast body stays finite";
  // "Flat" has a y scale of 0, which leaves its box no height, and "Sliver" is squeezed to a width
  // of 0.0001.
  EXPECT_TRUE(w.log().contains("too small to simulate")) << "degenerate shapes are skipped with a warning";
  EXPECT_FALSE(physics().raycast({0, 0}, {1, 0}, 1e-30f)) << "a vanishing ray finds nothing";
  // Neighboring floats near 1e30 are about 7.6e22 apart, so adding a length of 1 gives the start
  // point again and the ray has no extent.
  EXPECT_FALSE(physics().raycast({1e30f, 0}, {1, 0}, 1)) << "a ray too far out for float precision finds nothing";
  EXPECT_FALSE(physics().circleCast({1e30f, 0}, 1, {1, 0}, 1)) << "so does a circle cast";
}

}  // namespace
}  // namespace rc::test
