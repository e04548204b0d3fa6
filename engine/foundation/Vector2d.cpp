#include "engine/foundation/Vector2d.h"

#include <cmath>

#include "engine/foundation/SineTable.h"

namespace yvo {

float Vector2d::getAngle() const {
  if (x == 0.0f) return y < 0.0f ? 270.0f : 90.0f;
  if (y == 0.0f) return x < 0.0f ? 180.0f : 0.0f;
  const float quotient = std::fabs(y / x);
  const double a = std::atan(static_cast<double>(quotient)) * 57.29577951308232;
  double angle;
  if (x > 0.0f) {
    angle = y > 0.0f ? a : 360.0 - a;
  } else {
    angle = y > 0.0f ? 180.0 - a : 180.0 + a;
  }
  const float result = static_cast<float>(angle);
  // A sliver below the +x axis rounds up to 360, which is the same direction as 0.
  return result >= 360.0f ? 0.0f : result;
}

Vector2d& Vector2d::normalize() {
  const float lengthSquared = x * x + y * y;
  if (lengthSquared != 0.0f) {
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    x *= inverse;
    y *= inverse;
  }
  return *this;
}

Vector2d& Vector2d::setLength(float length) {
  normalize();
  x *= length;
  y *= length;
  return *this;
}

Vector2d& Vector2d::rotateDegrees(int32_t degrees) {
  // Reduced before the quarter turn is added, so no angle can overflow.
  int32_t a = degrees % 360;
  if (a < 0) a += 360;
  const int32_t b = (a + 90) % 360;
  const float s = sineTable[a];
  const float c = sineTable[b];
  const float rx = x * c - y * s;
  const float ry = x * s + y * c;
  x = rx;
  y = ry;
  return *this;
}

}  // namespace yvo
