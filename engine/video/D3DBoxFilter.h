#pragma once

#include <cstdint>

namespace yvo {

// One mip level of a Direct3D 8 or 9 texture from the level above it: every lower pixel (x, y) is
// the average of the 2 x 2 block at (2x, 2y) of the upper level, each level read row by row
// with its own pitch. A block that would reach past the upper level's last column or row
// (a level 1 pixel wide or high) reads that column or row again.
struct D3DMipLevel {
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// A8R8G8B8: each byte channel summed and divided by 4, truncated.
void boxFilter32(const D3DMipLevel& upper, const D3DMipLevel& lower);
// R5G6B5, or A1R5G5B5 when a1r5g5b5 is set: averaged at 8 bits a channel.
void boxFilter16(const D3DMipLevel& upper, const D3DMipLevel& lower, bool a1r5g5b5);

}  // namespace yvo
