// PNG files come from the game's folders and archives: the reader must fail cleanly on any bytes.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/video/CPngImageReader.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/fuzz/ImageFuzzCheck.h"

namespace {

void readOnce(const uint8_t* data, size_t size) {
  yvo::CMemoryReadableFile* file = yvo::fuzzFile(data, size, "fuzz.png");
  yvo::CPngImageReader reader;
  reader.isReadableFormat(file);
  file->seek(0, false);
  yvo::checkImage(reader.readImage(file, yvo::NodeCreationContext()));
  file->release();
}

// Mutated chunks nearly always fail their checksum, which stops libpng before the decoder;
// with the checksums made right again the mutations reach the image data. True when any changed.
bool repairChecksums(std::vector<uint8_t>& bytes) {
  bool changed = false;
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const uint8_t* p = bytes.data() + at;
    const uint32_t length =
        (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    if (length > bytes.size() - at - 12) break;
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), p + 4, uInt(length + 4)));
    uint8_t* stored = bytes.data() + at + 8 + length;
    const uint8_t want[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8),
                             uint8_t(crc)};
    if (std::memcmp(stored, want, 4) != 0) {
      std::memcpy(stored, want, 4);
      changed = true;
    }
    at += 12 + size_t(length);
  }
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readOnce(data, size);
  std::vector<uint8_t> repaired(data, data + size);
  if (repairChecksums(repaired)) readOnce(repaired.data(), repaired.size());
  return 0;
}
