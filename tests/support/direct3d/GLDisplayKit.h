#pragma once

// What the OpenGL backend's display tests share, for Direct3D 8 and 9 alike: the test window's
// size and procedure, the plain vertex, the pixel projection and colour comparison, and the
// device calls both versions make alike.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/WindowSystem.h"
#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {
namespace test {

constexpr uint32_t kGLWindowWidth = 320;
constexpr uint32_t kGLWindowHeight = 240;
constexpr uint32_t kGLVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// One vertex of kGLVertexFormat.
struct GLVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

inline intptr_t glWindowProc(platform::WindowId window, platform::WindowMessage id,
                             uintptr_t wParam, intptr_t lParam) {
  return platform::windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// Whether the red, green and blue bytes of two 0x..RRGGBB colours differ by at most tolerance.
inline bool nearColour(uint32_t actual, uint32_t expected, int tolerance = 3) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = int((actual >> shift) & 255), e = int((expected >> shift) & 255);
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

// Pixel coordinates: (0, 0) is the top-left corner of a target of that size, depth passes
// through.
inline D3DMATRIX pixelProjectionMatrix(uint32_t width, uint32_t height) {
  D3DMATRIX projection;
  projection.m[0][0] = 2.0f / float(width);
  projection.m[1][1] = -2.0f / float(height);
  projection.m[2][2] = 1.0f;
  projection.m[3][0] = -1.0f;
  projection.m[3][1] = 1.0f;
  projection.m[3][3] = 1.0f;
  return projection;
}

// A strip of two triangles covering [left, right) x [top, bottom), the texture spread over them.
inline std::array<GLVertex, 4> quadVertices(float left, float top, float right, float bottom,
                                            uint32_t colour, float z) {
  return {GLVertex{left, top, z, colour, 0, 0}, GLVertex{right, top, z, colour, 1, 0},
          GLVertex{left, bottom, z, colour, 0, 1}, GLVertex{right, bottom, z, colour, 1, 1}};
}

// The colour (without alpha) of a pixel of 0xAARRGGBB words, rows top first.
inline uint32_t rgbAt(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y,
                      uint32_t width = kGLWindowWidth) {
  return pixels[size_t(y) * width + x] & 0xFFFFFFu;
}

// A visible window of the test size away from the screen's corner, with the pixel format the
// backend wants; 0 when it could not be made.
inline platform::WindowId createGLTestWindow(const char* windowClass, const char16_t* title) {
  platform::WindowSystem& ws = platform::windowSystem();
  ws.requestPixelFormat(platform::GLFormat{8, 8, 8, 8, 24, 8, 0, true});
  return ws.createWindow(windowClass, title, platform::kStylePopup | platform::kStyleVisible, 40,
                         30, int32_t(kGLWindowWidth), int32_t(kGLWindowHeight));
}

// A windowed X8R8G8B8 back buffer of the test size with a D24S8 depth-stencil.
template <typename Parameters>
void fillGLPresentParameters(Parameters& parameters, platform::WindowId window) {
  parameters.BackBufferWidth = kGLWindowWidth;
  parameters.BackBufferHeight = kGLWindowHeight;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.Windowed = true;
  parameters.hDeviceWindow = window;
  parameters.EnableAutoDepthStencil = true;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
}

template <typename Device>
void setPixelProjection(Device* device, uint32_t width, uint32_t height) {
  const D3DMATRIX projection = pixelProjectionMatrix(width, height);
  device->SetTransform(D3DTS_PROJECTION, &projection);
}

// Pixel projection over the window, no lighting, culling or depth test.
template <typename Device>
void setPlainStates(Device* device) {
  setPixelProjection(device, kGLWindowWidth, kGLWindowHeight);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, 0);
}

template <typename Device>
HRESULT drawQuad(Device* device, float left, float top, float right, float bottom, uint32_t colour,
                 float z) {
  const auto v = quadVertices(left, top, right, bottom, colour, z);
  return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v.data(), sizeof(GLVertex));
}

// A lockable 32-bit surface's pixels, rows top first.
template <typename Surface>
std::vector<uint32_t> surfaceWords(Surface* surface) {
  D3DSURFACE_DESC desc;
  surface->GetDesc(&desc);
  std::vector<uint32_t> pixels(size_t(desc.Width) * desc.Height);
  D3DLOCKED_RECT locked;
  EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (uint32_t y = 0; y < desc.Height; ++y) {
    std::memcpy(&pixels[size_t(y) * desc.Width],
                static_cast<uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch),
                desc.Width * 4);
  }
  surface->UnlockRect();
  return pixels;
}

// Writes the texture's first level from A8R8G8B8 words, as the format holds them: 24-bit formats
// take the low three bytes, 16-bit ones the finished word in the low half.
template <typename Texture>
void fillTexture(Texture* texture, D3DFORMAT format, uint32_t width, uint32_t height,
                 const std::vector<uint32_t>& argb) {
  D3DLOCKED_RECT locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = static_cast<uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch);
      const uint32_t c = argb[size_t(y) * width + x];
      switch (format) {
        case D3DFMT_A8R8G8B8:
          std::memcpy(p + x * 4, &c, 4);
          break;
        case D3DFMT_R8G8B8:
          p[x * 3] = uint8_t(c);
          p[x * 3 + 1] = uint8_t(c >> 8);
          p[x * 3 + 2] = uint8_t(c >> 16);
          break;
        default: {
          const uint16_t word = uint16_t(c);
          std::memcpy(p + x * 2, &word, 2);
        }
      }
    }
  }
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
}

}  // namespace test
}  // namespace yvo
