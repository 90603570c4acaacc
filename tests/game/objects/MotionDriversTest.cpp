// The motion drivers through the real engine frame: the oscillators follow the level time (also when made late),
// the tangent stays finite at its poles, the spinner turns in place, the tweened mover hands the scene's move to
// the tween mover, the gyroscope follower with and without a gyroscope, and the self-hiding hints.
#include <cmath>
#include <string>

#include "game/objects/Jov_DeactiveAfterTime.h"
#include "game/objects/Jov_Paralax.h"
#include "game/objects/Jov_ShoThis.h"
#include "game/objects/Jov_Tan.h"
#include "game/objects/Jov_TrignometricMovement.h"
#include "game/objects/Jov_TrignometricRotation.h"
#include "game/objects/Jov_TrignometricScale.h"
#include "game/objects/Jov_move.h"
#include "game/objects/MoveTo.h"
#include "platform/fx/Easing.h"
#include "platform/fx/TweenSystem.h"
#include "platform/ui/Text.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// Gives the tests the level clock, from which they work out the values they expect. Reading the
// clock and not counting frames keeps the expected phase equal to the time the drivers see.
class MotionDrivers : public ObjectsTest {
protected:
  double levelTime() { return w->clock().timeSinceLevelLoad(); }
};

// Each oscillator added 1.5 s into the level drives its property from the level time's phase at once, not from
// a phase of zero; it swings around the value it had when it started.
TEST_F(MotionDrivers, AnOscillatorCreatedLateStartsAtTheLevelTimesPhase) {
  enum Which { Move, Rotate, Scale };
  for (Which which : {Move, Rotate, Scale}) {
    SCOPED_TRACE(which);
    // The object is loaded bare. A driver written into the scene would start with the level, and
    // its own age could not be told from the level time.
    level(R"({"name":"Swinger","position":[1,2,0]})", 0);
    w.step(90);
    rc::SceneObject& o = must("Swinger");
    rc::Vec3 before;
    switch (which) {
      case Move: {
        // The fields are filled in before the next step, in which the component starts and takes
        // its base. This holds for all three drivers here.
        auto& c = o.addComponent<Jov_TrignometricMovement>();
        c.Distance = {2, 0, 0};
        c.MovementFrequency = {1, 0, 0};
        before = o.placement().position();
        break;
      }
      case Rotate: {
        auto& c = o.addComponent<Jov_TrignometricRotation>();
        c.AngleLimit = {0, 0, 30};
        c.RotationFrequency = {0, 0, 1};
        before = {0, 0, 0};
        break;
      }
      case Scale: {
        auto& c = o.addComponent<Jov_TrignometricScale>();
        c.ScaleLimit = {0.5f, 0, 0};
        c.ScaleFrequency = {1, 0, 0};
        before = o.placement().localScale();
        break;
      }
    }
    // One step has to both start the driver and apply the phase, so a driver that waited a frame
    // before moving would fail.
    w.step();
    const double T = levelTime();
    ASSERT_GT(T, 1.4) << "made well into the level";
    // After 91 frames T is about 1.517 and its sine about 0.998. The position should then be near
    // 1 + 2 × 0.998 = 2.997, the angle near 29.9 degrees and the scale near 1.499.
    const float s = static_cast<float>(std::sin(T));
    switch (which) {
      case Move:
        EXPECT_NEAR(o.placement().position().x, before.x + 2 * s, 1e-3f) << "base + sin(T) × distance";
        EXPECT_NEAR(o.placement().position().y, 2, 1e-5f) << "a zero frequency keeps the base";
        EXPECT_NEAR(o.getComponent<Jov_TrignometricMovement>()->startPosition.x, 1, 1e-5f) << "base at start";
        break;
      case Rotate:
        EXPECT_NEAR(o.placement().rotation().zDegrees(), 30 * s, 1e-2f) << "sin(T) × 30° from the start angle";
        break;
      case Scale:
        EXPECT_NEAR(o.placement().localScale().x, 1 + 0.5f * s, 1e-4f) << "base scale + sin(T) × limit";
        EXPECT_NEAR(o.getComponent<Jov_TrignometricScale>()->StartRotation.x, 1, 1e-5f) << "the scale as base";
        break;
    }
    // Guards the test itself: if the wait were changed so that the sine came near zero, the checks
    // above would also accept a driver that ignores the level time.
    EXPECT_GT(std::fabs(s), 0.9f) << "the phase is far from zero: a start-relative phase would give about 0";
    (void)before;
  }
}

