#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/level/ProvidedResource.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// One kind of worker (hero, masseur, fitness trainer ...): element "Staff" of the object
// configurations.
class StaffConfig : public yvo::RefCounted {
 public:
  // Reads the record's fields (the reader on the "Staff" start tag) up to its end tag.
  void read(yvo::IXmlStreamReader& reader);

  int32_t name = -1;
  int32_t templateName = -1;
  int32_t nextLevelName = -1;
  int32_t level = 0;
  float velocity = 250.0f;  // units per second
  int32_t standAnimationsCount = 0;
  yvo::Array<ProvidedResource> providedResources;
};

}  // namespace plimova
