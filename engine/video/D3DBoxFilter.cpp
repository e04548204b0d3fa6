/*
 * Builds each pixel of a lower mip level as the truncated average of a 2 x 2 block of the level
 * above. filterBlocks visits every lower pixel, sumBlock fetches and adds up the four upper
 * pixels, and the per-format lambdas passed in by boxFilter32 and boxFilter16 unpack a pixel into
 * 8-bit channels and pack the averages back.
 */
#include "engine/video/D3DBoxFilter.h"

#include <cstring>
#include <initializer_list>

namespace yvo {

namespace {

// Per-channel sums of one block; four 8-bit values add up to at most 1020, well inside 32 bits.
struct Channels {
  uint32_t a = 0;
  uint32_t r = 0;
  uint32_t g = 0;
  uint32_t b = 0;
};

// The four upper pixels of lower pixel (x, y); none lies outside the upper level.
template <typename Pixel, typename Widen>
Channels sumBlock(const D3DMipLevel& upper, uint32_t x, uint32_t y, Widen widen) {
  // Clamps to the last column or row, so a 1-pixel-wide upper level gives x0 = x1 = 0 and that
  // column is counted twice.
  const uint32_t x0 = 2 * x < upper.width ? 2 * x : upper.width - 1;
  const uint32_t y0 = 2 * y < upper.height ? 2 * y : upper.height - 1;
  const uint32_t x1 = x0 + 1 < upper.width ? x0 + 1 : x0;
  const uint32_t y1 = y0 + 1 < upper.height ? y0 + 1 : y0;
  Channels sum;
  for (uint32_t row : {y0, y1}) {
    for (uint32_t column : {x0, x1}) {
      Pixel pixel;
      // memcpy makes no alignment assumption about the pixel buffer; the row step is the level's
      // pitch, not width times pixel size.
      std::memcpy(&pixel, upper.pixels + size_t(row) * upper.pitch + size_t(column) * sizeof(Pixel),
                  sizeof(Pixel));
      const Channels c = widen(pixel);
      sum.a += c.a;
      sum.r += c.r;
      sum.g += c.g;
      sum.b += c.b;
    }
  }
  return sum;
}

template <typename Pixel, typename Widen, typename Pack>
void filterBlocks(const D3DMipLevel& upper, const D3DMipLevel& lower, Widen widen, Pack pack) {
  // An empty upper level leaves the lower level untouched.
  if (upper.width == 0 || upper.height == 0) return;
  for (uint32_t y = 0; y < lower.height; ++y) {
    for (uint32_t x = 0; x < lower.width; ++x) {
      Channels sum = sumBlock<Pixel>(upper, x, y, widen);
      // Integer division truncates: 255 + 255 + 255 + 254 = 1019 becomes 254.
      sum.a /= 4;
      sum.r /= 4;
      sum.g /= 4;
      sum.b /= 4;
      const Pixel pixel = pack(sum);
      std::memcpy(lower.pixels + size_t(y) * lower.pitch + size_t(x) * sizeof(Pixel), &pixel,
                  sizeof(Pixel));
    }
  }
}

}  // namespace

void boxFilter32(const D3DMipLevel& upper, const D3DMipLevel& lower) {
  filterBlocks<uint32_t>(
      upper, lower,
      [](uint32_t p) {
        return Channels{p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      },
      [](const Channels& c) { return uint32_t((c.a << 24) | (c.r << 16) | (c.g << 8) | c.b); });
}

void boxFilter16(const D3DMipLevel& upper, const D3DMipLevel& lower, bool a1r5g5b5) {
  if (a1r5g5b5) {
    // Repeats the top bits in the low ones so 31 maps to 255 and 0 to 0.
    auto widen5 = [](uint32_t c) { return (c << 3) | (c >> 2); };
    filterBlocks<uint16_t>(
        upper, lower,
        [&](uint16_t p) {
          return Channels{(p & 0x8000) ? 255u : 0u, widen5((p >> 10) & 0x1F),
                          widen5((p >> 5) & 0x1F), widen5(p & 0x1F)};
        },
        [](const Channels& c) {
          // The alpha bit survives only if the averaged alpha has bit 7 set: three set pixels give
          // 765 / 4 = 191 (set), two give 510 / 4 = 127 (clear).
          return uint16_t(((c.a & 0x80) << 8) | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) |
                          (c.b >> 3));
        });
    return;
  }
  filterBlocks<uint16_t>(
      upper, lower,
      [](uint16_t p) {
        // Shifts without bit repetition, so full red becomes 248; alpha is a constant 255 that the
        // packer drops.
        return Channels{255u, uint32_t((p >> 11) & 0x1F) << 3, uint32_t((p >> 5) & 0x3F) << 2,
                        uint32_t(p & 0x1F) << 3};
      },
      [](const Channels& c) {
        return uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
      });
}

}  // namespace yvo
