#pragma once

#include <cstdint>

namespace yvo {
namespace platform {

// An OpenGL rendering context; 0 is none.
using GLContextId = uint32_t;

// The pixel format a context draws with, read back after it is made.
struct GLFormat {
  int32_t redBits = 0;
  int32_t greenBits = 0;
  int32_t blueBits = 0;
  int32_t alphaBits = 0;
  int32_t depthBits = 0;
  int32_t stencilBits = 0;
  int32_t samples = 0;
  bool doubleBuffer = false;
};

}  // namespace platform
}  // namespace yvo
