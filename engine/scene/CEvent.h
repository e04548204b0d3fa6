#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/TypeId.h"

namespace yvo {

class WString;

// One bit per group of events; a receiver's category mask is an OR of these.
enum EventCategory : uint32_t {
  kEventCategoryDevice = 1,
  kEventCategorySystem = 2,
  kEventCategoryKeyboard = 4,
  kEventCategoryMouse = 8,
  kEventCategoryNode = 32,
  kEventCategorySound = 64,
  kEventCategoryGame = 4096,
};

// How IEventTarget::handle walks the tree.
enum EventDispatchMode : int32_t {
  kDispatchSelf = 0,              // own handling only
  kDispatchSelfThenChildren = 1,  // top-down, pre-order
  kDispatchChildrenThenSelf = 2,  // bottom-up, post-order
  kDispatchSelfThenParent = 3,    // bubbling up to the root
  kDispatchParentThenSelf = 4,    // from the root down to the receiver
};

// Everything that happens reaches its receivers as one of these. The creator owns the
// first reference; synchronous dispatch takes none, a queue holds one until delivery.
// Engine ids are below 100, the game's own start at 4096.
class CEvent : public RefCounted {
  YVO_TYPE_ROOT(0)

 public:
  explicit CEvent(uint32_t category) : category_(category) {}

  // Event classes are told apart by their ids only: every one answers the same name.
  virtual const WString& getClassName() const;

  // Exactly one EventCategory bit.
  uint32_t getCategory() const { return category_; }

 private:
  uint32_t category_;
};

// A new event held by its pointer.
template <typename Event, typename... Args>
RefPointer<Event> makeEvent(Args... args) {
  return RefPointer<Event>::adopt(new Event(args...));
}

}  // namespace yvo
