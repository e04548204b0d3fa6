#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

// The display modes the concrete device finds; the device core creates the list empty.
class CVideoModeList : public RefCounted {
 public:
  struct Mode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
  };

  // Without duplicates, ascending by width, then height, then bits.
  Array<Mode> modes;
  // The display's settings when the device was built.
  Mode desktopMode;
  // The screen's resolution and depth when the device was built.
  Mode screen;
};

}  // namespace yvo
