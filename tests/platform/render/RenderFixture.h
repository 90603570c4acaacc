#pragma once
// Shared by the render tests: a temporary asset folder with small, exactly known SVG sprites, and a headless
// world whose graphics service draws with the real software renderer into a surface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "tests/platform/ui/PngPixels.h"
#include "tests/support/TestWorld.h"

namespace rc::test {

// A 100×50 sprite: left half pure red, right half pure blue.
inline const char* kHalvesSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
    R"(<rect x="0" y="0" width="50" height="50" fill="#ff0000"/><rect x="50" y="0" width="50" height="50" fill="#0000ff"/></svg>)";
// A 40×40 white square: tints show through unchanged.
inline const char* kWhiteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#ffffff"/></svg>)";
// A 100×100 sprite: top half green, bottom half black (for vertical mirroring).
inline const char* kTopGreenSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="50" fill="#00ff00"/>)"
    R"(<rect y="50" width="100" height="50" fill="#000000"/></svg>)";

inline std::filesystem::path makeSpriteFolder(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "sprites");
  auto write = [&](const char* name, const char* text) { std::ofstream(root / "sprites" / name) << text; };
  write("Halves.svg", kHalvesSvg);
  write("White.svg", kWhiteSvg);
  write("TopGreen.svg", kTopGreenSvg);
  write("Broken.svg", "<svg this is not svg");
  write("NoSize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>)");
  write(
      "ViewBoxOnly.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 20"><rect width="30" height="20" fill="#fff"/></svg>)");
  return root;
}

inline bool near(SDL_Color c, int r, int g, int b, int tolerance = 30) {
  auto d = [](int a, int x) { return a > x ? a - x : x - a; };
  return d(c.r, r) <= tolerance && d(c.g, g) <= tolerance && d(c.b, b) <= tolerance;
}

inline std::string describe(SDL_Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}

// A headless world on the temporary sprites whose frames are drawn by a 320×240 software renderer.
class RenderWorld {
public:
  RenderWorld() : world_(options()) {
    makeSpriteFolder(world_.tempDir());
    RenderAssets assets;
    assets.assetDir = world_.tempDir().string();
    world_->service<Graphics>()->useRenderer(makeSurfaceRenderer(320, 240, assets));
    world_->setScreenSize({320, 240});
  }
  TestWorld& world() { return world_; }
  Graphics& graphics() { return *world_->service<Graphics>(); }
  PngPixels shot(const std::string& name = "shot.png") {
    std::string path = (world_.tempDir() / name).string();
    EXPECT_TRUE(graphics().renderer().savePng(path)) << "the surface renderer writes " << path;
    return PngPixels(path);
  }

private:
  static TestWorldOptions options() {
    TestWorldOptions o;
    o.loadProject = false;
    o.gameTypes = false;
    return o;
  }
  TestWorld world_;
};

}  // namespace rc::test
