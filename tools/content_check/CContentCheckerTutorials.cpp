// The tutorials' hints against what they ask of the player: a hint whose text asks for a click
// ends on that click, and its window leaves what the step points at in view and fills its
// picture area.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/device/content/IContentProcessor.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/IContent.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

struct TutorialAction {
  std::string type;
  std::vector<std::string> names;  // "Names", split at ";"
  std::map<std::string, std::string> attributes;
  // An inserted queue's entries: the client kind and the number of its clients.
  std::vector<std::pair<std::string, int32_t>> inserted;
};

struct TutorialHintText {
  int32_t index = 0;
  std::string key;  // the dictionary key of "%key%", empty for another text
  float x = 0.0f;
  float y = 0.0f;
  bool hasImage = false;
  bool hasHeroine = false;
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
  std::vector<std::string> open;  // the element path, for an inserted queue's entries
  while (reader.readNext()) {
    if (reader.nodeKind() == XmlNodeKind::ElementEnd) {
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (reader.nodeKind() != XmlNodeKind::Element) continue;
    const std::string tag = narrow(reader.tagName());
    const std::string parent = open.empty() ? std::string() : open.back();
    if (!reader.isSelfClosing()) open.push_back(tag);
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
    } else if (tag == "VelnaPosition") {
      hint.hasHeroine = true;
    } else if (tag == "Action" && parent == "Actions") {
      hint.actions.push_back({narrow(reader.attributeText(u"Type")),
                              splitNames(narrow(reader.attributeText(u"Names"))),
                              {},
                              {}});
      for (int32_t i = 0; i < reader.countAttributes(); ++i)
        hint.actions.back().attributes[narrow(reader.attributeNameAt(i))] =
            narrow(reader.attributeTextAt(i));
    } else if (parent == "ClientsQueue" && (tag == "Client" || tag == "Pair") &&
               !hint.actions.empty()) {
      // A "Client" entry has a client per wish list; a "Pair" one per "Client" inside it.
      const bool pair = tag == "Pair";
      const std::string kind = narrow(reader.attributeText(pair ? u"CI" : u"Name"));
      const int32_t members =
          pair
              ? 0
              : static_cast<int32_t>(splitNames(narrow(reader.attributeText(u"WishLists"))).size());
      hint.actions.back().inserted.push_back({kind, members});
    } else if (parent == "Pair" && tag == "Client" && !hint.actions.empty() &&
               !hint.actions.back().inserted.empty()) {
      ++hint.actions.back().inserted.back().second;
    } else if (tag == "Arrow") {
      float x = 0.0f;
      float y = 0.0f;
      readPoint(narrow(reader.attributeText(u"Position")), x, y);
      hint.arrows.emplace_back(x, y);
    }
  }
  return hints;
}

// The names a level's clients are given: the entry's number, and the client's after "_" when
// the entry has several.
void addClientNames(int32_t entry, int32_t members, std::set<std::string>& names) {
  if (members == 1) names.insert(std::to_string(entry));
  for (int32_t m = 1; members > 1 && m <= members; ++m)
    names.insert(std::to_string(entry) + "_" + std::to_string(m));
}

// The actions that end a hint on the kind of click a text asks for.
bool endsOnClick(const std::string& kind, const std::string& type) {
  if (kind == "Any") return type == "MouseClick";
  // A client is a node of the level: a press on it by its name is its click.
  if (kind == "Client") return type == "ClientClick" || type == "ControlPress";
  // A press on a place by its name is its click, as for a client.
  if (kind == "Location") return type == "LocationClick" || type == "ControlPress";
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
  for (const std::string& upgrade : upgradeTutorialNames()) {
    const std::string path = std::string(content::kTutorialFolder) + upgrade + ".xml";
    if (exists(path)) files.push_back(path);
  }
  return files;
}

