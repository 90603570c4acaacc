// The wire and string templates as levels use them: each loads as a copy and runs clean, the hanging weight
// falls with its hook when a shot releases it, and the swinging board keeps its string on its pin.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/Butt.h"
#include "game/objects/Rope.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

// The block is 1.6 high and centred at -4.3, so its top is at y = -3.5. That is the surface the
// falling weight lands on.
const char* kFloor = R"({"name":"Floor","position":[0,-4.3,0],"components":[{"type":"BoxCollider","size":[40,1.6]}]})";

class WireStringTemplates : public ::testing::Test {
protected:
  // Throws for an unknown name, so the tests can use the result without a null check.
  rc::SceneObject& must(const char* name) {
    rc::SceneObject* o = w->find(name);
    if (!o) throw std::runtime_error(std::string("no object ") + name);
    return *o;
  }
  // Looks at entries of level Error only; warnings and plain messages don't fail a test.
  bool anyError() {
    for (const auto& e : w.log().entries())
      if (e.level == rc::LogLevel::Error) return true;
    return false;
  }
  rc::test::TestWorld w;
};

TEST_F(WireStringTemplates, EachLoadsAsACopyAndRunsWithoutErrors) {
  // Each entry is a piece of JSON pasted in after the floor, and the third holds three objects so
  // that the wire can refer to its ports by id. It must stay last, because the checks after the
  // loop read the wire from the world that is still loaded.
  for (std::string copy : {std::string(R"({"template":"HangingWeight","position":[0,3,0]})"),
                           std::string(R"({"template":"SwingingBoard","position":[0,3,0]})"),
                           std::string(R"({"template":"WirePort","id":"a","position":[-3,1,0]},
                                          {"template":"WirePort","id":"b","position":[3,1,0]},
                                          {"template":"ChargedWire","fields":{"Rope.startT":"#a","Rope.endT":"#b"}})")}) {
    SCOPED_TRACE(copy);
    // Cleared before the load and not after it, so errors logged while loading count as well.
    w.log().clear();
    EXPECT_NO_THROW(w.load(std::string(R"({"objects":[)") + kFloor + "," + copy + "]}"));
    w.step(60);
    // The last log line is printed only as a hint and need not be the error itself. The test for
    // an empty log is needed because back() on an empty list is undefined.
    EXPECT_FALSE(anyError()) << (w.log().texts().empty() ? "" : w.log().texts().back());
  }
  // The wire sags a little below its ports and is drawn dead.
  auto& line = *must("ChargedWire").getComponent<rc::PolylineDrawer>();
  auto& rope = *must("ChargedWire").getComponent<Rope>();
  // The ports stand at y = 1, so a wire drawn straight between them would have its middle point
  // near 1. The limits ask for a sag of more than 0.1 but less than 1.
  float mid = line.getPosition(rope.numPoints / 2).y;
  EXPECT_LT(mid, 0.9f) << "it sags";
  EXPECT_GT(mid, 0.0f) << "but is taut enough at 6 units apart";
  EXPECT_EQ(line.colorAt(0.5f), rope.deadWireCol);
}

TEST_F(WireStringTemplates, TheHangingWeightHangsUntilItsHookIsReleasedThenFallsWithIt) {
  w.load(std::string(R"({"objects":[)") + kFloor + R"(,{"template":"HangingWeight","position":[1,3,0]}]})");
  w.stepSeconds(1);
  rc::SceneObject& weight = must("Weight");
  EXPECT_NEAR(weight.placement().position().y, 1.0f, 0.02f) << "hung 2 units below the hook";
  auto& string = *weight.getComponent<rc::PolylineDrawer>();
  EXPECT_EQ(string.getPosition(1), must("HookButtonDestroyer").placement().position()) << "its string reaches the hook";
  // Called directly, so the test needs no projectile and no aiming.
  must("HookButtonDestroyer").getComponent<Butt>()->MoveObject();  // what a shot on the hook does
  w.stepSeconds(2);
  // The floor's top is at -3.5 and the weight's centre comes to rest somewhat above it, so the
  // limit is 1 unit higher than the top.
  EXPECT_LT(weight.placement().position().y, -2.5f) << "the weight fell to the floor";
  EXPECT_EQ(string.getPosition(0), weight.placement().position()) << "its string came along";
  // The hook is looked up again by name and must still exist: being released makes it fall, it
  // does not remove it.
  EXPECT_EQ(string.getPosition(1), must("HookButtonDestroyer").placement().position()) << "joined to the fallen hook";
}

TEST_F(WireStringTemplates, APushedBoardSwingsOnItsPinWithItsStringJoined) {
  w.load(R"({"objects":[{"template":"SwingingBoard","position":[0,3,0]}]})");
  w.step(2);
  rc::SceneObject& board = must("HangingBoard");
  // An impulse changes the velocity at once by force divided by mass, so a single call is enough
  // to start the swing.
  board.getComponent<rc::Body>()->addForce({4, 0}, rc::ForceMode::Impulse);
  float farthest = 0;
  for (int f = 0; f < 120; ++f) {
    w.step();
    rc::Vec3 at = board.placement().position();
    farthest = std::max(farthest, at.x);
    // The pin is at the template's position, (0, 3), and the board's origin hangs 1.2 from it. The
    // distance is checked in every frame, with 0.02 of slack, so a joint that stretches in
    // mid-swing is noticed even if it recovers later.
    EXPECT_NEAR((at - rc::Vec3(0, 3, 0)).length(), 1.2f, 0.02f) << "frame " << f << ": it stays on its pin";
    ASSERT_EQ(board.getComponent<rc::PolylineDrawer>()->getPosition(1), rc::Vec3(0, 3, 0)) << "frame " << f;
  }
  EXPECT_GT(farthest, 0.5f) << "it swung";
}

}  // namespace
