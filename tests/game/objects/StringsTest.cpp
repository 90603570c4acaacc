// Strings and hanging objects: the string of a swinging object, the string drawn once, the far line, and a
// weight hung on a rope end; and what happens without the parent or hinge they need.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/objects/HangingObject.h"
#include "game/objects/Jov_WeightScript.h"
#include "game/objects/Jov_line.h"
#include "game/objects/Jov_strings.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/PolylineDrawer.h"
#include "tests/support/TestWorld.h"

namespace {

using rc::Vec2;
using rc::Vec3;

// Loads small JSON scenes into a TestWorld and checks where the two ends of a drawn string or line
// lie after some frames: point 0 at the object carrying the component, point 1 at what it hangs
// from or reaches for. A test loads its scene and steps it so that the components have started,
// then may move, unparent or destroy objects and step again before it reads the result. The rope
// end test drives a component by a direct call instead and looks at the hinge this creates.
// Missing parts are covered twice, as an rc::LoadError while loading and as a log line while
// running.
class StringsTest : public ::testing::Test {
protected:
  // Throws on an unknown name, so a typo in a scene ends the test with that name in the message
  // instead of a null dereference.
  rc::SceneObject& must(const char* name) {
    rc::SceneObject* o = w->find(name);
    if (!o) throw std::runtime_error(std::string("no object ") + name);
    return *o;
  }
  // Only the object's name is checked here; the scene has to give the object a PolylineDrawer,
  // because the component pointer is dereferenced as it comes.
  rc::PolylineDrawer& line(const char* name) { return *must(name).getComponent<rc::PolylineDrawer>(); }
  float dist(Vec3 a, Vec3 b) { return (a - b).length(); }

  rc::test::TestWorld w;
};

// The hinge anchor (-2, 0) is in the bob's frame: the bob starts at (2, 3) in the world, so it
// turns about (0, 3), where the pin is.
TEST_F(StringsTest, ASwingingHangingObjectKeepsItsStringJoinedToItsParentEveryFrame) {
  // A bob hung level with its pin, 2 units out, so it swings; the pin itself is moved by code later on.
  w.load(R"({"objects":[{"name":"Pin","position":[0,3],"children":[
    {"name":"Bob","position":[2,0],"components":[{"type":"Body","mass":1},{"type":"CircleCollider","radius":0.2},
      {"type":"HingeJoint","anchor":[-2,0]},{"type":"PolylineDrawer"},{"type":"HangingObject"}]}]}]})");
  // Both start at the bob's own starting coordinates, so a bob that never moves leaves them at 3
  // and 2 and fails the checks after the loop.
  float lowest = 3, leftmost = 2;
  for (int f = 0; f < 150; ++f) {
    // Moving the pin before the step makes that same frame redraw the string. Over the last 50
    // frames the pin travels 1 unit, so an end point stored once at the start would be caught.
    if (f >= 100) must("Pin").placement().translate({0.02f, 0, 0});
    w.step();
    Vec3 bob = must("Bob").placement().position(), pin = must("Pin").placement().position();
    // Compared without a tolerance against positions read after the step: the string has to be
    // written from where the bob ends the frame, not from where it was before physics moved it.
    ASSERT_EQ(line("Bob").getPosition(0), bob) << "frame " << f << ": the string starts at the bob";
    ASSERT_EQ(line("Bob").getPosition(1), pin) << "frame " << f << ": and ends at its parent";
    lowest = std::min(lowest, bob.y);
    leftmost = std::min(leftmost, bob.x);
  }
  // The arc has radius 2 around height 3, so its bottom is at y = 1; the 0.3 of slack allows for
  // frames that do not land exactly on it.
  EXPECT_LT(lowest, 1.3f) << "the bob swung down through the bottom of its arc";
  EXPECT_LT(leftmost, -1.0f) << "and out to the other side";
  // The scene sets no `strings` field, so the pointer can only match if the component looked up
  // the drawer on its own object.
  EXPECT_EQ(must("Bob").getComponent<HangingObject>()->strings.get(), &line("Bob")) << "found its string at start";
}

