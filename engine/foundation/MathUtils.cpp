/*
 * Small numeric helpers: saturating conversion of a double to int32, rounding built on it,
 * clamping, comparison within a tolerance, rounding up to a power of two and reading little-endian
 * words.
 */
#include "engine/foundation/MathUtils.h"

#include <cmath>

namespace yvo {

int32_t saturateToInt(double value) {
  if (std::isnan(value)) return 0;
  // Both bounds are exact doubles; any value strictly between them truncates into range, so the
  // final cast is defined.
  if (value <= -2147483648.0) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

int32_t roundToInt(float x) {
  // Example: 2.5f gives floor(3.0) = 3, and -2.5f gives floor(-2.0) = -2.
  float sum = x + 0.5f;
  return saturateToInt(std::floor(sum));
}

float clampFloat(float value, float low, float high) {
  float v = (low < value) ? value : low;
  return (v < high) ? v : high;
}

bool floatEquals(float a, float b, float tolerance) {
  return b >= a - tolerance && b <= a + tolerance;
}

int32_t nextPowerOfTwo(int32_t value) {
  int32_t power = 1;
  while (power < value) power <<= 1;
  return power;
}

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace yvo
