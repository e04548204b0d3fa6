#pragma once

#include <cstdint>

namespace yvo {

class CContentManager;

// What an object was made with: the content manager that loads the resources its properties
// name (may be null), and the path registry id of the file it was read from (-1 for none).
struct NodeCreationContext {
  NodeCreationContext() = default;
  NodeCreationContext(CContentManager* manager, int32_t id) : contentManager(manager), pathId(id) {}

  CContentManager* contentManager = nullptr;
  int32_t pathId = -1;
};

}  // namespace yvo
