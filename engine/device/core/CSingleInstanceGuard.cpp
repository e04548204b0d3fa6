#include "engine/device/core/CSingleInstanceGuard.h"

#include <string>

namespace yvo {

CSingleInstanceGuard::CSingleInstanceGuard(const String& name) {
  uint64_t runningWindow = 0;
  const std::string path = platform::singleInstanceLockPath(std::string(name.c_str()));
  if (m_lock.acquire(path, runningWindow) == platform::SingleInstanceLock::Result::OtherRunning) {
    // 0 means the running copy has not made its window yet: there is nothing to raise.
    if (runningWindow != 0) platform::bringWindowToFront(runningWindow);
  }
}

CSingleInstanceGuard::~CSingleInstanceGuard() {
  release();
}

bool CSingleInstanceGuard::isSecondInstance() const {
  return !m_lock.isHeld();
}

void CSingleInstanceGuard::storeWindowHandle(uint64_t windowId) {
  m_lock.storeWindowId(windowId);
}

void CSingleInstanceGuard::release() {
  m_lock.release();
}

}  // namespace yvo
