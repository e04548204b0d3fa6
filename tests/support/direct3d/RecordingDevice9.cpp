/*
 * Implements a Direct3D 9 test device that checks each call, logs it to a shared recording and
 * keeps the resulting state without drawing anything. Most methods follow one order. They record
 * the call with its key arguments, then refuse bad arguments with D3DERR_INVALIDCALL. Next they
 * ask the recording's take for the result under the call's name, and only on success do they write
 * outputs or change state. Caps, display mode, allowed formats, client size and front-buffer
 * pixels all come from the recording's script. The back buffer is built at construction and
 * rebuilt by Reset after the kept states are dropped.
 */
#include "tests/support/direct3d/RecordingDevice9.h"

#include <algorithm>
#include <cstring>

#include "platform/direct3d/D3D9Rules.h"

namespace yvo {

// Base classes are built before members, so the base is bound to *recording while the parameter
// still holds the pointer; only afterwards is it moved into m_recording.
RecordingDevice9::RecordingDevice9(D3D9RecordingPtr recording, uint32_t behaviourFlags,
                                   const D3DPRESENT_PARAMETERS& parameters)
    : RecordingDeviceStates(*recording),
      m_recording(std::move(recording)),
      m_behaviourFlags(behaviourFlags),
      m_parameters(parameters) {
  // The destructor undoes both the live-object count and the device registration.
  ++m_recording->liveObjects;
  m_recording->device = this;
  createBackBuffer();
}

// Passing null to retain lets go of the held shaders and render target; the back buffer's own
// reference from createBackBuffer is released separately.
RecordingDevice9::~RecordingDevice9() {
  releaseTextures();
  retain<IDirect3DVertexShader9>(m_vertexShader, nullptr);
  retain<IDirect3DPixelShader9>(m_pixelShader, nullptr);
  retain<IDirect3DSurface9>(m_renderTarget, nullptr);
  if (m_backBuffer) m_backBuffer->Release();
  // The slot is cleared only if it still points here, so a device registered later stays
  // registered.
  if (m_recording->device == this) m_recording->device = nullptr;
  --m_recording->liveObjects;
}

void RecordingDevice9::createBackBuffer() {
  D3DSURFACE_DESC desc;
  desc.Format = m_parameters.BackBufferFormat;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  // A zero size falls back to the script's client area: BackBufferWidth 0 with clientWidth 800
  // gives an 800-wide buffer, while a nonzero width is used as given.
  desc.Width =
      m_parameters.BackBufferWidth ? m_parameters.BackBufferWidth : m_recording->script.clientWidth;
  desc.Height = m_parameters.BackBufferHeight ? m_parameters.BackBufferHeight
                                              : m_recording->script.clientHeight;
  // The old back buffer is released before being replaced, so repeated resets do not keep earlier
  // ones alive.
  if (m_backBuffer) m_backBuffer->Release();
  m_backBuffer = new RecordingSurface9(m_recording, desc);
  // The render target goes back to the new back buffer, and the viewport covers all of it with
  // depth 0 to 1.
  retain<IDirect3DSurface9>(m_renderTarget, m_backBuffer);
  m_viewport = D3DVIEWPORT9{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
}

// Returns everything but the back buffer to its just-created state: the base's kept states, every
// sampler map, a zero scissor rectangle, no FVF and no shaders.
void RecordingDevice9::forgetStates() {
  forgetKeptStates();
  for (auto& sampler : m_samplerStates) sampler.clear();
  m_scissor = RECT();
  m_fvf = 0;
  retain<IDirect3DVertexShader9>(m_vertexShader, nullptr);
  retain<IDirect3DPixelShader9>(m_pixelShader, nullptr);
}

HRESULT RecordingDevice9::GetDeviceCaps(D3DCAPS9* caps) {
  // The call is recorded before any check, so refused calls still show up in the recording.
  m_recording->record(d3dCall("GetDeviceCaps"));
  if (!caps) return D3DERR_INVALIDCALL;
  // A failing result is returned before caps is written, leaving the caller's struct untouched.
  HRESULT result = m_recording->take("GetDeviceCaps");
  if (FAILED(result)) return result;
  *caps = m_recording->script.caps;
  return D3D_OK;
}

HRESULT RecordingDevice9::GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) {
  m_recording->record(d3dCall("GetDisplayMode", swapChain));
  // Only swap chain 0 exists on this device.
  if (!mode || swapChain != 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetDisplayMode");
  if (FAILED(result)) return result;
  *mode = m_recording->script.displayMode;
  return D3D_OK;
}

HRESULT RecordingDevice9::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (!parameters) {
    // A null argument is still recorded, just without the back-buffer sizes.
    m_recording->record(d3dCall("Reset"));
    return D3DERR_INVALIDCALL;
  }
  m_recording->record(d3dCall("Reset", parameters->BackBufferWidth, parameters->BackBufferHeight));
  HRESULT result = m_recording->take("Reset");
  if (FAILED(result)) return result;
  // A reset brings back the default states, as Direct3D's does.
  m_parameters = *parameters;
  forgetStates();
  // The parameters are stored first because createBackBuffer reads them, and it runs after
  // forgetStates so its render target and viewport are what the reset leaves.
  createBackBuffer();
  return D3D_OK;
}

HRESULT RecordingDevice9::GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                                        IDirect3DSurface9** surface) {
  // The buffer type is recorded but not checked; only swap chain 0 and index 0 are accepted.
  m_recording->record(d3dCall("GetBackBuffer", swapChain, index, type));
  if (!surface || swapChain != 0 || index != 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetBackBuffer");
  if (FAILED(result)) return result;
  // The caller receives its own reference, so one is added before the pointer is handed out.
  m_backBuffer->AddRef();
  *surface = m_backBuffer;
  return D3D_OK;
}

HRESULT RecordingDevice9::GetFrontBufferData(uint32_t swapChain, IDirect3DSurface9* destination) {
  m_recording->record(d3dCall("GetFrontBufferData", swapChain));
  auto* target = static_cast<RecordingSurface9*>(destination);
  const D3DDISPLAYMODE& mode = m_recording->script.displayMode;
  // The destination must be A8R8G8B8 and exactly the display mode's size.
  if (!target || swapChain != 0 || target->desc().Format != D3DFMT_A8R8G8B8 ||
      target->desc().Width != mode.Width || target->desc().Height != mode.Height) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("GetFrontBufferData");
  if (FAILED(result)) return result;
  // Pixels are read row-major from the scripted front buffer, and any pixel past its end becomes
  // 0: with a 4×2 mode and five scripted values, indices 5, 6 and 7 are written as 0.
  const std::vector<uint32_t>& front = m_recording->script.frontBuffer;
  for (uint32_t y = 0; y < mode.Height; ++y) {
    for (uint32_t x = 0; x < mode.Width; ++x) {
      size_t i = size_t(y) * mode.Width + x;
      target->setPixel32(x, y, i < front.size() ? front[i] : 0);
    }
  }
  return D3D_OK;
}

HRESULT RecordingDevice9::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                              IDirect3DSurface9* destination) {
  m_recording->record(d3dCall("GetRenderTargetData"));
  auto* from = static_cast<RecordingSurface9*>(renderTarget);
  auto* to = static_cast<RecordingSurface9*>(destination);
  // Width, height and format must match, and the destination must sit in system memory; the whole
  // pixel store is then copied.
  if (!from || !to || from->desc().Width != to->desc().Width ||
      from->desc().Height != to->desc().Height || from->desc().Format != to->desc().Format ||
      to->desc().Pool != D3DPOOL_SYSTEMMEM) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("GetRenderTargetData");
  if (FAILED(result)) return result;
  to->pixels() = from->pixels();
  return D3D_OK;
}

