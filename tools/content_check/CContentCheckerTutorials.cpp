// The tutorials' hints against what they ask of the player: a hint whose text asks for a click
// ends on that click, and its window leaves what the step points at in view.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

struct TutorialAction {
  std::string type;
  std::vector<std::string> names;  // "Names", split at ";"
};

struct TutorialHintText {
  int32_t index = 0;
  std::string key;  // the dictionary key of "%key%", empty for another text
  float x = 0.0f;
  float y = 0.0f;
  bool hasImage = false;
  std::vector<TutorialAction> actions;
  std::vector<std::pair<float, float>> arrows;
};

std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(start, end - start);
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    if (first != std::string::npos) names.push_back(name.substr(first, last - first + 1));
    start = end + 1;
  }
  return names;
}

void readPoint(const std::string& text, float& x, float& y) {
  x = 0.0f;
  y = 0.0f;
  std::sscanf(text.c_str(), "%f;%f", &x, &y);
}

// The hints of a tutorial file as written, read with the engine's XML reader.
std::vector<TutorialHintText> readHints(IXmlStreamReader& reader) {
  std::vector<TutorialHintText> hints;
  while (reader.readNext()) {
    if (reader.nodeKind() != XmlNodeKind::Element) continue;
    const std::string tag = narrow(reader.tagName());
    if (tag == "Hint") {
      hints.emplace_back();
      hints.back().index = static_cast<int32_t>(hints.size()) - 1;
      continue;
    }
    if (hints.empty()) continue;
    TutorialHintText& hint = hints.back();
    if (tag == "Text") {
      const std::string text = narrow(reader.attributeText(u"Value"));
      hint.key = text.size() > 2 && text.front() == '%' && text.back() == '%'
                     ? text.substr(1, text.size() - 2)
                     : std::string();
    } else if (tag == "Position") {
      readPoint(narrow(reader.attributeText(u"Value")), hint.x, hint.y);
    } else if (tag == "Image") {
      hint.hasImage = !reader.attributeText(u"Value").empty();
    } else if (tag == "Action") {
      hint.actions.push_back({narrow(reader.attributeText(u"Type")),
                              splitNames(narrow(reader.attributeText(u"Names")))});
    } else if (tag == "Arrow") {
      float x = 0.0f;
      float y = 0.0f;
      readPoint(narrow(reader.attributeText(u"Position")), x, y);
      hint.arrows.emplace_back(x, y);
    }
  }
  return hints;
}

// The actions that end a hint on the kind of click a text asks for.
bool endsOnClick(const std::string& kind, const std::string& type) {
  if (kind == "Any") return type == "MouseClick";
  // A client is a node of the level: a press on it by its name is its click.
  if (kind == "Client") return type == "ClientClick" || type == "ControlPress";
  if (kind == "Location") return type == "LocationClick";
  if (kind == "Control") return type == "ControlPress" || type == "ListItemPress";
  return false;
}

// The node's rectangle in its scene: positions added up to the root, its bounds from there.
bool sceneRect(const BaseNode* node, float rect[4]) {
  const Vector3d& bounds = node->getBounds();
  if (bounds.x <= 0.0f || bounds.y <= 0.0f) return false;
  float x = 0.0f;
  float y = 0.0f;
  for (const BaseNode* at = node; at != nullptr; at = at->getParent()) {
    x += at->getPosition().x;
    y += at->getPosition().y;
  }
  rect[0] = x;
  rect[1] = y;
  rect[2] = x + bounds.x;
  rect[3] = y + bounds.y;
  return true;
}

}  // namespace

std::vector<std::string> CContentChecker::tutorialFiles() {
  std::vector<std::string> files;
  for (const char* prefix : {"Level", "MapLevel", "ShopLevel"}) {
    for (int32_t level = 1; level <= 60; ++level) {
      const std::string path =
          std::string(content::kTutorialFolder) + prefix + std::to_string(level) + ".xml";
      if (exists(path)) files.push_back(path);
    }
  }
  return files;
}

void CContentChecker::checkTutorialClicks() {
  // The texts that ask for a click, with what is to be clicked.
  std::map<std::string, std::string> clicks;
  IXmlStreamReader* dictionary = openXml(content::kDictionaryPath);
  if (!dictionary) return;  // reported by the dictionary's own check
  while (dictionary->readNext()) {
    if (dictionary->nodeKind() != XmlNodeKind::Element || dictionary->tagName() != u"s") continue;
    const std::string kind = narrow(dictionary->attributeText(u"Click"));
    if (!kind.empty()) clicks[narrow(dictionary->attributeText(u"n"))] = kind;
  }
  dictionary->release();

  for (const std::string& file : tutorialFiles()) {
    IXmlStreamReader* reader = openXml(file);
    if (!reader) continue;
    const std::vector<TutorialHintText> hints = readHints(*reader);
    reader->release();
    for (const TutorialHintText& hint : hints) {
      auto asked = clicks.find(hint.key);
      if (asked == clicks.end()) continue;
      bool ends = false;
      for (const TutorialAction& action : hint.actions)
        ends = ends || endsOnClick(asked->second, action.type);
      if (!ends) {
        fail(file, 0, "click hint that does not end on its click",
             "hint " + std::to_string(hint.index) + " (" + hint.key + ") asks for a " +
                 asked->second + " click");
      }
    }
  }
}

void CContentChecker::checkTutorialWindows(TemplateCollectionNode* uiTemplates,
                                           BaseNode* mapScene) {
  if (!uiTemplates) return;
  const BaseNode* window = uiTemplates->findTemplate(nameId(content::kTutorialWindow));
  const BaseNode* iconWindow = uiTemplates->findTemplate(nameId(content::kTutorialIconWindow));
  for (const std::string& file : tutorialFiles()) {
    IXmlStreamReader* reader = openXml(file);
    if (!reader) continue;
    const std::vector<TutorialHintText> hints = readHints(*reader);
    reader->release();
    // The map's tutorials press the map scene's controls by name.
    const bool onMap = file.find("/MapLevel") != std::string::npos;
    for (const TutorialHintText& hint : hints) {
      const BaseNode* shown = hint.hasImage ? iconWindow : window;
      // A hint without text shows no window.
      if (!shown || hint.key.empty()) continue;
      const float left = hint.x;
      const float top = hint.y;
      const float right = left + shown->getBounds().x;
      const float bottom = top + shown->getBounds().y;
      const std::string where = "hint " + std::to_string(hint.index) + " (" + hint.key + ") ";
      for (const auto& arrow : hint.arrows) {
        if (arrow.first > left && arrow.first < right && arrow.second > top &&
            arrow.second < bottom) {
          fail(file, 0, "tutorial window covers what its step asks for",
               where + "covers its arrow at " + std::to_string(static_cast<int32_t>(arrow.first)) +
                   ";" + std::to_string(static_cast<int32_t>(arrow.second)));
        }
      }
      if (!onMap || !mapScene) continue;
      std::set<std::string> named;
      for (const TutorialAction& action : hint.actions) {
        if (action.type != "ControlPress") continue;
        named.insert(action.names.begin(), action.names.end());
      }
      for (const std::string& name : named) {
        const BaseNode* control = mapScene->findChildByName(nameId(name.c_str()));
        float rect[4];
        if (!control || !sceneRect(control, rect)) continue;
        if (rect[0] < right && rect[2] > left && rect[1] < bottom && rect[3] > top) {
          fail(file, 0, "tutorial window covers what its step asks for", where + "covers " + name);
        }
      }
    }
  }
}

}  // namespace plimova
