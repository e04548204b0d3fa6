#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/String.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"
#include "tools/content_check/CheckingXml.h"
#include "tools/content_check/KeptReadings.h"

// The texts a scene shows: a "%key%" the dictionary lacks is shown as it stands, and a character
// the node's font lacks as the font's default glyph.

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// The keys between "%" signs of a text, in order.
std::vector<std::string> textKeys(const std::string& text) {
  std::vector<std::string> keys;
  size_t at = text.find('%');
  while (at != std::string::npos) {
    const size_t end = text.find('%', at + 1);
    if (end == std::string::npos) break;
    const std::string key = text.substr(at + 1, end - at - 1);
    bool name = !key.empty();
    for (char c : key)
      name = name && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.');
    if (name) {
      keys.push_back(key);
      at = text.find('%', end + 1);
    } else {
      at = end;
    }
  }
  return keys;
}

}  // namespace

// A scene node's own texts and font, as its properties give them.
struct ShownText {
  std::string node;
  std::string font;
  std::vector<std::pair<std::string, int32_t>> keys;  // with the line of each
};

bool CContentChecker::dictionaryHas(const std::string& key) {
  return dictionary_ && dictionary_->getText(String(key.c_str())) != wide("%" + key + "%");
}

void CContentChecker::checkSceneTexts(const std::string& path) {
  if (!dictionary_) return;  // named by the dictionary check
  const XmlText* text = xmlText(path);
  if (!text) return;
  // The texts a file shows depend on the file alone; whether the dictionary and the fonts have
  // them, on the whole content. Each as it stands when its node's properties end.
  static KeptReadings<std::vector<ShownText>> kept;
  const std::vector<ShownText>* shownTexts = kept.find(path, text->bytes);
  if (!shownTexts) {
    std::vector<ShownText> read;
    auto file = text->open();
    CXmlStreamReader reader(file.get());
    std::vector<std::string> open;
    std::vector<ShownText> nodes;
    int32_t ordinal = -1;
    contentManager()->pushBasePath(wide(path));
    while (reader.readNext()) {
      if (reader.nodeKind() == XmlNodeKind::ElementEnd) {
        const std::string tag = narrow(reader.tagName());
        if (tag == "Properties" && !nodes.empty()) {
          read.push_back(nodes.back());
          nodes.back().keys.clear();
        }
        if (tag == "SceneNode" && !nodes.empty()) nodes.pop_back();
        if (!open.empty()) open.pop_back();
        continue;
      }
      if (reader.nodeKind() != XmlNodeKind::Element) continue;
      ++ordinal;
      const int32_t line = text->line(ordinal);
      const std::string tag = narrow(reader.tagName());
      const std::string parent = open.empty() ? std::string() : open.back();
      if (!reader.isSelfClosing()) open.push_back(tag);
      if (tag == "SceneNode" && !reader.isSelfClosing()) nodes.emplace_back();
      if (parent != "Properties" || nodes.empty()) continue;
      ShownText& shown = nodes.back();
      const std::string name = narrow(reader.attributeText(u"Name"));
      const std::string value = narrow(reader.attributeText(u"Value"));
      if (tag == "string" && name == "Name") shown.node = value;
      if (tag == "font")
        shown.font = narrow(contentManager()->resolvePath(reader.attributeText(u"Value")));
      if (tag == "stringw") {
        for (const std::string& key : textKeys(value)) shown.keys.push_back({key, line});
      }
    }
    contentManager()->popBasePath();
    kept.keep(path, text->bytes, std::move(read));
    shownTexts = kept.find(path, text->bytes);
  }
  // As the file's own reading did, within its folder.
  contentManager()->pushBasePath(wide(path));
  for (ShownText shown : *shownTexts) checkShownText(path, shown);
  contentManager()->popBasePath();
}

// A text the code sets shows in the font its node has in the scene; a node missing or of
// another kind is named by the scene rows, a key missing by the dictionary rows.
void CContentChecker::checkCodeText(const content::ContractRow& row, BaseNode* root) {
  auto* node = kind_cast<TextNode>(findNodePath(root, row.owner));
  if (!node || !dictionary_ || !dictionaryHas(row.name)) return;
  IFont* font = node->getFont();
  if (!font) {
    fail(row.file, 0, "text node without a font", row.owner);
    return;
  }
  const WString text = dictionary_->getText(String(row.name));
  for (uint32_t i = 0; i < text.size(); ++i) {
    const char16_t c = text.c_str()[i];
    if (c == u'\n' || c == u'\r' || font->hasGlyph(c)) continue;
    fail(row.file, 0, "character missing from its font",
         std::string(row.name) + " has U+" + hex4(c) + ", which the font of " + row.owner +
             " lacks");
    return;
  }
}

void CContentChecker::checkShownText(const std::string& path, ShownText& shown) {
  IFont* font = nullptr;
  if (!shown.font.empty()) {
    auto& loaded = fonts_[shown.font];
    if (!loaded) loaded = load(IFont::kContentType, shown.font);
    font = dynamic_cast<IFont*>(loaded.get());
  }
  const std::string node = shown.node.empty() ? std::string("(unnamed)") : shown.node;
  for (const auto& key : shown.keys) {
    if (!dictionaryHas(key.first)) {
      fail(path, key.second, "dictionary key missing", key.first + " (shown by " + node + ")");
      continue;
    }
    const WString text = dictionary_->getText(String(key.first.c_str()));
    for (uint32_t i = 0; font && i < text.size(); ++i) {
      const char16_t c = text.c_str()[i];
      if (c == u'\n' || c == u'\r' || font->hasGlyph(c)) continue;
      fail(path, key.second, "character missing from its font",
           key.first + " has U+" + hex4(c) + ", which " + shown.font + " lacks (shown by " + node +
               ")");
      break;
    }
  }
  shown.keys.clear();
}

}  // namespace plimova