// Near its pole the tangent wants an infinite position; the object goes far out, stays finite, and the world's
// physics goes on (a body on the mover and a falling crate beside it).
TEST_F(MotionDrivers, TheTangentAtItsPoleGoesFarButStaysFiniteAndPhysicsGoesOn) {
  level(R"({"name":"Runner","position":[0,0,0],"components":[{"type":"Body","bodyType":"kinematic"},
             {"type":"BoxCollider","size":[1,1]},
             {"type":"Jov_Tan","Distance":[1,0,0],"MovementFrequency":[3.14159265358979,0,0]}]},
           {"name":"Crate","position":[5,0,0],"components":[{"type":"Body"},{"type":"BoxCollider","size":[1,1]}]})",
        0);
  // T × π reaches π/2 at T = 0.5 s: frame 30 at 60 frames per second.
  float farthest = 0;
  bool wentPositive = false, cameBackNegative = false;
  // Runs 15 frames past the pole, so both sides of it are seen.
  for (int f = 1; f <= 45; ++f) {
    w.step();
    const float x = must("Runner").placement().position().x;
    // Fatal, so the run stops at the first bad frame and names it; later frames would only repeat
    // the failure.
    ASSERT_TRUE(std::isfinite(x)) << "frame " << f;
    ASSERT_LE(std::fabs(x), 1000.0f) << "held to the bound, frame " << f;
    farthest = std::max(farthest, std::fabs(x));
    // One frame before the pole the tangent is tan(87°), about 19, and one frame after it about
    // -19, so 10 is passed on both sides. The pole frame itself counts for neither flag when the
    // time is exactly 0.5.
    if (levelTime() < 0.5 && x > 10) wentPositive = true;
    if (levelTime() > 0.5 && x < -10) cameBackNegative = true;
  }
  // Only the pole frame can bring this about, as its neighbours reach only about 19. It shows that
  // the value is limited there and that the frame is not simply skipped.
  EXPECT_GT(farthest, 500.0f) << "at the pole the object is far out of the view";
  EXPECT_TRUE(wentPositive) << "runs off to one side before the pole";
  EXPECT_TRUE(cameBackNegative) << "and comes back from the other side";
  const float crateY = must("Crate").placement().position().y;
  EXPECT_LT(crateY, -1.0f) << "the world kept stepping: the crate fell";
  EXPECT_TRUE(std::isfinite(must("Runner").getComponent<rc::Body>()->position().x)) << "the body's pose is finite";
  // Moves on to about 1.75 s, where the tangent is close to -1 and changes slowly enough for the
  // small tolerance.
  w.stepSeconds(1);
  EXPECT_NEAR(must("Runner").placement().position().x, std::tan(levelTime() * 3.14159265358979), 1e-2f)
      << "away from the pole it follows the tangent again";
}

TEST_F(MotionDrivers, TheSpinnerTurnsAboutItsOwnAxesInPlace) {
  level(R"({"name":"Blade","position":[3,1,0],"rotation":[0,0,10],
            "components":[{"type":"Jov_move","RotationSpeed":[0,0,90]}]})",
        0);
  w.stepSeconds(1);
  // One frame turns the blade by 1.5 degrees, so a tolerance of 0.5 still notices a single frame
  // too many or too few.
  EXPECT_NEAR(must("Blade").placement().rotation().zDegrees(), 100, 0.5f) << "90°/s for 1 s from 10°";
  EXPECT_EQ(must("Blade").placement().position(), rc::Vec3(3, 1, 0)) << "it does not move";
}

