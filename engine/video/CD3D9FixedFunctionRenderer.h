#pragma once

#include <cstdint>

#include "engine/video/CD3D9MaterialRenderer.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {

class ID3D9DriverServices;

// The fixed-function renderers of the Direct3D 9 driver, one instance per built-in material
// type it draws: the texture-stage and blend states that give the type its look.
class CD3D9FixedFunctionRenderer : public CD3D9MaterialRenderer {
  YVO_TYPE(CD3D9MaterialRenderer, 2)

 public:
  // The built-in material types that get a renderer, in registration order.
  static const int32_t kTypes[];
  static const int32_t kTypeCount;

  // The texture matrix of sphere mapping, and the identity that undoes it.
  static const D3DMATRIX& sphereMapMatrix();
  static const D3DMATRIX& identityMatrix();

  // Registers a renderer for every type above in the driver's table, named by its type.
  static void registerAll(ID3D9DriverServices* driver);

  // The device is not referenced: the driver keeps it alive longer than its renderers.
  CD3D9FixedFunctionRenderer(IDirect3DDevice9* device, int32_t materialType);

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override;
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

  int32_t getMaterialType() const { return type_; }

 private:
  void writeStates(const CMaterial& material);
  void writeOneTextureBlend(float materialParam);
  void writeReflection();
  void stage(uint32_t index, D3DTEXTURESTAGESTATETYPE state, uint32_t value);
  void colour(uint32_t index, D3DTEXTUREOP op);
  void colour(uint32_t index, D3DTEXTUREOP op, uint32_t arg1);
  void colour(uint32_t index, D3DTEXTUREOP op, uint32_t arg1, uint32_t arg2);
  void alpha(uint32_t index, D3DTEXTUREOP op);
  void alpha(uint32_t index, D3DTEXTUREOP op, uint32_t arg1);
  void alpha(uint32_t index, D3DTEXTUREOP op, uint32_t arg1, uint32_t arg2);
  void blendOn(uint32_t source, uint32_t destination);
  void blendOff();

  IDirect3DDevice9* device_;
  int32_t type_;
};

}  // namespace yvo
