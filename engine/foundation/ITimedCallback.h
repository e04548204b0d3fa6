#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"

namespace yvo {

class IScheduler;

// An object that wants to be called every so many milliseconds of scheduler time. A node
// embeds one through inheritance and shares its reference count.
class ITimedCallback : public virtual RefCounted {
 public:
  explicit ITimedCallback(uint32_t period = 0) : period_(period) {}
  ITimedCallback(const ITimedCallback&) = delete;
  ITimedCallback& operator=(const ITimedCallback&) = delete;
  // Leaves the scheduler it is linked to.
  ~ITimedCallback() override;

  // Called with the scheduler time since the previous call (or since it was added);
  // false leaves the scheduler.
  virtual bool OnUpdate(uint32_t elapsed) = 0;

  // Moves the callback to another scheduler, or to none.
  void attach(IScheduler* scheduler);

  uint32_t getPeriod() const { return period_; }
  void setPeriod(uint32_t period) { period_ = period; }

  // The scheduler the callback is registered with; it holds no reference.
  IScheduler* getScheduler() const { return scheduler_; }

 private:
  friend class CScheduler;

  uint32_t period_;
  IScheduler* scheduler_ = nullptr;
};

}  // namespace yvo
