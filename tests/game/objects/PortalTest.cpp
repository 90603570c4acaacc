// The portal pair through the real engine: a shot entering one portal ends there and a new projectile leaves
// the other (or the same one, when its partner is off); the out portal's renaming of its template and what that
// does to later shots; bad authoring data refused at load or reported at start.
#include <cmath>
#include <string>

#include "game/core/BulletScript.h"
#include "game/core/ShotTrail.h"
#include "game/objects/Jov_InPortal.h"
#include "game/objects/Jov_OutPortal.h"
#include "platform/physics/CircleCollider.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

constexpr float kPortalMass = 2.5f;  // 150 / 2.5 = 60 units/s, the gun's speed

class Portals : public ObjectsTest {
protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    shotTemplate("GunLaser");
    shotTemplate("PortalLaser");
  }

  // A gravity-free projectile template carrying the real BulletScript (its destruction spends a shot).
  rc::SceneObject& shotTemplate(const std::string& name) {
    rc::SceneObject& t = w->addTemplate(name);
    auto& body = t.addComponent<rc::Body>();
    body.setGravityScale(0);
    body.setMass(kPortalMass);
    body.setFixedRotation(true);
    body.setContinuousCollision(true);
    t.addComponent<rc::CircleCollider>().setRadius(0.2f);
    t.addComponent<BulletScript>();
    return t;
  }

  // The in portal at (0, 0) facing +x, launching from (1.5, 0); the out portal at (0, 5) turned 90°, launching
  // from its local (1.5, 0): the world point (0, 6.5), along +y. `extra` adds objects.
  void pair(bool outActive = true, const std::string& extra = "") {
    std::string objects = R"(
      {"name":"InPortal","id":"in","components":[{"type":"BoxCollider","size":[1,1],"isTrigger":true},
        {"type":"Jov_InPortal","projectile":"@PortalLaser","NewPos":"#inLaunch","OutPortalObj":"#out"}],
       "children":[{"name":"InLaunch","id":"inLaunch","position":[1.5,0,0]}]},
      {"name":"OutPortal","id":"out","active":)" +
                          std::string(outActive ? "true" : "false") + R"(,
       "position":[0,5,0],"rotation":[0,0,90],
       "components":[{"type":"BoxCollider","size":[1,1],"isTrigger":true},
        {"type":"Jov_OutPortal","projectile":"@PortalLaser","NewPos":"#outLaunch","InPortalObj":"#in"}],
       "children":[{"name":"OutLaunch","id":"outLaunch","position":[1.5,0,0]}]})";
    if (!extra.empty()) objects += "," + extra;
    shotTemplate("PortalLaser");  // afresh: a renamed template stays renamed for the engine's whole run
    level(objects, 0);
    gm().currentShot = 5;
  }

  // A shot from the gun's template at `from` flying with `velocity`.
  rc::SceneObject& fire(rc::Vec3 from, rc::Vec2 velocity, const std::string& templ = "GunLaser") {
    rc::SceneObject& shot = w->copy(*w->findTemplate(templ), from, rc::Quat::identity());
    shot.getComponent<rc::Body>()->setVelocity(velocity);
    return shot;
  }

  // Steps until an object of that name shows up (at most `frames`); null if none did.
  rc::SceneObject* stepUntil(const std::string& name, int frames = 60) {
    for (int i = 0; i < frames; ++i) {
      w.step();
      if (rc::SceneObject* o = find(name)) return o;
    }
    return nullptr;
  }
};

