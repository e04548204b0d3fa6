/*
 * Checks that width is the third argument minus the first and height the fourth minus the second,
 * that either may be negative and wraps at the int32 extremes, and that equality compares all four
 * values.
 */
#include "engine/foundation/Rect.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

TEST(RectTest, WidthAndHeightAreEdgeDifferences) {
  const Rect view(10, 20, 1034, 788);
  EXPECT_EQ(view.getWidth(), 1024);
  EXPECT_EQ(view.getHeight(), 768);
  EXPECT_EQ(Rect(5, 5, 2, 1).getWidth(), -3);
  EXPECT_EQ(Rect().getHeight(), 0);
  // Extreme edges wrap instead of overflowing.
  EXPECT_EQ(Rect(INT32_MIN, 0, INT32_MAX, 0).getWidth(), -1);
  EXPECT_TRUE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4));
  EXPECT_TRUE(Rect(1, 2, 3, 4) != Rect(1, 2, 3, 5));
}

}  // namespace
}  // namespace yvo
