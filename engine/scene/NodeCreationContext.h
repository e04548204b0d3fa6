#pragma once

#include <cstdint>

#include "engine/foundation/WString.h"

namespace yvo {

class CContentManager;

// What an object was made with: the content manager that loads the resources its properties
// name (may be null), and the path registry id of the file it was read from (-1 for none).
// Objects copy it and hand it on to their clones and to the children they read.
struct NodeCreationContext {
  NodeCreationContext() = default;
  NodeCreationContext(CContentManager* manager, int32_t id) : contentManager(manager), pathId(id) {}

  // Stores the manager and the id of the path in the process-wide path registry.
  void init(CContentManager* manager, const WString& path);
  // The path of the id through the process-wide path registry.
  const WString& getPath() const;

  CContentManager* contentManager = nullptr;
  int32_t pathId = -1;
};

}  // namespace yvo
