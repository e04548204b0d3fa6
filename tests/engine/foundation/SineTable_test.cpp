#include "engine/foundation/SineTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yvo {
namespace {

TEST(SineTableTest, ExactAtTheQuarterTurns) {
  EXPECT_EQ(sineTable[0], 0.0f);
  EXPECT_EQ(sineTable[90], 1.0f);
  EXPECT_EQ(sineTable[180], 0.0f);
  EXPECT_EQ(sineTable[270], -1.0f);
  EXPECT_EQ(sineTable[30], 0.5f);
  EXPECT_EQ(sineTable[210], -0.5f);
}

TEST(SineTableTest, EveryEntryIsTheSineOfItsDegreeAndQuadrantsMirror) {
  const double kPi = 3.14159265358979323846;
  for (int k = 0; k < 360; ++k) {
    // Rounded to single precision; whole half turns are exactly 0, not sin's tiny residue.
    const float expected = k % 180 == 0 ? 0.0f : static_cast<float>(std::sin(k * kPi / 180.0));
    EXPECT_EQ(sineTable[k], expected) << k;
    EXPECT_EQ(sineTable[k], sineTable[(540 - k) % 360]) << k;  // sin(180 - k)
    EXPECT_EQ(sineTable[k], -sineTable[(k + 180) % 360]) << k;
  }
}

}  // namespace
}  // namespace yvo
