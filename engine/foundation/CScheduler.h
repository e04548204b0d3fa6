#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/IScheduler.h"

namespace yvo {

class CEventSystemFrameUpdate;

// Runs timed callbacks on its own clock: every update event advances the scheduler time by
// speed x elapsed and calls, at most once each, the callbacks whose period has passed.
// Callbacks may add and remove callbacks (themselves included) while they run: changes made
// during a pass are kept aside and take effect when the pass ends.
class CScheduler : public IScheduler {
 public:
  CScheduler();
  // Unlinks and releases every callback it still holds.
  ~CScheduler() override;

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;

  void add(ITimedCallback* callback) override;
  void remove(ITimedCallback* callback) override;
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool isEnabled() const override { return enabled_; }
  void setSpeed(float speed) override { speed_ = speed; }
  float getSpeed() const override { return speed_; }

  // One tick of elapsed milliseconds.
  virtual void update(uint32_t elapsed);
  // Ticks and answers false, so the update goes on to the device's other handlers.
  virtual bool onUpdateEvent(CEventSystemFrameUpdate* event);

  // Milliseconds of scheduler time since construction.
  float getCurrentTime() const { return currentTime_; }

 private:
  struct Entry {
    ITimedCallback* callback;  // one reference held
    uint32_t lastFireTime;
  };

  uint32_t now() const;
  bool hasEntry(const ITimedCallback* callback) const;
  void purge();

  bool enabled_ = true;
  float speed_ = 1.0f;
  bool iterating_ = false;
  Array<Entry> entries_;
  Array<Entry> pendingAdds_;
  Array<ITimedCallback*> pendingRemovals_;  // no references
  float currentTime_ = 0.0f;
};

}  // namespace yvo
