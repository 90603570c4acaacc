// What a shot sets off: the shot switch (a hit calls an operation by name on its target) and the rebound
// panel's shot template (the projectile a rebound emits flies straight down and is not swallowed again).
#include <string>

#include "game/objects/ShotSwitch.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

class ShotSwitchTest : public ObjectsTest {
protected:
  // A projectile named `name` (a copy of the level's portal shot, renamed), flying +x at 60 units/s from x = -4.
  rc::SceneObject& shot(const std::string& name = "PortalLaser", float y = 0) {
    rc::SceneObject& s = w->copy(*w->findTemplate("PortalLaser"), {-4, y, 0}, rc::Quat::identity());
    s.setName(name);
    s.getComponent<rc::Body>()->setVelocity({60, 0});
    return s;
  }
  // A static block at x = 1 with a switch that asks a bomb dropper (dropping "Boom") to drop.
  void switchLevel(bool once) {
    level(R"({"name":"Dropper","id":"dropper","position":[0,8,0],
              "components":[{"type":"Jov_Bomber","Bombs":"@Boom"}]},
             {"name":"Switch","position":[1,0,0],"components":[{"type":"BoxCollider","size":[0.5,4]},
              {"type":"ShotSwitch","target":"#dropper","method":"Drop","once":)" +
              std::string(once ? "true" : "false") + "}]}",
          0);
  }
};

TEST_F(ShotSwitchTest, EveryShotThatHitsItSetsTheTargetOffOnceEachUnlessOnlyTheFirstCounts) {
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "once" : "every hit");
    switchLevel(once);
    w.step();
    shot();
    w.stepSeconds(0.2);
    EXPECT_EQ(comp<ShotSwitch>("Switch").hits, 1) << "the first shot hit it";
    EXPECT_EQ(count("Boom"), 1) << "and the dropper dropped";
    shot("PortalLaser", 1);
    w.stepSeconds(0.2);
    EXPECT_EQ(comp<ShotSwitch>("Switch").hits, 2) << "the second shot hit it";
    EXPECT_EQ(count("Boom"), once ? 1 : 2) << "a second drop only when every hit counts";
  }
}

TEST_F(ShotSwitchTest, OnlyProjectilesThrowItAndAMissingTargetDoesNothing) {
  switchLevel(false);
  w.step();
  shot("Ball");  // the same body, but not a projectile by name
  w.stepSeconds(0.2);
  EXPECT_EQ(comp<ShotSwitch>("Switch").hits, 0);
  EXPECT_EQ(count("Boom"), 0);

  level(R"({"name":"Switch","position":[1,0,0],"components":[{"type":"BoxCollider","size":[0.5,4]},
            {"type":"ShotSwitch","method":"Drop"}]})",
        0);
  w.step();
  shot();
  w.stepSeconds(0.2);
  EXPECT_EQ(comp<ShotSwitch>("Switch").hits, 1) << "hit, with nothing to set off";
}

TEST_F(ShotSwitchTest, TheReboundShotLeavesThePanelStraightDownAndIsNotSwallowedAgain) {
  level(R"({"name":"ReboundPanel","position":[0,0,0],"components":[
            {"type":"BoxCollider","size":[1.2,1.2],"isTrigger":true},
            {"type":"Jov_ReboundScript","Poolname":"@ReboundShot"}]})",
        0);
  gm().currentShot = 3;
  w.step();
  shot();
  w.stepSeconds(0.1);
  ASSERT_EQ(count("ReboundShot"), 1) << "one shot emitted for the one that went in";
  rc::SceneObject* out = find("ReboundShot");
  EXPECT_NEAR(out->getComponent<rc::Body>()->velocity().x, 0, 1e-3f);
  EXPECT_NEAR(out->getComponent<rc::Body>()->velocity().y, -60, 0.5f) << "straight down at the gun's speed";
  EXPECT_LT(out->placement().position().y, -1) << "on its way out below the panel";
  EXPECT_EQ(count("PortalLaser"), 0) << "the shot that went in is gone";
  EXPECT_EQ(gm().currentShot, 3) << "its shot goes on in the panel's, not spent yet";
}

}  // namespace
}  // namespace objects_test
