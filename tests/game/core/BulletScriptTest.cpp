// The projectile: its lifetime, what its contacts and its overlap probe do, how it spends its shot, and the
// rebound and holder beside it. Shots leave the gun at (-6, 0) toward the origin along y ≈ 0.07.
#include <gtest/gtest.h>

#include "game/core/BulletScript.h"
#include "game/core/Jov_InGameUI.h"
#include "game/core/PlayerControl.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/ui/Text.h"
#include "tests/game/core/CoreFixture.h"

namespace rc::test {
namespace {

// Reads the old level's manager while the level is torn down: made after the projectiles, it is torn down after
// them, before any memory of the old scene is freed.
class ShotWatcher : public Component {
public:
  // Raw pointer to the old level's manager. It has to be set before the scene change, because
  // afterwards a search by type finds the new level's manager.
  GameManager* manager = nullptr;
  int* seen = nullptr;
  // Copies the count out through the pointer, since the manager itself cannot be read any more
  // once the change of level is finished.
  void onDestroy() override { *seen = manager->currentShot; }
};

// Fixture for one gun, one line of fire and whatever a test puts in the way. Tests write the scene
// file first, then start the world, then fire. fireOne() does the last two together, and fire() is
// for tests that need something between them.
class Projectile : public CoreFixture {
public:
  SceneObject* laser() {
    // A fired projectile is a root object named "Laser". One already marked for destruction is
    // skipped, so a shot that has just ended does not count as the live one.
    for (SceneObject* r : e().roots())
      if (r->name() == "Laser" && !r->pendingDestroy()) return r;
    return nullptr;
  }
  // Starts the level and fires one shot at the origin; returns the projectile.
  SceneObject* fireOne() {
    // Builds a new world, so anything that holds the previous engine or its objects must not be
    // used after this call.
    start();
    return fire();
  }
  SceneObject* fire() {
    // One frame runs before the request is set, and the next lets the gun take it. A call
    // therefore costs two frames, and the returned shot has existed for one frame at most.
    step();
    gm()->ShootLaser = true;
    step();
    return laser();
  }
  std::string level(const std::string& extra) {
    // A comma is put before `extra` without a check, so it must hold at least one object; an empty
    // string would leave a dangling comma in the JSON.
    return std::string(kCamera) + "," + manager() + "," + gun() + "," + extra;
  }
  // A static block across the line of fire at x = 1.
  static std::string block(const std::string& name, const std::string& more = "") {
    // `more` lands inside the components array straight after the collider, so it must begin with
    // its own comma. The collider spans x 0.5 to 1.5 and y -2 to 2, which covers the line of fire.
    return R"({"name":")" + name + R"(","position":[1,0,0],"components":[{"type":"BoxCollider","size":[1,4]})" + more +
           "]}";
  }
  std::string counterText() { return e().findObjectOfType<Jov_InGameUI>()->LaserCountText->text; }
};

TEST_F(Projectile, AProjectileThatHitsNothingExpiresOnTheFirstFrameItIsOlderThanThreeSeconds) {
  scene(level(enemy()));
  // The Ref turns false once the object is destroyed, which is what lets the loop below use it as
  // its condition.
  Ref<SceneObject> shot = fireOne();
  ASSERT_TRUE(shot) << "fired";
  auto* bullet = shot->getComponent<BulletScript>();
  EXPECT_FLOAT_EQ(bullet->deactivateTime, 3) << "the template keeps the default lifetime";
  float lastAge = 0;
  while (shot) {
    EXPECT_EQ(gm()->currentShot, 3) << "not spent while it flies";
    // Read before the step, so after the loop it holds the age at the last frame the projectile
    // survived. An age of 2.99 passes both checks below at 60 frames a second: it is at most 3,
    // and one more frame makes it about 3.007.
    lastAge = shot->getComponent<BulletScript>()->currenttime;
    step();
  }
  EXPECT_LE(lastAge, 3.0f) << "it was still there at an age of at most 3 s";
  EXPECT_GT(lastAge + world->frameTime(), 3.0f) << "and gone in the frame its age passed 3 s";
  // The level data gives Level1 three shots, so one spent shot leaves two.
  EXPECT_EQ(gm()->currentShot, 2) << "spent when destroyed";
}

TEST_F(Projectile, ContactsActByTheOtherObjectsName) {
  struct Case {
    const char* name;
    bool projectileEnds;
    bool targetStaysOn;
    int effects;
  };
  // "WoodenBox (2)" must act like "Box", so a comparison with the whole name would fail here.
  // "BulletDestroyer" separates ending the projectile from removing the target, and "Wall" is the
  // case where neither happens.
  const Case cases[] = {
      {"Box", true, false, 1},
      {"WoodenBox (2)", true, false, 1},
      {"BulletDestroyer", true, true, 0},
      {"Wall", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites the Level1 file, and fireOne() builds a new world from it, so counts and
    // effects do not carry over between cases.
    scene(level(block(c.name) + "," + enemy()));
    Ref<SceneObject> shot = fireOne();
    // Taken right after the shot, while the target is still on. The later checks go through this
    // reference because a search by name would miss a target that has been switched off.
    Ref<SceneObject> target = e().find(c.name);
    // 5 units at 60 per second: the contact comes within a few frames.
    for (int i = 0; i < 8 && shot; ++i) step();
    EXPECT_EQ(!shot, c.projectileEnds) << "whether the contact ends the projectile";
    ASSERT_TRUE(target) << "a target is switched off at most, never destroyed";
    EXPECT_EQ(target->activeSelf(), c.targetStaysOn) << "a Box is switched off";
    EXPECT_EQ(countNamed("BoxDestroyEffect"), c.effects) << "the box effect where the box was";
    if (c.projectileEnds) {
      EXPECT_EQ(gm()->currentShot, 2) << "the ended projectile spent its shot";
    }
    if (c.effects) {
      SceneObject* fx = e().find("BoxDestroyEffect");
      ASSERT_NE(fx, nullptr) << "the effect is live";
      EXPECT_EQ(fx->placement().position(), (Vec3{1, 0, 0})) << "at the box's position";
    }
  }
}

TEST_F(Projectile, DetonatorsAndBarrelsGoOffAndAnObjectNamedForBothGetsBothActions) {
  struct Case {
    const char* what;
    const char* targetName;
    std::string target;  // what stands in the line of fire at x = 1
    // At (1, 0) the barrel stands in the line of fire itself. At (3, 3) it is out of reach, so it
    // can go off only through the detonator that was hit.
    float barrelX, barrelY;
    bool projectileEnds;
    bool targetStaysOn;
  };
  // Starts with a comma because block() splices it in after the collider.
  const std::string expbutt = R"(,{"type":"Expbutt"})";
  const Case cases[] = {
      {"a barrel's collider", "", "", 1, 0, true, true},
      {"a detonator", "DetonatorExpButt", block("DetonatorExpButt", expbutt), 3, 3, false, true},
      {"a box that is a detonator", "BoxExpButt", block("BoxExpButt", expbutt), 3, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The body sits on the barrel's root and the collider on the child "BarrelExplosive". The
    // child "Intact" is what the test watches: it is switched off when the barrel goes off.
    const std::string barrel = R"({"name":"Barrel","position":[)" + std::to_string(c.barrelX) + "," +
                               std::to_string(c.barrelY) + R"(,0],"components":[{"type":"Body","bodyType":"kinematic"},
        {"type":"newexplosion","explosinefect":"@ExplosionEffect"}],"children":[{"name":"Intact"},
        {"name":"BarrelExplosive","components":[{"type":"BoxCollider","size":[0.8,1.4]}]}]})";
    // The target brings its own comma, so the case without a target does not leave two commas in a
    // row.
    scene(level(barrel + "," + (c.target.empty() ? "" : c.target + ",") + enemy()));
    Ref<SceneObject> shot = fireOne();
    SceneObject* intact = e().find("Intact");
    ASSERT_NE(intact, nullptr) << "the barrel starts intact";
    // Stops at the frame in which the barrel goes off, so the checks below see the state right
    // after the hit.
    for (int i = 0; i < 8 && intact->activeSelf(); ++i) step();
    EXPECT_FALSE(intact->activeSelf()) << "the hit set the barrel off";
    EXPECT_EQ(countNamed("ExplosionEffect"), 1) << "with its effect";
    EXPECT_EQ(!shot, c.projectileEnds) << "whether the projectile ended";
    if (!c.target.empty()) {
      // The box that is a detonator is switched off by now, so the search has to include inactive
      // objects.
      SceneObject* target = e().findIncludingInactive(c.targetName);
      ASSERT_NE(target, nullptr) << "the target is still there";
      EXPECT_EQ(target->activeSelf(), c.targetStaysOn) << "a Box is switched off as well";
    }
  }
}

TEST_F(Projectile, ABoxEndsTheProjectileInTheSameFrameItIsRemoved) {
  scene(level(block("Box") + "," + enemy()));
  Ref<SceneObject> shot = fireOne();
  Ref<SceneObject> box = e().find("Box");
  // The projectile is checked before each step. If it ended a frame earlier than the box, the
  // assertion would fail; if it missed the box, its expiry would end the loop the same way.
  while (box->activeSelf()) {
    ASSERT_TRUE(shot) << "the projectile lives until the box goes";
    step();
  }
  EXPECT_FALSE(shot) << "box off and projectile gone after the same frame";
}

TEST_F(Projectile, ABounceBackIntoTheGunLosesTheLevel) {
  scene(level(block("Wall") + "," + enemy()));
  start();
  // The log keeps a pointer to the engine, so it is made after start(), and the shot comes from
  // fire(). fireOne() would build another world and leave the log with the old engine.
  OutcomeLog outcomes(e());
  Ref<SceneObject> shot = fire();
  ASSERT_TRUE(shot) << "fired";
  SceneObject* gunObject = &e().findObjectOfType<PlayerControl>()->object();
  // The way to the wall and back is about a dozen units, or a dozen frames at 60 units per second;
  // 40 frames leave room for a slower return.
  for (int i = 0; i < 40 && gunObject->activeSelf(); ++i) step();
  EXPECT_FALSE(gunObject->activeSelf()) << "the returning projectile switched the gun off";
  EXPECT_FALSE(outcomes.overs.empty()) << "and lost the level";
  step();
  EXPECT_TRUE(e().findIncludingInactive("GameOverPanel")->activeSelf()) << "the loss panel is shown";
  size_t overs = outcomes.overs.size();
  step(5);
  EXPECT_EQ(outcomes.overs.size(), overs) << "a switched-off gun raises nothing more";
}

TEST_F(Projectile, ThroughAStickmanItFliesAsATriggerKillsItAndTheLastShotInFlightStillWins) {
  // A budget of one makes this the last shot. It is written before start(), which loads the level
  // that uses the data.
  shots(1);
  // A one-part ragdoll in the line of fire: a posed, kinematic trigger part on layer 6 "Enemy".
  const std::string ragdoll = R"({"name":"Ragdoll","tag":"Enemy","position":[0,0,0],
      "components":[{"type":"EnemyCharacter","bodypart":["#part"]}],
      "children":[{"name":"EnemyTorso","id":"part","layer":6,"position":[0,0.07,0],"components":[
        {"type":"Body","bodyType":"kinematic"},{"type":"BoxCollider","size":[0.4,2],"isTrigger":true}]}]})";
  scene(level(ragdoll));
  start();
  OutcomeLog outcomes(e());
  Ref<SceneObject> shot = fire();
  ASSERT_TRUE(shot) << "fired";
  // Collects the flag over the frames up to the kill, because the collider turns solid again later
  // and a single late look would miss it.
  bool wasTrigger = false;
  while (gm()->StickManCount > 0 && shot) {
    step();
    if (shot) wasTrigger = wasTrigger || shot->getComponent<CircleCollider>()->isTrigger();
  }
  EXPECT_EQ(gm()->StickManCount, 0) << "the stickman was killed";
  ASSERT_TRUE(shot) << "the projectile flies on";
  EXPECT_TRUE(wasTrigger) << "it went through the part as a trigger";
  // Twenty frames at 60 units per second carry the projectile about 20 units, well clear of a part
  // 0.4 wide.
  step(20);
  ASSERT_TRUE(shot) << "still in flight";
  EXPECT_FALSE(shot->getComponent<CircleCollider>()->isTrigger()) << "solid again once clear of the part";
  EXPECT_FALSE(outcomes.completes.empty()) << "won while the last projectile is in flight";
  EXPECT_EQ(gm()->currentShot, 1) << "its shot is not spent yet";
  EXPECT_EQ(counterText(), "1") << "the counter shows it as available";

  // Frame of the first win. Sixty frames later at 60 frames a second gives exactly 1.0 s, and the
  // tolerance of 0.02 allows about one frame either way.
  const uint64_t wonAt = outcomes.completes.front();
  SceneObject* panel = e().findIncludingInactive("LevelCompletePanel");
  while (!panel->activeSelf()) step();
  EXPECT_NEAR(static_cast<double>(e().frameCount() - wonAt) * world->frameTime(), 1.0, 0.02)
      << "the completion panel comes 1 s after the win";
  while (shot) step();
  step();  // the counter is written on the UI's next step
  EXPECT_EQ(counterText(), "0") << "the shot is spent when the projectile goes";
  EXPECT_TRUE(panel->activeSelf()) << "and the level stays won";
}

