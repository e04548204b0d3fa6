#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"

namespace yvo {

class CMaterial;
class IMaterialRendererServices;

// Supplied by whoever creates a shader material: told of each material set, then asked for the
// shader constants before every draw.
class IShaderConstantCallback : public virtual RefCounted {
 public:
  virtual void OnSetMaterial(const CMaterial& material) = 0;
  virtual void OnSetConstants(IMaterialRendererServices* services, int32_t userData) = 0;
};

}  // namespace yvo
