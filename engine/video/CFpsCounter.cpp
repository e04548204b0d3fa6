/*
 * Accumulates frames and primitives between calls, using times the caller passes in. Each window
 * of at least kWindowMs is turned into per-second rates, and then a new window starts.
 */
#include "engine/video/CFpsCounter.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"

namespace yvo {

void CFpsCounter::registerFrame(uint32_t now, uint32_t primitives) {
  totalPrimitives_ += primitives;
  windowPrimitives_ += primitives;
  ++windowFrames_;
  lastFramePrimitives_ = primitives;

  // Unsigned subtraction stays right across the 2^32 wrap. For example, now 100 after windowStart_
  // 4294967000 gives 396.
  const uint32_t elapsed = now - windowStart_;
  if (elapsed < kWindowMs) return;

  const float perMs = 1.0f / static_cast<float>(elapsed);
  // The rate is count × 1000 / elapsed, rounded up. For example, 90 frames in 1600 ms gives 56.25,
  // which is reported as 57.
  fps_ = saturateToInt(std::ceil(static_cast<float>(windowFrames_) * 1000.0f * perMs));
  primitiveAverage_ = static_cast<uint32_t>(
      saturateToInt(std::ceil(static_cast<float>(windowPrimitives_) * 1000.0f * perMs)));
  // The next window starts at this frame, and its counters start again from zero.
  windowStart_ = now;
  windowFrames_ = 0;
  windowPrimitives_ = 0;
}

uint32_t CFpsCounter::getPrimitiveCount(int32_t mode) const {
  if (mode == 0) return lastFramePrimitives_;
  if (mode == 1) return primitiveAverage_;
  return totalPrimitives_;
}

}  // namespace yvo
