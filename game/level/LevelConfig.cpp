/*
 * Reads one level's settings and client queue from the levels XML into LevelConfig. read walks the
 * children of a "Level" element and dispatches on the tag name. The queue comes in two forms: a
 * short "Client" entry, whose members get their orders from named wish lists found in
 * ObjectConfigurations, and a full "Pair" entry with explicit members, orders and items. After
 * reading, the money targets are put in order and the colour count is clamped;
 * findNextClientPlaceBoost searches the shared boost table in both directions.
 */
#include "game/level/LevelConfig.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "game/content/GContentContract.h"
#include "game/level/ConfigValues.h"
#include "game/level/ObjectConfigurations.h"

namespace plimova {
namespace {

// The resources of a wish tree depth-first in document order; the root's own name is the wish
// list's and never counts.
void collectWishes(const ClientWishList& node, yvo::Array<int32_t>& resources) {
  // Example: a root with children A (which holds B) and C yields A, B, C. The root is skipped
  // because it has no parent, and any node named -1 is skipped too.
  if (node.parent && node.name != -1) resources.append(node.name);
  for (uint32_t i = 0; i < node.children.size(); ++i) collectWishes(*node.children[i], resources);
}

// The orders of a member of a "Client" entry. A wish list the objects do not know gives a
// member without orders.
yvo::RefPointer<ClientOrderList> ordersFromWishList(int32_t wishListName,
                                                    const ObjectConfigurations* objects) {
  // A list is returned even when empty, so every short-form member gets non-null orders.
  auto list = yvo::RefPointer<ClientOrderList>::adopt(new ClientOrderList());
  const ClientWishList* wishList = objects ? objects->findWishList(wishListName) : nullptr;
  if (!wishList) return list;
  yvo::Array<int32_t> resources;
  collectWishes(*wishList, resources);
  for (uint32_t i = 0; i < resources.size(); ++i) {
    // The order is appended even for an unknown resource; it then has no items.
    ClientOrder& order = list->orders.append(ClientOrder());
    order.resource = resources[i];
    const ResourceConfig* resource = objects->findResource(resources[i]);
    if (!resource) continue;
    for (uint32_t k = 0; k < resource->additionalItems.size(); ++k) {
      const AdditionalItem& additional = resource->additionalItems[k];
      ClientOrderItem item;
      item.resource = additional.resource;
      item.active = true;
      item.timeRangeMin = additional.timeRangeMin;
      item.timeRangeMax = additional.timeRangeMax;
      // Items copied from the resource's additional items are all active and flagged as using the
      // default time range.
      item.defaultTimeRange = true;
      order.items.append(item);
    }
  }
  return list;
}

ClientsQueueEntry readClientEntry(const yvo::IXmlStreamReader& reader,
                                  const ObjectConfigurations* objects) {
  ClientsQueueEntry entry;
  entry.client = configName(reader.attributeText(u"Name"));
  entry.time = reader.attributeInt(u"Time", 0);
  entry.referenceClients = configIntList(reader.attributeText(u"RefClient"));
  entry.referenceClientInPair = reader.attributeInt(u"RefClientInPair", -1);
  entry.referenceStartActions = configNameList(reader.attributeText(u"RefClientStartActions"));
  entry.referenceEndActions = configNameList(reader.attributeText(u"RefClientEndActions"));
  const yvo::Array<int32_t> wishLists = configNameList(reader.attributeText(u"WishLists"));
  const yvo::Array<int32_t> colors = configIntList(reader.attributeText(u"Colors"));
  for (uint32_t i = 0; i < wishLists.size(); ++i) {
    ClientsQueueMember member;
    // Colours are paired with wish lists by position; a member with no colour gets 0.
    member.color = i < colors.size() ? colors[i] : 0;
    member.minHeartsFromConfig = true;
    member.superPadMinHearts = 0.0f;
    member.clicksFromConfig = true;
    // The short form always marks minimum hearts and clicks as from config, with 0 hearts and 3
    // clicks.
    member.superPadClicks = 3;
    // With null objects the member gets an empty order list.
    member.orders = ordersFromWishList(wishLists[i], objects);
    entry.members.append(member);
  }
  return entry;
}

ClientOrderItem readOrderItem(const yvo::IXmlStreamReader& reader) {
  ClientOrderItem item;
  item.resource = configName(reader.attributeText(u"R"));
  item.modifications = configIntList(reader.attributeText(u"RM"));
  // Only the exact text "1" counts as true; this holds for "D" as well.
  item.active = reader.attributeText(u"A") == u"1";
  const auto range = yvo::parseIntPair(reader.attributeText(u"T").c_str());
  item.timeRangeMin = range.first;
  item.timeRangeMax = range.second;
  item.defaultTimeRange = reader.attributeText(u"D") == u"1";
  return item;
}

// The checkout is always added by the wave builder: an order for it is dropped.
void readOrder(yvo::IXmlStreamReader& reader, ClientOrderList& list) {
  ClientOrder order;
  order.resource = configName(reader.attributeText(u"Res"));
  ConfigChildren items(reader, u"Order");
  while (items.next()) {
    if (isConfigElement(reader, u"Item")) order.items.append(readOrderItem(reader));
  }
  // Interned once, on the first call.
  static const int32_t kCheckOut = yvo::NameRegistry::intern(content::kCheckOutResource);
  if (order.resource != kCheckOut) list.orders.append(order);
}

ClientsQueueMember readPairMember(yvo::IXmlStreamReader& reader) {
  ClientsQueueMember member;
  member.color = reader.attributeInt(u"C", 0);
  member.minHeartsFromConfig = reader.attributeText(u"SD") == u"1";
  member.superPadMinHearts = reader.attributeFloat(u"S", 0.0f);
  member.clicksFromConfig = reader.attributeText(u"ClD") == u"1";
  // A pair member missing "Cl" asks for 2 clicks, unlike the short form's 3.
  member.superPadClicks = reader.attributeInt(u"Cl", 2);
  member.orders = yvo::RefPointer<ClientOrderList>::adopt(new ClientOrderList());
  ConfigChildren orders(reader, u"Client");
  while (orders.next()) {
    if (isConfigElement(reader, u"Order")) readOrder(reader, *member.orders);
  }
  return member;
}

ClientsQueueEntry readPair(yvo::IXmlStreamReader& reader) {
  ClientsQueueEntry entry;
  entry.client = configName(reader.attributeText(u"CI"));
  entry.time = reader.attributeInt(u"AT", 0);
  entry.referenceClients = configIntList(reader.attributeText(u"ARC"));
  // -1 when no reference client in the pair is given.
  entry.referenceClientInPair = reader.attributeInt(u"ARCP", -1);
  entry.referenceStartActions = configNameList(reader.attributeText(u"ARCSA"));
  entry.referenceEndActions = configNameList(reader.attributeText(u"ARCEA"));
  ConfigChildren members(reader, u"Pair");
  while (members.next()) {
    if (isConfigElement(reader, u"Client")) entry.members.append(readPairMember(reader));
  }
  return entry;
}

void readLocationTypes(yvo::IXmlStreamReader& reader, yvo::Array<LevelLocationType>& types) {
  // Cleared first, so a second "LocationTypes" element replaces the first.
  types.clear();
  ConfigChildren locations(reader, u"LocationTypes");
  while (locations.next()) {
    if (!isConfigElement(reader, u"Location")) continue;
    LevelLocationType type;
    type.place = configName(reader.attributeText(u"Place"));
    type.templateName = configName(reader.attributeText(u"Template"));
    type.color = reader.attributeInt(u"Color", 0);
    types.append(type);
  }
}

bool listHolds(const yvo::Array<int32_t>& list, int32_t value) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == value) return true;
  }
  return false;
}

}  // namespace

