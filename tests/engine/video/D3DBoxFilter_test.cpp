#include "engine/video/D3DBoxFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace yvo {
namespace {

// A level of exactly its own bytes (rows padded by padding bytes), so a read past its end is
// caught by the address sanitizer.
template <typename Pixel>
struct MipLevelBytes {
  MipLevelBytes(uint32_t width, uint32_t height, const std::vector<Pixel>& values,
                uint32_t padding = 0)
      : width(width),
        height(height),
        pitch(width * sizeof(Pixel) + padding),
        bytes(size_t(pitch) * height, 0xAB) {
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width && y * width + x < values.size(); ++x)
        std::memcpy(&bytes[y * pitch + x * sizeof(Pixel)], &values[y * width + x], sizeof(Pixel));
  }
  D3DMipLevel view() { return D3DMipLevel{bytes.data(), int32_t(pitch), width, height}; }
  Pixel at(uint32_t x, uint32_t y) const {
    Pixel value;
    std::memcpy(&value, &bytes[y * pitch + x * sizeof(Pixel)], sizeof(Pixel));
    return value;
  }

  uint32_t width;
  uint32_t height;
  uint32_t pitch;
  std::vector<uint8_t> bytes;
};

TEST(D3DBoxFilterTest, ThirtyTwoBitsAverageEachByteOfTheBlock) {
  struct Case {
    const char* name;
    uint32_t upperWidth, upperHeight;
    std::vector<uint32_t> upper;
    uint32_t lowerWidth, lowerHeight;
    std::vector<uint32_t> lower;
  };
  const Case cases[] = {
      {"two by two", 2, 2, {0x10203040, 0x30405060, 0x50607080, 0x70809000}, 1, 1, {0x40506048}},
      // One pixel wide: the column is read twice.
      {"one wide",
       1,
       4,
       {0x04000008, 0x0C000010, 0xFF0000FF, 0x010000FF},
       1,
       2,
       {0x0800000C, 0x800000FF}},
      // One pixel high: the row is read twice.
      {"one high",
       4,
       1,
       {0x04000008, 0x0C000010, 0xFF0000FF, 0x010000FF},
       2,
       1,
       {0x0800000C, 0x800000FF}},
      {"one by one", 1, 1, {0x11223344}, 1, 1, {0x11223344}},
      // An odd width leaves the last column out of every block.
      {"three wide", 3, 2, {0x04, 0x08, 0xFF, 0x0C, 0x10, 0xFF}, 1, 1, {0x0A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MipLevelBytes<uint32_t> upper(c.upperWidth, c.upperHeight, c.upper, 4);
    MipLevelBytes<uint32_t> lower(c.lowerWidth, c.lowerHeight, {}, 8);
    boxFilter32(upper.view(), lower.view());
    for (uint32_t y = 0; y < c.lowerHeight; ++y)
      for (uint32_t x = 0; x < c.lowerWidth; ++x)
        EXPECT_EQ(lower.at(x, y), c.lower[y * c.lowerWidth + x]) << x << ", " << y;
    // Row padding is left as it was.
    EXPECT_EQ(lower.bytes[lower.pitch - 1], 0xAB);
  }
}

TEST(D3DBoxFilterTest, SixteenBitsAverageAtEightBitsAChannel) {
  struct Case {
    const char* name;
    bool a1r5g5b5;
    uint32_t upperWidth, upperHeight;
    std::vector<uint16_t> upper;
    uint32_t lowerWidth, lowerHeight;
    std::vector<uint16_t> lower;
  };
  const Case cases[] = {
      // R5G6B5: white and black twice give half of each channel's widened value.
      {"r5g6b5", false, 2, 2, {0xFFFF, 0x0000, 0x0000, 0x0000}, 1, 1, {0x39E7}},
      {"r5g6b5 one wide", false, 1, 2, {0xFFFF, 0x0000}, 1, 1, {0x7BEF}},
      {"r5g6b5 one high", false, 2, 1, {0xFFFF, 0x0000}, 1, 1, {0x7BEF}},
      // A1R5G5B5: the alpha bit is the average's top bit.
      {"a1r5g5b5", true, 2, 2, {0xFFFF, 0xFFFF, 0x0000, 0x0000}, 1, 1, {0x3DEF}},
      {"a1r5g5b5 one wide", true, 1, 2, {0x801F, 0x0000}, 1, 1, {0x000F}},
      {"a1r5g5b5 one high", true, 2, 1, {0x801F, 0x801F}, 1, 1, {0x801F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MipLevelBytes<uint16_t> upper(c.upperWidth, c.upperHeight, c.upper, 2);
    MipLevelBytes<uint16_t> lower(c.lowerWidth, c.lowerHeight, {});
    boxFilter16(upper.view(), lower.view(), c.a1r5g5b5);
    for (uint32_t y = 0; y < c.lowerHeight; ++y)
      for (uint32_t x = 0; x < c.lowerWidth; ++x)
        EXPECT_EQ(lower.at(x, y), c.lower[y * c.lowerWidth + x]) << x << ", " << y;
  }
}

}  // namespace
}  // namespace yvo
