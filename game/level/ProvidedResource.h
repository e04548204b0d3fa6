#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// One resource a location or a worker offers, with its stock amounts.
struct ProvidedResource {
  int32_t resource = -1;
  int32_t initialAmount = -1;
  int32_t maxAmount = -1;
  float currentAmount = -1.0f;
  int32_t extra = 0;
};

// Reads the "Resource" entries of a "ProvidedResources" element (the reader on its start tag)
// and appends them. A location's entries have no maximum when it is missing and start full
// without an initial amount; a worker's have a maximum of 1 and start at -1.
void readLocationProvidedResources(yvo::IXmlStreamReader& reader,
                                   yvo::Array<ProvidedResource>& resources);
void readStaffProvidedResources(yvo::IXmlStreamReader& reader,
                                yvo::Array<ProvidedResource>& resources);

}  // namespace plimova
