#pragma once

#include <cstdint>

namespace yvo {

class Vector2d {
 public:
  Vector2d() = default;
  Vector2d(float x, float y) : x(x), y(y) {}

  // Direction in degrees, in [0, 360), counted from +x towards +y.
  float getAngle() const;

  // Scales to length 1; a zero vector stays zero.
  Vector2d& normalize();
  Vector2d& setLength(float length);

  // Turns by whole degrees (any sign) with the sine table, so quarter turns are exact.
  Vector2d& rotateDegrees(int32_t degrees);

  bool operator==(const Vector2d& other) const { return x == other.x && y == other.y; }
  bool operator!=(const Vector2d& other) const { return !(*this == other); }

  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace yvo
