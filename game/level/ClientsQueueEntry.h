#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/level/ClientOrderList.h"

namespace plimova {

// One client of a group of the day's queue.
struct ClientsQueueMember {
  yvo::RefPointer<ClientOrderList> orders;
  // ClientColor; 0 or anything outside 1..5 lets the wave choose when the client arrives.
  int32_t color = 0;
  // The super-pad minimum hearts comes from the client's configuration.
  bool minHeartsFromConfig = false;
  float superPadMinHearts = 0.0f;
  // The super-pad click count comes from the client's configuration.
  bool clicksFromConfig = false;
  int32_t superPadClicks = 2;
};

// One group of clients of the day: it arrives as one wave.
struct ClientsQueueEntry {
  int32_t client = -1;  // client kind
  int32_t time = 0;     // ms after the entry is triggered
  // 1-based positions in the queue of the entries whose clients trigger this one; empty: the
  // previous entry.
  yvo::Array<int32_t> referenceClients;
  // 2: the second member of a referenced entry is watched; anything else the first.
  int32_t referenceClientInPair = -1;
  // Resources whose order, started or finished by a watched client, triggers the entry.
  yvo::Array<int32_t> referenceStartActions;
  yvo::Array<int32_t> referenceEndActions;
  yvo::Array<ClientsQueueMember> members;
};

}  // namespace plimova
