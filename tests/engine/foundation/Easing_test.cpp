/*
 * Checks the easing curves through three entry points: getEasingFunction looks a curve up by
 * index, evaluateEasing(index, t, b, c) calls through that lookup, and named functions such as
 * easeBackIn are called directly. Each curve takes a time t, a start b and a change c. kCurves
 * pins values at three times for b = 0 and c = 1, and the other tests check that b and c only
 * scale and shift a curve, that the ends land on b and b + c, and how unknown indices and t
 * outside 0..1 behave.
 */
#include "engine/foundation/Easing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace yvo {
namespace {

// The enum value is the index that getEasingFunction and evaluateEasing take, so kinds must be
// numbered 0 to kEasingKindCount - 1 for the table to line up.
uint32_t idx(EasingKind k) {
  return static_cast<uint32_t>(k);
}

// Reference values for start 0, change 1 at t = 0.2, 0.45 and 0.8, worked out in double
// precision from the textbook formulas.
struct CurveCase {
  EasingKind kind;
  std::array<float, 3> values;
};

// Entry i must have kind i, because the test below checks this, so a new kind goes in at its enum
// position.
const CurveCase kCurves[] = {
    {EasingKind::Linear, {0.2f, 0.45f, 0.8f}},
    {EasingKind::QuadIn, {0.04f, 0.2025f, 0.64f}},
    {EasingKind::QuadOut, {0.36f, 0.6975f, 0.96f}},
    {EasingKind::QuadInOut, {0.08f, 0.405f, 0.92f}},
    {EasingKind::CubicIn, {0.008f, 0.091125f, 0.512f}},
    {EasingKind::CubicOut, {0.488f, 0.833625f, 0.992f}},
    {EasingKind::CubicInOut, {0.032f, 0.3645f, 0.968f}},
    {EasingKind::QuartIn, {0.0016f, 0.04100625f, 0.4096f}},
    {EasingKind::QuartOut, {0.5904f, 0.90849375f, 0.9984f}},
    {EasingKind::QuartInOut, {0.0128f, 0.32805f, 0.9872f}},
    {EasingKind::QuintIn, {0.00032f, 0.0184528125f, 0.32768f}},
    {EasingKind::QuintOut, {0.67232f, 0.949671562f, 0.99968f}},
    {EasingKind::QuintInOut, {0.00512f, 0.295245f, 0.99488f}},
    {EasingKind::ExpoIn, {0.00390625f, 0.0220970869f, 0.25f}},
    {EasingKind::ExpoOut, {0.75f, 0.955805826f, 0.99609375f}},
    {EasingKind::ExpoInOut, {0.0078125f, 0.25f, 0.9921875f}},
    {EasingKind::SineIn, {0.0489434837f, 0.239594034f, 0.690983006f}},
    {EasingKind::SineOut, {0.309016994f, 0.649448048f, 0.951056516f}},
    {EasingKind::SineInOut, {0.0954915028f, 0.421782767f, 0.904508497f}},
    {EasingKind::CircIn, {0.0202041029f, 0.106971445f, 0.4f}},
    {EasingKind::CircOut, {0.6f, 0.835164654f, 0.979795897f}},
    {EasingKind::CircInOut, {0.0417424305f, 0.282055053f, 0.958257569f}},
    {EasingKind::ElasticIn, {-0.001953125f, 0.0110485435f, -0.125f}},
    {EasingKind::ElasticOut, {1.125f, 1.04419417f, 1.00195312f}},
    {EasingKind::ElasticInOut, {-0.00390625f, 0.0434120444f, 1.00390625f}},
    {EasingKind::BounceIn, {0.06f, 0.24984375f, 0.6975f}},
    {EasingKind::BounceOut, {0.3025f, 0.81890625f, 0.94f}},
    {EasingKind::BounceInOut, {0.11375f, 0.4621875f, 0.88625f}},
    {EasingKind::BackIn, {-0.04645056f, -0.0983884725f, 0.29419776f}},
    {EasingKind::BackOut, {0.70580224f, 1.06525258f, 1.04645056f}},
    {EasingKind::BackInOut, {-0.092555656f, 0.259406165f, 1.09255566f}},
};

TEST(Easing, TableCoversEveryKindInOrder) {
  // ASSERT rather than EXPECT, so a short table stops the test before the loop reads past its end.
  ASSERT_EQ(std::size(kCurves), kEasingKindCount);
  for (uint32_t i = 0; i < kEasingKindCount; ++i) {
    EXPECT_EQ(idx(kCurves[i].kind), i);
    EXPECT_NE(getEasingFunction(i), nullptr) << i;
  }
}

TEST(Easing, IntermediateValuesMatchTheFormulas) {
  const float ts[3] = {0.2f, 0.45f, 0.8f};
  for (const CurveCase& c : kCurves) {
    for (int k = 0; k < 3; ++k) {
      // Tolerance is 1e-6 absolute; for example QuadInOut at 0.45 is in its first half, 2 * 0.45 *
      // 0.45 = 0.405, and at 0.8 it is 1 - 2 * 0.2 * 0.2 = 0.92.
      EXPECT_NEAR(evaluateEasing(idx(c.kind), ts[k], 0.0f, 1.0f), c.values[k], 1e-6)
          << "kind " << idx(c.kind) << " t " << ts[k];
    }
  }
}

TEST(Easing, StartAndChangeScaleEveryCurve) {
  // f(t, b, c) = b + c * f(t, 0, 1) for every curve of the table.
  const float b = 3.0f;
  const float c = -5.0f;
  for (uint32_t i = 0; i < kEasingKindCount; ++i) {
    EasingFunction f = getEasingFunction(i);
    for (float t : {0.2f, 0.45f, 0.8f}) {
      // With b = 3 and c = -5, QuadIn at 0.2 must give 3 + (-5 * 0.04) = 2.8; the looser 1e-5
      // absorbs float rounding at these larger magnitudes.
      EXPECT_NEAR(f(t, b, c), b + c * f(t, 0.0f, 1.0f), 1e-5) << i << " t " << t;
    }
  }
}

TEST(Easing, EveryCurveStartsAtStartAndEndsAtStartPlusChange) {
  const float b = 3.0f;
  const float c = -5.0f;
  for (uint32_t i = 0; i < kEasingKindCount; ++i) {
    EasingFunction f = getEasingFunction(i);
    // The table entries show ExpoIn at 0.2 is 2^(10 * 0.2 - 10) = 2^-8, so the same formula at t =
    // 0 would give 2^-10, about 0.001. Every kind passing here therefore means each curve lands on
    // its ends.
    EXPECT_NEAR(f(0.0f, b, c), b, 1e-6) << i;
    EXPECT_NEAR(f(1.0f, b, c), b + c, 1e-6) << i;
  }
}

TEST(Easing, ExpoAndElasticHitTheEndsExactly) {
  const EasingKind exact[] = {EasingKind::ExpoIn,     EasingKind::ExpoOut,
                              EasingKind::ExpoInOut,  EasingKind::ElasticIn,
                              EasingKind::ElasticOut, EasingKind::ElasticInOut};
  for (EasingKind k : exact) {
    // Exact float equality, with 0.1 and 0.7 chosen because neither is exact in binary, so these
    // six curves must give bit-identical b and b + c at t = 0 and t = 1.
    EXPECT_EQ(evaluateEasing(idx(k), 0.0f, 0.1f, 0.7f), 0.1f) << idx(k);
    EXPECT_EQ(evaluateEasing(idx(k), 1.0f, 0.1f, 0.7f), 0.1f + 0.7f) << idx(k);
  }
}

TEST(Easing, ElasticInOutMeetsInTheMiddle) {
  const float b = 2.0f;
  const float c = 4.0f;
  // Expected midpoint is 2 + 4 / 2 = 4.
  float mid = easeElasticInOut(0.5f, b, c);
  EXPECT_NEAR(mid, b + c / 2.0f, 1e-6);
  // Both halves approach the same point.
  EXPECT_NEAR(easeElasticInOut(0.4999999f, b, c), mid, 1e-4);
  EXPECT_NEAR(easeElasticInOut(0.5000001f, b, c), mid, 1e-4);
}

TEST(Easing, BackCurvesOvershoot) {
  // Matches the table's BackIn value at 0.2, -0.04645056, to four places.
  EXPECT_NEAR(easeBackIn(0.2f, 0.0f, 1.0f), -0.0465f, 1e-4);
  EXPECT_LT(easeBackIn(0.2f, 0.0f, 1.0f), 0.0f);
  EXPECT_GT(easeBackOut(0.8f, 0.0f, 1.0f), 1.0f);
}

TEST(Easing, BounceOutIsContinuousAtItsSteps) {
  // These are the boundaries between BounceOut's pieces; nextafter gives the neighbouring floats
  // just below and just above each one.
  const float steps[] = {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f};
  for (float s : steps) {
    float below = easeBounceOut(std::nextafter(s, 0.0f), 0.0f, 1.0f);
    float above = easeBounceOut(std::nextafter(s, 1.0f), 0.0f, 1.0f);
    EXPECT_NEAR(below, above, 1e-5) << s;
  }
  // At the first boundary the curve touches the end value 1.
  EXPECT_NEAR(easeBounceOut(1.0f / 2.75f, 0.0f, 1.0f), 1.0f, 1e-6);
}

TEST(Easing, UnknownIndexGivesStartOrNull) {
  // The table has 31 kinds, so 31 is the first index past it, and -1 cast to uint32_t is the
  // largest index.
  EXPECT_EQ(getEasingFunction(31), nullptr);
  EXPECT_EQ(getEasingFunction(static_cast<uint32_t>(-1)), nullptr);
  // Unknown indices make evaluateEasing return the start b, here 7, rather than fail.
  EXPECT_EQ(evaluateEasing(31, 0.5f, 7.0f, 3.0f), 7.0f);
  EXPECT_EQ(evaluateEasing(static_cast<uint32_t>(-1), 0.5f, 7.0f, 3.0f), 7.0f);
}

TEST(Easing, CurvesAreNotClampedOutsideTheSegment) {
  // Linear is not clamped: 1 + 3 * 2 = 7 and 1 + 3 * (-1) = -2.
  EXPECT_EQ(easeLinear(2.0f, 1.0f, 3.0f), 7.0f);
  EXPECT_EQ(easeLinear(-1.0f, 1.0f, 3.0f), -2.0f);
  // The other curves follow their formulas past the ends too, with start 0 and change 1.
  const struct {
    EasingKind kind;
    float t;
    float value;
  } cases[] = {
      {EasingKind::QuadIn, 2.0f, 4.0f},    {EasingKind::QuadOut, -1.0f, -3.0f},
      {EasingKind::CubicOut, 2.0f, 2.0f},  {EasingKind::QuartIn, 2.0f, 16.0f},
      {EasingKind::ExpoIn, 2.0f, 1024.0f}, {EasingKind::ExpoOut, -1.0f, -1023.0f},
  };
  // Worked values: ExpoIn at 2 is 2^(10 * (2 - 1)) = 1024, ExpoOut at -1 is 1 - 2^10 = -1023,
  // QuadOut at -1 is -(-1)(-1 - 2) = -3, and CubicOut at 2 is (2 - 1)^3 + 1 = 2.
  for (const auto& c : cases) {
    EXPECT_EQ(evaluateEasing(idx(c.kind), c.t, 0.0f, 1.0f), c.value) << idx(c.kind);
  }
}

}  // namespace
}  // namespace yvo
