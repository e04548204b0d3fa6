#pragma once

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "game/map/GMapPath.h"

namespace yvo {
class IXmlStreamReader;
}

namespace plimova {

// The paths of one map path file, in file order.
class GMapPathCollection : public yvo::RefCounted {
 public:
  // Replaces the paths with those of the document: every "Path" element before the end tag
  // of "Paths", whatever the root is called. False when the input ends before that end tag;
  // the paths read so far are kept.
  bool load(yvo::IXmlStreamReader& reader);

  uint32_t getPathCount() const { return paths.size(); }
  GMapPath* getPath(uint32_t index) const { return paths[index].get(); }

  yvo::Array<yvo::RefPointer<GMapPath>> paths;
};

}  // namespace plimova
