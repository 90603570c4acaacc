// The software renderer (the screenshot path, same code as the window): coordinates, sprites, tint and
// mirroring, clipping, polylines, text and the caches, read back from the PNG it writes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/RenderBackends.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Draws through SdlRenderer and judges the result by pixels read back from a PNG and by the
// renderer's own counters. A fixture test gets its own sprite folder, a 200×100 surface renderer
// and a log sink in memory. It calls beginFrame, draws, and then finish(), which ends the frame,
// saves the picture and reads it back with y counted from the bottom. Textures and kept copies
// outlive a frame, so the cache tests draw several frames on one renderer and compare the
// counters. The size, letterbox and strip tests at file level do without the fixture and clean up
// their own files.
class SdlRendererTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's folders, which matters because TearDown deletes the whole folder.
    dir_ = std::filesystem::temp_directory_path() / ("ricochet-render-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    makeSpriteFolder(dir_);
    RenderAssets assets;
    assets.assetDir = dir_.string();
    auto r = makeSurfaceRenderer(200, 100, assets);
    // A fatal failure here leaves SetUp at once and googletest then skips the test body, so the
    // tests use renderer_ without checking it for null.
    ASSERT_TRUE(r) << "a software renderer into a surface can be made";
    // Ownership moves from the factory's more general pointer to one of the concrete type, which
    // the tests need for the cache counters. The cast is not checked at run time: it holds only
    // while makeSurfaceRenderer really makes an SdlRenderer.
    renderer_.reset(static_cast<SdlRenderer*>(r.release()));
    log_ = std::make_shared<MemoryLogSink>();
    // The sink joins after the renderer is made, so log_ holds what the test itself causes and
    // nothing from the fixture renderer's construction.
    Log::addSink(log_);
    // TearDown does not switch this back, so log output to stderr stays off for the tests that run
    // later in the same process.
    Log::setStderr(false);
  }
  void TearDown() override {
    // Log is shared by the whole process: a sink left in place would go on collecting the messages
    // of later tests.
    Log::removeSink(log_);
    // The renderer goes before the folder it takes its sprites from.
    renderer_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Ends the open frame, so a test must not call endFrame itself before it. Each call overwrites
  // the same out.png; a test that compares two frames therefore relies on PngPixels keeping its
  // own pixels once it is built. The check is EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  PngPixels finish() {
    renderer_->endFrame();
    std::string path = (dir_ / "out.png").string();
    EXPECT_TRUE(renderer_->savePng(path)) << "savePng writes the surface";
    return PngPixels(path);
  }

  std::filesystem::path dir_;
  std::unique_ptr<SdlRenderer> renderer_;
  // Shared, because the log holds the same sink while the test reads counts from it.
  std::shared_ptr<MemoryLogSink> log_;
};

TEST_F(SdlRendererTest, RectanglesUseBottomLeftOriginAndRotate) {
  renderer_->beginFrame(Color::black());
  renderer_->fillRect({0, 0, 20, 10}, {1, 1, 0, 1});         // bottom-left corner
  // Unturned it would cover x 150..190 and y 40..50; turned about its centre it covers x 165..175
  // and y 25..65. The probe at (170, 62) lies only in the turned shape and the one at (185, 45)
  // only in the unturned one.
  renderer_->fillRect({150, 40, 40, 10}, {0, 1, 1, 1}, 90);  // turned: 10 wide, 40 high about (170, 45)
  PngPixels png = finish();
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 200) << "the surface size is the PNG size";
  // near() allows 30 per channel unless told otherwise and ignores alpha, so these checks tell
  // colours apart without depending on exact rounding.
  EXPECT_TRUE(near(png.at(5, 5), 255, 255, 0)) << "y = 0 is the bottom row: " << describe(png.at(5, 5));
  EXPECT_TRUE(near(png.at(5, 95), 0, 0, 0)) << "the top-left stays clear: " << describe(png.at(5, 95));
  EXPECT_TRUE(near(png.at(170, 62), 0, 255, 255)) << "the turned rectangle reaches up: " << describe(png.at(170, 62));
  EXPECT_TRUE(near(png.at(185, 45), 0, 0, 0)) << "and no longer reaches sideways: " << describe(png.at(185, 45));
}