TEST_F(StringsTest, JovStringsDrawsTheStringOnceAndJovLineAlwaysReachesTheFarPoint) {
  w.load(R"({"objects":[
    {"name":"Hook","id":"hook","position":[1,4],"components":[{"type":"Body","bodyType":"kinematic"}]},
    {"name":"Weight","position":[1,2],"components":[{"type":"Body"},{"type":"CircleCollider","radius":0.3},
      {"type":"HingeJoint","connectedBody":"#hook"},{"type":"PolylineDrawer"},{"type":"Jov_strings"}]},
    {"name":"Feeler","position":[-3,1],"components":[{"type":"PolylineDrawer"},{"type":"Jov_line"}]}]})");
  w.step(2);
  EXPECT_EQ(line("Weight").getPosition(0), Vec3(1, 2, 0)) << "from the weight";
  EXPECT_EQ(line("Weight").getPosition(1), Vec3(1, 4, 0)) << "to the hook that carries the connected body";
  EXPECT_EQ(line("Feeler").getPosition(1), Jov_line::kFarEnd);

  // The hook goes; the weight falls; the string stays where the level began.
  w->destroy(must("Hook"));
  // Moved off its starting place so that a start point written only once would show; the far end
  // must not shift along with it.
  must("Feeler").placement().setPosition({-2, -1, 0});
  w.step(60);
  // From y = 2 this asks for a fall of more than 3 units, which makes the unchanged string below a
  // real result and not just a weight that stayed put.
  EXPECT_LT(must("Weight").placement().position().y, -1.0f) << "the weight fell once its hook was gone";
  EXPECT_EQ(line("Weight").getPosition(0), Vec3(1, 2, 0)) << "the string was not moved";
  EXPECT_EQ(line("Weight").getPosition(1), Vec3(1, 4, 0)) << "the string was not moved";
  EXPECT_EQ(line("Feeler").getPosition(0), Vec3(-2, -1, 0)) << "the line follows its object";
  EXPECT_EQ(line("Feeler").getPosition(1), Jov_line::kFarEnd) << "to (10, 0, 0)";
}

// `farEnd` in the scene replaces the default kFarEnd, while the near end still comes from the
// object's position.
TEST_F(StringsTest, JovLineRunsToTheFarPointItsSceneSets) {
  w.load(R"({"objects":[
    {"name":"Feeler","position":[-3,1],"components":[{"type":"PolylineDrawer"},{"type":"Jov_line","farEnd":[8.4,0,0]}]}]})");
  w.step(2);
  EXPECT_EQ(line("Feeler").getPosition(0), Vec3(-3, 1, 0));
  EXPECT_EQ(line("Feeler").getPosition(1), Vec3(8.4f, 0, 0)) << "a rope pinned inside the view";
}

TEST_F(StringsTest, ConnectRopeEndPullsTheWeightToJustBelowTheRopeEndsOrigin) {
  struct Case {
    const char* what;
    Vec2 weightAt;
    float rotation;  // of the rope end, degrees
    // A negative value makes the scene leave the field out altogether, which is how the
    // component's own default gets tested.
    float below;     // distancedromchild; < 0: the default
  };
  for (Case c :
       {Case{"beside and below, default distance", {3, -1}, 0, -1}, Case{"above the end, turned end", {-2, 5}, 90, -1},
        Case{"close by, half a unit below", {0.5f, 1.5f}, 30, 0.5f}}) {
    SCOPED_TRACE(c.what);
    w.load(R"({"objects":[
      {"name":"RopeEnd","position":[0,2],"rotation":)" +
           std::to_string(c.rotation) + R"(,
       "components":[{"type":"Body","bodyType":"kinematic"}]},
      {"name":"Weight","position":[)" +
           std::to_string(c.weightAt.x) + "," + std::to_string(c.weightAt.y) +
           R"(],"components":[{"type":"Body","mass":2},{"type":"CircleCollider","radius":0.3},
       {"type":"Jov_WeightScript")" +
           (c.below >= 0 ? ",\"distancedromchild\":" + std::to_string(c.below) : "") + "}]}]}");
    w.step();
    auto& weight = *must("Weight").getComponent<Jov_WeightScript>();
    rc::Body* end = must("RopeEnd").getComponent<rc::Body>();
    // The call only adds the joint; the weight is still where the scene put it and is drawn to the
    // anchor by the physics steps that follow.
    rc::HingeJoint* joint = weight.ConnectRopeEnd(end);
    ASSERT_NE(joint, nullptr);
    // The connected anchor is a chosen point, often far from where the weight is now, so it must
    // stay as given and not be worked out from the current positions.
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    EXPECT_EQ(joint->anchor(), Vec2(0, 0)) << "held at the weight's own origin";
    // 0.1 repeats the component's default distance; the two have to change together.
    float below = c.below >= 0 ? c.below : 0.1f;
    EXPECT_EQ(joint->connectedAnchor(), Vec2(0, -below));
    w.stepSeconds(3);
    // The offset turns with the rope end. In the 90 degree case the local point (0, -0.1) becomes
    // (0.1, 0), so the weight settles at about (0.1, 2), beside the end and not under it.
    Vec3 target = must("RopeEnd").placement().transformPoint({0, -below, 0});
    EXPECT_LT(dist(must("Weight").placement().position(), target), 0.01f)
        << "the weight hangs " << below << " below the rope end in its frame";
  }
  // Each call adds one more joint.
  auto& weight = *must("Weight").getComponent<Jov_WeightScript>();
  // Still the scene of the last case, whose weight already got one joint inside the loop; this
  // second call brings it to two.
  weight.ConnectRopeEnd(must("RopeEnd").getComponent<rc::Body>());
  EXPECT_EQ(must("Weight").getComponents<rc::HingeJoint>().size(), 2u);
  EXPECT_EQ(weight.ConnectRopeEnd(nullptr), nullptr) << "no rope end: nothing added";
  EXPECT_TRUE(w.log().contains("ConnectRopeEnd without a rope end"));
}

