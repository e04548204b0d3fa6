#include "engine/device/files/CXmlStreamReader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"

namespace yvo {
namespace {

using XmlBytes = std::string;

// One node as comparable text: kind, then for elements "/" when self-closing; the name or
// content; then an element's attributes.
// Units outside ASCII are written as \uXXXX so failures print readably.
std::string show(const char16_t* text) {
  std::string out;
  for (; *text; ++text) {
    if (*text >= 0x20 && *text < 0x7F) {
      out += static_cast<char>(*text);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*text));
      out += buf;
    }
  }
  return out;
}

std::string describe(const IXmlStreamReader& reader) {
  const bool element = reader.nodeKind() == XmlNodeKind::Element;
  std::string out = std::to_string(static_cast<int>(reader.nodeKind()));
  if (element && reader.isSelfClosing()) out += "/";
  out += " " + show(reader.tagName().c_str());
  for (int32_t i = 0; element && i < reader.countAttributes(); ++i) {
    out += " [" + show(reader.attributeNameAt(i).c_str()) + "=" +
           show(reader.attributeTextAt(i).c_str()) + "]";
  }
  return out;
}

IReadableFile* memoryFile(const XmlBytes& bytes) {
  uint8_t* block = new uint8_t[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), block);
  return new CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), u"doc.xml", true);
}

// Every node the reader hands out, until readNext reports the end (bounded, to catch a hang).
std::vector<std::string> readAll(const XmlBytes& bytes) {
  IReadableFile* file = memoryFile(bytes);
  CXmlStreamReader reader(file);
  file->release();
  std::vector<std::string> nodes;
  while (reader.readNext() && nodes.size() < 100000) nodes.push_back(describe(reader));
  return nodes;
}

// Encoders of 16-bit text, with or without the byte-order mark.
XmlBytes utf16(const std::u16string& text, bool bigEndian, bool mark = true) {
  std::u16string units = mark ? u"\xFEFF" + text : text;
  XmlBytes out;
  for (char16_t c : units) {
    char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
    out += bigEndian ? XmlBytes{hi, lo} : XmlBytes{lo, hi};
  }
  return out;
}

XmlBytes utf32(const std::u16string& text, bool bigEndian) {
  XmlBytes out;
  for (char16_t c : u"\xFEFF" + text) {
    XmlBytes unit{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), 0, 0};
    out += bigEndian ? XmlBytes(unit.rbegin(), unit.rend()) : unit;
  }
  return out;
}

XmlBytes utf8(const std::u16string& text, bool mark = true) {
  XmlBytes out = mark ? "\xEF\xBB\xBF" : "";
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

XmlBytes narrow(const std::u16string& ascii) {
  return XmlBytes(ascii.begin(), ascii.end());
}

const char16_t kAsciiDocument[] =
    u"<?xml version=\"1.0\"?>\r\n"
    u"<!-- a comment -->\r\n"
    u"<Scene Name=\"Main &amp; only\" Depth='-4000'>\r\n"
    u"\t<Node Class=\"Sprite\" Pos=\"1.5 2\"/>\r\n"
    u"\t<Text>Fish &lt;&gt; chips</Text>\r\n"
    u"\t<Raw><![CDATA[<not> &amp; parsed]]></Raw>\r\n"
    u"</Scene>\r\n";

const std::vector<std::string> kAsciiNodes = {
    "6 ",
    "4  a comment ",
    "1 Scene [Name=Main & only] [Depth=-4000]",
    "3 \\u000D\\u000A\\u0009",
    "1/ Node [Class=Sprite] [Pos=1.5 2]",
    "3 \\u000D\\u000A\\u0009",
    "1 Text",
    "3 Fish <> chips",
    "2 Text",
    "3 \\u000D\\u000A\\u0009",
    "1 Raw",
    "5 <not> &amp; parsed",
    "2 Raw",
    "2 Scene",
    // The final line break has no "<" after it: the last node comes once more.
    "2 Scene",
};

TEST(CXmlStreamReader, EveryEncodingReadsToTheSameNodes) {
  const std::u16string doc = kAsciiDocument;
  struct Case {
    const char* name;
    XmlBytes bytes;
  };
  const Case cases[] = {
      {"UTF-16LE", utf16(doc, false)},
      {"UTF-16BE", utf16(doc, true)},
      {"UTF-32LE", utf32(doc, false)},
      {"UTF-32BE", utf32(doc, true)},
      {"UTF-8", utf8(doc)},
      {"8-bit", narrow(doc)},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.bytes), kAsciiNodes) << c.name;
}

