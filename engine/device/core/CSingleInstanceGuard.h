#pragma once

#include <cstdint>

#include "engine/foundation/String.h"
#include "platform/SingleInstance.h"

namespace yvo {

// Makes sure one copy of the game runs. The first copy holds a lock named after the game and
// stores its window there; a later copy finds the lock held, brings that window to the front and
// reports itself as the second instance.
class CSingleInstanceGuard {
 public:
  explicit CSingleInstanceGuard(const String& name);
  ~CSingleInstanceGuard();
  CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
  CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

  // True when the guard holds nothing: another copy runs, or the lock could not be set up.
  bool isSecondInstance() const;
  // Records the main window for a later copy; nothing when the guard holds nothing.
  void storeWindowHandle(uint64_t windowId);
  // Lets the name go; run at process exit.
  void release();

 private:
  platform::SingleInstanceLock m_lock;
};

}  // namespace yvo
