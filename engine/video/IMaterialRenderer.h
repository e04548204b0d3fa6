#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/TypeId.h"

namespace yvo {

class CMaterial;
class IMaterialRendererServices;

// Sets the render states of one material type. The driver keeps one per entry of its
// material-renderer table.
// Kinds let a driver tell its own renderers from any other registered in its table.
class IMaterialRenderer : public virtual RefCounted {
  YVO_TYPE_ROOT(0)

 public:
  virtual void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                             bool resetAllRenderStates, IMaterialRendererServices* services) = 0;
  // Called before each draw; false stops the draw.
  virtual bool OnRender(IMaterialRendererServices* services, int32_t vertexType) = 0;
  // Undoes what OnSetMaterial changed.
  virtual void OnUnsetMaterial() = 0;
  virtual bool isTransparent() const = 0;
  // 0 when the renderer works on this hardware.
  virtual int32_t getRenderCapability() const = 0;
};

}  // namespace yvo
