#pragma once

#include <cstdint>

#include "engine/foundation/Color.h"
#include "engine/foundation/Vector3d.h"

namespace yvo {

// A light as the drivers store it. A plain record.
struct DynamicLight {
  Colorf ambient;
  Colorf diffuse;
  Colorf specular;
  // Constant, linear and quadratic attenuation.
  float attenuation[3] = {0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  // Cone angles in degrees.
  float outerCone = 0.0f;
  float innerCone = 0.0f;
  float falloff = 0.0f;
  uint8_t castShadows = 0;
  // 0 point, 1 spot, 2 directional.
  int32_t type = 0;
  Vector3d position;
  Vector3d direction;
};

}  // namespace yvo