void LevelConfig::read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects) {
  ConfigChildren children(reader, u"Level");
  while (children.next()) {
    const yvo::WString& tag = reader.tagName();
    if (tag == u"LevelIndex") {
      // Each tag overwrites its field, and unknown tags are ignored. A fallback passed to
      // attributeInt or attributeFloat applies only when the tag exists without the attribute; a
      // missing tag keeps the header's initial value.
      levelIndex = reader.attributeInt(u"Value", 0);
    } else if (tag == u"SettingIndex") {
      settingIndex = reader.attributeInt(u"Value", 1);
    } else if (tag == u"ColorsCount") {
      colorsCount = reader.attributeInt(u"Value", 2);
    } else if (tag == u"LevelTime") {
      levelTime = reader.attributeInt(u"Value", 0);
    } else if (tag == u"TargetMoney") {
      targetMoney = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"TargetExpertMoney") {
      targetExpertMoney = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"TargetMasterMoney") {
      targetMasterMoney = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"TargetHearts") {
      targetHearts = reader.attributeInt(u"Value", 0);
    } else if (tag == u"TargetExpertHearts") {
      targetExpertHearts = reader.attributeInt(u"Value", 0);
    } else if (tag == u"HeroType") {
      heroType = configName(reader.attributeText(u"Value"));
    } else if (tag == u"MasseurType") {
      masseurType = configName(reader.attributeText(u"Value"));
    } else if (tag == u"FitnessType") {
      fitnessType = configName(reader.attributeText(u"Value"));
    } else if (tag == u"NewClientName") {
      newClientName = configName(reader.attributeText(u"Value"));
    } else if (tag == u"ClientHappinessDecreaseMul") {
      clientHappinessDecreaseMul = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"Upgrades") {
      upgrades = configNameList(reader.attributeText(u"Value"));
    } else if (tag == u"ClientsQueue") {
      readClientsQueue(clientsQueue, reader, objects);
    } else if (tag == u"LocationTypes") {
      readLocationTypes(reader, locationTypes);
    }
  }
  // Each target is above the one before it; equal targets stay equal.
  if (targetMoney > targetExpertMoney) targetExpertMoney = targetMoney + 1.0f;
  // Example: targets 100, 80 and 50 become 100, 101 and 102.
  if (targetExpertMoney > targetMasterMoney) targetMasterMoney = targetExpertMoney + 1.0f;
  if (colorsCount < 2) colorsCount = 2;
  // Clamps the colour count to the range 2 to 5.
  if (colorsCount > 5) colorsCount = 5;
}

