#include "engine/foundation/OSClock.h"

#include <chrono>

namespace yvo {

namespace {

// A monotonic counter in nanoseconds, counted from the first reading in the process.
class SystemClockSource : public IClockSource {
 public:
  SystemClockSource() : m_start(std::chrono::steady_clock::now()) {}

  bool getCounterFrequency(int64_t& frequency) override {
    frequency = 1000000000;
    return true;
  }

  bool getCounter(int64_t& counter) override {
    counter = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now() - m_start)
                  .count();
    return true;
  }

  uint32_t getTickCount() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
  }

 private:
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace

IClockSource& IClockSource::system() {
  static IClockSource* source = new SystemClockSource;
  return *source;
}

OSClock::OSClock(IClockSource* source) : m_source(source ? source : &IClockSource::system()) {
  int64_t frequency = 0;
  m_hasCounter = m_source->getCounterFrequency(frequency) && frequency > 0;
  m_frequency = m_hasCounter ? frequency : 0;
}

int64_t OSClock::counterToMilliseconds(int64_t counter, int64_t frequency) {
  // Whole seconds and the remainder apart: the same quotient as counter * 1000 / frequency,
  // but a counter in nanoseconds no longer overflows after a few months.
  return counter / frequency * 1000 + counter % frequency * 1000 / frequency;
}

uint32_t OSClock::now() const {
  int64_t counter = 0;
  if (m_hasCounter && m_source->getCounter(counter)) {
    return static_cast<uint32_t>(counterToMilliseconds(counter, m_frequency));
  }
  return m_source->getTickCount();
}

}  // namespace yvo
