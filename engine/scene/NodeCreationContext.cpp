/*
 * Converts between a file path and its process-wide registry id, so each context stores only the
 * small id.
 */
#include "engine/scene/NodeCreationContext.h"

#include "engine/scene/PathRegistry.h"

namespace yvo {

void NodeCreationContext::init(CContentManager* manager, const WString& path) {
  contentManager = manager;
  pathId = PathRegistry::getInstance().getId(path);
}

const WString& NodeCreationContext::getPath() const {
  return PathRegistry::getInstance().getPath(pathId);
}

}  // namespace yvo
