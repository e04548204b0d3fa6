#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"

namespace yvo {

// The system pointer over the main window. Only the reading the scene graph needs is
// declared so far.
class CMouseCursor : public virtual RefCounted {
 public:
  struct Position {
    int32_t x = 0;
    int32_t y = 0;
  };

  // The last known position in window client coordinates, without asking the system.
  virtual Position lastPointerPosition() const { return lastPosition_; }
  // Reads the system pointer into the last known position; the device does it every frame.
  virtual void pollPointerPosition() {}

 protected:
  Position lastPosition_;
};

}  // namespace yvo
