#pragma once

namespace yvo {

class Vector3d {
 public:
  Vector3d() = default;
  Vector3d(float x, float y, float z) : x(x), y(y), z(z) {}

  Vector3d operator-(const Vector3d& other) const {
    return Vector3d(x - other.x, y - other.y, z - other.z);
  }
  Vector3d& operator+=(const Vector3d& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
  }
  Vector3d& operator-=(const Vector3d& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
  }

  // True when each component of other lies within tolerance of this one (ends included).
  bool equals(const Vector3d& other, float tolerance) const;

  // Scales to length 1; a vector whose squared length is within 1e-8 of 0 is left alone.
  Vector3d& normalize();

  bool operator==(const Vector3d& other) const {
    return x == other.x && y == other.y && z == other.z;
  }
  bool operator!=(const Vector3d& other) const { return !(*this == other); }

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

}  // namespace yvo
