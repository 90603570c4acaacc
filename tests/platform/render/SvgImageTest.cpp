// Sprites are parsed and rasterised with the copy of SDL_image's nanosvg in third_party/nanosvg, mended where it
// read past its buffers or looped for ever. The shipped art must come out exactly as SDL_image draws it, and
// each hostile file that broke SDL_image (fuzz/seeds/svg/, the fuzz target's seeds too) is refused with one line
// naming it or drawn within bounds. The memory faults show as reports under the ASan preset.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SvgImage.h"
#include "tests/support/SurfacePixels.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SvgImageTest, EveryShippedSpriteRasterisesAsSdlImageDrawsIt) {
  const std::filesystem::path sprites = TestWorld::sourceDir() + "/assets/sprites";
  int checked = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(sprites)) {
    if (f.path().extension() != ".svg") continue;
    const std::string text = readFile(f.path());
    const SvgImage image = SvgImage::parse(text);
    ASSERT_TRUE(image) << f.path();
    EXPECT_EQ(image.unsafe(), "") << f.path();
    // Its own size, a screen's worth, and an odd box that fits it by one side.
    for (auto [w, h] :
         {std::pair{static_cast<int>(std::ceil(image.size().x)), static_cast<int>(std::ceil(image.size().y))},
          std::pair{512, 512}, std::pair{37, 90}}) {
      SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
      Surface theirs(IMG_LoadSizedSVG_RW(rw, w, h));
      SDL_RWclose(rw);
      Result<SDL_Surface*> drawn = image.rasterise(w, h);
      ASSERT_TRUE(drawn) << f.path() << " " << drawn.error().text();
      Surface ours(*drawn);
      ASSERT_TRUE(theirs && ours) << f.path();
      EXPECT_TRUE(samePixels(theirs.get(), ours.get())) << f.path() << " at " << w << "x" << h;
    }
    ++checked;
  }
  EXPECT_GT(checked, 50) << "the shipped sprites were found";
}

