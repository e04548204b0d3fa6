#pragma once

// The OpenGL backend's Direct3D 8 device: the Direct3D 9 device's drawing under Direct3D 8's
// entry points. Filters and addressing arrive as texture-stage states, vertex shader handles
// are vertex formats, the depth-stencil is named with each render target and surfaces are
// copied with CopyRects.

#include <cstdint>

#include "platform/direct3d/D3D8.h"
#include "platform/direct3d/D3D9Object.h"
#include "platform/direct3d/GLDevice9.h"
#include "platform/direct3d/GLResources8.h"

namespace yvo {

class GLDevice8 : public D3D9Object<IDirect3DDevice8> {
 public:
  // The Direct3D 9 parameters a Direct3D 8 device is made with; false for what Direct3D 8
  // refuses (a windowed device with a presentation interval).
  static bool toDirect3D9(const D3DPRESENT_PARAMETERS8& parameters, D3DPRESENT_PARAMETERS& out);
  // Hands the sizes and format the device settled on back to the caller's parameters.
  static void fromDirect3D9(const D3DPRESENT_PARAMETERS& settled, D3DPRESENT_PARAMETERS8& out);

  // Adopts the device's reference.
  GLDevice8(GLDevice9* device, const D3DPRESENT_PARAMETERS8& parameters);
  ~GLDevice8() override;

  HRESULT TestCooperativeLevel() override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS8* parameters) override;
  HRESULT Present(const RECT* source, const RECT* destination, HWND windowOverride,
                  const void* dirtyRegion) override;
  HRESULT GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface8** surface) override;
  HRESULT GetFrontBuffer(IDirect3DSurface8* destination) override;
  HRESULT GetRasterStatus(D3DRASTER_STATUS* status) override;

  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) override;
  HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                             IDirect3DSurface8** surface) override;
  HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, uint32_t count,
                    IDirect3DSurface8* destination, const POINT* destinationPoints) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                          IDirect3DSurface8* depthStencil) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                uint32_t stencil) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT SetLight(uint32_t index, const D3DLIGHT8* light) override;
  HRESULT LightEnable(uint32_t index, bool enable) override;
  HRESULT SetClipPlane(uint32_t index, const float* plane) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
  HRESULT SetTexture(uint32_t stage, IDirect3DTexture8* texture) override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t value) override;

  HRESULT SetVertexShader(uint32_t handle) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                          uint32_t stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                 uint32_t numVertices, uint32_t primitiveCount, const void* indices,
                                 D3DFORMAT indexFormat, const void* vertices,
                                 uint32_t stride) override;

  HRESULT CreateVertexShader(const uint32_t* declaration, const uint32_t* code, uint32_t* handle,
                             uint32_t usage) override;
  HRESULT DeleteVertexShader(uint32_t handle) override;
  HRESULT SetVertexShaderConstant(uint32_t firstRegister, const void* data,
                                  uint32_t registerCount) override;
  HRESULT CreatePixelShader(const uint32_t* code, uint32_t* handle) override;
  HRESULT SetPixelShader(uint32_t handle) override;
  HRESULT DeletePixelShader(uint32_t handle) override;
  HRESULT SetPixelShaderConstant(uint32_t firstRegister, const void* data,
                                 uint32_t registerCount) override;

 private:
  // The back buffer and depth-stencil faces after creation or a reset, the back buffer current.
  void refreshSurfaces(const D3DPRESENT_PARAMETERS8& parameters);
  HRESULT copyAreas(GLSurface9& from, const RECT* rects, uint32_t count, GLSurface9& to,
                    const POINT* points);

  GLDevice9* m_device;
  GLSurface8* m_backBuffer = nullptr;
  // Null without an automatic depth-stencil.
  GLSurface8* m_depthStencil = nullptr;
  GLSurface8* m_target = nullptr;
  bool m_depthStencilInUse = false;
};

}  // namespace yvo
