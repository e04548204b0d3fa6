#pragma once

// The OpenGL backend's device. It draws into a framebuffer object whose rows run top first, as
// Direct3D's do, so that texture rows, render targets and read-backs need no flipping; Present
// copies that frame, flipped, to the window. Fixed-function states map onto OpenGL's.

#include <GL/gl.h>

#include <array>
#include <cstdint>

#include "platform/GLContext.h"
#include "platform/Window.h"
#include "platform/direct3d/D3D9.h"
#include "platform/direct3d/D3D9Object.h"
#include "platform/direct3d/GLFunctions9.h"
#include "platform/direct3d/GLResources9.h"

namespace yvo {

class GLDevice9 : public D3D9Object<IDirect3DDevice9> {
 public:
  static constexpr uint32_t kStages = 8;
  static constexpr uint32_t kLights = 8;
  static constexpr uint32_t kClipPlanes = 6;
  static constexpr uint32_t kMaxPrimitiveCount = 0xFFFFF;

  // Null (with the context released) when the window has no OpenGL context to give.
  static GLDevice9* create(platform::WindowId window, const D3DPRESENT_PARAMETERS& parameters);
  ~GLDevice9() override;

  HRESULT TestCooperativeLevel() override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(uint32_t swapChain, D3DDISPLAYMODE* mode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* source, const RECT* destination, HWND windowOverride,
                  const void* dirtyRegion) override;
  HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  HRESULT GetFrontBufferData(uint32_t swapChain, IDirect3DSurface9* destination) override;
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

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t color, float z,
                uint32_t stencil) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT SetLight(uint32_t index, const D3DLIGHT9* light) override;
  HRESULT LightEnable(uint32_t index, bool enable) override;
  HRESULT SetClipPlane(uint32_t index, const float* plane) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
  HRESULT SetTexture(uint32_t stage, IDirect3DTexture9* texture) override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t value) override;
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
  HRESULT SetScissorRect(const RECT* rect) override;

  HRESULT SetFVF(uint32_t fvf) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                          uint32_t stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t minVertexIndex,
                                 uint32_t numVertices, uint32_t primitiveCount, const void* indices,
                                 D3DFORMAT indexFormat, const void* vertices,
                                 uint32_t stride) override;

  HRESULT CreateVertexShader(const uint32_t* code, IDirect3DVertexShader9** shader) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
  HRESULT SetVertexShaderConstantF(uint32_t startRegister, const float* data,
                                   uint32_t vector4fCount) override;
  HRESULT CreatePixelShader(const uint32_t* code, IDirect3DPixelShader9** shader) override;
  HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
  HRESULT SetPixelShaderConstantF(uint32_t startRegister, const float* data,
                                  uint32_t vector4fCount) override;

  // Whether drawing and clears reach the depth-stencil (Direct3D 8 names it with every
  // SetRenderTarget); a reset brings it back.
  HRESULT useDepthStencil(bool use);
  bool hasDepthStencil() const { return m_depthStencil != 0; }
  // Whole frames Present has copied so far (one per Present: to the window).
  uint64_t frameCopies() const { return m_frameCopies; }

 private:
  struct Light {
    D3DLIGHT9 light;
    bool set = false;
    bool enabled = false;
  };

  GLDevice9(platform::WindowId window, platform::GLContextId context);

  bool makeFrames(const D3DPRESENT_PARAMETERS& parameters);
  // The colour buffers, the depth-stencil and the frames over them, made anew.
  bool makeBuffers(GLsizei width, GLsizei height);
  void dropFrames();
  void enterDisplayMode();
  static void watchWindow(void* context, platform::WindowMessage id, uintptr_t wParam,
                          intptr_t lParam);
  void resetStates();
  void attachTarget(GLSurface9* target);
  GLuint frameOf(GLSurface9* target) const;
  // Reads a render target's pixels (rows top first) as RGBA bytes.
  void readTarget(GLSurface9* target, uint8_t* rgba);

  // Brings OpenGL's state in line with the stored one before a draw.
  void applyStates(uint32_t fvf);
  void applyTransforms();
  void applyStages();
  void applyLighting(uint32_t fvf);
  void applyFog();
  void bindVertices(const uint8_t* vertices, uint32_t stride, uint32_t fvf);
  void unbindVertices();

  platform::WindowId m_window;
  platform::GLContextId m_context;
  GLFunctions9 m_gl;
  D3DPRESENT_PARAMETERS m_parameters;
  // The window went inactive and the display mode went back to the desktop's.
  bool m_displayGivenBack = false;
  GLint m_textureUnits = 1;
  GLint m_maxTextureSize = 0;
  float m_maxAnisotropy = 0.0f;

  // The back buffer's frame, a frame for render-target textures (both with the shared
  // depth-stencil) and the frame that keeps the last presented picture; Present swaps the
  // colour buffers of the back and front frames.
  GLuint m_backFrame = 0;
  GLuint m_targetFrame = 0;
  GLuint m_frontFrame = 0;
  GLuint m_backColour = 0;
  GLuint m_frontColour = 0;
  GLuint m_depthStencil = 0;
  GLsizei m_frameWidth = 0;
  GLsizei m_frameHeight = 0;
  bool m_depthStencilInUse = true;
  GLuint m_white = 0;
  GLSurface9* m_backBuffer = nullptr;
  GLSurface9* m_target = nullptr;
  bool m_presented = false;
  uint64_t m_frameCopies = 0;

  std::array<uint32_t, D3DRS_COUNT> m_renderStates{};
  std::array<std::array<uint32_t, 32>, kStages> m_stageStates{};
  std::array<std::array<uint32_t, 16>, kStages> m_samplerStates{};
  std::array<IDirect3DTexture9*, kStages> m_textures{};
  D3DMATRIX m_world, m_view, m_projection;
  std::array<D3DMATRIX, 4> m_textureMatrices;
  D3DVIEWPORT9 m_viewport;
  RECT m_scissor;
  D3DMATERIAL9 m_material;
  std::array<Light, kLights> m_lights;
  std::array<std::array<float, 4>, kClipPlanes> m_clipPlanes{};
  uint32_t m_fvf = 0;
  bool m_inScene = false;
};

}  // namespace yvo
