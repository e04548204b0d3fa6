/*
 * Declares a Direct3D 9 test device built on RecordingDeviceStates with eight stages. On top of
 * that shared state it adds per-sampler states, a scissor rectangle, an FVF, shader objects, a
 * back buffer and a render target. Every call is logged to a D3D9 recording and takes its scripted
 * result from there. The getters expose what the calls left behind so tests can check it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/direct3d/D3D9.h"
#include "tests/support/direct3d/D3D9Recording.h"
#include "tests/support/direct3d/RecordingDeviceStates.h"
#include "tests/support/direct3d/RecordingDraw.h"
#include "tests/support/direct3d/RecordingResources9.h"

namespace yvo {

// A device that records every call and keeps the state a real one would (render, stage and
// sampler states, transforms, textures, view port, lights, material, clip planes); it draws
// nothing.
class RecordingDevice9 : public RecordingDeviceStates<IDirect3DDevice9, IDirect3DTexture9,
                                                      D3DVIEWPORT9, D3DMATERIAL9, D3DLIGHT9, 8> {
 public:
  // Registers as the recording's device and builds the back buffer, sized from the parameters or,
  // where they give zero, from the script's client area.
  RecordingDevice9(D3D9RecordingPtr recording, uint32_t behaviourFlags,
                   const D3DPRESENT_PARAMETERS& parameters);
  // Lets go of textures, shaders, render target and back buffer, then unregisters only if the
  // recording still names this device.
  ~RecordingDevice9() override;

  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) override;
  // On success stores the parameters, forgets the kept states and rebuilds the back buffer; a
  // refusal or a scripted failure changes nothing.
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  // Fills an A8R8G8B8 surface of the display mode's size from the script's front buffer.
  HRESULT GetFrontBufferData(uint32_t swapChain, IDirect3DSurface9* destination) override;
  // Copies pixels into a system-memory surface of the same size and format.
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                              IDirect3DSurface9* destination) override;
  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                        void* sharedHandle) override;
  HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DSurface9** surface,
                                      void* sharedHandle) override;
  HRESULT SetRenderTarget(uint32_t index, IDirect3DSurface9* surface) override;
  HRESULT GetRenderTarget(uint32_t index, IDirect3DSurface9** surface) override;
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                uint32_t stencil) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT SetFVF(uint32_t fvf) override;
  HRESULT CreateVertexShader(const uint32_t* code, IDirect3DVertexShader9** shader) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
  HRESULT SetVertexShaderConstantF(uint32_t startRegister, const float* data,
                                   uint32_t vector4fCount) override;
  HRESULT CreatePixelShader(const uint32_t* code, IDirect3DPixelShader9** shader) override;
  HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
  HRESULT SetPixelShaderConstantF(uint32_t startRegister, const float* data,
                                  uint32_t vector4fCount) override;

  // State as the calls left it; a state never written reads as not set.
  uint32_t behaviourFlags() const { return m_behaviourFlags; }
  const D3DPRESENT_PARAMETERS& presentParameters() const { return m_parameters; }
  // False for an out-of-range sampler or for a type not set since creation or the last Reset.
  bool hasSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type) const;
  uint32_t samplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type) const;
  // Zero after Reset.
  const RECT& scissorRect() const { return m_scissor; }
  // Zero until SetFVF is called, and again after Reset.
  uint32_t fvf() const { return m_fvf; }
  IDirect3DVertexShader9* vertexShader() const { return m_vertexShader; }
  IDirect3DPixelShader9* pixelShader() const { return m_pixelShader; }
  RecordingSurface9* backBuffer() const { return m_backBuffer; }
  IDirect3DSurface9* renderTarget() const { return m_renderTarget; }

 private:
  // The base reads the last SetFVF value as the vertex format, whatever vertex shader is set.
  uint32_t vertexFormat() const override { return m_fvf; }
  void createBackBuffer();
  void forgetStates();

  D3D9RecordingPtr m_recording;
  uint32_t m_behaviourFlags;
  D3DPRESENT_PARAMETERS m_parameters;
  // One map per sampler from state type to value; a missing key means the state was never set.
  std::array<std::map<uint32_t, uint32_t>, kStages> m_samplerStates;
  RECT m_scissor;
  uint32_t m_fvf = 0;
  // The shaders and the render target are held through retain, which forgetStates and the
  // destructor call with null to let go.
  IDirect3DVertexShader9* m_vertexShader = nullptr;
  IDirect3DPixelShader9* m_pixelShader = nullptr;
  // Holds its own reference, taken when createBackBuffer makes it and released when it is replaced
  // or the device is destroyed.
  RecordingSurface9* m_backBuffer = nullptr;
  // Stays on the back buffer until SetRenderTarget gives another surface, and goes back to it on
  // Reset.
  IDirect3DSurface9* m_renderTarget = nullptr;
};

}  // namespace yvo
