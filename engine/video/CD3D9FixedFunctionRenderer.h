#pragma once

#include <cstdint>

#include "engine/video/CD3D9MaterialRenderer.h"
#include "engine/video/D3DFixedFunctionStates.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {

class ID3D9DriverServices;

// The fixed-function renderers of the Direct3D 9 driver, one instance per built-in material
// type it draws: the texture-stage and blend states that give the type its look.
class CD3D9FixedFunctionRenderer : public CD3D9MaterialRenderer {
  YVO_TYPE(CD3D9MaterialRenderer, 2)

 public:
  // The texture matrix of sphere mapping, and the identity that undoes it.
  static const D3DMATRIX& sphereMapMatrix();
  static const D3DMATRIX& identityMatrix();

  // Registers a renderer for every fixed-function type in the driver's table, named by its
  // type.
  static void registerAll(ID3D9DriverServices* driver);

  // The device is not referenced: the driver keeps it alive longer than its renderers.
  CD3D9FixedFunctionRenderer(IDirect3DDevice9* device, int32_t materialType);

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override { states_.release(); }
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

  int32_t getMaterialType() const { return states_.materialType(); }

 private:
  D3DFixedFunctionStates<IDirect3DDevice9> states_;
};

}  // namespace yvo
