#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "game/level/ClientsQueueEntry.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

class ObjectConfigurations;

// The money of one link of a chain of services whose resources share a chain key.
struct ChainBonus {
  int32_t name = -1;
  yvo::String text;  // dictionary key of the label
  float money = 0.0f;
};

// Hearts neighbours of two client kinds give each other.
struct NextClientPlaceBoost {
  int32_t name1 = -1;
  yvo::Array<int32_t> name2;
  float hearts1 = 0.0f;
  float hearts2 = 0.0f;
  float probability = 0.0f;
};

// The game-wide tables of the levels file, shared by every level read from it.
class ChainBonusMap : public yvo::RefCounted {
 public:
  yvo::Map<int32_t, ChainBonus> entries;
};

class NextClientPlaceBoostList : public yvo::RefCounted {
 public:
  yvo::Array<NextClientPlaceBoost> entries;
};

// The colour of one location of the club.
struct LevelLocationType {
  int32_t place = -1;  // name of a location node of the level scene
  int32_t templateName = -1;
  int32_t color = 0;  // ClientColor
};

// One level of the game: element "Level" of the levels file.
class LevelConfig : public yvo::RefCounted {
 public:
  // Reads the level's fields (the reader on the "Level" start tag) up to its end tag, then
  // orders the money targets and clamps the colour count.
  void read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects);

  // Reads the groups of a "ClientsQueue" element (the reader on its start tag) into the list,
  // which is emptied first. Wish lists and resources are looked up in the objects, if any.
  static void readClientsQueue(yvo::Array<ClientsQueueEntry>& target, yvo::IXmlStreamReader& reader,
                               const ObjectConfigurations* objects);

  // The first boost whose first kind is one of the two and whose second list holds the other;
  // null when there is none.
  const NextClientPlaceBoost* findNextClientPlaceBoost(int32_t clientKindA,
                                                       int32_t clientKindB) const;

  int32_t levelIndex = 0;
  int32_t settingIndex = 0;
  int32_t colorsCount = 2;  // 2..5
  int32_t levelTime = 0;    // seconds
  float targetMoney = 0.0f;
  float targetExpertMoney = 0.0f;
  float targetMasterMoney = 0.0f;
  int32_t targetHearts = 0;
  int32_t targetExpertHearts = 0;
  int32_t heroType = -1;
  int32_t masseurType = -1;
  int32_t fitnessType = -1;
  int32_t newClientName = -1;
  float clientHappinessDecreaseMul = 1.0f;
  float swapBonus = 10.0f;
  int32_t superDanceClickWaitTime = 5000;  // ms
  yvo::Array<ClientsQueueEntry> clientsQueue;
  yvo::Array<LevelLocationType> locationTypes;
  yvo::Array<int32_t> upgrades;
  yvo::RefPointer<ChainBonusMap> chainBonuses;
  yvo::RefPointer<NextClientPlaceBoostList> nextClientPlaceBoosts;
};

}  // namespace plimova
