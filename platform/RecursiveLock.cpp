/*
 * Forwards each call to a std::recursive_mutex; tryLock fails immediately while another thread
 * holds the lock.
 */
#include "platform/RecursiveLock.h"

namespace yvo {
namespace platform {

void RecursiveLock::lock() {
  m_mutex.lock();
}

bool RecursiveLock::tryLock() {
  return m_mutex.try_lock();
}

void RecursiveLock::unlock() {
  m_mutex.unlock();
}

}  // namespace platform
}  // namespace yvo
