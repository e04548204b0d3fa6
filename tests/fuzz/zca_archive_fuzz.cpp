// Reads a zca archive's directory with the seed password and with none, then opens, reads and
// looks up every entry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFilesReaderZca.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  // The copy keeps the bytes alive for both passes. The 16 MiB cap keeps the size within int32_t.
  std::vector<uint8_t> bytes(data, data + size);
  // Each pass builds a fresh reader, first with the seed password and then with a null one.
  for (const char* password : {"fuzz", static_cast<const char*>(nullptr)}) {
    yvo::CMemoryReadableFile* file = new yvo::CMemoryReadableFile(
        bytes.data(), static_cast<int32_t>(bytes.size()), yvo::WString("fuzz.zca"), false);
    yvo::CVirtualFilesReaderZca* zca = new yvo::CVirtualFilesReaderZca(file, password);
    file->release();
    uint8_t buffer[4096];
    for (int32_t i = 0; i < zca->getFileCount(); ++i) {
      auto* entry = static_cast<const yvo::ZcaFileEntry*>(zca->getFileEntry(i));
      // Looks each entry up again by its own name.
      zca->findFile(entry->name);
      if (yvo::IReadableFile* opened = zca->openFileByIndex(i)) {
        // Drains the entry until read gives nothing more.
        while (opened->read(buffer, sizeof buffer) > 0) {
        }
        opened->release();
      }
    }
    zca->release();
  }
  return 0;
}
