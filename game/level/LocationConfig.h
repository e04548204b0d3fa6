#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "game/level/ProvidedResource.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// One kind of location of the club (dance pad, fitness place, machine ...): element "Location"
// of the object configurations.
class LocationConfig : public yvo::RefCounted {
 public:
  // Reads the record's fields (the reader on the "Location" start tag) up to its end tag.
  void read(yvo::IXmlStreamReader& reader);

  // Where a client of the kind is placed, relative to the location: the base point plus the
  // kind's offset, if it has one.
  yvo::Vector2d getClientMountPoint(int32_t clientKind) const;
  // The (x, y) of a client of the kind in action: the action base point plus the kind's offset.
  yvo::Vector2d getActionClientMountPoint(int32_t clientKind) const;
  // The rotation (degrees) of a client of the kind in action: the base plus the kind's value.
  float getActionClientRotation(int32_t clientKind) const;

  int32_t name = -1;
  int32_t nextLevelTemplate = -1;
  int32_t prevLevelTemplate = -1;
  float colorMatchBonus = 0.0f;
  float colorMatchHeartsBonus = 0.0f;
  int32_t staffRechargeTime = 1000;  // ms; 0 = recharges by itself
  int32_t selfRechargeTime = 1000;   // ms
  bool autoActivation = false;
  float servingMul = 1.0f;
  float heartsDecMul = 1.0f;
  float dirtyProbability = 0.0f;
  float moneyMul = 1.0f;
  int32_t maxServingClients = 1;
  yvo::Vector2d heroMountPoint;
  yvo::Vector2d staffMountPoint;
  yvo::Array<yvo::Vector2d> itemMountPoints;
  yvo::Array<ProvidedResource> providedResources;
  int32_t actionCue = -1;
  int32_t rechargingCue = -1;
  int32_t rechargedCue = -1;
  yvo::Vector2d clientMountPoint;
  yvo::Map<int32_t, yvo::Vector2d> clientMountOffsets;
  // x, y and the rotation in degrees.
  yvo::Vector3d actionClientMountPoint;
  yvo::Map<int32_t, yvo::Vector3d> actionClientMountOffsets;
};

}  // namespace plimova
