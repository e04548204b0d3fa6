#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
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
  // objects serve the actions that read level configuration (not kept; may be null). Positions
  // and rotations that are not finite are refused, with one warning naming the file.
  void read(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects,
            const yvo::String& fileName = yvo::String());

  yvo::Array<int32_t> forcedItems;  // name ids of "ForcedItemsForClients"
  yvo::Array<yvo::RefPointer<GTutorialHint>> hints;
};

}  // namespace plimova