// Each entry leaves out one thing a component needs. The expected text is searched for inside the
// exception's message, so the loader may put more around it.
TEST_F(StringsTest, AHangingObjectWithoutParentOrAStringWithoutHingeIsAClearLoadError) {
  struct Bad {
    const char* what;
    const char* objects;
    const char* message;
  };
  for (Bad b :
       {Bad{"hanging object at the root",
            R"({"name":"Lonely","components":[{"type":"PolylineDrawer"},{"type":"HangingObject"}]})",
            "object 'Lonely': HangingObject: needs a parent object to hang from"},
        Bad{"hanging object without a string",
            R"({"name":"P","children":[{"name":"Bare","components":[{"type":"HangingObject"}]}]})",
            "HangingObject: needs a PolylineDrawer"},
        Bad{"string without hinge",
            R"({"name":"Loose","components":[{"type":"Body"},{"type":"PolylineDrawer"},{"type":"Jov_strings"}]})",
            "object 'Loose': Jov_strings: needs a HingeJoint"},
        Bad{"line without a drawer", R"({"name":"L","components":[{"type":"Jov_line"}]})",
            "Jov_line: needs a PolylineDrawer"}}) {
    SCOPED_TRACE(b.what);
    try {
      w.load(std::string(R"({"objects":[)") + b.objects + "]}");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "the scene loaded";
    } catch (const rc::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

// 'Free' does have a HingeJoint, so it loads; what it lacks is a connected body, and that is only
// reported in the log.
TEST_F(StringsTest, LosingTheParentOrTheConnectedBodyAtRunTimeIsLoggedNotACrash) {
  w.load(R"({"objects":[
    {"name":"Pin","position":[0,3],"children":[{"name":"Bob","position":[0,-1],"components":[
      {"type":"PolylineDrawer"},{"type":"HangingObject"}]}]},
    {"name":"Free","position":[2,2],"components":[{"type":"Body"},{"type":"HingeJoint"},
      {"type":"PolylineDrawer"},{"type":"Jov_strings"}]}]})");
  w.step(2);
  EXPECT_TRUE(w.log().contains("Jov_strings on 'Free': the HingeJoint has no connected body"));
  // Taken while the pin is still the parent, to compare with after the bob has been cut loose.
  Vec3 lastEnd = line("Bob").getPosition(1);
  must("Bob").setParent(nullptr);
  w.step(5);
  // Five frames pass without a parent, so a count of 1 shows that the message is not repeated
  // every frame.
  EXPECT_EQ(w.log().count("HangingObject on 'Bob': the object has no parent"), 1) << "logged once";
  EXPECT_EQ(line("Bob").getPosition(1), lastEnd) << "the string is left as it was";
}

}  // namespace
