#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"

namespace plimova {

// An additional item asked for during an order.
struct ClientOrderItem {
  int32_t resource = -1;
  yvo::Array<int32_t> modifications;
  // Only active items become additional requests.
  bool active = false;
  int32_t timeRangeMin = 0;  // ms
  int32_t timeRangeMax = 0;  // ms
  // The time range is taken from the order resource's own additional item of this name.
  bool defaultTimeRange = false;
};

// One wish of a queued client: the resource and the items asked for with it.
struct ClientOrder {
  int32_t resource = -1;
  yvo::Array<ClientOrderItem> items;
};

// What a queued client will ask for, shared by the queue member and the clients made from it.
class ClientOrderList : public yvo::RefCounted {
 public:
  yvo::Array<ClientOrder> orders;
};

}  // namespace plimova
