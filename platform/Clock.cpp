/*
 * Platform clock functions built on POSIX clock_gettime; each one first hands off to an installed
 * fake clock if there is one. The counter is monotonic microseconds measured from a start value
 * taken during static initialization. The tick count is monotonic milliseconds cut to 32 bits.
 * Local time comes from the realtime clock through localtime_r.
 */
#include "platform/Clock.h"

#include <time.h>

#include <cerrno>

#include "platform/FakeClock.h"

namespace yvo {
namespace platform {
namespace {

constexpr int64_t kTicksPerSecond = 1000000;  // microseconds

bool readMonotonic(timespec& now) {
  return ::clock_gettime(CLOCK_MONOTONIC, &now) == 0;
}

int64_t monotonicTicks() {
  timespec now;
  if (!readMonotonic(now)) return -1;
  // Example: 3 s and 250000 ns give 3000250 ticks.
  return static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 1000;
}

// Taken when the program starts, before main, so the counter begins near zero.
int64_t processStart() {
  // A failed first read is kept as -1, and from then on every queryCounter call returns false.
  static const int64_t start = monotonicTicks();
  return start;
}
// Forces the start value to be taken at load time rather than at first use.
[[maybe_unused]] const int64_t gStartAtLoad = processStart();

}  // namespace

bool queryCounter(int64_t& ticks) {
  if (FakeClock* fake = FakeClock::installed()) return fake->readCounter(ticks);
  const int64_t start = processStart();
  const int64_t now = monotonicTicks();
  if (start < 0 || now < 0) return false;
  // Ticks are measured from the start value, so the first counter reads are small.
  ticks = now - start;
  return true;
}

bool queryCounterFrequency(int64_t& ticksPerSecond) {
  if (FakeClock* fake = FakeClock::installed()) return fake->readFrequency(ticksPerSecond);
  timespec now;
  // The frequency is reported only when the clock can actually be read.
  if (!readMonotonic(now)) return false;
  ticksPerSecond = kTicksPerSecond;
  return true;
}

uint32_t tickCount() {
  if (FakeClock* fake = FakeClock::installed()) return fake->readTickCount();
  timespec now;
  if (!readMonotonic(now)) return 0;
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000;
  // The cast keeps only the low 32 bits, which is where the wrap comes from.
  return static_cast<uint32_t>(ms);
}

LocalDateTime localDateTime() {
  if (FakeClock* fake = FakeClock::installed()) return fake->readLocalDateTime();
  LocalDateTime result;
  timespec now;
  // If either call fails, every field is returned as zero.
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return result;
  tm parts;
  if (::localtime_r(&now.tv_sec, &parts) == nullptr) return result;
  result.year = parts.tm_year + 1900;
  result.month = parts.tm_mon + 1;
  result.day = parts.tm_mday;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  result.millisecond = static_cast<int32_t>(now.tv_nsec / 1000000);
  return result;
}

void sleepMs(uint32_t milliseconds) {
  if (FakeClock* fake = FakeClock::installed()) {
    fake->sleep(milliseconds);
    return;
  }
  timespec remaining;
  remaining.tv_sec = milliseconds / 1000;
  remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
  // nanosleep writes the time still left into the same struct, so a sleep cut short by a signal
  // resumes for the rest. Any other error ends the sleep early.
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
}  // namespace yvo
