// Random: a seed gives the same numbers on every platform. The table holds the first values of each call for a
// few seeds as random_reference.py (beside this file) computes them from the definitions alone — the
// standard's mt19937_64 and the mapping Random.h states — so a change of generator, of mapping or a library's
// own distribution sneaking back in fails here, and a recording made on one machine replays on another.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/Random.h"

namespace rc {
namespace {

struct FirstValues {
  uint64_t seed;
  uint64_t bits[2];
  float unit[3];  // range(-1, 1)
  float span[3];  // range(2.5, 7.25)
  int small[8];   // rangeInt(0, 3)
  int wide[3];    // rangeInt(-1000, 1000000)
};

const FirstValues kTable[] = {
    {5489u,
     {14514284786278117030u, 4620546740167642908u},
     {0.573642015f, -0.499039382f, 0.421342462f},
     {6.23739958f, 3.68978143f, 5.87568855f},
     {1, 0, 2, 1, 2, 1, 1, 0},
     {840030, 283908, 186720}},
    {0u,
     {2947667278772165694u, 18301848765998365067u},
     {-0.680413365f, 0.984290481f, -0.920861959f},
     {3.25901842f, 7.21268988f, 2.68795276f},
     {0, 2, 1, 0, 1, 2, 1, 0},
     {949694, 567067, 731833}},
    {42u,
     {13930160852258120406u, 11788048577503494824u},
     {0.510311127f, 0.278062791f, 0.504290462f},
     {6.08698893f, 5.53539896f, 6.07269001f},
     {0, 2, 1, 0, 2, 2, 1, 0},
     {469406, 295824, 528450}},
    {1ull << 63,
     {13862022292079395497u, 9665457414188367264u},
     {0.502923489f, 0.0479310192f, -0.245909885f},
     {6.06944323f, 4.98883629f, 4.29096413f},
     {0, 0, 2, 2, 1, 0, 2, 0},
     {433497, 791264, 101503}},
};

TEST(Random, ASeedGivesTheSameFirstValuesAsTheMappingsDefinition) {
  for (const FirstValues& row : kTable) {
    SCOPED_TRACE("seed " + std::to_string(row.seed));
    Random r(row.seed);
    for (uint64_t b : row.bits) EXPECT_EQ(r.bits(), b);
    r.seed(row.seed);
    for (float f : row.unit) EXPECT_EQ(r.range(-1.0f, 1.0f), f);  // exact: the same float, not a near one
    r.seed(row.seed);
    for (float f : row.span) EXPECT_EQ(r.range(2.5f, 7.25f), f);
    r.seed(row.seed);
    for (int i : row.small) EXPECT_EQ(r.rangeInt(0, 3), i);
    r.seed(row.seed);
    for (int i : row.wide) EXPECT_EQ(r.rangeInt(-1000, 1000000), i);
  }
}

TEST(Random, TheGeneratorIsTheStandardsMt19937_64) {
  Random r;  // the default seed, 5489
  uint64_t last = 0;
  for (int i = 0; i < 10000; ++i) last = r.bits();
  EXPECT_EQ(last, 9981545732273789042u) << "the 10000th output the C++ standard gives for it";
}

// The edges of the ranges: empty ones give their minimum and draw nothing; the widest int range and a range
// across float magnitudes stay inside their bounds.
TEST(Random, RangesStayInsideTheirBoundsAndEmptyOnesGiveTheirMinimum) {
  Random r(7), untouched(7);
  EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(r.range(5.0f, 1.0f), 5.0f);
  EXPECT_EQ(r.rangeInt(4, 5), 4);
  EXPECT_EQ(r.rangeInt(4, 4), 4);
  EXPECT_EQ(r.rangeInt(9, 2), 9);
  EXPECT_EQ(r.bits(), untouched.bits()) << "an empty range draws nothing";

  std::vector<int> seen(3, 0);
  for (int i = 0; i < 20000; ++i) {
    const float f = r.range(-1e-3f, 1e6f);
    ASSERT_TRUE(f >= -1e-3f && f <= 1e6f) << f;
    const int wide = r.rangeInt(INT_MIN, INT_MAX);
    ASSERT_TRUE(wide >= INT_MIN && wide < INT_MAX);
    ++seen[static_cast<size_t>(r.rangeInt(0, 3))];
  }
  for (int n : seen) EXPECT_GT(n, 6000) << "each of 0, 1, 2 about a third of the time";
}

}  // namespace
}  // namespace rc
