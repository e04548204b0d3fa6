#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/direct3d/D3D8.h"
#include "tests/support/direct3d/D3D8Recording.h"
#include "tests/support/direct3d/RecordingDeviceStates.h"
#include "tests/support/direct3d/RecordingDraw.h"
#include "tests/support/direct3d/RecordingResources8.h"

namespace yvo {

// A Direct3D 8 device that records every call and keeps the state a real one would (render and
// stage states, transforms, textures, view port, lights, material, clip planes, shaders, the
// target and depth-stencil); it draws nothing.
class RecordingDevice8 : public RecordingDeviceStates<IDirect3DDevice8, IDirect3DTexture8,
                                                      D3DVIEWPORT8, D3DMATERIAL8, D3DLIGHT8, 6> {
 public:
  // Declarations longer than this without an end token are refused.
  static constexpr uint32_t kMaxDeclarationTokens = 64;

  RecordingDevice8(D3D8RecordingPtr recording, uint32_t behaviourFlags,
                   const D3DPRESENT_PARAMETERS8& parameters);
  ~RecordingDevice8() override;

  // What Direct3D 8 refuses in CreateDevice and Reset: a windowed device with a presentation
  // interval.
  static bool acceptsParameters(const D3DPRESENT_PARAMETERS8& parameters);

  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS8* parameters) override;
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
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                uint32_t stencil) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT SetVertexShader(uint32_t handle) override;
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

  // State as the calls left it; a state never written reads as not set.
  uint32_t behaviourFlags() const { return m_behaviourFlags; }
  const D3DPRESENT_PARAMETERS8& presentParameters() const { return m_parameters; }
  // The vertex format or shader handle last set.
  uint32_t vertexShader() const { return m_vertexShader; }
  uint32_t pixelShader() const { return m_pixelShader; }
  // Live vertex shaders with their declaration tokens (the end token included).
  const std::map<uint32_t, std::vector<uint32_t>>& vertexShaders() const { return m_vertexShaders; }
  const std::set<uint32_t>& pixelShaders() const { return m_pixelShaders; }
  RecordingSurface8* backBuffer() const { return m_backBuffer; }
  // Null when the device was made without an automatic depth-stencil.
  RecordingSurface8* ownDepthStencil() const { return m_ownDepthStencil; }
  IDirect3DSurface8* renderTarget() const { return m_renderTarget; }
  IDirect3DSurface8* depthStencil() const { return m_depthStencil; }

 private:
  uint32_t vertexFormat() const override { return m_vertexShader; }
  bool hasVertexFormat() const override { return m_vertexShader != 0; }
  void createBuffers();
  void forgetStates();

  D3D8RecordingPtr m_recording;
  uint32_t m_behaviourFlags;
  D3DPRESENT_PARAMETERS8 m_parameters;
  uint32_t m_vertexShader = 0;
  uint32_t m_pixelShader = 0;
  uint32_t m_nextShaderHandle = 1;
  std::map<uint32_t, std::vector<uint32_t>> m_vertexShaders;
  std::set<uint32_t> m_pixelShaders;
  RecordingSurface8* m_backBuffer = nullptr;
  RecordingSurface8* m_ownDepthStencil = nullptr;
  IDirect3DSurface8* m_renderTarget = nullptr;
  IDirect3DSurface8* m_depthStencil = nullptr;
};

}  // namespace yvo
