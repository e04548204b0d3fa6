/*
 * Reads a zca archive. The constructor reads the whole directory into m_entries once and then
 * sorts it for bisection. open copies one entry's bytes into a new buffer, deciphers them and
 * wraps them in a memory file that owns the buffer. The key stream is the password repeated from
 * the first byte after the 16-byte header, so m_keyPosition carries the key position across the
 * directory's consecutive reads. The factory accepts the magic or the "zca" extension.
 */
#include "engine/device/files/CVirtualFilesReaderZca.h"

#include <new>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/TextUtils.h"

namespace yvo {

namespace {

constexpr int32_t kHeaderSize = 16;

bool hasMagic(const uint8_t* header) {
  return header[0] == 'Z' && header[1] == 'C' && header[2] == 'A' && header[3] == 0;
}

}  // namespace

CVirtualFilesReaderZca::CVirtualFilesReaderZca(IReadableFile* file, const char* password)
    : CVirtualFilesReaderArchive(file), m_password(password) {
  if (!m_file) return;
  // A wrong password or a damaged directory leaves an archive that mounts and finds nothing.
  const std::string problem = readDirectory();
  if (!problem.empty()) {
    // Any problem drops the entries read so far, so a partly read directory never yields a partial
    // listing.
    m_entries.clear();
    WString line(u"Damaged archive ");
    line.append(m_file->getFileName());
    line.append(u": ");
    line.append(WString(problem.c_str()));
    CLogWriter::getInstance()->log(line, 3);
  }
  m_entries.sort();
}

uint32_t CVirtualFilesReaderZca::keyPositionAt(uint32_t offset) const {
  // With a 5-character password, the byte at offset 23 has key position (23 - 16) % 5 = 2. An
  // empty password gives 0, and decipher then changes nothing.
  return m_password.empty() ? 0 : (offset - kHeaderSize) % m_password.size();
}

uint32_t CVirtualFilesReaderZca::decipher(uint8_t* buffer, uint32_t count,
                                          uint32_t keyPosition) const {
  const uint32_t length = m_password.size();
  if (length == 0) return keyPosition;
  const char* key = m_password.c_str();
  // A caller's position is reduced modulo the password length so that it always indexes inside the
  // key.
  keyPosition %= length;
  for (uint32_t i = 0; i < count; ++i) {
    buffer[i] ^= static_cast<uint8_t>(key[keyPosition]);
    if (++keyPosition == length) keyPosition = 0;
  }
  return keyPosition;
}

std::string CVirtualFilesReaderZca::readDirectory() {
  uint8_t header[kHeaderSize] = {};
  // The header itself is not enciphered and is read from the current position, which
  // createFromFile sets to 0.
  if (m_file->read(header, kHeaderSize) != kHeaderSize || !hasMagic(header))
    return "no archive header";
  const uint32_t directoryOffset = readU32(header + 4);
  const uint32_t count = readU32(header + 8);
  const int64_t archiveSize = m_file->getSize();
  // Offsets above INT32_MAX cannot be passed to seek, so they are reported like any other offset
  // outside the file.
  if (directoryOffset > static_cast<uint32_t>(INT32_MAX) ||
      !m_file->seek(static_cast<int32_t>(directoryOffset)))
    return "directory at " + std::to_string(directoryOffset) + " is outside the file of " +
           std::to_string(archiveSize) + " bytes";
  // The directory is enciphered from the key position of its own offset, and each entry read
  // advances it.
  m_keyPosition = keyPositionAt(directoryOffset);
  // The count is untrusted: every entry is read from the file before it is stored, so a short
  // file ends the loop long before a large count could allocate anything.
  for (uint32_t i = 0; i < count; ++i) {
    switch (readEntry(archiveSize)) {
      case EntryRead::Stored:
        break;
      case EntryRead::CutShort:
        return "directory cut short after " + std::to_string(i) + " of " + std::to_string(count) +
               " entries";
      case EntryRead::OutsideFile:
        return "entry " + std::to_string(i + 1) + " of " + std::to_string(count) +
               " points outside the file (damaged, or a wrong password)";
    }
  }
  // Reset after the directory is read; open derives each entry's key position from its offset
  // instead.
  m_keyPosition = 0;
  return std::string();
}

CVirtualFilesReaderZca::EntryRead CVirtualFilesReaderZca::readEntry(int64_t archiveSize) {
  uint8_t lengthBytes[2] = {};
  if (m_file->read(lengthBytes, 2) != 2) return EntryRead::CutShort;
  m_keyPosition = decipher(lengthBytes, 2, m_keyPosition);
  // Deciphered little-endian name length, at most 65535.
  const uint32_t n = static_cast<uint32_t>(lengthBytes[0] | (lengthBytes[1] << 8));

  // After the name come two 32-bit fields, the data offset and the data size, hence the 8 extra
  // bytes.
  std::vector<uint8_t> record(n + 8);
  if (m_file->read(record.data(), static_cast<int32_t>(record.size())) !=
      static_cast<int32_t>(record.size()))
    return EntryRead::CutShort;
  m_keyPosition = decipher(record.data(), static_cast<uint32_t>(record.size()), m_keyPosition);

  ZcaFileEntry entry;
  for (uint32_t i = 0; i < n; ++i)
    entry.name.appendChar(static_cast<char16_t>(static_cast<int8_t>(record[i])));
  entry.dataOffset = readU32(&record[n]);
  entry.dataSize = readU32(&record[n + 4]);
  // An entry whose data lies outside the archive means a damaged directory or a wrong password.
  if (static_cast<int64_t>(entry.dataOffset) + entry.dataSize > archiveSize) {
    return EntryRead::OutsideFile;
  }
  m_entries.append(entry);
  return EntryRead::Stored;
}

IReadableFile* CVirtualFilesReaderZca::open(int32_t index) {
  const ZcaFileEntry* found = entryAt(index);
  // An empty entry opens to nullptr rather than to a zero-length file.
  if (!found || found->dataSize == 0) return nullptr;
  const ZcaFileEntry& entry = *found;
  // Checked again against the file's current size before anything is allocated.
  if (static_cast<int64_t>(entry.dataOffset) + entry.dataSize > m_file->getSize()) return nullptr;
  uint8_t* buffer = new (std::nothrow) uint8_t[entry.dataSize];
  if (!buffer) return nullptr;
  const int32_t size = static_cast<int32_t>(entry.dataSize);
  if (!m_file->seek(static_cast<int32_t>(entry.dataOffset)) || m_file->read(buffer, size) != size) {
    delete[] buffer;
    return nullptr;
  }
  // Starts from the key position of the entry's own offset, so any entry can be deciphered without
  // reading the ones before it.
  decipher(buffer, entry.dataSize, keyPositionAt(entry.dataOffset));
  // The memory file is told it owns the buffer allocated with new[] above.
  return new CMemoryReadableFile(buffer, size, entry.name, true);
}

bool CVirtualFilesReaderFactoryZca::canReadFile(IReadableFile* file) {
  if (!file) return false;
  uint8_t header[kHeaderSize] = {};
  // Rewinds before and after reading, so the file is left at position 0 for createFromFile
  // whatever the result.
  file->seek(0);
  const int32_t got = file->read(header, kHeaderSize);
  file->seek(0);
  // Four bytes are enough for the magic, and the rest of the zero-filled header is not inspected.
  return got >= 4 && hasMagic(header);
}

bool CVirtualFilesReaderFactoryZca::canReadPath(const WString& path) {
  return getFileExtension(path).equalsIgnoreCase("zca");
}

IVirtualFilesReader* CVirtualFilesReaderFactoryZca::createFromFile(IReadableFile* file,
                                                                   const char* password) {
  if (!file) return nullptr;
  // The reader's constructor reads the header from the current position, so the file is rewound
  // first.
  file->seek(0);
  return new CVirtualFilesReaderZca(file, password);
}

}  // namespace yvo
