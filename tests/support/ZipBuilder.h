// Builds zip archives in memory for tests: stored or deflated entries, with or without data
// descriptors, with or without the central directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yvo {
namespace test {

struct ZipBuilderEntry {
  std::string name;
  std::string data;
  bool deflate = false;
  // Sizes and CRC-32 left zero in the local header and written after the data instead.
  bool descriptor = false;
};

// Offsets inside a local file header.
constexpr size_t kZipHeaderMethod = 8;
constexpr size_t kZipHeaderCompressedSize = 18;
constexpr size_t kZipHeaderUncompressedSize = 22;
constexpr size_t kZipHeaderSize = 30;

// Raw deflate (no zlib header) of the bytes.
std::string deflateRaw(const std::string& data);

std::vector<uint8_t> buildZip(const std::vector<ZipBuilderEntry>& entries,
                              bool centralDirectory = true);

void putLittleEndian(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int width);

}  // namespace test
}  // namespace yvo
