/*
 * Wraps a platform file opened for reading, with sizes and positions held in 32 bits. The factory
 * function hands back only files that really opened and releases the rest, so callers never
 * receive a closed file.
 */
#include "engine/device/files/CDiskReadableFile.h"

#include <new>
#include <string_view>

namespace yvo {

CDiskReadableFile::CDiskReadableFile(const WString& path) : name_(path) {
  if (path.empty()) return;
  if (!file_.open(std::u16string_view(path.c_str(), path.size()), platform::FileMode::Read)) {
    return;
  }
  int64_t size = file_.size();
  // A failed size query, or a size above INT32_MAX, closes the file again, so isOpen turns false
  // and createDiskReadableFile returns null.
  if (size < 0 || size > INT32_MAX) {
    file_.close();
    return;
  }
  size_ = static_cast<int32_t>(size);
}

CDiskReadableFile::~CDiskReadableFile() {
  file_.close();
}

int32_t CDiskReadableFile::read(void* buffer, int32_t count) {
  // The count is at least 1 past this check, so the size_t cast cannot turn a negative count into
  // a huge length.
  if (!file_.isOpen() || !buffer || count <= 0) return 0;
  return static_cast<int32_t>(file_.read(buffer, static_cast<size_t>(count)));
}

bool CDiskReadableFile::seek(int32_t offset, bool relative) {
  if (!file_.isOpen()) return false;
  return file_.seek(offset, relative ? platform::SeekOrigin::Current : platform::SeekOrigin::Begin);
}

int32_t CDiskReadableFile::getPosition() const {
  int64_t position = file_.tell();
  // A failed tell gives -1, and positions beyond INT32_MAX are clamped to INT32_MAX rather than
  // wrapped.
  return position < 0 ? -1 : (position > INT32_MAX ? INT32_MAX : static_cast<int32_t>(position));
}

CDiskReadableFile* createDiskReadableFile(const WString& path) {
  CDiskReadableFile* file = new (std::nothrow) CDiskReadableFile(path);
  if (file && !file->isOpen()) {
    file->release();
    return nullptr;
  }
  return file;
}

}  // namespace yvo
