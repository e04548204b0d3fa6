#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "game/level/AdditionalItem.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// An item or service clients ask for: element "Resource" of the object configurations.
class ResourceConfig : public yvo::RefCounted {
 public:
  // Reads the record's fields (the reader on the "Resource" start tag) up to its end tag.
  void read(yvo::IXmlStreamReader& reader);

  // A new record (one reference for the caller) with every field copied except the variant
  // counts (empty) and the base resource (-1).
  ResourceConfig* clone() const;

  int32_t name = -1;
  int32_t waveIndex = 0;
  yvo::WString iconName;
  int32_t actionAnimationName = -1;
  int32_t actionAnimationTime = 0;  // ms
  // Equals the action animation when the file gives none.
  int32_t waitAnimationName = -1;
  int32_t actionCue = -1;
  int32_t itemType = 0;
  int32_t clientBoostType = 0;
  float miniGameProbability = 0.0f;
  float miniGameHeartsBoost = 0.0f;
  float miniGameHeartsBoostFail = 0.0f;
  int32_t miniGameServedByStaffTime = 0;  // ms
  yvo::Array<int32_t> specificResources;
  float moneyBoost = 0.0f;
  float heartsBoost = 0.0f;
  float servingSpeedBoost = 1.0f;
  float recycleMoneyPenalty = 0.0f;
  int32_t convertsFrom = -1;
  yvo::Array<AdditionalItem> additionalItems;
  // -1: the chain key is the resource's own name.
  int32_t chainType = -1;
  // The base resource of a variant.
  int32_t unmodifiedResource = -1;
  // Variant counts, every one above 1: one number gives that many variants, two a grid.
  yvo::Array<int32_t> modificationsCount;
};

}  // namespace plimova
