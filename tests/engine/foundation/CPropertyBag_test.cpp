/*
 * Checks the property bag, an ordered list of named, typed values that reads from and writes to
 * XML. The fixture's fake content manager registers a font, a texture and a sound, so resource
 * entries read by path resolve to those objects, and it records each request. The helpers read a
 * document's first element into a bag and capture what a bag writes. This lets the main test read
 * a sample holding every keyword and compare the written text with it. Other tests cover duplicate
 * names, replacement, defaults for typed reads, the element-name check, unknown and nameless
 * elements, truncated input, writing options and deep cloning.
 */
#include "engine/foundation/CPropertyBag.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataProperties.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "tests/support/FakeContentManager.h"

namespace yvo {
namespace {

using testing::FakeContentManager;
using testing::FakeFont;
using testing::FakeSound;
using testing::readerOnFirstElement;
using testing::writtenText;

// Captures the text a bag writes and fails the test if writeXml reports false.
std::string written(const CPropertyBag& bag) {
  return writtenText([&](IXmlStreamWriter& writer) { EXPECT_TRUE(bag.writeXml(&writer)); });
}

// Reads the document's first element into the bag; the reader's result.
bool readInto(CPropertyBag& bag, const std::string& text, bool checkName = true,
              const WString& elementName = WString::emptyString()) {
  // The reader starts on the document's first element; with the defaults the bag accepts only an
  // element named Properties, as the tests below show.
  CXmlStreamReader* reader = readerOnFirstElement(text);
  const bool result = bag.readXml(reader, checkName, elementName);
  reader->release();
  return result;
}

// One entry of each keyword, in the layout the bag writes.
const char kEveryKind[] =
    "<Properties>\r\n"
    "\t<bool Name=\"Visible\" Value=\"true\" />\r\n"
    "\t<int Name=\"Count\" Value=\"-3\" />\r\n"
    "\t<float Name=\"Speed\" Value=\"1.500000\" />\r\n"
    "\t<color Name=\"Tint\" Value=\"ff000080\" />\r\n"
    "\t<colorf Name=\"Glow\" Value=\"0.500000;0.250000;1.000000;0.750000\" />\r\n"
    "\t<vector2d Name=\"Position\" Value=\"10.000000;-20.500000\" />\r\n"
    "\t<vector3d Name=\"Scale\" Value=\"1.000000;2.000000;3.000000\" />\r\n"
    "\t<rect Name=\"Bounds\" Value=\"4.000000;3.000000;2.000000;1.000000\" />\r\n"
    "\t<string Name=\"Template\" Value=\"Button\" />\r\n"
    "\t<stringw Name=\"Caption\" Value=\"Play &amp; win\" />\r\n"
    "\t<stringwArray Name=\"Lines\">\r\n"
    "\t\t<stringw Value=\"one\" />\r\n"
    "\t\t<stringw Value=\"two\" />\r\n"
    "\t</stringwArray>\r\n"
    "\t<font Name=\"Font\" Value=\"fonts/Main.xml\" />\r\n"
    "\t<atlasTexture Name=\"Image\" Value=\"images/walk0003.png\" />\r\n"
    "\t<sound Name=\"Click\" Value=\"sounds/click.ogg\" />\r\n"
    "\t<properties Name=\"Nested\">\r\n"
    "\t\t<int Name=\"Depth\" Value=\"2\" />\r\n"
    "\t</properties>\r\n"
    "</Properties>\r\n";

class CPropertyBagTest : public ::testing::Test {
 protected:
  // The fixture builds the manager and releases it in the destructor; the three resources are
  // registered under the paths the sample document uses.
  CPropertyBagTest() : manager_(new FakeContentManager()) {
    font_ = manager_->add<FakeFont>(u"fonts/Main.xml");
    texture_ = manager_->add<CAtlasTexture>(u"images/walk0003.png");
    sound_ = manager_->add<FakeSound>(u"sounds/click.ogg");
  }
  ~CPropertyBagTest() override { manager_->release(); }

