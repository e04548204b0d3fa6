/*
 * Reads a zip archive by walking local headers from the start of the file, one entry per
 * readEntry, until a read fails or no local header signature follows, and then sorts the entries.
 * Entries that defer their sizes to a data descriptor get them from the central directory, which
 * findCentralRecord loads on first need, sorts by header offset and keeps only until the
 * constructor ends. open serves stored entries as a window on the archive and inflates deflated
 * ones into a memory block the returned file owns. Zip64 values from the extra fields replace the
 * 32-bit marker only when they fit in 32 bits.
 */
#include "engine/device/files/CVirtualFilesReaderZip.h"

#include <zlib.h>

#include <algorithm>
#include <new>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CRangeReadableFile.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/TextUtils.h"

namespace yvo {

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndOfCentralSignature = 0x06054b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagDescriptor = 0x0008;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
// Fixed lengths of the local header, central header and end record, before their variable name,
// extra and comment parts.
constexpr int32_t kLocalHeaderSize = 30;
constexpr int32_t kCentralHeaderSize = 46;
constexpr int32_t kEndOfCentralSize = 22;

// Little-endian, low byte first.
uint16_t readU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// 8-bit names widened byte by byte, embedded zero bytes included.
WString widenBytes(const uint8_t* bytes, size_t count) {
  WString result;
  for (size_t i = 0; i < count; ++i)
    result.appendChar(static_cast<char16_t>(static_cast<int8_t>(bytes[i])));
  return result;
}

uint64_t readU64(const uint8_t* p) {
  // Little-endian: the low 32-bit word comes first.
  return static_cast<uint64_t>(readU32(p)) | (static_cast<uint64_t>(readU32(p + 4)) << 32);
}

// Streamed archives give 0xFFFFFFFF for a size and the real value in the Zip64 extra block, in
// the order uncompressed size, compressed size, header offset, each only when marked. A value
// beyond 32 bits keeps the marker, so the entry is refused as larger than the archive. True when
// the extra field holds a Zip64 block.
bool applyZip64(const uint8_t* extra, size_t length, uint32_t* const fields[], int count) {
  // Walks blocks of a 16-bit id, a 16-bit size and the data; a block whose declared size runs past
  // the field's end stops the walk with false.
  for (size_t at = 0; at + 4 <= length;) {
    const uint16_t id = readU16(extra + at);
    const size_t size = readU16(extra + at + 2);
    if (at + 4 + size > length) return false;
    if (id == kZip64ExtraId) {
      size_t value = at + 4;
      for (int i = 0; i < count; ++i) {
        // Unmarked fields take no slot in the block: when only the compressed size is marked, the
        // first 8-byte value goes to it.
        if (*fields[i] != kZip64Marker) continue;
        // A block too short for the next marked value leaves that field and the ones after it
        // unchanged, and still returns true.
        if (value + 8 > at + 4 + size) break;
        const uint64_t wide = readU64(extra + value);
        if (wide < kZip64Marker) *fields[i] = static_cast<uint32_t>(wide);
        value += 8;
      }
      return true;
    }
    at += 4 + size;
  }
  return false;
}

}  // namespace

// The base constructor takes a reference on the file, which is read from its current position;
// createFromFile rewinds it to 0.
CVirtualFilesReaderZip::CVirtualFilesReaderZip(IReadableFile* file)
    : CVirtualFilesReaderArchive(file), m_typeName("zip") {
  if (!m_file) return;
  // Ends at the first failed read or at the first record that is not a local header, normally the
  // central directory; every entry read before it is kept.
  while (readEntry()) {
  }
  m_entries.sort();
  // Central records serve only the descriptor entries met during construction, so they are dropped
  // here.
  m_central.clear();
}

