/*
 * Declares the recording IDirect3D8. Every call goes to the shared D3D8 recording, and the
 * constructor and destructor bracket this object's lifetime in the recording's live-object count.
 */
#pragma once

#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9Object.h"
#include "tests/support/direct3d/D3D8Recording.h"

namespace yvo {

// The IDirect3D8 of the recording backend: answers adapter, format and multisample queries from
// the script and creates RecordingDevice8s.
class RecordingDirect3D8 : public D3D9Object<IDirect3D8> {
 public:
  explicit RecordingDirect3D8(D3D8RecordingPtr recording);
  ~RecordingDirect3D8() override;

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
  // Passed on to every device this object creates.
  D3D8RecordingPtr m_recording;
};

}  // namespace yvo
