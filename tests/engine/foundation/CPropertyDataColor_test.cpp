/*
 * Checks the color property values. The packed color reads and writes hex text, and the float
 * color reads and writes four components separated by semicolons. Both kinds are checked for
 * interpolation at the ends, the float color also at the middle, and both for equality, including
 * against a clone.
 */
#include "engine/foundation/CPropertyDataColor.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

TEST(CPropertyDataColorTest, HexTextReadsAnyCaseAndWritesLowerCase) {
  auto value = CPropertyDataColor::create(Color(0xFFFFFFFFu));
  EXPECT_EQ(value->toString(), "ffffffff");
  struct Case {
    const char16_t* text;
    uint32_t color;
  };
  // Hex text is read in any case. A short text fills only the low bits, empty or non-hex text
  // gives 0, and nine digits still give all ones.
  const Case cases[] = {
      {u"FF000080", 0xFF000080u},
      {u"ff000080", 0xFF000080u},
      {u"80", 0x80u},
      {u"", 0u},
      {u"xyz", 0u},
      {u"1FFFFFFFF", 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    value->fromWideString(c.text);
    EXPECT_EQ(value->getValue().color, c.color) << String(c.text).c_str();
  }
  value->fromString("FF000080");
  // Alpha is the top byte and blue the lowest, so 0xFF000080 gives 255 and 128.
  EXPECT_EQ(value->getValue().getAlpha(), 255u);
  EXPECT_EQ(value->getValue().getBlue(), 128u);
  EXPECT_EQ(value->toString(), "ff000080");
  EXPECT_TRUE(value->toWideString() == u"ff000080");
}

TEST(CPropertyDataColorTest, InterpolationRunsFromStartToTarget) {
  auto start = CPropertyDataColor::create(Color(0xFF000000u));
  auto end = CPropertyDataColor::create(Color(0x00FF80FFu));
  auto out = CPropertyDataColor::create(Color());
  EXPECT_TRUE(start->interpolate(*end, *out, 0.0f));
  EXPECT_EQ(out->getValue().color, 0xFF000000u);
  EXPECT_TRUE(start->interpolate(*end, *out, 1.0f));
  EXPECT_EQ(out->getValue().color, 0x00FF80FFu);
  // The eased result is expected to equal Color::interpolate called on the target toward the start
  // with 0.5.
  EXPECT_TRUE(start->interpolateEased(*end, *out, 0.5f, EasingKind::QuadIn));
  EXPECT_EQ(out->getValue(), end->getValue().interpolate(start->getValue(), 0.5f));
  EXPECT_TRUE(start->equals(*start->clone()));
  EXPECT_FALSE(start->equals(*end));
}

TEST(CPropertyDataColorfTest, FourComponentsInOrder) {
  auto value = CPropertyDataColorf::create(Colorf(0.5f, 0.25f, 1.0f, 0.75f));
  EXPECT_EQ(value->toString(), "0.500000;0.250000;1.000000;0.750000");
  // Missing components become 0, so a two-value text sets only red and green.
  value->fromWideString(u"1;0.5");
  EXPECT_EQ(value->getValue().r, 1.0f);
  EXPECT_EQ(value->getValue().g, 0.5f);
  EXPECT_EQ(value->getValue().b, 0.0f);
  EXPECT_EQ(value->getValue().a, 0.0f);
  value->fromString("0.1;0.2;0.3;0.4");
  EXPECT_EQ(value->getValue().a, 0.4f);
}

TEST(CPropertyDataColorfTest, InterpolationEndsExactlyAtBothEnds) {
  auto start = CPropertyDataColorf::create(Colorf(0.1f, 0.2f, 0.3f, 0.4f));
  auto end = CPropertyDataColorf::create(Colorf(0.9f, 0.7f, 0.0f, 1.0f));
  auto out = CPropertyDataColorf::create(Colorf());
  EXPECT_TRUE(start->interpolate(*end, *out, 0.0f));
  EXPECT_TRUE(out->equals(*start));
  EXPECT_TRUE(start->interpolate(*end, *out, 1.0f));
  EXPECT_TRUE(out->equals(*end));
  // Halfway between 0.1 and 0.9 is 0.5, and between 0.4 and 1.0 is 0.7; EXPECT_FLOAT_EQ allows for
  // rounding.
  EXPECT_TRUE(start->interpolate(*end, *out, 0.5f));
  EXPECT_FLOAT_EQ(out->getValue().r, 0.5f);
  EXPECT_FLOAT_EQ(out->getValue().a, 0.7f);
  // equals compares exactly, so an alpha of 0.41 differs from 0.4.
  EXPECT_FALSE(start->equals(*CPropertyDataColorf::create(Colorf(0.1f, 0.2f, 0.3f, 0.41f))));
}

}  // namespace
}  // namespace yvo