  FakeContentManager* manager_;
  FakeFont* font_;
  CAtlasTexture* texture_;
  FakeSound* sound_;
};

TEST_F(CPropertyBagTest, EveryKindReadsAndWritesBackUnchanged) {
  // adopt takes over the new bag's initial reference, so no extra release is needed.
  auto bag = RefPointer<CPropertyBag>::adopt(new CPropertyBag(manager_));
  ASSERT_TRUE(readInto(*bag, kEveryKind));
  // Fifteen top-level entries: Depth belongs to the nested bag and the two stringw items to the
  // array, so neither counts here.
  ASSERT_EQ(bag->getCount(), 15u);

  EXPECT_TRUE(bag->getBool("Visible"));
  EXPECT_EQ(bag->getInt("Count"), -3);
  EXPECT_EQ(bag->getFloat("Speed"), 1.5f);
  // The text ff000080 reads back as 0xFF000080, and the colorf alpha is its fourth component,
  // 0.75.
  EXPECT_EQ(kind_cast<CPropertyDataColor>(bag->get("Tint").get())->getValue().color, 0xFF000080u);
  EXPECT_EQ(kind_cast<CPropertyDataColorf>(bag->get("Glow").get())->getValue().a, 0.75f);
  EXPECT_EQ(kind_cast<CPropertyDataVector2d>(bag->get("Position").get())->getValue(),
            Vector2d(10.0f, -20.5f));
  EXPECT_EQ(getPropertyVector3d(bag->get("Scale").get()), Vector3d(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(kind_cast<CPropertyDataRect>(bag->get("Bounds").get())->getValues()[0], 4.0f);
  EXPECT_EQ(bag->getString("Template"), "Button");
  EXPECT_TRUE(bag->getStringW("Caption") == u"Play & win");
  const Array<WString> lines = getPropertyStringWArray(bag->get("Lines").get());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1] == u"two");
  EXPECT_EQ(kind_cast<CPropertyDataFont>(bag->get("Font").get())->getValue(), font_);
  EXPECT_EQ(kind_cast<CPropertyDataAtlasTexture>(bag->get("Image").get())->getValue(), texture_);
  EXPECT_EQ(kind_cast<CPropertyDataSound>(bag->get("Click").get())->getValue(), sound_);
  // kind_cast gives the typed value, and a nested properties entry holds a bag of its own.
  CPropertyBag* nested = kind_cast<CPropertyDataProperties>(bag->get("Nested").get())->getValue();
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->getInt("Depth"), 2);
  // Nested bags are made without a context: their resources would load nothing.
  EXPECT_EQ(nested->getContext(), nullptr);

  // Resources were asked for relative to the file being read.
  ASSERT_EQ(manager_->requests.size(), 3u);
  // One request per resource entry: font, texture and sound.
  for (const auto& request : manager_->requests) EXPECT_TRUE(request.relative);

