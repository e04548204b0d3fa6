/*
 * Checks findXmlFlaw, which scans UTF-16 text of a given length and reports the first structural
 * fault as an XmlFlaw with a kind, a zero-based offset and a one-based line and column. The table
 * covers texts that must pass, faults inside tags, mismatched end tags, cut-off text, texts with
 * no element, and the limits of 256 levels and 1024 attributes. Offsets mark the start of the
 * faulty tag, or the end of the text when elements stay open or none was found.
 */
#include "engine/device/files/XmlFlaw.h"

#include <gtest/gtest.h>

#include <string>

namespace yvo {
namespace {

std::u16string asciiText(const std::string& ascii) {
  // One UTF-16 unit per ASCII byte, so the table's offsets are plain indices into the ASCII
  // strings.
  return std::u16string(ascii.begin(), ascii.end());
}

XmlFlaw flawIn(const std::string& ascii) {
  const std::u16string text = asciiText(ascii);
  return findXmlFlaw(text.data(), static_cast<int32_t>(text.size()));
}

// Each opening "<a>" is three units, so with depth 257 the 257th starts at 3 * 256 = 768, column
// 769.
std::string nestedAs(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

// count 2 gives <a k0="v" k1="v" />; the names stay distinct, so only the count is tested.
std::string oneElementWith(int count) {
  std::string text = "<a";
  for (int i = 0; i < count; ++i) text += " k" + std::to_string(i) + "=\"v\"";
  return text + " />";
}

TEST(XmlFlaw, FindsTheFirstSignThatATextIsNotWellFormed) {
  struct Case {
    const char* what;
    std::string text;
    XmlFlawKind kind;
    int32_t offset;
    int32_t line;
    int32_t column;
  };
  const std::string good = "<?xml version=\"1.0\"?>\r\n<R>\r\n\t<e a=\"1\" />\r\n</R>\r\n";
  const Case cases[] = {
      {"a whole document", good, XmlFlawKind::None, 0, 1, 1},
      {"escaped brackets", "<R v=\"&lt;&gt;\">a &lt; b &amp; c > d</R>", XmlFlawKind::None, 0, 1,
       1},
      {"single quotes, no space before />", "<R><e a='x'/><f/></R>", XmlFlawKind::None, 0, 1, 1},
      {"comments, CDATA and declarations are passed over",
       "<!DOCTYPE R [<!ENTITY x \"y\">]><R><!-- <e> --><![CDATA[</R><]]></R>", XmlFlawKind::None, 0,
       1, 1},
      {"a self-closing root", "<R />", XmlFlawKind::None, 0, 1, 1},
      {"two roots", "<R /><S></S>", XmlFlawKind::None, 0, 1, 1},
      {"text after the root", "<R></R> trailing", XmlFlawKind::None, 0, 1, 1},
      {"a '<' in a value", "<R>\r\n\t<e a=\"x<y\" />\r\n</R>", XmlFlawKind::LessThanInValue, 6, 2,
       2},
      {"a value running into the next tag", "<R><e a=\"x /><f a=\"y\" /></R>",
       XmlFlawKind::LessThanInValue, 3, 1, 4},
      {"a '<' in a name", "<R><e<f /></R>", XmlFlawKind::LessThanInTag, 3, 1, 4},
      {"a '<' in an attribute's name", "<R><e a<=\"1\" /></R>", XmlFlawKind::LessThanInTag, 3, 1,
       4},
      {"a '<' before the value's quote", "<R><e a= <\"1\" /></R>", XmlFlawKind::LessThanInTag, 3, 1,
       4},
      {"a '>' turned into another character", "<R><e a=\"1\":\r\n<f /></e></R>",
       XmlFlawKind::LessThanInTag, 3, 1, 4},
      {"a '<' after the '/' of a self-closing tag", "<R><e a=\"1\" /:\r\n<f /></R>",
       XmlFlawKind::LessThanInTag, 3, 1, 4},
      {"a bare '<' in text", "<R>1 < 2</R>", XmlFlawKind::LessThanInTag, 5, 1, 6},
      {"an end tag of another element", "<R><e>\n</f></R>", XmlFlawKind::EndTagMismatch, 7, 2, 1},
      {"an end tag with a space", "<R></R >", XmlFlawKind::EndTagMismatch, 3, 1, 4},
      {"an end tag with nothing open", "<R></R></R>", XmlFlawKind::EndTagMismatch, 7, 1, 8},
      {"an end tag before the root", "</R><R></R>", XmlFlawKind::EndTagMismatch, 0, 1, 1},
      {"a comment whose brackets never balance", "<R><!-- 1 < 2 --></R>",
       XmlFlawKind::EndsWithOpenElements, 21, 1, 22},
      {"the end of the root missing", good.substr(0, good.find("</R>")),
       XmlFlawKind::EndsWithOpenElements, static_cast<int32_t>(good.find("</R>")), 4, 1},
      {"cut inside the end tag", good.substr(0, good.find("</R>") + 3), XmlFlawKind::EndsInsideTag,
       static_cast<int32_t>(good.find("</R>")), 4, 1},
      {"cut inside a value", "<R><e a=\"1", XmlFlawKind::EndsInsideTag, 3, 1, 4},
      {"cut after a '/'", "<R><e /", XmlFlawKind::EndsInsideTag, 3, 1, 4},
      {"cut inside a start tag after the root", "<R></R><e", XmlFlawKind::EndsInsideTag, 7, 1, 8},
      {"empty", "", XmlFlawKind::NoElement, 0, 1, 1},
      {"only a declaration", "<?xml version=\"1.0\"?>\r\n", XmlFlawKind::NoElement, 23, 2, 1},
      {"no markup", "garbage", XmlFlawKind::NoElement, 7, 1, 8},
      {"as deep as the reader reads", nestedAs(256), XmlFlawKind::None, 0, 1, 1},
      {"deeper than the reader reads", nestedAs(257), XmlFlawKind::TooDeep, 3 * 256, 1, 769},
      {"as many attributes as the reader reads", oneElementWith(1024), XmlFlawKind::None, 0, 1, 1},
      {"more attributes than the reader reads", oneElementWith(1025),
       XmlFlawKind::TooManyAttributes, 0, 1, 1},
  };
  // The comment case reports 21, the text's length: the '<' inside the comment leaves its brackets
  // unbalanced, so </R> is passed over and R is still open at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const XmlFlaw flaw = flawIn(c.text);
    EXPECT_EQ(flaw.kind, c.kind);
    // An XmlFlaw converts to true exactly when its kind is not None.
    EXPECT_EQ(static_cast<bool>(flaw), c.kind != XmlFlawKind::None);
    // Positions are compared only for texts expected to hold a flaw.
    if (c.kind == XmlFlawKind::None) continue;
    EXPECT_EQ(flaw.offset, c.offset);
    EXPECT_EQ(flaw.line, c.line);
    EXPECT_EQ(flaw.column, c.column);
  }
}

TEST(XmlFlaw, ANullTextHoldsNoElement) {
  // A null pointer counts as holding no element even with a nonzero length, and reports offset 0.
  const XmlFlaw flaw = findXmlFlaw(nullptr, 5);
  EXPECT_EQ(flaw.kind, XmlFlawKind::NoElement);
  EXPECT_EQ(flaw.offset, 0);
  EXPECT_STREQ(flaw.describe(), "the text holds no element");
}

}  // namespace
}  // namespace yvo
