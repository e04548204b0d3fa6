/*
 * Empties the registry's object list when the registry is destroyed.
 */
#include "engine/device/CNamedObjectsRegistry.h"

namespace yvo {

CNamedObjectsRegistry::~CNamedObjectsRegistry() {
  objects_.clear();
}

}  // namespace yvo
