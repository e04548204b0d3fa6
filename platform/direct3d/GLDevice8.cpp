/*
 * Adapts the Direct3D 8 device interface onto the OpenGL-backed GLDevice9. Most calls are
 * forwarded unchanged. The code translates where the two APIs differ: present parameters, caps,
 * texture-stage states that became sampler states, and surface copies. GLDevice8 owns one
 * reference to its GLDevice9 and holds references to three GLSurface8 wrappers: the current render
 * target, the back buffer and the depth-stencil. refreshSurfaces rebuilds these after construction
 * and after each successful Reset. Surfaces and textures passed in must be the GL wrappers, which
 * innerOf or dynamic_cast unwrap; shaders are never created, so vertex shader handles are FVF
 * codes.
 */
#include "platform/direct3d/GLDevice8.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/direct3d/D3D9Rules.h"

namespace yvo {

namespace {

// The texture-stage states Direct3D 9 moved to its samplers.
bool samplerState(D3DTEXTURESTAGESTATETYPE type, D3DSAMPLERSTATETYPE& sampler) {
  // A linear search over seven pairs; any type not listed stays a texture-stage state. For
  // example, D3DTSS_MAGFILTER sets sampler to D3DSAMP_MAGFILTER and returns true.
  static constexpr std::pair<D3DTEXTURESTAGESTATETYPE, D3DSAMPLERSTATETYPE> kMoved[] = {
      {D3DTSS_ADDRESSU, D3DSAMP_ADDRESSU},           {D3DTSS_ADDRESSV, D3DSAMP_ADDRESSV},
      {D3DTSS_MAGFILTER, D3DSAMP_MAGFILTER},         {D3DTSS_MINFILTER, D3DSAMP_MINFILTER},
      {D3DTSS_MIPFILTER, D3DSAMP_MIPFILTER},         {D3DTSS_MIPMAPLODBIAS, D3DSAMP_MIPMAPLODBIAS},
      {D3DTSS_MAXANISOTROPY, D3DSAMP_MAXANISOTROPY},
  };
  for (const auto& [stage, moved] : kMoved) {
    if (type == stage) {
      sampler = moved;
      return true;
    }
  }
  return false;
}

// Gives null for a null pointer or for a surface that is not a GLSurface8; every caller turns that
// into D3DERR_INVALIDCALL.
GLSurface9* innerOf(IDirect3DSurface8* surface) {
  GLSurface8* own = dynamic_cast<GLSurface8*>(surface);
  return own ? own->inner() : nullptr;
}

}  // namespace

bool GLDevice8::toDirect3D9(const D3DPRESENT_PARAMETERS8& in, D3DPRESENT_PARAMETERS& out) {
  // A windowed request must leave the full-screen interval at 0. Any other value fails the
  // conversion, so Reset refuses the call.
  if (in.Windowed && in.FullScreen_PresentationInterval != 0) return false;
  // Starts from a value-initialized structure, so Direct3D 9 fields with no Direct3D 8 counterpart
  // are zero.
  out = D3DPRESENT_PARAMETERS();
  out.BackBufferWidth = in.BackBufferWidth;
  out.BackBufferHeight = in.BackBufferHeight;
  out.BackBufferFormat = in.BackBufferFormat;
  out.BackBufferCount = in.BackBufferCount;
  out.MultiSampleType = in.MultiSampleType;
  out.SwapEffect = in.SwapEffect;
  out.hDeviceWindow = in.hDeviceWindow;
  out.Windowed = in.Windowed;
  out.EnableAutoDepthStencil = in.EnableAutoDepthStencil;
  out.AutoDepthStencilFormat = in.AutoDepthStencilFormat;
  out.Flags = in.Flags;
  out.FullScreen_RefreshRateInHz = in.FullScreen_RefreshRateInHz;
  // A windowed Direct3D 8 device never waits for the display; full screen waits unless told
  // not to.
  out.PresentationInterval = in.Windowed ? D3DPRESENT_INTERVAL_IMMEDIATE
                             : in.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE
                                 ? D3DPRESENT_INTERVAL_IMMEDIATE
                                 : D3DPRESENT_INTERVAL_ONE;
  return true;
}

// Only the back-buffer size and format come back from the settled Direct3D 9 parameters; the
// caller's other fields stay as given.
void GLDevice8::fromDirect3D9(const D3DPRESENT_PARAMETERS& settled, D3DPRESENT_PARAMETERS8& out) {
  out.BackBufferWidth = settled.BackBufferWidth;
  out.BackBufferHeight = settled.BackBufferHeight;
  out.BackBufferFormat = settled.BackBufferFormat;
}

GLDevice8::GLDevice8(GLDevice9* device, const D3DPRESENT_PARAMETERS8& parameters)
    : m_device(device) {
  // The device reference passed in is adopted without an AddRef and is released in the destructor.
  refreshSurfaces(parameters);
}

GLDevice8::~GLDevice8() {
  // m_target may be the same object as m_backBuffer, but each field holds its own reference, so
  // releasing both is balanced.
  for (GLSurface8* surface : {m_target, m_backBuffer, m_depthStencil}) {
    if (surface) surface->Release();
  }
  m_device->Release();
}

void GLDevice8::refreshSurfaces(const D3DPRESENT_PARAMETERS8& parameters) {
  // Drops the device's own references to the old wrappers before wrapping the current back buffer.
  for (GLSurface8** surface : {&m_target, &m_backBuffer, &m_depthStencil}) {
    if (*surface) (*surface)->Release();
    *surface = nullptr;
  }
  IDirect3DSurface9* back = nullptr;
  m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  // The static_cast relies on GLDevice9 handing out GLSurface9 back buffers.
  m_backBuffer = new GLSurface8(static_cast<GLSurface9*>(back));
  // The target starts as the back buffer and takes a second reference, so m_target and
  // m_backBuffer can later be released independently.
  m_target = m_backBuffer;
  m_target->AddRef();
  // The depth-stencil wrapper is built from a description only. It copies the back buffer's
  // fields, including its size, with the format from the Direct3D 8 parameters and depth-stencil
  // usage.
  if (m_device->hasDepthStencil()) {
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    desc.Format = parameters.AutoDepthStencilFormat;
    desc.Usage = D3DUSAGE_DEPTHSTENCIL;
    m_depthStencil = new GLSurface8(desc);
  }
  // A freshly made depth-stencil counts as attached; with none, GetDepthStencilSurface reports
  // D3DERR_NOTAVAILABLE.
  m_depthStencilInUse = m_depthStencil != nullptr;
}

HRESULT GLDevice8::TestCooperativeLevel() {
  return m_device->TestCooperativeLevel();
}

HRESULT GLDevice8::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  D3DCAPS9 caps9;
  const HRESULT result = m_device->GetDeviceCaps(&caps9);
  // On failure caps is left untouched. On success it is value-initialized first, so any Direct3D 8
  // capability not copied below reads 0.
  if (FAILED(result)) return result;
  *caps = D3DCAPS8();
  // No D3DCAPS_READ_SCANLINE: there is no scan line to read.
  caps->DevCaps = caps9.DevCaps;
  caps->PrimitiveMiscCaps = caps9.PrimitiveMiscCaps;
  caps->TextureCaps = caps9.TextureCaps;
  caps->TextureFilterCaps = caps9.TextureFilterCaps;
  caps->StencilCaps = caps9.StencilCaps;
  caps->MaxTextureWidth = caps9.MaxTextureWidth;
  caps->MaxTextureHeight = caps9.MaxTextureHeight;
  caps->MaxAnisotropy = caps9.MaxAnisotropy;
  caps->MaxActiveLights = caps9.MaxActiveLights;
  caps->MaxUserClipPlanes = caps9.MaxUserClipPlanes;
  caps->MaxSimultaneousTextures = caps9.MaxSimultaneousTextures;
  caps->MaxPrimitiveCount = caps9.MaxPrimitiveCount;
  caps->VertexShaderVersion = caps9.VertexShaderVersion;
  caps->PixelShaderVersion = caps9.PixelShaderVersion;
  return D3D_OK;
}