TEST_F(SdlRendererTest, SpritesTintMirrorAndRotate) {
  struct Case {
    const char* what;
    // flipY is false in every row below; FlipYMirrorsTopAndBottom covers it with a sprite whose
    // top and bottom differ, which Halves does not have.
    bool flipX, flipY;
    float rotation;
    Color tint;
    Vec2 probe;  // inside the 100×50 destination at (50, 25)
    int r, g, b;
  };
  // The destination's centre is (100, 50). At 90 degrees counter-clockwise the middle of the red
  // half, 25 to the left of the centre, moves to 25 below it, at (100, 25); the sprite then covers
  // x 75..125 and y 0..100, so the probe at (100, 35) is red. A tint of 0.5 on red 255 gives about
  // 128.
  const Case cases[] = {
      {"plain: left half red", false, false, 0, Color::white(), {70, 50}, 255, 0, 0},
      {"plain: right half blue", false, false, 0, Color::white(), {130, 50}, 0, 0, 255},
      {"flipX: left half blue", true, false, 0, Color::white(), {70, 50}, 0, 0, 255},
      {"tint multiplies", false, false, 0, {0.5f, 1, 1, 1}, {70, 50}, 128, 0, 0},
      {"180 degrees swaps halves", false, false, 180, Color::white(), {70, 50}, 0, 0, 255},
      {"90 degrees ccw puts the red half below", false, false, 90, Color::white(), {100, 35}, 255, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case clears to black first, so a sprite that is not drawn cannot pass on the pixels of
    // the case before it.
    renderer_->beginFrame(Color::black());
    SpriteDraw d;
    d.sprite = "Halves";
    d.dest = {50, 25, 100, 50};
    d.flipX = c.flipX;
    d.flipY = c.flipY;
    d.rotation = c.rotation;
    d.tint = c.tint;
    renderer_->drawSprite(d);
    PngPixels png = finish();
    ASSERT_TRUE(png.ok()) << c.what;
    SDL_Color got = png.at(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y));
    EXPECT_TRUE(near(got, c.r, c.g, c.b)) << c.what << ": got " << describe(got);
  }
}

TEST_F(SdlRendererTest, FlipYMirrorsTopAndBottom) {
  // The background is white because the sprite has a black half: on black, the check for black on
  // top would pass even if nothing had been drawn.
  renderer_->beginFrame(Color{1, 1, 1, 1});
  SpriteDraw d;
  d.sprite = "TopGreen";
  d.dest = {0, 0, 100, 100};
  renderer_->drawSprite(d);
  // The same SpriteDraw is used again, so the sprite carries over and only the place and flipY
  // change. The mirrored copy fills x 100..200, next to the plain one.
  d.dest = {100, 0, 100, 100};
  d.flipY = true;
  renderer_->drawSprite(d);
  PngPixels png = finish();
  EXPECT_TRUE(near(png.at(50, 80), 0, 255, 0)) << "unmirrored: green on top " << describe(png.at(50, 80));
  EXPECT_TRUE(near(png.at(150, 80), 0, 0, 0)) << "mirrored: black on top " << describe(png.at(150, 80));
  EXPECT_TRUE(near(png.at(150, 20), 0, 255, 0)) << "mirrored: green below " << describe(png.at(150, 20));
}

TEST_F(SdlRendererTest, MissingBrokenAndEscapingSpritesDrawNothingAndAreLoggedOnce) {
  renderer_->beginFrame(Color::black());
  // Twelve draws with four bad names: a count of one per name below shows that a failure is
  // remembered, not tried and reported again on each draw.
  for (int i = 0; i < 3; ++i) {
    // "../sprites/White" would lead back to the real White.svg if it were simply joined to the
    // sprite folder, so its refusal must come from the name and not from a file that is absent.
    for (const char* name : {"NoSuchSprite", "Broken", "../sprites/White", "/etc/passwd"}) {
      SpriteDraw d;
      d.sprite = name;
      // The destination is the whole surface, so anything drawn for a bad name would leave ink
      // that the bounds check sees.
      d.dest = {0, 0, 200, 100};
      renderer_->drawSprite(d);
    }
  }
  PngPixels png = finish();
  EXPECT_EQ(png.inkBounds({0, 0, 0, 255}).w, 0) << "nothing was drawn for bad sprites";
  // The counts are read before the hasSprite calls below, since a query can log too: that is how
  // NoSize gets its message.
  EXPECT_EQ(log_->count("NoSuchSprite"), 1) << "a missing sprite is logged once, by name";
  EXPECT_EQ(log_->count("Broken.svg"), 1) << "a broken file is logged once, by path";
  EXPECT_EQ(log_->count("../sprites/White"), 1) << "an escaping name is refused, not read";
  EXPECT_FALSE(renderer_->hasSprite("../sprites/White")) << "a name with .. never reaches the file";
  EXPECT_TRUE(renderer_->hasSprite("White")) << "a plain name does";
  EXPECT_EQ(renderer_->spriteSize("Halves"), (Vec2{100, 50})) << "the authored SVG size";
  EXPECT_EQ(renderer_->spriteSize("ViewBoxOnly"), (Vec2{30, 20})) << "a viewBox alone gives the size";
  EXPECT_FALSE(renderer_->hasSprite("NoSize")) << "an SVG without any size is refused";
  EXPECT_TRUE(log_->contains("NoSize.svg")) << "and reported by path";
}

