#pragma once

#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

// Shared objects kept under a name for the life of the engine services.
class CNamedObjectsRegistry : public IEventTarget {
 public:
  CNamedObjectsRegistry() = default;
  ~CNamedObjectsRegistry() override;

  Map<WString, RefPointer<RefCounted>>& getObjects() { return objects_; }

 private:
  Map<WString, RefPointer<RefCounted>> objects_;
};

}  // namespace yvo
