#pragma once

#include <cstdint>

#include "engine/foundation/String.h"
#include "platform/SingleInstance.h"

namespace yvo {

// Makes sure one copy of the game runs. The first copy holds a lock named after the game and
// stores its window there; a later copy finds the lock held, brings that window to the front and
// reports itself as the second instance. A lock that cannot be taken in the runtime folder is
// taken in the temporary folder; when neither works the game runs unguarded rather than not
// at all, and `getSetupProblem` says why.
class CSingleInstanceGuard {
 public:
  explicit CSingleInstanceGuard(const String& name);
  ~CSingleInstanceGuard();
  CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
  CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

  // True when another copy owns the name, and after `release`.
  bool isSecondInstance() const;
  // Records the main window for a later copy; nothing when the guard holds nothing.
  void storeWindowHandle(uint64_t windowId);
  // Lets the name go; run at process exit.
  void release();
  // One line naming the lock files that could not be used and why; empty when the guard was
  // set up or another copy runs.
  const String& getSetupProblem() const { return m_problem; }
  // One line naming the runtime folder's lock file and why it was refused, when the lock was
  // taken (or found held) in the temporary folder instead; empty otherwise.
  const String& getFallbackNotice() const { return m_fallbackNotice; }

 private:
  platform::SingleInstanceLock m_lock;
  bool m_unguarded = false;
  String m_problem;
  String m_fallbackNotice;
};

}  // namespace yvo
