/*
 * Declares the calls a material renderer makes back into its driver: basic render states, shader
 * constants by register or by name, and the driver itself.
 */
#pragma once

#include <cstdint>

namespace yvo {

class CMaterial;
class IVideoDriver;

// What a driver offers its material renderers while they set up a material.
class IMaterialRendererServices {
 public:
  virtual ~IMaterialRendererServices() = default;
  // Takes the same material, last material and reset flag that IMaterialRenderer::OnSetMaterial
  // receives, so a renderer can pass them straight on.
  virtual void setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                                    bool resetAllRenderStates) = 0;
  virtual void setVertexShaderConstant(const float* data, int32_t startRegister,
                                       int32_t constantAmount) = 0;
  // The named forms return a bool, where the register forms return nothing.
  virtual bool setVertexShaderConstant(const char* name, const float* floats, int32_t count) = 0;
  virtual void setPixelShaderConstant(const float* data, int32_t startRegister,
                                      int32_t constantAmount) = 0;
  virtual bool setPixelShaderConstant(const char* name, const float* floats, int32_t count) = 0;
  virtual IVideoDriver* getVideoDriver() = 0;
};

}  // namespace yvo