// A sprite's size is read from its header instead of decoding the file at its authored size: for every
// shipped sprite, and for the header forms below, it must be what SDL_image's decode gives.
TEST(SpriteLibraryTest, TheSizeFromTheHeaderIsTheDecodedSize) {
  // A plain TEST does not run the fixture's SetUp, so stderr logging is switched off here as well.
  Log::setStderr(false);
  // Gives the size SDL_image gets by really decoding the text, as the reference for SpriteLibrary.
  // A text that does not decode gives a default Vec2 instead of stopping the test.
  auto decodedSize = [](const std::string& text) {
    // SDL reads the caller's memory in place and makes no copy, so the text must live until the
    // stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    // IMG_LoadSVG_RW leaves the stream open, unlike the SDL_image loaders that take a flag to free
    // it, so it is closed here whether the decode worked or not.
    SDL_RWclose(rw);
    Vec2 size = s ? Vec2{static_cast<float>(s->w), static_cast<float>(s->h)} : Vec2{};
    if (s) SDL_FreeSurface(s);
    return size;
  };
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  int checked = 0;
  SpriteLibrary shipped(TestWorld::sourceDir() + "/assets");
  for (const auto& f : std::filesystem::recursive_directory_iterator(TestWorld::sourceDir() + "/assets/sprites")) {
    if (f.path().extension() != ".svg") continue;
    // A sprite's name is its path below the sprites folder without the extension, so a file in a
    // subfolder keeps the folder in its name.
    std::string name =
        std::filesystem::relative(f.path(), TestWorld::sourceDir() + "/assets/sprites").replace_extension().string();
    EXPECT_EQ(shipped.size(name), decodedSize(read(f.path()))) << name;
    ++checked;
  }
  // Without this count the loop above would pass on a folder in which it found no sprite at all.
  EXPECT_GT(checked, 50) << "the shipped sprites were found";

  const char* body = R"(<rect x="0" y="0" width="5" height="5" fill="#fff"/></svg>)";
  // The forms vary the unit, fractions, the viewBox separators, the quotes, spaces around the
  // equals sign and a line break inside the tag. No expected sizes are written down: for 10.5 by
  // 7.2 the right rounding is whatever the decoder gives.
  const std::string headers[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="64px" height="32px">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.5" height="7.2" viewBox="0 0 100 100">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 33.3 20">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0,0,40,10" >)",
      R"(<svg xmlns="http://www.w3.org/2000/svg"
            width = '48' height = '24'>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20mm" height="1in">)",        // units: decoded
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" viewBox="0 0 100 40">)",  // one side only: decoded
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("ricochet-svg-header-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sprites");
  for (size_t i = 0; i < std::size(headers); ++i) {
    std::string text = headers[i] + body;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library below opens it.
    std::ofstream(dir / "sprites" / ("S" + std::to_string(i) + ".svg")) << text;
    // A new library for every header, so no size remembered from an earlier file can answer for
    // this one.
    SpriteLibrary lib(dir.string());
    EXPECT_EQ(lib.size("S" + std::to_string(i)), decodedSize(text)) << headers[i];
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SdlRendererTest, SpriteTexturesAreReusedAcrossSmallSizeChanges) {
  renderer_->beginFrame(Color::black());
  // Fifteen draws from 97 to 104. Steps of 0.5 are exact in a float, so the loop does reach 104.
  for (float w = 97; w <= 104; w += 0.5f) {  // one bucket: 97..104 px
    SpriteDraw d;
    d.sprite = "White";
    d.dest = {0, 0, w, w};
    renderer_->drawSprite(d);
  }
  renderer_->endFrame();
  // One texture is the exact raster of the first draw at 97; the other is the bucket's raster,
  // which serves the fourteen sizes after it.
  EXPECT_EQ(renderer_->spriteTextureCount(), 2u)
      << "the first size is rasterised exactly; the other sizes within one bucket share one rasterisation";
  auto frameOf = [&](Rect dest) {
    renderer_->beginFrame(Color::black());
    SpriteDraw d;
    d.sprite = "White";
    d.dest = dest;
    renderer_->drawSprite(d);
    renderer_->endFrame();
  };
  // Back to 97 in a new frame: the exact raster from the first frame must still be there, so the
  // count stays at 2.
  frameOf({0, 0, 97, 97});
  EXPECT_EQ(renderer_->spriteTextureCount(), 2u) << "the exact size is found again";
  // 190 lies far outside the 97..104 bucket, so neither existing raster serves and the count goes
  // from 2 to 3.
  frameOf({0, 0, 190, 90});
  EXPECT_EQ(renderer_->spriteTextureCount(), 3u) << "a much larger draw gets a sharper rasterisation";
  EXPECT_GE(SdlRenderer::rasterWidth(190), 190) << "rasterised at least as large as drawn";
}

// The software renderer keeps the turned, mirrored and scaled copies a frame repeats: the picture of a frame
// drawn from them is the picture SDL drew itself the first time in every way a sprite is drawn (turned, mirrored,
// scaled inside the output and across its edge, tinted, half transparent, under a clip), pixel for pixel.
TEST_F(SdlRendererTest, KeptCopiesDrawTheSamePixelsAsTheFirstFrame) {
  // Leaves the frame open: the caller closes it, either with finish() to get the picture or with
  // endFrame() when only the repetition matters.
  auto frame = [&] {
    renderer_->beginFrame(Color{0.2f, 0.3f, 0.4f, 1});
    SpriteDraw d;
    d.sprite = "Halves";
    d.dest = {20, 10, 60, 30};
    d.rotation = 33;
    renderer_->drawSprite(d);  // turned
    d.dest = {90, 20, 50, 25};
    d.rotation = 0;
    d.flipX = true;
    d.tint = {1, 0.5f, 0.5f, 0.6f};
    renderer_->drawSprite(d);  // mirrored, tinted, half transparent
    // flipX and the tint are still set from the draw before, so this one is mirrored, tinted,
    // turned and scaled at once.
    d.dest = {40, 55, 47, 23};
    d.rotation = -20;
    renderer_->drawSprite(d);  // turned and scaled (another size than the first: the grid's raster)
    SpriteDraw scaled;
    scaled.sprite = "TopGreen";
    // Ends at x 220 and y 105 on a 200×100 surface, so part of the copy falls outside.
    scaled.dest = {150, 60, 70, 45};  // stretched, across the right and top edges
    renderer_->drawSprite(scaled);
    scaled.dest = {120, 5, 33, 20};  // stretched, inside
    scaled.tint = {0.5f, 1, 1, 1};
    renderer_->drawSprite(scaled);
    renderer_->pushClip({0, 0, 40, 100});
    // Spans x 25..56 while the clip ends at 40, so the right part must be cut from a kept copy
    // just as from a fresh one.
    scaled.dest = {25, 40, 31, 37};  // cut by the clip
    renderer_->drawSprite(scaled);
    renderer_->popClip();
  };
  frame();
  PngPixels first = finish();
  // Three more identical frames let the renderer see the copies repeat, so that the fifth frame,
  // the one compared, is drawn from kept copies.
  for (int i = 0; i < 3; ++i) {
    frame();
    renderer_->endFrame();
  }
  frame();
  PngPixels later = finish();
  // Guards the comparison below: if nothing were kept, both frames would be drawn the same way and
  // equal pixels would prove nothing.
  EXPECT_GT(renderer_->keptCopyCount(), 0u) << "the repeated copies are kept";
  ASSERT_TRUE(first.ok() && later.ok());
  int differing = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x) {
      SDL_Color a = first.at(x, y), b = later.at(x, y);
      // Exact equality on all four channels, not near(): a difference of a single step counts.
      if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differing;
    }
  EXPECT_EQ(differing, 0) << "kept copies land exactly as SDL's own";
}

// A turned copy whose angle changes on every frame is never kept; made by SoftwareTurn instead of SDL's call, it
// must land as SDL's own, pixel for pixel: every angle (near and past the square ones), pivot, mirroring, tint,
// overlapping the copies before it (one scratch texture serves them all), under a clip and across the edges.
TEST_F(SdlRendererTest, TurnedCopiesThatChangeEveryFrameDrawSdlsOwnPixels) {
  RenderAssets assets;
  assets.assetDir = dir_.string();
  auto made = makeSurfaceRenderer(200, 100, assets);
  std::unique_ptr<SdlRenderer> sdl(static_cast<SdlRenderer*>(made.release()));
  // The reference renderer has the same size and sprites and differs only in this switch, so a
  // differing pixel comes from the way turns are made.
  sdl->setSoftwareTurns(false);
  struct Case {
    const char* sprite;
    Rect dest;
    Vec2 pivot;
    bool flipX, flipY;
    Color tint;
  };
  const Case cases[] = {
      {"Halves", {20, 20, 60, 30}, {0.5f, 0.5f}, false, false, {1, 1, 1, 1}},
      {"Halves", {60, 35, 50, 25}, {0, 0}, true, false, {1, 0.5f, 0.5f, 0.6f}},
      {"TopGreen", {110, 30, 40, 40}, {1, 0.3f}, false, true, {1, 1, 1, 1}},
      {"TopGreen", {150, 50, 36, 36}, {0.5f, 0.5f}, true, true, {0.3f, 1, 1, 0.8f}},
      {"Halves", {-15, 70, 40, 20}, {0.5f, 0.5f}, false, false, {1, 1, 1, 1}},     // across the left and top edges
      {"TopGreen", {185, -10, 30, 30}, {0.2f, 0.8f}, false, false, {1, 1, 1, 1}},  // across the right and bottom
  };
  // These are base angles; each sprite adds 7.3 degrees times its index, so 33 gives 33, 40.3,
  // 47.6, 54.9, 62.2 and 69.5. A given sprite never gets the same angle in two frames, which keeps
  // its turned copy from repeating. 89.9 and 90.0001 lie on either side of a right angle.
  const float angles[] = {33, -20.5f, 89.9f, 90.0001f, 179.7f, 271, 0.4f, -358.2f};
  auto frame = [&](SdlRenderer& r, float angle) {
    r.beginFrame(Color{0.2f, 0.3f, 0.4f, 1});
    int i = 0;
    for (const Case& c : cases) {
      SpriteDraw d;
      d.sprite = c.sprite;
      d.dest = c.dest;
      d.pivot = c.pivot;
      d.flipX = c.flipX;
      d.flipY = c.flipY;
      d.tint = c.tint;
      d.rotation = angle + 7.3f * static_cast<float>(i++);
      // i was already raised in the line above, so 4 means the fourth case, at (150, 50). Its
      // destination spans x 150..186 and y 50..86, and the clip cuts it at x 180 and y 70.
      if (i == 4) r.pushClip({140, 40, 40, 30});
      r.drawSprite(d);
      if (i == 4) r.popClip();
    }
    r.endFrame();
  };
  for (float angle : angles) {
    SCOPED_TRACE(angle);
    frame(*renderer_, angle);
    frame(*sdl, angle);
    // Two file names, because both pictures are needed at once for the comparison.
    const std::string ours = (dir_ / "ours.png").string(), theirs = (dir_ / "sdl.png").string();
    ASSERT_TRUE(renderer_->savePng(ours) && sdl->savePng(theirs));
    PngPixels a(ours), b(theirs);
    ASSERT_TRUE(a.ok() && b.ok());
    int differing = 0, drawn = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        SDL_Color p = a.at(x, y), q = b.at(x, y);
        if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) ++differing;
        // 51, 77, 102 is the background 0.2, 0.3, 0.4 times 255, rounded. With a tolerance of 0,
        // every pixel of the reference picture whose colour differs from it counts as drawn, which
        // rules out two equal but empty pictures.
        if (!near(q, 51, 77, 102, 0)) ++drawn;
      }
    EXPECT_GT(drawn, 3000) << "the sprites show";
    EXPECT_EQ(differing, 0) << "SDL's pixels";
  }
  // Shows that the frames above really took the path for changing angles: a kept copy would have
  // bypassed the code under test.
  EXPECT_EQ(renderer_->keptCopyCount(), 0u) << "no copy repeated";
}

