// The one parser of the command line's numbers: the whole text or nothing, within the range.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "app/Arguments.h"

namespace rc::app {
namespace {

TEST(Arguments, WholeNumbersAreReadInFullAndWithinTheirRange) {
  struct Case {
    const char* text;
    long long lo, hi;
    // Empty, written {} in the rows, means the text is refused.
    std::optional<long long> expect;
  };
  const long long most = std::numeric_limits<long long>::max();
  // "5junk" and "1e5" rule out reading a prefix: the leading 5 and 1 would both fit their ranges.
  // The last two rows sit on the type's edge: the largest long long is read, and one more is
  // refused, not clamped to it.
  const Case cases[] = {
      {"5", 0, 10, 5},
      {"-1", -1, 10, -1},
      {"0", 0, 0, 0},
      {"10", 0, 10, 10},
      {"11", 0, 10, {}},
      {"-1", 0, 10, {}},
      {"5junk", 0, 10, {}},
      {"1e5", 0, 1000000, {}},
      {"", 0, 10, {}},
      {" 5", 0, 10, {}},
      {"5 ", 0, 10, {}},
      {"+5", 0, 10, {}},
      {"0x10", 0, 100, {}},
      {"1.0", 0, 10, {}},
      {"99999999999", 3, 100000, {}},
      {"9223372036854775807", 0, most, most},
      {"9223372036854775808", 0, most, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWhole(c.text, c.lo, c.hi), c.expect) << "'" << c.text << "'";
}

TEST(Arguments, SeedsTakeTheWholeUnsignedRangeAndNoSign) {
  const unsigned long long most = std::numeric_limits<unsigned long long>::max();
  EXPECT_EQ(parseUnsigned("18446744073709551615", 0, most), most);
  EXPECT_EQ(parseUnsigned("0", 0, most), 0u);
  // strtoull would accept "-1" and wrap it to the largest value, which this range admits, so the
  // sign has to be refused as text. "-0" shows that this holds even where the value would fit.
  for (const char* bad : {"-1", "18446744073709551616", "1x", "", "-0"})
    EXPECT_EQ(parseUnsigned(bad, 0, most), std::nullopt) << "'" << bad << "'";
}

TEST(Arguments, RealNumbersAreFiniteAndWithinTheirRange) {
  struct Case {
    const char* text;
    double lo, hi;
    std::optional<double> expect;
  };
  // Exponents count here, unlike for whole numbers: "1e1" is 10. NaN compares false with both
  // bounds, so a test for "below lo or above hi" alone would let it through.
  const Case cases[] = {
      {"0.5", 0.05, 30, 0.5}, {"30", 0.05, 30, 30.0}, {"1e1", 0, 30, 10.0},  {"-2.5", -1e9, 1e9, -2.5},
      {"0.01", 0.05, 30, {}}, {"nan", 0, 2, {}},      {"inf", 0, 1e300, {}}, {"-inf", -1e300, 0, {}},
      {"1,5", 0, 2, {}},      {"", 0, 2, {}},         {"0.5x", 0, 2, {}},    {"1e400", 0, 1e308, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseReal(c.text, c.lo, c.hi), c.expect) << "'" << c.text << "'";
}

TEST(Arguments, ARefusalNamesTheArgumentTheRangeAndTheText) {
  // The bounds appear in short form, 0.05 and 30, without padding zeros.
  EXPECT_EQ(wholeRefusal("--frames", "5junk", 1, 100000), "--frames: '5junk' is not a whole number from 1 to 100000");
  EXPECT_EQ(realRefusal("--step", "nan", 0.05, 30), "--step: 'nan' is not a number from 0.05 to 30");
}

}  // namespace
}  // namespace rc::app
