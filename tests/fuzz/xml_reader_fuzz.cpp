// Drives the XML reader over arbitrary bytes: every node and every attribute accessor. Elements
// and texts it hands out are written back with the XML writer and read again; what comes back
// must be what was written, so the writer's escapes and the reader's entities agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/CXmlStreamWriter.h"

namespace {

using yvo::WString;

// Names the writer puts down unescaped and the reader splits the same way again.
bool plainName(const WString& name) {
  if (name.empty()) return false;
  const std::u16string_view special = u"\t\n\r =<>/\"'!?&";
  for (const char16_t* c = name.c_str(); *c; ++c) {
    if (special.find(*c) != std::u16string_view::npos) return false;
  }
  return true;
}

// A reader over what the writer produced, positioned after the declaration.
yvo::CXmlStreamReader* readBack(yvo::CVirtualFile* file) {
  file->seek(0);
  auto* again = new yvo::CXmlStreamReader(file);
  file->release();
  if (!again->readNext() || again->nodeKind() != yvo::XmlNodeKind::Other) std::abort();
  return again;
}

void checkElement(const yvo::IXmlStreamReader& reader) {
  const int32_t count = reader.countAttributes();
  if (!plainName(reader.tagName())) return;
  yvo::Array<WString> names, values;
  for (int32_t i = 0; i < count; ++i) {
    if (!plainName(reader.attributeNameAt(i))) return;
    names.append(reader.attributeNameAt(i));
    values.append(reader.attributeTextAt(i));
  }
  auto* file = new yvo::CVirtualFile(u"again.xml", 256);
  auto* writer = new yvo::CXmlStreamWriter(file);
  writer->emitPrologue();
  writer->openTag(reader.tagName().c_str(), true, names, values);
  writer->release();

  yvo::CXmlStreamReader* again = readBack(file);
  if (!again->readNext() || again->nodeKind() != yvo::XmlNodeKind::Element ||
      !again->isSelfClosing() || !(again->tagName() == reader.tagName()) ||
      again->countAttributes() != count) {
    std::abort();
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!(again->attributeNameAt(i) == names[static_cast<uint32_t>(i)]) ||
        !(again->attributeTextAt(i) == values[static_cast<uint32_t>(i)])) {
      std::abort();
    }
  }
  again->release();
}

void checkText(const WString& text) {
  auto* file = new yvo::CVirtualFile(u"again.xml", 256);
  auto* writer = new yvo::CXmlStreamWriter(file);
  writer->emitPrologue();
  writer->openTagWithPairs(u"t", false);
  writer->emitEscapedText(text.c_str());
  writer->closeTag(u"t");
  writer->release();

  yvo::CXmlStreamReader* again = readBack(file);
  if (!again->readNext() || again->nodeKind() != yvo::XmlNodeKind::Element || !again->readNext() ||
      again->nodeKind() != yvo::XmlNodeKind::Text || !(again->textContent() == text) ||
      !again->readNext() || again->nodeKind() != yvo::XmlNodeKind::ElementEnd ||
      again->readNext()) {
    std::abort();
  }
  again->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  yvo::IReadableFile* file =
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"fuzz.xml", true);
  yvo::CXmlStreamReader* reader = new yvo::CXmlStreamReader(file);
  file->release();

  uint32_t sum = 0;
  // Each successful call moves forward, so the loop ends; the bound only guards that promise.
  for (size_t nodes = 0; nodes <= size + 1 && reader->readNext(); ++nodes) {
    sum += static_cast<uint32_t>(reader->nodeKind()) + reader->isSelfClosing();
    sum += reader->tagName().size() + reader->textContent().size();
    const int32_t count = reader->countAttributes();
    for (int32_t i = -1; i <= count; ++i) {
      const WString& name = reader->attributeNameAt(i);
      sum += name.size() + reader->attributeTextAt(i).size();
      sum += reader->attributeText(name).size();
      sum += static_cast<uint32_t>(reader->attributeIntAt(i, 1));
      sum += static_cast<uint32_t>(reader->attributeInt(name, 2));
      sum += reader->attributeFloatAt(i, 0.5f) > 0.0f;
      sum += reader->attributeFloat(name, 0.5f) > 0.0f;
    }
    if (reader->nodeKind() == yvo::XmlNodeKind::Element) checkElement(*reader);
    if (reader->nodeKind() == yvo::XmlNodeKind::Text) checkText(reader->textContent());
  }
  reader->release();
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