HRESULT GLDevice8::GetDisplayMode(D3DDISPLAYMODE* mode) {
  // Direct3D 8 has no swap-chain argument; swap chain 0 is asked.
  return m_device->GetDisplayMode(0, mode);
}

HRESULT GLDevice8::Reset(D3DPRESENT_PARAMETERS8* parameters) {
  D3DPRESENT_PARAMETERS parameters9;
  // A null pointer, or a windowed request with a non-zero full-screen interval, is refused before
  // the device is touched.
  if (!parameters || !toDirect3D9(*parameters, parameters9)) return D3DERR_INVALIDCALL;
  const HRESULT result = m_device->Reset(&parameters9);
  if (FAILED(result)) return result;
  // Only after the device accepts the Reset are the settled size and format written back and the
  // wrappers rebuilt; on failure the old wrappers remain.
  fromDirect3D9(parameters9, *parameters);
  refreshSurfaces(*parameters);
  return D3D_OK;
}

HRESULT GLDevice8::Present(const RECT* source, const RECT* destination, HWND windowOverride,
                           const void* dirtyRegion) {
  return m_device->Present(source, destination, windowOverride, dirtyRegion);
}

HRESULT GLDevice8::GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type,
                                 IDirect3DSurface8** surface) {
  // Only the first mono back buffer exists. The caller receives an added reference and must
  // release it.
  if (!surface || index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  *surface = m_backBuffer;
  m_backBuffer->AddRef();
  return D3D_OK;
}

HRESULT GLDevice8::GetFrontBuffer(IDirect3DSurface8* destination) {
  GLSurface9* inner = innerOf(destination);
  // The destination must be a GLSurface8; its inner surface receives the front buffer of swap
  // chain 0.
  return inner ? m_device->GetFrontBufferData(0, inner) : D3DERR_INVALIDCALL;
}

// Nothing tells where the display's beam is: the device reports no READ_SCANLINE and always
// answers the blank, so that a caller polling anyway never waits.
HRESULT GLDevice8::GetRasterStatus(D3DRASTER_STATUS* status) {
  if (!status) return D3DERR_INVALIDCALL;
  status->InVBlank = true;
  status->ScanLine = 0;
  return D3D_OK;
}

HRESULT GLDevice8::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  // After the null check, the out pointer is cleared before any later refusal, so a failed call
  // leaves null there.
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // Direct3D 8 has no generated mip maps.
  if (usage & D3DUSAGE_AUTOGENMIPMAP) return D3DERR_INVALIDCALL;
  IDirect3DTexture9* inner = nullptr;
  // Levels, usage, format and pool pass through unchanged; the trailing null is Direct3D 9's
  // shared-handle argument.
  const HRESULT result =
      m_device->CreateTexture(width, height, levels, usage, format, pool, &inner, nullptr);
  if (FAILED(result)) return result;
  *texture = new GLTexture8(static_cast<GLTexture9*>(inner));
  return D3D_OK;
}