// An opaque sprite is copied without blending: under an opaque tint it covers what is behind it as a blended
// copy does; under a half transparent tint it still blends.
TEST_F(SdlRendererTest, OpaqueSpritesCoverAndStillBlendUnderATransparentTint) {
  // The background is blue so that anything showing through the red-tinted sprite can be seen in
  // the blue channel.
  renderer_->beginFrame(Color{0, 0, 1, 1});
  SpriteDraw d;
  d.sprite = "White";
  d.dest = {10, 10, 40, 40};
  d.tint = {1, 0, 0, 1};
  renderer_->drawSprite(d);
  d.dest = {100, 10, 40, 40};
  d.tint = {1, 0, 0, 0.5f};
  renderer_->drawSprite(d);
  PngPixels png = finish();
  // The tolerance is 0: an opaque tint must let none of the blue through.
  EXPECT_TRUE(near(png.at(30, 30), 255, 0, 0, 0)) << describe(png.at(30, 30));
  // Half of red over half of blue: 255 × 0.5 is about 128, and about 127 of the blue remains. The
  // tolerance of 2 leaves room for rounding.
  EXPECT_TRUE(near(png.at(120, 30), 128, 0, 127, 2)) << describe(png.at(120, 30));
}

TEST_F(SdlRendererTest, ClipRectanglesNestAndPopBack) {
  renderer_->beginFrame(Color::black());
  renderer_->pushClip({0, 0, 100, 100});
  renderer_->pushClip({50, 0, 100, 50});  // intersection: x 50..100, y 0..50
  // Fills the whole surface, so the clips alone decide where red appears.
  renderer_->fillRect({0, 0, 200, 100}, {1, 0, 0, 1});
  renderer_->popClip();
  // Lies inside the outer clip but above the inner one, which ends at y 50, so green shows only if
  // the pop brought the outer clip back.
  renderer_->fillRect({0, 90, 10, 10}, {0, 1, 0, 1});  // only the outer clip now
  renderer_->popClip();
  renderer_->fillRect({190, 90, 10, 10}, {0, 0, 1, 1});  // no clip
  PngPixels png = finish();
  EXPECT_TRUE(near(png.at(75, 25), 255, 0, 0)) << "inside both clips";
  EXPECT_TRUE(near(png.at(25, 25), 0, 0, 0)) << "outside the inner clip";
  // This point is inside the second rectangle as it was passed, x 50..150, and only the outer clip
  // excludes it: a nested clip must narrow the current one, not replace it.
  EXPECT_TRUE(near(png.at(125, 25), 0, 0, 0)) << "outside the outer clip";
  EXPECT_TRUE(near(png.at(5, 95), 0, 255, 0)) << "after one pop the outer clip applies";
  EXPECT_TRUE(near(png.at(195, 95), 0, 0, 255)) << "after both pops nothing clips";
}

