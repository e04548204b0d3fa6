/*
 * Works out the size a Direct3D texture is made in for a given image size and device limits, and
 * maps engine colour formats to Direct3D formats, with at most one fallback format.
 */
#include "engine/video/D3DTextureRules.h"

#include <algorithm>

namespace yvo {

namespace {

int32_t powerOfTwoAtLeast(int32_t value) {
  int32_t power = 1;
  while (power < value && power < (1 << 30)) power <<= 1;
  return power;
}

}  // namespace

Dimension2d d3dTextureSize(const Dimension2d& size, bool nonPowerOfTwo, bool nonSquare,
                           uint32_t maxTextureWidth) {
  int32_t width = size.width;
  int32_t height = size.height;
  // Example: 100x30 with neither feature becomes 128x32, then 128x128; a limit of 64 makes it
  // 64x64.
  if (!nonPowerOfTwo) {
    width = powerOfTwoAtLeast(width);
    height = powerOfTwoAtLeast(height);
  }
  if (!nonSquare) width = height = std::max(width, height);
  if (maxTextureWidth != 0) {
    const int32_t limit = int32_t(std::min<uint32_t>(maxTextureWidth, 1u << 30));
    width = std::min(width, limit);
    height = std::min(height, limit);
  }
  return Dimension2d(width, height);
}

D3DFORMAT d3dImageTextureFormat(ColorFormat format) {
  switch (format) {
    case A4R4G4B4:
      return D3DFMT_A4R4G4B4;
    case R5G6B5:
      return D3DFMT_R5G6B5;
    case R8G8B8:
      return D3DFMT_R8G8B8;
    case A8R8G8B8:
      return D3DFMT_A8R8G8B8;
    default:
      return D3DFMT_A1R5G5B5;
  }
}

D3DFORMAT d3dFallbackTextureFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      return D3DFMT_A1R5G5B5;
    case D3DFMT_R8G8B8:
      return D3DFMT_R5G6B5;
    default:
      return D3DFMT_UNKNOWN;
  }
}

}  // namespace yvo
