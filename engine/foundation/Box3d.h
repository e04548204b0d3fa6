#pragma once

#include "engine/foundation/Vector3d.h"

namespace yvo {

// An axis-aligned box given by its least and its greatest corner.
struct Box3d {
  Box3d() = default;
  Box3d(const Vector3d& minimum, const Vector3d& maximum) : min(minimum), max(maximum) {}

  // Grows the box just enough to hold the point.
  void addPoint(float x, float y, float z) {
    if (max.x < x) max.x = x;
    if (max.y < y) max.y = y;
    if (max.z < z) max.z = z;
    if (min.x > x) min.x = x;
    if (min.y > y) min.y = y;
    if (min.z > z) min.z = z;
  }

  bool operator==(const Box3d& other) const { return min == other.min && max == other.max; }
  bool operator!=(const Box3d& other) const { return !(*this == other); }

  Vector3d min;
  Vector3d max;
};

}  // namespace yvo
