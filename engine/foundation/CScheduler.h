#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/IScheduler.h"

namespace yvo {

class CEventSystemFrameUpdate;

// Runs timed callbacks on its own clock: every update event advances the scheduler time by
// speed x elapsed and calls, at most once each, the callbacks whose period has passed.
// Callbacks may add and remove callbacks (themselves included) while they run: changes made
// during a pass are kept aside and take effect when the pass ends. A callback has at most one
// entry here, so it never runs twice in one update.
class CScheduler : public IScheduler {
 public:
  CScheduler();
  // Unlinks and releases every callback it still holds.
  ~CScheduler() override;

  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;

  // Adding a callback that is already registered here changes nothing.
  void add(ITimedCallback* callback) override;
  // Does nothing for a callback that is not registered here (it may run on another scheduler).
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
  void finishPass();

  bool enabled_ = true;
  float speed_ = 1.0f;
  bool updating_ = false;
  // True only while the callbacks of a pass are called; adds and removals made then wait for
  // the end of the pass.
  bool iterating_ = false;
  // An entry whose callback left during a pass (removed, moved or answered false) stays,
  // unlinked, until the pass ends; one whose callback was added straight to another
  // scheduler stays until the next update here.
  Array<Entry> entries_;
  Array<Entry> pendingAdds_;
  float currentTime_ = 0.0f;
};

}  // namespace yvo
