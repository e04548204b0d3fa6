#pragma once

#include <cstdint>

#include "engine/foundation/Map.h"
#include "engine/foundation/WString.h"

namespace yvo {

// Interns file paths into small ids so creation contexts and cache keys stay one word: 1, 2,
// 3 ... in order of first use, -1 for the empty path. Nothing is ever removed. Main thread only.
class PathRegistry {
 public:
  PathRegistry();
  PathRegistry(const PathRegistry&) = delete;
  PathRegistry& operator=(const PathRegistry&) = delete;

  // The process-wide registry, built on first use and never destroyed.
  static PathRegistry& getInstance();

  // The id of the path, registering it when new.
  int32_t getId(const WString& path);
  // The path of an id; the empty text for an id never issued.
  const WString& getPath(int32_t id) const;

 private:
  Map<WString, int32_t> ids_;
  Map<int32_t, WString> paths_;
  int32_t counter_ = 0;
};

}  // namespace yvo
