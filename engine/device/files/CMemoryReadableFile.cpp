/*
 * Presents a caller's memory block as a file of fixed size that can be read and written in place.
 * Reads, writes and seeks all share one position.
 */
#include "engine/device/files/CMemoryReadableFile.h"

#include <cstring>

namespace yvo {

CMemoryReadableFile::CMemoryReadableFile(void* block, int32_t size, const WString& name,
                                         bool ownsBlock)
    : block_(static_cast<uint8_t*>(block)),
      size_(block && size > 0 ? size : 0),
      name_(name),
      ownsBlock_(ownsBlock) {}

CMemoryReadableFile::~CMemoryReadableFile() {
  if (ownsBlock_) delete[] block_;
}

int32_t CMemoryReadableFile::read(void* buffer, int32_t count) {
  // Moves min(count, remaining) bytes: with size 10, position 7 and count 5, three bytes are read.
  // A negative count makes n negative, so the call returns 0.
  int32_t n = count < size_ - position_ ? count : size_ - position_;
  if (n <= 0 || !buffer) return 0;
  std::memcpy(buffer, block_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int32_t CMemoryReadableFile::write(const void* buffer, int32_t count) {
  int32_t n = count < size_ - position_ ? count : size_ - position_;
  if (n <= 0 || !buffer) return 0;
  std::memcpy(block_ + position_, buffer, static_cast<size_t>(n));
  position_ += n;
  return n;
}

bool CMemoryReadableFile::seek(int32_t offset, bool relative) {
  // The sum is taken in 64 bits so it cannot overflow. A target equal to size_ is allowed as the
  // end position.
  int64_t target = static_cast<int64_t>(offset) + (relative ? position_ : 0);
  if (target < 0 || target > size_) return false;
  position_ = static_cast<int32_t>(target);
  return true;
}

}  // namespace yvo
