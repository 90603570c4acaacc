// The charged wire: its sag and strength, its ends following the ports, the charge front, and what it does
// with too few points. Frames of one physics step each (0.02 s), so one frame is one relaxation.
#include <gtest/gtest.h>

#include <string>

#include "game/objects/Rope.h"
#include "game/objects/WireSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using rc::Vec2;
using rc::Vec3;

rc::test::TestWorldOptions oneStepFrames() {
  rc::test::TestWorldOptions o;
  o.frameTime = 0.02f;
  return o;
}

std::string num(float v) { return std::to_string(v); }

// Two ports at (ax, ay) and (bx, by) and a cable between them; `rope` adds fields to the Rope.
std::string wireScene(Vec2 a, Vec2 b, const std::string& rope) {
  return R"({"objects":[
    {"name":"PortA","id":"a","position":[)" +
         num(a.x) + "," + num(a.y) + R"(],"components":[{"type":"SpriteRenderer"}]},
    {"name":"PortB","id":"b","position":[)" +
         num(b.x) + "," + num(b.y) + R"(],"components":[{"type":"SpriteRenderer"}]},
    {"name":"Wire","components":[{"type":"PolylineDrawer"},
      {"type":"Rope","startT":"#a","endT":"#b")" +
         rope + R"(}]}]})";
}

class RopeTest : public ::testing::Test {
protected:
  Rope& rope() { return *w->find("Wire")->getComponent<Rope>(); }
  rc::PolylineDrawer& line() { return *w->find("Wire")->getComponent<rc::PolylineDrawer>(); }
  rc::Color portColor(const char* port) { return w->find(port)->getComponent<rc::SpriteRenderer>()->color; }
  // The strength the drawn cable balances gravity with, read off its shape at interior point i. At rest the
  // in-place sweep and the gravity displacement cancel where s × (p[i−1] + p[i+1] − 2 p[i]).y = 9.8 × (1 − c),
  // c = s × dt / k being the share of the pull one sub-step applies (0.13 at most here), so the shape gives
  // s / (1 − c) back as 9.8 / curvature; undo that to compare with the strength itself.
  float strengthFromShape(int i) {
    float curve = line().getPosition(i - 1).y + line().getPosition(i + 1).y - 2 * line().getPosition(i).y;
    float apparent = Rope::kGravity / curve;
    float perSubStep = w->clock().fixedDeltaTime() / static_cast<float>(rope().k);
    return apparent / (1 + apparent * perSubStep);  // s = a / (1 + a·dt/k) solves a = s / (1 − s·dt/k)
  }

  rc::test::TestWorld w{oneStepFrames()};
};

TEST_F(RopeTest, StrengthRunsFromForceMinAtDstMinToForceMaxAtDstMaxAndTheCableSettlesOnIt) {
  struct Case {
    float distance;
    float expected;
  };
  // forceMin 50 at 2 units or closer, forceMax 200 at 6 or farther, linear between.
  for (Case c : {Case{8, 200}, Case{6, 200}, Case{4, 125}, Case{3, 87.5f}, Case{2, 50}, Case{1, 50}}) {
    SCOPED_TRACE("ports " + num(c.distance) + " apart");
    w.load(wireScene({-c.distance / 2, 1}, {c.distance / 2, 1},
                     R"(,"forceMin":50,"forceMax":200,"dstMin":2,"dstMax":6,"numPoints":9)"));
    w.step(150);  // three seconds
    EXPECT_NEAR(rope().strength(), c.expected, 1e-3f);
    for (int i : {2, 4, 6})
      EXPECT_NEAR(strengthFromShape(i), c.expected, c.expected * 0.01f) << "the cable at rest sags for that strength";
    EXPECT_LT(line().getPosition(4).y, 1.0f) << "and hangs below the ports";
  }
}

TEST_F(RopeTest, WithTheDefaultStrengthsTheInteriorFallsFreelyAt9Point8UnitsPerSecond) {
  w.load(wireScene({-3, 0}, {3, 0}, ""));
  w.step();
  EXPECT_FLOAT_EQ(rope().strength(), 0) << "defaults: forceMin 0 and dstMin = dstMax, so t = 0";
  float before = line().getPosition(5).y;
  w.step(50);
  EXPECT_NEAR(before - line().getPosition(5).y, 9.8f, 0.01f) << "one second of steps drops it 9.8 units";
  EXPECT_NEAR(line().getPosition(0).y, 0, 1e-6f) << "the ends stay on the ports";
  EXPECT_NEAR(line().getPosition(9).x, 3, 1e-6f) << "the ends stay on the ports";
}

TEST_F(RopeTest, AMovedPortDragsItsEndAtOnceAndTheInteriorFollowsToTheNewRestShape) {
  const std::string fields = R"(,"forceMin":100,"forceMax":100,"numPoints":8)";
  w.load(wireScene({-3, 2}, {3, 2}, fields));
  w.step(100);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(line().getPosition(i).z, Rope::kDrawZ) << "drawn in front of the plane";
  Vec3 nextToEndBefore = line().getPosition(6);
  w->find("PortB")->placement().setPosition({4, 0.5f, 0});
  w.step();
  EXPECT_NEAR(line().getPosition(7).x, 4, 1e-5f) << "the end point is on the moved port after one step";
  EXPECT_NEAR(line().getPosition(7).y, 0.5f, 1e-5f) << "the end point is on the moved port after one step";
  EXPECT_NEAR(rope().points.back().x, 4, 1e-5f) << "and so is the last cable point";
  float followed = (line().getPosition(6) - nextToEndBefore).length();
  EXPECT_GT(followed, 0.01f) << "its neighbour starts to follow";
  EXPECT_LT(followed, Vec2::distance({4, 0.5f}, {3, 2}) * 0.9f) << "but has not caught up in one step";

  w.step(250);
  // A cable laid out between the new port places from the start ends up in the same shape.
  rc::test::TestWorld fresh{oneStepFrames()};
  fresh.load(wireScene({-3, 2}, {4, 0.5f}, fields));
  fresh.step(250);
  auto& other = *fresh->find("Wire")->getComponent<rc::PolylineDrawer>();
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(line().getPosition(i).x, other.getPosition(i).x, 1e-3f) << "point " << i;
    EXPECT_NEAR(line().getPosition(i).y, other.getPosition(i).y, 1e-3f) << "point " << i;
  }
}

TEST_F(RopeTest, TheChargeFrontRunsInGameTimeAndLightsTheEndPortWhenItArrives) {
  rc::test::TestWorld sixty;  // 1/60 s frames: the front moves every frame, steps or not
  const rc::Color powered{1, 0.8f, 0, 1}, dead{0.2f, 0.2f, 0.3f, 1}, port{0, 1, 0, 1};
  sixty.load(wireScene({-4, 0}, {4, 0},
                       R"(,"forceMin":150,"forceMax":150,"chargeTime":2,"poweredWireCol":[1,0.8,0,1],)"
                       R"("deadWireCol":[0.2,0.2,0.3,1],"poweredPortCol":[0,1,0,1])"));
  sixty.step(1);  // 1/60 s: no physics step yet
  auto& r = *sixty->find("Wire")->getComponent<Rope>();
  auto& l = *sixty->find("Wire")->getComponent<rc::PolylineDrawer>();
  EXPECT_LT(l.getPosition(5).y, -0.05f) << "drawn already settled into its sag on the first frame";
  EXPECT_EQ(l.getPosition(5), Vec3(r.points[5].x, r.points[5].y, Rope::kDrawZ));
  sixty.step(4);
  auto colorOf = [&](const char* o) { return sixty->find(o)->getComponent<rc::SpriteRenderer>()->color; };
  EXPECT_EQ(l.startColor, dead) << "a dead cable at start";
  EXPECT_FALSE(r.charging);

  EXPECT_EQ(sixty->sendMessage("Wire", "HasPower"), 1) << "levels power it by name";
  EXPECT_EQ(colorOf("PortA"), port) << "the start port lights at once";
  EXPECT_EQ(l.materialColor, powered) << "the cable takes the powered tint";
  EXPECT_EQ(colorOf("PortB"), rc::Color::white()) << "the end port waits for the front";

  sixty.step(60);
  EXPECT_NEAR(r.chargePercent, 0.5f, 1e-4f) << "half way after 1 s of game time";
  EXPECT_EQ(l.colorAt(0.45f), powered * powered) << "powered up to the front";
  EXPECT_EQ(l.colorAt(0.55f), dead * powered) << "dead beyond it, with a hard edge";
  EXPECT_EQ(colorOf("PortB"), rc::Color::white()) << "not arrived yet";

  sixty->clock().setTimeScale(0);
  sixty.step(120);
  EXPECT_NEAR(r.chargePercent, 0.5f, 1e-4f) << "frozen game time holds the front";
  sixty->clock().setTimeScale(1);

  r.PowerDone();
  EXPECT_EQ(l.startColor, dead) << "PowerDone recolours the ends only";
  EXPECT_TRUE(r.charging) << "and does not stop the charge";

  sixty.step(59);
  EXPECT_LT(r.chargePercent, 1.0f);
  EXPECT_EQ(colorOf("PortB"), rc::Color::white()) << "one frame short of 2 s";
  sixty.step(2);
  EXPECT_GE(r.chargePercent, 1.0f);
  EXPECT_EQ(colorOf("PortB"), port) << "the end port lights when the front arrives, after 2 s";
  EXPECT_EQ(l.colorAt(0.99f), powered * powered) << "powered along its whole length";
  float done = r.chargePercent;
  sixty.step(30);
  EXPECT_EQ(r.chargePercent, done) << "a charged cable stays as it is";
}

TEST_F(RopeTest, TwoPointsDrawAStraightSegmentBetweenThePorts) {
  w.load(wireScene({-2, 1}, {3, -1}, R"(,"numPoints":2,"forceMin":100,"forceMax":100)"));
  w.step(50);
  ASSERT_EQ(line().positionCount(), 2);
  EXPECT_EQ(line().getPosition(0), Vec3(-2, 1, Rope::kDrawZ));
  EXPECT_EQ(line().getPosition(1), Vec3(3, -1, Rope::kDrawZ));
}

TEST_F(RopeTest, FewerThanTwoPointsIsRefusedAtLoadAndRunAsTwoWhenMadeInCode) {
  for (const char* n : {"1", "0", "-4"}) {
    SCOPED_TRACE(n);
    try {
      w.load(wireScene({0, 0}, {1, 0}, std::string(R"(,"numPoints":)") + n));
      ADD_FAILURE() << "the scene loaded";
    } catch (const rc::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("numPoints must be at least 2"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Wire"), std::string::npos) << "names the object: " << e.what();
    }
  }
  // Built in code (or by a copy whose override escaped the file check): an error, then a two-point cable.
  w.load(wireScene({-1, 0}, {2, 0}, ""));
  rc::SceneObject& o = w->createObject("CodeWire");
  o.addComponent<rc::PolylineDrawer>();
  Rope& r = o.addComponent<Rope>();
  r.startT.reset(w->find("PortA"));
  r.endT.reset(w->find("PortB"));
  r.numPoints = 0;
  w.step(10);
  EXPECT_TRUE(w.log().contains("numPoints 0 is below 2")) << "a clear error";
  EXPECT_EQ(r.numPoints, 2);
  EXPECT_EQ(o.getComponent<rc::PolylineDrawer>()->getPosition(1), Vec3(2, 0, Rope::kDrawZ)) << "drawn straight";
}

TEST_F(RopeTest, AMissingPortIsLoggedOnceAndTheCableStaysPut) {
  w.load(R"({"objects":[{"name":"PortA","id":"a","position":[1,1]},
    {"name":"Wire","components":[{"type":"PolylineDrawer"},{"type":"Rope","startT":"#a","forceMin":10}]}]})");
  w.step(20);
  EXPECT_EQ(w.log().count("endT names no port object"), 1) << w.log().texts().back();
  rope().HasPower();  // still safe to power
  w.step(60);
  EXPECT_GE(rope().chargePercent, 1.0f) << "the charge runs without ports; nothing to light";
}

TEST_F(RopeTest, AShotThrowsTheSwitchWhichCallsItsTargetOnceWhenTheChargeArrives) {
  // The switch powers the first wire; its charge arriving powers the second one by name.
  w.load(R"({"objects":[
    {"name":"A","id":"a","position":[-4,0]},{"name":"B","id":"b","position":[0,0]},{"name":"C","id":"c","position":[4,0]},
    {"name":"First","id":"first","components":[{"type":"PolylineDrawer"},
      {"type":"Rope","startT":"#a","endT":"#b","forceMin":100,"forceMax":100,"chargeTime":0.5}]},
    {"name":"Second","id":"second","components":[{"type":"PolylineDrawer"},
      {"type":"Rope","startT":"#b","endT":"#c","forceMin":100,"forceMax":100}]},
    {"name":"SwitchDestroyer","position":[0,-3],"components":[{"type":"BoxCollider","size":[1,0.4]},
      {"type":"WireSwitch","wire":"#first","target":"#second","method":"HasPower"}]},
    {"name":"Pebble","position":[0.3,-2],"components":[{"type":"Body"},{"type":"CircleCollider","radius":0.2}]}]})");
  auto& sw = *w->find("SwitchDestroyer")->getComponent<WireSwitch>();
  auto& first = *w->find("First")->getComponent<Rope>();
  auto& second = *w->find("Second")->getComponent<Rope>();
  w.step(60);
  EXPECT_LT(w->find("Pebble")->placement().position().y, -2.4f) << "another body landed on the switch";
  EXPECT_FALSE(sw.thrown) << "but nothing but a shot throws it";
  EXPECT_FALSE(first.charging);

  // A shot (its name holds "Laser") falls onto the switch.
  rc::SceneObject& shot = w->createObject("Laser(copy)");
  shot.placement().setPosition({-0.3f, -2, 0});
  shot.addComponent<rc::Body>();
  shot.addComponent<rc::CircleCollider>().setRadius(0.2f);
  int frames = 0;
  while (!sw.thrown && frames < 60) {
    w.step();
    ++frames;
  }
  ASSERT_TRUE(sw.thrown) << "the shot landed on the switch";
  EXPECT_TRUE(first.charging) << "and powered its wire";
  EXPECT_FALSE(second.charging) << "the charge has not reached the end yet";
  w.step(20);  // 0.4 s of the 0.5 s
  EXPECT_FALSE(second.charging);
  w.step(10);
  EXPECT_TRUE(sw.delivered);
  EXPECT_TRUE(second.charging) << "the arriving charge called the target";
  second.charging = false;
  w.step(30);
  EXPECT_FALSE(second.charging) << "once only";
}

}  // namespace