// Latin, Cyrillic, CJK and a character just below the surrogates, in names, values and text.
const char16_t kWideDocument[] =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    u"<caf\u00E9 na\u00EFve=\"\u0434\u0430 &quot;\u4E2D\u6587&quot;\">\n"
    u"  <p>\u00C0 la carte \u2013 \uD7FB</p>\n"
    u"  <!--\u0448\u0443\u043C-->\n"
    u"</caf\u00E9>\n";

TEST(CXmlStreamReader, NonAsciiTextIsTheSameInEveryUnicodeEncoding) {
  const std::u16string doc = kWideDocument;
  const std::vector<std::string> expected = {
      "6 ",
      "1 caf\\u00E9 [na\\u00EFve=\\u0434\\u0430 \"\\u4E2D\\u6587\"]",
      "3 \\u000A  ",
      "1 p",
      "3 \\u00C0 la carte \\u2013 \\uD7FB",
      "2 p",
      "3 \\u000A  ",
      "4 \\u0448\\u0443\\u043C",
      "2 caf\\u00E9",
      "2 caf\\u00E9",
  };
  EXPECT_EQ(readAll(utf8(doc)), expected) << "UTF-8";
  EXPECT_EQ(readAll(utf16(doc, false)), expected) << "UTF-16LE";
  EXPECT_EQ(readAll(utf16(doc, true)), expected) << "UTF-16BE";
  EXPECT_EQ(readAll(utf32(doc, false)), expected) << "UTF-32LE";
  EXPECT_EQ(readAll(utf32(doc, true)), expected) << "UTF-32BE";
}

TEST(CXmlStreamReader, UnmarkedUtf8IsReadAsEightBitText) {
  // Each byte widens as a signed byte: C3 A9 ("é") becomes U+FFC3 U+FFA9.
  EXPECT_EQ(readAll(utf8(u"<a>caf\u00E9</a>", false)),
            (std::vector<std::string>{"1 a", "3 caf\\uFFC3\\uFFA9", "2 a"}));
}

TEST(CXmlStreamReader, UnmarkedUtf16IsReadAsEightBitTextAndYieldsNothingUseful) {
  // The zero high byte of the first character ends the text right after "<".
  EXPECT_EQ(readAll(utf16(u"<a x=\"1\"/>", false, false)), (std::vector<std::string>{"1 "}));
}

TEST(CXmlStreamReader, Utf8DecodingOfEveryLength) {
  // Two- and three-byte forms decode; a four-byte form gives "?"; continuation bytes
  // without a lead vanish; a lead takes the bits of what follows without checking it, and
  // zero bits for what lies past the end.
  const XmlBytes doc = "\xEF\xBB\xBF<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xBF-</a>";
  EXPECT_EQ(readAll(doc), (std::vector<std::string>{"1 a", "3 \\u00E9\\u20AC?-", "2 a"}));
  EXPECT_EQ(readAll("\xEF\xBB\xBF<a>\xE2\x82</a>"),
            (std::vector<std::string>{"1 a", "3 \\u20BC", "2 a"}));
  EXPECT_EQ(readAll("\xEF\xBB\xBF<a b='\xC3"), (std::vector<std::string>{"1 "}));
}

