#pragma once

#include <cstdint>

namespace yvo {

// Index of a curve in the easing table; key-frame files store this number.
enum class EasingKind : uint32_t {
  Linear,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  SineIn,
  SineOut,
  SineInOut,
  CircIn,
  CircOut,
  CircInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BounceIn,
  BounceOut,
  BounceInOut,
  BackIn,
  BackOut,
  BackInOut,
};

constexpr uint32_t kEasingKindCount = 31;

// f(t, start, change): t runs from 0 to 1 over the segment, change is end - start.
using EasingFunction = float (*)(float t, float start, float change);

float easeLinear(float t, float b, float c);
float easeQuadIn(float t, float b, float c);
float easeQuadOut(float t, float b, float c);
float easeQuadInOut(float t, float b, float c);
float easeCubicIn(float t, float b, float c);
float easeCubicOut(float t, float b, float c);
float easeCubicInOut(float t, float b, float c);
float easeQuartIn(float t, float b, float c);
float easeQuartOut(float t, float b, float c);
float easeQuartInOut(float t, float b, float c);
float easeQuintIn(float t, float b, float c);
float easeQuintOut(float t, float b, float c);
float easeQuintInOut(float t, float b, float c);
float easeExpoIn(float t, float b, float c);
float easeExpoOut(float t, float b, float c);
float easeExpoInOut(float t, float b, float c);
float easeSineIn(float t, float b, float c);
float easeSineOut(float t, float b, float c);
float easeSineInOut(float t, float b, float c);
float easeCircIn(float t, float b, float c);
float easeCircOut(float t, float b, float c);
float easeCircInOut(float t, float b, float c);
float easeElasticIn(float t, float b, float c);
float easeElasticOut(float t, float b, float c);
float easeElasticInOut(float t, float b, float c);
float easeBounceIn(float t, float b, float c);
float easeBounceOut(float t, float b, float c);
float easeBounceInOut(float t, float b, float c);
float easeBackIn(float t, float b, float c);
float easeBackOut(float t, float b, float c);
float easeBackInOut(float t, float b, float c);

// Null for an index above 30 (a negative index read as unsigned is above 30).
EasingFunction getEasingFunction(uint32_t index);

// The curve's value, or start when the index names no curve.
float evaluateEasing(uint32_t index, float t, float start, float change);

}  // namespace yvo
