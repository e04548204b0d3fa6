#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/video/COpenGLDriverLink.h"
#include "engine/video/IMaterialRenderer.h"

namespace yvo {

class COpenGLDriver;

// The fixed-function renderers of the OpenGL driver, one instance per built-in material type
// that OpenGL draws: the texture environment, blending and alpha test of that type.
class COpenGLMaterialRenderer : public IMaterialRenderer {
 public:
  // The built-in material types that get a renderer, in registration order.
  static const int32_t kTypes[];
  static const int32_t kTypeCount;

  // Registers a renderer for every type above in the driver's table.
  static void registerAll(COpenGLDriver* driver);

  COpenGLMaterialRenderer(COpenGLDriver* driver, int32_t materialType);

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override;
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

  int32_t getMaterialType() const { return type_; }

  // "onetexture_blend": the blend factors and colour scale packed in materialParam.
  struct BlendParameters {
    uint32_t source = 0;       // GL factor
    uint32_t destination = 0;  // GL factor
    float scale = 1.0f;
    bool usesAlpha = false;
  };
  static BlendParameters unpackBlend(float materialParam);

 private:
  void bindTextures(const CMaterial& material);
  void setEnvironment(const CMaterial& material);
  void setReflectionEnvironment();
  void restoreDepthWrite();

  // Null once the driver is gone: there is no context left to set states in.
  COpenGLDriver* driver() const { return link_->getDriver(); }

  RefPointer<COpenGLDriverLink> link_;
  int32_t type_;
};

}  // namespace yvo
