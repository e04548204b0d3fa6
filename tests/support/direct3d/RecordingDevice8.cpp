/*
 * Imitates a Direct3D 8 device over the shared recording. Each method logs its call first, then
 * refuses arguments the real device would refuse, then lets the recording's take result decide the
 * outcome, and only on success changes the device's state. The device owns a back buffer and an
 * optional automatic depth-stencil; it builds them in the constructor and again on each Reset, and
 * it tracks the current render target, depth surface, viewport and shaders. Vertex and pixel
 * shader handles come from one counter, and render states are kept by the RecordingDeviceStates
 * base.
 */
#include "tests/support/direct3d/RecordingDevice8.h"

#include <algorithm>
#include <cstring>

#include "platform/direct3d/D3D9Rules.h"

namespace yvo {

namespace {

// Tells a created shader's handle apart from any other value passed to SetVertexShader.
bool isShaderHandle(uint32_t handle) {
  return (handle & D3DVS_SHADER_HANDLE_BIT) != 0;
}

// Copies one rectangle of the source to a point of the destination; both were checked.
void copyRect(RecordingSurface8& from, const RECT& rect, RecordingSurface8& to, POINT at) {
  // Copies row by row, with the byte width taken from the format. For example, an A8R8G8B8
  // rectangle spanning x 2 to 6 copies 16 bytes per row, starting 8 bytes into the source row.
  const uint32_t bytes = d3d9BytesPerPixel(from.desc().Format);
  const size_t rowBytes = size_t(rect.right - rect.left) * bytes;
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    const uint8_t* source =
        from.pixels().data() + size_t(y) * from.pitch() + size_t(rect.left) * bytes;
    uint8_t* target =
        to.pixels().data() + size_t(at.y + (y - rect.top)) * to.pitch() + size_t(at.x) * bytes;
    std::memcpy(target, source, rowBytes);
  }
}

}  // namespace

RecordingDevice8::RecordingDevice8(D3D8RecordingPtr recording, uint32_t behaviourFlags,
                                   const D3DPRESENT_PARAMETERS8& parameters)
    : RecordingDeviceStates(*recording),
      m_recording(std::move(recording)),
      m_behaviourFlags(behaviourFlags),
      m_parameters(parameters) {
  // The newest device becomes the recording's device, replacing any earlier one.
  ++m_recording->liveObjects;
  m_recording->device = this;
  createBuffers();
}

// Drops texture references and the target and depth slots first, then releases the device's own
// surfaces. The recording's device is cleared only if it is still this one, so a newer device
// stays registered.
RecordingDevice8::~RecordingDevice8() {
  releaseTextures();
  retain(m_renderTarget, nullptr);
  retain(m_depthStencil, nullptr);
  if (m_backBuffer) m_backBuffer->Release();
  if (m_ownDepthStencil) m_ownDepthStencil->Release();
  if (m_recording->device == this) m_recording->device = nullptr;
  --m_recording->liveObjects;
}

// A windowed device needs a presentation interval of 0; a full-screen one accepts any.
bool RecordingDevice8::acceptsParameters(const D3DPRESENT_PARAMETERS8& parameters) {
  return !parameters.Windowed || parameters.FullScreen_PresentationInterval == 0;
}

