#pragma once

#include <memory>

#include "engine/foundation/RefCounted.h"

namespace yvo {

// A recursive lock: the owning thread may enter again and must leave as often as it entered.
class CCriticalSection : public RefCounted {
 public:
  CCriticalSection();
  ~CCriticalSection() override;

  void enter();
  void leave();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Enters on construction and leaves on destruction.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CCriticalSection& section) : m_section(section) {
    m_section.enter();
  }
  ~CriticalSectionGuard() { m_section.leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  CCriticalSection& m_section;
};

// The process-wide lock around the creation and tear-down of singletons. Created on first use
// and never destroyed, so code that runs late during exit can still take it.
CCriticalSection& getSingletonLock();

}  // namespace yvo
