// Tweened moves through the real engine frame: loop modes, world and local targets, pausing and ending.
#include <gtest/gtest.h>

#include "platform/fx/TweenSystem.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Moves scene objects with the tween service and compares their positions after a known number of
// engine frames. The fixture adds the service, loads a small scene and keeps pointers to a free
// object and to a child whose parent stands at x = 100. A test then starts a move and steps the
// world, so progress comes from the engine's own frame and clock. With frames of 0.1 s, a move of
// 1 s takes ten steps, and expected positions follow from the curve at steps/10.
struct Tweens : ::testing::Test {
  static TestWorldOptions opts() {
    TestWorldOptions o = TestWorldOptions::bare();
    o.frameTime = 0.1f;
    return o;
  }
  void SetUp() override {
    tweens = &w->addService(std::make_unique<TweenSystem>());
    w.load(R"({"objects":[
      {"name":"Mover","position":[0,0,0]},
      {"name":"Parent","position":[100,0,0],"children":[{"name":"Child","position":[0,0,0]}]}]})");
    mover = w->find("Mover");
    child = w->find("Child");
    ASSERT_TRUE(mover && child) << "scene objects built";
  }
  // World position, so for the child it includes the parent's offset of 100.
  float x(SceneObject* o) { return o->placement().position().x; }

  TestWorld w{opts()};
  TweenSystem* tweens = nullptr;
  SceneObject* mover = nullptr;
  SceneObject* child = nullptr;
};

// Half-way, QuadIn gives 0.5² = 0.25, hence x = 2.5 of 10 and y = 1 of 4. The landing is compared
// exactly, so summed frame times must leave no remainder in the final position.
TEST_F(Tweens, OnceMovesAlongTheCurveAndStopsExactlyOnTheTarget) {
  tweens->moveTo(*mover, 10, 4, 0, false, Ease::QuadIn, TweenLoop::Once, 1.0f);
  w.step(5);
  EXPECT_NEAR(x(mover), 2.5f, 1e-3f) << "quadratic ease-in is a quarter of the way at half the time";
  EXPECT_NEAR(mover->placement().position().y, 1.0f, 1e-3f) << "every axis follows the same curve";
  w.step(5);
  EXPECT_EQ(mover->placement().position(), Vec3(10, 4, 0)) << "lands exactly on the target";
  EXPECT_FALSE(tweens->isMoving(*mover)) << "a once-move ends at the target";
  w.step(5);
  EXPECT_EQ(mover->placement().position(), Vec3(10, 4, 0)) << "and stays there";
}

TEST_F(Tweens, RepeatStartsAgainFromTheStart) {
  tweens->moveTo(*mover, {10, 0, 0}, false, Ease::Linear, TweenLoop::Repeat, 1.0f);
  w.step(5);
  EXPECT_NEAR(x(mover), 5, 1e-3f) << "half-way in the first run";
  w.step(7);  // 1.2 s
  EXPECT_NEAR(x(mover), 2, 1e-3f) << "0.2 s into the second run, counted from the start point again";
  w.step(10);  // 2.2 s
  EXPECT_NEAR(x(mover), 2, 1e-3f) << "the same in the third run";
  EXPECT_TRUE(tweens->isMoving(*mover)) << "a repeating move never ends by itself";
}

// On the way back the curve is read at the mirrored time: 1.2 s is 0.2 s into the return, so it is
// taken at 0.8 and gives 6.4. A fresh ease-in from the far end would give 9.6 instead.
TEST_F(Tweens, PingPongComesBackAlongTheSameCurvePlayedBackwards) {
  tweens->moveTo(*mover, {10, 0, 0}, false, Ease::QuadIn, TweenLoop::PingPong, 1.0f);
  w.step(8);
  EXPECT_NEAR(x(mover), 6.4f, 1e-3f) << "0.8 s out: 0.8² of the way";
  w.step(4);  // 1.2 s: 0.2 s on the way back
  EXPECT_NEAR(x(mover), 6.4f, 1e-3f) << "the way back retraces the way out (0.8² again)";
  w.step(8);  // 2.0 s
  EXPECT_NEAR(x(mover), 0, 1e-3f) << "back at the start after two durations";
  w.step(5);  // 2.5 s
  EXPECT_NEAR(x(mover), 2.5f, 1e-3f) << "and out again";
  EXPECT_TRUE(tweens->isMoving(*mover)) << "back-and-forth never ends by itself";
}

