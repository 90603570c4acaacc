// The gun variants beside the standard gun: the free-aim cannon (barrel, cursor, mount, fire pacing), the
// sliding cannon, and the click gun's copies. Small scenes with the level camera: (0, 0, -10), orthographic
// size 5 on 1280 × 720, so the world point (x, y) is the screen point (640 + 72x, 360 + 72y).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/Jov_CannonController.h"
#include "game/core/Jov_InputController.h"
#include "game/core/Jov_MovableCannon.h"
#include "game/core/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Orthographic size 5 is half the view's height, so 720 pixels cover 10 units: 72 pixels per unit,
// the factor in screenOf().
constexpr const char* kCamera =
    R"({"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]})";
// Names no bullet template. Three shots are the baseline for the tests that check whether a shot
// was spent.
constexpr const char* kManager = R"({"name":"Manager","components":[{"type":"GameManager","currentShot":3}]})";

// The point (1, 1) becomes (712, 432). Screen y grows upward like world y, so nothing is flipped.
Vec2 screenOf(Vec2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }

// The cannon rig: the controller's object at (ownX, 7, 0.5); the barrel at (-3, -1); `fields` go into the
// controller.
std::string cannon(const std::string& fields, float ownX = -3) {
  // `fields` is given without a leading comma, which is added here when there are any. The
  // controller's height of 7 and depth of 0.5 differ from the mount's, so a test can tell which
  // coordinates the mount takes over.
  return R"({"name":"CannonRig","position":[)" + std::to_string(ownX) +
         R"(,7,0.5],"components":[{"type":"Jov_CannonController","CannonPosition":"#mount","CannonDir":"#barrel",
           "Cursor":"#cursor")" +
         (fields.empty() ? "" : "," + fields) + R"(}]},
         {"name":"Mount","id":"mount","position":[-3,-1,0]},
         {"name":"Barrel","id":"barrel","position":[-3,-1,0]},
         {"name":"CannonCursor","id":"cursor"})";
}

// Fixture that keeps one world for the whole test and loads a small scene into it, often once per
// case. Templates added to the world before a load can be used by the scene.
class CannonVariants : public ::testing::Test {
protected:
  // Vertical is static and outlives the world, so a value left behind would shift the cannons of
  // the next test.
  void TearDown() override { Jov_InputController::Vertical = 0; }
  void load(const std::string& objects) {
    // The comma is added only when there are objects, so an empty string gives a valid scene with
    // just the camera and the manager.
    w.load(std::string(R"({"objects":[)") + kCamera + "," + kManager + (objects.empty() ? "" : "," + objects) + "]}");
  }
  SceneObject& must(const std::string& name) {
    // Throws instead of returning null, so a missing object fails the test with its name and not
    // with a crash at the caller.
    SceneObject* o = w->find(name);
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  // Dereferences without a check: it may be called only after a scene with a manager has been
  // loaded.
  GameManager& gm() { return *w->findObjectOfType<GameManager>(); }
  float barrelAngle() { return must("Barrel").placement().rotation().zDegrees(); }
  // Live root objects of that name.
  int roots(const std::string& name) {
    int n = 0;
    // Copies already marked for destruction are left out, so the count drops in the frame a copy
    // goes.
    for (SceneObject* r : w->roots()) n += (r->name() == name && !r->pendingDestroy()) ? 1 : 0;
    return n;
  }

  TestWorld w;
};

TEST_F(CannonVariants, TheBarrelFollowsThePointerButNeverTurnsPastFiftyDegrees) {
  struct Case {
    const char* where;
    Vec2 pointer;   // world point; the barrel is at (-3, -1)
    float degrees;  // expected barrel angle
  };
  // The angle is taken from the barrel at (-3, -1). For 30 degrees the pointer lies 4 units away
  // at about (0.46, 1). Behind the barrel the offset (-5, 0.5) is an angle of about 174 degrees,
  // clamped to 50; (-5, -0.5) is about -174, clamped to -50.
  for (const Case& c : {Case{"straight above", {-3, 3}, 50}, Case{"straight below", {-3, -4.5f}, -50},
                        Case{"30 degrees up", {-3 + 4 * std::cos(0.5235988f), -1 + 4 * std::sin(0.5235988f)}, 30},
                        Case{"level to the right", {5, -1}, 0}, Case{"behind, slightly up", {-8, -0.5f}, 50},
                        Case{"behind, slightly down", {-8, -1.5f}, -50}}) {
    SCOPED_TRACE(c.where);
    load(cannon(""));
    w.pointerMove(screenOf(c.pointer));
    w.step();
    EXPECT_NEAR(barrelAngle(), c.degrees, 0.05f) << "the barrel's angle about the depth axis";
    Vec3 d = w->findObjectOfType<Jov_CannonController>()->direction;
    // Adding 3 and 1 subtracts the barrel's position (-3, -1). For the pointer straight above,
    // direction is (0, 4) although the barrel stops at 50 degrees.
    EXPECT_NEAR(d.x, c.pointer.x + 3, 1e-3f) << "direction keeps the real aim, unclamped";
    EXPECT_NEAR(d.y, c.pointer.y + 1, 1e-3f);
  }
}

TEST_F(CannonVariants, TheCursorStaysInsideItsRectangleOnTheLevelPlane) {
  struct Case {
    Vec2 screen;    // pixels
    Vec3 expected;  // the cursor's world position
  };
  const Vec2 inside = screenOf({2, 1});
  // The rectangle runs from -30 to 33 in x and from -18 to 18 in y. The pixel (-5000, 9000) is
  // about (-78, 120) in the world and ends at (-30, 18). In the last case x goes from -31 to -30
  // while y stays 17.5, so each axis is clamped by itself.
  for (const Case& c : {Case{inside, {2, 1, 0}}, Case{{-5000, 9000}, {-30, 18, 0}}, Case{{9000, -9000}, {33, -18, 0}},
                        Case{{640 - 72 * 31, 360 + 72 * 17.5f}, {-30, 17.5f, 0}}}) {
    SCOPED_TRACE(std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y));
    load(cannon(""));
    w.pointerMove(c.screen);
    w.step();
    Vec3 at = must("CannonCursor").placement().position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
    EXPECT_EQ(at.z, 0.0f) << "always on the level plane, although the camera's point is 10 units in front of it";
  }
}

