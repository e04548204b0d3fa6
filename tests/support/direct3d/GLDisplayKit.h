#pragma once

// What the OpenGL backend's display tests share, for Direct3D 8 and 9 alike: the test window's
// size and procedure, the plain vertex, the pixel projection and colour comparison.

#include <array>
#include <cstdint>
#include <cstdlib>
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

}  // namespace test
}  // namespace yvo
