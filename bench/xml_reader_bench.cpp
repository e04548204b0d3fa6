// The XML reader over a generated 10 MB UTF-16 document, beside pugixml reading the same bytes
// into a DOM. Both visit every node and every attribute, touching each name and value; pugixml
// keeps comments, the declaration and whitespace text, as the reader hands them out.

#include <cstdint>
#include <cstdio>
#include <pugixml.hpp>
#include <string>

#include "bench/support/Rounds.h"
#include "bench/support/ShortRun.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"

namespace {

constexpr int kRounds = 7;
constexpr int kRepetitions = 2;

// A scene-like document: nested nodes with attributes, text with entities, comments.
std::string makeDocument(size_t megabytes) {
  std::u16string text = u"<?xml version=\"1.0\"?>\r\n<Scene Name=\"Bench\">\r\n";
  for (int i = 0; text.size() * 2 < megabytes * 1024 * 1024; ++i) {
    std::u16string n;
    for (char c : std::to_string(i)) n += static_cast<char16_t>(c);
    text += u"\t<Node Name=\"node" + n + u"\" Pos=\"" + n + u" 12.5\" Visible=\"true\">\r\n";
    text += u"\t\t<!-- node " + n + u" -->\r\n";
    text += u"\t\t<Text Value=\"caf\u00E9 &amp; \u4E2D\u6587\" />\r\n";
    text += u"\t\t<Label>Fish &lt;&gt; chips " + n + u"</Label>\r\n";
    text += u"\t</Node>\r\n";
  }
  text += u"</Scene>\r\n";
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// What a visit counts: nodes, elements, their attributes, and the first character of every
// name and value.
struct Visit {
  int64_t nodes = 0;
  int64_t elements = 0;
  int64_t attributes = 0;
  uint64_t touched = 0;
};

Visit readOurs(const std::string& document) {
  auto* file = new yvo::CMemoryReadableFile(const_cast<char*>(document.data()),
                                            static_cast<int32_t>(document.size()), u"b.xml", false);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  Visit visit;
  while (reader->readNext()) {
    if (reader->nodeKind() == yvo::XmlNodeKind::ElementEnd) continue;
    ++visit.nodes;
    visit.touched += reader->tagName()[0];
    // Other nodes keep the last element's attributes.
    if (reader->nodeKind() != yvo::XmlNodeKind::Element) continue;
    ++visit.elements;
    for (int32_t i = 0; i < reader->countAttributes(); ++i) {
      ++visit.attributes;
      visit.touched += reader->attributeNameAt(i)[0] + reader->attributeTextAt(i)[0];
    }
  }
  reader->release();
  return visit;
}

void visitNode(const pugi::xml_node& node, Visit& visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    ++visit.nodes;
    visit.touched +=
        static_cast<unsigned char>(child.name()[0]) + static_cast<unsigned char>(child.value()[0]);
    if (child.type() == pugi::node_element) ++visit.elements;
    for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
      if (child.type() == pugi::node_element) ++visit.attributes;
      visit.touched +=
          static_cast<unsigned char>(a.name()[0]) + static_cast<unsigned char>(a.value()[0]);
    }
    visitNode(child, visit);
  }
}

Visit readPugixml(const std::string& document) {
  pugi::xml_document dom;
  const unsigned options =
      pugi::parse_default | pugi::parse_comments | pugi::parse_declaration | pugi::parse_ws_pcdata;
  Visit visit;
  if (!dom.load_buffer(document.data(), document.size(), options, pugi::encoding_utf16_le)) {
    return visit;
  }
  visitNode(dom, visit);
  return visit;
}

}  // namespace

int main(int argc, char** argv) {
  yvo::bench::takeShortFlag(argc, argv);
  const size_t megabytes = yvo::bench::isShortRun() ? 1 : 10;
  const std::string document = makeDocument(megabytes);
  const Visit ours = readOurs(document);
  const Visit reference = readPugixml(document);
  std::printf(
      "%.1f MB of UTF-16: the reader visits %lld nodes, %lld elements and %lld "
      "attributes; pugixml %lld, %lld and %lld\n",
      static_cast<double>(document.size()) / 1e6, static_cast<long long>(ours.nodes),
      static_cast<long long>(ours.elements), static_cast<long long>(ours.attributes),
      static_cast<long long>(reference.nodes), static_cast<long long>(reference.elements),
      static_cast<long long>(reference.attributes));
  // Whitespace between the declaration and the root is a node to pugixml only.
  if (ours.elements != reference.elements || ours.attributes != reference.attributes ||
      ours.elements == 0) {
    std::fprintf(stderr, "xml_reader_bench: the reader and pugixml see different documents\n");
    return 1;
  }
  uint64_t sink = 0;
  yvo::bench::printRow(
      "XML reader, " + std::to_string(megabytes) + " MB UTF-16, every node and attribute",
      "pugixml DOM and walk",
      yvo::bench::runRounds(
          kRounds, kRepetitions, [&] { sink += readOurs(document).touched; },
          [&] { sink += readPugixml(document).touched; }));
  return sink == 0 ? 1 : 0;
}
