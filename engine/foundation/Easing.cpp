/*
 * Implements the 31 easing curves as free functions of (t, b, c) that start near b at t = 0 and
 * end near b + c at t = 1, and a table from a stored kind number to its curve. Each In-Out variant
 * doubles t, runs an In shape over the first half and an Out shape over the second, each scaled by
 * c / 2. evaluateEasing falls back to the start value when the number names no curve.
 */
#include "engine/foundation/Easing.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"

namespace yvo {

namespace {

// Single-precision constants: every build must give the same curves.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

float powerOfTwo(float x) {
  return std::pow(2.0f, x);
}

// p is the wave period in units of t, and every caller passes s = p / 4. So at v = 0 the argument
// is -π/2 and the sine is -1: easeElasticIn at v = 0 gives -(c × 1 × -1) + b = b + c, and
// easeElasticOut at t = 0 gives -c + c + b = b.
float elasticWave(float v, float s, float p) {
  return std::sin((v - s) * kTwoPi / p);
}

}  // namespace

float easeLinear(float t, float b, float c) {
  return c * t + b;
}

float easeQuadIn(float t, float b, float c) {
  return c * t * t + b;
}

float easeQuadOut(float t, float b, float c) {
  return -c * t * (t - 2.0f) + b;
}

float easeQuadInOut(float t, float b, float c) {
  float u = t * 2.0f;
  // u < 1 is the first half, t < 0.5. At t = 0.5 the second branch has v = 0 and gives -c/2 × (0 -
  // 1) + b = b + c/2, the value the first half approaches, so the halves join.
  if (u < 1.0f) return c / 2.0f * u * u + b;
  float v = u - 1.0f;
  return -c / 2.0f * (v * (v - 2.0f) - 1.0f) + b;
}

float easeCubicIn(float t, float b, float c) {
  return c * t * t * t + b;
}

float easeCubicOut(float t, float b, float c) {
  float v = t - 1.0f;
  return c * (v * v * v + 1.0f) + b;
}

float easeCubicInOut(float t, float b, float c) {
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * u * u * u + b;
  float v = u - 2.0f;
  return c / 2.0f * (v * v * v + 2.0f) + b;
}

float easeQuartIn(float t, float b, float c) {
  return c * t * t * t * t + b;
}

float easeQuartOut(float t, float b, float c) {
  float v = t - 1.0f;
  return -c * (v * v * v * v - 1.0f) + b;
}

float easeQuartInOut(float t, float b, float c) {
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * u * u * u * u + b;
  float v = u - 2.0f;
  return -c / 2.0f * (v * v * v * v - 2.0f) + b;
}

float easeQuintIn(float t, float b, float c) {
  return c * t * t * t * t * t + b;
}

float easeQuintOut(float t, float b, float c) {
  float v = t - 1.0f;
  return c * (v * v * v * v * v + 1.0f) + b;
}

float easeQuintInOut(float t, float b, float c) {
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * u * u * u * u * u + b;
  float v = u - 2.0f;
  return c / 2.0f * (v * v * v * v * v + 2.0f) + b;
}

float easeExpoIn(float t, float b, float c) {
  // pow(2, -10) is about 0.001, not 0, so t = 0 is answered exactly as b; easeExpoOut does the
  // same for t = 1.
  if (t == 0.0f) return b;
  return c * powerOfTwo(10.0f * (t - 1.0f)) + b;
}

float easeExpoOut(float t, float b, float c) {
  if (t == 1.0f) return b + c;
  return c * (1.0f - powerOfTwo(-10.0f * t)) + b;
}

float easeExpoInOut(float t, float b, float c) {
  if (t == 0.0f) return b;
  if (t == 1.0f) return b + c;
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * powerOfTwo(10.0f * (u - 1.0f)) + b;
  return c / 2.0f * (2.0f - powerOfTwo(-10.0f * (u - 1.0f))) + b;
}

float easeSineIn(float t, float b, float c) {
  // c(1 - cos(tπ/2)): 0 at t = 0 and, up to the float rounding of kHalfPi, c at t = 1.
  return -c * std::cos(t * kHalfPi) + c + b;
}

float easeSineOut(float t, float b, float c) {
  return c * std::sin(t * kHalfPi) + b;
}

float easeSineInOut(float t, float b, float c) {
  return -c / 2.0f * (std::cos(kPi * t) - 1.0f) + b;
}

float easeCircIn(float t, float b, float c) {
  // Outside -1 ≤ t ≤ 1 the square root's argument is negative and the result is NaN.
  return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b;
}

float easeCircOut(float t, float b, float c) {
  float v = t - 1.0f;
  return c * std::sqrt(1.0f - v * v) + b;
}

float easeCircInOut(float t, float b, float c) {
  float u = t * 2.0f;
  if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
  float v = u - 2.0f;
  return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + b;
}

float easeElasticIn(float t, float b, float c) {
  if (t == 0.0f) return b;
  if (t == 1.0f) return b + c;
  const float p = 0.3f;
  const float s = 0.075f;
  float v = t - 1.0f;
  // v = t - 1 runs from -1 to 0, so the amplitude 2^(10v) grows from about 0.001 to 1 as the
  // oscillation builds toward the end.
  return -(c * powerOfTwo(10.0f * v) * elasticWave(v, s, p)) + b;
}

float easeElasticOut(float t, float b, float c) {
  if (t == 0.0f) return b;
  if (t == 1.0f) return b + c;
  const float p = 0.3f;
  const float s = 0.075f;
  // The amplitude 2^(-10t) decays instead, so the oscillation settles around b + c.
  return c * powerOfTwo(-10.0f * t) * elasticWave(t, s, p) + c + b;
}

float easeElasticInOut(float t, float b, float c) {
  if (t == 0.0f) return b;
  if (t == 1.0f) return b + c;
  const float p = 0.45f;
  const float s = 0.1125f;
  float u = t * 2.0f;
  float v = u - 1.0f;
  // Both halves use v = u - 1 with the wider period 0.45: the first grows toward the midpoint like
  // easeElasticIn, the second decays from it like easeElasticOut, each at half amplitude.
  if (u < 1.0f) return -0.5f * (c * powerOfTwo(10.0f * v) * elasticWave(v, s, p)) + b;
  return 0.5f * c * powerOfTwo(-10.0f * v) * elasticWave(v, s, p) + c + b;
}

float easeBounceOut(float t, float b, float c) {
  // Four parabolas of the same curvature, each meeting the full change c at its ends. At t =
  // 0.36363637 the first gives 7.5625 × 0.1322 ≈ 1 and the second 7.5625 × 0.0331 + 0.75 ≈ 1;
  // between their ends the arcs dip to 0.75c, 0.9375c and 0.984375c.
  if (t < 0.36363637f) return c * (7.5625f * t * t) + b;
  if (t < 0.72727275f) {
    float v = t - 0.54545456f;
    return c * (7.5625f * v * v + 0.75f) + b;
  }
  // This step boundary is compared in double precision, unlike the others.
  if (static_cast<double>(t) < 2.5 / 2.75) {
    float v = t - 0.8181818f;
    return c * (7.5625f * v * v + 0.9375f) + b;
  }
  float v = t - 0.95454544f;
  return c * (7.5625f * v * v + 0.984375f) + b;
}

float easeBounceIn(float t, float b, float c) {
  // Mirrored in time and value: t runs backwards through the Out curve and the result is
  // subtracted from c.
  return c - easeBounceOut(1.0f - t, 0.0f, c) + b;
}

float easeBounceInOut(float t, float b, float c) {
  float u = t * 2.0f;
  if (u < 1.0f) return (c - easeBounceOut(1.0f - u, 0.0f, c)) * 0.5f + b;
  return easeBounceOut(u - 1.0f, 0.0f, c) * 0.5f + c * 0.5f + b;
}

float easeBackIn(float t, float b, float c) {
  const float s = 1.70158f;
  const float s1 = 2.70158f;
  // s1 is s + 1, so the factor is 1 at t = 1 and the end is b + c. Below t = s / s1, about 0.63,
  // the factor is negative and the curve first dips under b.
  return c * (t * t) * (s1 * t - s) + b;
}

float easeBackOut(float t, float b, float c) {
  const float s = 1.70158f;
  const float s1 = 2.70158f;
  float v = t - 1.0f;
  return c * (v * v * (s1 * v + s) + 1.0f) + b;
}

float easeBackInOut(float t, float b, float c) {
  const float s = 2.5949094f;
  const float s1 = 3.5949094f;
  float u = t * 2.0f;
  if (u < 1.0f) return c / 2.0f * (u * u * (s1 * u - s)) + b;
  float v = u - 2.0f;
  return c / 2.0f * (v * v * (s1 * v + s) + 2.0f) + b;
}

EasingFunction getEasingFunction(uint32_t index) {
  // The order must match EasingKind, whose numbers key-frame files store; inserting a curve
  // anywhere but the end would change what saved numbers select.
  static const EasingFunction kTable[kEasingKindCount] = {
      easeLinear,       easeQuadIn,   easeQuadOut,   easeQuadInOut,   easeCubicIn,   easeCubicOut,
      easeCubicInOut,   easeQuartIn,  easeQuartOut,  easeQuartInOut,  easeQuintIn,   easeQuintOut,
      easeQuintInOut,   easeExpoIn,   easeExpoOut,   easeExpoInOut,   easeSineIn,    easeSineOut,
      easeSineInOut,    easeCircIn,   easeCircOut,   easeCircInOut,   easeElasticIn, easeElasticOut,
      easeElasticInOut, easeBounceIn, easeBounceOut, easeBounceInOut, easeBackIn,    easeBackOut,
      easeBackInOut,
  };
  return index < kEasingKindCount ? kTable[index] : nullptr;
}

float evaluateEasing(uint32_t index, float t, float start, float change) {
  EasingFunction f = getEasingFunction(index);
  return f ? f(t, start, change) : start;
}

}  // namespace yvo
