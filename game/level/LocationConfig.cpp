/*
 * Reads one Location element into the fields of LocationConfig and answers where clients of a
 * given kind stand at that location. Each child element is matched by tag and its Value attribute
 * is parsed as a name, number, flag or vector; unknown tags are skipped. Client mount points keep
 * a base value plus offsets per client kind. The getters add a kind's offset to the base when it
 * has one.
 */
#include "game/level/LocationConfig.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NumberText.h"
#include "game/level/ConfigValues.h"

namespace plimova {
namespace {

// A mount point element sets the base value, or with a client kind named only that kind's
// offset (a later one for the same kind replaces it).
template <typename Vector>
void readMountPoint(const yvo::IXmlStreamReader& reader, const Vector& value, Vector& base,
                    yvo::Map<int32_t, Vector>& offsets) {
  const int32_t clientKind = configName(reader.attributeText(u"Client"));
  // A Client attribute that configName turns into -1 counts as no kind, so the value becomes the
  // base.
  if (clientKind == -1) {
    base = value;
  } else {
    // findOrInsert keeps an existing entry, so this assignment is what lets a later point for the
    // same kind replace the earlier one.
    offsets.findOrInsert(clientKind, value).node->value = value;
  }
}

}  // namespace

void LocationConfig::read(yvo::IXmlStreamReader& reader) {
  ConfigChildren children(reader, u"Location");
  while (children.next()) {
    const yvo::WString& tag = reader.tagName();
    // Value is fetched for every child, although the numeric tags read it again through
    // attributeFloat or attributeInt.
    const yvo::WString& value = reader.attributeText(u"Value");
    if (tag == u"Name") {
      name = configName(value);
    } else if (tag == u"NextLevelTemplate") {
      nextLevelTemplate = configName(value);
    } else if (tag == u"PrevLevelTemplate") {
      prevLevelTemplate = configName(value);
    } else if (tag == u"ColorMatchBonus") {
      colorMatchBonus = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"ColorMatchHeartsBonus") {
      colorMatchHeartsBonus = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"StaffRechargeTime") {
      staffRechargeTime = reader.attributeInt(u"Value", 0);
    } else if (tag == u"SelfRechargeTime") {
      selfRechargeTime = reader.attributeInt(u"Value", 0);
    } else if (tag == u"AutoActivation") {
      // Only the exact text true turns the flag on; any other text, such as True or 1, sets it
      // off.
      autoActivation = value == u"true";
    } else if (tag == u"ServingMul") {
      servingMul = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"HeartsDecMul") {
      heartsDecMul = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"DirtyProbability") {
      dirtyProbability = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"MoneyMul") {
      moneyMul = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"MaxServingClients") {
      // Read as a float and converted with saturateToInt, so a Value of 2.0 gives 2.
      maxServingClients = yvo::saturateToInt(reader.attributeFloat(u"Value", 0.0f));
    } else if (tag == u"HeroMountPoint") {
      heroMountPoint = yvo::parseVector2d(value.c_str());
    } else if (tag == u"StaffMountPoint") {
      staffMountPoint = yvo::parseVector2d(value.c_str());
    } else if (tag == u"ItemMountPoint") {
      // Each ItemMountPoint element adds one point, and the points stay in file order.
      itemMountPoints.append(yvo::parseVector2d(value.c_str()));
    } else if (tag == u"ProvidedResources") {
      readLocationProvidedResources(reader, providedResources);
    } else if (tag == u"ActionCue") {
      actionCue = configName(value);
    } else if (tag == u"RechargingCue") {
      rechargingCue = configName(value);
    } else if (tag == u"RechargedCue") {
      rechargedCue = configName(value);
    } else if (tag == u"ClientMountPoint") {
      readMountPoint(reader, yvo::parseVector2d(value.c_str()), clientMountPoint,
                     clientMountOffsets);
    } else if (tag == u"ActionClientMountPoint") {
      // x, y and the rotation are parsed together, so one element sets all three for the base or
      // for a kind.
      readMountPoint(reader, yvo::parseVector3d(value.c_str()), actionClientMountPoint,
                     actionClientMountOffsets);
    }
  }
}

yvo::Vector2d LocationConfig::getClientMountPoint(int32_t clientKind) const {
  auto offset = clientMountOffsets.find(clientKind);
  if (offset.atEnd()) return clientMountPoint;
  // Example: base (10, 20) and offset (2, -5) give (12, 15); a kind with no offset gets the base
  // itself.
  return yvo::Vector2d(clientMountPoint.x + offset->value.x, clientMountPoint.y + offset->value.y);
}

yvo::Vector2d LocationConfig::getActionClientMountPoint(int32_t clientKind) const {
  // The base's z component, the rotation, is left out of the returned point.
  yvo::Vector2d point(actionClientMountPoint.x, actionClientMountPoint.y);
  auto offset = actionClientMountOffsets.find(clientKind);
  if (!offset.atEnd()) {
    point.x += offset->value.x;
    point.y += offset->value.y;
  }
  return point;
}

float LocationConfig::getActionClientRotation(int32_t clientKind) const {
  auto offset = actionClientMountOffsets.find(clientKind);
  if (offset.atEnd()) return actionClientMountPoint.z;
  // Example: a base rotation of 90 and a kind's offset z of 15 give 105.
  return actionClientMountPoint.z + offset->value.z;
}

}  // namespace plimova
