#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/level/LevelConfig.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

class ObjectConfigurations;

// Every level of the game with the game-wide chain bonuses and neighbour heart gifts: the
// levels file, "levels/common/LevelConfigs.xml" or its easy twin.
class LevelsConfiguration : public yvo::RefCounted {
 public:
  LevelsConfiguration();
  LevelsConfiguration(const LevelsConfiguration&) = delete;
  LevelsConfiguration& operator=(const LevelsConfiguration&) = delete;

  // Reads the file (the reader before or on the root). The chain bonuses and the boosts start
  // empty, so a reload holds what the file holds; the levels are appended.
  void load(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects);
  // Lets go of every level; a level still held elsewhere lives on.
  void clear();

  // Level number n is the n-th level read; it takes n as its level index. Null for 0 and
  // beyond the last level.
  LevelConfig* findLevel(int32_t levelNumber);

  float swapBonus = 10.0f;
  int32_t superDanceClickWaitTime = 5000;  // ms
  yvo::RefPointer<ChainBonusMap> chainBonuses;
  yvo::RefPointer<NextClientPlaceBoostList> nextClientPlaceBoosts;
  yvo::Array<yvo::RefPointer<LevelConfig>> levels;
};

}  // namespace plimova
