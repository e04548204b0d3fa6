/*
 * Writes and reads the value elements of the save data and moves a reader through nested elements.
 * Names are interned integers: writeName turns -1 into empty text and nameOf turns empty text back
 * into -1, so names round-trip. A reader loop calls nextChild for each child and skipElement on
 * children it does not handle.
 */
#include "game/level/SaveDataXml.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"

namespace plimova {
namespace savedata {

void writeValue(yvo::IXmlStreamWriter& writer, const char16_t* tag, const yvo::WString& value) {
  writer.openTagWithPairs(tag, true, u"Value", value.c_str());
  writer.emitNewline();
}

void writeInt(yvo::IXmlStreamWriter& writer, const char16_t* tag, int32_t value) {
  writeValue(writer, tag, yvo::toWString(value));
}

void writeFloat(yvo::IXmlStreamWriter& writer, const char16_t* tag, float value) {
  writeValue(writer, tag, yvo::toWString(value));
}

void writeName(yvo::IXmlStreamWriter& writer, const char16_t* tag, int32_t name) {
  // An unset name is written as empty text, which readName turns back into -1.
  writeValue(writer, tag,
             name == -1 ? yvo::WString() : yvo::WString(yvo::NameRegistry::getName(name).c_str()));
}

int32_t nameOf(const yvo::WString& text) {
  if (text.size() == 0) return -1;
  return yvo::NameRegistry::intern(yvo::String(text.c_str()));
}

int32_t readName(const yvo::IXmlStreamReader& reader) {
  return nameOf(reader.attributeText(u"Value"));
}

bool nextChild(yvo::IXmlStreamReader& reader, const char16_t* tag) {
  while (reader.readNext()) {
    const yvo::XmlNodeKind kind = reader.nodeKind();
    if (kind == yvo::XmlNodeKind::Element) return true;
    // nextChild stops only at an end tag of the given name. If a child with content is not
    // consumed or skipped, its inner elements are returned as further children.
    if (kind == yvo::XmlNodeKind::ElementEnd && reader.tagName() == yvo::WString(tag)) return false;
  }
  return false;
}

void skipElement(yvo::IXmlStreamReader& reader) {
  // For a node that is not a start tag, or for a self-closing one, there is nothing to skip and
  // the reader stays put.
  if (reader.nodeKind() != yvo::XmlNodeKind::Element || reader.isSelfClosing()) return;
  // depth counts nested open elements, so the end tag met at depth 0 is the element's own. For
  // <A><B></B></A>, B raises depth to 1, </B> lowers it to 0, and </A> returns.
  int32_t depth = 0;
  while (reader.readNext()) {
    if (reader.nodeKind() == yvo::XmlNodeKind::Element && !reader.isSelfClosing()) {
      ++depth;
    } else if (reader.nodeKind() == yvo::XmlNodeKind::ElementEnd) {
      if (depth == 0) return;
      --depth;
    }
  }
}

}  // namespace savedata
}  // namespace plimova
