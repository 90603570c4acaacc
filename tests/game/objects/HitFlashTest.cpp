// The kill flash on the real ragdoll template: either death tints every part bright at once, eases back and
// ends on exactly the tints the stickman had; a shot's kill also leaves sparks where it struck.
#include <vector>

#include "game/core/BulletScript.h"
#include "game/objects/EnemyCharacter.h"
#include "game/objects/HitFlash.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

// The tints in own stand at the same index as their renderers in sprites, and the two helpers
// compare them pair by pair. The pointers belong to the level loaded by the latest prepare().
class Flash : public ObjectsTest {
protected:
  // A level with the real ragdoll template at (2, 0), one frame on; remembers every part's tint.
  void prepare() {
    // One test calls prepare() twice. Without clearing, renderers of the earlier level would stay
    // in the list and be compared again.
    sprites.clear();
    own.clear();
    level(R"({"template":"RagdollStickman","position":[2,0,0]})", 1);
    w.step();
    root = &must("RagdollStickman");
    for (rc::SpriteRenderer* s : root->getComponentsInChildren<rc::SpriteRenderer>(true)) {
      sprites.push_back(s);
      // Copied while the stickman is still alive, before a flash can have changed it.
      own.push_back(s->color);
    }
    ASSERT_GE(sprites.size(), 6u) << "head, torso and four limbs";
  }
  EnemyCharacter& enemy() { return *root->getComponent<EnemyCharacter>(); }
  // Bright means full red, green and blue with the part's own alpha, so a flash that also changed
  // the transparency would fail here.
  bool allFlashColoured() {
    for (size_t i = 0; i < sprites.size(); ++i) {
      const rc::Color c = sprites[i]->color;
      if (c.r != 1 || c.g != 1 || c.b != 1 || c.a != own[i].a) return false;
    }
    return true;
  }
  // Compared exactly and without a tolerance: a fade that stopped a rounding error short of the
  // old tint would fail.
  bool allOwnColoured() {
    for (size_t i = 0; i < sprites.size(); ++i)
      if (!(sprites[i]->color == own[i])) return false;
    return true;
  }
  rc::SceneObject* root = nullptr;
  std::vector<rc::SpriteRenderer*> sprites;
  std::vector<rc::Color> own;
};

TEST_F(Flash, EitherDeathFlashesEveryPartAndEndsOnTheStickmansOwnTints) {
  for (const bool shot : {true, false}) {
    SCOPED_TRACE(shot ? "killed by a shot" : "killed by a blast");
    prepare();
    // If the tint were already white, the bright look and the own look could be the same, and the
    // checks below would prove nothing.
    ASSERT_NE(own[0].g, 1.0f) << "the enemy kind has a tint of its own to come back to";
    if (shot) enemy().Dead({2, 1}, rc::Quat::identity(), must("EnemyHead"));
    else enemy().SetMoveble();
    EXPECT_TRUE(allFlashColoured()) << "bright at once, in the frame of the kill";
    HitFlash* flash = root->getComponent<HitFlash>();
    ASSERT_NE(flash, nullptr);
    // Copied now because the component is gone by the end of the flash, and the pointer must not
    // be read after that.
    const float duration = flash->duration;
    w.step();
    EXPECT_TRUE(allFlashColoured()) << "held at first";
    // One step has passed since the kill, so the time starts at one frame. The small margin in the
    // loop keeps rounding in the summed frame times from adding a frame.
    double t = w.frameTime();
    bool easing = false;
    while (t < duration - 1e-6) {
      w.step();
      t += w.frameTime();
      // A frame that is neither fully bright nor back to the own tints can only be part of the
      // fade; a flash that snapped back would have no such frame.
      if (!allFlashColoured() && !allOwnColoured()) easing = true;
    }
    w.step();
    EXPECT_TRUE(easing) << "it eases back rather than snapping";
    EXPECT_TRUE(allOwnColoured()) << "the kind's own look again, exactly";
    EXPECT_EQ(root->getComponent<HitFlash>(), nullptr) << "and the flash is gone";
    enemy().SetMoveble();
    EXPECT_TRUE(allOwnColoured()) << "a dead stickman does not flash again";
  }
}

TEST_F(Flash, AShotThatKillsLeavesSparksWhereItStruckAndOnlyOnce) {
  prepare();
  // The shot starts 4 units left of the stickman at the height of the head. At 30 units per second
  // it covers half a unit per frame at 60 frames per second, so the limit of 30 frames leaves
  // ample room.
  rc::SceneObject& shot = w->copy(*w->findTemplate("Laser"), {-2, 1, 0}, rc::Quat::identity());
  shot.getComponent<rc::Body>()->setVelocity({30, 0});
  // A counted handle and not a plain pointer, because the test goes on asking for the sparks after
  // they may have been destroyed; it then tests as false.
  rc::Ref<rc::SceneObject> spark;
  for (int i = 0; i < 30 && !spark; ++i) {
    w.step();
    spark = find("HitSpark");
  }
  ASSERT_TRUE(spark) << "sparks came with the kill";
  EXPECT_TRUE(enemy().dead);
  const rc::Vec3 at = spark->placement().position();
  EXPECT_NEAR(at.y, 1, 0.6f) << "at the shot's line";
  EXPECT_GT(at.x, 1.0f) << "on the stickman's side, where the probe found it";
  EXPECT_LT(at.x, 3.0f);
  const auto effects = spark->getComponents<rc::ParticleEffect>();
  ASSERT_FALSE(effects.empty());
  for (const rc::ParticleEffect* p : effects) {
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NE(p->seed, 0) << "a seed of its own, so no other random stream is drawn from";
  }
  EXPECT_EQ(spark->getComponent<rc::Collider>(), nullptr) << "nothing in it collides";
  for (int i = 0; i < 10; ++i) w.step();  // the shot flies on through the ragdoll
  EXPECT_EQ(count("HitSpark"), 1) << "one burst per kill";
  for (int i = 0; i < 60 && spark; ++i) w.step();
  EXPECT_FALSE(spark) << "the burst is over within a second";
}

}  // namespace
}  // namespace objects_test
