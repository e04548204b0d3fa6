#pragma once

#include <cstdint>

namespace yvo {

// Pixel formats of images and textures. 16-bit formats are little-endian words, R8G8B8 is the
// bytes red, green, blue, and A8R8G8B8 is the little-endian word 0xAARRGGBB (bytes b, g, r, a).
// The float formats are known to the drivers only; images never hold them.
enum ColorFormat : int32_t {
  A1R5G5B5 = 0,
  A4R4G4B4 = 1,
  R5G6B5 = 2,
  R8G8B8 = 3,
  A8R8G8B8 = 4,
  R16F = 5,
  G16R16F = 6,
  A16B16G16R16F = 7,
  R32F = 8,
  G32R32F = 9,
  A32B32G32R32F = 10,
};

// 16, 24 or 32 for the formats an image can hold, 0 for every other value.
int32_t getColorFormatBits(int32_t format);

// Converts count pixels from one format to another. The destination must have room for count
// pixels of its format. A pair of formats without a conversion writes nothing.
void convertPixels(const void* source, ColorFormat sourceFormat, int32_t count, void* destination,
                   ColorFormat destinationFormat);

}  // namespace yvo
