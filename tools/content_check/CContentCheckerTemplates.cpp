#include <set>
#include <string>
#include <vector>

#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientWishList.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

// Template trees: what the code looks up inside the templates it clones.

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

BaseNode* childOf(BaseNode* node, const char* name) {
  return node ? node->findChildByName(nameId(name), 1) : nullptr;
}

std::string nodeText(BaseNode* node) {
  return node->getName() == -1 ? std::string("(unnamed)") : nameText(node->getName());
}

// The wish-icon templates of both collections, with the file each stands in.
std::vector<std::pair<std::string, BaseNode*>> wishIconTemplates(const std::string& settingFile,
                                                                 TemplateCollectionNode* setting,
                                                                 TemplateCollectionNode* common) {
  std::vector<std::pair<std::string, BaseNode*>> found;
  const std::pair<std::string, TemplateCollectionNode*> collections[] = {
      {settingFile, setting}, {content::kCommonTemplatesPath, common}};
  for (const auto& entry : collections) {
    BaseNode* icons =
        entry.second ? entry.second->findTemplate(nameId(content::kWishIcons)) : nullptr;
    if (icons) found.push_back({entry.first, icons});
  }
  return found;
}

// Resources a client can be asked for: the items of every wish list and what they ask for.
void collectWished(const ClientWishList& node, std::set<int32_t>& wished) {
  if (node.name != -1) wished.insert(node.name);
  for (uint32_t i = 0; i < node.additionalItems.size(); ++i)
    wished.insert(node.additionalItems[i].resource);
  for (uint32_t i = 0; i < node.children.size(); ++i) collectWished(*node.children[i], wished);
}

// A client's ability children run states of their own, which the client starts on them by
// name; they are no part of the figure and rightly stay still while it dances.
bool isAbilityChild(BaseNode* part) {
  for (const char* name : {"Ability", "WaverAbility", "AbilityBlocker", "CWalkAbility"}) {
    if (part->getName() == nameId(name)) return true;
  }
  return false;
}

}  // namespace

bool CContentChecker::partsHoldState(BaseNode* owner, int32_t state, std::string& why) {
  // The game runs a character's animations on the template's direct children (a node's
  // setState): a state on the template's own node never plays, and a part that lacks one
  // stands still while the rest of the figure moves.
  int32_t holders = 0;
  std::string still;
  for (uint32_t i = 0; i < owner->getChildCount(); ++i) {
    BaseNode* part = owner->getChild(i);
    if (part->getState(state)) {
      ++holders;
    } else if (!part->getStates().empty() && !isAbilityChild(part)) {
      still += (still.empty() ? "" : ", ") + nodeText(part);
    }
  }
  if (holders > 0 && still.empty()) return true;
  if (holders == 0)
    why = owner->getState(state) ? "only on the template's own node, which the game never starts"
                                 : "";
  else
    why = "parts that stand still: " + still;
  return false;
}

void CContentChecker::checkPartState(const content::ContractRow& row,
                                     TemplateCollectionNode* setting) {
  BaseNode* owner = setting ? setting->findTemplate(nameId(row.owner)) : nullptr;
  if (!owner) {
    if (setting) fail(row.file, 0, "template missing", row.owner);
    return;
  }
  std::string why;
  if (!partsHoldState(owner, nameId(row.name), why))
    fail(row.file, 0, "template state missing",
         std::string(row.owner) + ":" + row.name + (why.empty() ? "" : " (" + why + ")"));
}

