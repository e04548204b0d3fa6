#include "engine/foundation/CScheduler.h"

#include <utility>

#include "engine/device/core/CEventSystem.h"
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
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].callback->scheduler_ == this) entries_[i].callback->scheduler_ = nullptr;
  }
  for (uint32_t i = 0; i < pendingAdds_.size(); ++i) {
    if (pendingAdds_[i].callback->scheduler_ == this)
      pendingAdds_[i].callback->scheduler_ = nullptr;
  }
  Array<Entry> entries(std::move(entries_));
  Array<Entry> pendingAdds(std::move(pendingAdds_));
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
  // A second entry would run the callback twice per update.
  if (callback->scheduler_ == this) return;
  callback->scheduler_ = this;
  // One that left still has its entry until the end of the pass or the next update (it may
  // have been added straight to another scheduler), and gets it back with its last fire time.
  if (hasEntry(callback)) return;
  callback->addRef();
  const Entry entry = {callback, now()};
  Array<Entry>& target = iterating_ ? pendingAdds_ : entries_;
  target.append(entry);
}

void CScheduler::remove(ITimedCallback* callback) {
  if (!callback || callback->scheduler_ != this) return;
  callback->scheduler_ = nullptr;
  // During a pass the unlinked entry stays until the pass ends, so no index moves under it.
  if (iterating_) return;
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].callback != callback) continue;
    entries_[i] = entries_[entries_.size() - 1];
    entries_.erase(entries_.size() - 1);
    callback->release();
    return;
  }
}

void CScheduler::update(uint32_t elapsed) {
  // A tick from inside a tick would run callbacks twice in one update; it is dropped.
  if (updating_) return;
  // A callback may drop the last outside reference to this scheduler.
  EventTargetGuard self(this);
  updating_ = true;
  if (isEnabled()) {
    iterating_ = true;
    currentTime_ = currentTime_ + speed_ * static_cast<float>(elapsed);
    const uint32_t time = now();
    // Nothing joins or leaves the entries during the pass, so each fires at most once.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      ITimedCallback* callback = entries_[i].callback;
      // Skip callbacks that left, or were attached elsewhere, earlier in this pass.
      if (callback->scheduler_ != this) continue;
      const uint32_t lastFireTime = entries_[i].lastFireTime;
      if (time < lastFireTime + callback->period_) continue;
      const bool stays = callback->OnUpdate(time - lastFireTime);
      // Also on false: added back later in this pass, it counts from now like a new entry.
      entries_[i].lastFireTime = time;
      if (!stays && callback->scheduler_ == this) callback->scheduler_ = nullptr;
    }
    iterating_ = false;
  }
  // Also when disabled. Adds and removals made from here on take effect at once, so no
  // unlinked entry outlives the update.
  finishPass();
  updating_ = false;
}

void CScheduler::finishPass() {
  // The lists are settled first and the releases come last: a release runs destructors that
  // may add or remove callbacks, which then find every list in order.
  Array<ITimedCallback*> dropped;
  // Callbacks that left, and those held by nobody else, go.
  uint32_t i = 0;
  while (i < entries_.size()) {
    ITimedCallback* callback = entries_[i].callback;
    if (callback->getRefCount() != 1 && callback->scheduler_ == this) {
      ++i;
      continue;
    }
    entries_[i] = entries_[entries_.size() - 1];
    entries_.erase(entries_.size() - 1);
    // Its destructor must not try to leave a scheduler that already let it go.
    if (callback->scheduler_ == this) callback->scheduler_ = nullptr;
    dropped.append(callback);
  }
  // Callbacks added during the pass join, unless they left again within it.
  for (uint32_t j = 0; j < pendingAdds_.size(); ++j) {
    const Entry& entry = pendingAdds_[j];
    if (entry.callback->scheduler_ == this) {
      entries_.append(entry);
    } else {
      dropped.append(entry.callback);
    }
  }
  // Emptied from the back, so its buffer stays for the next pass.
  while (!pendingAdds_.empty()) pendingAdds_.erase(pendingAdds_.size() - 1);
  for (uint32_t j = 0; j < dropped.size(); ++j) dropped[j]->release();
}

bool CScheduler::onUpdateEvent(CEventSystemFrameUpdate* event) {
  update(event->elapsed);
  return false;
}

}  // namespace yvo
