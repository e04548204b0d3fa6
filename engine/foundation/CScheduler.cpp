#include "engine/foundation/CScheduler.h"

#include <utility>

#include "engine/device/CEventSystem.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/MathUtils.h"

namespace yvo {

namespace {

constexpr uint32_t kReservedEntries = 1024;

}  // namespace

CScheduler::CScheduler() {
  setCategoryMask(kEventCategorySystem);
  entries_.reallocate(kReservedEntries);
}

CScheduler::~CScheduler() {
  // Unlink everything before releasing anything: a callback's destructor must not find
  // its way back into this scheduler.
  for (uint32_t i = 0; i < entries_.size(); ++i) entries_[i].callback->scheduler_ = nullptr;
  for (uint32_t i = 0; i < pendingAdds_.size(); ++i) {
    pendingAdds_[i].callback->scheduler_ = nullptr;
  }
  Array<Entry> entries(std::move(entries_));
  Array<Entry> pendingAdds(std::move(pendingAdds_));
  pendingRemovals_.clear();
  for (uint32_t i = 0; i < entries.size(); ++i) entries[i].callback->release();
  for (uint32_t i = 0; i < pendingAdds.size(); ++i) pendingAdds[i].callback->release();
}

const MessageMap& CScheduler::getMessageMap() {
  static const MessageMap* map =
      MessageMap::derive(IEventTarget::getMessageMap(),
                         {YVO_MESSAGE_ENTRY(CScheduler, CEventSystemFrameUpdate, onUpdateEvent)});
  return *map;
}

bool CScheduler::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

// Whole milliseconds, truncated toward zero; compared as unsigned so that they wrap, not
// overflow.
uint32_t CScheduler::now() const {
  return static_cast<uint32_t>(saturateToInt(currentTime_));
}

bool CScheduler::hasEntry(const ITimedCallback* callback) const {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].callback == callback) return true;
  }
  for (uint32_t i = 0; i < pendingAdds_.size(); ++i) {
    if (pendingAdds_[i].callback == callback) return true;
  }
  return false;
}

void CScheduler::add(ITimedCallback* callback) {
  if (!callback) return;
  callback->scheduler_ = this;
  for (uint32_t i = 0; i < pendingRemovals_.size(); ++i) {
    if (pendingRemovals_[i] != callback) continue;
    pendingRemovals_[i] = pendingRemovals_[pendingRemovals_.size() - 1];
    pendingRemovals_.erase(pendingRemovals_.size() - 1);
    // Its entry stays with its last fire time. A pointer that was only ever removed (its
    // object may be gone and the address reused) has no entry to keep: add it afresh.
    if (hasEntry(callback)) return;
    break;
  }
  callback->addRef();
  const Entry entry = {callback, now()};
  Array<Entry>& target = iterating_ ? pendingAdds_ : entries_;
  target.append(entry);
}

void CScheduler::remove(ITimedCallback* callback) {
  if (!callback) return;
  callback->scheduler_ = nullptr;
  if (iterating_) {
    pendingRemovals_.append(callback);
    return;
  }
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].callback != callback) continue;
    entries_[i] = entries_[entries_.size() - 1];
    entries_.erase(entries_.size() - 1);
    callback->release();
    return;
  }
}

void CScheduler::update(uint32_t elapsed) {
  // A callback that ticks this scheduler again from inside a pass would break the pass's
  // bookkeeping; that inner tick is dropped.
  if (iterating_) return;
  // A callback may drop the last outside reference to this scheduler.
  EventTargetGuard self(this);
  iterating_ = true;
  if (isEnabled()) {
    currentTime_ = currentTime_ + speed_ * static_cast<float>(elapsed);
    const uint32_t time = now();
    // Nothing joins or leaves the entries during the pass, so each fires at most once.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      ITimedCallback* callback = entries_[i].callback;
      // Skip callbacks that left, or were attached elsewhere, earlier in this pass.
      if (callback->scheduler_ != this) continue;
      const uint32_t lastFireTime = entries_[i].lastFireTime;
      if (time < lastFireTime + callback->period_) continue;
      if (callback->OnUpdate(time - lastFireTime)) {
        entries_[i].lastFireTime = time;
      } else if (callback->scheduler_ == this) {
        callback->scheduler_ = nullptr;
      }
    }
  }
  purge();
  pendingRemovals_.clear();
  for (uint32_t i = 0; i < pendingAdds_.size(); ++i) entries_.append(pendingAdds_[i]);
  // Emptied from the back, so its buffer stays for the next pass.
  while (!pendingAdds_.empty()) pendingAdds_.erase(pendingAdds_.size() - 1);
  iterating_ = false;
}

void CScheduler::purge() {
  // Drops callbacks that left and those held by nobody else.
  uint32_t i = 0;
  while (i < entries_.size()) {
    ITimedCallback* callback = entries_[i].callback;
    if (callback->getRefCount() != 1 && callback->scheduler_ == this) {
      ++i;
      continue;
    }
    entries_[i] = entries_[entries_.size() - 1];
    entries_.erase(entries_.size() - 1);
    callback->release();
  }
}

bool CScheduler::onUpdateEvent(CEventSystemFrameUpdate* event) {
  update(event->elapsed);
  return false;
}

}  // namespace yvo
