/*
 * Checks the narrow and wide string values and the wide-string array value. It covers conversion
 * between the two text widths, building a value from an interned name id, interpolation that
 * copies the target from t = 1 on, and XML reading and writing of the array as child elements.
 */
#include "engine/foundation/CPropertyDataString.h"

#include <gtest/gtest.h>

#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace {

using testing::readerOnFirstElement;
using testing::writtenText;

TEST(CPropertyDataStringTest, NarrowAndWideForms) {
  auto narrow = CPropertyDataString::create(String("Abc\xE9"));
  // Narrow text is widened char by char as signed, so a byte with the high bit set comes back with
  // 0xFF in its upper byte.
  EXPECT_TRUE(narrow->toWideString() == u"Abc\uFFE9");
  // Wide to narrow keeps only the low byte of each unit, so U+0141 becomes 0x41, 'A'.
  narrow->fromWideString(u"x\u0141y");
  EXPECT_EQ(narrow->getValue(), "xAy");

  auto wide = CPropertyDataStringW::create(WString(u"\u0141\u00E9"));
  EXPECT_EQ(wide->toString(), "A\xE9");
  wide->fromString("\xE9z");
  EXPECT_TRUE(wide->getValue() == u"\uFFE9z");
  wide->fromWideString(u"\u0141");
  EXPECT_TRUE(wide->getValue() == u"\u0141");

  const int32_t id = NameRegistry::intern("CPropertyDataStringTestName");
  // create(id) looks up the interned text, and id -1 gives empty text. getPropertyNameId recovers
  // the id from the value.
  EXPECT_EQ(CPropertyDataString::create(id)->getValue(), "CPropertyDataStringTestName");
  EXPECT_TRUE(CPropertyDataString::create(-1)->getValue().empty());
  EXPECT_EQ(getPropertyNameId(CPropertyDataString::create(id).get()), id);
}

TEST(CPropertyDataStringTest, TextsCopyTheTargetFromOneOnAndReportIt) {
  auto start = CPropertyDataString::create(String("start"));
  auto end = CPropertyDataString::create(String("end"));
  auto out = CPropertyDataString::create(String("out"));
  // Below t = 1 out is left untouched: it keeps "out" and does not take the start value. From t =
  // 1 on it copies the target, so 1.2 also copies, unlike the bool value at 1.5.
  EXPECT_FALSE(start->interpolate(*end, *out, 0.5f));
  EXPECT_EQ(out->getValue(), "out");
  EXPECT_TRUE(start->interpolate(*end, *out, 1.2f));
  EXPECT_EQ(out->getValue(), "end");
  EXPECT_TRUE(start->interpolateEased(*end, *out, 1.0f, EasingKind::QuadIn));

  auto wstart = CPropertyDataStringW::create(u"a");
  auto wend = CPropertyDataStringW::create(u"b");
  auto wout = CPropertyDataStringW::create(u"c");
  EXPECT_FALSE(wstart->interpolate(*wend, *wout, 0.99f));
  EXPECT_TRUE(wout->getValue() == u"c");
  EXPECT_TRUE(wstart->interpolate(*wend, *wout, 1.0f));
  EXPECT_TRUE(wout->equals(*wend));
  EXPECT_FALSE(wout->equals(*wstart));
  // A wide value never equals a narrow one, even though the types are related.
  EXPECT_FALSE(wout->equals(*end));
}

// Builds a wide-string array from a list of wide literals.
Array<WString> texts(std::initializer_list<const char16_t*> items) {
  Array<WString> result;
  for (const char16_t* item : items) result.append(item);
  return result;
}

TEST(CPropertyDataStringWArrayTest, EqualityCopiesAndNoText) {
  auto a = CPropertyDataStringWArray::create(texts({u"x", u"y"}));
  EXPECT_TRUE(a->equals(*a->clone()));
  EXPECT_FALSE(a->equals(*CPropertyDataStringWArray::create(texts({u"x"}))));
  EXPECT_FALSE(a->equals(*CPropertyDataStringWArray::create(texts({u"x", u"z"}))));
  // The array has no text form: toString is empty and text input is ignored.
  EXPECT_TRUE(a->toString().empty());
  a->fromWideString(u"ignored");
  EXPECT_EQ(a->getValue().size(), 2u);

  auto out = CPropertyDataStringWArray::create(texts({}));
  // Like the single strings, the whole array is copied only from t = 1 on.
  EXPECT_FALSE(a->interpolate(*a, *out, 0.5f));
  EXPECT_TRUE(out->getValue().empty());
  EXPECT_TRUE(a->interpolate(*a, *out, 1.0f));
  EXPECT_TRUE(out->equals(*a));

  // Returns a copy of the array, or an empty array for null or for a value of another kind.
  const Array<WString> copy = getPropertyStringWArray(a.get());
  EXPECT_EQ(copy.size(), 2u);
  EXPECT_TRUE(getPropertyStringWArray(nullptr).empty());
  EXPECT_TRUE(getPropertyStringWArray(CPropertyDataStringW::create(u"x").get()).empty());
}

TEST(CPropertyDataStringWArrayTest, ReadsTheFirstAttributeOfEveryStringwChild) {
  // Takes the first attribute of each stringw child, whatever its name, so "Text" wins over
  // "Value". Other child elements are skipped, an attribute-less stringw adds an empty string, the
  // old contents are replaced, and reading stops at the array's end tag without touching the
  // following sibling.
  CXmlStreamReader* reader = readerOnFirstElement(
      "<stringwArray Name=\"L\">"
      "<stringw Value=\"one\" />"
      "<stringw Text=\"two\" Value=\"no\" />"
      "<other Value=\"skip\" />"
      "<stringw />"
      "</stringwArray>"
      "<stringw Value=\"after\" />");
  auto value = CPropertyDataStringWArray::create(texts({u"old"}));
  value->readXml(*reader);
  ASSERT_EQ(value->getValue().size(), 3u);
  EXPECT_TRUE(value->getValue()[0] == u"one");
  EXPECT_TRUE(value->getValue()[1] == u"two");
  EXPECT_TRUE(value->getValue()[2].empty());
  // The reader stands on the element's end.
  EXPECT_EQ(reader->nodeKind(), XmlNodeKind::ElementEnd);
  reader->release();

  // A self-closing array element leaves the value empty.
  reader = readerOnFirstElement("<stringwArray Name=\"L\" /><stringw Value=\"after\" />");
  value->readXml(*reader);
  EXPECT_TRUE(value->getValue().empty());
  reader->release();
}

TEST(CPropertyDataStringWArrayTest, WritesOneStringwPerText) {
  auto value = CPropertyDataStringWArray::create(texts({u"a<b", u""}));
  // Values are escaped ('<' becomes &lt;). An empty array still writes its start and end tags on
  // separate lines.
  EXPECT_EQ(writtenText([&](IXmlStreamWriter& w) { value->writeXml(w, "Lines"); }),
            "<stringwArray Name=\"Lines\">\r\n"
            "\t<stringw Value=\"a&lt;b\" />\r\n"
            "\t<stringw Value=\"\" />\r\n"
            "</stringwArray>");
  auto empty = CPropertyDataStringWArray::create(texts({}));
  EXPECT_EQ(writtenText([&](IXmlStreamWriter& w) { empty->writeXml(w, "E"); }),
            "<stringwArray Name=\"E\">\r\n</stringwArray>");
}

}  // namespace
}  // namespace yvo