HRESULT RecordingDevice9::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture9** texture, void* sharedHandle) {
  m_recording->record(d3dCall("CreateTexture", width, height, levels, usage, format, pool));
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Refused are a shared handle, a zero side, a format absent from the script's resource formats,
  // and render-target usage outside the default pool; the level count is passed on unchecked.
  if (sharedHandle || width == 0 || height == 0 ||
      !m_recording->script.resourceFormats.count(format) ||
      ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT)) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("CreateTexture");
  if (FAILED(result)) return result;
  *texture = new RecordingTexture9(m_recording, width, height, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT RecordingDevice9::CreateOffscreenPlainSurface(uint32_t width, uint32_t height,
                                                      D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** surface,
                                                      void* sharedHandle) {
  m_recording->record(d3dCall("CreateOffscreenPlainSurface", width, height, format, pool));
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // Same refusals as CreateTexture apart from usage; the description fills in only format, pool
  // and size.
  if (sharedHandle || width == 0 || height == 0 ||
      !m_recording->script.resourceFormats.count(format)) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("CreateOffscreenPlainSurface");
  if (FAILED(result)) return result;
  D3DSURFACE_DESC desc;
  desc.Format = format;
  desc.Pool = pool;
  desc.Width = width;
  desc.Height = height;
  *surface = new RecordingSurface9(m_recording, desc);
  return D3D_OK;
}

HRESULT RecordingDevice9::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) {
  // Only whether a surface was given is recorded, not the pointer itself.
  m_recording->record(d3dCall("SetRenderTarget", index, surface != nullptr));
  if (index != 0 || !surface) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("SetRenderTarget");
  if (FAILED(result)) return result;
  retain(m_renderTarget, surface);
  auto* target = static_cast<RecordingSurface9*>(surface);
  // Each new target resets the viewport to the target's full size.
  m_viewport = D3DVIEWPORT9{0, 0, target->desc().Width, target->desc().Height, 0.0f, 1.0f};
  return D3D_OK;
}

