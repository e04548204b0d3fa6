#pragma once

#include <cstdint>

namespace yvo {
namespace platform {

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  int32_t refreshRate = 0;  // Hz; 0 when unknown or not asked for
};

enum class DisplayChangeResult : int32_t {
  Successful = 0,
  Restart,
  BadParam,
  BadFlags,
  BadMode,
  Failed,
  Other
};

// One 16-bit ramp of 256 entries per channel.
struct GammaRamp {
  uint16_t red[256] = {};
  uint16_t green[256] = {};
  uint16_t blue[256] = {};
};

}  // namespace platform
}  // namespace yvo
