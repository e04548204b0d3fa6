/*
 * Checks the pixel-format helpers: the bit width reported for each format, byte-exact one-pixel
 * conversion for every supported format pair, which pairs write nothing, conversion of a run of
 * pixels, and the guards on count and buffers. Pixels are written as raw bytes by the small
 * builders below. Each conversion writes into a buffer prefilled with 0xEE, so any byte the
 * converter writes, or fails to write, shows up in the comparison.
 */
#include "engine/video/ColorFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace yvo {
namespace {

// One pixel in memory, given as the bytes of its format.
using Bytes = std::vector<uint8_t>;

// Low byte first, so word16(0x8421) gives {0x21, 0x84}; the expected 16-bit pixels are compared in
// this memory order.
Bytes word16(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8)};
}
// Also low byte first: word32(0xFF112233) gives {0x33, 0x22, 0x11, 0xFF}, so a 32-bit pixel's blue
// byte comes first in memory.
Bytes word32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
// Red comes first in memory here, the reverse of word32, so rgb(0x11, 0x22, 0x33) and
// word32(0xFF112233) hold the same colour in opposite byte orders.
Bytes rgb(uint8_t r, uint8_t g, uint8_t b) {
  return {r, g, b};
}

TEST(ColorFormat, BitsPerFormat) {
  EXPECT_EQ(getColorFormatBits(A1R5G5B5), 16);
  EXPECT_EQ(getColorFormatBits(A4R4G4B4), 16);
  EXPECT_EQ(getColorFormatBits(R5G6B5), 16);
  EXPECT_EQ(getColorFormatBits(R8G8B8), 24);
  EXPECT_EQ(getColorFormatBits(A8R8G8B8), 32);
  // Casting every entry to int32_t lets the list mix real formats, including the float ones, with
  // -1, 11 and 1000, which name no format; each must report 0 bits.
  for (int32_t f : {int32_t(R16F), int32_t(A32B32G32R32F), -1, 11, 1000})
    EXPECT_EQ(getColorFormatBits(f), 0) << f;
}

struct ConversionCase {
  const char* name;
  ColorFormat from;
  Bytes source;
  ColorFormat to;
  Bytes expected;
};

// Widening differs by target. For 1555 red 0x1F, green 0x10, blue 0x01, the 888 case gives 0xF8,
// 0x80, 0x08 (shifted left 3). The 8888 case gives 0xFF, 0x84, 0x08, because the top bits are
// copied into the low ones: 0x80 | (0x10 >> 2) = 0x84. A clear 1555 alpha bit gives alpha 0x00.
TEST(ColorFormat, ConvertsEverySupportedPair) {
  // Channel values are chosen so that replication, truncation and byte order all show.
  const ConversionCase cases[] = {
      {"1555 copy", A1R5G5B5, word16(0x8421), A1R5G5B5, word16(0x8421)},
      // red 0x1F, green 0x15, blue 0x01: green shifted left 1 with a zero low bit, alpha dropped
      {"1555 to 565", A1R5G5B5, word16(0xFEA1), R5G6B5, word16(0xFD41)},
      {"1555 to 888 no replication", A1R5G5B5, word16(0xFFFF), R8G8B8, rgb(0xF8, 0xF8, 0xF8)},
      {"1555 to 888 channels", A1R5G5B5, word16(0x7C00 | (0x10 << 5) | 0x01), R8G8B8,
       rgb(0xF8, 0x80, 0x08)},
      {"1555 to 8888 replicated", A1R5G5B5, word16(0xFFFF), A8R8G8B8, word32(0xFFFFFFFF)},
      {"1555 to 8888 alpha clear", A1R5G5B5, word16(0x7C00 | (0x10 << 5) | 0x01), A8R8G8B8,
       word32(0x00FF8408)},
      {"4444 copy", A4R4G4B4, word16(0x1234), A4R4G4B4, word16(0x1234)},
      {"565 to 1555", R5G6B5, word16(0xFFFF), A1R5G5B5, word16(0xFFFF)},
      // red 0x11, green 0x2B (top five 0x15), blue 0x05
      {"565 to 1555 channels", R5G6B5, word16((0x11 << 11) | (0x2B << 5) | 0x05), A1R5G5B5,
       word16(0x8000 | (0x11 << 10) | (0x15 << 5) | 0x05)},
      {"565 copy", R5G6B5, word16(0xBEEF), R5G6B5, word16(0xBEEF)},
      {"565 to 888", R5G6B5, word16(0xFFFF), R8G8B8, rgb(0xF8, 0xFC, 0xF8)},
      {"565 to 8888", R5G6B5, word16(0xFFFF), A8R8G8B8, word32(0xFFF8FCF8)},
      {"888 to 1555", R8G8B8, rgb(0x88, 0x44, 0x0F), A1R5G5B5,
       word16(0x8000 | (0x11 << 10) | (0x08 << 5) | 0x01)},
      {"888 to 565", R8G8B8, rgb(0x88, 0x44, 0x0F), R5G6B5,
       word16((0x11 << 11) | (0x11 << 5) | 0x01)},
      {"888 copy", R8G8B8, rgb(1, 2, 3), R8G8B8, rgb(1, 2, 3)},
      {"888 to 8888", R8G8B8, rgb(0x11, 0x22, 0x33), A8R8G8B8, word32(0xFF112233)},
      {"8888 to 1555 alpha low", A8R8G8B8, word32(0x7F88440F), A1R5G5B5,
       word16((0x11 << 10) | (0x08 << 5) | 0x01)},
      {"8888 to 1555 alpha high", A8R8G8B8, word32(0x8088440F), A1R5G5B5,
       word16(0x8000 | (0x11 << 10) | (0x08 << 5) | 0x01)},
      {"8888 to 4444", A8R8G8B8, word32(0xA1B2C3D4), A4R4G4B4, word16(0xABCD)},
      {"8888 to 565", A8R8G8B8, word32(0x0088440F), R5G6B5,
       word16((0x11 << 11) | (0x11 << 5) | 0x01)},
      {"8888 to 888", A8R8G8B8, word32(0x80112233), R8G8B8, rgb(0x11, 0x22, 0x33)},
      {"8888 copy", A8R8G8B8, word32(0x80112233), A8R8G8B8, word32(0x80112233)},
  };
  for (const ConversionCase& c : cases) {
    // The buffer is one byte longer than the expected pixel. The extra 0xEE byte must survive,
    // which shows that exactly one pixel was written.
    Bytes out(c.expected.size() + 1, 0xEE);
    convertPixels(c.source.data(), c.from, 1, out.data(), c.to);
    EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.expected) << c.name;
    EXPECT_EQ(out.back(), 0xEE) << c.name << ": wrote beyond one pixel";
  }
}