TEST_F(SdlRendererTest, PolylineInterpolatesColoursAlongItsPoints) {
  renderer_->beginFrame(Color::black());
  Vec2 pts[] = {{10, 50}, {100, 50}, {190, 50}};
  // One colour per point. The middle colour lies halfway between the ends, so red falls and blue
  // rises evenly along the line.
  Color cols[] = {{1, 0, 0, 1}, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}};
  renderer_->drawPolyline(pts, 10, cols);
  PngPixels png = finish();
  // Both probes are 4 px in from an end, where hardly any of the middle colour is mixed in: 4/90
  // of the first segment leaves red at about 249.
  SDL_Color left = png.at(14, 50), right = png.at(186, 50);
  EXPECT_TRUE(left.r > 200 && left.b < 60) << "red at the start " << describe(left);
  EXPECT_TRUE(right.b > 200 && right.r < 60) << "blue at the end " << describe(right);
  EXPECT_TRUE(near(png.at(100, 53), 128, 0, 128, 40)) << "mixed in the middle " << describe(png.at(100, 53));
  // Half the width is 5, so the line ends at y 55 and this probe is 5 px clear of it.
  EXPECT_TRUE(near(png.at(100, 60), 0, 0, 0)) << "10 px wide: 10 px above the line is clear";
}

