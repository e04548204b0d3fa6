#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IShaderConstantCallback.h"
#include "platform/direct3d/D3D8.h"

namespace yvo {

class ID3D8DriverServices;

// A material of the Direct3D 8 driver drawn with assembly vertex and pixel shaders on top of a
// base material's fixed-function states. Releasing it leaves its vertex shader set: the next
// draw sets the vertex format it needs.
class CD3D8AsmShaderRenderer : public IMaterialRenderer {
  YVO_TYPE(IMaterialRenderer, 6)

 public:
  // Assembles the programs that are given (null: none) and registers the material at the next
  // free material type; that type, or -1 when a shader could not be made.
  static int32_t create(ID3D8DriverServices* driver, const char* vertexProgram,
                        const char* pixelProgram, IShaderConstantCallback* callback,
                        int32_t baseMaterialType, int32_t userData);
  ~CD3D8AsmShaderRenderer() override;

  void OnSetMaterial(const CMaterial& material, const CMaterial& lastMaterial,
                     bool resetAllRenderStates, IMaterialRendererServices* services) override;
  bool OnRender(IMaterialRendererServices* services, int32_t vertexType) override;
  void OnUnsetMaterial() override;
  bool isTransparent() const override;
  int32_t getRenderCapability() const override { return 0; }

  // The inputs of the vertex shaders: position, normal, colour and one texture coordinate pair
  // of the standard vertex, then a second pair, in registers 0 to 4 of stream 0.
  static const uint32_t kDeclaration[];

 private:
  // The device is not referenced: the driver keeps it alive longer than its renderers.
  CD3D8AsmShaderRenderer(IDirect3DDevice8* device, IShaderConstantCallback* callback,
                         IMaterialRenderer* baseRenderer, int32_t userData);
  bool assembleVertexShader(const char* program);
  bool assemblePixelShader(const char* program);

  IDirect3DDevice8* device_;
  RefPointer<IShaderConstantCallback> callback_;
  RefPointer<IMaterialRenderer> baseRenderer_;
  // Handles; 0 for none.
  uint32_t vertexShader_ = 0;
  uint32_t pixelShader_ = 0;
  int32_t userData_;
};

}  // namespace yvo