void LevelConfig::readClientsQueue(yvo::Array<ClientsQueueEntry>& target,
                                   yvo::IXmlStreamReader& reader,
                                   const ObjectConfigurations* objects) {
  target.clear();
  // Reserves room for 128 entries before appending.
  target.reallocate(128);
  ConfigChildren groups(reader, u"ClientsQueue");
  while (groups.next()) {
    // Children other than "Client" and "Pair" are skipped.
    if (isConfigElement(reader, u"Client")) {
      target.append(readClientEntry(reader, objects));
    } else if (isConfigElement(reader, u"Pair")) {
      target.append(readPair(reader));
    }
  }
}

const NextClientPlaceBoost* LevelConfig::findNextClientPlaceBoost(int32_t clientKindA,
                                                                  int32_t clientKindB) const {
  // With no shared boost table, nothing is found.
  if (!nextClientPlaceBoosts) return nullptr;
  const yvo::Array<NextClientPlaceBoost>& boosts = nextClientPlaceBoosts->entries;
  for (uint32_t i = 0; i < boosts.size(); ++i) {
    const NextClientPlaceBoost& boost = boosts[i];
    // The match works in both directions: kinds A and B match a boost whose first kind is B and
    // whose second list holds A. The first match in table order wins.
    if ((boost.name1 == clientKindA && listHolds(boost.name2, clientKindB)) ||
        (boost.name1 == clientKindB && listHolds(boost.name2, clientKindA))) {
      return &boost;
    }
  }
  return nullptr;
}

}  // namespace plimova
