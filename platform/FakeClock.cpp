/*
 * A test clock that stands in for the system clocks: constructing one makes it the clock that
 * installed() returns, and destroying it withdraws it. Every setter and reader takes the one
 * mutex, so a test thread may move time while code under test reads it from another. sleep never
 * blocks; it moves the counter and the tick count through advanceMs and then adds to the sleep
 * totals.
 */
#include "platform/FakeClock.h"

#include <atomic>

namespace yvo {
namespace platform {
namespace {

// The clock that installed() hands out; null while none lives.
std::atomic<FakeClock*> gInstalled{nullptr};

}  // namespace

FakeClock::FakeClock(int64_t ticksPerSecond) : m_frequency(ticksPerSecond) {
  m_localDateTime.year = 2000;
  m_localDateTime.month = 1;
  m_localDateTime.day = 1;
  // A newer clock replaces any clock already installed.
  gInstalled.store(this);
}

FakeClock::~FakeClock() {
  FakeClock* self = this;
  // Clears the slot only while it still holds this clock, so destroying an older clock leaves a
  // newer one installed.
  gInstalled.compare_exchange_strong(self, nullptr);
}

FakeClock* FakeClock::installed() {
  return gInstalled.load();
}

void FakeClock::setCounter(int64_t ticks) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_counter = ticks;
}

void FakeClock::advanceTicks(int64_t ticks) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_counter += ticks;
}

void FakeClock::advanceMs(uint32_t milliseconds) {
  std::lock_guard<std::mutex> guard(m_mutex);
  // Multiplies before dividing to keep precision: 250 ms at 1,000,000 ticks per second gives
  // 250,000 ticks. The result truncates, so 1 ms at 999 ticks per second adds no ticks while the
  // tick count still gains 1.
  m_counter += static_cast<int64_t>(milliseconds) * m_frequency / 1000;
  m_tickCount += milliseconds;
}

void FakeClock::setFrequency(int64_t ticksPerSecond) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_frequency = ticksPerSecond;
}

void FakeClock::setFrequencyAvailable(bool available) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_frequencyAvailable = available;
}

void FakeClock::setCounterReadable(bool readable) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_counterReadable = readable;
}

void FakeClock::setTickCount(uint32_t milliseconds) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_tickCount = milliseconds;
}

void FakeClock::setLocalDateTime(const LocalDateTime& when) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_localDateTime = when;
}

uint64_t FakeClock::totalSleptMs() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_sleptMs;
}

uint32_t FakeClock::sleepCount() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_sleeps;
}

bool FakeClock::readCounter(int64_t& ticks) const {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (!m_counterReadable) return false;
  ticks = m_counter;
  return true;
}

bool FakeClock::readFrequency(int64_t& ticksPerSecond) const {
  std::lock_guard<std::mutex> guard(m_mutex);
  // A frequency of zero or below is reported as unavailable, so a caller never divides by it.
  if (!m_frequencyAvailable || m_frequency <= 0) return false;
  ticksPerSecond = m_frequency;
  return true;
}

uint32_t FakeClock::readTickCount() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_tickCount;
}

LocalDateTime FakeClock::readLocalDateTime() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_localDateTime;
}

void FakeClock::sleep(uint32_t milliseconds) {
  // Called before taking the lock because advanceMs locks the same non-recursive mutex. Another
  // thread may see the time move before the sleep totals do.
  advanceMs(milliseconds);
  std::lock_guard<std::mutex> guard(m_mutex);
  m_sleptMs += milliseconds;
  ++m_sleeps;
}

}  // namespace platform
}  // namespace yvo
