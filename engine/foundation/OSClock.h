#pragma once

#include <cstdint>

namespace yvo {

// Where the clocks read time. The system's source is the default; tests hand in their own so
// that no test waits for real time to pass.
class IClockSource {
 public:
  virtual ~IClockSource() = default;
  // Ticks per second of the high-resolution counter; false when there is none.
  virtual bool getCounterFrequency(int64_t& frequency) = 0;
  // The counter, near zero at process start; false when it cannot be read.
  virtual bool getCounter(int64_t& counter) = 0;
  // Milliseconds since system start, wrapping at 2^32.
  virtual uint32_t getTickCount() = 0;

  // The operating system's clock. Never destroyed.
  static IClockSource& system();
};

// Whole milliseconds from the high-resolution counter, or from the tick count when the
// counter is missing or fails. Values wrap at 2^32 ms.
class OSClock {
 public:
  // Asks the source for the counter frequency once. A null source means the system's.
  explicit OSClock(IClockSource* source = nullptr);

  uint32_t now() const;
  bool hasCounter() const { return m_hasCounter; }
  int64_t getFrequency() const { return m_frequency; }

  // counter x 1000 / frequency without overflowing a 64-bit intermediate.
  static int64_t counterToMilliseconds(int64_t counter, int64_t frequency);

 private:
  IClockSource* m_source;
  int64_t m_frequency = 0;
  bool m_hasCounter = false;
};

}  // namespace yvo