HRESULT GLDevice8::CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  IDirect3DSurface9* inner = nullptr;
  // Direct3D 8 image surfaces take no pool argument; they are always made in D3DPOOL_SYSTEMMEM.
  const HRESULT result = m_device->CreateOffscreenPlainSurface(width, height, format,
                                                               D3DPOOL_SYSTEMMEM, &inner, nullptr);
  if (FAILED(result)) return result;
  *surface = new GLSurface8(static_cast<GLSurface9*>(inner));
  return D3D_OK;
}

HRESULT GLDevice8::CopyRects(IDirect3DSurface8* source, const RECT* rects, uint32_t count,
                             IDirect3DSurface8* destination, const POINT* points) {
  GLSurface9* from = innerOf(source);
  GLSurface9* to = innerOf(destination);
  // Refuses unwrapped surfaces, a copy onto the same surface, a non-zero count with no rects, a
  // render target as destination and differing formats. Differing formats are refused because rows
  // are copied byte for byte with no conversion.
  if (!from || !to || from == to || (count > 0 && !rects) || to->isRenderTarget() ||
      from->desc().Format != to->desc().Format) {
    return D3DERR_INVALIDCALL;
  }
  // A render target's pixels live in OpenGL: read them into a copy first.
  GLSurface9* readBack = nullptr;
  if (from->isRenderTarget()) {
    D3DSURFACE_DESC desc = from->desc();
    desc.Usage = 0;
    desc.Pool = D3DPOOL_SYSTEMMEM;
    // A system-memory surface shaped like the source, with no usage, receives the render target's
    // pixels.
    readBack = new GLSurface9(desc, nullptr, 0);
    const HRESULT read = m_device->GetRenderTargetData(from, readBack);
    // If the read-back fails, the temporary copy is released and the destination is not written.
    if (FAILED(read)) {
      readBack->Release();
      return read;
    }
  }
  GLSurface9* pixels = readBack ? readBack : from;
  const HRESULT result = copyAreas(*pixels, rects, count, *to, points);
  // The temporary copy is released whether copyAreas succeeds or not.
  if (readBack) readBack->Release();
  return result;
}