void RecordingDevice8::createBuffers() {
  D3DSURFACE_DESC desc;
  desc.Format = m_parameters.BackBufferFormat;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  // A zero width or height falls back to the script's client size. For example, 0 by 0 parameters
  // with a 640 by 480 client give a 640 by 480 back buffer.
  desc.Width =
      m_parameters.BackBufferWidth ? m_parameters.BackBufferWidth : m_recording->script.clientWidth;
  desc.Height = m_parameters.BackBufferHeight ? m_parameters.BackBufferHeight
                                              : m_recording->script.clientHeight;
  // Any earlier back buffer is released and replaced. Surfaces a caller got from GetBackBuffer
  // before a Reset keep their own reference, but they are no longer the device's buffer.
  if (m_backBuffer) m_backBuffer->Release();
  m_backBuffer = new RecordingSurface8(m_recording, desc);
  retain(m_renderTarget, m_backBuffer);
  if (m_ownDepthStencil) m_ownDepthStencil->Release();
  m_ownDepthStencil = nullptr;
  // Without EnableAutoDepthStencil the depth slot becomes null, so later depth or stencil clears
  // are refused.
  if (m_parameters.EnableAutoDepthStencil) {
    D3DSURFACE_DESC depth = desc;
    depth.Format = m_parameters.AutoDepthStencilFormat;
    depth.Usage = D3DUSAGE_DEPTHSTENCIL;
    m_ownDepthStencil = new RecordingSurface8(m_recording, depth);
  }
  retain(m_depthStencil, m_ownDepthStencil);
  // The viewport always starts as the whole back buffer with depth 0 to 1.
  m_viewport = D3DVIEWPORT8{0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
}

void RecordingDevice8::forgetStates() {
  forgetKeptStates();
  // Only the current handles go back to 0; the created shaders stay registered.
  m_vertexShader = 0;
  m_pixelShader = 0;
}

// Like the other getters: log, check the pointer, take the scripted result, and copy script data
// only on success.
HRESULT RecordingDevice8::GetDeviceCaps(D3DCAPS8* caps) {
  m_recording->record(d3dCall("GetDeviceCaps"));
  if (!caps) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetDeviceCaps");
  if (FAILED(result)) return result;
  *caps = m_recording->script.caps;
  return D3D_OK;
}

HRESULT RecordingDevice8::GetDisplayMode(D3DDISPLAYMODE* mode) {
  m_recording->record(d3dCall("GetDisplayMode"));
  if (!mode) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetDisplayMode");
  if (FAILED(result)) return result;
  *mode = m_recording->script.displayMode;
  return D3D_OK;
}

HRESULT RecordingDevice8::Reset(D3DPRESENT_PARAMETERS8* parameters) {
  // A null pointer is still logged, without sizes.
  if (!parameters) {
    m_recording->record(d3dCall("Reset"));
    return D3DERR_INVALIDCALL;
  }
  m_recording->record(d3dCall("Reset", parameters->BackBufferWidth, parameters->BackBufferHeight));
  // Unacceptable parameters are refused before the scripted result is taken, so they never consume
  // it.
  if (!acceptsParameters(*parameters)) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("Reset");
  if (FAILED(result)) return result;
  // A reset brings back the default states, as Direct3D's does; shaders and textures live on.
  m_parameters = *parameters;
  // Rebuilding after the reset gives a back buffer and viewport that match the new size.
  forgetStates();
  createBuffers();
  return D3D_OK;
}

HRESULT RecordingDevice8::GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type,
                                        IDirect3DSurface8** surface) {
  m_recording->record(d3dCall("GetBackBuffer", index, type));
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // Only the single mono back buffer exists. The output was cleared first, so any refusal leaves
  // null.
  if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetBackBuffer");
  if (FAILED(result)) return result;
  // The caller gets its own reference and must release it.
  m_backBuffer->AddRef();
  *surface = m_backBuffer;
  return D3D_OK;
}

HRESULT RecordingDevice8::GetFrontBuffer(IDirect3DSurface8* destination) {
  m_recording->record(d3dCall("GetFrontBuffer"));
  auto* target = static_cast<RecordingSurface8*>(destination);
  const D3DDISPLAYMODE& mode = m_recording->script.displayMode;
  // The destination must be unlocked, A8R8G8B8, and exactly the size of the display mode.
  if (!target || target->isLocked() || target->desc().Format != D3DFMT_A8R8G8B8 ||
      target->desc().Width != mode.Width || target->desc().Height != mode.Height) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("GetFrontBuffer");
  if (FAILED(result)) return result;
  const std::vector<uint32_t>& front = m_recording->script.frontBuffer;
  // Fills rows in order from the script's front buffer, using 0 where it runs short. For example,
  // a 2 by 2 mode with 3 entries leaves the last pixel 0.
  for (uint32_t y = 0; y < mode.Height; ++y) {
    for (uint32_t x = 0; x < mode.Width; ++x) {
      size_t i = size_t(y) * mode.Width + x;
      target->setPixel32(x, y, i < front.size() ? front[i] : 0);
    }
  }
  return D3D_OK;
}