TEST_F(CannonVariants, TheMountSitsAtItsHeightClampedToItsLimits) {
  struct Case {
    const char* limits;
    float vertical;  // Jov_InputController::Vertical
    float height;
  };
  // With Vertical 0 the height is 0, which is raised to 2 by [2,5], lowered to -1 by [-3,-1] and
  // kept by [-3,5]. 0.3 gives 3, inside the limits; 0.9 gives 9 and is cut to 5.
  for (const Case& c : {Case{"[2,5]", 0, 2}, Case{"[-3,-1]", 0, -1}, Case{"[-3,5]", 0, 0}, Case{"[2,5]", 0.3f, 3},
                        Case{"[2,5]", 0.9f, 5}}) {
    SCOPED_TRACE(std::string(c.limits) + " with Vertical " + std::to_string(c.vertical));
    Jov_InputController::Vertical = c.vertical;
    // The controller stands at x = 4 while the mount starts at -3, so the x check fails unless the
    // mount has really been moved.
    load(cannon(std::string(R"("CannonPositionLimit":)") + c.limits, 4));
    w.step();
    Vec3 mount = must("Mount").placement().position();
    EXPECT_NEAR(mount.y, c.height, 1e-5f) << "10 × Vertical, clamped";
    EXPECT_NEAR(mount.x, 4, 1e-5f) << "x of the controller's own object";
    EXPECT_NEAR(mount.z, 0.5f, 1e-5f) << "z of the controller's own object";
  }
}

