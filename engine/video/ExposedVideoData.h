#pragma once

#include <cstdint>

namespace yvo {

// Native handles of a driver, stored once the driver exists (the OpenGL driver keeps its
// device context, rendering context and window here). Zero until then.
struct ExposedVideoData {
  uintptr_t words[5] = {0, 0, 0, 0, 0};
};

}  // namespace yvo
