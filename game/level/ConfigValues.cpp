/*
 * Parses the value syntaxes the configuration files share and steps through the child elements of
 * an XML container. ConfigChildren keeps a done flag. Once the container's end tag or the end of
 * input is reached, every later call to next returns false without reading on.
 */
#include "game/level/ConfigValues.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextUtils.h"

namespace plimova {

int32_t configName(const yvo::WString& text) {
  return yvo::NameRegistry::intern(yvo::String(text.c_str()));
}

yvo::Array<int32_t> configNameList(const yvo::WString& text) {
  return yvo::splitNameList(yvo::String(text.c_str()), true);
}

yvo::Array<int32_t> configIntList(const yvo::WString& text) {
  return yvo::parseIntList(text.c_str());
}

bool isConfigElement(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::Element && reader.tagName() == name;
}

bool isConfigElementEnd(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  return reader.nodeKind() == yvo::XmlNodeKind::ElementEnd && reader.tagName() == name;
}

ConfigChildren::ConfigChildren(yvo::IXmlStreamReader& reader, const char16_t* containerName)
    : reader_(reader), containerName_(containerName), done_(reader.isSelfClosing()) {}

bool ConfigChildren::next() {
  while (!done_) {
    // This matches any end tag with the container's name. When a child can hold an element of that
    // same name, the caller must consume the child's whole subtree before calling next again, as
    // ClientWishList::read does.
    if (!reader_.readNext() || isConfigElementEnd(reader_, containerName_)) {
      done_ = true;
    } else if (reader_.nodeKind() == yvo::XmlNodeKind::Element) {
      return true;
    }
  }
  return false;
}

}  // namespace plimova