HRESULT GLDevice8::copyAreas(GLSurface9& from, const RECT* rects, uint32_t count, GLSurface9& to,
                             const POINT* points) {
  // Bytes per pixel come from the source format alone; CopyRects has already required both
  // surfaces to share it.
  const uint32_t bpp = d3d9BytesPerPixel(from.desc().Format);
  // A count of 0 still runs one pass, with a null rect given to d3d9LockArea and points[0] as the
  // place, when points is given.
  const uint32_t areas = count > 0 ? count : 1;
  // Every area is checked before any is copied: a refused call changes nothing.
  std::vector<std::pair<RECT, RECT>> copies;
  for (uint32_t i = 0; i < areas; ++i) {
    RECT source, target;
    // d3d9LockArea checks each source rect against the source size and yields the area to read;
    // one rejected rect fails the whole call.
    if (!d3d9LockArea(count > 0 ? &rects[i] : nullptr, from.desc().Width, from.desc().Height,
                      source)) {
      return D3DERR_INVALIDCALL;
    }
    // Without points, each area lands where it was read from. The sums use 64 bits, so a large
    // point plus a width cannot wrap before the bounds check. For example, source {10,20,30,40}
    // with point (100,5) gives target {100,5,120,25}.
    const int64_t x = points ? points[i].x : source.left, y = points ? points[i].y : source.top;
    const int64_t right = x + (source.right - source.left),
                  bottom = y + (source.bottom - source.top);
    // The target must lie wholly inside the destination; only after this check do the values
    // narrow back to 32 bits.
    if (x < 0 || y < 0 || right > int64_t(to.desc().Width) || bottom > int64_t(to.desc().Height))
      return D3DERR_INVALIDCALL;
    target = RECT{int32_t(x), int32_t(y), int32_t(right), int32_t(bottom)};
    copies.emplace_back(source, target);
  }
  const uint8_t* fromBits = from.bits();
  uint8_t* toBits = to.bits();
  for (const auto& [source, target] : copies) {
    const size_t rowBytes = size_t(source.right - source.left) * bpp;
    for (int32_t row = 0; row < source.bottom - source.top; ++row) {
      // Each row is addressed through its own surface's pitch, so the padding after a row's pixels
      // is never written.
      std::memcpy(toBits + size_t(target.top + row) * to.pitch() + size_t(target.left) * bpp,
                  fromBits + size_t(source.top + row) * from.pitch() + size_t(source.left) * bpp,
                  rowBytes);
    }
  }
  // dropCopy and the upload of the written level run only after every area is copied; a
  // destination with no container gets no upload.
  from.dropCopy();
  if (to.container()) to.container()->upload(to.level());
  return D3D_OK;
}

HRESULT GLDevice8::SetRenderTarget(IDirect3DSurface8* renderTarget,
                                   IDirect3DSurface8* depthStencil) {
  // The only depth-stencil there is is the device's own; none draws without one.
  if (depthStencil && depthStencil != m_depthStencil) return D3DERR_INVALIDCALL;
  // A null render target keeps the current one, so the call may change only the depth-stencil
  // state. A surface that is not a GLSurface8, or one that wraps nothing, is refused.
  GLSurface8* target = renderTarget ? dynamic_cast<GLSurface8*>(renderTarget) : m_target;
  if (!target || !target->inner()) return D3DERR_INVALIDCALL;
  // Direct3D 8 keeps the current target when given none.
  if (renderTarget) {
    // The device switches first, and references move only after it succeeds. The new target is
    // AddRef'd before the old one is released, so setting the current target again never drops its
    // count to zero.
    const HRESULT result = m_device->SetRenderTarget(0, target->inner());
    if (FAILED(result)) return result;
    target->AddRef();
    m_target->Release();
    m_target = target;
  }
  // The device is told only when a depth-stencil exists. The in-use flag always follows the
  // argument, so a null depth-stencil makes GetDepthStencilSurface fail afterwards.
  if (m_depthStencil) m_device->useDepthStencil(depthStencil != nullptr);
  m_depthStencilInUse = depthStencil != nullptr;
  return D3D_OK;
}

HRESULT GLDevice8::GetRenderTarget(IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = m_target;
  // The caller receives an added reference to the current target, which it must release.
  m_target->AddRef();
  return D3D_OK;
}

