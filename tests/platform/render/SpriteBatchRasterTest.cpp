// Sprites that a frame meets for the first time are rasterised on worker threads while the frame records its
// draws, and drawn at its end: the pictures must be the ones a one-by-one rasterisation gives, the frame must
// still show them in its order, and a file that does not decode is still reported by path and drawn as nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/RenderBackends.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteBatchRaster.h"
#include "platform/render/SpriteLibrary.h"
#include "tests/platform/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The largest difference of any channel of any pixel, or 256 when the sizes differ.
int largestDifference(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return 256;
  Surface ca(SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0)),
      cb(SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0));
  int worst = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
    const auto* rb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
    for (int x = 0; x < a->w * 4; ++x) worst = std::max(worst, std::abs(int(ra[x]) - int(rb[x])));
  }
  return worst;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Shapes across band edges: a gradient sky, a circle, a curved hill, thin lines.
const std::string kScene =
    R"S(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#204080"/>)S"
    R"S(<stop offset="1" stop-color="#f0e0a0"/></linearGradient></defs><rect x="0" y="0" width="400" height="300" fill="url(#g)"/>)S"
    R"S(<circle cx="200" cy="150" r="97" fill="#ff8800" fill-opacity="0.7"/><path d="M0 240 Q120 170 230 230 T400 210 L400 300 L0 300 Z" fill="#30a050"/>)S"
    R"S(<line x1="0" y1="0" x2="400" y2="300" stroke="#000" stroke-width="1.5"/></svg>)S";

TEST(SpriteBatchRasterTest, EveryShippedSpriteComesOutAsWhenRasterisedAlone) {
  Log::setStderr(false);
  const std::filesystem::path folder = std::filesystem::path(RICOCHET_SOURCE_DIR) / "assets" / "sprites";
  std::vector<std::string> sources, names;
  for (const auto& f : std::filesystem::directory_iterator(folder)) {
    if (f.path().extension() != ".svg") continue;
    sources.push_back(readFile(f.path()));
    names.push_back(f.path().stem().string());
  }
  ASSERT_GT(sources.size(), 50u);
  SpriteBatchRaster batch(4);
  std::vector<Surface> alone;
  for (int width : {96, 320}) {
    for (const std::string& svg : sources) {
      Result<SDL_Surface*> drawn = SpriteLibrary::rasteriseSource(svg, width, 4096);
      ASSERT_TRUE(drawn) << drawn.error().text();
      Surface s(*drawn);
      ASSERT_TRUE(s);
      batch.add(&svg, width, 4096);  // the same request
      alone.push_back(std::move(s));
    }
  }
  std::deque<SpriteBatchRaster::Job>& jobs = batch.finish();
  ASSERT_EQ(jobs.size(), alone.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    Surface batched(std::exchange(jobs[i].result, nullptr));
    EXPECT_EQ(largestDifference(alone[i].get(), batched.get()), 0) << names[i % names.size()] << ": " << jobs[i].error;
  }
  // A batch that is only cleared frees what it made.
  for (const std::string& svg : sources) batch.add(&svg, 64, 64);
  batch.clear();
  EXPECT_TRUE(batch.empty());
}

class BatchedFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ricochet-batch-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    makeSpriteFolder(dir_);
    std::ofstream(dir_ / "sprites" / "Scene.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 400 300">)" + kScene;
    // Its only <svg> element is in a comment: no size, so it is refused when first asked for (the decoder
    // would see no element, and leak).
    std::ofstream(dir_ / "sprites" / "Hollow.svg") << R"(<!-- <svg width="64" height="64"> --><nothing/>)";
    log_ = std::make_shared<MemoryLogSink>();
    Log::addSink(log_);
    Log::setStderr(false);
  }
  void TearDown() override {
    Log::removeSink(log_);
    std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<SdlRenderer> make(const std::string& rasterCache = {}) {
    RenderAssets assets;
    assets.assetDir = dir_.string();
    assets.rasterCache = rasterCache;
    std::unique_ptr<Renderer> r = makeSurfaceRenderer(640, 480, assets);
    return std::unique_ptr<SdlRenderer>(static_cast<SdlRenderer*>(r.release()));
  }
  // Draws over one another, so that the order matters: sprites, a rectangle, a clipped sprite, text, a line.
  static void drawFrame(SdlRenderer& r, bool withHollow) {
    r.beginFrame(Color{0.1f, 0.1f, 0.1f, 1});
    SpriteDraw scene;
    scene.sprite = "Scene";
    scene.dest = {0, 0, 640, 480};
    r.drawSprite(scene);
    r.fillRect({100, 100, 200, 100}, Color{1, 1, 1, 0.5f});
    if (withHollow) {
      SpriteDraw hollow;
      hollow.sprite = "Hollow";
      hollow.dest = {300, 300, 64, 64};
      r.drawSprite(hollow);
    }
    r.pushClip({150, 150, 100, 100});
    SpriteDraw halves;
    halves.sprite = "Halves";
    halves.dest = {120, 120, 200, 100};
    halves.rotation = 30;
    r.drawSprite(halves);
    r.popClip();
    TextStyle style;
    style.size = 30;
    style.color = Color{1, 1, 0, 1};
    r.drawText("第一关 Level one", Rect{20, 380, 600, 60}, style);
    const Vec2 line[] = {{0, 0}, {640, 480}};
    const Color colors[] = {Color{1, 0, 0, 1}};
    r.drawPolyline(line, 4, colors);
    SpriteDraw white;
    white.sprite = "White";
    white.dest = {500, 40, 80, 80};
    white.tint = Color{0, 1, 0, 1};
    r.drawSprite(white);
    r.endFrame();
  }
  SDL_Surface* pixels(SdlRenderer& r, const char* name) {
    std::string path = (dir_ / name).string();
    EXPECT_TRUE(r.savePng(path));
    return IMG_Load(path.c_str());
  }

  std::filesystem::path dir_;
  std::shared_ptr<MemoryLogSink> log_;
};

TEST_F(BatchedFrameTest, TheFirstFrameShowsWhatADrawByDrawFrameShows) {
  auto batched = make(), oneByOne = make();
  ASSERT_TRUE(batched && oneByOne);
  oneByOne->setBatchRasterising(false);
  drawFrame(*batched, false);
  drawFrame(*oneByOne, false);
  EXPECT_EQ(batched->recordedFrames(), 1u) << "the first frame met new sprites and waited for them together";
  EXPECT_EQ(batched->batchedSprites(), 3u) << "Scene, Halves and White";
  EXPECT_EQ(oneByOne->recordedFrames(), 0u);
  Surface a(pixels(*batched, "batched.png")), b(pixels(*oneByOne, "one.png"));
  EXPECT_EQ(largestDifference(a.get(), b.get()), 0) << "the same picture: draws in the same order, same rasters";
  // The next frame finds every texture cached and draws straight through.
  drawFrame(*batched, false);
  EXPECT_EQ(batched->recordedFrames(), 1u);
  Surface again(pixels(*batched, "again.png"));
  EXPECT_EQ(largestDifference(a.get(), again.get()), 0) << "the cached textures are the batched ones";
}

TEST_F(BatchedFrameTest, AStartWithKeptRastersShowsTheFirstFrameOfAStartWithout) {
  const std::string cache = (dir_ / "cache").string();
  auto plain = make();
  drawFrame(*plain, false);
  Surface expected(pixels(*plain, "plain.png"));
  auto first = make(cache);
  drawFrame(*first, false);
  EXPECT_EQ(first->keptSprites(), 0u) << "nothing kept yet";
  first.reset();  // the launch ends
  auto second = make(cache);
  drawFrame(*second, false);
  EXPECT_EQ(second->batchedSprites(), 3u);
  EXPECT_EQ(second->keptSprites(), 3u) << "Scene, Halves and White read from the first launch's files";
  Surface kept(pixels(*second, "kept.png"));
  EXPECT_EQ(largestDifference(expected.get(), kept.get()), 0) << "the same picture, pixel for pixel";
  EXPECT_FALSE(log_->contains("kept raster")) << "no file was found unsound";
}

TEST_F(BatchedFrameTest, ABrokenSpriteInABatchedFrameIsReportedOnceAndTheRestIsDrawn) {
  auto batched = make(), plain = make();
  ASSERT_TRUE(batched && plain);
  drawFrame(*batched, true);
  drawFrame(*batched, true);
  EXPECT_EQ(log_->count("Hollow.svg' is not an SVG with a size"), 1) << "reported once, by path";
  EXPECT_FALSE(batched->hasSprite("Hollow")) << "and missing";
  EXPECT_EQ(batched->batchedSprites(), 3u) << "the others were rasterised in the batch";
  drawFrame(*plain, false);
  Surface a(pixels(*batched, "with.png")), b(pixels(*plain, "without.png"));
  EXPECT_EQ(largestDifference(a.get(), b.get()), 0) << "the frame is the same as without the broken sprite";
}

}  // namespace
}  // namespace rc::test
