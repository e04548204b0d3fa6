// Walks a zip archive's headers (and its central directory for data descriptors), then opens,
// reads and looks up every entry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFilesReaderZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  yvo::CMemoryReadableFile* file = new yvo::CMemoryReadableFile(
      bytes.data(), static_cast<int32_t>(bytes.size()), yvo::WString("fuzz.zip"), false);
  yvo::CVirtualFilesReaderZip* zip = new yvo::CVirtualFilesReaderZip(file);
  file->release();
  uint8_t buffer[4096];
  for (int32_t i = 0; i < zip->getFileCount(); ++i) {
    auto* entry = static_cast<const yvo::ZipFileEntry*>(zip->getFileEntry(i));
    zip->findFile(entry->key);
    if (yvo::IReadableFile* opened = zip->openFileByIndex(i)) {
      while (opened->read(buffer, sizeof buffer) > 0) {
      }
      opened->release();
    }
  }
  zip->release();
  return 0;
}