bool CVirtualFilesReaderZip::readEntry() {
  // The local header's own offset, matched exactly against the header offsets listed in the
  // central directory.
  const int64_t headerOffset = m_file->getPosition();
  uint8_t header[kLocalHeaderSize] = {};
  if (m_file->read(header, kLocalHeaderSize) != kLocalHeaderSize) return false;
  if (readU32(header) != kLocalHeaderSignature) return false;

  ZipFileEntry entry;
  entry.versionNeeded = readU16(header + 4);
  entry.flags = readU16(header + 6);
  entry.method = readU16(header + 8);
  entry.time = readU16(header + 10);
  entry.date = readU16(header + 12);
  entry.crc32 = readU32(header + 14);
  entry.compressedSize = readU32(header + 18);
  entry.uncompressedSize = readU32(header + 22);
  entry.nameLength = readU16(header + 26);
  entry.extraLength = readU16(header + 28);

  std::vector<uint8_t> name(entry.nameLength);
  if (entry.nameLength > 0 &&
      m_file->read(name.data(), entry.nameLength) != static_cast<int32_t>(entry.nameLength))
    return false;
  // The name is widened byte by byte and becomes both the lookup key and the name of a deflated
  // file.
  entry.fullName = widenBytes(name.data(), name.size());
  splitEntryPath(entry);
  std::vector<uint8_t> extra(entry.extraLength);
  if (entry.extraLength > 0 &&
      m_file->read(extra.data(), entry.extraLength) != static_cast<int32_t>(entry.extraLength))
    return false;
  // Same order as the Zip64 block: uncompressed size first, then compressed size.
  uint32_t* const sizes[] = {&entry.uncompressedSize, &entry.compressedSize};
  const bool zip64 = applyZip64(extra.data(), extra.size(), sizes, 2);

  if (entry.flags & kFlagDescriptor) {
    // The sizes follow the data; only the central directory tells where the data ends.
    const CentralRecord* record = findCentralRecord(headerOffset);
    if (!record) {
      logError("Zip entry without sizes is not listed: " + entry.fullName);
      return false;
    }
    entry.crc32 = record->crc32;
    entry.compressedSize = record->compressedSize;
    entry.uncompressedSize = record->uncompressedSize;
    // Puts the file back at the byte after the extra field, where the data begins.
    m_file->seek(static_cast<int32_t>(headerOffset + kLocalHeaderSize + entry.nameLength +
                                      entry.extraLength));
  }

  const int64_t dataOffset = m_file->getPosition();
  const int64_t dataEnd = dataOffset + static_cast<int64_t>(entry.compressedSize);
  // With data at offset 100 and 50 compressed bytes, the entry is refused unless the archive holds
  // at least 150 bytes.
  if (dataOffset < 0 || dataEnd > m_file->getSize()) {
    logError("Zip entry runs past the end of the archive: " + entry.fullName);
    return false;
  }
  entry.dataOffset = static_cast<int32_t>(dataOffset);
  // Skips the compressed data, so the next readEntry starts at the following header.
  m_file->seek(static_cast<int32_t>(dataEnd));

  if (entry.flags & kFlagDescriptor) {
    // The descriptor: an optional signature, the CRC-32 and the two sizes, of 8 bytes each
    // when the header announced Zip64.
    uint8_t word[4] = {};
    const bool signature = m_file->read(word, 4) == 4 && readU32(word) == kDescriptorSignature;
    // The absolute seek ignores the 4 bytes just read: with a signature and no Zip64 it moves 4 +
    // 12 = 16 bytes past the data, and without either only 12.
    m_file->seek(static_cast<int32_t>(dataEnd + (signature ? 4 : 0) + (zip64 ? 20 : 12)));
  }
  m_entries.append(entry);
  return true;
}

void CVirtualFilesReaderZip::splitEntryPath(ZipFileEntry& entry) {
  const int32_t slash = entry.fullName.findLast(u'/');
  // "a/b/c.txt" gives the directory "a/b/", and a name without "/" gives an empty one.
  entry.directory = slash < 0 ? WString() : entry.fullName.subString(0, slash + 1);
  entry.key = entry.fullName;
}