  // The exact match pins down the layout: tab indentation, CR LF endings, six decimals for floats
  // and &amp; escaping.
  EXPECT_EQ(written(*bag), kEveryKind);
}

TEST_F(CPropertyBagTest, ANameAddedTwiceFindsTheLaterEntryAndWritesBoth) {
  CPropertyBag bag;
  bag.addInt("Speed", 1);
  bag.addInt("Speed", 2);
  EXPECT_EQ(bag.getCount(), 2u);
  // Lookup by name finds the last entry added under that name (index 1), while writing keeps both
  // in insertion order.
  EXPECT_EQ(bag.getInt("Speed"), 2);
  EXPECT_EQ(bag.indexOf("Speed"), 1);
  EXPECT_EQ(kind_cast<CPropertyDataInt>(bag.getValueAt(0).get())->getValue(), 1);
  EXPECT_EQ(written(bag),
            "<Properties>\r\n"
            "\t<int Name=\"Speed\" Value=\"1\" />\r\n"
            "\t<int Name=\"Speed\" Value=\"2\" />\r\n"
            "</Properties>\r\n");

  // set replaces the entry the name finds, in place.
  bag.setInt("Speed", 3);
  EXPECT_EQ(bag.getCount(), 2u);
  // setInt changed only the entry at index 1, and index 0 still holds 1. A name not present is
  // appended, so Other lands at index 2.
  EXPECT_EQ(kind_cast<CPropertyDataInt>(bag.getValueAt(0).get())->getValue(), 1);
  EXPECT_EQ(bag.getInt("Speed"), 3);
  bag.setInt("Other", 4);
  EXPECT_EQ(bag.getCount(), 3u);
  EXPECT_EQ(bag.indexOf("Other"), 2);
}

TEST_F(CPropertyBagTest, ValuesFetchedOutliveReplacementAndIndexesOutOfRangeAreIgnored) {
  CPropertyBag bag;
  bag.setString("Name", "first");
  // The held pointer keeps the old value alive after setString replaces it; a count of 1 means the
  // bag no longer references it.
  PropertyPointer held = bag.get("Name");
  bag.setString("Name", "second");
  EXPECT_EQ(getPropertyText(held.get()), "first");
  EXPECT_EQ(held->getRefCount(), 1);
  EXPECT_EQ(bag.getString("Name"), "second");

  // Index 1 is past the only entry: getValueAt gives an empty pointer and setValueAt does nothing.
  EXPECT_FALSE(bag.getValueAt(1));
  bag.setValueAt(1, CPropertyDataInt::create(5).get());
  EXPECT_EQ(bag.getCount(), 1u);
  // setValueAt replaces the value whatever its kind, so the entry called Name now reads as an int.
  bag.setValueAt(0, CPropertyDataInt::create(5).get());
  EXPECT_EQ(bag.getInt("Name"), 5);
  EXPECT_EQ(bag.indexOf("Missing"), -1);
  EXPECT_FALSE(bag.get("Missing"));
}

TEST_F(CPropertyBagTest, TypedReadsGiveDefaultsForMissingNamesAndOtherKinds) {
  CPropertyBag bag;
  bag.addString("Text", "12");
  bag.addFloat("Float", 2.5f);
  bag.addBool("Flag", true);
  bag.add("Null", nullptr);
  // Typed reads do not convert. The text 12 gives 0 as an int, a float gives false as a bool and a
  // bool gives 0 as a float; a missing name gives the same defaults.
  EXPECT_EQ(bag.getInt("Text"), 0);
  EXPECT_EQ(bag.getInt("Missing"), 0);
  EXPECT_FALSE(bag.getBool("Float"));
  EXPECT_EQ(bag.getFloat("Flag"), 0.0f);
  EXPECT_EQ(bag.getFloat("Float"), 2.5f);
  // Text reads take any kind.
  EXPECT_EQ(bag.getString("Float"), "2.500000");
  EXPECT_TRUE(bag.getStringW("Flag") == u"true");
  EXPECT_TRUE(bag.getString("Null").empty());
  EXPECT_TRUE(bag.getStringW("Missing").empty());
}

TEST_F(CPropertyBagTest, TypedSettersMakeTheirKinds) {
  CPropertyBag bag;
  Array<WString> texts;
  texts.append(u"a");
  bag.addInt("i", 1);
  bag.setBool("b", true);
  bag.setFloat("f", 1.0f);
  bag.addColor("c", Color(1u));
  bag.addVector2d("v2", Vector2d(1, 2));
  bag.addVector3d("v3", Vector3d(1, 2, 3));
  bag.setString("s", "x");
  bag.addStringW("w", u"y");
  bag.setStringW("w2", u"z");
  bag.addStringWArray("a", texts);
  bag.addFont("font", font_);
  bag.addAtlasTexture("tex", texture_);
  // Expected type ids in insertion order. add and set both append when the name is new, and the
  // two wide strings share one id.
  const int32_t kinds[] = {1, 2, 3, 4, 6, 7, 9, 10, 10, 11, 14, 13};
  ASSERT_EQ(bag.getCount(), 12u);
  for (uint32_t i = 0; i < 12; ++i) {
    // Each value is held only by the bag.
    EXPECT_EQ(bag.getEntry(i).value->getTypeId(), kinds[i]) << bag.getEntry(i).name.c_str();
    EXPECT_EQ(bag.getEntry(i).value->getRefCount(), 1);
  }
  // The test expects two references on the font once the bag's entry holds it.
  EXPECT_EQ(font_->getRefCount(), 2);
}

TEST_F(CPropertyBagTest, ReadingReplacesTheContentAndChecksTheElementName) {
  CPropertyBag bag;
  bag.addInt("Old", 1);
  // A null reader fails at once and leaves the old content in place.
  EXPECT_FALSE(bag.readXml(nullptr));
  EXPECT_EQ(bag.getCount(), 1u);

  // A wrong element name fails, but the bag has already been emptied.
  EXPECT_FALSE(readInto(bag, "<Other><int Name=\"A\" Value=\"1\" /></Other>"));
  EXPECT_EQ(bag.getCount(), 0u);

  bag.addInt("Old", 1);
  // An empty Properties element succeeds and still removes the old entry.
  EXPECT_TRUE(readInto(bag, "<Properties />"));
  EXPECT_EQ(bag.getCount(), 0u);

  // Without the check any element is read, up to the end of the expected name.
  EXPECT_TRUE(
      readInto(bag, "<Other><int Name=\"A\" Value=\"1\" /></Other><Properties/>", false, u"Other"));
  EXPECT_EQ(bag.getInt("A"), 1);
  // With the check on, a custom name takes the place of Properties; A from the previous read is
  // gone because reading replaces the content.
  EXPECT_TRUE(
      readInto(bag, "<Settings><int Name=\"B\" Value=\"2\" /></Settings>", true, u"Settings"));
  EXPECT_EQ(bag.getInt("B"), 2);
  EXPECT_EQ(bag.indexOf("A"), -1);
}

TEST_F(CPropertyBagTest, UnknownKeywordsAndNamelessElements) {
  CPropertyBag bag(manager_);
  // Int is not the int keyword: keywords are matched with their case.
  ASSERT_TRUE(readInto(bag,
                       "<Properties>"
                       "<Int Name=\"Upper\" Value=\"1\" />"
                       "<widget Name=\"Foreign\"><int Name=\"Inner\" Value=\"7\" /></widget>"
                       "<font Value=\"fonts/Main.xml\" />"
                       "<int Name=\"After\" Value=\"8\" />"
                       "</Properties>"));
  // Unknown keywords keep their name with a null value; their children join the same bag.
  EXPECT_EQ(bag.getCount(), 4u);
  // Upper and Foreign keep their places with null values, and Inner joins this bag directly rather
  // than a nested one, giving four entries.
  EXPECT_EQ(bag.indexOf("Upper"), 0);
  EXPECT_FALSE(bag.get("Upper"));
  EXPECT_FALSE(bag.get("Foreign"));
  EXPECT_EQ(bag.getInt("Inner"), 7);
  EXPECT_EQ(bag.getInt("After"), 8);
  // A nameless element is dropped, but its value still read itself.
  ASSERT_EQ(manager_->requests.size(), 1u);
  // The nameless font still asked the manager for its path before it was dropped.
  EXPECT_EQ(manager_->requests[0].path, "fonts/Main.xml");
  // Null entries are not written, so Upper and Foreign do not appear in the output.
  EXPECT_EQ(written(bag),
            "<Properties>\r\n"
            "\t<int Name=\"Inner\" Value=\"7\" />\r\n"
            "\t<int Name=\"After\" Value=\"8\" />\r\n"
            "</Properties>\r\n");
}

TEST_F(CPropertyBagTest, MalformedAndTruncatedElementsKeepWhatWasRead) {
  // Each case has A and one more entry before the text ends: a second int, an int cut off mid-tag,
  // an unclosed nested bag P, an unclosed array B, and a closing tag with the wrong name.
  const char* cases[] = {
      "<Properties><int Name=\"A\" Value=\"1\" /><int Name=\"B\" Value=\"2\" />",
      "<Properties><int Name=\"A\" Value=\"1\" /><int Name=\"B\" Value=\"2\" /><int Nam",
      ("<Properties><int Name=\"A\" Value=\"1\" /><properties Name=\"P\"><int Name=\"B\" "
       "Value=\"2\" />"),
      "<Properties><int Name=\"A\" Value=\"1\" /><stringwArray Name=\"B\"><stringw Value=\"x\" />",
      "<Properties><int Name=\"A\" Value=\"1\" /><int Name=\"B\" Value=\"2\" /></Propertie>",
  };
  for (const char* text : cases) {
    CPropertyBag bag;
    ::testing::internal::CaptureStdout();
    // The failure is reported once with the outermost element's name, however deep the reader was.
    EXPECT_FALSE(readInto(bag, text)) << text;
    // One failure, one line, also when it happened inside a nested element.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERR: Property bag: the document ended inside the element Properties\r\n")
        << text;
    EXPECT_EQ(bag.getInt("A"), 1) << text;
    // The element being read when the input ran out is still added, so the count is 2 in every
    // case.
    EXPECT_EQ(bag.getCount(), 2u) << text;
  }

  // Cut short three bags deep.
  CPropertyBag bag;
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(readInto(bag,
                        "<Properties><properties Name=\"P\"><properties Name=\"Q\">"
                        "<int Name=\"A\" Value=\"1\" />"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Property bag: the document ended inside the element Properties\r\n");
  // Only P is at the top level; Q sits inside P and A inside Q, and each is kept despite the cut.
  ASSERT_EQ(bag.getCount(), 1u);
  CPropertyBag* p = kind_cast<CPropertyDataProperties>(bag.get("P").get())->getValue();
  CPropertyBag* q = kind_cast<CPropertyDataProperties>(p->get("Q").get())->getValue();
  EXPECT_EQ(q->getInt("A"), 1);

  // A complete document read after a failed one is reported as read.
  ::testing::internal::CaptureStdout();
  // The failure leaves no state behind: the next complete read returns true and logs nothing.
  EXPECT_TRUE(readInto(bag, "<Properties><properties Name=\"P\" /></Properties>"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(CPropertyBagTest, NamesAndTextsEndWhereAUnitNarrowsToZero) {
  // U+0100 (UTF-8 C4 80) narrows to a zero byte.
  CPropertyBag bag;
  // The UTF-8 byte-order mark before the element is accepted.
  ASSERT_TRUE(readInto(bag,
                       "\xEF\xBB\xBF<Properties>"
                       "<int Name=\"\xC4\x80\" Value=\"1\" />"
                       "<int Name=\"A\xC4\x80Z\" Value=\"2\" />"
                       "<string Name=\"S\" Value=\"ab\xC4\x80yz\" />"
                       "</Properties>"));
  // A name that narrows to nothing is dropped like a nameless element; A, U+0100, Z narrows to A,
  // and the string value stops at ab.
  ASSERT_EQ(bag.getCount(), 2u);
  EXPECT_EQ(bag.getEntry(0).name, "A");
  EXPECT_EQ(bag.getInt("A"), 2);
  EXPECT_EQ(bag.getString("S"), "ab");

  // What was read is what is written: read back, nothing is lost or renamed.
  const std::string text = written(bag);
  CPropertyBag again;
  // Reading the written text gives the same entries, and writing them again gives the same text.
  ASSERT_TRUE(readInto(again, text));
  ASSERT_EQ(again.getCount(), 2u);
  EXPECT_EQ(again.getInt("A"), 2);
  EXPECT_EQ(again.getString("S"), "ab");
  EXPECT_EQ(written(again), text);
}

TEST_F(CPropertyBagTest, WritingOptions) {
  CPropertyBag empty;
  // Writing to no writer fails, but an empty bag still writes its opening and closing tags.
  EXPECT_FALSE(empty.writeXml(nullptr));
  EXPECT_EQ(written(empty), "<Properties>\r\n</Properties>\r\n");

  CPropertyBag bag;
  bag.addInt("A", 1);
  bag.add("Null", nullptr);
  // The second argument adds the XML declaration and the third renames the element; the null entry
  // writes nothing.
  EXPECT_EQ(writtenText([&](IXmlStreamWriter& w) { bag.writeXml(&w, true, u"Settings"); }),
            "<?xml version=\"1.0\"?>\r\n<Settings>\r\n\t<int Name=\"A\" Value=\"1\" />\r\n"
            "</Settings>\r\n");
  // A nested value without a bag writes no element, only the line break that follows it.
  bag.add("NoBag", CPropertyDataProperties::create(nullptr).get());
  // With the last argument false no enclosing element is written, only each entry followed by CR
  // LF; the nested entry without a bag adds just the empty line.
  EXPECT_EQ(writtenText([&](IXmlStreamWriter& w) { bag.writeXml(&w, false, u"", false); }),
            "<int Name=\"A\" Value=\"1\" />\r\n\r\n");
}

TEST_F(CPropertyBagTest, CloneIsDeepWithTheSameContextAndIndex) {
  auto nested = RefPointer<CPropertyBag>::adopt(new CPropertyBag());
  nested->addInt("Depth", 1);
  CPropertyBag bag(manager_);
  bag.addInt("Speed", 1);
  bag.addInt("Speed", 2);
  bag.add("Nested", CPropertyDataProperties::create(nested.get()).get());
  bag.add("Null", nullptr);

  // The copy starts with a single reference, held by the returned pointer, and keeps manager_ as
  // its context.
  RefPointer<CPropertyBag> copy = bag.clone();
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(copy->getContext(), manager_);
  EXPECT_EQ(copy->getCount(), 4u);
  // Order and duplicates carry over: Speed still finds 2 at index 1, and the null entry stays at
  // index 3.
  EXPECT_EQ(copy->getInt("Speed"), 2);
  EXPECT_EQ(copy->indexOf("Null"), 3);
  EXPECT_FALSE(copy->getValueAt(3));
  // The values are new objects, not shared pointers.
  EXPECT_NE(copy->getValueAt(0), bag.getValueAt(0));

  CPropertyBag* copiedNested =
      kind_cast<CPropertyDataProperties>(copy->get("Nested").get())->getValue();
  ASSERT_NE(copiedNested, nested.get());
  // The nested bag is copied too, so changing the copy leaves the original's Depth at 1.
  copiedNested->setInt("Depth", 5);
  EXPECT_EQ(nested->getInt("Depth"), 1);
}

}  // namespace
}  // namespace yvo
