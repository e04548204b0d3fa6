#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/video/COpenGLDriverLink.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/IShaderConstantCallback.h"

namespace yvo {

class COpenGLDriver;

// A material drawn with a GLSL program on top of a base material's fixed-function states. Its
// callback sets uniforms by name through the renderer's own services.
class COpenGLSLMaterialRenderer : public IMaterialRenderer, public IMaterialRendererServices {
 public:
  // Compiles and links the shaders that are given (entry names and targets mean nothing to
  // GLSL) and, on success, registers itself at the next free material type.
  COpenGLSLMaterialRenderer(COpenGLDriver* driver, const char* vertexProgram,
                            const char* vertexEntry, int32_t vertexTarget, const char* pixelProgram,
                            const char* pixelEntry, int32_t pixelTarget,
                            IShaderConstantCallback* callback, IMaterialRenderer* baseRenderer,
                            int32_t userData);
  ~COpenGLSLMaterialRenderer() override;

  // The material type it was registered as, -1 when the program did not build.
  int32_t getMaterialType() const { return materialType_; }

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices* services, int32_t vertexType) override;
  void OnUnsetMaterial() override;
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

  // IMaterialRendererServices
  void setBasicRenderStates(const CMaterial& material, const CMaterial& lastMaterial,
                            bool resetAllRenderStates) override;
  void setVertexShaderConstant(const float* data, int32_t startRegister,
                               int32_t constantAmount) override;
  bool setVertexShaderConstant(const char* name, const float* floats, int32_t count) override;
  void setPixelShaderConstant(const float* data, int32_t startRegister,
                              int32_t constantAmount) override;
  bool setPixelShaderConstant(const char* name, const float* floats, int32_t count) override;
  IVideoDriver* getVideoDriver() override;

 private:
  struct Uniform {
    String name;
    GLenum type = 0;
  };

  bool build(const char* vertexProgram, const char* pixelProgram);
  bool compile(GLenum type, const char* text);
  void logInfo(GLhandleARB object);
  bool setUniform(const char* name, const float* floats, int32_t count);

  // Null once the driver is gone: its context took the programs with it.
  COpenGLDriver* driver() const { return link_->getDriver(); }

  RefPointer<COpenGLDriverLink> link_;
  RefPointer<IShaderConstantCallback> callback_;
  RefPointer<IMaterialRenderer> baseRenderer_;
  GLhandleARB program_ = 0;
  int32_t userData_;
  int32_t materialType_ = -1;
  Array<Uniform> uniforms_;
};

}  // namespace yvo
