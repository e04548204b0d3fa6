#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/video/CD3D9MaterialRenderer.h"
#include "engine/video/IShaderConstantCallback.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {

class ID3D9DriverServices;

// A material of the Direct3D 9 driver drawn with assembly vertex and pixel shaders on top of a
// base material's fixed-function states.
class CD3D9AsmShaderRenderer : public CD3D9MaterialRenderer {
  YVO_TYPE(CD3D9MaterialRenderer, 3)

 public:
  // Assembles the programs that are given (null: none) and registers the material at the next
  // free material type; that type, or -1 when a shader could not be made.
  static int32_t create(ID3D9DriverServices* driver, const char* vertexProgram,
                        const char* pixelProgram, IShaderConstantCallback* callback,
                        int32_t baseMaterialType, int32_t userData);
  ~CD3D9AsmShaderRenderer() override;

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices* services, int32_t vertexType) override;
  void OnUnsetMaterial() override;
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

 protected:
  // The device is not referenced: the driver keeps it alive longer than its renderers.
  CD3D9AsmShaderRenderer(IDirect3DDevice9* device, IShaderConstantCallback* callback,
                         IMaterialRenderer* baseRenderer, int32_t userData);
  // Puts the renderer in the driver's table after its last entry; returns that type.
  int32_t registerIn(ID3D9DriverServices* driver);

  IDirect3DDevice9* device_;
  RefPointer<IShaderConstantCallback> callback_;
  RefPointer<IMaterialRenderer> baseRenderer_;
  IDirect3DVertexShader9* vertexShader_ = nullptr;
  // The one set before this material, with the reference the device handed out.
  IDirect3DVertexShader9* savedVertexShader_ = nullptr;
  IDirect3DPixelShader9* pixelShader_ = nullptr;
  int32_t userData_;

 private:
  bool assembleVertexShader(const char* program);
  bool assemblePixelShader(const char* program);
};

}  // namespace yvo