TEST_F(CannonVariants, APressSetsTheFireRequestAndTheCannonClearsItInTheFrameItsCooldownHasPassed) {
  load(cannon(""));
  w.step();
  w.pointerDown(screenOf({1, 1}));
  w.step();
  EXPECT_FALSE(gm().ShootLaser) << "no cooldown: the press's request is taken in its own frame";
  // The controller keeps the time of the last request it took, and the next cooldown is measured
  // from it.
  const float taken = w->findObjectOfType<Jov_CannonController>()->currentFireTime;
  EXPECT_NEAR(taken, w->clock().timeSinceLevelLoad(), 1e-5) << "at this frame's level time";
  EXPECT_EQ(roots("Laser"), 0) << "the cannon itself fires nothing";

  // With a cooldown the request waits for the first frame past it, and is cleared in exactly that frame.
  w.pointerUp(screenOf({1, 1}));
  // Loading again starts the level time from zero, so the cooldown runs from the start of this
  // level and a press in its first frames has to wait.
  load(cannon(R"("timeBetweenBirdSpawn":0.5)"));
  w.step();
  ASSERT_FALSE(gm().ShootLaser);
  w.pointerDown(screenOf({1, 1}));
  w.step();
  ASSERT_TRUE(gm().ShootLaser) << "the press asked for a shot";
  auto* cannonControl = w->findObjectOfType<Jov_CannonController>();
  int frames = 0;
  // The limit of 100 frames ends the loop if the request is never cleared, and the assertion after
  // it reports that.
  while (gm().ShootLaser && frames < 100) {
    // Checked before each step: a request still pending here means that the last frame had not yet
    // passed the cooldown.
    EXPECT_LE(w->clock().timeSinceLevelLoad() - cannonControl->currentFireTime, 0.5 + 1e-6)
        << "still pending only while the cooldown has not passed";
    w.step();
    ++frames;
  }
  ASSERT_FALSE(gm().ShootLaser) << "cleared at last";
  const double now = w->clock().timeSinceLevelLoad();
  EXPECT_GT(now, 0.5) << "cleared once more than 0.5 s of level time passed";
  // The first frame past 0.5 s is at most one frame late; the extra half frame covers rounding.
  EXPECT_LT(now, 0.5 + 1.5 * w.frameTime()) << "and in the first frame that passed it";
  EXPECT_NEAR(cannonControl->currentFireTime, now, 1e-5) << "the cooldown starts again from this frame";
}

TEST_F(CannonVariants, TheSlidingCannonSitsAtVerticalTimesItsLimitKeepingItsHeightAndDepth) {
  for (float vertical : {0.0f, 0.5f, -1.0f}) {
    SCOPED_TRACE(vertical);
    Jov_InputController::Vertical = vertical;
    // The gun starts at a local x of 3, a value no case expects, so it must have been moved. The
    // rail stands at (2, 1), which makes local and world positions differ: Vertical 0.5 gives a
    // local x of 2 but a world x of 4.
    load(R"({"name":"Rail","position":[2,1,0],"components":[{"type":"Jov_MovableCannon","CannonObject":"#gun",
             "CannonMoveLimit":4}],"children":[{"name":"RailGun","id":"gun","position":[3,-0.5,0.25]}]})");
    w.step();
    Vec3 local = must("RailGun").placement().localPosition();
    EXPECT_NEAR(local.x, vertical * 4, 1e-5f);
    EXPECT_NEAR(local.y, -0.5f, 1e-5f);
    EXPECT_NEAR(local.z, 0.25f, 1e-5f);
  }
}

// The shipped free-aim cannon: its gun fires the level's request along the barrel, so a pointer straight above
// sends the shot off at 50°; a press alone is paced away by the cannon and fires nothing.
TEST_F(CannonVariants, TheFreeAimCannonTemplateFiresAReleaseAlongItsClampedBarrel) {
  // Loads its own scene because this manager needs a bullet template, which the shared one does
  // not have.
  w.load(std::string(R"({"objects":[)") + kCamera +
         R"(,{"name":"Manager","components":[{"type":"GameManager","currentShot":3,"bullet":"@Laser"}]},
            {"template":"FreeAimCannon","position":[-7,-2.6,0]}]})");
  w.step();
  const Vec2 above = screenOf({-6.95f, 3});
  w.pointerDown(above);
  // The pointer stays down for the whole 0.3 s, so the release plays no part in this half of the
  // test.
  w.stepSeconds(0.3);
  EXPECT_EQ(roots("Laser"), 0) << "the press's request was cleared by the cannon, not fired";
  EXPECT_FALSE(gm().ShootLaser);
  EXPECT_NEAR(barrelAngle(), 50, 0.05f) << "the pointer straight above turns the barrel to 50 degrees";

  // Set directly instead of releasing the pointer, so the next frame starts with the request
  // pending and the gun can take it before the cannon clears it.
  gm().ShootLaser = true;  // what the release does at the end of its frame
  w.step();
  ASSERT_EQ(roots("Laser"), 1) << "the gun, first in the template, takes the request";
  SceneObject* shot = nullptr;
  for (SceneObject* r : w->roots())
    if (r->name() == "Laser") shot = r;
  Vec2 v = shot->getComponent<Body>()->velocity();
  // 57.29578 turns radians into degrees. An unclamped shot would leave steeply upward at the
  // pointer and miss the 50 degrees by far.
  EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f, 50, 0.05f) << "it leaves along the barrel, not at the pointer";
  EXPECT_NEAR(v.length(), 60, 1e-3f);
}

