// The 33 easing curves: their numbering, their ends and their textbook values half-way.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/fx/Easing.h"

namespace rc {
namespace {

// One table drives the first two tests: each row ties a curve to its name and its value at t =
// 0.5, and the row's position is the number the curve must have. The first test holds the table
// against the enum, the name list and both ends of the move. The second runs the same rows through
// times outside the move and through small steps inside it. The third samples chosen curves to see
// which ones leave the range 0 to 1.
struct HalfWay {
  Ease curve;
  // Compared with easeNames() as well as printed, so it must match the spelling used in files.
  const char* name;
  // May lie outside 0 to 1, as for BackIn (-0.0877) and Spring (1.051).
  float atHalf;
};

// Values at t = 0.5 from the closed forms (Penner's equations; spring and punch from their own formulas).
const HalfWay kCurves[] = {
    {Ease::QuadIn, "QuadIn", 0.25f},
    {Ease::QuadOut, "QuadOut", 0.75f},
    {Ease::QuadInOut, "QuadInOut", 0.5f},
    {Ease::CubicIn, "CubicIn", 0.125f},
    {Ease::CubicOut, "CubicOut", 0.875f},
    {Ease::CubicInOut, "CubicInOut", 0.5f},
    {Ease::QuartIn, "QuartIn", 0.0625f},
    {Ease::QuartOut, "QuartOut", 0.9375f},
    {Ease::QuartInOut, "QuartInOut", 0.5f},
    {Ease::QuintIn, "QuintIn", 0.03125f},
    {Ease::QuintOut, "QuintOut", 0.96875f},
    {Ease::QuintInOut, "QuintInOut", 0.5f},
    {Ease::SineIn, "SineIn", 0.2928932f},
    {Ease::SineOut, "SineOut", 0.7071068f},
    {Ease::SineInOut, "SineInOut", 0.5f},
    {Ease::ExpoIn, "ExpoIn", 0.03125f},
    {Ease::ExpoOut, "ExpoOut", 0.96875f},
    {Ease::ExpoInOut, "ExpoInOut", 0.5f},
    {Ease::CircIn, "CircIn", 0.1339746f},
    {Ease::CircOut, "CircOut", 0.8660254f},
    {Ease::CircInOut, "CircInOut", 0.5f},
    {Ease::Linear, "Linear", 0.5f},
    {Ease::Spring, "Spring", 1.0510158f},
    {Ease::BounceIn, "BounceIn", 0.234375f},
    {Ease::BounceOut, "BounceOut", 0.765625f},
    {Ease::BounceInOut, "BounceInOut", 0.5f},
    {Ease::BackIn, "BackIn", -0.0876975f},
    {Ease::BackOut, "BackOut", 1.0876975f},
    {Ease::BackInOut, "BackInOut", 0.5f},
    {Ease::ElasticIn, "ElasticIn", -0.015625f},
    {Ease::ElasticOut, "ElasticOut", 1.015625f},
    {Ease::ElasticInOut, "ElasticInOut", 0.5f},
    {Ease::Punch, "Punch", -0.0270633f},
};

TEST(Easing, EveryCurveHasItsNumberNameEndsAndHalfWayValue) {
  ASSERT_EQ(std::size(kCurves), static_cast<size_t>(kEaseCount)) << "the table covers all 33 curves";
  const auto& names = easeNames();
  // Has to stop the test, because the loop below indexes names with the table's row numbers.
  ASSERT_EQ(names.size(), static_cast<size_t>(kEaseCount)) << "one file name per curve";
  for (size_t i = 0; i < std::size(kCurves); ++i) {
    const HalfWay& c = kCurves[i];
    // A curve inserted in the middle of the enum would shift the numbers of those after it;
    // CubicIn, in row 3, must stay 3.
    EXPECT_EQ(static_cast<int>(c.curve), static_cast<int>(i)) << c.name << " is curve number " << i;
    EXPECT_EQ(names[i].first, c.name) << "file name of curve " << i;
    EXPECT_EQ(names[i].second, static_cast<int>(i)) << "file number of " << c.name;
    // Exact on purpose of the ends: the plain exponential formula gives 2^-10, about 0.001, at t =
    // 0, and that would fail here.
    EXPECT_EQ(ease(c.curve, 0), 0.0f) << c.name << " starts at 0";
    float end = c.curve == Ease::Punch ? 0.0f : 1.0f;  // punch shakes and comes back to where it began
    EXPECT_EQ(ease(c.curve, 1), end) << c.name << " ends at " << end;
    // The table is rounded to about seven digits, so this comparison needs a tolerance: SineIn is
    // 1 - cos(π/4), written as 0.2928932.
    EXPECT_NEAR(ease(c.curve, 0.5f), c.atHalf, 2e-5f) << c.name << " half-way";
  }
}

TEST(Easing, TimeOutsideTheMoveIsClampedAndInteriorValuesAreContinuous) {
  for (const HalfWay& c : kCurves) {
    EXPECT_EQ(ease(c.curve, -0.5f), ease(c.curve, 0)) << c.name << " before the start";
    EXPECT_EQ(ease(c.curve, 2.0f), ease(c.curve, 1)) << c.name << " after the end";
    // Comparisons with NaN are false, so a clamp made of < and > alone can let it through.
    EXPECT_EQ(ease(c.curve, NAN), 0.0f) << c.name << " with no valid time stays at the start";
    // No jump larger than the curve's own steepness allows: elastic and bounce are the wildest, still < 0.2
    // per 1/200 of the move. A curve wired to the wrong formula or branch shows a jump here.
    for (int i = 0; i < 200; ++i) {
      // The last pair is t = 0.995 and t = 1, so a jump onto the end value is caught too. Linear
      // moves 0.005 per step.
      float a = ease(c.curve, i / 200.0f), b = ease(c.curve, (i + 1) / 200.0f);
      ASSERT_LT(std::fabs(b - a), 0.2f) << c.name << " jumps between t=" << i / 200.0f << " and the next step";
    }
  }
}

TEST(Easing, OvershootingCurvesLeaveTheRangeAndMonotoneOnesStayInIt) {
  auto extremes = [](Ease e) {
    // Both start at 0, so lo is never above 0 and hi never below it; lo equal to 0 means that no
    // sample went negative.
    float lo = 0, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
      float v = ease(e, i / 1000.0f);
      lo = std::fmin(lo, v);
      hi = std::fmax(hi, v);
    }
    return std::pair{lo, hi};
  };
  // The half-way values in the table already pass 1.01, the closest being ElasticOut with 1.0156.
  for (Ease e : {Ease::Spring, Ease::BackOut, Ease::ElasticOut})
    EXPECT_GT(extremes(e).second, 1.01f) << "curve " << static_cast<int>(e) << " overshoots the target";
  for (Ease e : {Ease::BackIn, Ease::ElasticIn, Ease::Punch})
    EXPECT_LT(extremes(e).first, -0.01f) << "curve " << static_cast<int>(e) << " swings behind the start";
  // BounceOut falls back between its bounces but stays below the target, so what is checked here
  // is the range and not the direction.
  for (Ease e :
       {Ease::QuadIn, Ease::CubicInOut, Ease::SineOut, Ease::ExpoInOut, Ease::CircIn, Ease::Linear, Ease::BounceOut}) {
    auto [lo, hi] = extremes(e);
    EXPECT_GE(lo, 0.0f) << "curve " << static_cast<int>(e) << " never goes behind the start";
    EXPECT_LE(hi, 1.0f) << "curve " << static_cast<int>(e) << " never passes the target";
  }
}

}  // namespace
}  // namespace rc
