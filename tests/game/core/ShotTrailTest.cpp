// The shot's trail through the real gun, projectile and physics: its points are where the shot flew, bending
// where it bounced; it outlives the shot, fades and goes; a jump is never joined by a line; a frame of it
// allocates nothing once the buffers are made.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/BulletScript.h"
#include "game/core/ShotTrail.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/PolylineDrawer.h"
#include "tests/game/core/CoreFixture.h"

namespace rc::test {
namespace {

class Trail : public CoreFixture {
public:
  // The gun at (-6, 0) aiming at the origin; a static wall (no rule acts on its name) across x = 0.5..1.5.
  void level(const std::string& extra = "") {
    scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy() +
          R"(,{"name":"Wall","position":[1,0,0],"components":[{"type":"BoxCollider","size":[1,4]}]})" +
          (extra.empty() ? "" : "," + extra));
    start();
  }
  SceneObject* shot() {
    for (SceneObject* r : e().roots())
      if (r->name() == "Laser" && !r->pendingDestroy()) return r;
    return nullptr;
  }
  SceneObject* fire() {
    step();
    gm()->ShootLaser = true;
    step();
    return shot();
  }
  std::vector<ShotTrail*> trails() { return e().findObjectsOfType<ShotTrail>(); }
  static float longestStep(const ShotTrail& t) {
    float longest = 0;
    for (int i = 1; i < t.pointCount(); ++i)
      longest = std::max(longest, Vec2::distance(t.point(i - 1).xy(), t.point(i).xy()));
    return longest;
  }
};

TEST_F(Trail, ItsPointsAreTheShotsPathBentAtTheBounceAndItFadesOutAfterTheShotIsGone) {
  level();
  Ref<SceneObject> s = fire();
  ASSERT_TRUE(s) << "fired";
  ASSERT_EQ(trails().size(), 1u) << "the shot started one trail";
  Ref<ShotTrail> trail = trails().front();
  EXPECT_EQ(trail->target.get(), s.get());
  EXPECT_EQ(trail->getComponent<Collider>(), nullptr) << "nothing on it collides";
  EXPECT_EQ(trail->getComponent<Body>(), nullptr);

  // Fly to the wall and back a little way.
  std::vector<Vec2> flown{s->placement().position().xy()};
  int framesBack = 0;
  for (int i = 0; i < 60 && framesBack < 4; ++i) {
    step();
    ASSERT_TRUE(s) << "still flying";
    flown.push_back(s->placement().position().xy());
    if (s->getComponent<Body>()->velocity().x < 0) ++framesBack;
  }
  ASSERT_EQ(framesBack, 4) << "the shot bounced off the wall";
  const ShotTrail& t = *trail;
  ASSERT_GE(t.pointCount(), 4);
  // The bend: the shot's centre where it met the wall's face (x = 0.5) with its radius 0.2.
  int bend = 0;
  for (int i = 0; i < t.pointCount(); ++i)
    if (t.point(i).x > t.point(bend).x) bend = i;
  EXPECT_NEAR(t.point(bend).x, 0.3f, 0.03f) << "the line bends where the shot touched the wall";
  EXPECT_GT(bend, 0);
  EXPECT_LT(bend, t.pointCount() - 1) << "and goes on back from there";
  for (int i = 1; i < t.pointCount(); ++i) {
    if (i <= bend) EXPECT_GT(t.point(i).x, t.point(i - 1).x) << "toward the wall, point " << i;
    else EXPECT_LT(t.point(i).x, t.point(i - 1).x) << "away from it, point " << i;
  }
  for (int i = 0; i < t.pointCount(); ++i) {
    if (i == bend) continue;
    float nearest = 1e9f;
    for (Vec2 f : flown) nearest = std::min(nearest, Vec2::distance(f, t.point(i).xy()));
    EXPECT_LT(nearest, 1e-4f) << "point " << i << " is a place the shot was in at the end of a frame";
  }
  const Vec2 head = s->placement().position().xy();
  EXPECT_LT(Vec2::distance(t.point(t.pointCount() - 1).xy(), head), 1e-4f) << "the line ends at the shot";
  const PolylineDrawer* line = trail->getComponent<PolylineDrawer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positionCount(), t.pointCount()) << "the drawn line is the trail's points";
  EXPECT_FLOAT_EQ(line->materialColor.a, 1) << "full while the shot flies";

  // The shot ends: the trail stays where it was and fades within half a second.
  const int kept = t.pointCount();
  const float fade = t.fadeTime;
  e().destroy(*s);
  step();
  ASSERT_FALSE(s) << "the shot is gone";
  ASSERT_TRUE(trail) << "the trail outlives it";
  EXPECT_TRUE(trail->fading());
  EXPECT_LE(trail->pointCount(), kept + 1) << "the place the shot ended in, at most";
  const int ended = trail->pointCount();
  step();
  EXPECT_EQ(trail->pointCount(), ended) << "no point is added once the shot is gone";
  float last = trail->opacity();
  EXPECT_LT(last, 1.0f);
  int frames = 2;
  while (trail && frames < 120) {
    EXPECT_LE(trail->opacity(), last) << "it only fades";
    EXPECT_FLOAT_EQ(trail->getComponent<PolylineDrawer>()->materialColor.a, trail->opacity());
    last = trail->opacity();
    step();
    ++frames;
  }
  EXPECT_FALSE(trail) << "gone after its fade";
  EXPECT_LE(frames * world->frameTime(), 0.5f + 2 * world->frameTime()) << "within about half a second";
  EXPECT_GE(frames * world->frameTime(), fade - world->frameTime()) << "not cut short";
  EXPECT_EQ(countNamed("ShotTrail"), 0);
}

TEST_F(Trail, AShotThatJumpsLeavesNoLineAcrossTheGap) {
  level();
  Ref<SceneObject> s = fire();
  ASSERT_TRUE(s);
  step(2);
  Ref<ShotTrail> trail = trails().front();
  ASSERT_GE(trail->pointCount(), 2);
  s->placement().setPosition({-3, 4.2f, 0});  // as a portal moves it: far, in one frame
  step(3);
  ASSERT_TRUE(s);
  EXPECT_LE(longestStep(*trail), ShotTrail::kJump) << "no segment spans the jump";
  for (int i = 0; i < trail->pointCount(); ++i)
    EXPECT_GT(trail->point(i).y, 3.5f) << "only the path after the jump is kept (point " << i << ")";
}

TEST_F(Trail, TheTrailKeepsOnlyTheLastStretchAndItsBufferNeverGrowsPastItsCapacity) {
  // No wall in the way: a straight flight that lasts until the shot's lifetime ends.
  scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
  start();
  Ref<SceneObject> s = fire();
  ASSERT_TRUE(s);
  Ref<ShotTrail> trail = trails().front();
  for (int i = 0; i < 40 && s; ++i) {
    step();
    ASSERT_LE(trail->pointCount(), ShotTrail::kCapacity);
    const double span = (trail->pointCount() - 2) * world->frameTime();
    EXPECT_LE(span, trail->length + 1e-6) << "older points than `length` (one kept for the tail) are dropped";
  }
}

}  // namespace
}  // namespace rc::test