HRESULT RecordingDevice8::GetRasterStatus(D3DRASTER_STATUS* status) {
  m_recording->record(d3dCall("GetRasterStatus"));
  if (!status) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetRasterStatus");
  if (FAILED(result)) return result;
  std::deque<bool>& blanks = m_recording->script.verticalBlanks;
  status->InVBlank = blanks.empty() ? true : blanks.front();
  if (!blanks.empty()) blanks.pop_front();
  status->ScanLine = status->InVBlank ? 0 : 1;
  return D3D_OK;
}

HRESULT RecordingDevice8::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture8** texture) {
  m_recording->record(d3dCall("CreateTexture", width, height, levels, usage, format, pool));
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Refuses a zero size, a format the script does not list, and a render-target texture outside
  // the default pool.
  if (width == 0 || height == 0 || !m_recording->script.resourceFormats.count(format) ||
      ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT)) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("CreateTexture");
  if (FAILED(result)) return result;
  *texture = new RecordingTexture8(m_recording, width, height, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT RecordingDevice8::CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                             IDirect3DSurface8** surface) {
  m_recording->record(d3dCall("CreateImageSurface", width, height, format));
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (width == 0 || height == 0 || !m_recording->script.resourceFormats.count(format)) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("CreateImageSurface");
  if (FAILED(result)) return result;
  D3DSURFACE_DESC desc;
  desc.Format = format;
  // Image surfaces are always placed in system memory.
  desc.Pool = D3DPOOL_SYSTEMMEM;
  desc.Width = width;
  desc.Height = height;
  *surface = new RecordingSurface8(m_recording, desc);
  return D3D_OK;
}

HRESULT RecordingDevice8::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects,
                                    uint32_t count, IDirect3DSurface8* destination,
                                    const POINT* destinationPoints) {
  m_recording->record(d3dCall("CopyRects", count, destinationPoints != nullptr));
  auto* from = static_cast<RecordingSurface8*>(source);
  auto* to = static_cast<RecordingSurface8*>(destination);
  // Refuses a null, shared or locked surface, mismatched formats, a count that disagrees with the
  // rectangle pointer, and formats with no known pixel size.
  if (!from || !to || from == to || from->isLocked() || to->isLocked() ||
      from->desc().Format != to->desc().Format || (count != 0) != (sourceRects != nullptr) ||
      d3d9BytesPerPixel(from->desc().Format) == 0) {
    return D3DERR_INVALIDCALL;
  }
  // Checked whole before anything is copied, so a refused call changes nothing.
  std::vector<std::pair<RECT, POINT>> copies;
  // A count of 0 copies the whole source to the destination's corner.
  if (count == 0) {
    copies.push_back(
        {RECT{0, 0, int32_t(from->desc().Width), int32_t(from->desc().Height)}, POINT{0, 0}});
  }
  for (uint32_t i = 0; i < count; ++i) {
    // Without destination points, each rectangle lands at its own coordinates.
    POINT at =
        destinationPoints ? destinationPoints[i] : POINT{sourceRects[i].left, sourceRects[i].top};
    copies.push_back({sourceRects[i], at});
  }
  for (const auto& copy : copies) {
    RECT area;
    // Sums are widened to 64 bits so a large offset plus width cannot wrap. For example, a
    // 10-pixel-wide rectangle placed at x 315 gives 325, which is refused on a 320-wide target.
    const int64_t right = int64_t(copy.second.x) + (copy.first.right - copy.first.left);
    const int64_t bottom = int64_t(copy.second.y) + (copy.first.bottom - copy.first.top);
    // The rectangle must be accepted by d3d9LockArea against the source size, and its destination
    // must start at 0 or more and fit inside the target.
    if (!d3d9LockArea(&copy.first, from->desc().Width, from->desc().Height, area) ||
        copy.second.x < 0 || copy.second.y < 0 || right > int64_t(to->desc().Width) ||
        bottom > int64_t(to->desc().Height)) {
      return D3DERR_INVALIDCALL;
    }
  }
  HRESULT result = m_recording->take("CopyRects");
  if (FAILED(result)) return result;
  // Copies go in the given order, so where destinations overlap the later copy wins.
  for (const auto& copy : copies) copyRect(*from, copy.first, *to, copy.second);
  return D3D_OK;
}

