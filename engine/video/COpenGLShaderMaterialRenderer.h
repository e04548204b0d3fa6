#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/video/COpenGLDriverLink.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IShaderConstantCallback.h"

namespace yvo {

class COpenGLDriver;

// A material drawn with ARB assembly vertex and fragment programs on top of a base material's
// fixed-function states.
class COpenGLShaderMaterialRenderer : public IMaterialRenderer {
 public:
  // Loads the programs that are given (null: none) and, when all of them load, registers
  // itself at the next free material type.
  COpenGLShaderMaterialRenderer(COpenGLDriver* driver, const char* vertexProgram,
                                const char* pixelProgram, IShaderConstantCallback* callback,
                                IMaterialRenderer* baseRenderer, int32_t userData);
  ~COpenGLShaderMaterialRenderer() override;

  // The material type it was registered as, -1 when its programs did not load.
  int32_t getMaterialType() const { return materialType_; }

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices* services, int32_t vertexType) override;
  void OnUnsetMaterial() override;
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

 private:
  bool loadProgram(GLenum target, const char* text, GLuint& name, const char* failure);

  // Null once the driver is gone: its context took the programs with it.
  COpenGLDriver* driver() const { return link_->getDriver(); }

  RefPointer<COpenGLDriverLink> link_;
  RefPointer<IShaderConstantCallback> callback_;
  RefPointer<IMaterialRenderer> baseRenderer_;
  GLuint vertexProgram_ = 0;
  GLuint pixelProgram_ = 0;
  int32_t userData_;
  int32_t materialType_ = -1;
};

}  // namespace yvo
