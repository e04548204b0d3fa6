#pragma once

#include <cstdint>
#include <string>

#include "engine/device/files/CVirtualFilesReaderArchive.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace yvo {

// One entry of a zca archive: its name and where its enciphered bytes lie.
struct ZcaFileEntry {
  WString name;
  WString unused;  // kept empty
  uint32_t dataOffset = 0;
  uint32_t dataSize = 0;

  const WString& lookupKey() const { return name; }
  bool operator<(const ZcaFileEntry& other) const { return name.lessThan(other.name); }
};

// The engine's own packed archive: a plain 16-byte header ("ZCA", a zero byte, the directory
// offset, the entry count), then data and directory enciphered with the password. Every byte's
// key position follows from its offset, so each entry is deciphered on its own.
class CVirtualFilesReaderZca : public CVirtualFilesReaderArchive<ZcaFileEntry> {
 public:
  // The file is expected at position 0; the password may be null (nothing enciphered).
  CVirtualFilesReaderZca(IReadableFile* file, const char* password);

  WString getTypeName() const override { return WString("zca"); }
  IReadableFile* openFileByIndex(int32_t index) override { return open(index); }

  IReadableFile* open(int32_t index);

  // XORs count bytes with the password from the key position on; returns the position after them.
  uint32_t decipher(uint8_t* buffer, uint32_t count, uint32_t keyPosition) const;
  // The key position of the byte at an archive offset.
  uint32_t keyPositionAt(uint32_t offset) const;

 private:
  // What is wrong with the directory, or empty when it was read whole.
  std::string readDirectory();
  enum class EntryRead { Stored, CutShort, OutsideFile };
  EntryRead readEntry(int64_t archiveSize);

  String m_password;
  uint32_t m_keyPosition = 0;
};

// Makes zca readers for paths ending in "zca" and for files starting with the magic.
class CVirtualFilesReaderFactoryZca : public CVirtualFilesReaderFactoryArchive {
 public:
  explicit CVirtualFilesReaderFactoryZca(IFilesManager* manager)
      : CVirtualFilesReaderFactoryArchive(manager) {}

  bool canReadFile(IReadableFile* file) override;
  bool canReadPath(const WString& path) override;
  IVirtualFilesReader* createFromFile(IReadableFile* file, const char* password) override;
};

}  // namespace yvo