class HostileSprite : public ::testing::Test {
protected:
  void SetUp() override {
    Log::setStderr(false);
    dir_ = std::filesystem::temp_directory_path() / ("ricochet-svg-hostile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sprites");
    log_ = std::make_shared<MemoryLogSink>();
    Log::addSink(log_);
  }
  void TearDown() override {
    Log::removeSink(log_);
    std::filesystem::remove_all(dir_);
  }
  // Plants a seed of fuzz/seeds/svg as sprites/NAME.svg.
  void plant(const std::string& seed, const std::string& name) {
    std::filesystem::copy_file(TestWorld::sourceDir() + "/fuzz/seeds/svg/" + seed, dir_ / "sprites" / (name + ".svg"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::path dir_;
  std::shared_ptr<MemoryLogSink> log_;
};

// The colour of every pixel of a surface, or nullopt when they differ.
std::optional<SDL_Color> uniform(SDL_Surface* s) {
  const auto* p = static_cast<const Uint8*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (std::memcmp(p + y * s->pitch + x * 4, p, 4) != 0) return std::nullopt;
  return SDL_Color{p[0], p[1], p[2], p[3]};
}

TEST_F(HostileSprite, EachFileThatBrokeTheRasteriserIsRefusedByNameOrDrawnAsItSays) {
  struct Case {
    const char* seed;
    const char* refusal;            // the log line's ending, or null when it draws
    std::optional<SDL_Color> fill;  // the colour every pixel takes when it draws, if one
  };
  const Case cases[] = {
      // Looped for ever inside the rasteriser (a dash below the float precision of the points).
      {"tiny-dashes.svg", "cannot be drawn safely: its dashed strokes make 24000001", std::nullopt},
      // Read past the class's text (every Breeze and Papirus icon with a ColorScheme class).
      {"style-trailing-semicolon.svg", nullptr, SDL_Color{0x23, 0x26, 0x29, 0xff}},
      // Dereferenced a null class body: a SEGV.
      {"style-class-without-body.svg", nullptr, SDL_Color{0, 0, 0, 0xff}},
      // Read stops[0..255] of a one-stop gradient: garbage colours, or a SEGV.
      {"gradient-one-stop.svg", nullptr, SDL_Color{0xff, 0, 0, 0xff}},
      // Read past the attribute's terminator looking for ')': the fill names no gradient, so none is drawn.
      {"url-unclosed.svg", nullptr, SDL_Color{0, 0, 0, 0}},
      // Overflowed the fixed-point position of an edge far outside the picture, or almost horizontal (UBSan).
      {"edge-far-outside.svg", nullptr, std::nullopt},
      // An arc through a point beyond float range: a NaN angle made its segment count (UBSan, found by fuzzing).
      {"arc-nan-angle.svg", "is not an SVG with a size", std::nullopt},
      // A stroke width beyond float range: an infinite count of round-cap segments (UBSan, found by fuzzing).
      {"stroke-wider-than-float.svg", nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    log_->clear();
    plant(c.seed, "Hostile");
    SpriteLibrary sprites(dir_.string());
    if (c.refusal) {
      EXPECT_EQ(sprites.size("Hostile"), Vec2{});
      EXPECT_EQ(sprites.rasterise("Hostile", 640, 640), nullptr);
      EXPECT_EQ(log_->count(std::string("Hostile.svg' ") + c.refusal), 1) << ::testing::PrintToString(log_->texts());
      if (std::string(c.seed) == "tiny-dashes.svg") {
        EXPECT_TRUE(log_->contains("dashes (a dash pattern far below the drawing's scale); the limit is 20000"));
      }
      continue;
    }
    const Vec2 natural = sprites.size("Hostile");
    ASSERT_GT(natural.x, 0);
    for (int times : {1, 10}) {
      const int side = static_cast<int>(natural.x) * times;
      Surface s(sprites.rasterise("Hostile", side, static_cast<int>(natural.y) * times));
      ASSERT_TRUE(s);
      if (!c.fill) continue;
      std::optional<SDL_Color> got = uniform(s.get());
      ASSERT_TRUE(got) << "one colour at " << side;
      EXPECT_EQ((std::array{got->r, got->g, got->b, got->a}), (std::array{c.fill->r, c.fill->g, c.fill->b, c.fill->a}));
    }
    EXPECT_TRUE(log_->texts().empty()) << ::testing::PrintToString(log_->texts());
  }
}

TEST_F(HostileSprite, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(::mkfifo((dir_ / "sprites" / "Pipe.svg").c_str(), 0600), 0);
  SpriteLibrary sprites(dir_.string());
  EXPECT_EQ(sprites.size("Pipe"), Vec2{});
  EXPECT_EQ(log_->count("is a named pipe, not a regular file"), 1) << ::testing::PrintToString(log_->texts());
}

// The dash rule counts along the path whatever the scale: a pattern just inside it draws, and its dashes show.
TEST(SvgImageTest, ADashPatternWithinTheLimitDrawsAndOneBeyondIsRefused) {
  auto svg = [](const char* dash) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 6400 6400">)") +
           R"(<path d="M200 3200H6200" stroke="#000" stroke-width="400" stroke-dasharray=")" + dash + R"("/></svg>)";
  };
  const SvgImage within = SvgImage::parse(svg("1 1"));  // 6000 units in dashes of 1: 6000 dashes
  EXPECT_EQ(within.unsafe(), "");
  Result<SDL_Surface*> drawn = within.rasterise(640, 640);
  ASSERT_TRUE(drawn) << drawn.error().text();
  Surface s(*drawn);
  ASSERT_TRUE(s);
  const SvgImage beyond = SvgImage::parse(svg("0.1 0.1"));  // 60000
  EXPECT_NE(beyond.unsafe().find("60000 dashes"), std::string::npos) << beyond.unsafe();
  EXPECT_EQ(SvgImage::parse(svg("none")).unsafe(), "");
}

// The cost rule counts rows of passes: full-height fills up to the limit draw, one more is refused; a shape
// over a tenth of the height counts a tenth, and a stroke is a pass of its own.
TEST(SvgImageTest, ASpriteCoveringThePictureMoreTimesThanTheLimitIsRefused) {
  auto svg = [](int fullFills, int tenthStrokes) {
    std::string s = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)";
    for (int i = 0; i < fullFills; ++i) s += R"(<rect width="64" height="64" fill="#123"/>)";
    for (int i = 0; i < tenthStrokes; ++i) s += R"(<path d="M0 28.8H64" stroke="#456" stroke-width="3.2"/>)";
    return s + "</svg>";
  };
  EXPECT_EQ(SvgImage::parse(svg(SvgImage::kMaxShapeSpans, 0)).unsafe(), "");
  EXPECT_EQ(SvgImage::parse(svg(SvgImage::kMaxShapeSpans + 1, 0)).unsafe(),
            "its shapes cover the picture 33 times over (fills and strokes, counted by rows); the limit is 32");
  // A stroke of width 3.2 covers 6.4 rows (its width each side) of 64: a tenth.
  EXPECT_NEAR(SvgImage::parse(svg(0, 10)).spans(), 1.0, 1e-4);
  EXPECT_EQ(SvgImage::parse(svg(SvgImage::kMaxShapeSpans - 2, 10)).unsafe(), "");
  EXPECT_NE(SvgImage::parse(svg(SvgImage::kMaxShapeSpans, 10)).unsafe(), "");
}

// The edge rule counts how far the outlines run down the picture: a path of lines zigzagging from top to
// bottom (each crossing all the others, 23,000 of them took a minute at 4096 px) counts one per line.
TEST(SvgImageTest, ASpriteWhoseOutlinesRunDownThePictureMoreThanTheLimitIsRefused) {
  auto zigzag = [](int lines, int top = 0, int bottom = 64) {
    const std::string t = " " + std::to_string(top), b = " " + std::to_string(bottom);
    std::string s = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><path fill="#000" d="M0)" + t;
    for (int i = 0; i < lines; i += 2)
      s += "L" + std::to_string(i * 37 % 64) + b + "L" + std::to_string(i * 11 % 64) + t;
    return s + R"("/></svg>)";
  };
  EXPECT_NEAR(SvgImage::parse(zigzag(100)).edgeSpans(), 100, 1e-3);
  EXPECT_EQ(SvgImage::parse(zigzag(SvgImage::kMaxEdgeSpans)).unsafe(), "");
  EXPECT_EQ(
      SvgImage::parse(zigzag(SvgImage::kMaxEdgeSpans + 2)).unsafe(),
      "its outlines run down the picture 1026 times (edges of fills and strokes, counted by rows); the limit is 1024");
  // Outside the picture nothing is counted: the same lines far below it.
  EXPECT_EQ(SvgImage::parse(zigzag(4000, 100, 200)).edgeSpans(), 0);
}

}  // namespace
}  // namespace rc::test
