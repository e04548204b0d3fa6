#pragma once

#include <cstdint>

#include "engine/foundation/OSClock.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

// Real time, which always runs, and game time, which stands still while the clock is paused.
// Game time only moves when the device stores the current time, once per main-loop pass.
// All values are milliseconds in 32-bit arithmetic that wraps like the system tick count.
class CDeviceClock : public RefCounted {
 public:
  CDeviceClock();

  uint32_t getRealTime() const { return m_clock.now(); }
  void setCurrentTime(uint32_t ms) { m_currentTime = ms; }
  uint32_t getCurrentTime() const { return m_currentTime; }
  uint32_t getGameTime() const;

  // Pauses nest: each pause needs its own resume, and only the resume that brings the count
  // back to zero starts a new running interval. Resuming a running clock changes nothing.
  void pause();
  void resume();
  bool isPaused() const { return m_pauseCount > 0; }

 private:
  OSClock m_clock;
  int32_t m_pauseCount = 0;
  uint32_t m_startTime = 0;
  uint32_t m_accumulated = 0;
  uint32_t m_currentTime = 0;
};

}  // namespace yvo
