#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// How long a client of the kind is served one resource.
struct ResourceTiming {
  int32_t resource = -1;
  int32_t servedByStaffTime = 0;  // ms
  int32_t servedBySelfTime = 0;   // ms
};

// How a neighbour of the given kind talks to a client of the kind.
struct TalkAction {
  int32_t client = -1;
  float secondsPerHeart = 0.0f;
  bool stop = false;
};

// One kind of client: element "Client" of the object configurations.
class ClientConfig : public yvo::RefCounted {
 public:
  // Reads the record's fields (the reader on the "Client" start tag) up to its end tag.
  void read(yvo::IXmlStreamReader& reader);

  // How long a client of the kind is served the resource; null when it is not served it.
  const ResourceTiming* findResourceTiming(int32_t resource) const;

  int32_t name = -1;
  int32_t templateName = -1;
  float initialHearts = 5.0f;
  float secondsPerHeartQueue = 15.0f;
  float secondsPerHeartScene = 15.0f;
  float superPadMinHearts = 4.0f;
  int32_t superPadClicks = 3;
  int32_t additionalItemsRotationTime = -1;  // ms; -1 = no rotation
  int32_t patienceLevel = 0;
  yvo::Map<int32_t, ResourceTiming> resourceTimings;
  int32_t talksWaitTime = -1;  // ms
  yvo::Array<TalkAction> talkActions;
  float neigbhoursServMul = 1.0f;
  bool canDiscardNeigbhoursAbilities = false;
  bool isMan = true;
};

}  // namespace plimova
