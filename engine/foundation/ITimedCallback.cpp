#include "engine/foundation/ITimedCallback.h"

#include "engine/foundation/IScheduler.h"

namespace yvo {

ITimedCallback::~ITimedCallback() {
  if (scheduler_) scheduler_->remove(this);
}

void ITimedCallback::attach(IScheduler* scheduler) {
  if (scheduler == scheduler_) return;
  // Keep this alive across the move: the old scheduler may hold the only reference. An
  // owner detaching from its destructor has no count left to keep.
  const bool alive = getRefCount() > 0;
  if (alive) addRef();
  if (scheduler_) scheduler_->remove(this);
  if (scheduler) scheduler->add(this);
  if (alive) release();
}

}  // namespace yvo