HRESULT GLDevice8::GetDepthStencilSurface(IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = m_depthStencilInUse ? m_depthStencil : nullptr;
  if (!*surface) return D3DERR_NOTAVAILABLE;
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT GLDevice8::BeginScene() {
  return m_device->BeginScene();
}

HRESULT GLDevice8::EndScene() {
  return m_device->EndScene();
}

HRESULT GLDevice8::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color,
                         float z, uint32_t stencil) {
  return m_device->Clear(count, rects, flags, color, z, stencil);
}

HRESULT GLDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  return m_device->SetTransform(state, matrix);
}

HRESULT GLDevice8::SetViewport(const D3DVIEWPORT8* viewport) {
  return m_device->SetViewport(viewport);
}

HRESULT GLDevice8::SetMaterial(const D3DMATERIAL8* material) {
  return m_device->SetMaterial(material);
}

HRESULT GLDevice8::SetLight(uint32_t index, const D3DLIGHT8* light) {
  return m_device->SetLight(index, light);
}

HRESULT GLDevice8::LightEnable(uint32_t index, bool enable) {
  return m_device->LightEnable(index, enable);
}

HRESULT GLDevice8::SetClipPlane(uint32_t index, const float* plane) {
  return m_device->SetClipPlane(index, plane);
}

HRESULT GLDevice8::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  return m_device->SetRenderState(state, value);
}

HRESULT GLDevice8::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) {
  return m_device->GetRenderState(state, value);
}

HRESULT GLDevice8::SetTexture(uint32_t stage, IDirect3DTexture8* texture) {
  GLTexture8* own = dynamic_cast<GLTexture8*>(texture);
  // A null texture unbinds the stage; a non-null texture that is not a GLTexture8 is refused
  // rather than passed on.
  if (texture && !own) return D3DERR_INVALIDCALL;
  return m_device->SetTexture(stage, own ? own->inner() : nullptr);
}

HRESULT GLDevice8::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                        uint32_t value) {
  D3DSAMPLERSTATETYPE sampler;
  // Address, filter, LOD bias and anisotropy states go to the sampler of the same index; every
  // other type stays a texture-stage state.
  if (samplerState(type, sampler)) return m_device->SetSamplerState(stage, sampler, value);
  return m_device->SetTextureStageState(stage, type, value);
}

HRESULT GLDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                   const void* vertices, uint32_t stride) {
  return m_device->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

HRESULT GLDevice8::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                          uint32_t numVertices, uint32_t primitiveCount,
                                          const void* indices, D3DFORMAT indexFormat,
                                          const void* vertices, uint32_t stride) {
  return m_device->DrawIndexedPrimitiveUP(type, minVertexIndex, numVertices, primitiveCount,
                                          indices, indexFormat, vertices, stride);
}

// Shader versions are 0: no shader is ever made, so the only handles are vertex formats.
HRESULT GLDevice8::CreateVertexShader(const uint32_t*, const uint32_t*, uint32_t* handle,
                                      uint32_t) {
  // The handle is zeroed and the call refused every time, so no shader handle is ever handed out.
  if (handle) *handle = 0;
  return D3DERR_INVALIDCALL;
}

HRESULT GLDevice8::SetVertexShader(uint32_t handle) {
  // Handles with the shader bit are refused; any other value is used as an FVF code.
  if (handle & D3DVS_SHADER_HANDLE_BIT) return D3DERR_INVALIDCALL;
  return m_device->SetFVF(handle);
}

HRESULT GLDevice8::DeleteVertexShader(uint32_t) {
  return D3DERR_INVALIDCALL;
}

HRESULT GLDevice8::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
  // The register and count pass through unchanged, and the data is read as floats.
  return m_device->SetVertexShaderConstantF(reg, static_cast<const float*>(data), count);
}

HRESULT GLDevice8::CreatePixelShader(const uint32_t*, uint32_t* handle) {
  if (handle) *handle = 0;
  return D3DERR_INVALIDCALL;
}

HRESULT GLDevice8::SetPixelShader(uint32_t handle) {
  // Only handle 0, meaning no pixel shader, is accepted, since CreatePixelShader never hands out
  // another handle.
  return handle == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT GLDevice8::DeletePixelShader(uint32_t) {
  return D3DERR_INVALIDCALL;
}

HRESULT GLDevice8::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) {
  // As with vertex constants, the register and count pass through and the data is read as floats.
  return m_device->SetPixelShaderConstantF(reg, static_cast<const float*>(data), count);
}

}  // namespace yvo
