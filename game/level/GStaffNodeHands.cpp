/*
 * Handles the worker's two-way trade with locations: taking an item from a location's stock into a
 * free hand, or spending it on the level at once, and handing carried items back to a location. It
 * also keeps the carried-item icons and the progress pie in step. hands_ holds resource name ids,
 * with -1 for an empty hand, and carriedIcons_ is read in parallel with it, one icon per hand
 * index. Every change to the hands made by takeItem and giveItem is followed by
 * refreshCarriedIcons and sendItemsChanged, so the icons and the level learn of it together.
 */
#include <cmath>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ProvidedResource.h"
#include "game/level/ResourceConfig.h"
#include "game/level/StaffConfig.h"

// The worker's hands: taking and giving items, and the icons that show them.

namespace plimova {

using clientsupport::childNamed;
using clientsupport::nameOf;

namespace {

// The nine walks on which the carried icons show their back.
bool isUpwardCarryingWalk(int32_t state) {
  // The ids are looked up once, on the first call, and reused for the rest of the run.
  static const int32_t kStates[] = {
      nameOf("MoveUpL"),  nameOf("MoveRightUpL"),  nameOf("MoveLeftUpL"),
      nameOf("MoveUpR"),  nameOf("MoveRightUpR"),  nameOf("MoveLeftUpR"),
      nameOf("MoveUpLR"), nameOf("MoveRightUpLR"), nameOf("MoveLeftUpLR"),
  };
  for (int32_t upward : kStates) {
    if (upward == state) return true;
  }
  return false;
}

// Pie progress children are driven through their angle properties by name.

}  // namespace

// An empty hand (-1) or missing configurations give nullptr, so callers can pass any hand value
// straight in and only test the result.
ResourceConfig* GStaffNode::findResource(int32_t name) const {
  ObjectConfigurations* objects = getObjectConfigurations();
  return objects != nullptr && name != -1 ? objects->findResource(name) : nullptr;
}

// Linear scan of the configured provided resources; no configuration or -1 means false.
bool GStaffNode::provides(int32_t resource) const {
  if (config_ == nullptr || resource == -1) return false;
  for (const ProvidedResource& provided : config_->providedResources) {
    if (provided.resource == resource) return true;
  }
  return false;
}

void GStaffNode::sendItemsChanged() {
  auto event = clientsupport::makeEvent<GEventStaffItemsChanged>();
  sendToParent(yvo::kDispatchSelfThenParent, event.get());
}

bool GStaffNode::hasFreeHand() const {
  return findFreeHand() >= 0;
}

// Returns the lowest empty index, so the right hand (0) fills first; -1 when every hand holds
// something or there are no hands.
int32_t GStaffNode::findFreeHand() const {
  for (uint32_t i = 0; i < hands_.size(); ++i) {
    if (hands_[i] == -1) return static_cast<int32_t>(i);
  }
  return -1;
}

// A null location counts as neither; optimizeQueue uses this to treat two such places as one
// errand.
bool GStaffNode::isWaterOrTowelPlace(const GLocationNode* location) const {
  return location != nullptr &&
         (location->hasResource(nameOf("Water")) || location->hasResource(nameOf("Towel")));
}

// At most one stock entry is used per call: the first, in stock order, whose item type can be
// handled. Types 1 and 2 go into a free hand, types 3 to 5 are spent on the level with the
// resource's heartsBoost, and any other type is skipped.
bool GStaffNode::takeItem(GLocationNode* location, int32_t target) {
  if (location == nullptr || location->getState() != kLocationReady) return false;
  yvo::EventTargetGuard self(this);
  if (!location->selectItem(this, target)) return false;
  GGameLevelScene* level = getLevelScene();
  bool taken = false;
  // The resources are copied: taking may change the stock.
  yvo::Array<int32_t> resources;
  for (const LocationStockEntry& entry : location->getStock()) resources.append(entry.resource);
  for (int32_t resource : resources) {
    const ResourceConfig* config = findResource(resource);
    if (config == nullptr) continue;
    switch (config->itemType) {
      case 1:
      case 2: {
        const int32_t hand = findFreeHand();
        // With both hands full this entry is skipped, so a later entry that is spent on the level
        // can still be taken.
        if (hand < 0) continue;
        hands_[static_cast<uint32_t>(hand)] = resource;
        taken = true;
        break;
      }
      case 3:
        if (level == nullptr) continue;
        level->applyClubItem(location, config->heartsBoost);
        taken = true;
        break;
      case 4:
        if (level == nullptr) continue;
        level->boostQueue(location, config->heartsBoost);
        taken = true;
        break;
      case 5:
        // A false result means no client was boosted, so the next stock entry is tried instead.
        if (level == nullptr || !level->boostNeediestClient(location, config->heartsBoost))
          continue;
        taken = true;
        break;
      default:
        continue;
    }
    // Reached only once a resource was used; the break below ends the search.
    location->playAction(0);
    location->startResourceAction(resource);
    refreshCarriedIcons();
    break;
  }
  // Called on every path after a successful selectItem, telling the location whether anything was
  // taken.
  location->resetSelection(this, target, taken);
  if (taken) {
    sendItemsChanged();
    clientsupport::playCue(level, nameOf("ItemTaken"), false);
  }
  return taken;
}

// Works in two passes. Every garbage hand the place accepts is handed over first; only if no
// garbage went does the second pass give the first other accepted item and stop. Example: with
// Garbage and Water in hand and both accepted, only the garbage leaves on this call.
bool GStaffNode::giveItem(GLocationNode* location) {
  if (location == nullptr) return false;
  yvo::EventTargetGuard self(this);
  const int32_t garbage = nameOf("Garbage");
  bool given = false;
  for (uint32_t h = 0; h < hands_.size(); ++h) {
    if (hands_[h] != garbage || !location->acceptsItem(garbage)) continue;
    // An item the place turns down stays in hand.
    if (!location->takeItem(this, findResource(garbage))) continue;
    hands_[h] = -1;
    refreshCarriedIcons();
    given = true;
  }
  for (uint32_t h = 0; h < hands_.size() && !given; ++h) {
    const int32_t item = hands_[h];
    if (item == -1 || !location->acceptsItem(item)) continue;
    if (!location->takeItem(this, findResource(item))) continue;
    hands_[h] = -1;
    refreshCarriedIcons();
    given = true;
  }
  if (given) sendItemsChanged();
  return given;
}

// While the worker works at a location that has clients, the icons are left as they are. Otherwise
// icon i shows hand i; an icon past the end of hands_ is cleared. Its state is the icon name plus
// "R" on the nine upward walks, "N" otherwise, so an icon name X becomes XR when walking up.
void GStaffNode::refreshCarriedIcons() {
  if (staffState_ == kStaffWorking && location_ != nullptr && !location_->getClients().empty()) {
    return;
  }
  const bool back = isUpwardCarryingWalk(getMoveState());
  for (uint32_t i = 0; i < carriedIcons_.size(); ++i) {
    yvo::SpriteNode* sprite = carriedIcons_[i];
    const int32_t item = i < hands_.size() ? hands_[i] : -1;
    if (item == -1) {
      sprite->setAtlasTexture(nullptr);
      continue;
    }
    const ResourceConfig* config = findResource(item);
    yvo::String state = config != nullptr ? yvo::String(config->iconName.c_str())
                                          : yvo::NameRegistry::getName(item);
    state.append(back ? "R" : "N");
    sprite->startState(yvo::NameRegistry::intern(state));
  }
}

// A negative value hides the pie. Otherwise the fraction becomes whole degrees rounded half up:
// 0.25 gives 90.5, floored to 90, and 1.0 gives 360.
void GStaffNode::showProgress(float value) {
  if (progressIcon_ == nullptr) return;
  if (value < 0.0f) {
    progressIcon_->setVisible(false);
    return;
  }
  progressIcon_->setVisible(true);
  if (yvo::BaseNode* pie = childNamed(progressIcon_, nameOf("ActionProgress1"))) {
    const double degrees = std::floor(static_cast<double>(value * 360.0f + 0.5f));
    clientsupport::setPieAngles(pie, 0.0f, static_cast<float>(yvo::saturateToInt(degrees)));
  }
}

// Loads "levels/common/Icons/<iconName>.png" onto the "Icon" child of the progress icon.
void GStaffNode::showServiceIcon(GClientNode* client, int32_t resource) {
  if (client != nullptr) client->addHearts(0.0f);
  auto* icon = yvo::kind_cast<yvo::SpriteNode>(childNamed(progressIcon_, nameOf("Icon")));
  const ResourceConfig* config = findResource(resource);
  yvo::CContentManager* content = icon ? icon->getCreationContext().contentManager : nullptr;
  if (icon == nullptr || config == nullptr || content == nullptr) return;
  yvo::WString path(u"levels/common/Icons/");
  path.append(config->iconName);
  path.append(yvo::WString(u".png"));
  auto* texture = static_cast<yvo::CAtlasTexture*>(content->loadAtlasTexture(path, false));
  icon->setAtlasTexture(texture);
  // The reference returned by loading is released once the texture is set on the sprite.
  if (texture != nullptr) texture->release();
}

}  // namespace plimova
