#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// An item a client may ask for on top of a wish: one entry of a resource's or a wish-list
// node's "AdditionalItems".
struct AdditionalItem {
  int32_t resource = -1;
  yvo::Array<int32_t> modifications;
  int32_t timeRangeMin = 0;  // ms
  int32_t timeRangeMax = 0;  // ms
  float probability = 1.0f;
};

// Reads the entries of an "AdditionalItems" element (the reader on its start tag) into the list.
// A resource writes them as "Item" elements without modifications and with a probability of 1
// when missing; a wish list as "I" elements with "Modifications" and a probability of 0.
void readResourceAdditionalItems(yvo::IXmlStreamReader& reader, yvo::Array<AdditionalItem>& items);
void readWishListAdditionalItems(yvo::IXmlStreamReader& reader, yvo::Array<AdditionalItem>& items);

}  // namespace plimova
