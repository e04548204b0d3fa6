#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IContent.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

// Turns a content type and a path into a ready object, keeping what it loaded. Objects it
// returns carry one reference the caller owns; lookups add none.
class IContentManager : public IEventTarget {
 public:
  virtual void setCachingEnabled(bool enabled) = 0;
  virtual bool isCachingEnabled() const = 0;
  // The object read from an open file, keyed by the file's name; the file stays the caller's.
  virtual IContent* loadFromFile(ContentTypeCode type, IReadableFile* file) = 0;
  // The object of that type at that path, resolved against the current base path when
  // relative; null when nothing loads.
  virtual IContent* load(ContentTypeCode type, const WString& path, bool relative) = 0;
  virtual IContent* findCached(ContentTypeCode type, const NodeCreationContext& key) const = 0;
  // Options point to type-specific data and may be null.
  virtual bool save(ContentTypeCode type, IContent* content, const WString& path,
                    const void* options) = 0;
  virtual bool addToCacheAs(const NodeCreationContext& key, IContent* content) = 0;
  virtual bool addToCache(IContent* content) = 0;
  virtual void remove(IContent* content) = 0;
  virtual void purgeUnused() = 0;
  virtual void clear() = 0;
  virtual void pushBasePath(const WString& path) = 0;
  virtual void popBasePath() = 0;
  // The path joined to the current base path's folder.
  virtual WString resolvePath(const WString& path) const = 0;
  // The path as seen from the current base path.
  virtual WString makeRelativePath(const WString& path) const = 0;
};

}  // namespace yvo