TEST_F(Projectile, LeavingTheLevelSpendsTheShotsOfFlyingProjectilesOnTheOldManager) {
  scene(level(enemy()));
  start();
  step();
  // The gun has no cooldown here, so requests set on consecutive frames each fire a shot.
  gm()->ShootLaser = true;
  step();
  gm()->ShootLaser = true;
  step();
  ASSERT_EQ(gm()->currentShot, 3) << "two projectiles in flight, nothing spent";
  int seen = 0;
  auto& watcher = e().createObject("Watcher").addComponent<ShotWatcher>();
  watcher.manager = gm();
  watcher.seen = &seen;
  // The message asks for the restart, and the step after it tears the old level down. Two
  // projectiles in flight take the old count from 3 to 1.
  e().sendMessage("InGameUI", "Restart");
  step();
  EXPECT_EQ(seen, 1) << "each flying projectile lowered the old manager's count as the level went";
  EXPECT_EQ(gm()->currentShot, 3) << "the new level starts with its full budget";
}

TEST_F(Projectile, AnOverlappedDestroyerEndsItOnlyWhenItsLayerIsProbed) {
  struct Case {
    int layer;
    bool ends;
  };
  // The same trigger is used twice and only its layer differs: on 9 the projectile's probe finds
  // it, on 0 the projectile flies through.
  for (Case c : {Case{9, true}, Case{0, false}}) {
    SCOPED_TRACE(c.layer);
    scene(level(R"({"name":"Destroyer","layer":)" + std::to_string(c.layer) +
                R"(,"position":[-1,0,0],"components":[{"type":"BoxCollider","size":[1,4],"isTrigger":true}]},)" +
                enemy()));
    Ref<SceneObject> shot = fireOne();
    step(8);
    EXPECT_EQ(!shot, c.ends) << "a trigger makes no contact: only the probe can end it";
  }
}

