/*
 * Checks the three scalar property values (int, bool and float). It covers how each parses narrow
 * and wide text and writes it back, how it blends a start and an end value into a separate output
 * value, and how it compares, clones and reads an XML element. Each blend test builds start, end
 * and out values, then checks both the returned flag and what out now holds.
 */
#include "engine/foundation/CPropertyDataNumeric.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/foundation/CPropertyDataString.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace {

// Parsing accepts leading blanks and a sign and stops at the first non-digit, so "3.9" gives 3 and
// "12abc" gives 12. Text with no leading digits gives 0, and out-of-range numbers are held at the
// int32 limits.
TEST(CPropertyDataIntTest, TextForms) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"42", 42},
      {" -17", -17},
      {"+5", 5},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"3.9", 3},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  auto value = CPropertyDataInt::create(1);
  for (const Case& c : cases) {
    value->fromString(c.text);
    EXPECT_EQ(value->getValue(), c.value) << c.text;
    // Resetting to 1 between the two reads proves that the wide read produced the value itself.
    // Otherwise a wide read that did nothing would still pass, because it would keep the narrow
    // result.
    value->setValue(1);
    value->fromWideString(WString(c.text));
    EXPECT_EQ(value->getValue(), c.value) << c.text;
  }
  // INT32_MIN is spelled as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  value->setValue(-2147483647 - 1);
  EXPECT_EQ(value->toString(), "-2147483648");
  EXPECT_TRUE(value->toWideString() == u"-2147483648");
}

// The step (end - start) * t is truncated toward zero before being added to start. So 10 -> 0 at
// 0.55 has a step of -5.5, which becomes -5 and gives 5, not 4. A t above 1 extrapolates (0 -> 10
// at 1.5 gives 15). Going from INT32_MAX toward INT32_MIN at t = 2 lands far below range and is
// held at INT32_MIN.
TEST(CPropertyDataIntTest, LinearStepsTruncateTowardZero) {
  struct Case {
    int32_t start, end;
    float t;
    int32_t result;
  };
  const Case cases[] = {
      {0, 10, 0.55f, 5},
      {0, -10, 0.55f, -5},
      {0, 10, 0.0f, 0},
      {0, 10, 1.0f, 10},
      {10, 0, 0.55f, 5},
      {0, 10, 1.5f, 15},
      {INT32_MIN, INT32_MAX, 1.0f, INT32_MAX},
      {INT32_MAX, INT32_MIN, 2.0f, INT32_MIN},
  };
  for (const Case& c : cases) {
    auto start = CPropertyDataInt::create(c.start);
    auto end = CPropertyDataInt::create(c.end);
    auto out = CPropertyDataInt::create(99);
    EXPECT_TRUE(start->interpolate(*end, *out, c.t));
    EXPECT_EQ(out->getValue(), c.result) << c.start << " -> " << c.end << " at " << c.t;
  }
}

TEST(CPropertyDataIntTest, EasedStepsAndUnknownCurves) {
  auto start = CPropertyDataInt::create(0);
  auto end = CPropertyDataInt::create(100);
  auto out = CPropertyDataInt::create(-1);
  // QuadIn squares t: at 0.5 the curve gives 0.25, and 0.25 * 100 = 25. Linear at 0.55 gives 55.
  EXPECT_TRUE(start->interpolateEased(*end, *out, 0.5f, EasingKind::QuadIn));
  EXPECT_EQ(out->getValue(), 25);
  EXPECT_TRUE(start->interpolateEased(*end, *out, 0.55f, EasingKind::Linear));
  EXPECT_EQ(out->getValue(), 55);
  // The eased value is truncated toward zero: -3.025 gives -3.
  auto down = CPropertyDataInt::create(-10);
  EXPECT_TRUE(start->interpolateEased(*down, *out, 0.55f, EasingKind::QuadIn));
  EXPECT_EQ(out->getValue(), -3);
  // No curve: the start value.
  EXPECT_TRUE(start->interpolateEased(*end, *out, 0.5f, static_cast<EasingKind>(31)));
  EXPECT_EQ(out->getValue(), 0);
}

// Only the exact lowercase text "true" reads as true. Other casings, "1", a trailing blank and
// empty text all read as false.
TEST(CPropertyDataBoolTest, OnlyExactTrueReadsTrue) {
  struct Case {
    const char* text;
    bool value;
  };
  const Case cases[] = {{"true", true},   {"True", false}, {"TRUE", false}, {"1", false},
                        {"true ", false}, {"", false},     {"false", false}};
  auto value = CPropertyDataBool::create(true);
  for (const Case& c : cases) {
    value->fromWideString(WString(c.text));
    EXPECT_EQ(value->getValue(), c.value) << c.text;
  }
  value->setValue(true);
  EXPECT_EQ(value->toString(), "true");
  value->setValue(false);
  EXPECT_TRUE(value->toWideString() == u"false");
}

