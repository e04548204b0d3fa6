#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/IReadableFile.h"
#include "engine/device/IVirtualFilesReader.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/WString.h"

namespace yvo {

class IFilesManager;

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

  bool operator<(const ZipFileEntry& other) const { return key.lessThan(other.key); }
};

// A zip or pk3 archive read by walking its local file headers from the start. Stored entries are
// served as views on the archive file, deflated ones inflated into memory.
class CVirtualFilesReaderZip : public IVirtualFilesReader {
 public:
  // The file is expected at position 0. A null file gives an archive without entries.
  explicit CVirtualFilesReaderZip(IReadableFile* file);
  ~CVirtualFilesReaderZip() override;

  WString getArchivePath() const override { return m_archivePath; }
  WString getTypeName() const override { return m_typeName; }
  int32_t getFileCount() const override { return static_cast<int32_t>(m_entries.size()); }
  IReadableFile* openFileByIndex(int32_t index) override { return open(index); }
  IReadableFile* openFile(const WString& path) override;
  int32_t findFile(const WString& path) override;
  const void* getFileEntry(int32_t index) const override;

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

  IReadableFile* m_file = nullptr;
  Array<ZipFileEntry> m_entries;
  WString m_typeName;
  WString m_archivePath;

 private:
  std::vector<CentralRecord> m_central;
  bool m_centralRead = false;
};

// Makes zip readers for paths ending in "zip" or "pk3" and for files starting with a local header.
class CVirtualFilesReaderFactoryZip : public IVirtualFilesReaderFactory {
 public:
  explicit CVirtualFilesReaderFactoryZip(IFilesManager* manager) : m_manager(manager) {}

  bool canReadFile(IReadableFile* file) override;
  bool canReadPath(const WString& path) override;
  IVirtualFilesReader* createFromFile(IReadableFile* file, const char* password) override;
  IVirtualFilesReader* createFromPath(const WString& path, const char* password) override;

 private:
  IFilesManager* m_manager;  // owns this factory
};

}  // namespace yvo
