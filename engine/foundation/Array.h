#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace yvo {

// Growable contiguous array. Indices are the caller's to keep in range (asserted in
// debug builds only). The is-sorted flag lets repeated sorts of an unchanged array
// cost nothing; sort() is a heap sort whose order of equal elements other code
// relies on (draw order at equal depth, handler order at equal priority).
template <typename T>
class Array {
 public:
  Array() = default;

  Array(const Array& other) { copyFrom(other); }

  Array(Array&& other) noexcept { takeFrom(other); }

  ~Array() { clear(); }

  Array& operator=(const Array& other) {
    if (&other == this) return *this;
    clear();
    copyFrom(other);
    return *this;
  }

  Array& operator=(Array&& other) noexcept {
    if (&other == this) return *this;
    clear();
    takeFrom(other);
    return *this;
  }

  // Inserts a copy before position index (index == size() appends) and returns the
  // stored element. The element may live in this array.
  T& insert(const T& element, uint32_t index) {
    assert(index <= size_);
    T copy(element);
    if (size_ + 1 > capacity_) {
      const uint32_t extra = capacity_ < 5 ? 5 : (capacity_ < 500 ? size_ : size_ / 4);
      reallocate(size_ + 1 + extra);
    }
    if (index == size_) {
      new (data_ + size_) T(std::move(copy));
    } else {
      new (data_ + size_) T(std::move(data_[size_ - 1]));
      for (uint32_t i = size_ - 1; i > index; --i) data_[i] = std::move(data_[i - 1]);
      data_[index] = std::move(copy);
    }
    ++size_;
    isSorted_ = false;
    return data_[index];
  }

  T& append(const T& element) { return insert(element, size_); }

  void erase(uint32_t index) {
    assert(index < size_);
    for (uint32_t i = index; i + 1 < size_; ++i) data_[i] = std::move(data_[i + 1]);
    --size_;
    data_[size_].~T();
  }

  void clear() {
    if (ownsBuffer_ && data_) {
      destroyRange(data_, size_);
      std::allocator<T>().deallocate(data_, capacity_);
    }
    data_ = nullptr;
    capacity_ = 0;
    size_ = 0;
    ownsBuffer_ = false;
    isSorted_ = true;
  }

  // Gives the array a buffer of exactly count elements; elements beyond it are dropped.
  void reallocate(uint32_t count) {
    T* buffer = count ? std::allocator<T>().allocate(count) : nullptr;
    const uint32_t kept = size_ < count ? size_ : count;
    for (uint32_t i = 0; i < kept; ++i) {
      if (ownsBuffer_) {
        new (buffer + i) T(std::move(data_[i]));
      } else {
        new (buffer + i) T(data_[i]);
      }
    }
    if (ownsBuffer_ && data_) {
      destroyRange(data_, size_);
      std::allocator<T>().deallocate(data_, capacity_);
    }
    data_ = buffer;
    capacity_ = count;
    size_ = kept;
    ownsBuffer_ = true;
  }

  // Ascending by the element's operator<, unless already known to be sorted.
  void sort() {
    if (isSorted_ || size_ < 2) return;
    for (uint32_t k = (size_ - 1) / 2 + 1; k >= 1; --k) siftDown(k, size_);
    for (uint32_t i = size_ - 1; i > 0; --i) {
      std::swap(data_[0], data_[i]);
      siftDown(1, i);
    }
    isSorted_ = true;
  }

  T& operator[](uint32_t index) {
    assert(index < size_);
    return data_[index];
  }
  const T& operator[](uint32_t index) const {
    assert(index < size_);
    return data_[index];
  }

  uint32_t size() const { return size_; }
  uint32_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  bool isSorted() const { return isSorted_; }
  bool ownsBuffer() const { return ownsBuffer_; }

  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  // Positions are 1-based: position k is element k - 1.
  // The sifted element is held aside and written once where it stops: the same arrangement a
  // swap at every level gives, for half the moves.
  void siftDown(uint32_t k, uint32_t m) {
    if (2 * k > m) return;
    T held = std::move(data_[k - 1]);
    while (2 * k <= m) {
      uint32_t c = 2 * k;
      if (c + 1 <= m && data_[c - 1] < data_[c]) ++c;
      if (!(held < data_[c - 1])) break;
      data_[k - 1] = std::move(data_[c - 1]);
      k = c;
    }
    data_[k - 1] = std::move(held);
  }

  static void destroyRange(T* elements, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) elements[i].~T();
  }

  void copyFrom(const Array& other) {
    if (other.capacity_ != 0) {
      data_ = std::allocator<T>().allocate(other.capacity_);
      ownsBuffer_ = true;
    }
    capacity_ = other.capacity_;
    isSorted_ = other.isSorted_;
    for (uint32_t i = 0; i < other.size_; ++i) new (data_ + i) T(other.data_[i]);
    size_ = other.size_;
  }

  void takeFrom(Array& other) {
    data_ = other.data_;
    capacity_ = other.capacity_;
    size_ = other.size_;
    ownsBuffer_ = other.ownsBuffer_;
    isSorted_ = other.isSorted_;
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.size_ = 0;
    other.ownsBuffer_ = false;
    other.isSorted_ = true;
  }

  T* data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t size_ = 0;
  bool ownsBuffer_ = false;
  bool isSorted_ = true;
};

}  // namespace yvo
