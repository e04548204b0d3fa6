#pragma once

#include <cstdint>

namespace yvo {
namespace platform {

// The high-resolution counter: ticks of a monotonic clock since the process started (so it
// starts near zero and counter x 1000 stays far from 64-bit overflow). False when it cannot be
// read; callers then fall back to the tick count.
bool queryCounter(int64_t& ticks);
// Ticks per second of the counter; false when the system has no such counter.
bool queryCounterFrequency(int64_t& ticksPerSecond);

// Milliseconds since the system started, wrapping after 2^32 ms.
uint32_t tickCount();

struct LocalDateTime {
  int32_t year = 0;    // e.g. 2026
  int32_t month = 0;   // 1..12
  int32_t day = 0;     // 1..31
  int32_t hour = 0;    // 0..23
  int32_t minute = 0;  // 0..59
  int32_t second = 0;  // 0..60 (a leap second)
  int32_t millisecond = 0;
};

// The wall-clock date and time in the local time zone.
LocalDateTime localDateTime();

// Sleeps at least the given time; an interrupted sleep resumes for what is left.
void sleepMs(uint32_t milliseconds);

}  // namespace platform
}  // namespace yvo
