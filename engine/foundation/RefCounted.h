#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace yvo {

// Base of every shared engine object. The creator owns the first reference; the
// count is atomic because sounds and streams are released on the audio thread.
class RefCounted {
 public:
  RefCounted() : refCount_(1) {}
  // A copy is a new object with its own single owner.
  RefCounted(const RefCounted&) : refCount_(1) {}
  RefCounted& operator=(const RefCounted&) { return *this; }
  virtual ~RefCounted() = default;

  void addRef() const { refCount_.fetch_add(1, std::memory_order_relaxed); }

  // Drops one reference; returns true when that was the last one and the object is gone.
  bool release() const {
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
      return true;
    }
    return false;
  }

  int32_t getRefCount() const { return refCount_.load(std::memory_order_acquire); }

 private:
  mutable std::atomic<int32_t> refCount_;
};

// Owning pointer to a RefCounted object. Raw pointers come in only through adopt()
// (takes over a reference the caller already holds, e.g. a fresh object) or retain()
// (adds a reference of its own), so ownership is always visible at the call site.
template <typename T>
class RefPointer {
 public:
  RefPointer() = default;
  RefPointer(std::nullptr_t) {}

  static RefPointer adopt(T* object) {
    RefPointer p;
    p.object_ = object;
    return p;
  }

  static RefPointer retain(T* object) {
    if (object) object->addRef();
    return adopt(object);
  }

  RefPointer(const RefPointer& other) : object_(other.object_) {
    if (object_) object_->addRef();
  }

  template <typename U>
  RefPointer(const RefPointer<U>& other) : object_(other.get()) {
    if (object_) object_->addRef();
  }

  RefPointer(RefPointer&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }

  ~RefPointer() {
    if (object_) object_->release();
  }

  // The new object is retained before the old one is released: the old object may be
  // the only owner of the new one (or of `other` itself).
  RefPointer& operator=(const RefPointer& other) {
    T* incoming = other.object_;
    if (incoming == object_) return *this;
    if (incoming) incoming->addRef();
    replace(incoming);
    return *this;
  }

  RefPointer& operator=(RefPointer&& other) noexcept {
    if (&other == this) return *this;
    T* incoming = other.object_;
    other.object_ = nullptr;
    if (incoming == object_) {
      // Both held a reference to the same object: drop the surplus one.
      if (incoming) incoming->release();
      return *this;
    }
    replace(incoming);
    return *this;
  }

  RefPointer& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  void reset() { replace(nullptr); }

  // Hands the reference to the caller and leaves this pointer empty.
  T* detach() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  friend bool operator==(const RefPointer& a, const RefPointer& b) {
    return a.object_ == b.object_;
  }
  friend bool operator!=(const RefPointer& a, const RefPointer& b) {
    return a.object_ != b.object_;
  }
  friend bool operator==(const RefPointer& a, const T* b) { return a.object_ == b; }
  friend bool operator!=(const RefPointer& a, const T* b) { return a.object_ != b; }

 private:
  // Stores first, releases after, so code run by the old object's destructor sees
  // this pointer already holding its new value.
  void replace(T* incoming) {
    T* old = object_;
    object_ = incoming;
    if (old) old->release();
  }

  T* object_ = nullptr;
};

}  // namespace yvo