void CContentChecker::checkTemplateTrees(TemplateCollectionNode* setting,
                                         TemplateCollectionNode* common) {
  const std::string rule = "template tree";
  for (const auto& entry :
       wishIconTemplates(inSetting(content::kSettingTemplatesPath), setting, common)) {
    const std::string& file = entry.first;
    BaseNode* icons = entry.second;
    const std::string owner = content::kWishIcons;
    // The code takes the first children as the wish's item icons, by place, not by name.
    for (int32_t i = 0; i < content::kWishItemIcons; ++i) {
      if (static_cast<uint32_t>(i) >= icons->getChildCount()) {
        fail(file, 0, rule, owner + " has no item icon " + std::to_string(i));
        continue;
      }
      BaseNode* item = icons->getChild(static_cast<uint32_t>(i));
      const std::string where = owner + " child " + std::to_string(i) + " (" + nodeText(item) + ")";
      if (item->getName() == nameId(content::kWishIcon))
        fail(file, 0, rule, where + " is named as the request icon, so it never shows an item");
      if (!childOf(item, content::kWishIcon))
        fail(file, 0, rule, where + " has no child " + content::kWishIcon);
      BaseNode* pie = childOf(item, content::kWishProgress);
      if (!pie)
        fail(file, 0, rule, where + " has no child " + content::kWishProgress);
      else if (!pie->isKindOf(content::kSectorSpriteKind))
        fail(file, 0, rule, where + "/" + content::kWishProgress + " is no pie progress");
    }
    BaseNode* request = childOf(icons, content::kWishIcon);
    if (!request) {
      fail(file, 0, rule, owner + " has no request icon " + content::kWishIcon);
    } else {
      if (!childOf(request, content::kWishIcon))
        fail(file, 0, rule,
             owner + "/" + content::kWishIcon + " has no child " + content::kWishIcon);
      if (!request->getState(nameId(content::kStateAppear)))
        fail(file, 0, rule,
             owner + "/" + content::kWishIcon + " has no state " + content::kStateAppear);
    }
    for (const char* marker : content::kWishMarkers) {
      if (!childOf(icons, marker)) fail(file, 0, rule, owner + " has no child " + marker);
    }
  }
}

void CContentChecker::checkWishBubbles(TemplateCollectionNode* setting,
                                       TemplateCollectionNode* common) {
  const std::string rule = "wish bubble without icon";
  // Each bubble a wish shows in: the item icons and the request icon.
  for (const auto& entry :
       wishIconTemplates(inSetting(content::kSettingTemplatesPath), setting, common)) {
    BaseNode* icons = entry.second;
    std::vector<BaseNode*> bubbles;
    for (uint32_t i = 0;
         i < icons->getChildCount() && i < static_cast<uint32_t>(content::kWishItemIcons); ++i)
      bubbles.push_back(icons->getChild(i));
    if (BaseNode* request = childOf(icons, content::kWishIcon)) bubbles.push_back(request);
    for (BaseNode* bubble : bubbles) {
      if (!kind_cast<SpriteNode>(childOf(bubble, content::kWishIcon)))
        fail(entry.first, 0, rule,
             std::string(content::kWishIcons) + "/" + nodeText(bubble) + " has no sprite child " +
                 content::kWishIcon + " to show the item's picture");
    }
  }
  // The pictures are common: read once, with the common collection.
  if (!objects_ || !common) return;
  std::set<int32_t> wished;
  for (auto it = objects_->getWishLists().begin(); it != objects_->getWishLists().end(); ++it)
    collectWished(*it->value, wished);
  for (auto it = objects_->getResources().begin(); it != objects_->getResources().end(); ++it) {
    for (uint32_t i = 0; i < it->value->additionalItems.size(); ++i)
      wished.insert(it->value->additionalItems[i].resource);
  }
  const std::string resources = content::kObjectConfigurationFiles[0];
  for (int32_t name : wished) {
    const ResourceConfig* resource = objects_->findResource(name);
    if (!resource) continue;  // a wish list naming no resource is not a picture's fault
    if (resource->iconName.size() == 0) {
      fail(resources, 0, rule, "Resource " + nameText(name) + " has no IconName");
      continue;
    }
    const std::string picture =
        std::string(content::kItemIconsFolder) + narrow(resource->iconName) + ".png";
    if (!exists(picture))
      fail(resources, 0, rule, "Resource " + nameText(name) + " shows " + picture + ", missing");
  }
}

void CContentChecker::checkColorCounts(TemplateCollectionNode* setting) {
  if (!objects_ || !setting) return;
  const std::string file = inSetting(content::kSettingTemplatesPath);
  const std::string rule = "colour count";
  for (uint32_t i = 0; i < setting->getChildCount(); ++i) {
    BaseNode* place = setting->getChild(i);
    const bool counts = childOf(childOf(place, "Indicators"), "ColorMatch") != nullptr;
    const LocationConfig* config = objects_->findLocation(place->getName());
    const bool pays = config && config->colorMatchBonus > 0.0f;
    // A count where no bonus is paid stands on the floor for nothing; a bonus without one
    // is paid unseen.
    if (counts && !pays)
      fail(file, 0, rule, nodeText(place) + " counts a colour run but pays no ColorMatchBonus");
    else if (!counts && pays)
      fail(file, 0, rule,
           nodeText(place) + " pays a ColorMatchBonus but has no Indicators/ColorMatch");
  }
}

}  // namespace plimova
