#pragma once

// The OpenGL backend's IDirect3D9. Before a device exists there is no OpenGL context, so the
// adapter, mode and format queries answer from the platform alone.

#include "platform/direct3d/D3D9.h"
#include "platform/direct3d/D3D9Object.h"

namespace yvo {

class GLDirect3D9 : public D3D9Object<IDirect3D9> {
 public:
  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                               D3DADAPTER_IDENTIFIER9* identifier) override;
  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) override;
  HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                     bool windowed, D3DMULTISAMPLE_TYPE multiSample,
                                     uint32_t* qualityLevels) override;
  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                            uint32_t usage, D3DRESOURCETYPE resourceType,
                            D3DFORMAT checkFormat) override;
  HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override;
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t behaviourFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;
};

// "Direct3DCreate9" of the OpenGL backend.
IDirect3D9* glDirect3DCreate9(uint32_t sdkVersion);

}  // namespace yvo