TEST_F(SdlRendererTest, ChineseTextIsDrawnInsideItsBoxWithItsAlignment) {
  TextStyle style;
  style.size = 20;
  style.color = Color::white();
  style.align = TextAlign::LowerRight;
  renderer_->beginFrame(Color::black());
  renderer_->drawText("你好", {0, 0, 200, 100}, style);
  PngPixels png = finish();
  Rect ink = png.inkBounds({0, 0, 0, 255});
  // Fatal, because the position checks below mean nothing for an empty rectangle. The font path in
  // the message helps when the machine's font is the cause.
  ASSERT_GT(ink.w, 0) << "the Chinese characters left ink (font: " << renderer_->fonts().fontPath() << ")";
  // Two characters of about 20 px ending at x 200 start near 160; 140 leaves room for the font's
  // own spacing.
  EXPECT_GT(ink.x, 140) << "right-aligned: the text sits at the right edge";
  EXPECT_LT(ink.y + ink.h, 40) << "lower: the text sits at the bottom";
  EXPECT_GT(ink.w, 25) << "two full-width characters of 20 px";
}

TEST_F(SdlRendererTest, LongChineseLineWrapsOnlyWhenWrappingIsOn) {
  const std::string line = "这是一行很长的中文文字，用来检查自动换行是否在宽度之内。";
  TextStyle style;
  style.size = 16;
  style.wrap = true;
  TextLayout wrapped = renderer_->measureText(line, 120, style);
  ASSERT_GT(wrapped.lines.size(), 1u) << "a long line breaks into several";
  for (size_t i = 0; i < wrapped.lines.size(); ++i)
    EXPECT_LE(wrapped.lineWidths[i], 120) << "line " << i << " fits the box: " << wrapped.lines[i];
  std::string joined;
  for (const auto& l : wrapped.lines) joined += l;
  // The line has no spaces, so the pieces must join to the exact original; Latin text is
  // different, as spaces at a break are dropped.
  EXPECT_EQ(joined, line) << "breaking loses no character";
  // rfind with position 0 looks only at the start of the line and gives 0 exactly when the line
  // begins with the comma.
  for (const auto& l : wrapped.lines) EXPECT_NE(l.rfind("，", 0), 0u) << "a comma never starts a line: " << l;

  style.wrap = false;
  TextLayout overflow = renderer_->measureText(line, 120, style);
  ASSERT_EQ(overflow.lines.size(), 1u) << "without wrapping the line stays one";
  EXPECT_GT(overflow.size.x, 120) << "and runs past the box";

  // Drawn: with wrapping the ink stays in the box width; without, it spills both sides of a centred box.
  style.color = Color::white();
  style.align = TextAlign::MiddleCenter;
  style.wrap = true;
  renderer_->beginFrame(Color::black());
  renderer_->drawText(line, {40, 0, 120, 100}, style);
  Rect inkWrapped = finish().inkBounds({0, 0, 0, 255});
  EXPECT_GE(inkWrapped.x, 40) << "wrapped ink starts inside the box";
  // The box ends at x 160; one more pixel is allowed for the soft edge of a glyph.
  EXPECT_LE(inkWrapped.x + inkWrapped.w, 161) << "wrapped ink ends inside the box";
  style.wrap = false;
  renderer_->beginFrame(Color::black());
  renderer_->drawText(line, {40, 0, 120, 100}, style);
  Rect inkOver = finish().inkBounds({0, 0, 0, 255});
  EXPECT_LT(inkOver.x, 40) << "overflowing ink spills left of the box";
  EXPECT_GT(inkOver.x + inkOver.w, 161) << "and right of it";
}

TEST_F(SdlRendererTest, LatinTextBreaksAtSpacesAndVerticalClipDropsLines) {
  TextStyle style;
  style.size = 16;
  // wrap is not set here, so this also relies on wrapping being on in a default TextStyle.
  TextLayout lay = renderer_->measureText("alpha beta gamma delta", 70, style);
  ASSERT_GE(lay.lines.size(), 2u);
  for (const auto& l : lay.lines) {
    EXPECT_NE(l.front(), ' ') << "no line starts with a space: '" << l << "'";
    EXPECT_NE(l.back(), ' ') << "no line ends with a space: '" << l << "'";
    // Reads as an implication: a line that holds "alph" must hold "alpha", which fails if the
    // break fell before the last letter of the word.
    EXPECT_TRUE(l.find("alph") == std::string::npos || l.find("alpha") != std::string::npos)
        << "words stay whole: " << l;
  }
  // The lines are "one", "two", an empty one and "four". A width of 500 keeps wrapping from adding
  // more.
  TextLayout paras = renderer_->measureText("one\ntwo\n\nfour", 500, style);
  EXPECT_EQ(paras.lines.size(), 4u) << "newlines make lines, empty ones included";

  style.color = Color::white();
  style.clipVertical = true;
  renderer_->beginFrame(Color::black());
  float oneLine = lay.lineHeight;
  // The box reaches from the top of the surface down 1.5 line heights. lineHeight comes from the
  // measurement above at the same size, so the box follows whatever font is in use.
  renderer_->drawText("AAAA\nBBBB\nCCCC", {0, 100 - oneLine * 1.5f, 200, oneLine * 1.5f}, style);
  Rect ink = finish().inkBounds({0, 0, 0, 255});
  EXPECT_GT(ink.h, 0) << "the first line is drawn";
  // With a second line drawn the ink would be taller than 1.2 line heights, so this bound
  // separates one line from two.
  EXPECT_LT(ink.h, oneLine * 1.2f) << "only one line fits 1.5 line heights";
}

