#include "platform/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace yvo {
namespace platform {
namespace {

struct ConversionCase {
  const char* name;
  std::u16string wide;
  std::string utf8;
};

// Pairs that convert into each other in both directions.
const ConversionCase kBothWays[] = {
    {"empty", u"", ""},
    {"ascii", u"Dir/File.txt", "Dir/File.txt"},
    {"zero unit", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    {"two-byte", u"\u00E9\u07FF", "\xC3\xA9\xDF\xBF"},
    {"three-byte", u"\u0800\u20AC\uFF7F", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBD\xBF"},
    {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
    {"highest pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {"lone high", u"a\xD800z", "a\xED\xA0\x80z"},
    {"lone low", u"\xDC00", "\xED\xB0\x80"},
    {"low then high", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
    {"raw bytes", u"\xFF80\xFFE9\xFFFF", "\x80\xE9\xFF"},
};

TEST(TextConversionTest, ConvertsBothWays) {
  for (const ConversionCase& c : kBothWays) {
    EXPECT_EQ(toUtf8(c.wide), c.utf8) << c.name;
    EXPECT_EQ(fromUtf8(c.utf8), c.wide) << c.name;
  }
}

// Bytes that are not well-formed UTF-8 become U+FF00 + byte, one unit per byte.
const ConversionCase kInvalidUtf8[] = {
    {"stray continuation", u"a\xFF80z", "a\x80z"},
    {"lead without continuation", u"\xFFC3z", "\xC3z"},
    {"cut off at the end", u"\xFFE2\xFF82", "\xE2\x82"},
    {"overlong slash", u"\xFFC0\xFFAF", "\xC0\xAF"},
    {"overlong three-byte", u"\xFFE0\xFF80\xFFAF", "\xE0\x80\xAF"},
    {"above U+10FFFF", u"\xFFF4\xFF90\xFF80\xFF80", "\xF4\x90\x80\x80"},
    {"invalid lead", u"\xFFF8\xFFFE", "\xF8\xFE"},
    {"encoded pair stays raw", u"\xFFED\xFFA0\xFF80\xDC00", "\xED\xA0\x80\xED\xB0\x80"},
    {"halfwidth range stays raw", u"\xFFEF\xFFBE\xFF80\xFFEF\xFFBF\xFFBD",
     "\xEF\xBE\x80\xEF\xBF\xBD"},
};

TEST(TextConversionTest, InvalidBytesBecomeRawUnitsAndComeBackUnchanged) {
  for (const ConversionCase& c : kInvalidUtf8) {
    EXPECT_EQ(fromUtf8(c.utf8), c.wide) << c.name;
    EXPECT_EQ(toUtf8(c.wide), c.utf8) << c.name;
  }
}

TEST(TextConversionTest, EveryByteStringRoundTrips) {
  // All one- and two-byte strings, plus each byte before a valid sequence.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(toUtf8(fromUtf8(bytes)), bytes) << a << " " << b;
    }
    const std::string withSequence = std::string(1, static_cast<char>(a)) + "\xE2\x82\xAC";
    ASSERT_EQ(toUtf8(fromUtf8(withSequence)), withSequence) << a;
  }
}

TEST(TextConversionTest, PairedSurrogatesOnlyWhenInOrder) {
  // A high surrogate at the very end has no partner and stays a lone unit.
  const std::u16string wide = u"\U0001F600\xD83D";
  const std::string utf8 = toUtf8(wide);
  EXPECT_EQ(utf8, "\xF0\x9F\x98\x80\xED\xA0\xBD");
  EXPECT_EQ(fromUtf8(utf8), wide);
}

TEST(TextConversionTest, PointerAndLengthForms) {
  EXPECT_EQ(toUtf8(nullptr, 3), "");
  EXPECT_EQ(fromUtf8(nullptr, 3), u"");
  const char16_t wide[] = u"abcdef";
  EXPECT_EQ(toUtf8(wide, 3), "abc");
  EXPECT_EQ(fromUtf8("\xC3\xA9xyz", 2), u"\u00E9");
  // A length that cuts a sequence leaves its first bytes raw instead of reading past it.
  EXPECT_EQ(fromUtf8("\xC3\xA9", 1), u"\xFFC3");
}

}  // namespace
}  // namespace platform
}  // namespace yvo
