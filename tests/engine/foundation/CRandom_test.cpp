#include "engine/foundation/CRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace yvo {
namespace {

// Expected outputs below were worked out from the recurrences by hand (a separate small
// program), not taken from this class.

TEST(CRandom, TwisterReturnsTheTemperedSeedWordsFirst) {
  CRandom r;
  const uint32_t first[] = {46662977u, 1228475205u, 930876788u, 594287098u, 3930198914u};
  for (uint32_t expected : first) EXPECT_EQ(r.nextTwister(), expected);
  for (int i = 5; i < 623; ++i) r.nextTwister();
  EXPECT_EQ(r.nextTwister(), 1848438282u);  // 624th: the last seed word, still no twist
  // From the 625th call on, the published MT19937 sequence for seed 5489.
  const uint32_t afterTwist[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t expected : afterTwist) EXPECT_EQ(r.nextTwister(), expected);
}

TEST(CRandom, TwisterMatchesAcrossManyBlocks) {
  CRandom r;
  uint32_t value = 0;
  for (int i = 0; i < 10624; ++i) value = r.nextTwister();
  EXPECT_EQ(value, 4123659995u);  // the published 10000th output, 624 calls later here
}

TEST(CRandom, SeedRestartsTheTwister) {
  CRandom r;
  for (int i = 0; i < 700; ++i) r.nextTwister();
  r.seed(12345);
  EXPECT_EQ(r.nextTwister(), 55453292u);
  EXPECT_EQ(r.nextTwister(), 3319549465u);
  EXPECT_EQ(r.nextTwister(), 274035749u);

  r.seed(5489);
  EXPECT_EQ(r.nextTwister(), 46662977u);
}

TEST(CRandom, ExplicitTwistRegeneratesTheBlock) {
  CRandom r;
  r.nextTwister();
  r.twist();
  EXPECT_EQ(r.nextTwister(), 3499211612u);
}

TEST(CRandom, MultiplyWithCarrySequenceFromConstruction) {
  CRandom r;
  const uint32_t expected[] = {1455559574u, 658525170u, 2199448833u, 3677907755u, 2461958280u};
  for (uint32_t e : expected) EXPECT_EQ(r.nextUInt(), e);
}

TEST(CRandom, SeedSetsWAndKeepsZ) {
  CRandom r;
  r.seed(7);
  // z still holds the constructor's 0x38D4B27C, w is now 7.
  EXPECT_EQ(r.nextUInt(), 766635056u);
}

TEST(CRandom, GeneratorsDoNotShareState) {
  CRandom a;
  CRandom b;
  for (int i = 0; i < 1000; ++i) a.nextTwister();
  EXPECT_EQ(a.nextUInt(), b.nextUInt());
  a.nextUInt();
  b.nextUInt();
  for (int i = 0; i < 10; ++i) a.nextUInt();
  CRandom c;
  for (int i = 0; i < 1000; ++i) c.nextTwister();
  // a drew eleven extra multiply-with-carry steps; the twister does not notice.
  EXPECT_EQ(a.nextTwister(), c.nextTwister());
}

TEST(CRandom, IntRange) {
  CRandom r;
  // 4000 + each of the first outputs modulo 7001.
  const int32_t expected[] = {6667, 8109, 4671, 6415, 4622};
  for (int32_t e : expected) EXPECT_EQ(r.nextIntRange(4000, 11000), e);
}

TEST(CRandom, IntRangeEdges) {
  CRandom r;
  CRandom reference;

  // A one-value range still draws.
  EXPECT_EQ(r.nextIntRange(5, 5), 5);
  reference.nextUInt();
  EXPECT_EQ(r.nextUInt(), reference.nextUInt());

  // hi == lo - 1 makes the span wrap to zero: lo, without drawing.
  EXPECT_EQ(r.nextIntRange(5, 4), 5);
  EXPECT_EQ(r.nextUInt(), reference.nextUInt());

  // The whole 32-bit range: the unsigned span wraps to 0 as well.
  EXPECT_EQ(r.nextIntRange(INT32_MIN, INT32_MAX), INT32_MIN);

  // Negative bounds: lo + unsigned remainder.
  CRandom n;
  for (int i = 0; i < 200; ++i) {
    int32_t v = n.nextIntRange(-3, 2);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 2);
  }
}

TEST(CRandom, FloatsLieInTheClosedUnitInterval) {
  CRandom r;
  // The first outputs times 2^-32, rounded once to a float.
  EXPECT_EQ(r.nextFloat(), 0.3388988673686981f);
  EXPECT_EQ(r.nextFloat(), 0.15332484245300293f);
  for (int i = 0; i < 10000; ++i) {
    float f = r.nextFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
}

TEST(CRandom, FloatReachesOneOnlyWhereRoundingDoes) {
  // 33773 steps from construction, z's next low half is 0xFFFF; the seed then picks w so that
  // the step gives 0xFFFFFF7F (the float below 1) or 0xFFFFFF80 (rounds up to exactly 1).
  const struct {
    uint32_t seed;
    float value;
  } cases[] = {
      {(11407u << 16) | 3u, 0.99999994f},
      {(11408u << 16) | 3u, 1.0f},
  };
  for (const auto& c : cases) {
    CRandom r;
    for (int i = 0; i < 33773; ++i) r.nextUInt();
    r.seed(c.seed);
    EXPECT_EQ(r.nextFloat(), c.value) << c.seed;
  }
}

TEST(CRandom, FloatRange) {
  CRandom r;
  CRandom reference;
  EXPECT_EQ(r.nextFloatRange(2.0f, 2.0f), 2.0f);  // no draw
  float f = reference.nextFloat();
  EXPECT_EQ(r.nextFloatRange(10.0f, 14.0f), 10.0f + 4.0f * f);
  // A reversed range runs downwards from lo.
  float g = reference.nextFloat();
  EXPECT_EQ(r.nextFloatRange(1.0f, -1.0f), 1.0f + -2.0f * g);
}

TEST(CRandom, TwisterFloatRange) {
  CRandom r;
  EXPECT_EQ(r.nextTwisterFloatRange(3.0f, 3.0f), 3.0f);  // no draw
  // 46662977 * 2^-32 as a float, times 100 in float.
  EXPECT_EQ(r.nextTwisterFloatRange(0.0f, 100.0f), 1.0864570140838623f);
  CRandom s;
  s.nextTwister();
  EXPECT_EQ(r.nextTwister(), s.nextTwister());
}

}  // namespace
}  // namespace yvo
