/*
 * Gives the bit size of each image pixel format and converts runs of pixels between those formats.
 * convertPixels picks a routine by source format, and each routine switches on the destination
 * format. It reads and writes little-endian words through the pixel helpers, or uses memcpy when
 * the two formats match. A pair of formats without a case leaves the destination unwritten.
 */
#include "engine/video/ColorFormat.h"

#include <cstring>

#include "engine/video/PixelWords.h"

namespace yvo {

// Only the five formats images can hold have a size. The float formats and out-of-range values
// give 0, which the zimg reader and writer use to refuse a target.
int32_t getColorFormatBits(int32_t format) {
  switch (format) {
    case A1R5G5B5:
    case A4R4G4B4:
    case R5G6B5:
      return 16;
    case R8G8B8:
      return 24;
    case A8R8G8B8:
      return 32;
    default:
      return 0;
  }
}

namespace {

using namespace pixel;

void fromA1R5G5B5(const uint8_t* s, int32_t n, uint8_t* d, ColorFormat to) {
  switch (to) {
    case A1R5G5B5:
      std::memcpy(d, s, size_t(n) * 2);
      break;
    case R5G6B5:
      for (int32_t i = 0; i < n; ++i, s += 2, d += 2) {
        const uint32_t p = load16(s);
        // Red moves up one bit, and green's five bits become the top five of six, leaving its
        // lowest bit 0. Blue stays where it is, and alpha is dropped. For example, 0xFFFF becomes
        // 0xFFDF.
        store16(d, ((p & 0x7C00) << 1) | ((p & 0x3E0) << 1) | (p & 0x1F));
      }
      break;
    case R8G8B8:
      for (int32_t i = 0; i < n; ++i, s += 2, d += 3) store24(d, a1r5g5b5ToRgbShifted(load16(s)));
      break;
    case A8R8G8B8:
      for (int32_t i = 0; i < n; ++i, s += 2, d += 4) store32(d, a1r5g5b5ToArgb(load16(s)));
      break;
    default:
      break;
  }
}

void fromA4R4G4B4(const uint8_t* s, int32_t n, uint8_t* d, ColorFormat to) {
  // An A4R4G4B4 source converts only to itself; every other destination is left unwritten.
  if (to == A4R4G4B4) std::memcpy(d, s, size_t(n) * 2);
}

void fromR5G6B5(const uint8_t* s, int32_t n, uint8_t* d, ColorFormat to) {
  switch (to) {
    case A1R5G5B5:
      for (int32_t i = 0; i < n; ++i, s += 2, d += 2) {
        const uint32_t p = load16(s);
        // The opaque bit is set, and green's lowest bit is lost. For example, 0x0020 (green 1)
        // becomes 0x8000.
        store16(d, 0x8000 | ((p & 0xF800) >> 1) | ((p & 0x7C0) >> 1) | (p & 0x1F));
      }
      break;
    case R5G6B5:
      std::memcpy(d, s, size_t(n) * 2);
      break;
    case R8G8B8:
      for (int32_t i = 0; i < n; ++i, s += 2, d += 3) store24(d, r5g6b5ToRgb(load16(s)));
      break;
    case A8R8G8B8:
      for (int32_t i = 0; i < n; ++i, s += 2, d += 4)
        store32(d, 0xFF000000u | r5g6b5ToRgb(load16(s)));
      break;
    default:
      break;
  }
}

void fromR8G8B8(const uint8_t* s, int32_t n, uint8_t* d, ColorFormat to) {
  switch (to) {
    case A1R5G5B5:
      for (int32_t i = 0; i < n; ++i, s += 3, d += 2)
        store16(d, argbToA1r5g5b5(0xFF000000u | load24(s)));
      break;
    case R5G6B5:
      for (int32_t i = 0; i < n; ++i, s += 3, d += 2) store16(d, rgbToR5g6b5(load24(s)));
      break;
    case R8G8B8:
      std::memcpy(d, s, size_t(n) * 3);
      break;
    case A8R8G8B8:
      // Each pixel gets a full 0xFF alpha.
      for (int32_t i = 0; i < n; ++i, s += 3, d += 4) store32(d, 0xFF000000u | load24(s));
      break;
    default:
      break;
  }
}

void fromA8R8G8B8(const uint8_t* s, int32_t n, uint8_t* d, ColorFormat to) {
  switch (to) {
    case A1R5G5B5:
      for (int32_t i = 0; i < n; ++i, s += 4, d += 2) store16(d, argbToA1r5g5b5(load32(s)));
      break;
    case A4R4G4B4:
      for (int32_t i = 0; i < n; ++i, s += 4, d += 2) store16(d, argbToA4r4g4b4(load32(s)));
      break;
    case R5G6B5:
      for (int32_t i = 0; i < n; ++i, s += 4, d += 2) store16(d, rgbToR5g6b5(load32(s)));
      break;
    case R8G8B8:
      for (int32_t i = 0; i < n; ++i, s += 4, d += 3) store24(d, load32(s));
      break;
    case A8R8G8B8:
      std::memcpy(d, s, size_t(n) * 4);
      break;
    default:
      break;
  }
}

}  // namespace

void convertPixels(const void* source, ColorFormat sourceFormat, int32_t count, void* destination,
                   ColorFormat destinationFormat) {
  // Null buffers, or a count of zero or less, write nothing.
  if (!source || !destination || count <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(destination);
  switch (sourceFormat) {
    case A1R5G5B5:
      fromA1R5G5B5(s, count, d, destinationFormat);
      break;
    case A4R4G4B4:
      fromA4R4G4B4(s, count, d, destinationFormat);
      break;
    case R5G6B5:
      fromR5G6B5(s, count, d, destinationFormat);
      break;
    case R8G8B8:
      fromR8G8B8(s, count, d, destinationFormat);
      break;
    case A8R8G8B8:
      fromA8R8G8B8(s, count, d, destinationFormat);
      break;
    // Source formats without a routine, including the float formats, write nothing.
    default:
      break;
  }
}

}  // namespace yvo