HRESULT RecordingDevice8::SetRenderTarget(IDirect3DSurface8* renderTarget,
                                          IDirect3DSurface8* depthStencil) {
  m_recording->record(d3dCall("SetRenderTarget", renderTarget != nullptr, depthStencil != nullptr));
  // A null render target keeps the current one. A null depth-stencil, by contrast, leaves the
  // device with no depth surface.
  auto* target = static_cast<RecordingSurface8*>(renderTarget ? renderTarget : m_renderTarget);
  auto* depth = static_cast<RecordingSurface8*>(depthStencil);
  if (!(target->desc().Usage & D3DUSAGE_RENDERTARGET) ||
      (depth && !(depth->desc().Usage & D3DUSAGE_DEPTHSTENCIL))) {
    return D3DERR_INVALIDCALL;
  }
  HRESULT result = m_recording->take("SetRenderTarget");
  if (FAILED(result)) return result;
  retain(m_renderTarget, target);
  retain(m_depthStencil, depthStencil);
  // Any accepted call resets the viewport to the whole target.
  m_viewport = D3DVIEWPORT8{0, 0, target->desc().Width, target->desc().Height, 0.0f, 1.0f};
  return D3D_OK;
}

HRESULT RecordingDevice8::GetRenderTarget(IDirect3DSurface8** surface) {
  m_recording->record(d3dCall("GetRenderTarget"));
  if (!surface) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("GetRenderTarget");
  if (FAILED(result)) return result;
  // The caller gets its own reference to the current target.
  m_renderTarget->AddRef();
  *surface = m_renderTarget;
  return D3D_OK;
}

HRESULT RecordingDevice8::GetDepthStencilSurface(IDirect3DSurface8** surface) {
  m_recording->record(d3dCall("GetDepthStencilSurface"));
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // The scripted result is taken before checking for a depth surface, so a scripted failure takes
  // priority over D3DERR_NOTAVAILABLE.
  HRESULT result = m_recording->take("GetDepthStencilSurface");
  if (FAILED(result)) return result;
  if (!m_depthStencil) return D3DERR_NOTAVAILABLE;
  m_depthStencil->AddRef();
  *surface = m_depthStencil;
  return D3D_OK;
}

HRESULT RecordingDevice8::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags,
                                uint32_t color, float z, uint32_t stencil) {
  m_recording->record(d3dCall("Clear", count, flags, color, z, stencil));
  // Rectangles must be given exactly when the count is nonzero.
  if ((count != 0) != (rects != nullptr)) return D3DERR_INVALIDCALL;
  // Without a depth-stencil there is nothing to clear but the target.
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_depthStencil) {
    return D3DERR_INVALIDCALL;
  }
  return m_recording->take("Clear");
}

HRESULT RecordingDevice8::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  m_recording->record(d3dCall("SetRenderState", state, value));
  // Direct3D 8 has no scissor test, anti-aliased lines or alpha-to-coverage state.
  if (state == D3DRS_SCISSORTESTENABLE || state == D3DRS_ANTIALIASEDLINEENABLE ||
      state == D3DRS_ADAPTIVETESS_Y) {
    return D3DERR_INVALIDCALL;
  }
  // The base keeps accepted states and gives the result.
  return storeRenderState(state, value);
}

HRESULT RecordingDevice8::SetVertexShader(uint32_t handle) {
  m_recording->record(d3dCall("SetVertexShader", handle));
  // Only values with the shader-handle bit are looked up; any other value is accepted as it is.
  if (isShaderHandle(handle) && !m_vertexShaders.count(handle)) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("SetVertexShader");
  if (FAILED(result)) return result;
  m_vertexShader = handle;
  return D3D_OK;
}

