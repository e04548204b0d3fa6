/*
 * Converts single pixels between the layer's formats and 0xAARRGGBB words, and whole surfaces
 * between those formats and tightly packed R, G, B, A bytes, scaling each channel with rounding.
 * d3d9ToRGBA and d3d9FromRGBA step through the surface by the format's byte size and the given
 * pitch, while the RGBA side has no padding. d3d9GLTransfer names the formats OpenGL can take as
 * they lie in memory, so callers can skip the RGBA step. d3d9KeptByOpenGL lists the formats whose
 * memory copy may be dropped after an upload.
 */
#include "platform/direct3d/GLPixels9.h"

#include <GL/glext.h>

#include <cstring>

#include "platform/direct3d/D3D9Rules.h"

namespace yvo {

namespace {

// Widens an n-bit channel to 8 bits, so that full stays full.
uint32_t widen(uint32_t value, uint32_t bits) {
  const uint32_t max = (1u << bits) - 1;
  // Rounds to nearest: 5-bit 31 gives (31*255+15)/31 = 255, and 16 gives (4080+15)/31 = 132.
  return (value * 255 + max / 2) / max;
}

uint32_t narrow(uint32_t value, uint32_t bits) {
  const uint32_t max = (1u << bits) - 1;
  // The reverse, also rounded: 255 gives (255*31+127)/255 = 31, and 132 gives (4092+127)/255 = 16,
  // so the 16 above comes back unchanged.
  return (value * max + 127) / 255;
}

uint16_t read16(const uint8_t* p) {
  uint16_t v = 0;
  // memcpy allows any alignment and keeps host byte order.
  std::memcpy(&v, p, 2);
  return v;
}

void write16(uint8_t* p, uint32_t v) {
  const uint16_t w = uint16_t(v);
  std::memcpy(p, &w, 2);
}

}  // namespace

uint32_t d3d9ReadPixel(D3DFORMAT format, const uint8_t* p) {
  switch (format) {
    case D3DFMT_A8R8G8B8: {
      uint32_t v = 0;
      std::memcpy(&v, p, 4);
      return v;
    }
    case D3DFMT_X8R8G8B8: {
      uint32_t v = 0;
      std::memcpy(&v, p, 4);
      // The unused top byte is forced to 0xFF, so the pixel reads opaque.
      return v | 0xFF000000u;
    }
    case D3DFMT_R8G8B8:
      // The bytes lie blue, green, red in memory; alpha is set.
      return 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    case D3DFMT_R5G6B5: {
      const uint32_t v = read16(p);
      // Red is the top 5 bits, green the middle 6 and blue the low 5; e.g. 0xF800 reads as
      // 0xFFFF0000.
      return 0xFF000000u | (widen(v >> 11, 5) << 16) | (widen((v >> 5) & 63, 6) << 8) |
             widen(v & 31, 5);
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      const uint32_t v = read16(p);
      // Bit 15 is the alpha of A1R5G5B5; X1R5G5B5 ignores it and reads opaque.
      const uint32_t a = (format == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 0xFF : 0;
      return (a << 24) | (widen((v >> 10) & 31, 5) << 16) | (widen((v >> 5) & 31, 5) << 8) |
             widen(v & 31, 5);
    }
    case D3DFMT_A4R4G4B4: {
      const uint32_t v = read16(p);
      return (widen(v >> 12, 4) << 24) | (widen((v >> 8) & 15, 4) << 16) |
             (widen((v >> 4) & 15, 4) << 8) | widen(v & 15, 4);
    }
    default:
      // Unknown formats read as 0, transparent black.
      return 0;
  }
}

void d3d9WritePixel(D3DFORMAT format, uint32_t argb, uint8_t* p) {
  // The channels are split once; formats without alpha ignore a.
  const uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      // X8R8G8B8 stores the given alpha byte as is, and reading ignores it anyway.
      std::memcpy(p, &argb, 4);
      break;
    case D3DFMT_R8G8B8:
      p[0] = uint8_t(b);
      p[1] = uint8_t(g);
      p[2] = uint8_t(r);
      break;
    case D3DFMT_R5G6B5:
      write16(p, (narrow(r, 5) << 11) | (narrow(g, 6) << 5) | narrow(b, 5));
      break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      write16(
          p, (a >= 128 ? 0x8000u : 0u) | (narrow(r, 5) << 10) | (narrow(g, 5) << 5) | narrow(b, 5));
      break;
    case D3DFMT_A4R4G4B4:
      write16(p, (narrow(a, 4) << 12) | (narrow(r, 4) << 8) | (narrow(g, 4) << 4) | narrow(b, 4));
      break;
    default:
      // Unknown formats leave the pixel untouched.
      break;
  }
}

void d3d9ToRGBA(D3DFORMAT format, const uint8_t* source, uint32_t pitch, uint32_t width,
                uint32_t height, uint8_t* rgba) {
  // Source rows are pitch bytes apart, which may exceed width times bpp; the output rows are
  // exactly 4*width bytes.
  const uint32_t bpp = d3d9BytesPerPixel(format);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t argb = d3d9ReadPixel(format, source + size_t(y) * pitch + size_t(x) * bpp);
      uint8_t* out = rgba + (size_t(y) * width + x) * 4;
      // The output order R, G, B, A matches GL_RGBA with GL_UNSIGNED_BYTE.
      out[0] = uint8_t(argb >> 16);
      out[1] = uint8_t(argb >> 8);
      out[2] = uint8_t(argb);
      out[3] = uint8_t(argb >> 24);
    }
  }
}

void d3d9FromRGBA(D3DFORMAT format, const uint8_t* rgba, uint32_t width, uint32_t height,
                  uint8_t* destination, uint32_t pitch) {
  const uint32_t bpp = d3d9BytesPerPixel(format);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* in = rgba + (size_t(y) * width + x) * 4;
      // Reverses d3d9ToRGBA's packing: byte 3 goes to alpha and byte 0 to red.
      const uint32_t argb =
          (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
      d3d9WritePixel(format, argb, destination + size_t(y) * pitch + size_t(x) * bpp);
    }
  }
}

// GLSurface9::dropCopy frees a level's memory copy only for these formats; all others keep it
// after upload.
bool d3d9KeptByOpenGL(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
      return true;
    default:
      return false;
  }
}

// Only formats whose memory layout OpenGL reads directly get a pair; the rest go through
// d3d9ToRGBA and d3d9FromRGBA.
bool d3d9GLTransfer(D3DFORMAT format, GLenum& glFormat, GLenum& glType) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      // One 32-bit word per pixel, alpha in the top byte, whatever the byte order.
      glFormat = GL_BGRA;
      glType = GL_UNSIGNED_INT_8_8_8_8_REV;
      return true;
    case D3DFMT_R8G8B8:
      // Bytes lie blue, green, red, which GL_BGR with unsigned bytes reads as is.
      glFormat = GL_BGR;
      glType = GL_UNSIGNED_BYTE;
      return true;
    default:
      return false;
  }
}

}  // namespace yvo
