/*
 * Tests Color, which packs alpha, red, green and blue into one 32-bit word with alpha in the top
 * byte. The tests cover packing, interpolation, modulation and reduction to a 1555 16-bit form,
 * plus conversion to and from Colorf. Note that the Color constructor takes (a, r, g, b) while
 * Colorf takes (r, g, b, a).
 */
#include "engine/foundation/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yvo {
namespace {

TEST(ColorTest, PacksTheLowByteOfEachChannel) {
  const Color c(128, 16, 32, 48);
  EXPECT_EQ(c.color, 0x80102030u);
  EXPECT_EQ(c.getAlpha(), 128u);
  EXPECT_EQ(c.getRed(), 16u);
  EXPECT_EQ(c.getGreen(), 32u);
  EXPECT_EQ(c.getBlue(), 48u);
  // Only each argument's low byte is kept: 0x1FF gives FF, 0x100 gives 00, 0x2AB gives AB, and
  // 0xFFFFFFFF gives FF.
  EXPECT_EQ(Color(0x1FF, 0x100, 0x2AB, 0xFFFFFFFF).color, 0xFF00ABFFu);
  EXPECT_EQ(Color(255, 255, 255, 255).color, 0xFFFFFFFFu);
}

// interpolate gives this color weight t and the other color weight 1 - t, truncating each channel.
// At t = 0.5, alpha is 255 * 0.5 = 127.5, which becomes 0x7F.
TEST(ColorTest, InterpolateWeighsThisByT) {
  const Color target(255, 0, 0, 255);
  const Color start(0, 0, 0, 0);
  struct Case {
    float t;
    uint32_t expected;
  };
  const Case cases[] = {
      {0.5f, 0x7F00007Fu},  // 127.5 truncated
      {0.0f, 0x00000000u},
      {1.0f, 0xFF0000FFu},
      {0.25f, 0x3F00003Fu},
  };
  for (const Case& c : cases) EXPECT_EQ(target.interpolate(start, c.t).color, c.expected) << c.t;
  // Halfway between 0x10 and 0x50 is 0x30, and the other channels follow the same way.
  EXPECT_EQ(Color(0x10, 0x20, 0x30, 0x40).interpolate(Color(0x50, 0x60, 0x70, 0x80), 0.5f).color,
            0x30405060u);
  // Outside [0, 1] only the low byte of each channel survives; nothing undefined.
  EXPECT_EQ(target.interpolate(start, 2.0f).color, 0xFE0000FEu);
  // At t = 2.0 alpha reaches 510 = 0x1FE, leaving 0xFE; a NaN weight gives 0 in every channel.
  EXPECT_EQ(target.interpolate(start, std::nanf("")).color, 0u);
}

// Each channel becomes the product divided by 255, truncated: 128 * 128 / 255 = 64.25 gives 64,
// 200 * 100 / 255 = 78.4 gives 78, and 1 * 254 / 255 gives 0. White leaves the other color
// unchanged.
TEST(ColorTest, ModulateScalesEachChannelBy255) {
  const Color white(0xFFFFFFFFu);
  const Color tint(128, 255, 128, 0);
  EXPECT_EQ(white.modulate(tint), tint);
  EXPECT_EQ(tint.modulate(white), tint);
  struct Case {
    uint32_t a, b, expected;
  };
  const Case cases[] = {{255, 255, 255}, {128, 255, 128}, {128, 128, 64},
                        {1, 254, 0},     {0, 255, 0},     {200, 100, 78}};
  for (const Case& c : cases) {
    EXPECT_EQ(Color(c.a, 0, 0, 0).modulate(Color(c.b, 0, 0, 0)).getAlpha(), c.expected)
        << c.a << " x " << c.b;
    EXPECT_EQ(Color(0, 0, c.a, 0).modulate(Color(0, 0, c.b, 0)).getGreen(), c.expected);
  }
}

TEST(ColorTest, PackTo1555KeepsTheTopBits) {
  struct Case {
    uint32_t argb;
    uint16_t expected;
  };
  // The top bit of alpha becomes bit 15 and the top five bits of red, green and blue fill the
  // rest. For 0x80FF0008, alpha gives 0x8000, red 0xFF >> 3 = 31 gives 0x7C00, and blue 0x08 >> 3
  // = 1 gives 0x0001, totalling 0xFC01. In 0x7F070707 every field falls below its kept bits.
  const Case cases[] = {
      {0xFFFFFFFFu, 0xFFFF}, {0x7F070707u, 0x0000}, {0x80000000u, 0x8000}, {0x00F80000u, 0x7C00},
      {0x0000F800u, 0x03E0}, {0x000000F8u, 0x001F}, {0x80FF0008u, 0xFC01},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Color(c.argb).packTo1555(), c.expected) << std::hex << c.argb;
}

TEST(ColorfTest, ToColorTruncatesEachComponent) {
  // Each component times 255 is truncated, so 0.5 becomes 0x7F; the arguments are in r, g, b, a
  // order.
  EXPECT_EQ(Colorf(1.0f, 0.5f, 0.0f, 1.0f).toColor().color, 0xFFFF7F00u);
  EXPECT_EQ(Colorf(0.0f, 0.0f, 1.0f, 0.5f).toColor().color, 0x7F0000FFu);
  // NaN red gives 0 and an alpha of 1e30 gives 0xFF.
  EXPECT_EQ(Colorf(std::nanf(""), 0.0f, 0.0f, 1e30f).toColor().color, 0xFF000000u);
}

TEST(ColorfTest, FromColorSplitsTheChannels) {
  // Each byte is divided by 255: 0xFF red gives 1, and 51 alpha gives 0.2.
  const Colorf c = Colorf::fromColor(Color(0x00FF0000u));
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_EQ(c.g, 0.0f);
  EXPECT_EQ(c.b, 0.0f);
  EXPECT_EQ(c.a, 0.0f);
  const Colorf d = Colorf::fromColor(Color(51, 102, 153, 204));
  EXPECT_NEAR(d.a, 0.2f, 1e-7f);
  EXPECT_NEAR(d.r, 0.4f, 1e-7f);
  EXPECT_NEAR(d.g, 0.6f, 1e-7f);
  EXPECT_NEAR(d.b, 0.8f, 1e-7f);
}

// Every byte value must come back unchanged through float and truncation, so the conversion must
// never land just below the original integer.
TEST(ColorfTest, EveryByteSurvivesARoundTrip) {
  for (uint32_t v = 0; v < 256; ++v) {
    const Color color(v, 255 - v, v, (v * 7) & 0xFF);
    EXPECT_EQ(Colorf::fromColor(color).toColor(), color) << v;
  }
}

}  // namespace
}  // namespace yvo
