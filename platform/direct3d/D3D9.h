#pragma once

// Direct3D 9 shaped interfaces: only the calls the engine's Direct3D 9 driver makes. Objects
// are reference counted the COM way: a creating call hands out one reference, AddRef adds one,
// Release drops one and destroys the object at zero.

#include <cstdint>

#include "platform/direct3d/D3D9Types.h"

namespace yvo {

class IDirect3DDevice9;

class IDirect3DSurface9 : public IUnknown {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // A null rectangle locks the whole surface; one reaching outside it is refused.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DTexture9 : public IUnknown {
 public:
  virtual uint32_t GetLevelCount() = 0;
  virtual HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) = 0;
  // The level's surface with one reference.
  virtual HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) = 0;
  virtual HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                           uint32_t flags) = 0;
  virtual HRESULT UnlockRect(uint32_t level) = 0;
  virtual void GenerateMipSubLevels() = 0;
};

class IDirect3DVertexShader9 : public IUnknown {};
class IDirect3DPixelShader9 : public IUnknown {};

class IDirect3DDevice9 : public IUnknown {
 public:
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
  virtual HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  virtual HRESULT Present(const RECT* source, const RECT* destination, HWND windowOverride,
                          const void* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface9** surface) = 0;
  // The last presented frame, placed in a display-sized surface at the window's position.
  virtual HRESULT GetFrontBufferData(uint32_t swapChain, IDirect3DSurface9* destination) = 0;
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* destination) = 0;

  virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                void* sharedHandle) = 0;
  virtual HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                              D3DPOOL pool, IDirect3DSurface9** surface,
                                              void* sharedHandle) = 0;
  virtual HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) = 0;
  // The current target with one reference.
  virtual HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) = 0;

  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color,
                        float z, uint32_t stencil) = 0;

  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
  virtual HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) = 0;
  virtual HRESULT LightEnable(uint32_t index, bool enable) = 0;
  // The plane's a, b, c, d in world space.
  virtual HRESULT SetClipPlane(uint32_t index, const float* plane) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetTexture(uint32_t stage, IDirect3DTexture9* texture) = 0;
  virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t value) = 0;
  virtual HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) = 0;
  virtual HRESULT SetScissorRect(const RECT* rect) = 0;

  virtual HRESULT SetFVF(uint32_t fvf) = 0;
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount,
                                  const void* vertices, uint32_t stride) = 0;
  // Indices are relative to the vertex data; each must lie in
  // [minVertexIndex, minVertexIndex + numVertices).
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                         uint32_t numVertices, uint32_t primitiveCount,
                                         const void* indices, D3DFORMAT indexFormat,
                                         const void* vertices, uint32_t stride) = 0;

  virtual HRESULT CreateVertexShader(const uint32_t* code, IDirect3DVertexShader9** shader) = 0;
  virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
  // The current vertex shader with one reference (null when none is set).
  virtual HRESULT GetVertexShader(IDirect3DVertexShader9** shader) = 0;
  virtual HRESULT SetVertexShaderConstantF(uint32_t startRegister, const float* data,
                                           uint32_t vector4fCount) = 0;
  virtual HRESULT CreatePixelShader(const uint32_t* code, IDirect3DPixelShader9** shader) = 0;
  virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
  virtual HRESULT SetPixelShaderConstantF(uint32_t startRegister, const float* data,
                                          uint32_t vector4fCount) = 0;
};

class IDirect3D9 : public IUnknown {
 public:
  virtual HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                                       D3DADAPTER_IDENTIFIER9* identifier) = 0;
  virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
  // qualityLevels may be null.
  virtual HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type,
                                             D3DFORMAT surfaceFormat, bool windowed,
                                             D3DMULTISAMPLE_TYPE multiSample,
                                             uint32_t* qualityLevels) = 0;
  virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    uint32_t usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) = 0;
  virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) = 0;
  virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                               uint32_t behaviourFlags, D3DPRESENT_PARAMETERS* parameters,
                               IDirect3DDevice9** device) = 0;
};

// The "Direct3DCreate9" entry point of the "d3d9.dll" module: null when the SDK version is not
// the one the layer serves or no device can be had.
using Direct3DCreate9Function = IDirect3D9* (*)(uint32_t sdkVersion);

}  // namespace yvo