HRESULT RecordingDevice9::GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) {
  m_recording->record(d3dCall("GetRenderTarget", index));
  if (index != 0 || !surface) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetRenderTarget");
  if (FAILED(result)) return result;
  // m_renderTarget is set from construction on by createBackBuffer; the reference added here
  // belongs to the caller.
  m_renderTarget->AddRef();
  *surface = m_renderTarget;
  return D3D_OK;
}

HRESULT RecordingDevice9::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags,
                                uint32_t color, float z, uint32_t stencil) {
  m_recording->record(d3dCall("Clear", count, flags, color, z, stencil));
  // The count and the rects must agree: count 2 with null rects, or count 0 with rects, is
  // refused. Clear keeps no state.
  if ((count != 0) != (rects != nullptr)) return D3DERR_INVALIDCALL;
  return m_recording->take("Clear");
}

HRESULT RecordingDevice9::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  m_recording->record(d3dCall("SetRenderState", state, value));
  // Checking, the scripted result and storage are all left to the base's storeRenderState.
  return storeRenderState(state, value);
}

HRESULT RecordingDevice9::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                          uint32_t value) {
  m_recording->record(d3dCall("SetSamplerState", sampler, type, value));
  // kStages is 8 for this device; the state type is not checked, so any type is stored in that
  // sampler's map.
  if (sampler >= kStages) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("SetSamplerState");
  if (FAILED(result)) return result;
  m_samplerStates[sampler][type] = value;
  return D3D_OK;
}

HRESULT RecordingDevice9::SetScissorRect(const RECT* rect) {
  // As in Reset, a null rectangle is recorded without coordinates.
  if (!rect) {
    m_recording->record(d3dCall("SetScissorRect"));
    return D3DERR_INVALIDCALL;
  }
  m_recording->record(d3dCall("SetScissorRect", rect->left, rect->top, rect->right, rect->bottom));
  HRESULT result = m_recording->take("SetScissorRect");
  if (FAILED(result)) return result;
  m_scissor = *rect;
  return D3D_OK;
}

