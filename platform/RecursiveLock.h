#pragma once

#include <mutex>

namespace yvo {
namespace platform {

// A lock that the thread holding it may take again; each lock needs its own unlock. Works with
// std::lock_guard.
class RecursiveLock {
 public:
  RecursiveLock() = default;
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void lock();
  bool tryLock();
  void unlock();

 private:
  std::recursive_mutex m_mutex;
};

}  // namespace platform
}  // namespace yvo
