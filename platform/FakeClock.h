#pragma once

#include <cstdint>
#include <mutex>

#include "platform/Clock.h"

namespace yvo {
namespace platform {

// Stands in for the system clocks while it lives: queryCounter, queryCounterFrequency,
// tickCount, localDateTime and sleepMs read and move this object instead. A sleep returns at
// once and advances the counter and the tick count by the time asked. One at a time.
class FakeClock {
 public:
  explicit FakeClock(int64_t ticksPerSecond = 1000000);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void setCounter(int64_t ticks);
  void advanceTicks(int64_t ticks);
  // Moves the counter (by ms x frequency / 1000) and the tick count together.
  void advanceMs(uint32_t milliseconds);
  void setFrequency(int64_t ticksPerSecond);
  // Makes the frequency query or the counter read fail, as on a system without the counter.
  void setFrequencyAvailable(bool available);
  void setCounterReadable(bool readable);
  void setTickCount(uint32_t milliseconds);
  void setLocalDateTime(const LocalDateTime& when);
  // The sum of all sleeps requested while installed.
  uint64_t totalSleptMs() const;
  // How many sleeps were requested while installed (sleeps of 0 included: they yield).
  uint32_t sleepCount() const;

  // The readers the clock functions use while this clock is installed.
  static FakeClock* installed();
  bool readCounter(int64_t& ticks) const;
  bool readFrequency(int64_t& ticksPerSecond) const;
  uint32_t readTickCount() const;
  LocalDateTime readLocalDateTime() const;
  void sleep(uint32_t milliseconds);

 private:
  mutable std::mutex m_mutex;
  int64_t m_counter = 0;
  int64_t m_frequency;
  bool m_frequencyAvailable = true;
  bool m_counterReadable = true;
  uint32_t m_tickCount = 0;
  LocalDateTime m_localDateTime;
  uint64_t m_sleptMs = 0;
  uint32_t m_sleeps = 0;
};

}  // namespace platform
}  // namespace yvo
