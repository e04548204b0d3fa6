/*
 * Pins the numeric helpers. saturateToInt truncates toward zero, clamps to the int32_t range and
 * turns NaN into 0. roundToInt adds one half and floors, then saturates. clampFloat and
 * floatEquals are checked at their bounds and with NaN.
 */
#include "engine/foundation/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace yvo {
namespace {

TEST(MathUtils, SaturateToIntTruncatesAndClamps) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double in;
    int32_t out;
  } cases[] = {
      {0.0, 0},
      {1.9, 1},
      {-1.9, -1},
      {2147483647.0, INT32_MAX},
      {2147483646.5, 2147483646},
      {3e9, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {-3e9, INT32_MIN},
      {inf, INT32_MAX},
      {-inf, INT32_MIN},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(saturateToInt(c.in), c.out) << c.in;
  // A float argument far above range saturates too.
  EXPECT_EQ(saturateToInt(1e20f), INT32_MAX);
}

TEST(MathUtils, RoundToIntRoundsHalvesUp) {
  const struct {
    float in;
    int32_t out;
  } cases[] = {
      {-0.5f, 0},
      {2.5f, 3},
      {-2.5f, -2},
      {0.49f, 0},
      {1.5f, 2},
      {-1.51f, -2},
      {0.0f, 0},
      // 0.49999997 + 0.5 rounds to 1.0 in single precision before the floor.
      {0.49999997f, 1},
      {1e10f, INT32_MAX},
      {-1e10f, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(roundToInt(c.in), c.out) << c.in;
}

TEST(MathUtils, ClampFloat) {
  EXPECT_EQ(clampFloat(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(clampFloat(-5.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_EQ(clampFloat(0.25f, 0.0f, 1.0f), 0.25f);
  EXPECT_EQ(clampFloat(0.5f, 2.0f, 1.0f), 1.0f);  // low above high: high wins
  // A NaN value comes back as the low bound, not as NaN.
  EXPECT_EQ(clampFloat(std::nanf(""), 0.0f, 1.0f), 0.0f);
}

TEST(MathUtils, FloatEqualsIncludesBothBounds) {
  EXPECT_TRUE(floatEquals(1.0f, 1.5f, 0.5f));
  EXPECT_TRUE(floatEquals(1.0f, 0.5f, 0.5f));
  EXPECT_FALSE(floatEquals(1.0f, 1.5f, 0.25f));
  EXPECT_FALSE(floatEquals(1.0f, 0.5f, 0.25f));
  EXPECT_TRUE(floatEquals(-2.0f, -2.0f, 0.0f));
  // NaN is never equal, even with a tolerance of 1.
  EXPECT_FALSE(floatEquals(0.0f, std::nanf(""), 1.0f));
}

}  // namespace
}  // namespace yvo
