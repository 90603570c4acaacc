// The portal and motion templates as levels use them: each loads as a copy and runs without an error, the
// portal pair wired in a scene passes a shot, and the moving obstacles stop a shot where they stand.
#include <string>

#include "game/objects/Jov_TrignometricScale.h"
#include "game/objects/Jov_move.h"
#include "platform/core/Log.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

class PortalMotionTemplates : public ObjectsTest {
protected:
  int errors() {
    int n = 0;
    for (const auto& e : w.log().entries()) n += e.level == rc::LogLevel::Error ? 1 : 0;
    return n;
  }
  // A projectile from the level's own portal template, flying +x at 60 units/s from `from`.
  rc::SceneObject& shot(rc::Vec3 from) {
    rc::SceneObject& s = w->copy(*w->findTemplate("PortalLaser"), from, rc::Quat::identity());
    s.getComponent<rc::Body>()->setVelocity({60, 0});
    return s;
  }
};

TEST_F(PortalMotionTemplates, EveryTemplateLoadsAsACopyAndRunsWithoutErrors) {
  const std::string pair =
      R"({"template":"InPortal","id":"in","position":[-3,0,0],"fields":{"Jov_InPortal.OutPortalObj":"#out"}},
         {"template":"OutPortal","id":"out","position":[3,0,0],"fields":{"Jov_OutPortal.InPortalObj":"#in"}})";
  for (const std::string& objects :
       {pair, std::string(R"({"template":"OscillatingBlock"})"), std::string(R"({"template":"SpinningCross"})"),
        std::string(R"({"template":"PulsingBlock"})"), std::string(R"({"template":"TweenedShutter"})"),
        std::string(R"({"template":"ParallaxBackdrop"})"), std::string(R"({"template":"HintArrow"})"),
        std::string(R"({"template":"PortalLaser"})")}) {
    SCOPED_TRACE(objects);
    EXPECT_NO_THROW(level(objects, 0)) << "the template loads";
    w.log().clear();  // the test manager's own line about its missing level data
    w.step(30);
    EXPECT_EQ(errors(), 0) << "and runs without errors: " << testing::PrintToString(w.log().texts());
  }
}

TEST_F(PortalMotionTemplates, ThePortalPairWiredInASceneSendsAShotOnFromTheOrangePortal) {
  level(R"({"template":"InPortal","id":"in","position":[-3,0,0],"fields":{"Jov_InPortal.OutPortalObj":"#out"}},
           {"template":"OutPortal","id":"out","position":[2,3,0],"fields":{"Jov_OutPortal.InPortalObj":"#in"}})",
        0);
  gm().currentShot = 3;
  // At 60 units/s a shot moves 1.2 units per physics step, and a trigger has no swept test: the portal's trigger
  // is deep enough that a straight shot cannot step over it (this one would skip a 0.5-wide trigger).
  shot({-6, 0, 0});
  w.stepSeconds(0.1);
  rc::SceneObject* out = find("PortalLaser");
  ASSERT_NE(out, nullptr) << "a projectile left the out portal";
  EXPECT_NEAR(out->placement().position().y, 3, 1e-3f) << "at the orange portal's height";
  EXPECT_GT(out->placement().position().x, 2.99f) << "from its launch point, 1.0 to its right";
  EXPECT_NEAR(out->getComponent<rc::Body>()->velocity().x, 60, 0.5f) << "150 / 2.5: the gun's speed";
  EXPECT_EQ(gm().currentShot, 3) << "the shot goes on in the portal's projectile, not spent yet";
}

// A shot fired through the place where an obstacle stands: stopped when the obstacle is there, through when not.
TEST_F(PortalMotionTemplates, TheSpinningAndPulsingObstaclesStopAShotOnlyWhereTheyReach) {
  struct Case {
    const char* templ;
    float y;  // the shot's line, relative to the obstacle's centre
    bool blocked;
  };
  const Case cases[] = {
      {"SpinningCross", 1.4f, true},   // an arm sweeps 1.4 above the hub within a few frames
      {"SpinningCross", 2.3f, false},  // beyond the arms' reach
      {"PulsingBlock", 0.65f, true},   // inside the block when it swells to 1.5
      {"PulsingBlock", 0.95f, false},  // beyond its largest half-size, 0.75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templ) + " at " + std::to_string(c.y));
    level(std::string(R"({"template":")") + c.templ + R"(","position":[0,0,0]})", 0);
    // Through the obstacle's swing: the cross turns 60°/s, the block swells over about 0.8 s.
    bool stopped = false;
    for (int attempt = 0; attempt < 12 && !stopped; ++attempt) {
      rc::SceneObject& s = shot({-4, c.y, 0});
      w.stepSeconds(0.15);
      stopped = s.placement().position().x < 1.0f;  // bounced back or held at the obstacle
      w->destroy(s);
      w.step();
    }
    EXPECT_EQ(stopped, c.blocked);
  }
}

}  // namespace
}  // namespace objects_test