// Out takes the end value only at t exactly 1.0. Any other t, including 0.999 and 1.5, gives the
// start value. The result reports whether out changed: the second call at 1.0 returns false
// because out is already true, and 0.5 returns true because it flips out back to false.
TEST(CPropertyDataBoolTest, SwitchesOnlyAtOneAndReportsAChange) {
  auto start = CPropertyDataBool::create(false);
  auto end = CPropertyDataBool::create(true);
  auto out = CPropertyDataBool::create(false);
  EXPECT_FALSE(start->interpolate(*end, *out, 0.999f));
  EXPECT_FALSE(out->getValue());
  EXPECT_FALSE(start->interpolate(*end, *out, 1.5f));
  EXPECT_FALSE(out->getValue());
  EXPECT_TRUE(start->interpolate(*end, *out, 1.0f));
  EXPECT_TRUE(out->getValue());
  EXPECT_FALSE(start->interpolate(*end, *out, 1.0f));
  EXPECT_TRUE(start->interpolate(*end, *out, 0.5f));
  EXPECT_FALSE(out->getValue());
  // Eased is the same switch.
  EXPECT_TRUE(start->interpolateEased(*end, *out, 1.0f, EasingKind::BounceOut));
  EXPECT_TRUE(out->getValue());
}

// The text form has six decimals. Parsing accepts an exponent and stops at trailing junk
// ("-2.5e1x" gives -25), and text with no number gives 0.
TEST(CPropertyDataFloatTest, TextFormsAndInterpolation) {
  auto value = CPropertyDataFloat::create(0.1f);
  EXPECT_EQ(value->toString(), "0.100000");
  value->fromString("-2.5e1x");
  EXPECT_EQ(value->getValue(), -25.0f);
  value->fromWideString(u"junk");
  EXPECT_EQ(value->getValue(), 0.0f);

  auto start = CPropertyDataFloat::create(1.0f);
  auto end = CPropertyDataFloat::create(3.0f);
  // 1 -> 3 at 0.25 gives 1 + 2 * 0.25 = 1.5. QuadIn at 0.5 also gives 1.5, because 0.5 squared is
  // 0.25. An unknown curve falls back to the start value 1.0 and still reports true.
  EXPECT_TRUE(start->interpolate(*end, *value, 0.25f));
  EXPECT_EQ(value->getValue(), 1.5f);
  EXPECT_TRUE(start->interpolateEased(*end, *value, 0.5f, EasingKind::QuadIn));
  EXPECT_EQ(value->getValue(), 1.5f);
  EXPECT_TRUE(start->interpolateEased(*end, *value, 0.5f, static_cast<EasingKind>(200)));
  EXPECT_EQ(value->getValue(), 1.0f);
}

TEST(CPropertyDataNumericTest, EqualityCloneAndOtherKinds) {
  auto one = CPropertyDataInt::create(1);
  PropertyPointer copy = one->clone();
  EXPECT_NE(copy.get(), one.get());
  // The clone is a separate object, and copy holds its only reference.
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_TRUE(one->equals(*copy));
  EXPECT_FALSE(one->equals(*CPropertyDataInt::create(2)));
  EXPECT_TRUE(CPropertyDataBool::create(true)->equals(*CPropertyDataBool::create(true)->clone()));
  EXPECT_TRUE(CPropertyDataFloat::create(0.5f)->equals(*CPropertyDataFloat::create(0.5f)));
  // Float equality is exact: 0.5 and 0.50001 are unequal.
  EXPECT_FALSE(CPropertyDataFloat::create(0.5f)->equals(*CPropertyDataFloat::create(0.50001f)));

  // Values of another kind neither compare equal nor blend: out stays as it was.
  auto text = CPropertyDataString::create(String("1"));
  EXPECT_FALSE(one->equals(*text));
  auto out = CPropertyDataInt::create(7);
  EXPECT_FALSE(one->interpolate(*text, *out, 1.0f));
  // A mismatched kind in either the end or the out position makes the blend return false. The
  // string value is left untouched, as the later check shows.
  EXPECT_FALSE(one->interpolate(*one, *text, 1.0f));
  EXPECT_FALSE(one->interpolateEased(*text, *out, 1.0f, EasingKind::Linear));
  EXPECT_EQ(out->getValue(), 7);
  EXPECT_EQ(text->toString(), "1");
}

// An element with no Value attribute sets each value to zero or false, whatever it held before.
// All three values read the same element through one reader.
TEST(CPropertyDataNumericTest, AnElementWithoutValueReadsZero) {
  CXmlStreamReader* reader = testing::readerOnFirstElement("<int Name=\"A\" />");
  auto integer = CPropertyDataInt::create(5);
  auto flag = CPropertyDataBool::create(true);
  auto number = CPropertyDataFloat::create(5.0f);
  integer->readXml(*reader);
  flag->readXml(*reader);
  number->readXml(*reader);
  reader->release();
  EXPECT_EQ(integer->getValue(), 0);
  EXPECT_FALSE(flag->getValue());
  EXPECT_EQ(number->getValue(), 0.0f);
}

}  // namespace
}  // namespace yvo
