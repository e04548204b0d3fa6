/*
 * Tests property values in two ways. The first test covers the kinds with a one-element XML form:
 * each is made through a CPropertyTypeRegistry, read from XML, and written back. The second covers
 * the free reader helpers, fed null, a matching kind and a mismatched kind.
 */
#include "engine/foundation/CPropertyData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CPropertyTypeRegistry.h"
#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace {

using testing::readerOnFirstElement;
using testing::writtenText;

// Positions a reader on the element, lets the value parse it, and releases the reader. The
// returned pointer refers to the same value passed in, and both callers discard it.
PropertyPointer readElement(CPropertyData& value, const std::string& element) {
  CXmlStreamReader* reader = readerOnFirstElement(element);
  value.readXml(*reader);
  reader->release();
  return PropertyPointer::retain(&value);
}

// The kinds with the one-element XML form: a sample is read from "Value" and written back in
// the same layout; an element without "Value" then empties the value.
TEST(CPropertyDataTest, OneElementFormsReadWriteAndEmpty) {
  CPropertyTypeRegistry registry;
  struct Case {
    const char* keyword;
    const char* sample;
    const char* empty;
  };
  // Each sample is in the exact form the writer produces, so the round trip can compare text byte
  // for byte. That means six decimals for floats, lowercase hex for colors, ';' between
  // components, and & escaped as &amp;. The third column is toString after an element with no
  // Value, for example "0" for int and "" for both string kinds.
  const Case cases[] = {
      {"int", "-42", "0"},
      {"bool", "true", "false"},
      {"float", "2.500000", "0.000000"},
      {"color", "ff000080", "00000000"},
      {"colorf", "0.500000;0.250000;1.000000;0.750000", "0.000000;0.000000;0.000000;0.000000"},
      {"vector2d", "1.500000;-2.000000", "0.000000;0.000000"},
      {"vector3d", "1.000000;2.000000;-3.000000", "0.000000;0.000000;0.000000"},
      {"rect", "4.000000;3.000000;2.000000;1.000000", "0.000000;0.000000;0.000000;0.000000"},
      {"string", "Button", ""},
      {"stringw", "Play &amp; win", ""},
  };
  for (const Case& c : cases) {
    const std::string keyword = c.keyword;
    const std::string element = "<" + keyword + " Name=\"Entry\" Value=\"" + c.sample + "\" />";
    // No content manager is given; ASSERT ends the test if a keyword is unknown.
    PropertyPointer value = registry.create(WString(c.keyword), nullptr);
    ASSERT_TRUE(value) << keyword;
    readElement(*value, element);
    // Comparing against the input fixes the attribute order (Name, then Value) and the
    // self-closing layout.
    EXPECT_EQ(writtenText([&](IXmlStreamWriter& w) { value->writeXml(w, "Entry"); }), element)
        << keyword;
    // The narrow and the wide text agree.
    EXPECT_EQ(String(value->toWideString().c_str()), value->toString()) << keyword;

    // Reading into the same value again must reset it, so the sample cannot linger.
    readElement(*value, "<" + keyword + " Name=\"Entry\" />");
    EXPECT_EQ(value->toString(), c.empty) << keyword;
  }
}

TEST(CPropertyDataTest, ReadersOverNullAndOtherKinds) {
  // On null, each helper gives an empty result: empty text, a name id of -1, and no clone.
  EXPECT_TRUE(getPropertyText(nullptr).empty());
  EXPECT_TRUE(getPropertyWideText(nullptr).empty());
  EXPECT_EQ(getPropertyNameId(nullptr), -1);
  EXPECT_FALSE(clonePropertyValue(nullptr));

  auto v3 = CPropertyDataVector3d::create(Vector3d(1.0f, 2.0f, 3.0f));
  auto v2 = CPropertyDataVector2d::create(Vector2d(1.0f, 2.0f));
  EXPECT_EQ(getPropertyVector3d(v3.get()), Vector3d(1.0f, 2.0f, 3.0f));
  // A two-component vector asked for as Vector3d gives the default Vector3d, not (1, 2, 0).
  EXPECT_EQ(getPropertyVector3d(v2.get()), Vector3d());
  EXPECT_EQ(getPropertyVector3d(nullptr), Vector3d());

  auto number = CPropertyDataInt::create(12);
  EXPECT_EQ(getPropertyText(number.get()), "12");
  EXPECT_TRUE(getPropertyWideText(number.get()) == u"12");
  // Any kind's text interns as a name.
  EXPECT_EQ(getPropertyNameId(number.get()), NameRegistry::intern("12"));

  // The clone is a separate object whose value compares equal.
  PropertyPointer copy = clonePropertyValue(v3.get());
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), v3.get());
  EXPECT_TRUE(copy->equals(*v3));
}

}  // namespace
}  // namespace yvo
