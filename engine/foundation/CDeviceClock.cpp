#include "engine/foundation/CDeviceClock.h"

namespace yvo {

CDeviceClock::CDeviceClock() {
  m_startTime = m_currentTime = m_clock.now();
}

uint32_t CDeviceClock::getGameTime() const {
  if (isPaused()) return m_accumulated;
  return m_currentTime + m_accumulated - m_startTime;
}

void CDeviceClock::pause() {
  if (!isPaused()) m_accumulated += m_currentTime - m_startTime;
  ++m_pauseCount;
}

void CDeviceClock::resume() {
  // A resume without a pause would restart the running interval, dropping its time, and would
  // leave a debt that makes the next pause not stop the clock.
  if (!isPaused()) return;
  --m_pauseCount;
  if (!isPaused()) m_startTime = m_currentTime = m_clock.now();
}

}  // namespace yvo