HRESULT RecordingDevice8::CreateVertexShader(const uint32_t* declaration, const uint32_t* code,
                                             uint32_t* handle, uint32_t usage) {
  m_recording->record(d3dCall("CreateVertexShader", code != nullptr, usage));
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = 0;
  // A declaration is always required. Code is optional, but with code given the scripted caps must
  // report a vertex shader version.
  if (!declaration || (code && m_recording->script.caps.VertexShaderVersion == 0)) {
    return D3DERR_INVALIDCALL;
  }
  std::vector<uint32_t> tokens;
  // Reads at most kMaxDeclarationTokens tokens, keeping each one including the end token. Only
  // stream and register tokens pass, and a register's data type field must not exceed
  // D3DVSDT_D3DCOLOR.
  for (uint32_t i = 0; i < kMaxDeclarationTokens; ++i) {
    const uint32_t token = declaration[i];
    tokens.push_back(token);
    if (token == D3DVSD_END()) break;
    const uint32_t kind = token & D3DVSD_TOKEN_MASK;
    if (kind != D3DVSD_TOKEN_STREAM && kind != D3DVSD_TOKEN_REG) return D3DERR_INVALIDCALL;
    if (kind == D3DVSD_TOKEN_REG && ((token >> 16) & 0xFFF) > D3DVSDT_D3DCOLOR) {
      return D3DERR_INVALIDCALL;
    }
  }
  // A declaration with no end token within the limit is refused.
  if (tokens.back() != D3DVSD_END()) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("CreateVertexShader");
  if (FAILED(result)) return result;
  *handle = m_nextShaderHandle * 2 + 1;
  ++m_nextShaderHandle;
  m_vertexShaders[*handle] = std::move(tokens);
  return D3D_OK;
}

HRESULT RecordingDevice8::DeleteVertexShader(uint32_t handle) {
  m_recording->record(d3dCall("DeleteVertexShader", handle));
  if (!m_vertexShaders.count(handle)) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("DeleteVertexShader");
  if (FAILED(result)) return result;
  m_vertexShaders.erase(handle);
  // Deleting the bound shader unbinds it.
  if (m_vertexShader == handle) m_vertexShader = 0;
  return D3D_OK;
}

HRESULT RecordingDevice8::SetVertexShaderConstant(uint32_t firstRegister, const void* data,
                                                  uint32_t registerCount) {
  m_recording->record(d3dCall("SetVertexShaderConstant", firstRegister, registerCount));
  // Only checks for data; the registers are logged but not stored.
  if (!data) return D3DERR_INVALIDCALL;
  return m_recording->take("SetVertexShaderConstant");
}

HRESULT RecordingDevice8::CreatePixelShader(const uint32_t* code, uint32_t* handle) {
  m_recording->record(d3dCall("CreatePixelShader"));
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = 0;
  // Needs code and a nonzero pixel shader version in the scripted caps.
  if (!code || m_recording->script.caps.PixelShaderVersion == 0) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("CreatePixelShader");
  if (FAILED(result)) return result;
  *handle = m_nextShaderHandle * 2 + 1;
  ++m_nextShaderHandle;
  m_pixelShaders.insert(*handle);
  return D3D_OK;
}

HRESULT RecordingDevice8::SetPixelShader(uint32_t handle) {
  m_recording->record(d3dCall("SetPixelShader", handle));
  // 0 is always accepted and unbinds the pixel shader.
  if (handle != 0 && !m_pixelShaders.count(handle)) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("SetPixelShader");
  if (FAILED(result)) return result;
  m_pixelShader = handle;
  return D3D_OK;
}

HRESULT RecordingDevice8::DeletePixelShader(uint32_t handle) {
  m_recording->record(d3dCall("DeletePixelShader", handle));
  if (!m_pixelShaders.count(handle)) return D3DERR_INVALIDCALL;
  HRESULT result = m_recording->take("DeletePixelShader");
  if (FAILED(result)) return result;
  m_pixelShaders.erase(handle);
  // Deleting the bound shader unbinds it.
  if (m_pixelShader == handle) m_pixelShader = 0;
  return D3D_OK;
}

HRESULT RecordingDevice8::SetPixelShaderConstant(uint32_t firstRegister, const void* data,
                                                 uint32_t registerCount) {
  m_recording->record(d3dCall("SetPixelShaderConstant", firstRegister, registerCount));
  // Only checks for data; the registers are logged but not stored.
  if (!data) return D3DERR_INVALIDCALL;
  return m_recording->take("SetPixelShaderConstant");
}

}  // namespace yvo