// The game runs a tutorial for an upgrade of act 1 when the shop announces it: the Types its
// places and staff are bought as.
std::set<std::string> CContentChecker::upgradeTutorialNames() {
  std::set<std::string> names;
  const auto found = upgrades_.find(content::kUpgradesPath);
  if (found == upgrades_.end()) return names;
  for (const UpgradeLevel& level : found->second->getLevels()) {
    for (const auto* group : {&level.locations, &level.staff}) {
      for (uint32_t i = 0; i < group->size(); ++i) {
        const int32_t type = (*group)[i]->type;
        if (type != -1) names.insert(nameText(type));
      }
    }
  }
  return names;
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
      if (!hint.key.empty() && !dictionaryHas(hint.key))
        fail(file, 0, "dictionary key missing",
             hint.key + " (the text of hint " + std::to_string(hint.index) + ")");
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

void CContentChecker::checkTutorialWindows(TemplateCollectionNode* uiTemplates, BaseNode* mapScene,
                                           BaseNode* shopScene) {
  if (!uiTemplates) return;
  const BaseNode* window = uiTemplates->findTemplate(nameId(content::kTutorialWindow));
  const BaseNode* iconWindow = uiTemplates->findTemplate(nameId(content::kTutorialIconWindow));
  for (const std::string& file : tutorialFiles()) {
    IXmlStreamReader* reader = openXml(file);
    if (!reader) continue;
    const std::vector<TutorialHintText> hints = readHints(*reader);
    reader->release();
    // The map's and the shop's tutorials press their scene's controls by name.
    BaseNode* controls = file.find("/MapLevel") != std::string::npos    ? mapScene
                         : file.find("/ShopLevel") != std::string::npos ? shopScene
                                                                        : nullptr;
    for (const TutorialHintText& hint : hints) {
      const BaseNode* shown = hint.hasImage ? iconWindow : window;
      // A hint without text shows no window.
      if (!shown || hint.key.empty()) continue;
      const float left = hint.x;
      const float top = hint.y;
      const float right = left + shown->getBounds().x;
      const float bottom = top + shown->getBounds().y;
      const std::string where = "hint " + std::to_string(hint.index) + " (" + hint.key + ") ";
      // The plain window keeps its left part for the heroine: without her it stands empty.
      if (!hint.hasImage && !hint.hasHeroine)
        fail(file, 0, "tutorial window with an empty picture area",
             where + "shows neither a picture nor the heroine");
      for (const auto& arrow : hint.arrows) {
        if (arrow.first > left && arrow.first < right && arrow.second > top &&
            arrow.second < bottom) {
          fail(file, 0, "tutorial window covers what its step asks for",
               where + "covers its arrow at " + std::to_string(static_cast<int32_t>(arrow.first)) +
                   ";" + std::to_string(static_cast<int32_t>(arrow.second)));
        }
      }
      if (!controls) continue;
      std::set<std::string> named;
      for (const TutorialAction& action : hint.actions) {
        if (action.type == "ControlPress") named.insert(action.names.begin(), action.names.end());
        const auto list = action.attributes.find("Name");
        if (action.type == "ListItemPress" && list != action.attributes.end())
          named.insert(list->second);
      }
      for (const std::string& name : named) {
        const BaseNode* control = controls->findChildByName(nameId(name.c_str()));
        float rect[4];
        if (!control || !sceneRect(control, rect)) continue;
        if (rect[0] < right && rect[2] > left && rect[1] < bottom && rect[3] > top) {
          fail(file, 0, "tutorial window covers what its step asks for", where + "covers " + name);
        }
      }
    }
  }
}

// A map tutorial presses the map scene's controls by name; a name it lacks never gets pressed.
void CContentChecker::checkMapTutorialNames(const std::string& file) {
  auto map = load(kContentTypeSceneNode, content::kMapScenePath);
  auto* scene = dynamic_cast<BaseNode*>(map.get());
  IXmlStreamReader* reader = scene ? openXml(file) : nullptr;
  if (!reader) return;  // named by the scene rows
  const std::vector<TutorialHintText> hints = readHints(*reader);
  reader->release();
  for (const TutorialHintText& hint : hints) {
    for (const TutorialAction& action : hint.actions) {
      if (action.type != "ControlPress") continue;
      for (const std::string& name : action.names) {
        if (scene->findChildByName(nameId(name.c_str()))) continue;
        fail(file, 0, "tutorial names what its scene lacks",
             "hint " + std::to_string(hint.index) + " (" + hint.key +
                 ") ControlPress Names names " + name + ", and " + content::kMapScenePath +
                 " has no such node");
      }
    }
  }
}

// What a level's tutorial names, against the level: clients by the names its queue (or a queue
// the tutorial inserts) gives them, places and controls by the nodes of its scenes, inserted
// clients by kinds the configurations and the setting's templates have. An upgrade's tutorial
// runs over whichever day of act 1 follows the purchase, so it may name only the clients it
// inserts itself.
void CContentChecker::checkTutorialNames() {
  const LevelsConfiguration* levels = levelsOf(content::kLevelConfigsPath);
  if (!levels || !objects_) return;
  const std::set<std::string> upgrades = upgradeTutorialNames();
  for (const std::string& file : tutorialFiles()) {
    const size_t slash = file.rfind('/');
    const std::string base = file.substr(slash + 1);
    const bool shop = base.rfind("ShopLevel", 0) == 0;
    if (base.rfind("MapLevel", 0) == 0) {
      checkMapTutorialNames(file);
      continue;
    }
    const std::string upgrade = base.substr(0, base.size() - 4);  // without ".xml"
    if (upgrades.count(upgrade)) {
      TutorialScope scope;
      scope.setting = 1;
      scope.ownerPath = content::kGamePlayScenePath;
      scope.what = "the act-1 day it runs on (it names only the clients it inserts)";
      checkTutorialNamesIn(file, scope);
      continue;
    }
    if (!shop && base.rfind("Level", 0) != 0) continue;
    const int32_t number = std::atoi(base.c_str() + (shop ? 9 : 5));
    if (number < 1 || static_cast<uint32_t>(number) > levels->levels.size()) {
      fail(file, 0, "tutorial names what its level lacks",
           "level " + std::to_string(number) + " is not in " + content::kLevelConfigsPath);
      continue;
    }
    const LevelConfig& level = *levels->levels[static_cast<uint32_t>(number) - 1];
    TutorialScope scope;
    scope.setting = level.settingIndex;
    scope.ownerPath = shop ? content::kShopScenePath : content::kGamePlayScenePath;
    scope.what = "level " + std::to_string(number);
    for (uint32_t i = 0; i < level.clientsQueue.size(); ++i)
      addClientNames(static_cast<int32_t>(i) + 1,
                     static_cast<int32_t>(level.clientsQueue[i].members.size()), scope.clients);
    checkTutorialNamesIn(file, scope);
  }
}

void CContentChecker::checkTutorialNamesIn(const std::string& file, TutorialScope scope) {
  auto* scene = dynamic_cast<BaseNode*>(levelScenes_[scope.setting].get());
  auto* templates = kind_cast<TemplateCollectionNode>(
      dynamic_cast<BaseNode*>(settingTemplates_[scope.setting].get()));
  if (!scene) return;  // a setting the level rules refuse
  const std::string scenePath = settingPath(content::kLevelScenePath, scope.setting);
  const std::string templatesPath = settingPath(content::kSettingTemplatesPath, scope.setting);
  auto owner = load(kContentTypeSceneNode, scope.ownerPath);
  auto* ownerScene = dynamic_cast<BaseNode*>(owner.get());
  IXmlStreamReader* reader = openXml(file);
  if (!reader) return;
  const std::vector<TutorialHintText> hints = readHints(*reader);
  reader->release();

  std::set<std::string>& clients = scope.clients;
  for (const TutorialHintText& hint : hints) {
    for (const TutorialAction& action : hint.actions) {
      for (uint32_t i = 0; i < action.inserted.size(); ++i)
        addClientNames(static_cast<int32_t>(i) + 1, action.inserted[i].second, clients);
    }
  }
  const std::string& what = scope.what;
  auto isNode = [](BaseNode* root, const std::string& name) {
    return root && root->findChildByName(nameId(name.c_str())) != nullptr;
  };
  for (const TutorialHintText& hint : hints) {
    const std::string where = "hint " + std::to_string(hint.index) + " " + "(" +
                              (hint.key.empty() ? std::string("no text") : hint.key) + ") ";
    for (const TutorialAction& action : hint.actions) {
      auto listed = [&](const char* attribute) {
        const auto found = action.attributes.find(attribute);
        return found == action.attributes.end() ? std::vector<std::string>()
                                                : splitNames(found->second);
      };
      auto refuse = [&](const std::string& attribute, const std::string& name,
                        const std::string& lacks) {
        fail(file, 0, "tutorial names what its level lacks",
             where + action.type + " " + attribute + " names " + name + ", " + lacks);
      };
      const std::string& type = action.type;
      std::vector<std::pair<const char*, bool>> lists;  // attribute, names clients
      if (type == "ClientClick") lists = {{"Names", true}, {"Locations", false}};
      if (type == "ClientStateChanged" || type == "GiveItem") lists = {{"Names", true}};
      if (type == "TransferClient") lists = {{"ClientNames", true}, {"DstLocations", false}};
      if (type == "LocationClick" || type == "LocationStateChanged") lists = {{"Names", false}};
      if (type == "EnableLocation") lists = {{"Name", false}};
      if (type == "ChargeLocation") lists = {{"Location", false}};
      for (const auto& list : lists) {
        for (const std::string& name : listed(list.first)) {
          if (list.second && !clients.count(name))
            refuse(list.first, name, "and no client of " + what + " has that name");
          if (!list.second && !isNode(scene, name))
            refuse(list.first, name, "and " + scenePath + " has no such node");
        }
      }
      // A list is a control of the owner's scene: one it lacks never takes the click.
      if (type == "ListItemPress") {
        for (const std::string& name : listed("Name")) {
          if (!isNode(ownerScene, name))
            refuse("Name", name, "and " + scope.ownerPath + " has no such node");
        }
      }
      if (type == "ControlPress") {
        for (const std::string& name : action.names) {
          if (!clients.count(name) && !isNode(scene, name) && !isNode(ownerScene, name))
            refuse("Names", name, "which is no client of " + what + " and no node of its scenes");
        }
      }
      for (const auto& entry : action.inserted) {
        const ClientConfig* client = objects_->findClient(nameId(entry.first.c_str()));
        if (!client) {
          refuse("ClientsQueue", entry.first, "a client kind no configuration has");
        } else if (templates && !templates->findTemplate(client->templateName)) {
          refuse(
              "ClientsQueue", entry.first,
              "whose template " + nameText(client->templateName) + " " + templatesPath + " lacks");
        }
      }
    }
  }
}

}  // namespace plimova
