#pragma once

#include <cstdint>

#include "engine/video/ColorFormat.h"
#include "engine/video/Dimension2d.h"
#include "platform/direct3d/D3DCommonTypes.h"

namespace yvo {

// The size a Direct3D texture of the drivers is made in for an image (or a render target) of
// that size: each side the next power of two unless the device takes any size, both the larger
// side unless it takes non-square textures, and neither above the device's limit (0: none).
Dimension2d d3dTextureSize(const Dimension2d& size, bool nonPowerOfTwo, bool nonSquare,
                           uint32_t maxTextureWidth);

// The format an image texture is made in for the ColorFormat the driver picked for the image.
D3DFORMAT d3dImageTextureFormat(ColorFormat format);
// The one format tried when a texture of that format cannot be made; D3DFMT_UNKNOWN for none.
D3DFORMAT d3dFallbackTextureFormat(D3DFORMAT format);

}  // namespace yvo
