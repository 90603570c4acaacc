// Aiming and firing: the touch on the shoot area moves the aim point, every release asks for a shot and the
// gameplay ad, and the gun fires one projectile per request when the cooldown has passed and shots are left.
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/BulletScript.h"
#include "game/core/PlayerControl.h"
#include "game/core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Body.h"
#include "platform/render/PolylineDrawer.h"
#include "tests/game/core/CoreFixture.h"

namespace rc::test {
namespace {

// Drives the gun from both ends: some tests press and release on the screen, others set ShootLaser
// and CursorPos on the manager directly and leave the touch out. Either way the request is a flag
// that the gun reads on its step, so a release seen in one frame fires in the next, and tests step
// once more before they count projectiles. The shot count drops when a projectile is destroyed,
// not when it is fired, which is why it stays unchanged while shots fly. Cooldown tests measure in
// level time.
class Firing : public CoreFixture {
public:
  // A projectile is a root object named "Laser". One already marked for destruction is left out
  // although it may still be listed among the roots, so the result holds just the shots still in
  // flight.
  std::vector<SceneObject*> projectiles() {
    std::vector<SceneObject*> out;
    for (SceneObject* r : e().roots())
      if (r->name() == "Laser" && !r->pendingDestroy()) out.push_back(r);
    return out;
  }
  // Pointer down and up within one frame interval: a release on the next frame.
  void quickTap(Vec2 worldPoint) {
    // Both events are queued before the next step, so the gun meets a press and a release in the
    // same frame and never sees the pointer held.
    world->pointerDown(screenOf(worldPoint));
    world->pointerUp(screenOf(worldPoint));
  }
  PlayerControl* gunControl() { return e().findObjectOfType<PlayerControl>(); }
};

TEST_F(Firing, TheProjectileLeavesTheMuzzleAtSixtyUnitsPerSecondWhateverTheCursorDistance) {
  // One aim lies near the gun's side of the level and one far out on the other side, so a speed
  // scaled by the distance to the cursor would miss 60 in at least one of them.
  for (Vec3 aim : {Vec3{-1, 0.5f, 0}, Vec3{7, -3, 0}}) {
    SCOPED_TRACE(aim.x);
    scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
    start();
    step();
    // Aim and request are written directly, so the result does not depend on the shoot area or on
    // a touch; one step both turns the gun and fires.
    gm()->CursorPos = aim;
    gm()->ShootLaser = true;
    step();
    auto shots = projectiles();
    ASSERT_EQ(shots.size(), 1u) << "one request, one projectile";
    SceneObject* muzzle = gunControl()->FirePos.get();
    Vec2 dir = muzzle->placement().right().xy();
    Vec2 toCursor = (aim - muzzle->placement().position()).xy().normalized();
    // Both vectors have length 1, so a dot product of 1 means the same direction; -1 would mean
    // the muzzle points away.
    EXPECT_NEAR(Vec2::dot(dir, toCursor), 1, 1e-4) << "the muzzle points at the cursor";
    Vec2 v = shots[0]->getComponent<Body>()->velocity();
    EXPECT_NEAR(v.length(), 60, 1e-3) << "60 units per second";
    EXPECT_NEAR(Vec2::dot(v.normalized(), dir), 1, 1e-4) << "along the muzzle's right axis";
    EXPECT_NEAR(Vec3::distance(shots[0]->placement().position(), muzzle->placement().position()), 0, 1e-4)
        << "spawned at the muzzle";
    EXPECT_FALSE(gm()->ShootLaser) << "the request is used up";
    EXPECT_EQ(gm()->currentShot, 3) << "a shot in flight is not spent yet";
  }
}

TEST_F(Firing, ReleasesOnConsecutiveFramesFireTwoProjectilesWithNoCooldown) {
  // A cooldown of 0 is needed here: with a longer one the second request would wait instead of
  // firing on the next frame.
  scene(std::string(kCamera) + "," + manager() + "," + gun(0) + "," + enemy());
  start();
  step();
  quickTap({2, 1});
  step();
  quickTap({2, 1});
  step();
  // The third step is for the second shot. The first release sets the request in step one; step
  // two fires it and takes the second release; step three fires that one.
  step();
  EXPECT_EQ(projectiles().size(), 2u) << "two releases, two projectiles";
  EXPECT_EQ(gm()->currentShot, 3) << "neither is spent while in flight";
  EXPECT_EQ(hostCalls("ShowADOnPlay"), 2) << "each release asks for the gameplay ad once";
}

TEST_F(Firing, TheCooldownHoldsARequestUntilItHasPassedEvenForTheFirstShot) {
  scene(std::string(kCamera) + "," + manager() + "," + gun(0.5f) + "," + enemy());
  start();
  step();
  // Set once and not renewed in the loop, so the shot that comes later proves that the request was
  // kept.
  gm()->ShootLaser = true;
  while (e().clock().timeSinceLevelLoad() < 0.45) step();
  EXPECT_TRUE(projectiles().empty()) << "level time has not passed the cooldown yet";
  EXPECT_TRUE(gm()->ShootLaser) << "the request waits";
  while (e().clock().timeSinceLevelLoad() < 0.55) step();
  EXPECT_EQ(projectiles().size(), 1u) << "fired as soon as the cooldown passed";
  // The next wait is counted from this moment and not from 0.5: if the shot fell at 0.51, the
  // second is due after 1.01, and the checks come at about 0.96 and 1.06.
  float firedAt = gunControl()->currentFireTime;
  EXPECT_GT(firedAt, 0.5f) << "the shot's level time is kept";
  gm()->ShootLaser = true;
  while (e().clock().timeSinceLevelLoad() < firedAt + 0.45) step();
  EXPECT_EQ(projectiles().size(), 1u) << "the next shot waits for the cooldown after the first";
  while (e().clock().timeSinceLevelLoad() < firedAt + 0.55) step();
  EXPECT_EQ(projectiles().size(), 2u) << "then it fires";
}

TEST_F(Firing, WithOneShotLeftASecondShotInFlightEndsTheCountAtMinusOne) {
  shots(1);
  scene(std::string(kCamera) + "," + manager() + "," + gun(0) + "," + enemy());
  start();
  step();
  // The count is checked when firing but lowered on destruction, so the first shot still counts as
  // available when the second request arrives on the next frame.
  gm()->ShootLaser = true;
  step();
  gm()->ShootLaser = true;
  step();
  EXPECT_EQ(projectiles().size(), 2u) << "the count still held the first shot, so a second was fired";
  EXPECT_EQ(gm()->currentShot, 1) << "nothing spent while both fly";
  while (!projectiles().empty()) step();
  // From 1 the two destructions lead through 0 to -1; the count is not held at zero.
  EXPECT_EQ(gm()->currentShot, -1) << "each destruction spent one";
  gm()->ShootLaser = true;
  // Ten frames at cooldown 0 are ample for the request to fire if the count allowed it.
  step(10);
  EXPECT_TRUE(projectiles().empty()) << "no shot is left for the pending request";
  EXPECT_TRUE(gm()->ShootLaser) << "the request stays set when no shot is left";
}

TEST_F(Firing, HoldingOnTheShootAreaAimsAndShowsTheAimLineUntilTheRelease) {
  scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
  start();
  step();
  PlayerControl* pc = gunControl();
  EXPECT_FALSE(pc->LazerObj->activeSelf()) << "aim line hidden at start";
  // LazerObj and cursor are the objects switched on and off. Cursor, with a capital, is a
  // different field: the marker that is moved to the aim point below.
  EXPECT_FALSE(pc->cursor->activeSelf()) << "cursor hidden at start";

  world->pointerDown(screenOf({2, 3}));
  step();
  Vec3 aim = gm()->CursorPos;
  EXPECT_NEAR(aim.x, 2, 1e-3) << "the aim point follows the finger";
  EXPECT_NEAR(aim.y, 3, 1e-3) << "the aim point follows the finger";
  EXPECT_NEAR(aim.z, 0, 1e-3) << "on the level plane";
  step();  // the gun reads the aim point written after its own step
  Vec3 pivot = pc->CannonDir->placement().position();
  // From the aim point to the pivot, so against the line of fire: CannonDir's right axis points
  // backward, while the right axis of FirePos points at the cursor. Turning one of them round
  // without the other would send shots the wrong way.
  Vec2 away = (pivot - aim).xy().normalized();
  EXPECT_NEAR(Vec2::dot(pc->CannonDir->placement().right().xy(), away), 1, 1e-4)
      << "the pivot's right axis points from the cursor to the pivot";
  EXPECT_EQ(pc->Cursor->placement().position(), aim) << "the marker sits on the aim point";
  EXPECT_TRUE(pc->LazerObj->activeSelf()) << "aim line shown while held";
  EXPECT_TRUE(pc->cursor->activeSelf()) << "cursor shown while held";
  PolylineDrawer* line = pc->linerend.get();
  // Point 0 is the muzzle and not the pivot, so the drawn line starts where the projectile does.
  EXPECT_EQ(line->getPosition(0), pc->FirePos->placement().position()) << "the line starts at the muzzle";
  EXPECT_EQ(line->getPosition(1), aim) << "and ends at the cursor";

  world->pointerMove(screenOf({-1, -2}));
  step();
  EXPECT_NEAR(gm()->CursorPos.y, -2, 1e-3) << "dragging keeps aiming";
  // Neither the press nor the drag may set the flag, or the gun would fire while the player is
  // still aiming.
  EXPECT_FALSE(gm()->ShootLaser) << "no request before the release";

  world->pointerUp(screenOf({-1, -2}));
  step();
  EXPECT_FALSE(pc->LazerObj->activeSelf()) << "aim line hidden on the release";
  EXPECT_FALSE(pc->cursor->activeSelf()) << "cursor hidden on the release";
  EXPECT_TRUE(gm()->ShootLaser) << "the release asks for a shot";
  EXPECT_EQ(hostCalls("ShowADOnPlay"), 1) << "and for the gameplay ad, once";
  step();
  EXPECT_EQ(projectiles().size(), 1u) << "the gun fires on its next step";
}

TEST_F(Firing, ATapWithinOneFrameAimsWhereItTouchedBeforeItFires) {
  scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
  start();
  step(30);  // past the cooldown
  quickTap({2, 3});
  step();
  // The aim point has to be written in the same frame as the request; otherwise the shot in the
  // next step would go to the previous aim point.
  EXPECT_NEAR(gm()->CursorPos.x, 2, 1e-3) << "the tap aims, though it was never seen held";
  EXPECT_NEAR(gm()->CursorPos.y, 3, 1e-3);
  EXPECT_TRUE(gm()->ShootLaser);
  step();
  ASSERT_EQ(projectiles().size(), 1u);
  const Vec2 v = projectiles()[0]->getComponent<Body>()->velocity();
  // Measured from the pivot while the shot starts at the muzzle, so the two directions may differ
  // slightly; 0.99 allows about 8 degrees.
  const Vec2 towards = (Vec2{2, 3} - gunControl()->CannonDir->placement().position().xy()).normalized();
  EXPECT_GT(Vec2::dot(v.normalized(), towards), 0.99f) << "the shot leaves toward the tap";
}

// The pause panel and the tips freeze game time; a press on them is theirs. Its release used to ask for a
// shot that fired the moment play resumed.
TEST_F(Firing, APressWhileTheGameIsFrozenAsksForTheAdButNoShot) {
  scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
  start();
  step(30);  // past the cooldown
  const int shotsBefore = gm()->currentShot;
  e().clock().setTimeScale(0);  // a panel holds the game
  quickTap({2, 3});
  step();
  EXPECT_FALSE(gm()->ShootLaser) << "a tap on the frozen game asks for no shot";
  EXPECT_EQ(hostCalls("ShowADOnPlay"), 1) << "the gameplay ad is still asked for";

  world->pointerDown(screenOf({2, 3}));  // the press that resumes play ("继续游戏" acts on its release)
  // This step lets the gun see the press while the scale is still 0. Without it, press and release
  // would both arrive in running time and count as an ordinary tap.
  step();
  e().clock().setTimeScale(1);
  // Time runs again when the release comes, so looking at the scale on release alone would ask for
  // a shot; where the press began has to be remembered.
  world->pointerUp(screenOf({2, 3}));
  step();
  EXPECT_FALSE(gm()->ShootLaser) << "nor does the press that began frozen and ends in play";
  // A request left over from either press would have fired within these frames.
  step(5);
  EXPECT_TRUE(projectiles().empty()) << "nothing fires once play resumes";
  EXPECT_EQ(gm()->currentShot, shotsBefore) << "no shot spent";

  // Shows that the refusal ends with its own press and does not block the ones after it.
  quickTap({2, 3});
  step();
  EXPECT_TRUE(gm()->ShootLaser) << "the next tap in play asks for a shot as before";
}

TEST_F(Firing, EveryReleaseAsksForAShotAndTheAdWhereverItLandsButOnlyTheShootAreaAims) {
  // A small shoot area at (4, 0), another 3D box that is not one, and a plain button at the bottom left.
  const std::string objects =
      std::string(kCamera) + "," + manager() +
      R"(,{"template":"Gun","position":[-6,0,0],"fields":{"PlayerControl.timeBetweenBirdSpawn":0}},
    {"name":"ShootZone","position":[4,0,0],"components":[{"type":"BoxCollider3D","size":[2,2,1]}]},
    {"name":"Wall3D","position":[-2,3,0],"components":[{"type":"BoxCollider3D","size":[2,2,1]}]},
    {"name":"Overlay","components":[{"type":"Canvas","sortingOrder":20}],"children":[
      {"name":"PauseButton","components":[{"type":"LayoutRect","anchorMin":[0,0],"anchorMax":[0,0],
        "anchoredPosition":[60,60],"sizeDelta":[80,80]},{"type":"Image"},{"type":"Button"}]}]},)" +
      enemy();
  struct Case {
    const char* what;
    Vec2 screen;
    bool aims;
  };
  // ShootZone covers x 3 to 5 and y -1 to 1, so (4.5, 0.5) lies inside it. (-2, 3) is the centre
  // of Wall3D and (0, -3) is clear of both boxes. The button is given in screen units, as its
  // anchored position is (60, 60) from the bottom left.
  const Case cases[] = {
      {"on the shoot area", screenOf({4.5f, 0.5f}), true},
      {"on another 3D box", screenOf({-2, 3}), false},
      {"on nothing", screenOf({0, -3}), false},
      {"on a button", {60, 60}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene(objects);
    start();
    step();
    world->pointerDown(c.screen);
    step();
    // The aim point begins at the origin in each new scene, so any difference from it means that
    // the press aimed. The one press that should aim is away from the origin.
    EXPECT_EQ(gm()->CursorPos != (Vec3{0, 0, 0}), c.aims) << "only the shoot area moves the aim point";
    world->pointerUp(c.screen);
    step();
    EXPECT_TRUE(gm()->ShootLaser) << "every release asks for a shot";
    EXPECT_EQ(hostCalls("ShowADOnPlay"), 1) << "and for the gameplay ad once";
    step();
    // Three of the four cases fire without having aimed, so the shot does not depend on a new aim
    // point.
    EXPECT_EQ(projectiles().size(), 1u) << "and the level fires";
  }
}

TEST_F(Firing, TheShotSoundsWhenTheLevelHasASoundHolderAndFiresSilentlyWithoutOne) {
  for (bool holder : {true, false}) {
    SCOPED_TRACE(holder ? "with a sound holder" : "without one");
    std::string m = manager();
    // 31 is the length of the searched text with its closing comma, so the JSON stays valid. The
    // text must match what manager() writes: if it is not found, replace() throws.
    if (!holder) m.replace(m.find(R"("SoundTemplate":"@SoundHolder",)"), 31, "");
    scene(std::string(kCamera) + "," + m + "," + gun() + "," + enemy());
    start();
    step();
    gm()->ShootLaser = true;
    step();
    EXPECT_EQ(projectiles().size(), 1u) << "fired either way";
    auto* sounds = e().findObjectOfType<SoundController>();
    EXPECT_EQ(sounds != nullptr, holder) << "the holder comes from the template";
    // In the second round there is no holder, and the shot above has already been fired without
    // one.
    if (sounds) {
      EXPECT_TRUE(sounds->ShootSound->isPlaying()) << "the shot sound plays";
      EXPECT_FALSE(sounds->ExplosionSound->isPlaying()) << "and only that one";
    }
  }
}

TEST_F(Firing, TheUisShootOperationIsAFireButton) {
  scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
  start();
  step();
  // The message goes to the object by name and needs no touch, so the aim point stays as it was.
  // It is sent between steps, and the next step fires.
  EXPECT_EQ(e().sendMessage("InGameUI", "Shoot"), 1) << "the UI takes Shoot by name";
  EXPECT_TRUE(gm()->ShootLaser) << "Shoot sets the fire request";
  step();
  EXPECT_EQ(projectiles().size(), 1u) << "and the gun fires";
}

}  // namespace
}  // namespace rc::test