TEST(CXmlStreamReader, Utf32KeepsTheLow16BitsOfEachUnit) {
  // U+1F600 has no 16-bit character: its low half, U+F600, is what remains.
  const char32_t kUnits[] = {0xFEFF, u'<', u'a', u'>', 0x1F600, 0x10041, u'<', u'/', u'a', u'>'};
  for (bool bigEndian : {false, true}) {
    XmlBytes doc;
    for (char32_t u : kUnits) {
      XmlBytes unit;
      for (int shift = 0; shift < 32; shift += 8) unit += static_cast<char>((u >> shift) & 0xFF);
      doc += bigEndian ? XmlBytes(unit.rbegin(), unit.rend()) : unit;
    }
    EXPECT_EQ(readAll(doc), (std::vector<std::string>{"1 a", "3 \\uF600A", "2 a"}))
        << (bigEndian ? "UTF-32BE" : "UTF-32LE");
  }
}

TEST(CXmlStreamReader, OddByteCountsAndZeroUnitsEndTheText) {
  XmlBytes odd = utf16(u"<a/>", true);
  odd += '\x41';  // half a unit is dropped
  EXPECT_EQ(readAll(odd), (std::vector<std::string>{"1/ a"}));
  // A zero unit ends the text, whatever follows.
  EXPECT_EQ(readAll(utf16(std::u16string(u"<a/>\0<b/>", 9), false)),
            (std::vector<std::string>{"1/ a"}));
  EXPECT_EQ(readAll(XmlBytes("<a/>\0<b/>", 9)), (std::vector<std::string>{"1/ a"}));
  // Marks with nothing after them.
  for (const XmlBytes& empty :
       {XmlBytes("\xFF\xFE"), XmlBytes("\xFE\xFF"), XmlBytes("\xEF\xBB\xBF"),
        XmlBytes("\xFF\xFE\0\0", 4), XmlBytes("\0\0\xFE\xFF", 4)}) {
    EXPECT_TRUE(readAll(empty).empty());
  }
}

TEST(CXmlStreamReader, WhitespaceRunsShorterThanThreeAreDropped) {
  EXPECT_EQ(readAll("<a>\r\n</a>"), (std::vector<std::string>{"1 a", "2 a"}));
  EXPECT_EQ(readAll("<a>\r\n\t<b/></a>"),
            (std::vector<std::string>{"1 a", "3 \\u000D\\u000A\\u0009", "1/ b", "2 a"}));
  // A short run that is not all white space is text.
  EXPECT_EQ(readAll("<a>x</a>"), (std::vector<std::string>{"1 a", "3 x", "2 a"}));
}

TEST(CXmlStreamReader, AttributesInBothQuotesWithEntities) {
  IReadableFile* file = memoryFile("<a x='1' y=\"&lt;&amp;&#xA;\"/>");
  CXmlStreamReader reader(file);
  file->release();
  ASSERT_TRUE(reader.readNext());
  EXPECT_EQ(reader.nodeKind(), XmlNodeKind::Element);
  EXPECT_TRUE(reader.isSelfClosing());
  EXPECT_EQ(reader.tagName(), u"a");
  EXPECT_EQ(&reader.textContent(), &reader.tagName());
  EXPECT_EQ(reader.countAttributes(), 2);
  EXPECT_EQ(reader.attributeText(u"x"), u"1");
  EXPECT_EQ(reader.attributeText(u"y"), u"<&\n");
  EXPECT_EQ(reader.attributeNameAt(1), u"y");
  EXPECT_EQ(reader.attributeTextAt(0), u"1");
  // Out of range, missing and empty names give the empty text.
  EXPECT_TRUE(reader.attributeNameAt(2).empty());
  EXPECT_TRUE(reader.attributeNameAt(-1).empty());
  EXPECT_TRUE(reader.attributeTextAt(5).empty());
  EXPECT_TRUE(reader.attributeText(u"X").empty());
  EXPECT_TRUE(reader.attributeText(u"").empty());
  EXPECT_FALSE(reader.readNext());
}