TEST_F(Portals, AShotEmergesFromThePartnersLaunchPointTurnedLikeThePartnerEitherWay) {
  struct Case {
    const char* how;
    rc::Vec3 from;
    rc::Vec2 velocity;
    rc::Vec3 launchPoint;
    rc::Vec2 direction;
    float turnedBy;  // degrees: the firing portal's rotation
  };
  const Case cases[] = {
      {"into the in portal, out of the out portal", {-3, 0, 0}, {30, 0}, {0, 6.5f, 0}, {0, 1}, 90},
      {"into the out portal, out of the in portal", {0, 2, 0}, {0, 30}, {1.5f, 0, 0}, {1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    pair();
    fire(c.from, c.velocity);
    rc::SceneObject* out = stepUntil("PortalLaser");
    ASSERT_NE(out, nullptr) << "a new projectile was launched";
    EXPECT_EQ(count("GunLaser"), 0) << "the entering shot ended in the portal";
    EXPECT_EQ(gm().currentShot, 5) << "and its shot goes on in the new projectile, not spent yet";
    rc::Vec3 at = out->placement().position();
    rc::Vec3 along = at - c.launchPoint;
    EXPECT_NEAR(rc::Vec3::dot(along, rc::Vec3{-c.direction.y, c.direction.x, 0}), 0, 1e-3f) << "on the launch line";
    EXPECT_GE(rc::Vec3::dot(along, rc::Vec3{c.direction.x, c.direction.y, 0}), -1e-3f) << "from the launch point on";
    EXPECT_LT(along.length(), 2.0f) << "just left the launch point";
    rc::Vec2 v = out->getComponent<rc::Body>()->velocity();
    EXPECT_NEAR(v.x, c.direction.x * 150 / kPortalMass, 0.5f) << "impulse 150 along the launch point's right axis";
    EXPECT_NEAR(v.y, c.direction.y * 150 / kPortalMass, 0.5f);
    EXPECT_NEAR(out->placement().rotation().zDegrees(), c.turnedBy, 0.01f) << "turned like the firing portal";
  }
}

TEST_F(Portals, EachSideOfAPortalJumpHasItsOwnTrailAndNoLineJoinsTheTwoPortals) {
  pair();
  fire({-3, 0, 0}, {30, 0});
  ASSERT_NE(stepUntil("PortalLaser"), nullptr);
  w.step(3);
  const auto trails = w->findObjectsOfType<ShotTrail>();
  ASSERT_EQ(trails.size(), 2u) << "the shot that entered (fading) and the one that left";
  for (const ShotTrail* t : trails) {
    ASSERT_GE(t->pointCount(), 2);
    const bool entering = t->fading();
    for (int i = 0; i < t->pointCount(); ++i) {
      const rc::Vec3 p = t->point(i);
      if (entering) EXPECT_LT(p.y, 1.0f) << "the entering shot's line stays at the in portal (point " << i << ")";
      else EXPECT_GT(p.y, 4.0f) << "the new shot's line starts at the out portal (point " << i << ")";
    }
  }
}

TEST_F(Portals, WithThePartnerOffTheShotLeavesFromTheEntryPortalsOwnLaunchPoint) {
  pair(/*outActive=*/false);
  fire({-3, 0, 0}, {30, 0});
  rc::SceneObject* out = stepUntil("PortalLaser");
  ASSERT_NE(out, nullptr) << "a shot never vanishes without a new one";
  EXPECT_NEAR(out->placement().position().y, 0, 1e-3f) << "from the in portal's own launch point";
  EXPECT_GE(out->placement().position().x, 1.5f - 1e-3f);
  EXPECT_NEAR(out->getComponent<rc::Body>()->velocity().x, 60, 0.5f) << "along its right axis, +x";
  EXPECT_EQ(w->findTemplate("PortalLaser")->name(), "PortalLaser") << "only the partner launch renames";
}

// The first shot the out portal launches for the in portal keeps the template's name; the template is renamed
// "hey" then, so the second one is "hey" and no longer a "Laser": the portals let it through and the gun does
// not lose when it hits the gun.
TEST_F(Portals, LaterShotsOfTheOutPortalAreNamedHeyAndNoLongerCountAsShots) {
  // The out portal launches up toward the gun standing above it.
  pair(true, R"({"template":"Gun","position":[0,9.3,0]})");
  rc::SceneObject* portalTemplate = w->findTemplate("PortalLaser");
  fire({-3, 0, 0}, {30, 0});
  rc::SceneObject* first = stepUntil("PortalLaser");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(portalTemplate->name(), "hey") << "the out portal renamed its template after the copy";
  w->destroy(*first);  // the first one ends before it reaches the gun
  w.step();
  losses = 0;

  fire({-3, 0, 0}, {30, 0});
  rc::SceneObject* second = stepUntil("hey");
  ASSERT_NE(second, nullptr) << "the second shot carries the template's new name";
  EXPECT_EQ(count("PortalLaser"), 0);
  w.stepSeconds(0.5);
  EXPECT_EQ(losses, 0) << "a \"hey\" hitting the gun is not a shot hitting the gun";
  EXPECT_TRUE(must("Gun").activeSelf()) << "the gun stays on";

  // And a portal no longer swallows it: a "hey" flown through the in portal comes out the other side itself.
  const int heysBefore = count("hey");
  rc::SceneObject& hey = fire({-3, 0, 0}, {30, 0}, "PortalLaser");
  ASSERT_EQ(hey.name(), "hey");
  w.stepSeconds(0.3);
  EXPECT_FALSE(hey.pendingDestroy()) << "the portal let it through";
  EXPECT_GT(hey.placement().position().x, 2.0f) << "straight on past the portal";
  EXPECT_EQ(count("hey"), heysBefore + 1) << "and launched nothing for it";
}

// The control of the test above: the first out-portal shot, still a "Laser", does lose the level on the gun.
TEST_F(Portals, TheFirstOutPortalShotStillCountsAsAShotAtTheGun) {
  pair(true, R"({"template":"Gun","position":[0,9.3,0]})");
  fire({-3, 0, 0}, {30, 0});
  ASSERT_NE(stepUntil("PortalLaser"), nullptr);
  w.stepSeconds(0.5);
  EXPECT_GE(losses, 1) << "the projectile hit the gun";
  rc::SceneObject* gun = w->findIncludingInactive("Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_FALSE(gun->activeSelf()) << "the gun switched off";
}

// The projectile and the launch point belong to the portal (and to its template): a file without them is refused.
TEST_F(Portals, APortalFileMissingItsProjectileOrLaunchPointIsRefusedNamingObjectAndField) {
  struct Case {
    std::string component;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"Jov_InPortal","projectile":"@PortalLaser","OutPortalObj":"#p"})", "Jov_InPortal: NewPos: not set"},
      {R"({"type":"Jov_InPortal","NewPos":"#p","OutPortalObj":"#p"})", "Jov_InPortal: projectile: not set"},
      {R"({"type":"Jov_OutPortal","projectile":"@PortalLaser","InPortalObj":"#p"})", "Jov_OutPortal: NewPos: not set"},
      {R"({"type":"Jov_OutPortal","projectile":"@NoSuchShot","NewPos":"#p","InPortalObj":"#p"})",
       "Jov_OutPortal.projectile: no template named 'NoSuchShot'"},
      // A projectile it cannot push would sit on the launch point for good.
      {R"({"type":"Jov_InPortal","projectile":"@Hollow","NewPos":"#p","OutPortalObj":"#p"})",
       "Jov_InPortal: projectile: the template 'Hollow' has no Body"},
      {R"({"type":"Jov_OutPortal","projectile":"@Hollow","NewPos":"#p","InPortalObj":"#p"})",
       "Jov_OutPortal: projectile: the template 'Hollow' has no Body"},
  };
  w->addTemplate("Hollow");  // a sprite-only template: nothing to push
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::string scene = R"({"objects":[{"name":"BrokenPortal","id":"p","components":[)" + c.component + "]}]}";
    try {
      w.load(scene, "Broken.json");
      ADD_FAILURE() << "the scene was accepted";
    } catch (const rc::LoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("BrokenPortal"), std::string::npos) << "names the object: " << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << "names the field: " << what;
    }
  }
}

TEST_F(Portals, APortalBuiltWithoutItsFieldsReportsThemAndASwallowedShotDoesNotCrash) {
  level(R"({"name":"Bare","components":[{"type":"BoxCollider","size":[1,1],"isTrigger":true}]})", 0);
  must("Bare").addComponent<Jov_InPortal>();
  w.step();
  for (const char* field : {"projectile", "NewPos", "OutPortalObj"})
    EXPECT_TRUE(w.log().contains(std::string("Jov_InPortal on 'Bare': ") + field + " is not set"))
        << field << " reported at start";
  fire({-3, 0, 0}, {30, 0});
  w.stepSeconds(0.3);
  EXPECT_EQ(count("GunLaser"), 0) << "the shot ended in the portal";
  EXPECT_TRUE(w.log().contains("Jov_InPortal on 'Bare': projectile is not set; nothing launched"))
      << "the launch that could not happen is logged";
}

// The partner is set per scene: a portal without one says so when it starts and sends shots on from itself.
TEST_F(Portals, APortalWithoutAPartnerSaysSoAtStartAndLaunchesFromItself) {
  level(R"({"name":"LonePortal","components":[{"type":"BoxCollider","size":[1,1],"isTrigger":true},
             {"type":"Jov_OutPortal","projectile":"@PortalLaser","NewPos":"#launch"}],
            "children":[{"name":"LoneLaunch","id":"launch","position":[0,1.5,0],"rotation":[0,0,90]}]})",
        0);
  w.step();
  EXPECT_TRUE(w.log().contains("Jov_OutPortal on 'LonePortal': InPortalObj is not set (no partner portal)"))
      << "named at start";
  fire({-3, 0, 0}, {30, 0});
  rc::SceneObject* out = stepUntil("PortalLaser");
  ASSERT_NE(out, nullptr) << "the shot went on";
  EXPECT_NEAR(out->placement().position().x, 0, 1e-3f) << "from its own launch point, up";
  EXPECT_NEAR(out->getComponent<rc::Body>()->velocity().y, 60, 0.5f);
}

}  // namespace
}  // namespace objects_test
