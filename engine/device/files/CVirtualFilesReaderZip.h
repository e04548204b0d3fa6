#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/files/CVirtualFilesReaderArchive.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/WString.h"

namespace yvo {

// One entry of a zip archive: its names, where its data starts and its local header as read.
struct ZipFileEntry {
  WString key;        // full name as stored, the lookup key
  WString directory;  // the key up to and including its last "/"
  WString fullName;
  int32_t dataOffset = 0;

  uint16_t versionNeeded = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t crc32 = 0;
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint16_t nameLength = 0;
  uint16_t extraLength = 0;

  const WString& lookupKey() const { return key; }
  bool operator<(const ZipFileEntry& other) const { return key.lessThan(other.key); }
};

// A zip or pk3 archive read by walking its local file headers from the start. Stored entries are
// served as views on the archive file, deflated ones inflated into memory.
class CVirtualFilesReaderZip : public CVirtualFilesReaderArchive<ZipFileEntry> {
 public:
  // The file is expected at position 0. A null file gives an archive without entries.
  explicit CVirtualFilesReaderZip(IReadableFile* file);

  WString getTypeName() const override { return m_typeName; }
  IReadableFile* openFileByIndex(int32_t index) override { return open(index); }

  IReadableFile* open(int32_t index);

  // An inflated entry may be at most this many times larger than its deflated data.
  static constexpr uint32_t kMaxDeflateRatio = 1032;

 protected:
  // Sizes of an entry as the central directory gives them, for entries whose local header leaves
  // them to a data descriptor.
  struct CentralRecord {
    int64_t headerOffset = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
  };

  bool readEntry();
  static void splitEntryPath(ZipFileEntry& entry);
  const CentralRecord* findCentralRecord(int64_t headerOffset);
  IReadableFile* inflateEntry(const ZipFileEntry& entry);

  WString m_typeName;

 private:
  std::vector<CentralRecord> m_central;
  bool m_centralRead = false;
};

// Makes zip readers for paths ending in "zip" or "pk3" and for files starting with a local header.
class CVirtualFilesReaderFactoryZip : public CVirtualFilesReaderFactoryArchive {
 public:
  explicit CVirtualFilesReaderFactoryZip(IFilesManager* manager)
      : CVirtualFilesReaderFactoryArchive(manager) {}

  bool canReadFile(IReadableFile* file) override;
  bool canReadPath(const WString& path) override;
  IVirtualFilesReader* createFromFile(IReadableFile* file, const char* password) override;
};

}  // namespace yvo
