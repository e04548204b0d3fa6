#pragma once

#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

// The loader of resources by content type and path. Only the calls that property values make
// are declared so far.
class CContentManager : public IEventTarget {
 public:
  // The object of that type at that path, resolved against the current base path when
  // relative, with one reference for the caller; null when nothing loads.
  virtual IContent* load(ContentTypeCode type, const WString& path, bool relative) = 0;
  // The path as seen from the current base path.
  virtual WString makeRelativePath(const WString& path) const = 0;
};

}  // namespace yvo
