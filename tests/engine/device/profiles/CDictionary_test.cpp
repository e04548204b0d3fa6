/*
 * Exercises CDictionary, a table from byte-string keys to UTF-16 texts, and the engine's XML
 * reader that fills it. Texts are built in memory as UTF-16LE with a byte-order mark by
 * readerOver, and loadXml hands them to load. The fixture seeds five entries that the lookup,
 * expansion and formatting tests use. Lookups fall back to the key between percent signs,
 * expansion replaces %key% references in one pass, and formatting fills up to four #p markers.
 * Later tests check that two XML layouts load and accumulate, that a subclass's getText is used by
 * expansion and formatting, and that the engine services hand out one dictionary.
 */
#include "engine/device/profiles/CDictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/scene/CEngineServices.h"
#include "tests/engine/device/files/ArchiveTestSupport.h"

namespace yvo {
namespace {

using test::narrow;

// A UTF-16LE document with its byte-order mark, read through the engine's XML reader.
RefPointer<IXmlStreamReader> readerOver(const std::u16string& xml) {
  // Two bytes for the mark plus two per UTF-16 unit: a four-unit text such as "<a/>" needs 10
  // bytes.
  const int32_t size = static_cast<int32_t>(2 + 2 * xml.size());
  // No delete follows in this function: the block is handed to the memory file below.
  uint8_t* block = new uint8_t[static_cast<size_t>(size)];
  // The bytes 0xFF 0xFE mark UTF-16 little-endian, the byte order the loop below writes.
  block[0] = 0xFF;
  block[1] = 0xFE;
  for (size_t i = 0; i < xml.size(); ++i) {
    // Low byte first, then high: U+0041 becomes 0x41 0x00, and U+4E2D becomes 0x2D 0x4E.
    block[2 + 2 * i] = static_cast<uint8_t>(xml[i] & 0xFF);
    block[3 + 2 * i] = static_cast<uint8_t>(xml[i] >> 8);
  }
  // The memory file is given the whole block, with the mark, so the reader sees the mark first.
  auto* file = new CMemoryReadableFile(block, size, u"Dictionary.xml", true);
  RefPointer<IXmlStreamReader> reader =
      RefPointer<IXmlStreamReader>::adopt(new CXmlStreamReader(file));
  // The local reference is released only after the reader has been built over the file, so the
  // file exists while that constructor runs.
  file->release();
  return reader;
}

bool loadXml(CDictionary& dictionary, const std::u16string& xml) {
  // The temporary reader returned by readerOver lives until the end of the full expression, so it
  // exists for the whole of load.
  return dictionary.load(readerOver(xml).get());
}

std::u16string units(const WString& text) {
  // Copies the code units of a WString into a std::u16string, so that gtest can compare and print
  // it against u"" literals.
  return std::u16string(text.c_str(), text.size());
}

class DictionaryTest : public ::testing::Test {
 protected:
  DictionaryTest() {
    // findOrInsert returns something assignable from a UTF-16 literal; the fixture uses it to seed
    // entries.
    dictionary->findOrInsert("Hello") = u"Hi";
    dictionary->findOrInsert("Nested") = u"see %Hello%";
    // The key is the bytes 0xE9, 't', 0xE9; the expansion cases reach it from wide keys narrowed
    // unit by unit.
    dictionary->findOrInsert("\xE9t\xE9") = u"summer";
    // Score holds two markers; Five holds five, one more than formatText has arguments for.
    dictionary->findOrInsert("Score") = u"#p got #P points";
    dictionary->findOrInsert("Five") = u"#p,#p,#p,#p,#p";
  }
  // adopt takes the new dictionary's first reference, so the fixture holds the only one.
  RefPointer<CDictionary> dictionary = RefPointer<CDictionary>::adopt(new CDictionary());
};

TEST_F(DictionaryTest, GetTextGivesTheEntryOrTheKeyBetweenPercentSigns) {
  EXPECT_EQ(units(dictionary->getText("Hello")), u"Hi");
  // Keys compare byte by byte: another case is another key.
  EXPECT_EQ(units(dictionary->getText("hello")), u"%hello%");
  EXPECT_EQ(units(dictionary->getText("HELLO")), u"%HELLO%");
  // The empty key is not seeded, so it falls back to two percent signs around nothing.
  EXPECT_EQ(units(dictionary->getText("")), u"%%");
  // A missing key is widened byte by byte, high bytes sign-extended.
  EXPECT_EQ(units(dictionary->getText("\xE9")), u"%\uFFE9%");
  EXPECT_EQ(units(dictionary->getText("\xE9t\xE9")), u"summer");
}

TEST_F(DictionaryTest, ExpandTextReplacesReferencesOnce) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  };
  // "a%%%Hello%" reads as "a", then "%%" giving one '%', then "%Hello%" giving "Hi". The last case
  // is narrowed unit by unit, keeping the low byte: 0xFFE9 and 0x01E9 both become 0xE9, which
  // yields the seeded key E9 't' E9.
  const Case cases[] = {
      {u"%Hello%, Sam", u"Hi, Sam"},
      {u"100%% sure", u"100% sure"},
      {u"50% off", u"50"},         // no closing "%": the rest is dropped
      {u"Total 5%", u"Total 5%"},  // the last character never opens a reference
      {u"%Missing%", u"%Missing%"},
      {u"%Hello%%Hello%", u"HiHi"},
      {u"a%%%Hello%", u"a%Hi"},
      {u"%%Hello%%", u"%Hello%"},
      {u"x%Hello%y%", u"xHiy%"},
      {u"%Hello", u""},
      {u"%Nested%", u"see %Hello%"},  // an entry's text is not expanded again
      {u"%%", u"%"},
      {u"%", u"%"},
      {u"", u""},
      {u"plain", u"plain"},
      // Keys in text are narrowed unit by unit before the lookup.
      {u"%\u00E9t\u00E9%!", u"summer!"},
      {u"%\uFFE9t\u01E9%", u"summer"},
  };
  for (const Case& c : cases) {
    // On failure the input text is printed, narrowed, to show which case broke.
    EXPECT_EQ(units(dictionary->expandText(WString(c.text))), std::u16string(c.expected))
        << narrow(WString(c.text));
  }
}

