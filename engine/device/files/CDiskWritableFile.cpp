/*
 * Wraps a platform file opened for writing, either truncating it or appending to it, and passes
 * writes, seeks and syncs straight through. The factory function keeps only files that opened and
 * releases the rest.
 */
#include "engine/device/files/CDiskWritableFile.h"

#include <new>
#include <string_view>

namespace yvo {

CDiskWritableFile::CDiskWritableFile(const WString& path, bool append) : name_(path) {
  if (path.empty()) return;
  // Append keeps the existing content; Write is the truncating mode.
  platform::FileMode mode = append ? platform::FileMode::Append : platform::FileMode::Write;
  if (!file_.open(std::u16string_view(path.c_str(), path.size()), mode)) return;
  // This is reached only after a successful open; otherwise sizeAtOpen_ stays 0.
  sizeAtOpen_ = file_.size();
}

CDiskWritableFile::~CDiskWritableFile() {
  file_.close();
}

int32_t CDiskWritableFile::write(const void* buffer, int32_t count) {
  if (!file_.isOpen() || !buffer || count <= 0) return 0;
  // The count is at least 1 past this check, so the size_t cast cannot turn a negative count into
  // a huge length.
  return static_cast<int32_t>(file_.write(buffer, static_cast<size_t>(count)));
}

bool CDiskWritableFile::seek(int32_t offset, bool relative) {
  if (!file_.isOpen()) return false;
  return file_.seek(offset, relative ? platform::SeekOrigin::Current : platform::SeekOrigin::Begin);
}

bool CDiskWritableFile::flush() {
  // False both when the file is closed and when the sync itself fails.
  return file_.isOpen() && file_.sync();
}

int32_t CDiskWritableFile::getPosition() const {
  int64_t position = file_.tell();
  // A failed tell gives -1, and positions beyond INT32_MAX are clamped to INT32_MAX rather than
  // wrapped.
  return position < 0 ? -1 : (position > INT32_MAX ? INT32_MAX : static_cast<int32_t>(position));
}

CDiskWritableFile* createDiskWritableFile(const WString& path, bool append) {
  CDiskWritableFile* file = new (std::nothrow) CDiskWritableFile(path, append);
  // A file that failed to open is released here, so the caller gets either null or an open file
  // holding one reference.
  if (file && !file->isOpen()) {
    file->release();
    return nullptr;
  }
  return file;
}

}  // namespace yvo
