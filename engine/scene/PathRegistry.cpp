/*
 * Maps each path to an id and back through two maps kept in step; ids come from a counter, so the
 * first new path gets 1.
 */
#include "engine/scene/PathRegistry.h"

namespace yvo {

PathRegistry::PathRegistry() {
  // Seeds the empty path as -1 in both maps.
  ids_.findOrInsert(WString::emptyString(), -1);
  paths_.findOrInsert(-1, WString::emptyString());
}

PathRegistry& PathRegistry::getInstance() {
  // Never destroyed: contexts held by objects released late at exit still resolve.
  static PathRegistry* instance = new PathRegistry();
  return *instance;
}

int32_t PathRegistry::getId(const WString& path) {
  auto found = ids_.find(path);
  if (!found.atEnd()) return found->value;
  ++counter_;
  ids_.findOrInsert(path, counter_);
  paths_.findOrInsert(counter_, path);
  return counter_;
}

const WString& PathRegistry::getPath(int32_t id) const {
  auto found = paths_.find(id);
  return found.atEnd() ? WString::emptyString() : found->value;
}

}  // namespace yvo
