#pragma once

#include <cstdint>

#include "engine/device/IReadableFile.h"
#include "engine/device/IVirtualFilesReader.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {

class IFilesManager;

struct ZcaFileEntry {
  WString name;
  WString unused;  // kept empty
  uint32_t dataOffset = 0;
  uint32_t dataSize = 0;

  bool operator<(const ZcaFileEntry& other) const { return name.lessThan(other.name); }
};

// The engine's own packed archive: a plain 16-byte header ("ZCA", a zero byte, the directory
// offset, the entry count), then data and directory enciphered with the password. Every byte's
// key position follows from its offset, so each entry is deciphered on its own.
class CVirtualFilesReaderZca : public IVirtualFilesReader {
 public:
  // The file is expected at position 0; the password may be null (nothing enciphered).
  CVirtualFilesReaderZca(IReadableFile* file, const char* password);
  ~CVirtualFilesReaderZca() override;

  WString getArchivePath() const override { return m_archivePath; }
  WString getTypeName() const override { return WString("zca"); }
  int32_t getFileCount() const override { return static_cast<int32_t>(m_entries.size()); }
  IReadableFile* openFileByIndex(int32_t index) override { return open(index); }
  IReadableFile* openFile(const WString& path) override;
  int32_t findFile(const WString& path) override;
  const void* getFileEntry(int32_t index) const override;

  IReadableFile* open(int32_t index);

  // XORs count bytes with the password from the key position on; returns the position after them.
  uint32_t decipher(uint8_t* buffer, uint32_t count, uint32_t keyPosition) const;
  // The key position of the byte at an archive offset.
  uint32_t keyPositionAt(uint32_t offset) const;

 private:
  bool readDirectory();
  bool readEntry(int64_t archiveSize);

  Array<ZcaFileEntry> m_entries;
  String m_password;
  uint32_t m_keyPosition = 0;
  IReadableFile* m_file = nullptr;
  WString m_archivePath;
};

class CVirtualFilesReaderFactoryZca : public IVirtualFilesReaderFactory {
 public:
  explicit CVirtualFilesReaderFactoryZca(IFilesManager* manager) : m_manager(manager) {}

  bool canReadFile(IReadableFile* file) override;
  bool canReadPath(const WString& path) override;
  IVirtualFilesReader* createFromFile(IReadableFile* file, const char* password) override;
  IVirtualFilesReader* createFromPath(const WString& path, const char* password) override;

 private:
  IFilesManager* m_manager;  // owns this factory
};

}  // namespace yvo
