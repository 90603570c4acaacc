// The first-contact mark: while aiming, it stands where the round shot will first touch — here the lip of a
// shelf that the aim line (a line, not a circle) passes clear over — and the shot fired on that aim does first
// touch there; with nothing solid ahead but what the line reaches, it stands on the line.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/AimContact.h"
#include "game/core/PlayerControl.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "tests/game/core/CoreFixture.h"

namespace rc::test {
namespace {

// On the probe projectile: the centre of its circle at its first contact (the way BulletScript bends the trail).
class FirstTouch : public Component {
public:
  static inline std::optional<Vec2> centre;
  void onCollisionEnter(const Contact& c) override {
    if (centre || c.pointCount == 0) return;
    const auto* circle = getComponent<CircleCollider>();
    centre = c.points[0] + c.normal * (circle ? circle->radius() : 0.0f);
  }
};

class AimContactMark : public CoreFixture {
public:
  void beforeLoad() override {
    if (!e().types().find("FirstTouch")) e().types().component<FirstTouch>("FirstTouch");
    FirstTouch::centre.reset();
  }
  void SetUp() override {
    // The shipped projectile with the probe on it.
    templateFile("ProbeLaser", R"({"name":"ProbeLaser","layer":7,"components":[
      {"type":"Body","bodyType":"dynamic","mass":0.2,"gravityScale":0,"continuousCollision":true,"fixedRotation":true},
      {"type":"CircleCollider","radius":0.2,"bounciness":1,"friction":0},
      {"type":"BulletScript","deactivateTime":3,"msk":8768},{"type":"FirstTouch"}]})");
  }
  SceneObject* mark() { return e().findIncludingInactive("ContactMark"); }
  // Holds the finger at `aim` until the gun has turned to it.
  void holdAt(Vec2 aim) {
    world->pointerDown(screenOf(aim));
    step(3);
  }
};

// The gun's muzzle is at y = 0.1 when it aims level; the shelf's top edge lies `lipBelow` under that line.
std::string shelf(float lipBelow) {
  const float top = 0.1f - lipBelow;
  return R"({"name":"Shelf","position":[1,)" + std::to_string(top - 0.5f) +
         R"(,0],"components":[{"type":"BoxCollider","size":[2,1]}]})";
}

TEST_F(AimContactMark, StandsOnTheShelfLipTheRoundShotClipsAndTheShotFirstTouchesThere) {
  scene(std::string(kCamera) + "," + manager(R"("bullet":"@ProbeLaser")") + "," + gun() + "," + enemy("E", 6, 3) + "," +
        shelf(0.15f));
  start();
  step();
  EXPECT_FALSE(mark()->activeSelf()) << "no mark while not aiming";
  holdAt({6, 0.1f});
  ASSERT_TRUE(mark()->activeSelf()) << "shown with the aim line";
  const Vec3 at = mark()->placement().position();
  // The circle of radius 0.2 meets the shelf's corner (0, -0.05), 0.15 below its path, 0.13 before reaching it.
  EXPECT_NEAR(at.x, -0.132f, 0.01f) << "at the lip, short of the aim point (6, 0.1) the line reaches";
  EXPECT_NEAR(at.y, 0.1f, 0.01f) << "on the shot's path";
  world->pointerUp(screenOf({6, 0.1f}));
  for (int i = 0; i < 60 && !FirstTouch::centre; ++i) step();
  ASSERT_TRUE(FirstTouch::centre.has_value()) << "the shot touched something";
  EXPECT_NEAR(FirstTouch::centre->x, at.x, 0.03f) << "where the mark stood";
  EXPECT_NEAR(FirstTouch::centre->y, at.y, 0.03f);
  EXPECT_FALSE(mark()->activeSelf()) << "hidden with the aim line after the release";
}

TEST_F(AimContactMark, WithTheShelfClearOfTheShotItStandsOnWhatTheLineMeetsBeyond) {
  scene(std::string(kCamera) + "," + manager(R"("bullet":"@ProbeLaser")") + "," + gun() + "," + enemy("E", 6, 3) + "," +
        shelf(0.25f) + R"(,{"name":"Wall","position":[8,0,0],"components":[{"type":"BoxCollider","size":[1,10]}]})");
  start();
  step();
  holdAt({6, 0.1f});
  ASSERT_TRUE(mark()->activeSelf());
  EXPECT_NEAR(mark()->placement().position().x, 7.3f, 0.01f) << "the shot passes over the shelf to the wall";
  EXPECT_NEAR(mark()->placement().position().y, 0.1f, 0.01f);
}

}  // namespace
}  // namespace rc::test
