/*
 * Tests the number readers and writers; every reader gets narrow text and its char16_t widening,
 * and both must agree on value and on units consumed. The basic readers, parseFloat, parseDigits,
 * parseInt and parseHex, return a pointer just past what they read and give 0 for null text. The
 * compound readers, parseFloat4, the vector readers, parseIntPair and parseIntList, skip anything
 * that cannot start a number and fill their slots in order. parseIntProperty skips leading
 * whitespace, saturates to the full int32_t range and narrows wide text first. The writers use
 * decimal, six-place floats, eight lowercase hex digits and semicolons between components, and the
 * last test reads their output back.
 */
#include "engine/foundation/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace yvo {
namespace {

// Every reader is checked on the narrow text and on its widened twin.
std::u16string widen(const char* text) {
  // Each byte becomes one unit of the same value, so the consumed counts carry over one to one.
  std::u16string wide;
  for (const char* p = text; *p != 0; ++p) wide.push_back(static_cast<char16_t>(*p));
  return wide;
}

struct FloatCase {
  const char* text;
  float value;
  int consumed;
};

TEST(NumberText, ParseFloat) {
  // A lone 'e' is still consumed ("1e" takes two), a leading '+' is refused, the exponent may
  // carry a sign, overflow gives infinity, underflow gives 0, and zero times any exponent stays 0.
  const FloatCase cases[] = {
      {"12.5e-1", 1.25f, 7},
      {"abc", 0.0f, 0},
      {"", 0.0f, 0},
      {".5", 0.5f, 2},
      {"5.", 5.0f, 2},
      {"-0.25e1", -2.5f, 7},
      {"1e", 1.0f, 2},
      {"1E2", 100.0f, 3},
      {"1e+2x", 100.0f, 4},
      {"+5", 0.0f, 0},
      {"3.25;4", 3.25f, 4},
      {".000000000000000000001", 1e-21f, 22},
      {"0.1", 0.1f, 3},
      {"123456789", 123456789.0f, 9},
      {"4294967295", 4294967295.0f, 10},
      {"0e400", 0.0f, 5},
      {"0.0e999999999999", 0.0f, 14},
      {"1e400", INFINITY, 5},
      {"-1e400", -INFINITY, 6},
      {"1e-400", 0.0f, 6},
  };
  for (const FloatCase& c : cases) {
    // Preset to -1, so a case that expects 0 proves the reader wrote the value.
    float value = -1.0f;
    const char* end = parseFloat(c.text, &value);
    EXPECT_EQ(c.value, value) << c.text;
    EXPECT_EQ(c.consumed, end - c.text) << c.text;

    const std::u16string wide = widen(c.text);
    float wideValue = -1.0f;
    const char16_t* wideEnd = parseFloat(wide.c_str(), &wideValue);
    EXPECT_EQ(c.value, wideValue) << c.text;
    EXPECT_EQ(c.consumed, wideEnd - wide.c_str()) << c.text;
  }
}

TEST(NumberText, ParseFloatSignsAndNull) {
  float value = 1.0f;
  const char* text = "--5";
  // Only the first '-' is taken; nothing follows it, so the value is negative zero.
  EXPECT_EQ(text + 1, parseFloat(text, &value));
  EXPECT_EQ(0.0f, value);
  EXPECT_TRUE(std::signbit(value));

  value = 1.0f;
  // Null text returns null and still sets the value to 0.
  EXPECT_EQ(nullptr, parseFloat(static_cast<const char*>(nullptr), &value));
  EXPECT_EQ(0.0f, value);
  value = 1.0f;
  EXPECT_EQ(nullptr, parseFloat(static_cast<const char16_t*>(nullptr), &value));
  EXPECT_EQ(0.0f, value);

  // The exponent of a zero cannot turn it into NaN, whatever its sign.
  parseFloat("-0e999", &value);
  EXPECT_FALSE(std::isnan(value));
  EXPECT_EQ(0.0f, value);
}

TEST(NumberText, ParseFloatLongFractions) {
  // Forty-five nines after the point: below one, not infinite.
  std::string nines = "0.";
  nines.append(45, '9');
  nines.append(";7");
  float value = 0.0f;
  const char* end = parseFloat(nines.c_str(), &value);
  // Forty-five nines round to 1.0f, and reading stops at the ';'.
  EXPECT_FLOAT_EQ(1.0f, value);
  EXPECT_STREQ(";7", end);

  std::string digits = "2.";
  digits.append(40, '1');
  parseFloat(digits.c_str(), &value);
  // Forty fraction digits do not lose the leading 2.1111111.
  EXPECT_FLOAT_EQ(2.1111111f, value);

  // Forty digits overflow to infinity; a vanishing exponent then gives 0 rather than NaN.
  std::string huge = "1";
  huge.append(39, '0');
  huge.append("e-999");
  end = parseFloat(huge.c_str(), &value);
  EXPECT_EQ(0.0f, value);
  // The end pointer lands after the whole text, exponent included.
  EXPECT_EQ(huge.c_str() + huge.size(), end);
}

TEST(NumberText, ParseDigits) {
  struct Case {
    const char* text;
    float value;
    int consumed;
  };
  // Only unsigned digits: '-' is refused. The float result holds values above the uint32_t range,
  // and the long text stops after 40 digits, already infinite.
  const Case cases[] = {
      {"0", 0.0f, 1},
      {"42x", 42.0f, 2},
      {"x", 0.0f, 0},
      {"-1", 0.0f, 0},
      {"4294967189", 4294967189.0f, 10},
      {"42949671890", 42949671890.0f, 11},
      {"1000000000000000000000000000000000000000000", INFINITY, 40},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(c.value, parseDigits(c.text, &end)) << c.text;
    EXPECT_EQ(c.consumed, end - c.text) << c.text;
    const std::u16string wide = widen(c.text);
    const char16_t* wideEnd = nullptr;
    EXPECT_EQ(c.value, parseDigits(wide.c_str(), &wideEnd)) << c.text;
    EXPECT_EQ(c.consumed, wideEnd - wide.c_str()) << c.text;
  }
  const char* untouched = "x";
  // Null text returns 0 and leaves the end pointer untouched.
  EXPECT_EQ(0.0f, parseDigits(static_cast<const char*>(nullptr), &untouched));
  EXPECT_STREQ("x", untouched);
}

TEST(NumberText, ParseInt) {
  struct Case {
    const char* text;
    int32_t value;
    int consumed;
  };
  // One optional sign, at most ten digits, and saturation to plus or minus 2147483647, so
  // -2147483648 also comes back as -2147483647. A bare "-" consumes the sign, while a leading
  // space is refused.
  const Case cases[] = {
      {"+12", 12, 3},
      {"-7x", -7, 2},
      {"99999999999", 2147483647, 10},
      {"-99999999999", -2147483647, 11},
      {"2147483647", 2147483647, 10},
      {"-2147483648", -2147483647, 11},
      {"2147483648", 2147483647, 10},
      {"0", 0, 1},
      {"", 0, 0},
      {"x", 0, 0},
      {"-", 0, 1},
      {"+-1", 0, 1},
      {" 5", 0, 0},
      {"0012", 12, 4},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(c.value, parseInt(c.text, &end)) << c.text;
    EXPECT_EQ(c.consumed, end - c.text) << c.text;
    const std::u16string wide = widen(c.text);
    const char16_t* wideEnd = nullptr;
    EXPECT_EQ(c.value, parseInt(wide.c_str(), &wideEnd)) << c.text;
    EXPECT_EQ(c.consumed, wideEnd - wide.c_str()) << c.text;
  }
  const char16_t* untouched = u"x";
  EXPECT_EQ(0, parseInt(static_cast<const char16_t*>(nullptr), &untouched));
  EXPECT_EQ(u'x', *untouched);
  // The end pointer is optional.
  EXPECT_EQ(5, parseInt("5"));
}

TEST(NumberText, ParseHex) {
  struct Case {
    const char* text;
    uint32_t value;
    int consumed;
  };
  // Either letter case is read. A digit that would push the value past 32 bits is not consumed and
  // the result is 0xFFFFFFFF, but leading zeros do not count toward that limit. "0x1F" reads only
  // the "0".
  const Case cases[] = {
      {"ff8040c0", 0xFF8040C0u, 8},
      {"FF8040C0", 0xFF8040C0u, 8},
      {"123456789", 0xFFFFFFFFu, 8},
      {"00000000ff", 0xFFu, 10},
      {"0x1F", 0u, 1},
      {"", 0u, 0},
      {"g", 0u, 0},
      {"aBc;", 0xABCu, 3},
      {"fffffffff", 0xFFFFFFFFu, 8},
  };
  for (const Case& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(c.value, parseHex(c.text, &end)) << c.text;
    EXPECT_EQ(c.consumed, end - c.text) << c.text;
    const std::u16string wide = widen(c.text);
    const char16_t* wideEnd = nullptr;
    EXPECT_EQ(c.value, parseHex(wide.c_str(), &wideEnd)) << c.text;
    EXPECT_EQ(c.consumed, wideEnd - wide.c_str()) << c.text;
  }
  EXPECT_EQ(0u, parseHex(static_cast<const char*>(nullptr)));
  // A wide unit whose low byte is a digit is not a digit.
  EXPECT_EQ(0u, parseHex(u"\u0131"));
}

TEST(NumberText, ParseFloat4) {
  struct Case {
    const char* text;
    float values[4];
  };
  // A leading '.' is skipped as a separator, so ".5" gives 5. A '-' starts the next number, so
  // "5-3" gives 5 and -3, and a lone '-' gives 0. A '+' is skipped, and any slot left over is set
  // to 0.
  const Case cases[] = {
      {"1;2;3;4", {1, 2, 3, 4}},
      {"1, 2 (3 4) 5", {1, 2, 3, 4}},
      {"x=1 y=-2", {1, -2, 0, 0}},
      {"5-3", {5, -3, 0, 0}},
      {"-;7", {0, 7, 0, 0}},
      {".5", {5, 0, 0, 0}},
      {"+1", {1, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"0.5;0.25;1e1;2.5e-1", {0.5f, 0.25f, 10, 0.25f}},
  };
  for (const Case& c : cases) {
    float narrow[4] = {9, 9, 9, 9};
    parseFloat4(c.text, narrow);
    float wide[4] = {9, 9, 9, 9};
    parseFloat4(widen(c.text).c_str(), wide);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(c.values[i], narrow[i]) << c.text << " [" << i << "]";
      EXPECT_EQ(c.values[i], wide[i]) << c.text << " [" << i << "]";
    }
  }
  float values[4] = {9, 9, 9, 9};
  parseFloat4(static_cast<const char*>(nullptr), values);
  // Null text sets all four slots to 0.
  for (float v : values) EXPECT_EQ(0.0f, v);
}

TEST(NumberText, ParseVectors) {
  struct Case {
    const char* text;
    Vector3d value;
  };
  // The same skipping rules apply: a fourth number is ignored, and the 2d reader keeps the first
  // two.
  const Case cases[] = {
      {"1;2", {1, 2, 0}},     {"1, 2", {1, 2, 0}},
      {"(1 2)", {1, 2, 0}},   {"x=1 y=2", {1, 2, 0}},
      {"5-3", {5, -3, 0}},    {"-;4;5", {0, 4, 5}},
      {".5;1", {5, 1, 0}},    {"", {0, 0, 0}},
      {"1;2;3;4", {1, 2, 3}}, {"1.5e1 -2.5 0.125", {15, -2.5f, 0.125f}},
  };
  for (const Case& c : cases) {
    const std::u16string wide = widen(c.text);
    EXPECT_EQ(c.value, parseVector3d(c.text)) << c.text;
    EXPECT_EQ(c.value, parseVector3d(wide.c_str())) << c.text;
    EXPECT_EQ(Vector2d(c.value.x, c.value.y), parseVector2d(c.text)) << c.text;
    EXPECT_EQ(Vector2d(c.value.x, c.value.y), parseVector2d(wide.c_str())) << c.text;
  }
  EXPECT_EQ(Vector2d(), parseVector2d(static_cast<const char16_t*>(nullptr)));
  EXPECT_EQ(Vector3d(), parseVector3d(static_cast<const char*>(nullptr)));
}

TEST(NumberText, ParseIntPair) {
  struct Case {
    const char* text;
    int32_t first;
    int32_t second;
  };
  // Values are read as floats, then truncated and saturated: 1.9 becomes 1, -2.9 becomes -2, and
  // 1e10 becomes INT_MAX. A missing second value is 0.
  const Case cases[] = {
      {"3;12", 3, 12},  {"1.9;-2.9", 1, -2}, {"7", 7, 0},
      {"", 0, 0},       {"a5 b6 c7", 5, 6},  {"1e10;-1e10", INT_MAX, INT_MIN},
      {"-0.5;x", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::make_pair(c.first, c.second), parseIntPair(c.text)) << c.text;
    EXPECT_EQ(std::make_pair(c.first, c.second), parseIntPair(widen(c.text).c_str())) << c.text;
  }
  EXPECT_EQ(std::make_pair(0, 0), parseIntPair(static_cast<const char16_t*>(nullptr)));
}

TEST(NumberText, ParseIntList) {
  struct Case {
    const char* text;
    std::vector<int32_t> values;
  };
  // Only numbers found are appended, so ";;;" and "x" add nothing, while each lone '-' adds a 0.
  // 1e400 reads as infinity and saturates to INT_MAX.
  const Case cases[] = {
      {"3;12", {3, 12}},
      {"", {}},
      {";;;", {}},
      {"1.9;-2.9;x;0", {1, -2, 0}},
      {"5-3", {5, -3}},
      {"-", {0}},
      {"- -", {0, 0}},
      {"a1b2c3d", {1, 2, 3}},
      {"1e10 -1e10 1e400", {INT_MAX, INT_MIN, INT_MAX}},
      {"12 345 6789 0 1 2 3 4 5 6 7 8 9", {12, 345, 6789, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    for (const Array<int32_t>& list : {parseIntList(c.text), parseIntList(widen(c.text).c_str())}) {
      EXPECT_EQ(c.values, std::vector<int32_t>(list.begin(), list.end())) << c.text;
    }
  }
  EXPECT_TRUE(parseIntList(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(parseIntList(static_cast<const char16_t*>(nullptr)).empty());
}

// The wide readers compare whole units: U+0131, U+012D, U+012E and U+0165 have the low bytes
// of "1", "-", "." and "e", and must read as ordinary separators, not as their narrowed bytes.
TEST(NumberText, WideReadersDoNotNarrowTheirUnits) {
  struct ScalarCase {
    const char16_t* text;
    float value;
    int consumed;
  };
  // "1" followed by U+012E reads 1 and stops at that unit, since it is not a '.'. "-" followed by
  // U+0131 consumes only the sign.
  const ScalarCase floats[] = {
      {u"\u0131", 0.0f, 0},   {u"\u012D5", 0.0f, 0}, {u"1\u012E5", 1.0f, 1},
      {u"2\u01652", 2.0f, 1}, {u"-\u0131", 0.0f, 1},
  };
  for (const ScalarCase& c : floats) {
    float value = -1.0f;
    EXPECT_EQ(c.consumed, parseFloat(c.text, &value) - c.text) << int(c.text[0]);
    EXPECT_EQ(c.value, value) << int(c.text[0]);
  }

  const char16_t* end = nullptr;
  const char16_t* digitLookAlike = u"\u0131";
  EXPECT_EQ(0, parseInt(digitLookAlike, &end));
  EXPECT_EQ(digitLookAlike, end);
  const char16_t* signLookAlike = u"\u012D7";
  EXPECT_EQ(0, parseInt(signLookAlike, &end));
  EXPECT_EQ(signLookAlike, end);
  EXPECT_EQ(0.0f, parseDigits(digitLookAlike, &end));
  EXPECT_EQ(digitLookAlike, end);

  // The look-alike unit is skipped, so 2 lands in x.
  EXPECT_EQ(Vector2d(2, 0), parseVector2d(u"\u0131;2"));
  EXPECT_EQ(Vector3d(3, 0, 0), parseVector3d(u"\u012D3"));
  float four[4];
  // U+012E splits 2 from 5 rather than acting as a decimal point.
  parseFloat4(u"\u0131 1 2\u012E5 3", four);
  EXPECT_EQ(1.0f, four[0]);
  EXPECT_EQ(2.0f, four[1]);
  EXPECT_EQ(5.0f, four[2]);
  EXPECT_EQ(3.0f, four[3]);
  // U+0133 is skipped, 4 fills the first slot and the missing second is 0.
  EXPECT_EQ(std::make_pair(4, 0), parseIntPair(u"\u0133 4"));
  const Array<int32_t> list = parseIntList(u"\u0131\u0132;7\u012D8");
  EXPECT_EQ((std::vector<int32_t>{7, 8}), std::vector<int32_t>(list.begin(), list.end()));
}

TEST(NumberText, ParseIntProperty) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Unlike parseInt, this covers the whole int32_t range, INT_MIN included, and saturates however
  // many digits follow. "- 5" gives 0 because a space follows the sign.
  const Case cases[] = {
      {"-99999999999", INT_MIN},
      {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"  \t\n+42xyz", 42},
      {"-17", -17},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"99999999999999999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, parseIntProperty(c.text)) << c.text;
    EXPECT_EQ(c.value, parseIntProperty(widen(c.text).c_str())) << c.text;
  }
  EXPECT_EQ(0, parseIntProperty(static_cast<const char*>(nullptr)));
  EXPECT_EQ(0, parseIntProperty(static_cast<const char16_t*>(nullptr)));
  // Wide text is narrowed first: U+0131 keeps its low byte, the digit 1.
  EXPECT_EQ(1, parseIntProperty(u"\u0131"));
}

TEST(NumberText, Writers) {
  EXPECT_STREQ("0", toString(int32_t{0}).c_str());
  EXPECT_STREQ("-2147483648", toString(int32_t{INT_MIN}).c_str());
  EXPECT_STREQ("4294967295", toString(uint32_t{UINT_MAX}).c_str());
  // Floats are written with six decimals and no exponent, so FLT_MAX comes out as all of its
  // integer digits.
  EXPECT_STREQ("0.100000", toString(0.1f).c_str());
  EXPECT_STREQ("-2.000000", toString(-2.0f).c_str());
  EXPECT_STREQ("1.500000", toString(1.5f).c_str());
  EXPECT_STREQ("340282346638528859811704183484516925440.000000", toString(FLT_MAX).c_str());
  EXPECT_STREQ("ff8040c0", toHexString(0xFF8040C0u).c_str());
  // Hex is padded to eight lowercase digits.
  EXPECT_STREQ("0000000a", toHexString(10u).c_str());
  EXPECT_TRUE(toWString(int32_t{-5}) == u"-5");
  EXPECT_TRUE(toWString(uint32_t{7}) == u"7");
  EXPECT_TRUE(toWString(0.25f) == u"0.250000");
  EXPECT_TRUE(toHexWString(0xABCDEFu) == u"00abcdef");

  const float rect[4] = {1.5f, -2.0f, 0.0f, 10.0f};
  EXPECT_STREQ("1.500000;-2.000000;0.000000;10.000000", float4ToString(rect).c_str());
  EXPECT_TRUE(float4ToWString(rect) == u"1.500000;-2.000000;0.000000;10.000000");
  EXPECT_STREQ("1.500000;-2.000000", toString(Vector2d(1.5f, -2.0f)).c_str());
  EXPECT_TRUE(toWString(Vector2d(1.5f, -2.0f)) == u"1.500000;-2.000000");
  EXPECT_STREQ("0.000000;1.000000;-0.500000", toString(Vector3d(0, 1, -0.5f)).c_str());
  EXPECT_TRUE(toWString(Vector3d(0, 1, -0.5f)) == u"0.000000;1.000000;-0.500000");

  char buffer[kNumberTextSize];
  // The count is the number of characters written, 11 for INT_MIN, and the buffer is also
  // zero-terminated, which STREQ relies on.
  EXPECT_EQ(11u, writeInt(buffer, INT_MIN));
  EXPECT_STREQ("-2147483648", buffer);
  EXPECT_EQ(8u, writeHex(buffer, 0));
  EXPECT_STREQ("00000000", buffer);
}

TEST(NumberText, WrittenNumbersReadBack) {
  // -INT_MAX rather than INT_MIN, because parseInt saturates negatives at -2147483647.
  const int32_t ints[] = {0, 1, -1, 123456, INT_MAX, -INT_MAX};
  for (int32_t v : ints) EXPECT_EQ(v, parseInt(toString(v).c_str()));
  const uint32_t hexes[] = {0u, 1u, 0xFF8040C0u, 0xFFFFFFFFu};
  for (uint32_t v : hexes) EXPECT_EQ(v, parseHex(toHexString(v).c_str()));
  const Vector3d v(0.5f, -2.25f, 1024.0f);
  EXPECT_EQ(v, parseVector3d(toWString(v).c_str()));
  EXPECT_EQ(Vector2d(-0.125f, 3.0f), parseVector2d(toString(Vector2d(-0.125f, 3.0f)).c_str()));
  // Each value is exact in binary and in six decimals, so the round trip can be compared exactly.
  const float floats[] = {0.5f, -2.25f, 1024.0f, 0.125f};
  for (float v : floats) {
    float back = 0.0f;
    parseFloat(toWString(v).c_str(), &back);
    EXPECT_EQ(v, back);
  }
}

}  // namespace
}  // namespace yvo
