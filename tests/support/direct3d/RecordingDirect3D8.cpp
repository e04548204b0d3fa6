/*
 * Answers IDirect3D8 calls from the shared D3D8 recording. Each method records its call first,
 * refuses a null output or an adapter other than 0 before taking a scripted result, then takes
 * that result and, on success, answers from m_recording->script. CreateDevice builds a
 * RecordingDevice8 on the same recording, and the live-object count rises and falls with this
 * object's lifetime.
 */
#include "tests/support/direct3d/RecordingDirect3D8.h"

#include "tests/support/direct3d/RecordingDevice8.h"

namespace yvo {

RecordingDirect3D8::RecordingDirect3D8(D3D8RecordingPtr recording)
    : m_recording(std::move(recording)) {
  // Counted among the recording's live objects until the destructor subtracts it again.
  ++m_recording->liveObjects;
}

RecordingDirect3D8::~RecordingDirect3D8() {
  --m_recording->liveObjects;
}

HRESULT RecordingDirect3D8::GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                                 D3DADAPTER_IDENTIFIER8* identifier) {
  m_recording->record(d3dCall("GetAdapterIdentifier", adapter, flags));
  // Only adapter 0 exists; any other adapter is refused before a result is taken.
  if (!identifier || adapter != 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetAdapterIdentifier");
  if (FAILED(result)) return result;
  *identifier = m_recording->script.identifier;
  return D3D_OK;
}

HRESULT RecordingDirect3D8::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) {
  m_recording->record(d3dCall("GetAdapterDisplayMode", adapter));
  if (!mode || adapter != 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetAdapterDisplayMode");
  if (FAILED(result)) return result;
  *mode = m_recording->script.displayMode;
  return D3D_OK;
}

HRESULT RecordingDirect3D8::CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type,
                                                       D3DFORMAT surfaceFormat, bool windowed,
                                                       D3DMULTISAMPLE_TYPE multiSample) {
  m_recording->record(
      d3dCall("CheckDeviceMultiSampleType", adapter, type, surfaceFormat, windowed, multiSample));
  HRESULT result = m_recording->take("CheckDeviceMultiSampleType");
  if (FAILED(result)) return result;
  // Succeeds exactly when the script lists the multisample type; the adapter, surface format and
  // windowed arguments are only logged. With levels {2}, type 2 gives D3D_OK and type 4 gives
  // D3DERR_NOTAVAILABLE.
  return m_recording->script.multiSampleLevels.count(multiSample) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D8::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type,
                                              D3DFORMAT adapterFormat, uint32_t usage,
                                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
  m_recording->record(
      d3dCall("CheckDeviceFormat", adapter, type, adapterFormat, usage, resourceType, checkFormat));
  HRESULT result = m_recording->take("CheckDeviceFormat");
  if (FAILED(result)) return result;
  // Only checkFormat is compared against the script; the usage and resource type are only logged.
  return m_recording->script.checkFormats.count(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D8::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type,
                                                   D3DFORMAT adapterFormat,
                                                   D3DFORMAT renderTargetFormat,
                                                   D3DFORMAT depthStencilFormat) {
  m_recording->record(d3dCall("CheckDepthStencilMatch", adapter, type, adapterFormat,
                              renderTargetFormat, depthStencilFormat));
  HRESULT result = m_recording->take("CheckDepthStencilMatch");
  if (FAILED(result)) return result;
  // A single scripted flag answers every format combination.
  return m_recording->script.depthStencilMatch ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT RecordingDirect3D8::CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                                         uint32_t behaviourFlags,
                                         D3DPRESENT_PARAMETERS8* parameters,
                                         IDirect3DDevice8** device) {
  m_recording->record(d3dCall("CreateDevice", adapter, type, focusWindow, behaviourFlags));
  if (!parameters || !device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  // Parameters the device would reject are refused before the scripted result is taken.
  if (!RecordingDevice8::acceptsParameters(*parameters)) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("CreateDevice");
  if (FAILED(result)) return result;
  // Checked after the scripted result is taken; with failingBehaviours 0x40, flags 0x42 give
  // D3DERR_NOTAVAILABLE.
  if (behaviourFlags & m_recording->script.failingBehaviours) return D3DERR_NOTAVAILABLE;
  *device = new RecordingDevice8(m_recording, behaviourFlags, *parameters);
  return D3D_OK;
}

}  // namespace yvo
