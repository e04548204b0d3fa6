// Writes ".zca" archives: a plain 16-byte header, then the entries' data and the directory, all
// enciphered with the password. Depends on the standard library only, so tests and tools share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace yvo {

struct ZcaWriterEntry {
  std::string name;  // folders separated by "/", at most 65535 bytes
  std::vector<uint8_t> data;
};

enum class ZcaDirectoryPlace { AfterData, BeforeData };

// XORs bytes that stand at archiveOffset (>= 16) in the archive with the password. The key position
// follows from the offset alone, so enciphering and deciphering are the same call.
inline void zcaCipher(uint8_t* bytes, size_t count, uint32_t archiveOffset,
                      const std::string& password) {
  const uint32_t length = static_cast<uint32_t>(password.size());
  if (length == 0) return;
  uint32_t key = (archiveOffset - 16u) % length;
  for (size_t i = 0; i < count; ++i) {
    bytes[i] ^= static_cast<uint8_t>(password[key]);
    if (++key == length) key = 0;
  }
}

inline void zcaPutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Builds a whole archive in memory. Returns false (and leaves out empty) when a name or the total
// size does not fit the format's 16-bit name lengths and 32-bit offsets.
inline bool buildZcaArchive(const std::string& password, const std::vector<ZcaWriterEntry>& entries,
                            std::vector<uint8_t>& out,
                            ZcaDirectoryPlace place = ZcaDirectoryPlace::AfterData) {
  out.clear();
  uint64_t directorySize = 0;
  uint64_t dataSize = 0;
  for (const ZcaWriterEntry& e : entries) {
    if (e.name.size() > 0xFFFF) return false;
    directorySize += 2 + e.name.size() + 8;
    dataSize += e.data.size();
  }
  if (16 + directorySize + dataSize > 0x7FFFFFFF) return false;
  if (entries.size() > 0xFFFFFFFFu) return false;

  const uint32_t directoryOffset =
      static_cast<uint32_t>(place == ZcaDirectoryPlace::BeforeData ? 16 : 16 + dataSize);
  uint32_t dataOffset =
      static_cast<uint32_t>(place == ZcaDirectoryPlace::BeforeData ? 16 + directorySize : 16);

  std::vector<uint8_t> directory;
  std::vector<uint8_t> data;
  for (const ZcaWriterEntry& e : entries) {
    const uint16_t n = static_cast<uint16_t>(e.name.size());
    directory.push_back(static_cast<uint8_t>(n));
    directory.push_back(static_cast<uint8_t>(n >> 8));
    directory.insert(directory.end(), e.name.begin(), e.name.end());
    zcaPutU32(directory, dataOffset);
    zcaPutU32(directory, static_cast<uint32_t>(e.data.size()));
    data.insert(data.end(), e.data.begin(), e.data.end());
    dataOffset += static_cast<uint32_t>(e.data.size());
  }

  out = {'Z', 'C', 'A', 0};
  zcaPutU32(out, directoryOffset);
  zcaPutU32(out, static_cast<uint32_t>(entries.size()));
  zcaPutU32(out, 0);
  if (place == ZcaDirectoryPlace::BeforeData) {
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), data.begin(), data.end());
  } else {
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), directory.begin(), directory.end());
  }
  zcaCipher(out.data() + 16, out.size() - 16, 16, password);
  return true;
}

}  // namespace yvo