// The click gun at the origin with its muzzle one unit along its up axis.
std::string clickGun(const std::string& bullet) {
  // `bullet` is a template reference including its "@". The muzzle is a child of the gun, so it
  // turns with it and its up axis is the firing direction.
  return R"({"name":"ClickGun","components":[{"type":"Player","Bullet":")" + bullet +
         R"(","GunEnd":"#end"}],"children":[{"name":"GunEnd","id":"end","position":[0,1,0]}]})";
}

TEST_F(CannonVariants, TheClickGunFacesThePointerAndPushesOneCopyPerPressWithItsForce) {
  // Added before the load, because the gun's reference to it is resolved while the scene loads and
  // an unknown name is refused.
  SceneObject& plain = w->addTemplate("PlainShot");
  auto& body = plain.addComponent<Body>();
  // Without gravity the velocity measured later comes from the push alone.
  body.setGravityScale(0);
  body.setMass(0.5f);
  plain.addComponent<CircleCollider>();
  load(clickGun("@PlainShot"));
  w.pointerMove(screenOf({3, 4}));
  w.step();
  SceneObject& gun = must("ClickGun");
  // The pointer at (3, 4) is 5 units from the gun, so the unit vector toward it is (0.6, 0.8).
  Vec3 up = gun.placement().up();
  EXPECT_NEAR(up.x, 0.6f, 1e-4f) << "the up axis points at the pointer";
  EXPECT_NEAR(up.y, 0.8f, 1e-4f);
  EXPECT_EQ(gun.placement().localScale().x, -1) << "mirrored while the pointer is to the right";

  w.pointerDown(screenOf({3, 4}));
  w.step();
  ASSERT_EQ(roots("PlainShot"), 1) << "one copy on the press";
  w.pointerUp(screenOf({3, 4}));
  // Two frames at 60 a second last about 0.033 s, longer than one physics step of 0.02 s, so the
  // force has acted. The expected speed is 500 × 0.02 / 0.5 = 20.
  w.step(2);  // at least one physics step
  SceneObject* shot = nullptr;
  for (SceneObject* r : w->roots())
    if (r->name() == "PlainShot") shot = r;
  ASSERT_NE(shot, nullptr);
  Vec2 v = shot->getComponent<Body>()->velocity();
  // A force of 500 over one 0.02 s step on a mass of 0.5.
  EXPECT_NEAR(v.length(), 500 * 0.02f / 0.5f, 0.05f) << "one step's worth of Force, once";
  EXPECT_NEAR(v.x / v.length(), 0.6f, 1e-3f) << "along the muzzle's up axis";
  EXPECT_FALSE(gm().ShootLaser) << "the click gun leaves the level's fire request alone";

  // Presses on consecutive frames: no cooldown, a copy each.
  w.pointerDown(screenOf({-3, 4}));
  w.step();
  // The release and the next press both fall before one step, so no frame with the pointer up lies
  // between the two presses. Together with the first copy that makes three.
  w.pointerUp(screenOf({-3, 4}));
  w.pointerDown(screenOf({-3, 4}));
  w.step();
  EXPECT_EQ(roots("PlainShot"), 3) << "one more copy per press";
  EXPECT_EQ(must("ClickGun").placement().localScale().x, 1) << "not mirrored with the pointer to the left";
}

TEST_F(CannonVariants, ClickGunCopiesVanishAfterTwoSecondsAndAProjectileCopySpendsItsShot) {
  SceneObject& plain = w->addTemplate("PlainShot");
  plain.addComponent<Body>().setGravityScale(0);
  plain.addComponent<CircleCollider>();
  for (const char* bullet : {"@PlainShot", "@Laser"}) {
    SCOPED_TRACE(bullet);
    // Drops the "@": the copies carry the template's name, which is what roots() counts.
    const std::string name = std::string(bullet).substr(1);
    load(clickGun(bullet));
    w.step();
    w.pointerDown(screenOf({0, 4}));
    w.step();
    w.pointerUp(screenOf({0, 4}));
    ASSERT_EQ(roots(name), 1);
    // 1.9 s and then 0.15 s more put the two checks on either side of the 2 s lifetime, at about
    // 1.9 and 2.05 s after the press.
    w.stepSeconds(1.9);
    EXPECT_EQ(roots(name), 1) << "still flying, through empty space, before 2 s";
    EXPECT_EQ(gm().currentShot, 3) << "nothing spent while it flies";
    w.stepSeconds(0.15);
    EXPECT_EQ(roots(name), 0) << "gone 2 s after the press";
    // Only the projectile template carries the shot counter with it.
    EXPECT_EQ(gm().currentShot, name == "Laser" ? 2 : 3) << "a projectile copy spends a shot as it goes";
  }
}