TEST_F(Tweens, LocalTargetsAreInTheParentsCoordinatesAndWorldTargetsAreNot) {
  tweens->moveTo(*child, {10, 0, 0}, true, Ease::Linear, TweenLoop::Once, 0.5f);
  w.step(5);
  EXPECT_EQ(child->placement().localPosition(), Vec3(10, 0, 0)) << "local target reached in local coordinates";
  EXPECT_NEAR(x(child), 110, 1e-3f) << "which is 10 right of the parent in the world";

  // Starts from world x = 110, where the first move left the child. Ending at world 10 under a
  // parent at 100 makes the local x 10 - 100 = -90.
  tweens->moveTo(*child, {10, 0, 0}, false, Ease::Linear, TweenLoop::Once, 0.5f);
  w.step(5);
  EXPECT_NEAR(x(child), 10, 1e-3f) << "world target reached in world coordinates";
  EXPECT_NEAR(child->placement().localPosition().x, -90, 1e-3f) << "whatever the parent's offset";
}

TEST_F(Tweens, PausesWhileInactiveOrFrozenEndsWithItsObjectAndIsReplacedByANewMove) {
  tweens->moveTo(*mover, {10, 0, 0}, false, Ease::Linear, TweenLoop::Once, 1.0f);
  w.step(2);
  // Two steps have brought x to 2. The five inactive and five frozen steps must add nothing, so
  // the single step after them gives 3.
  mover->setActive(false);
  w.step(5);
  mover->setActive(true);
  EXPECT_NEAR(x(mover), 2, 1e-3f) << "no progress while the object is inactive";
  w->clock().setTimeScale(0);
  w.step(5);
  EXPECT_NEAR(x(mover), 2, 1e-3f) << "no progress while game time is frozen";
  w->clock().setTimeScale(1);
  w.step(1);
  EXPECT_NEAR(x(mover), 3, 1e-3f) << "resumes where it was";

  // The target keeps the current x of 3, so any drift along x could come only from the old move,
  // which was heading for 10.
  tweens->moveTo(*mover, {3, 10, 0}, false, Ease::Linear, TweenLoop::Once, 1.0f);
  EXPECT_EQ(tweens->activeCount(), 1) << "a new move of the same object replaces the running one";
  w.step(10);
  EXPECT_NEAR(x(mover), 3, 1e-3f) << "the old move no longer pulls along x";
  EXPECT_NEAR(mover->placement().position().y, 10, 1e-3f) << "the new one arrived";

  // A repeating move is used because it never runs out, which leaves the destroyed object as the
  // reason for the count to drop to 0. The mover pointer must not be used after this.
  tweens->moveTo(*mover, {0, 0, 0}, false, Ease::Linear, TweenLoop::Repeat, 1.0f);
  w->destroy(*mover);
  w.step(2);
  EXPECT_EQ(tweens->activeCount(), 0) << "the tween of a destroyed object ends";
}

TEST_F(Tweens, ZeroDurationPutsTheObjectOnTheTargetForEveryLoopMode) {
  for (TweenLoop loop : {TweenLoop::Once, TweenLoop::Repeat, TweenLoop::PingPong}) {
    // Put back to 0 in each round; otherwise the 7 left by the previous loop mode would satisfy
    // the check.
    mover->placement().setPosition({0, 0, 0});
    // With a duration of 0 there is no elapsed fraction to feed the curve, so even the
    // overshooting ElasticOut and the endless modes must land on 7 and finish within one frame.
    tweens->moveTo(*mover, {7, 0, 0}, false, Ease::ElasticOut, loop, 0);
    w.step();
    EXPECT_EQ(x(mover), 7) << "loop mode " << static_cast<int>(loop) << ": on the target at once";
    EXPECT_FALSE(tweens->isMoving(*mover)) << "loop mode " << static_cast<int>(loop) << ": and done";
  }
}

}  // namespace
}  // namespace rc::test
