#pragma once

#include <cstdint>

namespace yvo {
namespace pixel {

// Pixel words are little-endian in memory whatever the processor; these read and write them
// byte by byte, so no pixel pointer needs to be aligned.
inline uint32_t load16(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

inline void store16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

inline uint32_t load32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void store32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// R8G8B8 pixels are the bytes red, green, blue; as a word they read 0x00RRGGBB.
inline uint32_t load24(const uint8_t* p) {
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

inline void store24(uint8_t* p, uint32_t rgb) {
  p[0] = uint8_t(rgb >> 16);
  p[1] = uint8_t(rgb >> 8);
  p[2] = uint8_t(rgb);
}

// A 5-bit channel widened to 8 bits with its top bits repeated, so 31 becomes 255.
inline uint32_t widen5(uint32_t v) {
  return (v << 3) | (v >> 2);
}

// A1R5G5B5 as 0xAARRGGBB, each channel widened with bit replication.
inline uint32_t a1r5g5b5ToArgb(uint32_t p) {
  return ((p & 0x8000) ? 0xFF000000u : 0u) | (widen5((p >> 10) & 0x1F) << 16) |
         (widen5((p >> 5) & 0x1F) << 8) | widen5(p & 0x1F);
}

// A1R5G5B5 as 0x00RRGGBB, each channel shifted left 3 without replication.
inline uint32_t a1r5g5b5ToRgbShifted(uint32_t p) {
  return (((p >> 10) & 0x1F) << 19) | (((p >> 5) & 0x1F) << 11) | ((p & 0x1F) << 3);
}

// R5G6B5 as 0x00RRGGBB: red and blue shifted left 3, green left 2, no replication.
inline uint32_t r5g6b5ToRgb(uint32_t p) {
  return (((p >> 11) & 0x1F) << 19) | (((p >> 5) & 0x3F) << 10) | ((p & 0x1F) << 3);
}

// 0xAARRGGBB to A1R5G5B5: the top bit of alpha and the top 5 bits of each colour.
inline uint32_t argbToA1r5g5b5(uint32_t c) {
  return ((c >> 16) & 0x8000) | ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F);
}

// 0xAARRGGBB to A4R4G4B4: the top 4 bits of each channel.
inline uint32_t argbToA4r4g4b4(uint32_t c) {
  return ((c >> 16) & 0xF000) | ((c >> 12) & 0xF00) | ((c >> 8) & 0xF0) | ((c >> 4) & 0xF);
}

// 0x??RRGGBB to R5G6B5: the top 5, 6 and 5 bits.
inline uint32_t rgbToR5g6b5(uint32_t c) {
  return ((c >> 8) & 0xF800) | ((c >> 5) & 0x7E0) | ((c >> 3) & 0x1F);
}

}  // namespace pixel
}  // namespace yvo
