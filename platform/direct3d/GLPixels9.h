#pragma once

// Converts pixels between the layer's colour formats and the RGBA bytes OpenGL takes.

#include <GL/gl.h>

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

// Whether the format's pixels come back unchanged from an RGBA8 texture (bits the format
// leaves unused read as set).
bool d3d9KeptByOpenGL(D3DFORMAT format);
// The OpenGL format and type that read tightly packed rows of the format as they lie in
// memory, where one exists; false where the pixels go through RGBA bytes instead.
bool d3d9GLTransfer(D3DFORMAT format, GLenum& glFormat, GLenum& glType);

}  // namespace yvo
