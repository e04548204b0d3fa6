/*
 * Drives CXmlStreamWriter into an in-memory CVirtualFile and compares the raw bytes written. Each
 * expectation is ASCII widened to UTF-16LE by le(), with the byte-order mark as two raw bytes. The
 * tests pin down escaping, tab indentation by open depth, the flag that keeps a closing tag beside
 * text, skipping of null names and pairs, the writer's reference on its file, and a round trip
 * through CXmlStreamReader.
 */
#include "engine/device/files/CXmlStreamWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"

namespace yvo {
namespace {

// UTF-16LE bytes of ASCII text, as the writer must produce them.
std::string le(const std::string& ascii) {
  // Each character becomes its byte followed by a zero byte, e.g. "<a" gives '<',0,'a',0; this is
  // right only for ASCII input.
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

std::string contents(CVirtualFile& file) {
  // The buffer is sized from getSize() and reading starts from 0 rather than from wherever the
  // writes left the position.
  std::string out(static_cast<size_t>(file.getSize()), '\0');
  file.seek(0);
  file.read(&out[0], file.getSize());
  return out;
}

class CXmlStreamWriterTest : public ::testing::Test {
 protected:
  // file_ is declared before writer_, so it is built first and the writer receives a live file.
  CXmlStreamWriterTest() : file_(new CVirtualFile(u"out.xml", 64)), writer_(file_) {}
  // Drops only the fixture's reference; the writer took its own on construction (see
  // HoldsItsFileUntilReleased).
  ~CXmlStreamWriterTest() override { file_->release(); }

  CVirtualFile* file_;
  CXmlStreamWriter writer_;
};

TEST_F(CXmlStreamWriterTest, ExampleDocumentByteForByte) {
  writer_.emitPrologue();
  writer_.openTagWithPairs(u"a", false);
  writer_.emitNewline();
  writer_.openTagWithPairs(u"b", true, u"v", u"a'b");
  writer_.emitNewline();
  writer_.closeTag(u"a");
  // Only emitPrologue writes the FF FE mark; <b> gets one tab for the one open element, and being
  // self-closing it adds no depth, so </a> has none.
  const std::string expected = std::string("\xFF\xFE") + le("<?xml version=\"1.0\"?>\r\n") +
                               le("<a>\r\n") + le("\t<b v=\"a&apos;b\" />\r\n") + le("</a>");
  EXPECT_EQ(contents(*file_), expected);
}

TEST_F(CXmlStreamWriterTest, EscapesEveryReservedCharacter) {
  writer_.openTagWithPairs(u"e", true, u"v", u"&<>\"'\r\nz");
  writer_.emitEscapedText(u"\u00E9&");
  writer_.emitComment(u"<-->");
  // U+00E9 is written unescaped as the single unit E9 00, and inside a comment the angle brackets
  // are escaped but the dashes are not.
  const std::string expected = le("<e v=\"&amp;&lt;&gt;&quot;&apos;&#xD;&#xA;z\" />") +
                               std::string("\xE9\0&\0a\0m\0p\0;\0", 12) + le("<!--&lt;--&gt;-->");
  EXPECT_EQ(contents(*file_), expected);
}

TEST_F(CXmlStreamWriterTest, IndentsByDepthAndClosesTextOnItsLine) {
  writer_.openTagWithPairs(u"r", false);
  writer_.emitNewline();
  writer_.openTagWithPairs(u"p", false);
  writer_.emitNewline();
  writer_.openTagWithPairs(u"t", false);
  writer_.emitEscapedText(u"hi");
  writer_.closeTag(u"t");
  writer_.emitNewline();
  writer_.closeTag(u"p");
  writer_.emitNewline();
  writer_.closeTag(u"r");
  // </t> follows the text "hi" with no tabs, while </p> and </r>, each after a newline, get one
  // tab and none for the depth they close.
  EXPECT_EQ(contents(*file_), le("<r>\r\n\t<p>\r\n\t\t<t>hi</t>\r\n\t</p>\r\n</r>"));
}

// Text written last keeps a closing tag on its line; opening a tag or the prologue clears that,
// a line break does not.
TEST(CXmlStreamWriter, TextFlagDecidesTheIndentOfAClosingTag) {
  struct Case {
    const char* name;
    void (*between)(CXmlStreamWriter&);
    const char* expected;
  };
  // No newlines are written between r and p, yet tabs appear, because indentation is written
  // before each tag by depth, not after line breaks.
  const Case cases[] = {
      {"nothing", [](CXmlStreamWriter&) {}, "<r>\t<p>\t</p>"},
      {"text", [](CXmlStreamWriter& w) { w.emitEscapedText(u"x"); }, "<r>\t<p>x</p>"},
      {"text, newline",
       [](CXmlStreamWriter& w) {
         w.emitEscapedText(u"x");
         w.emitNewline();
       },
       "<r>\t<p>x\r\n</p>"},
      {"text, element",
       [](CXmlStreamWriter& w) {
         w.emitEscapedText(u"x");
         w.openTagWithPairs(u"b", true);
       },
       "<r>\t<p>x\t\t<b />\t</p>"},
      {"text, prologue",
       [](CXmlStreamWriter& w) {
         w.emitEscapedText(u"x");
         w.emitPrologue();
       },
       "<r>\t<p>x\xFF\xFE<?xml version=\"1.0\"?>\r\n\t</p>"},
  };
  for (const Case& c : cases) {
    CVirtualFile* file = new CVirtualFile(u"out.xml", 64);
    {
      CXmlStreamWriter writer(file);
      writer.openTagWithPairs(u"r", false);
      writer.openTagWithPairs(u"p", false);
      c.between(writer);
      writer.closeTag(u"p");
    }
    std::string expected;
    for (const char* e = c.expected; *e; ++e) {
      // The mark is one 16-bit unit; every other character is ASCII.
      if (*e == '\xFF' && e[1] == '\xFE') {
        expected += "\xFF\xFE";
        ++e;
      } else {
        expected += le(std::string(1, *e));
      }
    }
    EXPECT_EQ(contents(*file), expected) << c.name;
    file->release();
  }
}

TEST_F(CXmlStreamWriterTest, AttributeListsAndPairs) {
  Array<WString> names, values;
  names.append(u"a");
  names.append(u"b");
  names.append(u"c");
  values.append(u"1");
  values.append(u"2");
  // Only as many attributes as both lists hold.
  writer_.openTag(u"x", true, names, values);
  // An empty name list gives no attributes even though values holds two.
  writer_.openTag(u"y", true, Array<WString>(), values);
  // A pair with a null half is left out, wherever it stands.
  writer_.openTagWithPairs(u"z", true, u"n1", u"v1", nullptr, u"v2", u"n3", nullptr, u"n4", u"v4",
                           u"n5", u"v5");
  // c has no value, so x gets only a and b; in z the pairs with a null name or a null value are
  // dropped.
  EXPECT_EQ(contents(*file_), le("<x a=\"1\" b=\"2\" /><y /><z n1=\"v1\" n4=\"v4\" n5=\"v5\" />"));
}

TEST_F(CXmlStreamWriterTest, NullNamesAndTextsWriteNothing) {
  Array<WString> none;
  writer_.openTag(nullptr, false, none, none);
  writer_.openTagWithPairs(nullptr, false, u"a", u"b");
  writer_.closeTag(nullptr);
  writer_.emitEscapedText(nullptr);
  writer_.emitComment(nullptr);
  EXPECT_EQ(file_->getSize(), 0);
  // Nothing was opened, so the next element is not indented.
  writer_.openTagWithPairs(u"a", true);
  EXPECT_EQ(contents(*file_), le("<a />"));
}

TEST_F(CXmlStreamWriterTest, StrayCloseDoesNotUnindentLaterTags) {
  writer_.closeTag(u"x");
  writer_.openTagWithPairs(u"a", false);
  writer_.openTagWithPairs(u"b", true);
  // Closing x at depth zero leaves the depth at zero, so a gets no tab and b, inside a, gets one.
  EXPECT_EQ(contents(*file_), le("</x><a>\t<b />"));
}

TEST_F(CXmlStreamWriterTest, WriterWithoutFileDoesNothing) {
  // With no file every call must return without writing.
  CXmlStreamWriter writer(nullptr);
  writer.emitPrologue();
  writer.openTagWithPairs(u"a", false, u"x", u"1");
  writer.emitEscapedText(u"t");
  writer.emitNewline();
  writer.closeTag(u"a");
  EXPECT_EQ(file_->getSize(), 0);
}

TEST_F(CXmlStreamWriterTest, HoldsItsFileUntilReleased) {
  CVirtualFile* file = new CVirtualFile(u"held.xml", 16);
  CXmlStreamWriter* writer = new CXmlStreamWriter(file);
  // One reference is the new file's own; the writer's constructor took the other.
  EXPECT_EQ(file->getRefCount(), 2);
  writer->release();
  EXPECT_EQ(file->getRefCount(), 1);
  file->release();
}

TEST_F(CXmlStreamWriterTest, ReaderGetsBackWhatWasWritten) {
  const char16_t kValue[] = u"a&b <c> \"d\" 'e'\r\n\u0416";
  writer_.emitPrologue();
  writer_.openTagWithPairs(u"Profile", false, u"Name", kValue, u"Active", u"true");
  writer_.emitNewline();
  writer_.openTagWithPairs(u"Int", true, u"Name", u"Level", u"Value", u"12");
  writer_.emitNewline();
  writer_.openTagWithPairs(u"Note", false);
  writer_.emitEscapedText(kValue);
  writer_.closeTag(u"Note");
  writer_.emitNewline();
  writer_.closeTag(u"Profile");
  writer_.emitNewline();

  file_->seek(0);
  CXmlStreamReader reader(file_);
  std::vector<std::pair<XmlNodeKind, std::u16string>> nodes;
  while (reader.readNext()) {
    // For a text node tagName() holds its text, as the expected list shows.
    nodes.emplace_back(reader.nodeKind(), reader.tagName().c_str());
    if (reader.tagName() == u"Profile" && reader.nodeKind() == XmlNodeKind::Element) {
      EXPECT_EQ(reader.attributeText(u"Name"), kValue);
      EXPECT_EQ(reader.attributeText(u"Active"), u"true");
    }
    if (reader.tagName() == u"Int") {
      EXPECT_EQ(reader.attributeInt(u"Value", 0), 12);
    }
  }
  // The prologue comes back as an Other node, each newline with the next tag's tab as a Text node,
  // and kValue unescaped with its CR LF.
  const std::vector<std::pair<XmlNodeKind, std::u16string>> expected = {
      {XmlNodeKind::Other, u""},
      {XmlNodeKind::Element, u"Profile"},
      {XmlNodeKind::Text, u"\r\n\t"},
      {XmlNodeKind::Element, u"Int"},
      {XmlNodeKind::Text, u"\r\n\t"},
      {XmlNodeKind::Element, u"Note"},
      {XmlNodeKind::Text, kValue},
      {XmlNodeKind::ElementEnd, u"Note"},
      {XmlNodeKind::ElementEnd, u"Profile"},
      // The line break after the last tag has no "<" after it: the last node comes once more.
      {XmlNodeKind::ElementEnd, u"Profile"},
  };
  EXPECT_EQ(nodes, expected);
}

}  // namespace
}  // namespace yvo
