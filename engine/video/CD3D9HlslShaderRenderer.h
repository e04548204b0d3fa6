#pragma once

#include <cstdint>

#include "engine/video/CD3D9AsmShaderRenderer.h"
#include "platform/direct3d/D3DX9.h"

namespace yvo {

// A material of the Direct3D 9 driver drawn with HLSL shaders compiled for a chosen profile.
// Its callback may set the shaders' variables by name.
class CD3D9HlslShaderRenderer : public CD3D9AsmShaderRenderer {
  YVO_TYPE(CD3D9AsmShaderRenderer, 4)

 public:
  // Vertex targets 0 "vs_1_1" .. 3 "vs_3_0", 4 no profile; pixel targets 0 "ps_1_1" ..
  // 7 "ps_3_0", 8 no profile.
  static constexpr int32_t kVertexTargetCount = 5;
  static constexpr int32_t kPixelTargetCount = 9;

  // Compiles the programs that are given (null: none) and registers the material at the next
  // free material type; that type, or -1 when a target is unknown or a shader could not be made.
  static int32_t create(ID3D9DriverServices* driver, const char* vertexProgram,
                        const char* vertexEntry, int32_t vertexTarget, const char* pixelProgram,
                        const char* pixelEntry, int32_t pixelTarget,
                        IShaderConstantCallback* callback, int32_t baseMaterialType,
                        int32_t userData);
  ~CD3D9HlslShaderRenderer() override;

  bool OnRender(IMaterialRendererServices* services, int32_t vertexType) override;
  bool setShaderVariable(bool vertexShader, const char* name, const float* floats,
                         int32_t count) override;

 private:
  CD3D9HlslShaderRenderer(IDirect3DDevice9* device, IShaderConstantCallback* callback,
                          IMaterialRenderer* baseRenderer, int32_t userData);
  bool compileVertexShader(const char* program, const char* entry, int32_t target);
  bool compilePixelShader(const char* program, const char* entry, int32_t target);
  void listConstants(ID3DXConstantTable* table);

  ID3DXConstantTable* vertexConstants_ = nullptr;
  ID3DXConstantTable* pixelConstants_ = nullptr;
};

}  // namespace yvo
