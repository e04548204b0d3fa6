#pragma once

#include <cstdint>

#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

// Four characters, the first in the lowest byte: 'imag' is 0x67616D69.
using ContentTypeCode = uint32_t;

// Base of every object the content manager hands out. The flags tell the manager how to hand
// out a cached object: bit 0 shared (the object itself), bit 1 never cached, neither: clones.
class IContent : public IEventTarget {
 public:
  static constexpr uint32_t kShared = 1;
  static constexpr uint32_t kNeverCached = 2;

  explicit IContent(const NodeCreationContext& context, uint32_t contentFlags = 0)
      : creationContext_(context), contentFlags_(contentFlags) {}

  // A new object with one reference, or null when the content cannot be copied.
  virtual IContent* clone() const { return nullptr; }
  virtual ContentTypeCode getTypeCode() const = 0;

  uint32_t getContentFlags() const { return contentFlags_; }
  void setContentFlags(uint32_t flags) { contentFlags_ = flags; }
  const NodeCreationContext& getCreationContext() const { return creationContext_; }

 private:
  NodeCreationContext creationContext_;
  uint32_t contentFlags_ = 0;
};

}  // namespace yvo
