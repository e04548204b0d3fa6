#pragma once

// Converts pixels between the layer's colour formats and the RGBA bytes OpenGL takes.

#include <cstdint>

#include "platform/direct3d/D3D9Types.h"

namespace yvo {

// One pixel of the format as 0xAARRGGBB; formats without alpha read as opaque.
uint32_t d3d9ReadPixel(D3DFORMAT format, const uint8_t* pixel);
// Writes 0xAARRGGBB as one pixel of the format (dropping the bits it cannot hold).
void d3d9WritePixel(D3DFORMAT format, uint32_t argb, uint8_t* pixel);

// Rows of a surface of that format into R, G, B, A bytes, and back.
void d3d9ToRGBA(D3DFORMAT format, const uint8_t* source, uint32_t pitch, uint32_t width,
                uint32_t height, uint8_t* rgba);
void d3d9FromRGBA(D3DFORMAT format, const uint8_t* rgba, uint32_t width, uint32_t height,
                  uint8_t* destination, uint32_t pitch);

}  // namespace yvo
