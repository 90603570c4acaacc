// Layout rectangles: anchors, pivot, anchored position and size; the two edit operations; the canvas scaler.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

::testing::AssertionResult sameRect(const Rect& got, const Rect& want) {
  // The tolerance of a thousandth absorbs float rounding in the anchor arithmetic. A NaN compares
  // false and so counts as a mismatch.
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  if (near(got.x, want.x) && near(got.y, want.y) && near(got.w, want.w) && near(got.h, want.h))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.w << ", " << got.h
                                       << "), want (" << want.x << ", " << want.y << ", " << want.w << ", " << want.h
                                       << ")";
}

struct LayoutCase {
  const char* what;
  Rect parent;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect want;
};

// The wanted values follow one rule per axis: size is the anchors' span plus sizeDelta, and the
// pivot point sits at its share of that span plus anchoredPosition. For "margins off-centre" the
// width is 800 - 20 = 780, the pivot is at 400 + 5 = 405, and the left edge is 405 - 390 = 15. Y
// grows upwards, so the top strip starts at 600 - 10 - 50 = 540.
TEST(LayoutRectResolve, AnchorPivotAndSizeCases) {
  const Rect p{0, 0, 800, 600};
  const LayoutCase cases[] = {
      {"centred, fixed size", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
      {"centred, moved", p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 50}, {360, 255, 100, 50}},
      {"bottom-left corner", p, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {5, 5, 100, 50}},
      {"top-right corner", p, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {695, 545, 100, 50}},
      {"pivot top-left at the centre", p, {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {400, 250, 100, 50}},
      {"stretched over the parent", p, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 800, 600}},
      {"stretched with margins", p, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
      {"stretched, margins off-centre", p, {0, 0}, {1, 1}, {.5f, .5f}, {5, 0}, {-20, 0}, {15, 0, 780, 600}},
      {"top strip 50 high, 10 down", p, {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 50}, {0, 540, 800, 50}},
      {"middle half of an offset parent",
       {100, 200, 400, 300},
       {.25f, .5f},
       {.75f, .5f},
       {.5f, .5f},
       {0, 0},
       {0, 40},
       {200, 330, 200, 40}},
      {"zero size at a point", p, {0, 1}, {0, 1}, {0, 1}, {5, -5}, {0, 0}, {5, 595, 0, 0}},
  };
  for (const LayoutCase& c : cases) {
    // The rectangle belongs to no scene object; resolve gets the parent as an argument, so this
    // tests the arithmetic without a hierarchy.
    LayoutRect r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    EXPECT_TRUE(sameRect(r.resolve(c.parent), c.want)) << c.what;
  }
}

// Loads the same small hierarchy afresh for each test, so tests may change the item or the panel
// freely.
struct LayoutInScene : ::testing::Test {
  void SetUp() override {
    // Screen 1280 × 720; the panel is 800 × 600 in the middle: (240, 60) to (1040, 660).
    w.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Panel","components":[{"type":"LayoutRect","sizeDelta":[800,600]}],"children":[
        {"name":"Item","components":[{"type":"LayoutRect"}]},
        {"name":"Bare","children":[{"name":"Inner","components":[{"type":"LayoutRect",
          "anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[-100,-100]}]}]}]}]}]})");
    item = w->find("Item")->getComponent<LayoutRect>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use item without
    // checking it.
    ASSERT_NE(item, nullptr) << "the item has its rectangle";
  }
  TestWorld w{TestWorldOptions::bare()};
  // Points into the scene that w owns, and is valid only as long as that scene is loaded.
  LayoutRect* item = nullptr;
};

TEST_F(LayoutInScene, RectanglesNestThroughTheHierarchy) {
  EXPECT_TRUE(sameRect(w->find("Panel")->getComponent<LayoutRect>()->screenRect(), {240, 60, 800, 600}))
      << "the panel is centred on the screen-sized canvas";
  EXPECT_TRUE(sameRect(item->screenRect(), {590, 310, 100, 100})) << "the item is centred in the panel";
  // Inner's parent object has no rectangle, so its anchors span the panel: 800 - 100 by 600 - 100
  // gives 700 by 500, and centring it moves the corner by 50 each way, from (240, 60) to (290,
  // 110).
  EXPECT_TRUE(sameRect(w->find("Inner")->getComponent<LayoutRect>()->screenRect(), {290, 110, 700, 500}))
      << "an object without a rectangle passes its parent's on unchanged";
}

TEST_F(LayoutInScene, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
  item->anchorMin = {0, 0};
  item->anchorMax = {1, 1};
  item->sizeDelta = {0, 0};
  // The anchors already span the panel's 800, so a width of 300 needs a delta of 300 - 800 = -500.
  // The panel's middle is at x = 640, which puts the left edge at 640 - 150 = 490.
  item->setSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  EXPECT_EQ(item->anchorMin, Vec2(0, 0)) << "anchors untouched";
  EXPECT_EQ(item->sizeDelta.x, -500) << "stretched: the size delta takes what the anchors do not";
  EXPECT_TRUE(sameRect(item->screenRect(), {490, 60, 300, 600})) << "300 wide, still centred, full height";

  // With both anchors at one point the span is 0 and the delta equals the size. The vertical call
  // comes first, so finding 75 still there afterwards shows that the horizontal call leaves the
  // other axis alone.
  item->anchorMin = item->anchorMax = {.5f, .5f};
  item->setSizeWithCurrentAnchors(RectAxis::Vertical, 75);
  item->setSizeWithCurrentAnchors(RectAxis::Horizontal, 225);
  EXPECT_EQ(item->sizeDelta, Vec2(225, 75)) << "fixed anchors: the size delta is the size";
}

// One call pins one axis, so each case needs two, one for a horizontal and one for a vertical
// edge.
struct EdgeCase {
  const char* what;
  Vec2 pivot;
  RectEdge edgeA;
  float insetA, sizeA;
  RectEdge edgeB;
  float insetB, sizeB;
  Rect want;
};

// Insets are measured inwards from the panel, which spans (240, 60) to (1040, 660). In the right
// and top case x is 1040 - 10 - 100 = 930 and y is 660 - 20 - 40 = 600. The differing pivots must
// not shift the result.
TEST_F(LayoutInScene, InsetAndSizeFromAParentEdge) {
  const EdgeCase cases[] = {
      {"bottom edge, 63 in, 75 high; 225 wide centred",
       {.5f, .5f},
       RectEdge::Bottom,
       63,
       75,
       RectEdge::Left,
       287.5f,
       225,
       {527.5f, 123, 225, 75}},
      {"pinned to the top-left, 5 in from each, size 0",
       {.5f, .5f},
       RectEdge::Left,
       5,
       0,
       RectEdge::Top,
       5,
       0,
       {245, 655, 0, 0}},
      {"right and top, pivot in the corner",
       {1, 1},
       RectEdge::Right,
       10,
       100,
       RectEdge::Top,
       20,
       40,
       {930, 600, 100, 40}},
      {"left and bottom, pivot top-left",
       {0, 1},
       RectEdge::Left,
       0,
       800,
       RectEdge::Bottom,
       0,
       600,
       {240, 60, 800, 600}},
  };
  for (const EdgeCase& c : cases) {
    // The cases share one item, and pinning it to an edge ties it to that edge, so each case
    // starts again from centred anchors.
    item->anchorMin = item->anchorMax = {.5f, .5f};
    item->anchoredPosition = {123, 456};  // must not matter
    item->pivot = c.pivot;
    item->setInsetAndSizeFromParentEdge(c.edgeA, c.insetA, c.sizeA);
    item->setInsetAndSizeFromParentEdge(c.edgeB, c.insetB, c.sizeB);
    EXPECT_TRUE(sameRect(item->screenRect(), c.want)) << c.what;
  }
  // The pin holds when the parent changes size: it follows the edge, not the old position.
  item->pivot = {.5f, .5f};
  item->setInsetAndSizeFromParentEdge(RectEdge::Top, 5, 0);
  item->setInsetAndSizeFromParentEdge(RectEdge::Left, 5, 0);
  w->find("Panel")->getComponent<LayoutRect>()->sizeDelta = {400, 200};  // now (440, 260) to (840, 460)
  // The smaller panel's top-left corner is (440, 460), so 5 in from each side is (445, 455).
  // Offsets kept relative to the panel's centre would have missed it.
  EXPECT_TRUE(sameRect(item->screenRect(), {445, 455, 0, 0})) << "still 5 in from the top-left corner";
}

struct ScalerCase {
  const char* what;
  CanvasScaler::Mode mode;
  float constant;
  float match;
  Vec2 screen;
  float want;
};

// The reference resolution is not set here, so the wanted values rest on the default being 1280 by
// 720. At 640 by 720 the width ratio is 0.5 and the height ratio 1; a match of 0.5 gives the
// geometric mean, about 0.707, where a plain average would give 0.75. A screen with no size and a
// constant of 0 both fall back to 1, so a canvas never gets a zero scale from them.
TEST(CanvasScalerScale, ReferenceResolutionAndMatch) {
  using M = CanvasScaler::Mode;
  const ScalerCase cases[] = {
      {"the reference screen", M::ScaleWithScreenSize, 1, 0, {1280, 720}, 1},
      {"twice the reference", M::ScaleWithScreenSize, 1, 0.5f, {2560, 1440}, 2},
      {"half as wide, matching width", M::ScaleWithScreenSize, 1, 0, {640, 720}, 0.5f},
      {"half as wide, matching height", M::ScaleWithScreenSize, 1, 1, {640, 720}, 1},
      {"half as wide, half-way match (geometric)", M::ScaleWithScreenSize, 1, 0.5f, {640, 720}, 0.70710678f},
      {"a screen with no size", M::ScaleWithScreenSize, 1, 0, {0, 0}, 1},
      {"constant pixel size", M::ConstantPixelSize, 1.5f, 0, {640, 720}, 1.5f},
      {"constant pixel size of 0", M::ConstantPixelSize, 0, 0, {640, 720}, 1},
  };
  for (const ScalerCase& c : cases) {
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.scaleFactor = c.constant;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.scaleFor(c.screen), c.want, 1e-5f) << c.what;
  }
}

TEST(CanvasScalerScale, ScaledCanvasKeepsItsLayoutOnABiggerScreen) {
  TestWorld w(TestWorldOptions::bare());
  w.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"},
      {"type":"CanvasScaler","uiScaleMode":"ScaleWithScreenSize","referenceResolution":[1280,720]}],
    "children":[{"name":"Corner","components":[{"type":"LayoutRect","anchorMin":[1,0],"anchorMax":[1,0],
      "pivot":[1,0],"anchoredPosition":[-10,10],"sizeDelta":[200,100]}]}]}]})");
  // Set after loading, so the scale has to come from the current screen size and not from the one
  // at load time. 2560 by 1440 is twice the reference, so the scale is 2.
  w->setScreenSize({2560, 1440});
  SceneObject* corner = w->find("Corner");
  // The canvas is still 1280 units wide, and the right edge lies 10 units in: 1280 - 10 - 200 =
  // 1070. Multiplying by 2 gives the pixel rectangle checked next.
  EXPECT_TRUE(sameRect(corner->getComponent<LayoutRect>()->canvasRect(), {1070, 10, 200, 100}))
      << "canvas units are those of the reference resolution";
  EXPECT_TRUE(sameRect(LayoutRect::screenRectOf(*corner), {2140, 20, 400, 200}))
      << "and twice as many pixels on a screen twice as big";
  // The centre is given in screen pixels: 2140 + 400 / 2 = 2340 and 20 + 200 / 2 = 120. A widget
  // without a centre would yield a default Vec2 and fail the comparison.
  EXPECT_EQ(UiSystem::widgetCenter(*corner).value_or(Vec2{}), Vec2(2340, 120)) << "the click point scales too";
}

}  // namespace
}  // namespace rc::test
