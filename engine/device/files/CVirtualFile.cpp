/*
 * Keeps an in-memory file as a list of equal chunks, where byte p lives in chunk p / chunkSize at
 * offset p % chunkSize. write grows the list through addChunks before copying, and both read and
 * write split each transfer at chunk edges with that mapping. size_ is the highest position
 * reached by a write, and seek accepts only targets from 0 to size_, so read copies only bytes
 * that were written.
 */
#include "engine/device/files/CVirtualFile.h"

#include <cstring>
#include <new>

#include "engine/foundation/CLogWriter.h"

namespace yvo {

// A chunk size of zero or below becomes 1, so the divisions and modulo in read and write never
// divide by zero.
CVirtualFile::CVirtualFile(const WString& name, int32_t chunkSize)
    : chunkSize_(chunkSize > 0 ? chunkSize : 1), name_(name) {}

CVirtualFile::~CVirtualFile() {
  for (uint32_t i = 0; i < chunks_.size(); ++i) delete[] chunks_[i];
  chunks_.clear();
}

// On a failed allocation it logs at level 3 and returns false, keeping the chunks already
// appended; the destructor frees them.
bool CVirtualFile::addChunks(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint8_t* chunk = new (std::nothrow) uint8_t[static_cast<size_t>(chunkSize_)];
    if (!chunk) {
      WString message(u"Not enough memory for write data in virtualFile ");
      message.append(name_);
      CLogWriter::getInstance()->log(message, 3);
      return false;
    }
    chunks_.insert(chunk, chunks_.size());
  }
  return true;
}

int32_t CVirtualFile::write(const void* buffer, int32_t count) {
  if (count <= 0 || !buffer) return 0;
  // Summed in 64 bits so that a write carrying the position past INT32_MAX is refused whole with
  // 0, and nothing is copied.
  int64_t end = static_cast<int64_t>(position_) + count;
  if (end > INT32_MAX) return 0;
  int64_t capacity = static_cast<int64_t>(chunkSize_) * chunks_.size();
  // Greater or equal: a write ending exactly on the last chunk's end adds a chunk too.
  if (end >= capacity) {
    // With chunkSize 4, two chunks (capacity 8), position 6 and count 2, end is 8, so missing = 8
    // / 4 - 2 + 1 = 1 and the list grows to three chunks.
    int64_t missing = end / chunkSize_ - static_cast<int64_t>(chunks_.size()) + 1;
    if (!addChunks(static_cast<int32_t>(missing))) return 0;
  }
  const uint8_t* from = static_cast<const uint8_t*>(buffer);
  int32_t left = count;
  while (left > 0) {
    int32_t offset = position_ % chunkSize_;
    // Copies at most to the current chunk's end; from position 6 with chunkSize 4 and 5 bytes
    // left, offset is 2 and n is 2.
    int32_t n = chunkSize_ - offset < left ? chunkSize_ - offset : left;
    std::memcpy(chunks_[static_cast<uint32_t>(position_ / chunkSize_)] + offset, from,
                static_cast<size_t>(n));
    from += n;
    left -= n;
    position_ += n;
  }
  if (position_ > size_) size_ = position_;
  return count;
}

int32_t CVirtualFile::read(void* buffer, int32_t count) {
  // Limited to the bytes between the position and size_; a count of zero or below, or a position
  // at the end, returns 0.
  int32_t n = count < size_ - position_ ? count : size_ - position_;
  if (n <= 0 || !buffer) return 0;
  uint8_t* to = static_cast<uint8_t*>(buffer);
  int32_t left = n;
  while (left > 0) {
    int32_t offset = position_ % chunkSize_;
    int32_t part = chunkSize_ - offset < left ? chunkSize_ - offset : left;
    std::memcpy(to, chunks_[static_cast<uint32_t>(position_ / chunkSize_)] + offset,
                static_cast<size_t>(part));
    to += part;
    left -= part;
    position_ += part;
  }
  return n;
}

bool CVirtualFile::seek(int32_t offset, bool relative) {
  int64_t target = static_cast<int64_t>(offset) + (relative ? position_ : 0);
  // Unlike write, seeking past the written size is refused, and the position stays unchanged.
  if (target < 0 || target > size_) return false;
  position_ = static_cast<int32_t>(target);
  return true;
}

}  // namespace yvo
