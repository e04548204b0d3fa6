#include "engine/device/files/CRangeReadableFile.h"

#include <new>

namespace yvo {

CRangeReadableFile::CRangeReadableFile(const WString& name, IReadableFile* parent, int32_t start,
                                       int32_t size)
    : name_(name), parent_(parent) {
  if (!parent_) return;
  parent_->addRef();
  // A negative size is an empty window, and one that would reach past 2 GiB ends there.
  start_ = start;
  int64_t end = static_cast<int64_t>(start) + (size > 0 ? size : 0);
  end_ = end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
}

CRangeReadableFile::~CRangeReadableFile() {
  if (parent_) parent_->release();
}

int32_t CRangeReadableFile::read(void* buffer, int32_t count) {
  if (!parent_ || !buffer || count <= 0) return 0;
  int64_t at = static_cast<int64_t>(start_) + position_;
  int64_t stop = at + count < end_ ? at + count : end_;
  int64_t n = stop - at;
  // Parent offsets below zero hold nothing; a parent that clamps its seeks would otherwise
  // hand out bytes from the wrong place.
  if (n <= 0 || at < 0) return 0;
  if (!parent_->seek(static_cast<int32_t>(at), false)) return 0;
  int32_t got = parent_->read(buffer, static_cast<int32_t>(n));
  if (got <= 0) return 0;
  position_ += got;
  return got;
}

bool CRangeReadableFile::seek(int32_t offset, bool relative) {
  int64_t target = static_cast<int64_t>(offset) + (relative ? position_ : 0);
  if (target < 0) target = 0;
  if (target > end_ - start_) target = end_ - start_;
  position_ = static_cast<int32_t>(target);
  return true;
}

CRangeReadableFile* createRangeReadableFile(const WString& name, IReadableFile* parent,
                                            int32_t start, int32_t size) {
  return new (std::nothrow) CRangeReadableFile(name, parent, start, size);
}

}  // namespace yvo