HRESULT RecordingDevice9::SetFVF(uint32_t fvf) {
  // Any value is accepted; it becomes what vertexFormat reports.
  m_recording->record(d3dCall("SetFVF", fvf));
  HRESULT result = m_recording->take("SetFVF");
  if (FAILED(result)) return result;
  m_fvf = fvf;
  return D3D_OK;
}

HRESULT RecordingDevice9::CreateVertexShader(const uint32_t* code,
                                             IDirect3DVertexShader9** shader) {
  m_recording->record(d3dCall("CreateVertexShader"));
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  // Creation is refused when the scripted caps give shader version 0; the code itself is not read.
  if (!code || m_recording->script.caps.VertexShaderVersion == 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("CreateVertexShader");
  if (FAILED(result)) return result;
  *shader = new RecordingVertexShader9(m_recording);
  return D3D_OK;
}

HRESULT RecordingDevice9::SetVertexShader(IDirect3DVertexShader9* shader) {
  m_recording->record(d3dCall("SetVertexShader", shader != nullptr));
  HRESULT result = m_recording->take("SetVertexShader");
  if (FAILED(result)) return result;
  retain(m_vertexShader, shader);
  return D3D_OK;
}

HRESULT RecordingDevice9::GetVertexShader(IDirect3DVertexShader9** shader) {
  // No scripted result is taken here; with no shader set it hands out null and returns D3D_OK.
  m_recording->record(d3dCall("GetVertexShader"));
  if (!shader) return D3DERR_INVALIDCALL;
  if (m_vertexShader) m_vertexShader->AddRef();
  *shader = m_vertexShader;
  return D3D_OK;
}

HRESULT RecordingDevice9::SetVertexShaderConstantF(uint32_t startRegister, const float* data,
                                                   uint32_t vector4fCount) {
  // The constants are not kept; only null data is refused before the scripted result is returned.
  m_recording->record(d3dCall("SetVertexShaderConstantF", startRegister, vector4fCount));
  if (!data) return D3DERR_INVALIDCALL;
  return m_recording->take("SetVertexShaderConstantF");
}

HRESULT RecordingDevice9::CreatePixelShader(const uint32_t* code, IDirect3DPixelShader9** shader) {
  m_recording->record(d3dCall("CreatePixelShader"));
  if (!shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  // Mirrors CreateVertexShader, but uses the scripted pixel shader version.
  if (!code || m_recording->script.caps.PixelShaderVersion == 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("CreatePixelShader");
  if (FAILED(result)) return result;
  *shader = new RecordingPixelShader9(m_recording);
  return D3D_OK;
}

HRESULT RecordingDevice9::SetPixelShader(IDirect3DPixelShader9* shader) {
  m_recording->record(d3dCall("SetPixelShader", shader != nullptr));
  HRESULT result = m_recording->take("SetPixelShader");
  if (FAILED(result)) return result;
  retain(m_pixelShader, shader);
  return D3D_OK;
}

HRESULT RecordingDevice9::SetPixelShaderConstantF(uint32_t startRegister, const float* data,
                                                  uint32_t vector4fCount) {
  m_recording->record(d3dCall("SetPixelShaderConstantF", startRegister, vector4fCount));
  if (!data) return D3DERR_INVALIDCALL;
  // As with the vertex constants, nothing is stored.
  return m_recording->take("SetPixelShaderConstantF");
}

bool RecordingDevice9::hasSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type) const {
  // An out-of-range sampler reads as not set instead of indexing past the array.
  return sampler < kStages && m_samplerStates[sampler].count(type) != 0;
}

uint32_t RecordingDevice9::samplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type) const {
  // An unset type or an out-of-range sampler reads as 0.
  if (!hasSamplerState(sampler, type)) return 0;
  return m_samplerStates[sampler].at(type);
}

}  // namespace yvo
