/*
 * The destructor clears the name map, releasing each held object reference.
 */
#include "engine/device/content/CNamedObjectsRegistry.h"

namespace yvo {

CNamedObjectsRegistry::~CNamedObjectsRegistry() {
  objects_.clear();
}

}  // namespace yvo