TEST(ColorFormat, PairsWithoutConversionWriteNothing) {
  // R16F and R32F fall outside the table, so every pair that involves them must leave the output
  // untouched.
  const ColorFormat formats[] = {A1R5G5B5, A4R4G4B4, R5G6B5, R8G8B8, A8R8G8B8, R16F, R32F};
  // The table is indexed by the enum values themselves, so it assumes the first five formats are 0
  // to 4.
  const bool supported[5][5] = {
      // to:   1555   4444   565    888    8888
      {true, false, true, true, true},     // from A1R5G5B5
      {false, true, false, false, false},  // from A4R4G4B4
      {true, false, true, true, true},     // from R5G6B5
      {true, false, true, true, true},     // from R8G8B8
      {true, true, true, true, true},      // from A8R8G8B8
  };
  // Eight bytes cover the widest source pixel. The 0x5A fill differs from the 0xEE fill, so even a
  // plain copy shows as a write.
  const Bytes source(8, 0x5A);
  for (ColorFormat from : formats) {
    for (ColorFormat to : formats) {
      // The bounds check comes first, so the table is read only for formats 0 to 4.
      const bool known = from < 5 && to < 5 && supported[from][to];
      Bytes out(8, 0xEE);
      convertPixels(source.data(), from, 1, out.data(), to);
      const bool untouched = out == Bytes(8, 0xEE);
      EXPECT_EQ(untouched, !known) << "from " << from << " to " << to;
    }
  }
}

TEST(ColorFormat, ConvertsRunsPixelByPixel) {
  const Bytes source = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Bytes out(12, 0);
  // Each 3-byte pixel becomes four bytes with its order reversed and an alpha of 0xFF appended:
  // {1, 2, 3} becomes {3, 2, 1, 0xFF}. Converting back drops the alpha and restores the order, so
  // the round trip is exact.
  convertPixels(source.data(), R8G8B8, 3, out.data(), A8R8G8B8);
  EXPECT_EQ(out, (Bytes{3, 2, 1, 0xFF, 6, 5, 4, 0xFF, 9, 8, 7, 0xFF}));

  Bytes back(9, 0);
  convertPixels(out.data(), A8R8G8B8, 3, back.data(), R8G8B8);
  EXPECT_EQ(back, source);
}

TEST(ColorFormat, NoCountOrNoBufferWritesNothing) {
  const Bytes source(4, 0x11);
  Bytes out(4, 0xEE);
  // A zero or negative count, a null source or a null destination must each return before writing.
  // All four calls share one buffer, which must stay all 0xEE.
  convertPixels(source.data(), A8R8G8B8, 0, out.data(), A8R8G8B8);
  convertPixels(source.data(), A8R8G8B8, -3, out.data(), A8R8G8B8);
  convertPixels(nullptr, A8R8G8B8, 1, out.data(), A8R8G8B8);
  convertPixels(source.data(), A8R8G8B8, 1, nullptr, A8R8G8B8);
  EXPECT_EQ(out, Bytes(4, 0xEE));
}

}  // namespace
}  // namespace yvo
