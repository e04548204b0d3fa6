#pragma once

#include <cstdint>

#include "engine/video/D3DFixedFunctionStates.h"
#include "engine/video/IMaterialRenderer.h"
#include "platform/direct3d/D3D8.h"

namespace yvo {

class ID3D8DriverServices;

// The fixed-function renderers of the Direct3D 8 driver: the states of the Direct3D 9 ones,
// except that "trans_vertex_alpha" leaves stage 1's alpha operation alone.
class CD3D8FixedFunctionRenderer : public IMaterialRenderer {
  YVO_TYPE(IMaterialRenderer, 5)

 public:
  // Registers a renderer for every fixed-function type in the driver's table, named by its
  // type.
  static void registerAll(ID3D8DriverServices* driver);

  // The device is not referenced: the driver keeps it alive longer than its renderers.
  CD3D8FixedFunctionRenderer(IDirect3DDevice8* device, int32_t materialType);

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override { states_.release(); }
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

  int32_t getMaterialType() const { return states_.materialType(); }

 private:
  D3DFixedFunctionStates<IDirect3DDevice8> states_;
};

}  // namespace yvo
