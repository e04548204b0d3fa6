/*
 * Tries the runtime-folder lock path and then the fallback path, stopping at the first path that
 * gives ownership or finds another copy running. The failures of each attempt are gathered into
 * one problem line, and a success on the fallback path leaves a notice naming why the first path
 * was refused.
 */
#include "engine/device/core/CSingleInstanceGuard.h"

#include <cstring>
#include <string>

namespace yvo {

CSingleInstanceGuard::CSingleInstanceGuard(const String& name) {
  const std::string narrow(name.c_str());
  std::string paths[2] = {platform::singleInstanceLockPath(narrow),
                          platform::singleInstanceFallbackLockPath(narrow)};
  // When both paths are equal only one attempt is made, so the same failure is not tried twice.
  const int count = paths[1] == paths[0] ? 1 : 2;
  std::string problem = "Running without the single-instance lock:";
  std::string firstRefusal;
  for (int i = 0; i < count; ++i) {
    uint64_t runningWindow = 0;
    const platform::SingleInstanceLock::Result result = m_lock.acquire(paths[i], runningWindow);
    // The notice is kept only when the second path gave a definite answer, either ownership or
    // another copy running.
    if (result != platform::SingleInstanceLock::Result::Failed && i > 0) {
      // Whatever took the runtime folder's place may be someone's doing: say so.
      m_fallbackNotice = String(("Using the single-instance lock " + paths[i] + " instead of " +
                                 paths[0] + ": " + firstRefusal)
                                    .c_str());
    }
    switch (result) {
      case platform::SingleInstanceLock::Result::Owner:
        // m_unguarded stays false and the lock is held, so isSecondInstance reports false.
        return;
      case platform::SingleInstanceLock::Result::OtherRunning:
        // 0 means the running copy has not made its window yet: there is nothing to raise.
        if (runningWindow != 0) platform::bringWindowToFront(runningWindow);
        // No lock is held and m_unguarded is false, so isSecondInstance reports true.
        return;
      case platform::SingleInstanceLock::Result::Failed:
        if (i == 0) firstRefusal = m_lock.lastProblem();
        problem += (i == 0 ? " " : "; ") + paths[i] + ": " + m_lock.lastProblem();
        break;
    }
  }
  // This is reached only when every attempt failed; the game then runs on, and isSecondInstance
  // reports false.
  m_unguarded = true;
  m_problem = String(problem.c_str());
}

CSingleInstanceGuard::~CSingleInstanceGuard() {
  release();
}

bool CSingleInstanceGuard::isSecondInstance() const {
  return !m_lock.isHeld() && !m_unguarded;
}

void CSingleInstanceGuard::storeWindowHandle(uint64_t windowId) {
  m_lock.storeWindowId(windowId);
}

void CSingleInstanceGuard::release() {
  m_lock.release();
  // After this, neither the lock nor the flag holds, so isSecondInstance turns true.
  m_unguarded = false;
}

}  // namespace yvo