const CVirtualFilesReaderZip::CentralRecord* CVirtualFilesReaderZip::findCentralRecord(
    int64_t headerOffset) {
  // The directory is read only once; if it is missing or damaged, m_central stays empty and every
  // later lookup returns nullptr.
  if (!m_centralRead) {
    m_centralRead = true;
    const int32_t resume = m_file->getPosition();
    const int32_t size = m_file->getSize();
    // The end record sits in the last 22 bytes plus at most a 65535-byte comment.
    const int32_t tailSize = std::min<int32_t>(size, kEndOfCentralSize + 0xFFFF);
    std::vector<uint8_t> tail(static_cast<size_t>(std::max(tailSize, 0)));
    if (tailSize >= kEndOfCentralSize && m_file->seek(size - tailSize) &&
        m_file->read(tail.data(), tailSize) == tailSize) {
      // Scans backwards from the last possible start, so the signature nearest the end of the file
      // is used.
      for (int32_t at = tailSize - kEndOfCentralSize; at >= 0; --at) {
        if (readU32(&tail[at]) != kEndOfCentralSignature) continue;
        const int64_t endOffset = static_cast<int64_t>(size) - tailSize + at;
        // The end record holds the directory's size at byte 12 and its offset at byte 16.
        const uint32_t centralSize = readU32(&tail[at + 12]);
        int64_t centralOffset = readU32(&tail[at + 16]);
        // A streaming writer may leave the offset at 0xFFFFFFFF; the directory then ends right
        // where the end record starts.
        if (centralOffset + centralSize > endOffset) centralOffset = endOffset - centralSize;
        // A directory size larger than the end record's own offset leaves no place for the
        // directory, so the search stops.
        if (centralOffset < 0) break;
        std::vector<uint8_t> central(centralSize);
        if (!m_file->seek(static_cast<int32_t>(centralOffset)) ||
            m_file->read(central.data(), static_cast<int32_t>(centralSize)) !=
                static_cast<int32_t>(centralSize))
          break;
        size_t pos = 0;
        // Parses records while one fits and starts with the central signature; a truncated record
        // ends the list there.
        while (pos + kCentralHeaderSize <= central.size() &&
               readU32(&central[pos]) == kCentralHeaderSignature) {
          const uint8_t* h = &central[pos];
          const size_t nameLength = readU16(h + 28);
          const size_t extraLength = readU16(h + 30);
          // The record's length also counts the comment, whose length is at byte 32.
          const size_t recordSize = kCentralHeaderSize + nameLength + extraLength + readU16(h + 32);
          if (pos + recordSize > central.size()) break;
          CentralRecord record;
          record.crc32 = readU32(h + 16);
          uint32_t offset = readU32(h + 42);
          record.compressedSize = readU32(h + 20);
          record.uncompressedSize = readU32(h + 24);
          // Zip64 order for the central record: uncompressed size, compressed size, then the local
          // header offset.
          uint32_t* const fields[] = {&record.uncompressedSize, &record.compressedSize, &offset};
          applyZip64(h + kCentralHeaderSize + nameLength, extraLength, fields, 3);
          record.headerOffset = offset;
          m_central.push_back(record);
          pos += recordSize;
        }
        // Only the first end record found is used, whether or not its directory could be read.
        break;
      }
    }
    // Restores the position, so readEntry continues from where it asked for the record.
    m_file->seek(resume);
    // Sorted by header offset so each lookup below can bisect with lower_bound.
    std::sort(m_central.begin(), m_central.end(),
              [](const CentralRecord& a, const CentralRecord& b) {
                return a.headerOffset < b.headerOffset;
              });
  }
  auto it = std::lower_bound(
      m_central.begin(), m_central.end(), headerOffset,
      [](const CentralRecord& record, int64_t offset) { return record.headerOffset < offset; });
  // Only an exact offset match counts; the nearest record after it is not used.
  return it != m_central.end() && it->headerOffset == headerOffset ? &*it : nullptr;
}

