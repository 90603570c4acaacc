// Text widgets through the real renderer and the real CJK font: wrapping, vertical truncation and the outline,
// checked on the measured layout and on the pixels of a software-rendered frame.
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/PngPixels.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Draws one long Chinese line in a 300 × 100 box and checks it twice: on the layout the widget
// measures, and on the pixels of a software-rendered frame. The fixture builds the services and
// the scene, a test changes a field of the widget, and frame() steps the world, saves a PNG and
// reads it back. Changes need no extra call, because the next layout or frame picks them up. The
// pixel tests reduce a frame either to the bounding box of what differs from the clear colour or
// to a count of red pixels.
constexpr const char* kLongLine = "健康游戏提醒：请合理安排游戏时间。适度游戏益脑，沉迷游戏伤身。";

struct TextRendering : ::testing::Test {
  void SetUp() override {
    RenderAssets assets;
    assets.assetDir = TestWorld::sourceDir() + "/assets";
    // The world takes ownership of the service; `graphics` only borrows it for layout and saving.
    graphics = &w->addService(std::make_unique<Graphics>(makeSurfaceRenderer(800, 400, assets)));
    w->addService(std::make_unique<UiSystem>(w.engine()));
    // The box: 300 × 100 at (250, 250)..(550, 350) on the 800 × 400 frame, no camera (plain background).
    w.load(std::string(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Line","components":[
        {"type":"LayoutRect","anchoredPosition":[0,100],"sizeDelta":[300,100]},
        {"type":"Text","fontSize":30,"color":[1,1,1,1],"text":")") +
           kLongLine + R"("}]}]}]})");
    text = w->find("Line")->getComponent<Text>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use `text`
    // unchecked.
    ASSERT_NE(text, nullptr) << "the text widget was built";
  }
  // Draws a frame and returns its pixels.
  PngPixels frame() {
    w.step();
    // Each call overwrites the same file. PngPixels loads it into memory in its constructor, so a
    // frame returned earlier keeps its own pixels.
    std::string path = (w.tempDir() / "text.png").string();
    EXPECT_TRUE(graphics->renderer().savePng(path)) << "the frame is written";
    return PngPixels(path);
  }
  SDL_Color background() { return {41, 48, 64, 255}; }  // the renderer's clear colour without a camera

  TestWorld w{TestWorldOptions::bare()};
  Graphics* graphics = nullptr;
  Text* text = nullptr;
};

TEST_F(TextRendering, ALongChineseLineWrapsInsideItsWidthWhenWrappingIsOn) {
  text->verticalOverflow = Text::VerticalOverflow::Overflow;
  TextLayout layout = text->layout(graphics->renderer());
  // At 30 px a character the line is about 31 × 30 = 930 px long, which is more than three times
  // the box's 300 px.
  ASSERT_GT(layout.lines.size(), 2u) << "31 characters of 30 px cannot fit 300 px in fewer than three lines";
  for (size_t i = 0; i < layout.lineWidths.size(); ++i)
    EXPECT_LE(layout.lineWidths[i], 300.0f) << "line " << i << " fits the width";

  PngPixels px = frame();
  ASSERT_TRUE(px.ok()) << "frame read back";
  Rect ink = px.inkBounds(background());
  ASSERT_GT(ink.w, 0) << "the text was drawn";
  // The pixel limits are the box's edges with 2 px of slack for glyph edges: 250 - 2 on the left,
  // 550 + 2 on the right, 350 + 2 at the top. The bottom is left unchecked because vertical
  // overflow is on.
  EXPECT_GE(ink.x, 248) << "no ink left of the box";
  EXPECT_LE(ink.x + ink.w, 552) << "no ink right of the box";
  EXPECT_GT(ink.w, 200) << "the lines fill most of the width";
  EXPECT_LE(ink.y + ink.h, 352) << "the first line starts at the top of the box";
}

TEST_F(TextRendering, ALongChineseLineRunsPastItsWidthWhenWrappingIsOff) {
  text->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  TextLayout layout = text->layout(graphics->renderer());
  ASSERT_EQ(layout.lines.size(), 1u) << "one line without wrapping";
  EXPECT_GT(layout.lineWidths[0], 600.0f) << "as wide as its 31 characters";

  PngPixels px = frame();
  ASSERT_TRUE(px.ok()) << "frame read back";
  Rect ink = px.inkBounds(background());
  // The frame itself cuts the ink off at 800. A 930 px line would end at 1180 if it began at the
  // box's left edge and at 865 if it were centred, so either way it passes 700.
  EXPECT_GT(ink.x + ink.w, 700) << "the ink runs far past the box's right edge (550)";
  EXPECT_LT(ink.h, 45) << "on a single line";
}

TEST_F(TextRendering, VerticalTruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
  text->verticalOverflow = Text::VerticalOverflow::Truncate;
  Rect truncated = frame().inkBounds(background());
  // An unreadable frame gives an empty rectangle with y = 0, which fails here.
  EXPECT_GE(truncated.y, 248) << "truncated: nothing below the box's bottom (250)";
  EXPECT_GT(truncated.h, 20) << "but the lines that fit are drawn";

  text->verticalOverflow = Text::VerticalOverflow::Overflow;
  Rect overflowing = frame().inkBounds(background());
  EXPECT_LT(overflowing.y, 230) << "overflowing: the later lines run below the box";
}

TEST_F(TextRendering, AnOutlineDrawsItsColourAroundTheText) {
  auto redPixels = [](const PngPixels& px) {
    int n = 0;
    for (int y = 0; y < px.height(); ++y)
      for (int x = 0; x < px.width(); ++x) {
        SDL_Color c = px.at(x, y);
        // White glyphs fail the green and blue limits and the clear colour fails the red one, so
        // neither is counted.
        n += (c.r > 180 && c.g < 80 && c.b < 80) ? 1 : 0;
      }
    return n;
  };
  EXPECT_EQ(redPixels(frame()), 0) << "no red without an outline";
  Outline& o = w->find("Line")->addComponent<Outline>();
  o.effectColor = {1, 0, 0, 1};
  o.effectDistance = {2, -2};
  EXPECT_GT(redPixels(frame()), 50) << "the red outline shows around the white glyphs";
  o.setEnabled(false);
  EXPECT_EQ(redPixels(frame()), 0) << "a disabled outline draws nothing";
}

}  // namespace
}  // namespace rc::test