TEST_F(Projectile, AReboundSwallowsTheProjectileSpendsItsShotAndEmitsItsTemplate) {
  // The file name is what "@Spark" refers to, while the object inside is called "Emitted", so the
  // test looks for that name. The file must exist before the world starts.
  templateFile("Spark", R"({"name":"Emitted"})");
  // Turned by 45 degrees so that an emitted object left at its default rotation would fail the
  // check.
  scene(level(R"({"name":"Rebound","position":[0,0,0],"rotation":[0,0,45],"components":[
      {"type":"BoxCollider","size":[1,4],"isTrigger":true},{"type":"Jov_ReboundScript","Poolname":"@Spark"}]},)" +
              enemy()));
  Ref<SceneObject> shot = fireOne();
  for (int i = 0; i < 10 && shot; ++i) step();
  EXPECT_FALSE(shot) << "swallowed";
  EXPECT_EQ(gm()->currentShot, 2) << "its shot is spent";
  SceneObject* emitted = e().find("Emitted");
  ASSERT_NE(emitted, nullptr) << "the template was emitted";
  EXPECT_EQ(emitted->placement().position(), (Vec3{0, 0, 0})) << "at the rebound's position";
  EXPECT_NEAR(emitted->placement().rotation().zDegrees(), 45, 1e-3) << "with its rotation";
}

TEST_F(Projectile, AHitOnAButtonReleasesTheHeldBody) {
  // The held body stands at (3, 3), away from the line of fire, so it can be released only through
  // the button's `obj` reference and not by a contact of its own.
  scene(level(block("Button", R"(,{"type":"Butt","obj":"#held"})") + R"(,{"name":"Held","id":"held",
      "position":[3,3,0],"components":[{"type":"Body","bodyType":"kinematic"},{"type":"CircleCollider"}]},)" +
              enemy()));
  Ref<SceneObject> shot = fireOne();
  Body* held = e().find("Held")->getComponent<Body>();
  EXPECT_TRUE(held->isKinematic()) << "held until hit";
  step(8);
  EXPECT_FALSE(held->isKinematic()) << "the hit made it dynamic";
  EXPECT_TRUE(shot) << "a button does not end the projectile";
}

}  // namespace
}  // namespace rc::test
