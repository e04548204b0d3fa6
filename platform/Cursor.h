#pragma once

#include <cstdint>

namespace yvo {
namespace platform {

// A pointer image of the window system; 0 is none.
using CursorId = uint32_t;

}  // namespace platform
}  // namespace yvo
