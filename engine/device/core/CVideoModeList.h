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
    bool operator==(const Mode& o) const {
      return width == o.width && height == o.height && bits == o.bits;
    }
    bool operator<(const Mode& o) const {
      if (width != o.width) return width < o.width;
      if (height != o.height) return height < o.height;
      return bits < o.bits;
    }
  };

  // An equal mode already listed changes nothing; otherwise the mode joins and the list is
  // sorted again.
  void addMode(int32_t width, int32_t height, int32_t bits) {
    const Mode mode{width, height, bits};
    for (uint32_t i = 0; i < modes.size(); ++i) {
      if (modes[i] == mode) return;
    }
    modes.append(mode);
    modes.sort();
  }

  // Without duplicates, ascending by width, then height, then bits.
  Array<Mode> modes;
  // The display's settings when the device was built.
  Mode desktopMode;
  // The screen's resolution and depth when the device was built.
  Mode screen;
};

}  // namespace yvo