TEST(CXmlStreamReader, NumbersFromAttributes) {
  IReadableFile* file =
      memoryFile("<n a=\"7.9\" b=\"-2.9\" c=\"16777217\" d=\"1e20\" e=\"\" f=\"x\" g=\"0.25\"/>");
  CXmlStreamReader reader(file);
  file->release();
  ASSERT_TRUE(reader.readNext());
  struct Case {
    const char16_t* name;
    int32_t asInt;
  };
  // Integers go through a float, truncated toward zero and saturated at the int range.
  const Case cases[] = {{u"a", 7}, {u"b", -2}, {u"c", 16777216}, {u"d", INT32_MAX},
                        {u"e", 0}, {u"f", 0},  {u"g", 0},        {u"missing", 42}};
  for (const Case& c : cases) EXPECT_EQ(reader.attributeInt(c.name, 42), c.asInt) << show(c.name);
  EXPECT_FLOAT_EQ(reader.attributeFloat(u"g", 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(reader.attributeFloat(u"missing", 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(reader.attributeFloatAt(6, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(reader.attributeFloatAt(7, 1.5f), 1.5f);
  EXPECT_EQ(reader.attributeIntAt(0, 3), 7);
  EXPECT_EQ(reader.attributeIntAt(-1, 3), 3);
}

TEST(CXmlStreamReader, EntityDecodingLeavesUnknownAndUnfinishedEntities) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"x&foo;y", "x&foo;y"}, {"a &amp b", "a &amp b"}, {"&quot;&apos;&#xD;", "\"'\\u000D"},
      {"&#65;", "&#65;"},     {"1 &", "1 &"},           {"1&lt", "1&lt"},
      {"&&lt;", "&<"},        {"&lt;&", "<&"},          {"q&amp;amp;", "q&amp;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAll(std::string("<t>") + c.text + "</t>")[1], std::string("3 ") + c.expected)
        << c.text;
  }
}

TEST(CXmlStreamReader, AddedEntitiesJoinTheProcessWideTable) {
  IReadableFile* file = memoryFile("<t>&copy;2026</t>");
  CXmlStreamReader reader(file);
  file->release();
  Array<WString>& table = reader.getEntityTable();
  ASSERT_GE(table.size(), 7u);
  const char16_t* const kFirst[] = {u"&amp;",  u"<lt;",   u">gt;",  u"\"quot;",
                                    u"'apos;", u"\r#xD;", u"\n#xA;"};
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(table[i], kFirst[i]) << i;
  if (table.size() == 7) reader.addEntity(u"\u00A9copy;");
  // An entry without a name is never matched.
  if (table.size() == 8) reader.addEntity(u"!");
  ASSERT_TRUE(reader.readNext());
  ASSERT_TRUE(reader.readNext());
  EXPECT_EQ(reader.tagName(), u"\u00A92026");
  EXPECT_EQ(readAll("<t>a&b</t>")[1], "3 a&b");
}

TEST(CXmlStreamReader, ElementEndsAndOddTags) {
  // A closing tag keeps everything up to ">", a space included, and clears the attributes.
  EXPECT_EQ(readAll("<a k='v'></a >"), (std::vector<std::string>{"1 a [k=v]", "2 a "}));
  // A "/" ending the name marks the element self-closing.
  EXPECT_EQ(readAll("<a/><b x='1'/><c / >"),
            (std::vector<std::string>{"1/ a", "1/ b [x=1]", "1/ c"}));
  // Anything before the opening quote is skipped; the value ends at the same quote.
  EXPECT_EQ(readAll("<a x = \"it's\" y=junk'q\"q'>"),
            (std::vector<std::string>{"1 a [x=it's] [y=q\"q]"}));
  // Tabs, line feeds and carriage returns separate attributes like spaces.
  EXPECT_EQ(readAll("<a\tx='1'\ny='2'\rz='3'>"),
            (std::vector<std::string>{"1 a [x=1] [y=2] [z=3]"}));
}

TEST(CXmlStreamReader, ElementEndClearsTheAttributesAndSelfClosing) {
  IReadableFile* file = memoryFile("<a k='v'/></a>");
  CXmlStreamReader reader(file);
  file->release();
  ASSERT_TRUE(reader.readNext());
  ASSERT_TRUE(reader.isSelfClosing());
  ASSERT_EQ(reader.countAttributes(), 1);
  ASSERT_TRUE(reader.readNext());
  EXPECT_EQ(reader.nodeKind(), XmlNodeKind::ElementEnd);
  EXPECT_FALSE(reader.isSelfClosing());
  EXPECT_EQ(reader.countAttributes(), 0);
  EXPECT_TRUE(reader.attributeText(u"k").empty());
  EXPECT_TRUE(reader.attributeTextAt(0).empty());
  EXPECT_EQ(reader.attributeInt(u"k", 5), 5);
}

TEST(CXmlStreamReader, DeclarationsCommentsAndCData) {
  // The declaration leaves the name as it was.
  EXPECT_EQ(readAll("<a/><?pi data?>"), (std::vector<std::string>{"1/ a", "6 a"}));
  // A document type with an internal subset is consumed whole as one comment.
  EXPECT_EQ(readAll("<!DOCTYPE r [<!ENTITY e \"v\">]><r/>"),
            (std::vector<std::string>{"4 CTYPE r [<!ENTITY e \"v\"", "1/ r"}));
  EXPECT_EQ(readAll("<r><![CDATA[a]b]>c]]></r>"),
            (std::vector<std::string>{"1 r", "5 a]b]>c", "2 r"}));
  EXPECT_EQ(readAll("<r><![CDATA[]]></r>"), (std::vector<std::string>{"1 r", "5 ", "2 r"}));
}

// Constructs too short for their brackets, or cut off by the end of the text: each read stays
// inside the text and the construct reads as empty.
TEST(CXmlStreamReader, ShortAndCutOffConstructsReadAsEmpty) {
  struct Case {
    const char* doc;
    std::vector<std::string> nodes;
  };
  const Case cases[] = {
      {"<!>", {"4 "}},
      {"<!->", {"4 "}},
      {"<!--->", {"4 "}},
      {"<!---->", {"4 "}},
      {"<!D>", {"4 "}},
      {"<!---x", {"4 "}},
      {"<!--abcdef", {"4 abc"}},
      {"<!", {"4 "}},
      {"<![", {"5 "}},
      {"<![CDATA[abc", {"5 "}},
      {"<![CDATA[abc]]", {"5 "}},
      {"<![x]]>", {"5 "}},
      {"<?xml", {"6 "}},
      {"<", {"1 "}},
      {"<abc", {"1 "}},
      {"<a x", {"1 "}},
      {"<a x=", {"1 "}},
      {"<a x='1", {"1 "}},
      {"<a x='1'", {"1  [x=1]"}},
      {"<a x='1'/", {"1/ a [x=1]"}},
      {"</", {"2 "}},
      {"</abc", {"2 abc"}},
      {"<r/>tail", {"1/ r", "1/ r"}},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.doc), c.nodes) << c.doc;
}

TEST(CXmlStreamReader, TrailingTextKeepsTheLastNodeForOneMoreCall) {
  IReadableFile* file = memoryFile("<a></a>\r\n  trailing");
  CXmlStreamReader reader(file);
  file->release();
  ASSERT_TRUE(reader.readNext());
  ASSERT_TRUE(reader.readNext());
  EXPECT_EQ(reader.nodeKind(), XmlNodeKind::ElementEnd);
  EXPECT_TRUE(reader.readNext());
  EXPECT_EQ(reader.nodeKind(), XmlNodeKind::ElementEnd);
  EXPECT_EQ(reader.tagName(), u"a");
  EXPECT_FALSE(reader.readNext());
  EXPECT_FALSE(reader.readNext());
}

TEST(CXmlStreamReader, NothingToReadGivesFalseAtOnce) {
  CXmlStreamReader noFile(nullptr);
  EXPECT_EQ(noFile.nodeKind(), XmlNodeKind::None);
  EXPECT_FALSE(noFile.readNext());
  EXPECT_EQ(noFile.countAttributes(), 0);
  EXPECT_TRUE(noFile.tagName().empty());

  // An empty file is no error worth a log line.
  ::testing::internal::CaptureStdout();
  IReadableFile* empty = memoryFile("");
  CXmlStreamReader emptyReader(empty);
  empty->release();
  EXPECT_FALSE(emptyReader.readNext());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A file that claims more bytes than it can deliver.
class ShortFile : public IReadableFile {
 public:
  int32_t read(void* buffer, int32_t count) override {
    const char text[] = "<a/>";
    int32_t n = count < 4 - position_ ? count : 4 - position_;
    if (n <= 0) return 0;
    std::copy(text + position_, text + position_ + n, static_cast<char*>(buffer));
    position_ += n;
    return n;
  }
  bool seek(int32_t, bool) override { return false; }
  int32_t getSize() const override { return 1000000; }
  int32_t getPosition() const override { return position_; }
  const WString& getFileName() const override { return WString::emptyString(); }

 private:
  int32_t position_ = 0;
};

TEST(CXmlStreamReader, ReadsOnlyWhatTheFileDelivers) {
  ShortFile file;
  CXmlStreamReader reader(&file);
  ASSERT_TRUE(reader.readNext());
  EXPECT_EQ(reader.tagName(), u"a");
  EXPECT_FALSE(reader.readNext());
}

std::string nested(int levels) {
  std::string doc;
  for (int i = 0; i < levels; ++i) doc += "<n>";
  for (int i = 0; i < levels; ++i) doc += "</n>";
  return doc;
}

TEST(CXmlStreamReader, NestingBeyondTheLimitEndsTheRead) {
  EXPECT_EQ(readAll(nested(CXmlStreamReader::kMaxDepth)).size(), 2u * CXmlStreamReader::kMaxDepth);
  // Self-closing elements and closed siblings do not add depth.
  std::string flat;
  for (int i = 0; i < 2 * CXmlStreamReader::kMaxDepth; ++i) flat += "<a/><b></b>";
  EXPECT_EQ(readAll(flat).size(), 6u * CXmlStreamReader::kMaxDepth);

  // One level more: the nodes up to the limit, then false for good, with one line naming the file.
  ::testing::internal::CaptureStdout();
  std::vector<std::string> nodes = readAll(nested(CXmlStreamReader::kMaxDepth + 1));
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(nodes.size(), static_cast<size_t>(CXmlStreamReader::kMaxDepth));
  EXPECT_NE(log.find("ERR: XML document nested deeper than 256 elements: doc.xml"),
            std::string::npos)
      << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  // Deep hostile input costs no stack: the read stops at the limit.
  EXPECT_EQ(readAll(nested(200000)).size(), static_cast<size_t>(CXmlStreamReader::kMaxDepth));
}

TEST(CXmlStreamReader, TooManyAttributesEndTheRead) {
  auto element = [](int count) {
    std::string doc = "<e";
    for (int i = 0; i < count; ++i)
      doc += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    return doc + "/><f/>";
  };
  std::vector<std::string> ok = readAll(element(CXmlStreamReader::kMaxAttributes));
  ASSERT_EQ(ok.size(), 2u);
  EXPECT_EQ(ok[1], "1/ f");

  IReadableFile* file = memoryFile(element(CXmlStreamReader::kMaxAttributes + 1));
  CXmlStreamReader reader(file);
  file->release();
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(reader.readNext());
  EXPECT_FALSE(reader.readNext());
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("ERR: XML element with more than 1024 attributes: doc.xml"), std::string::npos)
      << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// --- The same document through iconv: the machine's own converter, not ours. ---

bool runIconv(const XmlBytes& input, const char* to, XmlBytes& output) {
  char path[] = "/tmp/yvo-xml-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return false;
  bool ok = write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
  close(fd);
  std::string command = std::string("iconv -f UTF-8 -t ") + to + " " + path + " 2>/dev/null";
  FILE* pipe = ok ? popen(command.c_str(), "r") : nullptr;
  output.clear();
  if (pipe) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    ok = pclose(pipe) == 0;
  } else {
    ok = false;
  }
  unlink(path);
  return ok;
}

// The byte-order mark, given in UTF-8, is carried over by iconv into each target.
void expectSameNodesThroughIconv(const XmlBytes& utf8WithMark) {
  const std::vector<std::string> expected = readAll(utf8WithMark);
  ASSERT_GT(expected.size(), 2u);
  const char* const kTargets[] = {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"};
  for (const char* target : kTargets) {
    XmlBytes converted;
    if (!runIconv(utf8WithMark, target, converted)) GTEST_SKIP() << "iconv is not usable here";
    EXPECT_EQ(readAll(converted), expected) << target;
  }
}

// Without its mark, the UTF-8 file reads as 8-bit text: the same nodes, each text being the
// UTF-8 bytes widened one by one.
void expectUnmarkedReadsAsBytes(const XmlBytes& utf8WithMark) {
  const XmlBytes unmarked = utf8WithMark.substr(3);
  std::vector<std::string> marked = readAll(utf8WithMark);
  std::vector<std::string> plain;
  {
    IReadableFile* file = memoryFile(unmarked);
    CXmlStreamReader reader(file);
    file->release();
    while (reader.readNext() && plain.size() < 100000) {
      std::string bytes;
      for (const char16_t* c = reader.tagName().c_str(); *c; ++c) {
        ASSERT_TRUE(*c < 0x80 || *c >= 0xFF80) << "unit " << *c << " is not a widened byte";
        bytes += static_cast<char>(*c & 0xFF);
      }
      plain.push_back(std::to_string(static_cast<int>(reader.nodeKind())) + " " + bytes);
    }
  }
  std::vector<std::string> reencoded;
  {
    IReadableFile* file = memoryFile(utf8WithMark);
    CXmlStreamReader reader(file);
    file->release();
    while (reader.readNext() && reencoded.size() < 100000) {
      reencoded.push_back(std::to_string(static_cast<int>(reader.nodeKind())) + " " +
                          utf8(reader.tagName().c_str(), false));
    }
  }
  EXPECT_EQ(plain.size(), marked.size());
  EXPECT_EQ(plain, reencoded);
}

TEST(CXmlStreamReader, GeneratedNonAsciiDocumentMatchesIconv) {
  const XmlBytes doc = utf8(kWideDocument);
  expectSameNodesThroughIconv(doc);
  expectUnmarkedReadsAsBytes(doc);
}

// Whether some node decodes to a character beyond ASCII (and not a widened byte).
bool decodesNonAscii(const XmlBytes& bytes) {
  IReadableFile* file = memoryFile(bytes);
  CXmlStreamReader reader(file);
  file->release();
  while (reader.readNext()) {
    for (const char16_t* c = reader.tagName().c_str(); *c; ++c) {
      if (*c >= 0x80 && *c < 0xFF80) return true;
    }
    for (int32_t i = 0; i < reader.countAttributes(); ++i) {
      for (const char16_t* c = reader.attributeTextAt(i).c_str(); *c; ++c) {
        if (*c >= 0x80 && *c < 0xFF80) return true;
      }
    }
  }
  return false;
}

TEST(CXmlStreamReader, MachinesOwnXmlFilesMatchIconv) {
  // XML files with non-ASCII text. The keyboard layout list comes with xkb-data, which the SDL
  // development package pulls in (through libxkbcommon), so a build machine always has it; the
  // MIME files, with comments in many languages, are checked too where they are installed.
  const char* const kCandidates[] = {
      "/usr/share/X11/xkb/rules/evdev.extras.xml", "/usr/share/X11/xkb/rules/base.extras.xml",
      "/usr/share/mime/image/astc.xml", "/usr/share/mime/application/oxps.xml"};
  int checked = 0;
  for (const char* path : kCandidates) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    XmlBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool hasFourByte = false;
    for (unsigned char c : bytes) hasFourByte |= c >= 0xF0;
    // Characters beyond 16 bits read differently by design ("?" against surrogates).
    if (hasFourByte || bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) continue;
    const XmlBytes marked = "\xEF\xBB\xBF" + bytes;
    if (!decodesNonAscii(marked)) continue;
    SCOPED_TRACE(path);
    expectSameNodesThroughIconv(marked);
    expectUnmarkedReadsAsBytes(marked);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no XML file with non-ASCII text found under /usr/share";
}

}  // namespace
}  // namespace yvo
