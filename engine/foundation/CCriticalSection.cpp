/*
 * Wraps a platform recursive lock behind a pointer to implementation, and keeps the process-wide
 * singleton lock in a function-local pointer that is never freed.
 */
#include "engine/foundation/CCriticalSection.h"

#include "platform/RecursiveLock.h"

namespace yvo {

struct CCriticalSection::Impl {
  platform::RecursiveLock lock;
};

CCriticalSection::CCriticalSection() : m_impl(new Impl) {}

CCriticalSection::~CCriticalSection() = default;

void CCriticalSection::enter() {
  m_impl->lock.lock();
}

void CCriticalSection::leave() {
  m_impl->lock.unlock();
}

CCriticalSection& getSingletonLock() {
  static CCriticalSection* lock = new CCriticalSection;
  return *lock;
}

}  // namespace yvo
