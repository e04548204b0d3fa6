#pragma once

// D3DX 9 shaped shader tools, resolved at run time from the "d3dx9_30.dll" module.

#include <cstdint>

#include "platform/direct3d/D3D9.h"

namespace yvo {

struct D3DXCONSTANTTABLE_DESC {
  const char* Creator = nullptr;
  uint32_t Version = 0;
  uint32_t Constants = 0;
};

struct D3DXCONSTANT_DESC {
  const char* Name = nullptr;
  uint32_t RegisterIndex = 0;
  uint32_t RegisterCount = 0;
};

class ID3DXConstantTable : public IUnknown {
 public:
  virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
  // Null when the constant does not exist.
  virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, uint32_t index) = 0;
  virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) = 0;
  // count: in, the room in descs; out, the number filled.
  virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* descs,
                                  uint32_t* count) = 0;
  virtual HRESULT SetDefaults(IDirect3DDevice9* device) = 0;
  virtual HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* data,
                                uint32_t count) = 0;
};

// "D3DXAssembleShader": code and errors are handed out with one reference each (either may come
// back null).
using D3DXAssembleShaderFunction = HRESULT (*)(const char* source, uint32_t sourceLength,
                                               const void* defines, void* include, uint32_t flags,
                                               ID3DXBuffer** shader, ID3DXBuffer** errors);
// "D3DXCompileShader": profile null compiles without a profile.
using D3DXCompileShaderFunction = HRESULT (*)(const char* source, uint32_t sourceLength,
                                              const void* defines, void* include,
                                              const char* function, const char* profile,
                                              uint32_t flags, ID3DXBuffer** shader,
                                              ID3DXBuffer** errors, ID3DXConstantTable** constants);

}  // namespace yvo
