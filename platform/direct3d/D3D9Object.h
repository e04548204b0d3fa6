#pragma once

#include <atomic>
#include <cstdint>

namespace yvo {

// The reference count every backend object shares: starts at one (the creating call's
// reference) and deletes the object when the last reference goes.
template <typename Interface>
class D3D9Object : public Interface {
 public:
  uint32_t AddRef() override { return ++m_references; }
  uint32_t Release() override {
    uint32_t left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  uint32_t references() const { return m_references; }

 private:
  std::atomic<uint32_t> m_references{1};
};

}  // namespace yvo
