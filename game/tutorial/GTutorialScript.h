#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/tutorial/GTutorialHint.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

class ObjectConfigurations;

// A tutorial file in memory: its hints in file order and the items its clients are made to
// wish for, which the level keeps while the tutorial runs.
class GTutorialScript : public yvo::RefCounted {
 public:
  // Drops the hints held, then reads the file from the reader's position up to the end tag of
  // "Tutorial" or the end of the input. A "Hint" anywhere before that is read as a hint. The
  // objects serve the actions that read level configuration (not kept; may be null).
  void read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects);

  yvo::Array<int32_t> forcedItems;  // name ids of "ForcedItemsForClients"
  yvo::Array<yvo::RefPointer<GTutorialHint>> hints;
};

}  // namespace plimova