TEST_F(CannonVariants, AGunVariantWithoutItsObjectsIsRefusedByNameWhenTheSceneLoads) {
  w->addTemplate("Hollow");  // a template with no Body
  struct Case {
    const char* what;
    std::string object;
    const char* expected;  // in the message, after the object's name
  };
  // Each object leaves out or breaks one thing. The child "M" fills the cannon's other references,
  // so the message can only be about the field under test.
  const Case cases[] = {
      {"a cannon without its barrel",
       R"({"name":"BadCannon","components":[{"type":"Jov_CannonController","CannonPosition":"#m","Cursor":"#m"}],
          "children":[{"name":"M","id":"m"}]})",
       "Jov_CannonController: CannonDir is not set"},
      {"a cannon without its cursor",
       R"({"name":"BadCannon","components":[{"type":"Jov_CannonController","CannonPosition":"#m","CannonDir":"#m"}],
          "children":[{"name":"M","id":"m"}]})",
       "Jov_CannonController: Cursor is not set"},
      {"a sliding cannon with nothing to slide", R"({"name":"BadCannon","components":[{"type":"Jov_MovableCannon"}]})",
       "Jov_MovableCannon: CannonObject is not set"},
      {"a click gun whose template does not resolve", R"({"name":"BadCannon","components":[{"type":"Player",
          "Bullet":"@NoSuchShot","GunEnd":"#e"}],"children":[{"name":"E","id":"e"}]})",
       "Player.Bullet: no template named 'NoSuchShot'"},
      {"a click gun whose template has no body", R"({"name":"BadCannon","components":[{"type":"Player",
          "Bullet":"@Hollow","GunEnd":"#e"}],"children":[{"name":"E","id":"e"}]})",
       "Player: Bullet's Body is not set"},
      {"a click gun without its muzzle", R"({"name":"BadCannon","components":[{"type":"Player","Bullet":"@Laser"}]})",
       "Player: GunEnd is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // The second argument is the file name the loader reports. No manager is needed, because the
      // load is expected to fail before a frame runs.
      w.load(std::string(R"({"objects":[)") + kCamera + "," + c.object + "]}", "levels/Bad.json");
      // Reached only when the load did not throw. An exception of another type is not caught here
      // and fails the test by itself.
      ADD_FAILURE() << "the file was accepted";
    } catch (const LoadError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("levels/Bad.json"), std::string::npos) << "names the file: " << m;
      EXPECT_NE(m.find("BadCannon"), std::string::npos) << "names the object: " << m;
      EXPECT_NE(m.find(c.expected), std::string::npos) << "names the component and field: " << m;
    }
  }
}

TEST_F(CannonVariants, AGunVariantBuiltInCodeWithoutItsObjectsSaysSoOnceAndStaysIdle) {
  load("");
  SceneObject& o = w->createObject("CodeCannon");
  // Components added in code do not pass the scene loader's checks, so the missing references come
  // to light only when the components run.
  o.addComponent<Jov_CannonController>();
  o.addComponent<Jov_MovableCannon>();
  o.addComponent<Player>();
  w.pointerDown(screenOf({1, 1}));
  // Three frames, so a message repeated every frame would be counted three times and not once.
  w.step(3);
  EXPECT_EQ(w.log().count("Jov_CannonController on 'CodeCannon': CannonPosition is not set (the mount)"), 1)
      << w.log().entries().size();
  EXPECT_EQ(w.log().count("Jov_MovableCannon on 'CodeCannon': CannonObject is not set"), 1);
  EXPECT_EQ(w.log().count("Player on 'CodeCannon': Bullet is not set"), 1);
  EXPECT_TRUE(gm().ShootLaser == false) << "an idle cannon takes no request";
}

}  // namespace
}  // namespace rc::test
