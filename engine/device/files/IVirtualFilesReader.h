#pragma once

#include <cstdint>

#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

// A mounted archive: a folder, a zip or a zca file. Files it hands out carry one reference that
// the caller owns and stay valid after the archive is unmounted.
class IVirtualFilesReader : public RefCounted {
 public:
  // The archive's own path with "/" separators.
  virtual WString getArchivePath() const = 0;
  // "zca", "zip" or "mount".
  virtual WString getTypeName() const = 0;
  virtual int32_t getFileCount() const = 0;
  virtual IReadableFile* openFileByIndex(int32_t index) = 0;
  virtual IReadableFile* openFile(const WString& path) = 0;
  // The entry index, or -1 when absent.
  virtual int32_t findFile(const WString& path) = 0;
  // The archive's own entry record (ZipFileEntry, ZcaFileEntry), or null out of range.
  virtual const void* getFileEntry(int32_t index) const = 0;
};

// Recognises one kind of archive and makes readers of it. The password is 8-bit text and may be
// null; only enciphered archives use it.
class IVirtualFilesReaderFactory : public RefCounted {
 public:
  virtual bool canReadFile(IReadableFile* file) = 0;
  virtual bool canReadPath(const WString& path) = 0;
  virtual IVirtualFilesReader* createFromFile(IReadableFile* file, const char* password) = 0;
  virtual IVirtualFilesReader* createFromPath(const WString& path, const char* password) = 0;
};

}  // namespace yvo
