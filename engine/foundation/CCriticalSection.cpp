#include "engine/foundation/CCriticalSection.h"

#include <mutex>

namespace yvo {

struct CCriticalSection::Impl {
  std::recursive_mutex mutex;
};

CCriticalSection::CCriticalSection() : m_impl(new Impl) {}

CCriticalSection::~CCriticalSection() = default;

void CCriticalSection::enter() {
  m_impl->mutex.lock();
}

void CCriticalSection::leave() {
  m_impl->mutex.unlock();
}

CCriticalSection& getSingletonLock() {
  static CCriticalSection* lock = new CCriticalSection;
  return *lock;
}

}  // namespace yvo
