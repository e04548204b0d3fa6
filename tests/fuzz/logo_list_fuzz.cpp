// Reads arbitrary bytes as a start-up logos list, twice into one list: the second read must
// append exactly what the first one found, and every entry must be readable.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "game/app/GLogoList.h"

namespace {

void loadInto(plimova::GLogoList& list, const uint8_t* data, size_t size) {
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  yvo::IReadableFile* file =
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size), u"Logos.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  list.load(*reader);
  reader->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto* list = new plimova::GLogoList();
  loadInto(*list, data, size);
  const uint32_t logos = list->getCount();
  const uint32_t menuLogos = list->getMainMenuLogoCount();
  loadInto(*list, data, size);
  if (list->getCount() != 2 * logos || list->getMainMenuLogoCount() != 2 * menuLogos) std::abort();
  for (uint32_t i = 0; i < logos; ++i) {
    const plimova::GLogoEntry& first = list->getLogo(i);
    const plimova::GLogoEntry& again = list->getLogo(logos + i);
    if (first.time != again.time || first.skippable != again.skippable ||
        std::strcmp(first.image.c_str(), again.image.c_str()) != 0) {
      std::abort();
    }
  }
  while (!list->isEmpty()) list->removeFirst();
  list->removeFirst();
  list->release();
  return 0;
}
