#include "engine/foundation/MathUtils.h"

#include <cmath>

namespace yvo {

int32_t saturateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0) return INT32_MIN;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

int32_t roundToInt(float x) {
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

}  // namespace yvo
