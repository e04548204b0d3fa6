/*
 * Gives Vector3d its tolerance comparison and its in-place normalization, which multiplies each
 * component by the reciprocal of the length.
 */
#include "engine/foundation/Vector3d.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"

namespace yvo {

bool Vector3d::equals(const Vector3d& other, float tolerance) const {
  return floatEquals(x, other.x, tolerance) && floatEquals(y, other.y, tolerance) &&
         floatEquals(z, other.z, tolerance);
}

Vector3d& Vector3d::normalize() {
  const float lengthSquared = x * x + y * y + z * z;
  // The test is on the squared length, so a bound of 1e-8 there matches a length of about 1e-4.
  if (floatEquals(0.0f, lengthSquared, 1e-8f)) return *this;
  const float inverse = 1.0f / std::sqrt(lengthSquared);
  x *= inverse;
  y *= inverse;
  z *= inverse;
  return *this;
}

}  // namespace yvo