TEST_F(MotionDrivers, TheTweenedMoverRunsTheScenesMoveWithItsCurveLoopAndCoordinates) {
  struct Case {
    const char* fields;  // the MoveTo's fields after "type"
    double at;           // seconds after start
    rc::Vec3 expected;   // world position then
  };
  // Halfway through, the linear move has covered 2 of 4 units, but the quadratic one only 0.5 ×
  // 0.5 × 4 = 1. PingPong at 1.5 s is halfway back. Loop type 1 at 1.25 s is a quarter into a new
  // run, so x is 1; going back would give 3. Once stays at its target. The local move ends at 10 +
  // 1 = 11.
  const Case cases[] = {
      {R"("MovePos":[4,0,0],"TimeToCompleteTween":1,"easetype":"Linear")", 0.5, {2, 0, 0}},
      {R"("MovePos":[4,0,0],"TimeToCompleteTween":1)", 0.5, {1, 0, 0}},  // the default curve: quadratic ease-in
      {R"("MovePos":[4,0,0],"TimeToCompleteTween":1,"easetype":21,"looptype":"PingPong")", 1.5, {2, 0, 0}},
      {R"("MovePos":[4,0,0],"TimeToCompleteTween":1,"easetype":"Linear","looptype":1)", 1.25, {1, 0, 0}},
      {R"("MovePos":[4,0,0],"TimeToCompleteTween":1,"looptype":"Once")", 3, {4, 0, 0}},
      {R"("MovePos":[1,2,0],"isLocal":true,"TimeToCompleteTween":0.5)", 1, {11, 2, 0}},  // under a parent at x 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    level(std::string(R"({"name":"Holder","position":[10,0,0],"children":[]},
             {"name":"Mover","components":[{"type":"MoveTo",)") +
              c.fields + "}]}",
          0);
    rc::SceneObject& m = must("Mover");
    // Done before the first step, because the mover starts in that step and a local target depends
    // on the parent it has by then.
    if (std::string(c.fields).find("isLocal") != std::string::npos) m.setParent(&must("Holder"), false);
    // Taken before the step that starts the move, so that frame counts as part of the elapsed
    // time.
    const double started = levelTime();
    w.step();  // the mover starts and hands the move over; the move runs from this frame on
    while (levelTime() - started < c.at - 1e-6) w.step();
    rc::Vec3 p = m.placement().position();
    // A linear move of 4 units in one second covers about 0.067 per frame, so this tolerance does
    // not hide a move that is one frame off.
    EXPECT_NEAR(p.x, c.expected.x, 0.05f);
    EXPECT_NEAR(p.y, c.expected.y, 0.05f);
  }
}

TEST_F(MotionDrivers, TheTweenedMoverReadsEveryCurveByNameAndNumberAndRefusesAMissingTarget) {
  for (const auto& [curve, number] : rc::easeNames()) {
    // The same curve is written once as a quoted name and once as a bare number, and both have to
    // load as the same value.
    for (const std::string& value : {"\"" + curve + "\"", std::to_string(number)}) {
      level(R"({"name":"Mover","components":[{"type":"MoveTo","MovePos":[1,0,0],"easetype":)" + value + "}]}", 0);
      // Read straight after loading, without a step, so this checks how the field is read and not
      // how the move runs.
      EXPECT_EQ(static_cast<int>(comp<MoveTo>("Mover").easetype), number) << value;
    }
  }
  // Also keeps the loop above from passing on a list that is empty or has lost entries.
  EXPECT_EQ(rc::easeNames().size(), 33u) << "all 33 curves are offered";
  // Only a LoadError is caught, so an exception of another type still fails the test. The message
  // has to name both the object and the field, which is what someone needs to find the mistake in
  // a scene.
  try {
    level(R"({"name":"LostMover","components":[{"type":"MoveTo","TimeToCompleteTween":2}]})", 0);
    ADD_FAILURE() << "a MoveTo without its target was accepted";
  } catch (const rc::LoadError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("LostMover"), std::string::npos) << what;
    EXPECT_NE(what.find("MoveTo.MovePos: not set"), std::string::npos) << what;
  }
}

