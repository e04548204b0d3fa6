#pragma once

// Direct3D 8 shaped interfaces: only the calls the engine's Direct3D 8 driver makes, reference
// counted as IUnknown says.

#include <cstdint>

#include "platform/direct3d/D3D8Types.h"

namespace yvo {

class IDirect3DSurface8 : public IUnknown {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // A null rectangle locks the whole surface; one reaching outside it is refused.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DTexture8 : public IUnknown {
 public:
  virtual uint32_t GetLevelCount() = 0;
  virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
  // The level's surface with one reference.
  virtual HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface8** surface) = 0;
  virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                           uint32_t flags) = 0;
  virtual HRESULT UnlockRect(uint32_t level) = 0;
};

class IDirect3DDevice8 : public IUnknown {
 public:
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS8* parameters) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND windowOverride,
                          const void* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface8** surface) = 0;
  // The last presented frame, placed in a display-sized A8R8G8B8 surface at the window's
  // position.
  virtual HRESULT GetFrontBuffer(IDirect3DSurface8* destination) = 0;
  virtual HRESULT GetRasterStatus(D3DRASTER_STATUS* status) = 0;

  virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) = 0;
  // A lockable system-memory surface.
  virtual HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                     IDirect3DSurface8** surface) = 0;
  // Copies rectangles of one surface into another of the same format, each to its point; no
  // rectangles copies the whole source to (0, 0).
  virtual HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, uint32_t count,
                            IDirect3DSurface8* destination, const POINT* destinationPoints) = 0;
  // A null target keeps the current one; a null depth-stencil draws without one.
  virtual HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                                  IDirect3DSurface8* depthStencil) = 0;
  // The current target with one reference.
  virtual HRESULT GetRenderTarget(IDirect3DSurface8** surface) = 0;
  // The current depth-stencil with one reference.
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) = 0;

  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color,
                        float z, uint32_t stencil) = 0;

  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
  virtual HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) = 0;
  virtual HRESULT LightEnable(uint32_t index, bool enable) = 0;
  // The plane's a, b, c, d in world space.
  virtual HRESULT SetClipPlane(uint32_t index, const float* plane) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetTexture(uint32_t stage, IDirect3DTexture8* texture) = 0;
  virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t value) = 0;

  // A flexible vertex format or a handle from CreateVertexShader.
  virtual HRESULT SetVertexShader(uint32_t handle) = 0;
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                  const void* vertices, uint32_t stride) = 0;
  // Indices are relative to the vertex data; each must lie in
  // [minVertexIndex, minVertexIndex + numVertices).
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                         uint32_t numVertices, uint32_t primitiveCount,
                                         const void* indices, D3DFORMAT indexFormat,
                                         const void* vertices, uint32_t stride) = 0;

  // declaration: D3DVSD_ tokens up to D3DVSD_END(); code: the assembled shader.
  virtual HRESULT CreateVertexShader(const uint32_t* declaration, const uint32_t* code,
                                     uint32_t* handle, uint32_t usage) = 0;
  virtual HRESULT DeleteVertexShader(uint32_t handle) = 0;
  virtual HRESULT SetVertexShaderConstant(uint32_t firstRegister, const void* data,
                                          uint32_t registerCount) = 0;
  virtual HRESULT CreatePixelShader(const uint32_t* code, uint32_t* handle) = 0;
  // 0 sets no pixel shader.
  virtual HRESULT SetPixelShader(uint32_t handle) = 0;
  virtual HRESULT DeletePixelShader(uint32_t handle) = 0;
  virtual HRESULT SetPixelShaderConstant(uint32_t firstRegister, const void* data,
                                         uint32_t registerCount) = 0;
};

class IDirect3D8 : public IUnknown {
 public:
  virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                       D3DADAPTER_IDENTIFIER8* identifier) = 0;
  virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type,
                                             D3DFORMAT surfaceFormat, bool windowed,
                                             D3DMULTISAMPLE_TYPE multiSample) = 0;
  virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    uint32_t usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) = 0;
  virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) = 0;
  virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                               uint32_t behaviourFlags, D3DPRESENT_PARAMETERS8* parameters,
                               IDirect3DDevice8** device) = 0;
};

// The "Direct3DCreate8" entry point of the "d3d8.dll" module: null when the SDK version is not
// the one the layer serves or no device can be had.
using Direct3DCreate8Function = IDirect3D8* (*)(uint32_t sdkVersion);

}  // namespace yvo
