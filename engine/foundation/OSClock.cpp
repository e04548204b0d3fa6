#include "engine/foundation/OSClock.h"

#include "platform/Clock.h"

namespace yvo {

OSClock::OSClock() {
  int64_t frequency = 0;
  m_hasCounter = platform::queryCounterFrequency(frequency) && frequency > 0;
  m_frequency = m_hasCounter ? frequency : 0;
}

int64_t OSClock::counterToMilliseconds(int64_t counter, int64_t frequency) {
  // Whole seconds and the remainder apart: the same quotient as counter * 1000 / frequency,
  // but a fast counter can no longer overflow the product.
  return counter / frequency * 1000 + counter % frequency * 1000 / frequency;
}

uint32_t OSClock::now() const {
  int64_t counter = 0;
  if (m_hasCounter && platform::queryCounter(counter)) {
    return static_cast<uint32_t>(counterToMilliseconds(counter, m_frequency));
  }
  return platform::tickCount();
}

}  // namespace yvo
