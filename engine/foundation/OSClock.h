#pragma once

#include <cstdint>

namespace yvo {

// Whole milliseconds from the platform's high-resolution counter, or from the tick count when
// the counter is missing or fails. Values wrap at 2^32 ms.
class OSClock {
 public:
  // Asks the platform for the counter frequency once.
  OSClock();

  uint32_t now() const;
  bool hasCounter() const { return m_hasCounter; }
  int64_t getFrequency() const { return m_frequency; }

  // counter x 1000 / frequency without overflowing a 64-bit intermediate.
  static int64_t counterToMilliseconds(int64_t counter, int64_t frequency);

 private:
  int64_t m_frequency = 0;
  bool m_hasCounter = false;
};

}  // namespace yvo
