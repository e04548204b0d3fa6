/*
 * Writes zip archives one byte at a time. buildZip writes each entry as a local header, then the
 * name, then the payload, which deflateRaw compresses when the entry asks for it. A data
 * descriptor can follow the payload. At the same time it builds the matching central directory
 * record in a second buffer. Unless centralDirectory is false, those records go after the last
 * entry, followed by the end-of-central-directory record. Every field is little-endian.
 * putLittleEndian lets a test overwrite a field of the finished bytes in place, for example at
 * kZipHeaderMethod past a header offset.
 */
#include "tests/support/ZipBuilder.h"

#include <zlib.h>

namespace yvo {
namespace test {

namespace {

// Appends the low width bytes of value, lowest first; 0x04034b50 with width 4 becomes 50 4b 03 04.
void put(std::vector<uint8_t>& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Overwrites instead of appending, so bytes must already hold at least offset + width bytes.
void putLittleEndian(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string deflateRaw(const std::string& data) {
  z_stream stream{};
  // Window bits of -15 select raw deflate, with no zlib header or trailer; 8 is the memory level.
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound sizes the buffer so that one Z_FINISH call can write the whole stream; the string
  // is then trimmed to total_out.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::vector<uint8_t> buildZip(const std::vector<ZipBuilderEntry>& entries, bool centralDirectory) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> central;
  for (const ZipBuilderEntry& e : entries) {
    const std::string payload = e.deflate ? deflateRaw(e.data) : e.data;
    // The CRC covers the uncompressed data, whether or not the entry is deflated.
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    const uint32_t headerOffset = static_cast<uint32_t>(out.size());
    // Flag bit 3 (value 8) means the CRC and sizes follow the data in a descriptor; method 8 is
    // deflate and 0 is stored.
    const uint16_t flags = e.descriptor ? 8 : 0;
    const uint16_t method = e.deflate ? 8 : 0;

    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    put(out, flags, 2);
    put(out, method, 2);
    put(out, 0, 2);  // time
    put(out, 0, 2);  // date
    // With a descriptor, the CRC and both sizes stay zero here and are written after the payload
    // instead.
    put(out, e.descriptor ? 0 : crc, 4);
    put(out, e.descriptor ? 0 : static_cast<uint32_t>(payload.size()), 4);
    put(out, e.descriptor ? 0 : static_cast<uint32_t>(e.data.size()), 4);
    put(out, static_cast<uint32_t>(e.name.size()), 2);
    put(out, 0, 2);
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), payload.begin(), payload.end());
    if (e.descriptor) {
      put(out, 0x08074b50, 4);
      put(out, crc, 4);
      put(out, static_cast<uint32_t>(payload.size()), 4);
      put(out, static_cast<uint32_t>(e.data.size()), 4);
    }

    put(central, 0x02014b50, 4);
    put(central, 20, 2);
    put(central, 20, 2);
    put(central, flags, 2);
    put(central, method, 2);
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, crc, 4);
    put(central, static_cast<uint32_t>(payload.size()), 4);
    put(central, static_cast<uint32_t>(e.data.size()), 4);
    put(central, static_cast<uint32_t>(e.name.size()), 2);
    put(central, 0, 2);  // extra
    put(central, 0, 2);  // comment
    put(central, 0, 2);  // disk
    put(central, 0, 2);  // internal attributes
    put(central, 0, 4);  // external attributes
    // Points this central record back at the entry's local header.
    put(central, headerOffset, 4);
    central.insert(central.end(), e.name.begin(), e.name.end());
  }
  // Without the central directory, the bytes end right after the last entry's data or descriptor.
  if (!centralDirectory) return out;
  const uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  put(out, 0x06054b50, 4);
  // Both disk numbers are 0, and both entry counts are entries.size(), because every entry is on
  // one disk.
  put(out, 0, 2);
  put(out, 0, 2);
  put(out, static_cast<uint32_t>(entries.size()), 2);
  put(out, static_cast<uint32_t>(entries.size()), 2);
  put(out, static_cast<uint32_t>(central.size()), 4);
  put(out, centralOffset, 4);
  put(out, 0, 2);
  return out;
}

}  // namespace test
}  // namespace yvo
