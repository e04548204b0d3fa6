#pragma once

// The OpenGL backend's IDirect3D8: the Direct3D 9 object's answers under Direct3D 8's calls.

#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9Object.h"
#include "platform/direct3d/GLDirect3D9.h"

namespace yvo {

class GLDirect3D8 : public D3D9Object<IDirect3D8> {
 public:
  GLDirect3D8();
  ~GLDirect3D8() override;

  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                               D3DADAPTER_IDENTIFIER8* identifier) override;
  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override;
  HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                     bool windowed, D3DMULTISAMPLE_TYPE multiSample) override;
  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                            uint32_t usage, D3DRESOURCETYPE resourceType,
                            D3DFORMAT checkFormat) override;
  HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override;
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviourFlags,
                       D3DPRESENT_PARAMETERS8* parameters, IDirect3DDevice8** device) override;

 private:
  GLDirect3D9* m_direct3D;
};

// "Direct3DCreate8" of the OpenGL backend.
IDirect3D8* glDirect3DCreate8(uint32_t sdkVersion);

// D3DXAssembleShader as the OpenGL backend answers it: nothing is drawn with shaders, so every
// program gives an error buffer saying so.
HRESULT glD3DXAssembleShader8(const void* source, uint32_t sourceLength, uint32_t flags,
                              ID3DXBuffer** constants, ID3DXBuffer** code, ID3DXBuffer** errors);

}  // namespace yvo
