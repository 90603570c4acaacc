// The graphics service over a real software renderer: scene sprites by sort order, mirroring through scale,
// sprite swaps, polylines with their gradients, particles and their clean-up, animators, overlays.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Placement.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace rc::test {
namespace {

// 320×240 px, orthographic size 5: 24 px per unit, world origin at the screen centre (160, 120).
const char* kCamera =
    R"({"name":"Cam","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5,"background":[0,0,0,1]}]})";

// Splices the objects in after the camera, so all scenes built here share the pixel mapping above.
// The comma is written unconditionally: `objects` must hold at least one object, with no comma
// before the first or after the last.
std::string scene(const std::string& objects) {
  return std::string(R"({"objects":[)") + kCamera + "," + objects + "]}";
}

// Front is 48 px wide around x = 160 (136 to 184) and Back 48 px around x = 184 (160 to 208). They
// overlap from 160 to 184, so x = 172 tests the order and x = 196 sees Back alone. Front comes
// first in the file but has the higher sortingOrder, so drawing in file order would put the wrong
// one on top. The sprite name is given both with and without the leading "$", and both must
// resolve.
TEST(GraphicsTest, SpritesDrawAtTheirPlaceAndSortOrderDecidesWhichIsOnTop) {
  RenderWorld rw;
  rw.world().load(scene(R"(
      {"name":"Front","position":[0,0,0],"components":[{"type":"SpriteRenderer","sprite":"$White","color":[0,1,0,1],"sortingOrder":5,"size":[2,2]}]},
      {"name":"Back","position":[1,0,0],"components":[{"type":"SpriteRenderer","sprite":"White","color":[1,0,0,1],"sortingOrder":1,"size":[2,2]}]},
      {"name":"Far","position":[-4,3,0],"components":[{"type":"SpriteRenderer","sprite":"Halves"}]})"));
  rw.world().step();
  // Pixel rows count upwards here, as world y does: the object at y = 3 is looked for at 120 + 3 ×
  // 24 = 192.
  PngPixels png = rw.shot();
  ASSERT_TRUE(png.ok());
  EXPECT_TRUE(near(png.at(172, 120), 0, 255, 0))
      << "higher sort order on top where both overlap " << describe(png.at(172, 120));
  EXPECT_TRUE(near(png.at(196, 120), 255, 0, 0))
      << "the back sprite shows past the front one " << describe(png.at(196, 120));
  EXPECT_TRUE(near(png.at(160, 150), 0, 0, 0)) << "2 units high: nothing 1.25 units above the centre";
  // "Far": authored 100×50 SVG units = 1×0.5 world units = 24×12 px, centred on (64, 192).
  EXPECT_TRUE(near(png.at(58, 192), 255, 0, 0)) << "authored size: red half " << describe(png.at(58, 192));
  EXPECT_TRUE(near(png.at(70, 192), 0, 0, 255)) << "authored size: blue half " << describe(png.at(70, 192));
  // The sprite's top edge is at 192 + 6 = 198, so 201 lies 3 px clear of it and a blurred edge
  // does not disturb the check.
  EXPECT_TRUE(near(png.at(64, 201), 0, 0, 0)) << "half a unit high: clear 9 px above its centre";
  EXPECT_EQ(rw.graphics().lastDrawCount(), 3) << "three sprites drawn";
}

// One object is changed step by step, and each shot depends on the fields set before it. At size 4
// × 2 it covers x from 112 to 208, so the probe at x = 140 lies in the left half throughout: red
// when drawn as authored, blue when mirrored.
TEST(GraphicsTest, SpriteSwapTintAndMirroringThroughFieldsAndNegativeScale) {
  RenderWorld rw;
  rw.world().load(scene(R"(
      {"name":"S","scale":[-1,1,1],"components":[{"type":"SpriteRenderer","sprite":"Halves","size":[4,2]}]})"));
  rw.world().step();
  PngPixels mirrored = rw.shot("a.png");
  EXPECT_TRUE(near(mirrored.at(140, 120), 0, 0, 255)) << "a negative x scale mirrors: blue on the left";

  // The component is fetched once and its public fields are written directly; the step after each
  // change comes before the shot that checks it.
  auto* sr = rw.world()->find("S")->getComponent<SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  sr->flipX = true;  // mirrored twice: as authored
  sr->color = {1, 1, 1, 1};
  rw.world().step();
  EXPECT_TRUE(near(rw.shot("b.png").at(140, 120), 255, 0, 0)) << "flipX on a mirrored object undoes it";

  // Yellow at the probe needs both changes: Halves has only red and blue to show there, and an
  // untinted White would give white.
  sr->sprite = Sprite("White");
  sr->color = {1, 1, 0, 1};
  rw.world().step();
  EXPECT_TRUE(near(rw.shot("c.png").at(140, 120), 255, 255, 0)) << "the swapped sprite shows with its tint";

  rw.world()->find("S")->setActive(false);
  rw.world().step();
  // The colour passed in is the camera's black background. A width of 0 means that no pixel in the
  // picture differs from it, which covers more than a probe at one point would.
  EXPECT_EQ(rw.shot("d.png").inkBounds({0, 0, 0, 255}).w, 0) << "an inactive object draws nothing";
}

// Each line is 0.5 units, or 12 px, thick and 288 px long, on a row of its own, so one picture
// serves all three checks. A pixel's place along the gradient is (x - 16) / 288.
TEST(GraphicsTest, PolylineColoursFollowTheGradientModes) {
  RenderWorld rw;
  rw.world().load(scene(R"(
      {"name":"Blend","components":[{"type":"PolylineDrawer","positions":[[-6,2,0],[6,2,0]],"width":0.5,
         "startColor":[1,0,0,1],"endColor":[0,0,1,1]}]},
      {"name":"Fixed","components":[{"type":"PolylineDrawer","positions":[[-6,-2,0],[6,-2,0]],"width":0.5,
         "gradient":{"mode":"Fixed","keys":[{"time":0.5,"color":[0,1,0,1]},{"time":1,"color":[1,1,0,1]}]}}]},
      {"name":"Tinted","components":[{"type":"PolylineDrawer","positions":[[-6,-4,0],[6,-4,0]],"width":0.5,
         "materialColor":[0,1,1,1]}]})"));
  rw.world().step();
  PngPixels png = rw.shot();
  // y = 2 → 168 px; x from 16 to 304 px.
  SDL_Color start = png.at(20, 168), end = png.at(300, 168), mid = png.at(160, 168);
  EXPECT_TRUE(start.r > 200 && start.b < 50) << "blend starts red " << describe(start);
  EXPECT_TRUE(end.b > 200 && end.r < 50) << "blend ends blue " << describe(end);
  // The middle, x = 160, is at 0.5, where red and blue each come to about 128; the last argument
  // widens the tolerance to 30.
  EXPECT_TRUE(near(mid, 128, 0, 128, 30)) << "blend mixes halfway " << describe(mid);
  // y = -2 → 72 px: green up to the middle, then yellow, with no mixing.
  EXPECT_TRUE(near(png.at(150, 72), 0, 255, 0))
      << "fixed: first key's colour up to its time " << describe(png.at(150, 72));
  // The first key ends at 0.5, which is x = 160. The two probes at 150 and 170 are at about 0.47
  // and 0.53, close enough on either side to show a step and not a ramp.
  EXPECT_TRUE(near(png.at(170, 72), 255, 255, 0)) << "fixed: then the next key's colour " << describe(png.at(170, 72));
  EXPECT_TRUE(near(png.at(160, 24), 0, 255, 255)) << "material colour tints the line " << describe(png.at(160, 24));

  auto* line = rw.world()->find("Blend")->getComponent<PolylineDrawer>();
  // The line had two points, so index 2 is new and takes the value of index 1.
  line->setPositionCount(3);
  EXPECT_EQ(line->getPosition(2), (Vec3{6, 2, 0})) << "growing repeats the last point";
  // Index 7 is beyond the three points. The call must neither grow the list nor fail.
  line->setPosition(7, {1, 1, 1});
  EXPECT_EQ(line->positionCount(), 3) << "setting a point out of range changes nothing";
  EXPECT_EQ(line->getPosition(-1), Vec3{}) << "reading out of range gives the origin";
}

// Evaluates the gradient by itself, without a world or renderer, at the places where the modes
// differ: before the first key, between the keys, after the last and exactly on one.
TEST(GraphicsTest, ColourGradientEvaluatesBlendAndFixedKeys) {
  ColorGradient g;
  // The keys stop short of 0 and 1 so that the range outside them is tested as well.
  g.keys = {{0.25f, {1, 0, 0, 1}}, {0.75f, {0, 0, 1, 1}}};
  struct Case {
    GradientMode mode;
    float t;
    Color want;
  };
  // Blend at 0.5 is (0.5 - 0.25) / (0.75 - 0.25) = half way between the keys; outside them the
  // nearest key's colour holds. Fixed takes the first key whose time is not before t: 0.1 gives
  // the key at 0.25, 0.5 the one at 0.75, and 0.25 itself still belongs to the first key.
  const Case cases[] = {
      {GradientMode::Blend, 0.0f, {1, 0, 0, 1}}, {GradientMode::Blend, 0.5f, {0.5f, 0, 0.5f, 1}},
      {GradientMode::Blend, 1.0f, {0, 0, 1, 1}}, {GradientMode::Fixed, 0.1f, {1, 0, 0, 1}},
      {GradientMode::Fixed, 0.5f, {0, 0, 1, 1}}, {GradientMode::Fixed, 0.25f, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    g.mode = c.mode;
    Color got = g.evaluate(c.t);
    // Red and blue are enough to tell the results apart, since green is 0 and alpha 1 in both
    // keys.
    EXPECT_NEAR(got.r, c.want.r, 1e-4) << "mode " << int(c.mode) << " at " << c.t;
    EXPECT_NEAR(got.b, c.want.b, 1e-4) << "mode " << int(c.mode) << " at " << c.t;
  }
  EXPECT_EQ(ColorGradient().evaluate(0.3f, {0, 1, 0, 1}), (Color{0, 1, 0, 1})) << "no keys: the fallback";
}

// With no lifetime variation all 30 particles end together at 0.5 s, which makes the removal time
// predictable. Equal start and end colours and sizes keep the particles visible for the
// measurement at 0.1 s.
TEST(GraphicsTest, ParticleBurstFallsFadesAndRemovesItsObject) {
  RenderWorld rw;
  rw.world().load(scene(R"(
      {"name":"Blood","components":[{"type":"ParticleEffect","count":30,"lifetime":0.5,"lifetimeVariation":0,
         "speed":2,"gravity":20,"startColor":[1,0,0,1],"endColor":[1,0,0,1],"startSize":0.3,"endSize":0.3}]})"));
  auto* fx = rw.world()->find("Blood")->getComponent<ParticleEffect>();
  ASSERT_NE(fx, nullptr);
  // Counted before any step has run, so the burst must come from loading the scene and not from
  // the first update.
  EXPECT_EQ(fx->aliveCount(), 30) << "the burst is emitted when the object becomes active";
  rw.world().step(6);  // 0.1 s
  PngPixels png = rw.shot();
  Rect ink = png.inkBounds({0, 0, 0, 255});
  EXPECT_GT(ink.w, 0) << "particles are drawn";
  // Gravity of 20 for 0.1 s moves the cloud down about ½ × 20 × 0.1² = 0.1 units, or 2.4 px, below
  // the centre line at 120. The bound of 125 leaves room for an uneven spread of particles.
  EXPECT_LT(ink.y + ink.h / 2, 125) << "gravity already pulls the cloud down";
  // Brings the total to 0.6 s, past the 0.5 s lifetime, with some steps to spare for the removal.
  // The object is gone afterwards, so `fx` must not be used from here on.
  rw.world().stepSeconds(0.5);
  EXPECT_EQ(rw.world()->find("Blood"), nullptr) << "after the last particle the effect removed its object";
  // Leaving out the first letter matches both "Error" and "error".
  EXPECT_FALSE(rw.world().log().contains("rror")) << "no error on the way";
}

// Two removals compete for one object: the game's, due after 0.1 s, and the effect's own, due when
// its particles end at about 2 s. Stepping 3 s passes both moments.
TEST(GraphicsTest, ParticleEffectDestroyedByTheGameFirstIsNotRemovedTwice) {
  RenderWorld rw;
  rw.world().load(scene(R"({"name":"Shards","components":[{"type":"ParticleEffect","lifetime":2}]})"));
  SceneObject* obj = rw.world()->find("Shards");
  // The delayed destroy takes effect during the steps below; `obj` is not to be used after them.
  rw.world()->destroy(*obj, 0.1);
  rw.world().stepSeconds(3);
  EXPECT_EQ(rw.world()->find("Shards"), nullptr) << "the game's destroy took it";
  EXPECT_FALSE(rw.world().log().contains("rror")) << "and the effect's own clean-up did not fight it";

  // An effect that belongs to no object, made just to read the field's default. The scene above
  // relies on that default, as it does not set the field.
  ParticleEffect keep;
  EXPECT_TRUE(keep.destroyWhenDone) << "effects remove themselves by default";
}

// Both clips watch the same parameter, and the one whose `value` equals the parameter's current
// state plays. The target "#w" refers to the id of the walker itself, so the animator drives the
// sprite renderer beside it.
TEST(GraphicsTest, AnimatorBoolPicksTheSpriteSequence) {
  RenderWorld rw;
  rw.world().load(scene(R"(
      {"name":"Walker","id":"w","components":[
        {"type":"SpriteRenderer","sprite":"White"},
        {"type":"Animator","target":"#w","frameRate":10,"parameters":[{"name":"ISRight","value":true}],
         "clips":[{"name":"right","parameter":"ISRight","value":true,"frames":["$Halves","$TopGreen"]},
                  {"name":"left","parameter":"ISRight","value":false,"frames":["White"],"loop":false}]}]})"));
  SceneObject* walker = rw.world()->find("Walker");
  auto* sr = walker->getComponent<SpriteRenderer>();
  auto* anim = walker->getComponent<Animator>();
  // The renderer is authored with White, so seeing Halves after one step shows that the animator
  // has written the sprite.
  rw.world().step();
  EXPECT_EQ(sr->sprite.name(), "Halves") << "the true clip starts at its first frame";
  rw.world().stepSeconds(0.1);
  EXPECT_EQ(sr->sprite.name(), "TopGreen") << "10 frames per second: the second frame after 0.1 s";
  // About 0.2 s at 10 frames per second is frame 2 of a two-frame clip, which wraps to frame 0.
  rw.world().stepSeconds(0.1);
  EXPECT_EQ(sr->sprite.name(), "Halves") << "a looping clip wraps";
  anim->setBool("ISRight", false);
  // The choice of clip is checked after a step, as the new value has to reach the sprite through
  // the animator's update.
  rw.world().step();
  EXPECT_EQ(sr->sprite.name(), "White") << "the parameter picks the other sequence";
  ASSERT_NE(anim->currentClip(), nullptr);
  EXPECT_EQ(anim->currentClip()->name, "left");
  EXPECT_FALSE(anim->getBool("Unknown")) << "an unknown parameter reads false";
  anim->setBool("Jump", true);
  EXPECT_TRUE(anim->hasParameter("Jump")) << "setting an unknown parameter declares it";
}

// The overlays are added in the opposite order to the one they must run in, so running them as
// registered would fail. The 20 × 20 unit sprite is 480 px each way and fills the screen with
// white, which makes pixels no overlay touched easy to tell.
TEST(GraphicsTest, OverlaysDrawAfterTheWorldInTheirOrder) {
  RenderWorld rw;
  rw.world().load(scene(R"({"name":"S","components":[{"type":"SpriteRenderer","sprite":"White","size":[20,20]}]})"));
  // Both callbacks hold a reference to this list, so it has to live for as long as frames are
  // drawn with them registered.
  std::vector<int> calls;
  // The returned number is the handle for removing the overlay later.
  int late = rw.graphics().addOverlay(10, [&](Engine&, Renderer& r) {
    calls.push_back(10);
    r.fillRect({0, 0, 50, 50}, {0, 0, 1, 1});
  });
  rw.graphics().addOverlay(-1, [&](Engine&, Renderer& r) {
    calls.push_back(-1);
    r.fillRect({0, 0, 100, 100}, {1, 0, 0, 1});
  });
  rw.world().step();
  // Comparing the whole list also checks that one step runs each overlay exactly once.
  EXPECT_EQ(calls, (std::vector<int>{-1, 10})) << "overlays run by order";
  PngPixels png = rw.shot();
  // The rectangles are in pixels and share a corner at the origin: (10, 10) lies in both, (80, 80)
  // in the red one alone and (200, 200) in neither.
  EXPECT_TRUE(near(png.at(10, 10), 0, 0, 255)) << "the later overlay is on top";
  EXPECT_TRUE(near(png.at(80, 80), 255, 0, 0)) << "overlays cover the world";
  EXPECT_TRUE(near(png.at(200, 200), 255, 255, 255)) << "the world shows where no overlay drew";
  rw.graphics().removeOverlay(late);
  // Emptied so that the list holds only what runs after the removal, not calls from earlier
  // frames.
  calls.clear();
  rw.world().step();
  EXPECT_EQ(calls, (std::vector<int>{-1})) << "a removed overlay no longer runs";
}

// No step is run: the error has to come from load itself, before anything is drawn. The second
// load uses the same world, so a refused scene must not keep the next one from being checked.
TEST(GraphicsTest, BadSpriteNamesInSceneFilesAreLoadErrors) {
  RenderWorld rw;
  EXPECT_THROW(
      rw.world().load(scene(R"({"name":"S","components":[{"type":"SpriteRenderer","sprite":"$../../etc/passwd"}]})")),
      LoadError)
      << "a sprite name that leaves the sprite folder is refused at load";
  EXPECT_THROW(
      rw.world().load(scene(R"({"name":"S","components":[{"type":"PolylineDrawer","gradient":{"mode":"Smooth"}}]})")),
      LoadError)
      << "an unknown gradient mode is refused at load";
}

}  // namespace
}  // namespace rc::test

namespace rc::test {
namespace {

// Before the first frame the world's sprites are handed to the renderer as prefetch hints (the window's renderer
// rasterises them while its GL context is made): the first frame must find them at the size it draws them, show
// the same picture as without the hints, and a hinted sprite that does not decode is still reported once.
TEST(GraphicsPrefetchTest, TheFirstFrameFindsThePrefetchedSpritesAtTheSizeItDraws) {
  // The view reaches 160 / 24, about 6.7 units, to either side, so "Off" at x = 40 is well outside
  // it. A is rotated, so the hinted size must also agree with the drawn one for a turned sprite.
  const std::string objects = R"(
      {"name":"A","position":[-2,0,0],"rotation":[0,0,20],"components":[{"type":"SpriteRenderer","sprite":"Halves","size":[4,2]}]},
      {"name":"B","position":[3,1,0],"components":[{"type":"SpriteRenderer","sprite":"TopGreen","size":[3,3]}]},
      {"name":"Off","position":[40,0,0],"components":[{"type":"SpriteRenderer","sprite":"White","size":[1,1]}]})";
  // Both worlds load the same scene and take the same single step; the hints are the only
  // difference between them.
  RenderWorld hinted, plain;
  hinted.world().load(scene(objects));
  plain.world().load(scene(objects));
  // The cast is unchecked and relies on the fixture's graphics service using an SdlRenderer. The
  // counters read below belong to that class.
  auto& renderer = static_cast<SdlRenderer&>(hinted.graphics().renderer());
  // Has to come before the first step, as that step draws the frame the hints are meant for.
  hinted.graphics().prefetchWorld(hinted.world().engine(), renderer);
  EXPECT_EQ(renderer.waitingSprites(), 2u) << "both sprites on screen are being rasterised already, the one off it not";
  EXPECT_EQ(renderer.spriteTextureCount(), 0u) << "hints draw nothing and upload nothing";
  EXPECT_EQ(hinted.graphics().lastDrawCount(), 0) << "and are not counted as a draw";
  hinted.world().step();
  plain.world().step();
  EXPECT_EQ(renderer.waitingSprites(), 0u);
  EXPECT_EQ(renderer.batchedSprites(), 2u) << "the two sprites on screen, each rasterised once";
  // A hint at a size other than the drawn one would need a further raster, and the count would go
  // above 2.
  EXPECT_EQ(renderer.spriteTextureCount(), 2u) << "the first frame drew them at the hinted sizes: no other raster";
  PngPixels a = hinted.shot("hinted.png"), b = plain.shot("plain.png");
  ASSERT_TRUE(a.ok() && b.ok());
  // Compares every third pixel both ways, 107 × 80 points, with a tolerance of 0. The fatal
  // assertion stops at the first difference, so a wrong picture does not print thousands of
  // failures.
  for (int y = 0; y < 240; y += 3)
    for (int x = 0; x < 320; x += 3)
      ASSERT_TRUE(near(a.at(x, y), b.at(x, y).r, b.at(x, y).g, b.at(x, y).b, 0)) << x << "," << y;
}

TEST(GraphicsPrefetchTest, ABrokenHintedSpriteIsReportedOnceAndNotDrawn) {
  RenderWorld rw;
  // The only svg tag, with its size, is inside a comment, while the real root element is something
  // else: a plain search for the tag would find a size where there is no picture. The temporary
  // stream closes at the end of the statement, so the file is complete before the scene is loaded.
  std::ofstream(rw.world().tempDir() / "sprites" / "Hollow.svg")
      << R"(<!-- <svg width="64" height="64"> --><nothing/>)";
  auto log = std::make_shared<MemoryLogSink>();
  // Added before the load, so that a report made at load, prefetch or draw is counted alike.
  Log::addSink(log);
  rw.world().load(scene(R"({"name":"H","components":[{"type":"SpriteRenderer","sprite":"Hollow","size":[2,2]}]})"));
  auto& renderer = static_cast<SdlRenderer&>(rw.graphics().renderer());
  rw.graphics().prefetchWorld(rw.world().engine(), renderer);
  rw.world().step();
  // The second frame gives the broken sprite another chance to be reported, so a count of 1 shows
  // that the failure is remembered.
  rw.world().step();
  Log::removeSink(log);
  EXPECT_EQ(log->count("Hollow.svg' is not an SVG with a size"), 1) << "reported once, by path";
  EXPECT_EQ(renderer.spriteTextureCount(), 0u);
  EXPECT_EQ(rw.shot().inkBounds({0, 0, 0, 255}).w, 0) << "nothing drawn for it";
}

}  // namespace
}  // namespace rc::test
