#pragma once

#include "engine/foundation/RefCounted.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {

class ITimedCallback;

// The scheduler as the rest of the engine sees it: an event target that runs timed callbacks.
class IScheduler : public IEventTarget, public virtual RefCounted {
 public:
  virtual void add(ITimedCallback* callback) = 0;
  virtual void remove(ITimedCallback* callback) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setSpeed(float speed) = 0;
  virtual float getSpeed() const = 0;
};

}  // namespace yvo