TEST_F(DictionaryTest, FormatTextFillsUpToFourMarkersInOrder) {
  struct Case {
    String key;
    const char16_t* expected;
  };
  // The four arguments fill the first four "#p" markers from left to right; any further markers
  // stay as written.
  const WString ann(u"Ann"), twelve(u"12"), c3(u"c"), c4(u"d");
  // Only "#p" is a marker: "50#" and "#x" stay, and in "##p" the first '#' is kept while "#p"
  // takes "Ann".
  dictionary->findOrInsert("Hash") = u"50# and ##p and #x";
  dictionary->findOrInsert("Ref") = u"%Hello% #p";
  // A lone '#' at the end of the text is not a marker and is left alone.
  dictionary->findOrInsert("One") = u"#";
  dictionary->findOrInsert("End") = u"total #p";
  // An absent key yields getText's fallback, and the fallback has no markers to fill.
  const Case cases[] = {
      {"Score", u"Ann got 12 points"},
      {"Five", u"Ann,12,c,d,#p"},  // the fifth marker stays
      {"Hash", u"50# and #Ann and #x"},
      {"Ref", u"%Hello% Ann"},  // references are not expanded
      {"One", u"#"},
      {"End", u"total Ann"},
      {"Absent", u"%Absent%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(units(dictionary->formatText(c.key, ann, twelve, c3, c4)), std::u16string(c.expected))
        << c.key.c_str();
  }
}

TEST(DictionaryLoad, DictionaryElementTakesTheFirstTextOfEachKeyedEntry) {
  CDictionary dictionary;
  // Nine <s> elements. The one with an empty n and the one without n are not stored, and the
  // second "Dup" replaces the first, leaving six keys.
  EXPECT_TRUE(loadXml(dictionary,
                      u"<?xml version=\"1.0\"?>\r\n<Dictionary>\r\n"
                      u"\t<s n=\"Empty\"></s>\r\n"
                      u"\t<s n=\"Dup\">one</s>\r\n"
                      u"\t<s n=\"Dup\">two</s>\r\n"
                      u"\t<s n=\"\">no key</s>\r\n"
                      u"\t<s>no key either</s>\r\n"
                      u"\t<s n=\"Self\"/>\r\n\t\t\t"
                      u"<s n=\"Amp\">a &amp; b &lt;c&gt;</s>\r\n"
                      u"\t<s n=\"First\">first<b/>second</s>\r\n"
                      u"\t<s n=\"Wide\u00E9\">\u4E2D\u6587</s>\r\n"
                      u"</Dictionary>\r\n"));
  // The six are Empty, Dup, Self, Amp, First and the key ending in byte 0xE9.
  EXPECT_EQ(dictionary.getCount(), 6u);
  EXPECT_EQ(units(dictionary.getText("Empty")), u"");
  EXPECT_EQ(units(dictionary.getText("Dup")), u"two");
  // A self-closing entry is empty; the layout white space after it is nobody's text.
  EXPECT_EQ(units(dictionary.getText("Self")), u"");
  EXPECT_EQ(units(dictionary.getText("Amp")), u"a & b <c>");
  // Only the text before the child element <b/> becomes the entry; "second" is dropped.
  EXPECT_EQ(units(dictionary.getText("First")), u"first");
  // The attribute's é is narrowed to the byte 0xE9 to form the key.
  EXPECT_EQ(units(dictionary.getText("Wide\xE9")), u"\u4E2D\u6587");
}

TEST(DictionaryLoad, TextsElementTakesTagAndTextAttributes) {
  CDictionary dictionary;
  // In this layout only <phrase> children of <texts> count. The <other> element and the phrase
  // after </texts> are skipped, while a missing tag gives the empty key and a missing text gives
  // an empty entry.
  EXPECT_TRUE(loadXml(dictionary,
                      u"<texts>\r\n"
                      u"<phrase tag=\"Hi\" text=\"Hello\"/>\r\n"
                      u"<phrase tag=\"NoText\"/>\r\n"
                      u"<phrase text=\"no tag\"></phrase>\r\n"
                      u"<other tag=\"Other\" text=\"x\"/>\r\n"
                      u"</texts>\r\n"
                      u"<phrase tag=\"After\" text=\"outside\"/>\r\n"));
  EXPECT_EQ(units(dictionary.getText("Hi")), u"Hello");
  EXPECT_EQ(units(dictionary.getText("NoText")), u"");
  // An empty key is stored like any other.
  EXPECT_EQ(units(dictionary.getText("")), u"no tag");
  EXPECT_EQ(units(dictionary.getText("Other")), u"%Other%");
  EXPECT_EQ(units(dictionary.getText("After")), u"%After%");
  // The three stored keys are Hi, NoText and the empty key.
  EXPECT_EQ(dictionary.getCount(), 3u);
}

TEST(DictionaryLoad, LaterFilesAddToEarlierOnesAndWinOnEqualKeys) {
  CDictionary dictionary;
  ASSERT_TRUE(loadXml(dictionary,
                      u"<texts><phrase tag=\"A\" text=\"texts A\"/>"
                      u"<phrase tag=\"B\" text=\"texts B\"/></texts>"));
  // The second load adds to the first without clearing it, and on the shared key B its entry
  // replaces the earlier one.
  ASSERT_TRUE(
      loadXml(dictionary, u"<Dictionary><s n=\"B\">dict B</s><s n=\"C\">dict C</s></Dictionary>"));
  EXPECT_EQ(units(dictionary.getText("A")), u"texts A");
  EXPECT_EQ(units(dictionary.getText("B")), u"dict B");
  EXPECT_EQ(units(dictionary.getText("C")), u"dict C");
  EXPECT_EQ(dictionary.getCount(), 3u);

  // clear removes every entry, so lookups fall back to the percent form again.
  dictionary.clear();
  EXPECT_EQ(dictionary.getCount(), 0u);
  EXPECT_EQ(units(dictionary.getText("A")), u"%A%");
}

TEST(DictionaryLoad, NullEmptyAndForeignInput) {
  CDictionary dictionary;
  dictionary.findOrInsert("Kept") = u"yes";
  // A null reader is the only input here that makes load return false. Every other load returns
  // true and leaves entries already present in place.
  EXPECT_FALSE(dictionary.load(nullptr));
  EXPECT_TRUE(loadXml(dictionary, u""));
  // A root that is neither Dictionary nor texts is skipped, so X is not stored.
  EXPECT_TRUE(loadXml(dictionary, u"<Strings><s n=\"X\">x</s></Strings>"));
  EXPECT_TRUE(loadXml(dictionary, u"<Dictionary/><texts/>"));
  // An empty root does not swallow the entries of the next one.
  EXPECT_TRUE(loadXml(dictionary,
                      u"<Dictionary/><texts><phrase tag=\"T\" text=\"t\"/></texts>"
                      u"<texts/><Dictionary><s n=\"U\">u</s></Dictionary>"));
  // Cut short inside an entry: what was read before stays.
  EXPECT_TRUE(loadXml(dictionary, u"<Dictionary><s n=\"Y\">y</s><s n=\"Z\">"));
  EXPECT_EQ(units(dictionary.getText("Kept")), u"yes");
  EXPECT_EQ(units(dictionary.getText("Y")), u"y");
  EXPECT_EQ(units(dictionary.getText("T")), u"t");
  EXPECT_EQ(units(dictionary.getText("U")), u"u");
  // The four are Kept, Y, T and U: the cut entry Z is never stored.
  EXPECT_EQ(dictionary.getCount(), 4u);
}

TEST(DictionaryLoad, ReadsWhatTheXmlWriterWrote) {
  auto* file = new CVirtualFile(u"Dictionary.xml", 64);
  auto* writer = new CXmlStreamWriter(file);
  writer->emitPrologue();
  writer->openTagWithPairs(u"Dictionary", false);
  writer->emitNewline();
  writer->openTagWithPairs(u"s", false, u"n", u"Quote");
  // The writer escapes the quote and the markup characters; loading decodes them back, and "%%"
  // stays as two characters because loading does not expand.
  writer->emitEscapedText(u"\"<&>' 100%%");
  writer->closeTag(u"s");
  writer->emitNewline();
  writer->closeTag(u"Dictionary");
  // The writer is released before the file is rewound and read back.
  writer->release();
  // Rewinds to the prologue so the reader starts at the beginning of what was written.
  file->seek(0);
  auto* reader = new CXmlStreamReader(file);
  file->release();
  CDictionary dictionary;
  EXPECT_TRUE(dictionary.load(reader));
  reader->release();
  EXPECT_EQ(units(dictionary.getText("Quote")), u"\"<&>' 100%%");
  // Expansion inserts the entry's text as it is, so the "%%" inside it is not collapsed to one
  // '%'.
  EXPECT_EQ(units(dictionary.expandText(u"%Quote%")), u"\"<&>' 100%%");
}

// Expansion and formatting look keys up through the overridable lookup.
class UpperDictionary : public CDictionary {
 public:
  // Wraps the key in angle brackets, which shows which key each caller looked up.
  WString getText(const String& key) override {
    WString text(u"<");
    text.append(WString(key.c_str()));
    text.append(u">");
    return text;
  }
};

TEST(DictionaryLookup, ExpandAndFormatGoThroughTheVirtualLookup) {
  RefPointer<CDictionary> dictionary = RefPointer<CDictionary>::adopt(new UpperDictionary());
  EXPECT_EQ(units(dictionary->expandText(u"a %k% b")), u"a <k> b");
  // The key "#p" is first looked up through the override, giving "<#p>", and that marker is then
  // filled with "x".
  EXPECT_EQ(units(dictionary->formatText("#p", u"x", u"", u"", u"")), u"<x>");
}

TEST(DictionaryLookup, EngineServicesHoldOneDictionary) {
  CDictionary* dictionary = CEngineServices::getInstance()->getDictionary();
  ASSERT_NE(dictionary, nullptr);
  // Two calls return the same pointer.
  EXPECT_EQ(dictionary, CEngineServices::getInstance()->getDictionary());
}

}  // namespace
}  // namespace yvo