TEST_F(SdlRendererTest, OutlineDrawsItsColourAroundTheText) {
  TextStyle style;
  style.size = 28;
  style.color = Color::white();
  style.outline = true;
  style.outlineColor = {1, 0, 0, 1};
  style.outlineOffset = {2, -2};
  renderer_->beginFrame(Color::black());
  renderer_->drawText("田", {0, 0, 200, 100}, style);
  PngPixels png = finish();
  int red = 0, white = 0;
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x) {
      SDL_Color c = png.at(x, y);
      // The two conditions exclude each other through green. Blended edge pixels between the
      // outline and the text meet neither and are left out.
      if (c.r > 200 && c.g < 60) ++red;
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
  EXPECT_GT(red, 20) << "the outline colour shows around the glyph";
  EXPECT_GT(white, 20) << "the text colour shows on top";
}

TEST_F(SdlRendererTest, TextCacheKeepsOneTexturePerLineAndStyle) {
  TextStyle style;
  style.size = 18;
  style.color = Color::white();
  for (int frame = 0; frame < 3; ++frame) {
    renderer_->beginFrame(Color::black());
    renderer_->drawText("同一行", {0, 0, 200, 100}, style);
    // Takes effect in the next frame, so the three frames draw white, red and green with one
    // texture between them.
    style.color = frame == 0 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};  // colour is a tint, not a new texture
    renderer_->endFrame();
  }
  EXPECT_EQ(renderer_->textTextureCount(), 1u) << "the same line in the same size is rendered once";
  style.bold = true;
  renderer_->beginFrame(Color::black());
  renderer_->drawText("同一行", {0, 0, 200, 100}, style);
  renderer_->endFrame();
  EXPECT_EQ(renderer_->textTextureCount(), 2u) << "bold is another texture";
}

TEST_F(SdlRendererTest, AFontFileThatDoesNotOpenFallsBackToTheSystemChineseFont) {
  RenderAssets assets;
  assets.assetDir = dir_.string();
  assets.fontFile = (dir_ / "missing-font.ttf").string();
  // Made while the fixture's sink is already listening, so the message about the font file lands
  // in log_.
  auto r = makeSurfaceRenderer(200, 100, assets);
  ASSERT_TRUE(r);
  EXPECT_TRUE(log_->contains("missing-font.ttf")) << "the bad font setting is reported by name";
  TextStyle style;
  style.size = 20;
  style.color = Color::white();
  r->beginFrame(Color::black());
  r->drawText("字体", {0, 0, 200, 100}, style);
  r->endFrame();
  std::string path = (dir_ / "font.png").string();
  ASSERT_TRUE(r->savePng(path));
  EXPECT_GT(PngPixels(path).inkBounds({0, 0, 0, 255}).w, 0) << "text is still drawn with the fallback font";
  // This and the drawing above need a font that covers Chinese on the machine running the test.
  EXPECT_FALSE(SystemFonts::chineseFont().file.empty()) << "fontconfig finds a font that covers Chinese";
}

}  // namespace
}  // namespace rc::test

