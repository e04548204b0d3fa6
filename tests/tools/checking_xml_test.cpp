/*
 * Tests checking::elementLines, which takes a file's raw bytes and returns the lines on which
 * elements start, counted from 1. Each case's text is run twice: once as plain bytes, and once
 * re-encoded as UTF-16 little-endian behind a byte-order mark. Both readings must give the same
 * lines. A second test feeds it UTF-16 input that stops partway through a two-byte unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/content_check/CheckingXml.h"

namespace plimova {
namespace {

std::vector<uint8_t> ascii(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// As the tutorial files are written: a byte-order mark, then UTF-16 little-endian.
std::vector<uint8_t> utf16(const std::string& text) {
  // Each char becomes its low byte followed by a zero high byte, so this encodes only ASCII texts
  // correctly; "<a" gives FF FE 3C 00 61 00.
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0);
  }
  return bytes;
}

struct LinesCase {
  const char* what;
  const char* text;
  std::vector<int32_t> lines;
};

const LinesCase kLinesCases[] = {
    {"element starts, not ends or declarations", "<?xml?>\n<a>\n  <b/>\n</a>\n", {2, 3}},
    {"a comment's lines count, its markup does not", "<a>\n<!-- <x>\n<y> -->\n<b/>", {1, 4}},
    {"a comment closed at once", "<a><!---->\n<b/>", {1, 2}},
    {"a comment's end may follow its start", "<!-->\n<a/>", {2}},
    {"an unclosed comment ends the count", "<a/>\n<!-- <b/>\n<c/>", {1}},
    {"a doctype is no element", "<!DOCTYPE x>\n<a/>", {2}},
    {"a '<' at the very end", "<a/>\n<", {1}},
    {"carriage returns leave the count alone", "<a>\r\n<b/>\r\n", {1, 2}},
    {"nothing", "", {}},
};

TEST(CheckingXml, ElementLinesOfAsciiAndUtf16Texts) {
  for (const LinesCase& c : kLinesCases) {
    EXPECT_EQ(checking::elementLines(ascii(c.text)), c.lines) << c.what;
    EXPECT_EQ(checking::elementLines(utf16(c.text)), c.lines) << c.what << " (UTF-16)";
  }
}

TEST(CheckingXml, ElementLinesOfAUtf16TextCutInAUnit) {
  std::vector<uint8_t> bytes = utf16("<a>\n<b/>");
  // This is a lone byte after the last whole unit; the expected {1, 2} shows it is dropped rather
  // than read as an element start.
  bytes.push_back('<');  // half a unit: not read
  EXPECT_EQ(checking::elementLines(bytes), (std::vector<int32_t>{1, 2}));
  // A mark alone, and a mark with a lone byte after it.
  EXPECT_EQ(checking::elementLines({0xFF, 0xFE}), std::vector<int32_t>());
  EXPECT_EQ(checking::elementLines({0xFF, 0xFE, '<'}), std::vector<int32_t>());
}

}  // namespace
}  // namespace plimova
