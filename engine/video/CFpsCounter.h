#pragma once

#include <cstdint>

namespace yvo {

// Turns the frames a driver registers into frames per second and primitive statistics,
// measured over windows of at least 1.5 seconds. The caller supplies the time, so any clock
// (or a test) can drive it.
class CFpsCounter {
 public:
  static constexpr uint32_t kWindowMs = 1500;

  // now is a millisecond time that wraps at 2^32.
  void registerFrame(uint32_t now, uint32_t primitives);
  // 60 until the first window closes.
  int32_t getFps() const { return fps_; }
  // Mode 0 the last frame's primitives, 1 the per-second average, any other the total.
  uint32_t getPrimitiveCount(int32_t mode) const;

 private:
  int32_t fps_ = 60;
  uint32_t lastFramePrimitives_ = 0;
  uint32_t windowStart_ = 0;
  uint32_t windowFrames_ = 0;
  uint32_t windowPrimitives_ = 0;
  uint32_t primitiveAverage_ = 0;
  uint32_t totalPrimitives_ = 0;
};

}  // namespace yvo