namespace rc::test {
namespace {

// A design shape other than the output's: the game is drawn in the largest area of the design's shape,
// centred, draws and clips are relative to it, and the bars around it are the game's colours, not the
// frame's background.
TEST(SdlRendererLetterboxTest, TheGameAreaKeepsTheDesignShapeAndDrawsAreRelativeToIt) {
  struct Case {
    int w, h;
    Rect area;  // output pixels, origin top-left
  };
  // 1280×720 fits each output at a scale of 0.125, which gives 160×90. In 160×160 the 70 rows left
  // over split into 35 above and 35 below; in 320×90 the 160 columns left over split into 80 on
  // each side.
  const Case cases[] = {
      {160, 160, {0, 35, 160, 90}},  // narrow output: bars above and below
      {320, 90, {80, 0, 160, 90}},   // wide output: bars left and right
      {160, 90, {0, 0, 160, 90}},    // the design's own shape: no bars
  };
  for (const Case& c : cases) {
    RenderAssets assets;
    // No sprite is drawn here, so any existing folder will do.
    assets.assetDir = std::filesystem::temp_directory_path().string();
    assets.designSize = {1280, 720};
    auto renderer = makeSurfaceRenderer(c.w, c.h, assets);
    ASSERT_TRUE(renderer);
    Rect area = renderer->gameArea();
    EXPECT_EQ(area.x, c.area.x) << c.w << "x" << c.h;
    EXPECT_EQ(area.y, c.area.y) << c.w << "x" << c.h;
    EXPECT_EQ(renderer->size().x, c.area.w) << "the game's screen is the area, not the output";
    EXPECT_EQ(renderer->size().y, c.area.h);

    renderer->beginFrame(Color::white());
    renderer->fillRect({0, 0, 10, 10}, {1, 0, 0, 1});  // the game's bottom-left corner
    renderer->pushClip({0, 0, 20, 20});
    // Covers x 15..115 before clipping. With the clip ending at 20, the probe at 17 below is blue
    // and the one at 25 shows the white background.
    renderer->fillRect({15, 0, 100, 10}, {0, 0, 1, 1});  // clipped at x 20 of the game area
    renderer->popClip();
    renderer->endFrame();
    std::string path = (std::filesystem::temp_directory_path() /
                        ("ricochet-letterbox-" + std::to_string(::getpid()) + ".png"))
                           .string();
    ASSERT_TRUE(renderer->savePng(path));
    PngPixels png(path);
    // Removed before the fatal check, so the file does not stay behind when the PNG cannot be
    // read.
    std::filesystem::remove(path);
    ASSERT_TRUE(png.ok());
    // PngPixels counts y from the bottom: the game area's bottom row is at output height - (area.y + area.h).
    int gx = static_cast<int>(area.x), gy = c.h - static_cast<int>(area.y + area.h);
    // For the 160×160 output gx is 0 and gy is 160 - (35 + 90) = 35; for 320×90 they are 80 and 0.
    // Adding them turns a point of the game area into a point of the picture.
    EXPECT_TRUE(near(png.at(gx + 5, gy + 5), 255, 0, 0))
        << c.w << "x" << c.h << " corner: " << describe(png.at(gx + 5, gy + 5));
    EXPECT_TRUE(near(png.at(gx + 17, gy + 5), 0, 0, 255)) << "inside the clip: " << describe(png.at(gx + 17, gy + 5));
    EXPECT_TRUE(near(png.at(gx + 25, gy + 5), 255, 255, 255)) << "past the clip: " << describe(png.at(gx + 25, gy + 5));
    if (area.y > 0 || area.x > 0) {
      // Picks a point 1 px inside a bar and halfway along the other side: (80, 1) for 160×160 and
      // (1, 45) for 320×90.
      SDL_Color bar = png.at(area.x > 0 ? 1 : c.w / 2, area.y > 0 ? 1 : c.h / 2);
      EXPECT_LT(bar.r, 80) << "the bars are the game's dark blue, not the white background: " << describe(bar);
      EXPECT_LT(bar.r, bar.b) << describe(bar);
    }
  }
}

}  // namespace
}  // namespace rc::test

namespace rc::test {
namespace {

// A strip reserved along the bottom (the desktop host console): the game's screen is what is left, still in
// the design's shape, and strip draws land below it in the strip's own coordinates.
TEST(SdlRendererStripTest, TheGameLeavesRoomForTheStripAndStripDrawsLandInIt) {
  RenderAssets assets;
  assets.assetDir = std::filesystem::temp_directory_path().string();
  assets.designSize = {1280, 720};
  auto renderer = makeSurfaceRenderer(160, 120, assets);
  ASSERT_TRUE(renderer);
  // Takes 30 of the 120 rows, and the 160×90 left over has exactly the design's shape, so this
  // case has a strip but no bars.
  renderer->reserveBottom(30);
  EXPECT_EQ(renderer->size().x, 160) << "1280×720 fits 160×90 above a 30-pixel strip";
  EXPECT_EQ(renderer->size().y, 90);
  Rect strip = renderer->stripArea();
  // Counted from the top of the output like gameArea(): the strip starts below the 90 rows of the
  // game.
  EXPECT_EQ(strip.y, 90);
  EXPECT_EQ(strip.h, 30);

  renderer->beginFrame(Color::white());
  renderer->fillRect({0, 0, 160, 90}, {0, 1, 0, 1});  // the whole game screen
  // Between beginStrip and endStrip the origin is the strip's bottom-left corner. Without endStrip
  // the blue rectangle below would be placed relative to the strip, not the game.
  renderer->beginStrip();
  renderer->fillRect({0, 0, 20, 10}, {1, 0, 0, 1});  // the strip's bottom-left corner
  renderer->endStrip();
  // Game y 80..90 is y 110..120 in the picture, since the 30-pixel strip lies beneath, so the
  // probe is at (155, 115).
  renderer->fillRect({150, 80, 10, 10}, {0, 0, 1, 1});  // back in the game's coordinates: its top-right
  renderer->endFrame();
  std::string path =
      (std::filesystem::temp_directory_path() / ("ricochet-strip-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(renderer->savePng(path));
  PngPixels png(path);
  std::filesystem::remove(path);
  EXPECT_TRUE(near(png.at(5, 5), 255, 0, 0)) << "the strip draw is at the output's bottom: " << describe(png.at(5, 5));
  // y 25 is inside the strip, where only the frame's white background was painted; green here
  // would mean the game's fill reached into the strip.
  EXPECT_TRUE(near(png.at(80, 25), 255, 255, 255)) << "the strip is not the game's: " << describe(png.at(80, 25));
  EXPECT_TRUE(near(png.at(80, 40), 0, 255, 0)) << "the game is above the strip: " << describe(png.at(80, 40));
  EXPECT_TRUE(near(png.at(155, 115), 0, 0, 255)) << "game draws after the strip: " << describe(png.at(155, 115));
}

}  // namespace
}  // namespace rc::test