TEST_F(MotionDrivers, TheGyroscopeFollowerMovesIntoItsContainerAndFollowsTheAttitudeOnlyWithAGyroscope) {
  for (bool gyro : {false, true}) {
    SCOPED_TRACE(gyro ? "with a gyroscope" : "without");
    const rc::Quat attitude = rc::Quat::fromZ(30);
    // Set before the level loads, because the follower decides at its start whether there is a
    // gyroscope.
    w->input().setGyro(gyro, attitude);
    level(R"({"name":"Backdrop","position":[2,1,0],"components":[{"type":"Jov_Paralax","texts":"#label"}]},
             {"name":"Label","id":"label","components":[{"type":"Text"}]})",
          0);
    // Drops the lines written while loading, so the message checked below must come from the two
    // steps.
    w.log().clear();
    w.step(2);
    rc::SceneObject& b = must("Backdrop");
    auto& p = *b.getComponent<Jov_Paralax>();
    // Fatal because the following lines use the parent directly.
    ASSERT_NE(b.parent(), nullptr) << "moved into its container";
    EXPECT_EQ(b.parent()->name(), "camera container");
    EXPECT_EQ(p.Cameraobject.get(), b.parent());
    EXPECT_NEAR(b.parent()->placement().position().x, 2, 1e-5f) << "the container is made where the follower was";
    EXPECT_EQ(p.gyroEnabled, gyro);
    EXPECT_TRUE(w.log().contains(std::string("gyroscope supported: ") + (gyro ? "true" : "false")));
    const std::string& shown = comp<rc::Text>("Label").text;
    // The expected text is made from the rotation the object has now, so a text left over from an
    // earlier frame with another rotation would differ.
    EXPECT_EQ(shown, Jov_Paralax::rotationText(b.placement().localRotation())) << "the text follows every frame";
    if (gyro) {
      rc::Quat want = attitude * rc::Quat{0, 0, 1, 0};
      // A quaternion and its negative describe the same rotation, so the two are compared by the
      // size of their dot product, which is 1 when the rotations agree. The container's rotation
      // is compared in the same way below.
      rc::Quat got = b.placement().localRotation();
      EXPECT_NEAR(std::fabs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 1, 1e-4f)
          << "local rotation = attitude × rot";
      EXPECT_EQ(p.rot, (rc::Quat{0, 0, 1, 0}));
      rc::Quat box = b.parent()->placement().rotation(), turned = rc::Quat::euler({90, 90, 0});
      EXPECT_NEAR(std::fabs(box.x * turned.x + box.y * turned.y + box.z * turned.z + box.w * turned.w), 1, 1e-4f)
          << "the container turned to (90, 90, 0)";
    } else {
      EXPECT_EQ(b.placement().localRotation(), rc::Quat::identity()) << "idle";
      EXPECT_EQ(p.rot, (rc::Quat{0, 0, 0, 0})) << "rot untouched";
      // Being moved under the container must not shift the object: it stays at x = 2 in the world.
      EXPECT_NEAR(b.placement().position().x, 2, 1e-5f) << "world placement kept";
    }
  }
  // The last pass left the gyroscope on, so it is switched off again here.
  w->input().setGyro(false);
}

TEST_F(MotionDrivers, DeactiveAfterTimeHidesOnlyOnceTIsAboveTheThreshold) {
  struct Case {
    float t;
    bool hidden;
  };
  // A value equal to the threshold of 1 does not hide the object; 1.01 does.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{1.01f, true}}) {
    SCOPED_TRACE(c.t);
    level(R"({"name":"Hint","components":[{"type":"Jov_DeactiveAfterTime"}]})", 0);
    rc::SceneObject& h = must("Hint");
    EXPECT_EQ(h.getComponent<Jov_DeactiveAfterTime>()->Timetodeactive, 1) << "default threshold";
    // The test writes t itself. Ten seconds then pass, and the case that starts at 0 still shows
    // the object, so elapsed time alone does not raise it.
    h.getComponent<Jov_DeactiveAfterTime>()->t = c.t;
    w.stepSeconds(10);
    EXPECT_EQ(!h.activeSelf(), c.hidden) << "nothing advances t by itself";
  }
}

TEST_F(MotionDrivers, ShoThisShowsOnlyInItsLevelByBuildIndexAndHidesAtTheFirstRelease) {
  // The component compares its number with the build index of the active scene, so a scene with a
  // known index has to be loaded.
  ASSERT_TRUE(w->loadSceneNow("Level2"));
  const int here = w->activeSceneIndex();
  ASSERT_EQ(here, 3) << "Level2 is build index 3";
  for (int levelNo : {0, 2, 3, 4}) {
    SCOPED_TRACE(levelNo);
    rc::SceneObject& hint = w->createObject("Hint" + std::to_string(levelNo));
    // Kept inactive while the component is added, since on an active object the check could run
    // before levelNo is set.
    hint.setActive(false);
    hint.addComponent<Jov_ShoThis>().levelNo = levelNo;
    hint.setActive(true);  // enabled: the check runs now
    EXPECT_EQ(hint.activeSelf(), levelNo == here) << "shown only in its own level";
  }
  // Of the four objects only the one numbered 3 is still shown, so it is the one left to test the
  // release on.
  rc::SceneObject* shown = w->find("Hint3");
  ASSERT_NE(shown, nullptr);
  w.step(5);
  EXPECT_TRUE(shown->activeSelf()) << "stays up until a release";
  // Pressing and releasing are stepped separately, to show that the release hides the hint and the
  // press does not.
  w.pointerDown({100, 100});
  w.step(3);
  EXPECT_TRUE(shown->activeSelf()) << "a finger held is not a release";
  w.pointerUp({100, 100});
  w.step();
  EXPECT_FALSE(shown->activeSelf()) << "the first release hides it";
}

}  // namespace
}  // namespace objects_test
