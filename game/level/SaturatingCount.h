#pragma once

#include <cstdint>

namespace plimova {

// Counters and time sums of the level start from saves and configuration files, so they may
// stand anywhere in the 32-bit range: adding to them stops at the range's ends instead of
// wrapping round.
inline int32_t saturatingAdd(int32_t value, int64_t delta) {
  constexpr int64_t kLow = INT32_MIN;
  constexpr int64_t kHigh = INT32_MAX;
  if (delta > kHigh - kLow) delta = kHigh - kLow;
  if (delta < kLow - kHigh) delta = kLow - kHigh;
  const int64_t sum = static_cast<int64_t>(value) + delta;
  return static_cast<int32_t>(sum < kLow ? kLow : sum > kHigh ? kHigh : sum);
}

}  // namespace plimova