IReadableFile* CVirtualFilesReaderZip::open(int32_t index) {
  const ZipFileEntry* found = entryAt(index);
  if (!found) return nullptr;
  const ZipFileEntry& entry = *found;
  // Enciphered data cannot be read here; serving it would hand out ciphertext as the file.
  if (entry.flags & kFlagEncrypted) {
    logError("Zip entry is encrypted: " + entry.fullName);
    return nullptr;
  }
  // Method 0 is stored, method 8 is deflate.
  switch (entry.method) {
    case 0:
      // Stored data is not copied: the window reads straight from the archive file and keeps its
      // own reference on it.
      return createRangeReadableFile(entry.key, m_file, entry.dataOffset,
                                     static_cast<int32_t>(entry.compressedSize));
    case 8:
      return inflateEntry(entry);
    default:
      logError("File has unsupported compression method: " + entry.fullName);
      return nullptr;
  }
}

IReadableFile* CVirtualFilesReaderZip::inflateEntry(const ZipFileEntry& entry) {
  // The header's sizes are untrusted: nothing is allocated beyond what deflate could produce
  // from the bytes the archive really holds.
  if (entry.uncompressedSize > 0x7FFFFFFF ||
      static_cast<uint64_t>(entry.uncompressedSize) >
          static_cast<uint64_t>(entry.compressedSize) * kMaxDeflateRatio) {
    logError("Zip entry is larger than its data can inflate to: " + entry.fullName);
    return nullptr;
  }
  const uint32_t outSize = entry.uncompressedSize;
  // Zero sizes still allocate one byte, so each pointer tested below stands for a real allocation.
  uint8_t* output = new (std::nothrow) uint8_t[outSize == 0 ? 1 : outSize];
  uint8_t* input = new (std::nothrow) uint8_t[entry.compressedSize == 0 ? 1 : entry.compressedSize];
  if (!output || !input) {
    delete[] output;
    delete[] input;
    return nullptr;
  }
  const int32_t inSize = static_cast<int32_t>(entry.compressedSize);
  if (!m_file->seek(entry.dataOffset) || m_file->read(input, inSize) != inSize) {
    delete[] output;
    delete[] input;
    logError("Could not read zip entry: " + entry.fullName);
    return nullptr;
  }

  z_stream stream{};
  // Negative window bits make zlib read raw deflate data with no zlib header or trailer.
  if (inflateInit2(&stream, -15) != Z_OK) {
    delete[] output;
    delete[] input;
    return nullptr;
  }
  stream.next_in = input;
  stream.avail_in = static_cast<uInt>(inSize);
  stream.next_out = output;
  stream.avail_out = static_cast<uInt>(outSize);
  // One call with Z_FINISH inflates the whole input, because both buffers already hold everything;
  // any result other than Z_STREAM_END fails below.
  const int result = inflate(&stream, Z_FINISH);
  const uLong produced = stream.total_out;
  inflateEnd(&stream);
  delete[] input;
  // The output must be exactly the declared size; a stream that ends short counts as damaged.
  if (result != Z_STREAM_END || produced != outSize) {
    delete[] output;
    logError("Could not inflate zip entry: " + entry.fullName);
    return nullptr;
  }
  return new CMemoryReadableFile(output, static_cast<int32_t>(outSize), entry.fullName, true);
}

bool CVirtualFilesReaderFactoryZip::canReadFile(IReadableFile* file) {
  if (!file) return false;
  uint8_t signature[4] = {};
  // Tests the first four bytes read from the file's current position against the local header
  // signature.
  return file->read(signature, 4) == 4 && readU32(signature) == kLocalHeaderSignature;
}

bool CVirtualFilesReaderFactoryZip::canReadPath(const WString& path) {
  const WString extension = getFileExtension(path);
  // Matches the "zip" and "pk3" extensions, ignoring case.
  return extension.equalsIgnoreCase("zip") || extension.equalsIgnoreCase("pk3");
}

IVirtualFilesReader* CVirtualFilesReaderFactoryZip::createFromFile(IReadableFile* file,
                                                                   const char* /*password*/) {
  if (!file) return nullptr;
  // The reader walks headers from the current position, so the file is rewound to its first
  // header.
  file->seek(0);
  return new CVirtualFilesReaderZip(file);
}

}  // namespace yvo
