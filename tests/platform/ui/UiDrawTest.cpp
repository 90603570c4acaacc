// What the canvases put on screen, read back from the software renderer: stacking across and within canvases,
// sprites in images, and the dimmed look of a widget that cannot be used.
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/PngPixels.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Renders small canvases into a 400 × 200 software frame and samples single pixels to see what
// ended up on top, how a sprite was fitted and whether a button looks dimmed. Tests load a scene,
// call frame() to step the world, save a PNG and read it back, then change a component and call
// frame() again to see the effect. The picture is loaded before frame() returns, so overwriting
// the file does not alter an earlier result. With centre anchors, a widget's anchoredPosition
// counts from pixel (200, 100).
struct CanvasDrawing : ::testing::Test {
  void SetUp() override {
    RenderAssets assets;
    assets.assetDir = TestWorld::sourceDir() + "/assets";
    graphics = &w->addService(std::make_unique<Graphics>(makeSurfaceRenderer(400, 200, assets)));
    w->addService(std::make_unique<UiSystem>(w.engine()));
  }
  PngPixels frame() {
    w.step();
    std::string path = (w.tempDir() / "ui.png").string();
    EXPECT_TRUE(graphics->renderer().savePng(path)) << "frame written";
    return PngPixels(path);
  }
  // Compares red, green and blue separately and ignores alpha. With the default tolerance an
  // expected 255 accepts 247 and up, and an expected 0 accepts up to 8.
  static bool is(SDL_Color c, int r, int g, int b, int tol = 8) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
  }
  TestWorld w{TestWorldOptions::bare()};
  Graphics* graphics = nullptr;
};

// Top is listed first in the scene, so its red can only win through its sorting order, not through
// its position in the list. Red covers x 0..200, blue the whole frame and green x 200..400.
TEST_F(CanvasDrawing, HigherSortingOrderAndLaterSiblingsDrawOnTop) {
  // Left half: two canvases over each other; right half: two siblings in one canvas.
  w.load(R"({"objects":[
    {"name":"Top","components":[{"type":"Canvas","sortingOrder":3}],"children":[
      {"name":"Red","components":[{"type":"LayoutRect","anchorMin":[0,0],"anchorMax":[0.5,1],"sizeDelta":[0,0]},
        {"type":"Image","color":[1,0,0,1]}]}]},
    {"name":"Bottom","components":[{"type":"Canvas","sortingOrder":0}],"children":[
      {"name":"Blue","components":[{"type":"LayoutRect","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
        {"type":"Image","color":[0,0,1,1]}]},
      {"name":"Green","components":[{"type":"LayoutRect","anchorMin":[0.5,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
        {"type":"Image","color":[0,1,0,1]}]}]}]})");
  PngPixels px = frame();
  ASSERT_TRUE(px.ok()) << "frame read back";
  EXPECT_TRUE(is(px.at(100, 100), 255, 0, 0)) << "the canvas of order 3 covers the one of order 0";
  EXPECT_TRUE(is(px.at(300, 100), 0, 255, 0)) << "the later sibling covers the earlier one";
  w->find("Top")->setActive(false);
  // At x = 100 only blue is left, since green starts at x = 200.
  EXPECT_TRUE(is(frame().at(100, 100), 0, 0, 255)) << "an inactive canvas draws nothing";
}

TEST_F(CanvasDrawing, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  // ButtonRed is 240 × 80; in a 120 × 120 box it fills the width and 40 px of the height, centred.
  w.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Fit","components":[{"type":"LayoutRect","sizeDelta":[120,120]},
      {"type":"Image","sprite":"ButtonRed","preserveAspect":true}]}]}]})");
  PngPixels px = frame();  // the box spans (140, 40)..(260, 160)
  ASSERT_TRUE(px.ok()) << "frame read back";
  SDL_Color bg{41, 48, 64, 255};
  // Scaled to the box's width, the sprite is 120 × 80 / 240 = 40 px high and covers y 80..120. The
  // sample at y = 100 is inside it, while 150 and 50 lie in the empty bands above and below.
  EXPECT_TRUE(px.inked(200, 100, bg)) << "the sprite covers the box's middle";
  EXPECT_FALSE(px.inked(200, 150, bg)) << "and leaves the top of the box empty";
  EXPECT_FALSE(px.inked(200, 50, bg)) << "and the bottom";
  w->find("Fit")->getComponent<Image>()->preserveAspect = false;
  EXPECT_TRUE(frame().inked(200, 150, bg)) << "stretched, it fills the whole box";
}

TEST_F(CanvasDrawing, ImagesDrawTheirSpriteAndNonInteractableWidgetsLookDimmed) {
  w.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Sprite","components":[{"type":"LayoutRect","anchoredPosition":[-100,0],"sizeDelta":[120,120]},
      {"type":"Image","sprite":"$ButtonRed"}]},
    {"name":"On","components":[{"type":"LayoutRect","anchoredPosition":[50,0],"sizeDelta":[60,60]},
      {"type":"Image"},{"type":"Button"}]},
    {"name":"Off","components":[{"type":"LayoutRect","anchoredPosition":[130,0],"sizeDelta":[60,60]},
      {"type":"Image"},{"type":"Button","interactable":false}]}]}]})");
  PngPixels px = frame();
  ASSERT_TRUE(px.ok()) << "frame read back";
  SDL_Color sprite = px.at(100, 100);
  // The test is relative, red well above green and blue, so it does not depend on the exact shade
  // of the artwork.
  EXPECT_TRUE(sprite.r > 150 && sprite.r > sprite.g + 60 && sprite.r > sprite.b + 60)
      << "the red button sprite shows in the image's rectangle (got " << int(sprite.r) << "," << int(sprite.g) << ","
      << int(sprite.b) << ")";
  EXPECT_TRUE(is(px.at(250, 100), 255, 255, 255)) << "an interactable button's white image is white";
  SDL_Color off = px.at(330, 100);
  // The lower limit of 60 lies above the clear colour's red of 41, so a button that was not drawn
  // at all fails as well as one drawn at full white.
  EXPECT_TRUE(off.r < 200 && off.r > 60) << "a non-interactable one is drawn dimmed (got " << int(off.r) << ")";

  // Only the flag changes; the next frame must pick up the normal look by itself.
  w->find("Off")->getComponent<Button>()->setInteractable(true);
  EXPECT_TRUE(is(frame().at(330, 100), 255, 255, 255)) << "and looks normal again once usable";
}

}  // namespace
}  // namespace rc::test
