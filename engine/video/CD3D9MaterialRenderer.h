#pragma once

#include <cstdint>

#include "engine/video/IMaterialRenderer.h"

namespace yvo {

// Base of every material renderer of the Direct3D 9 driver. Constants set by name reach the
// current material's renderer; only an HLSL material has variables to set.
class CD3D9MaterialRenderer : public IMaterialRenderer {
  YVO_TYPE(IMaterialRenderer, 1)

 public:
  // Logs "Invalid material to set variable in." and returns false.
  virtual bool setShaderVariable(bool vertexShader, const char* name, const float* floats,
                                 int32_t count);

  // The by-name constant of the driver's services: the renderer's setShaderVariable when it is
  // one of the driver's, else the same refusal.
  static bool setShaderVariableIn(IMaterialRenderer* current, bool vertexShader, const char* name,
                                  const float* floats, int32_t count);
};

}  // namespace yvo
