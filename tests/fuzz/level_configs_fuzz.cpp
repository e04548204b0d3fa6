// Reads arbitrary bytes as the levels file over a small set of objects, twice with a clear in
// between as a level start does, and checks what every level must hold.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"

namespace {

// The fixed object set the levels file is read against: one resource named Dance with an
// additional item, and a wish list W in which the Dance entry nests a Sauna entry.
const char kObjects[] =
    "<ObjectConfigurations><Resource><Name Value=\"Dance\"/><AdditionalItems>"
    "<Item Name=\"Towel\" TimeRange=\"1;2\"/></AdditionalItems></Resource>"
    "<ClientWishList Name=\"W\"><Resource Name=\"Dance\"><Resource Name=\"Sauna\"/></Resource>"
    "</ClientWishList></ObjectConfigurations>";

// Copies the bytes into a fresh block one byte longer than the data, so even empty input gets a
// valid buffer. The file's own reference is dropped once the reader is built on it, so the caller
// releases only the reader.
yvo::CXmlStreamReader* readerOver(const uint8_t* data, size_t size) {
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size),
                                            u"levels/common/LevelConfigs.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  return reader;
}

// Aborts on the first level that breaks a rule: colorsCount from 2 to 5, normal money target no
// higher than expert and expert no higher than master, the file-wide chainBonuses on each level,
// and orders on every queue member. Returns the total number of client queue groups so the second
// read can be compared.
uint32_t checkLevels(plimova::LevelsConfiguration& levels) {
  uint32_t groups = 0;
  for (uint32_t i = 0; i < levels.levels.size(); ++i) {
    const plimova::LevelConfig& level = *levels.levels[i];
    if (level.colorsCount < 2 || level.colorsCount > 5) std::abort();
    if (level.targetMoney > level.targetExpertMoney) std::abort();
    if (level.targetExpertMoney > level.targetMasterMoney) std::abort();
    if (level.chainBonuses != levels.chainBonuses) std::abort();
    for (uint32_t g = 0; g < level.clientsQueue.size(); ++g) {
      const plimova::ClientsQueueEntry& entry = level.clientsQueue[g];
      for (uint32_t m = 0; m < entry.members.size(); ++m) {
        if (!entry.members[m].orders) std::abort();
      }
    }
    groups += level.clientsQueue.size();
    // The result is ignored; the call only runs the boost lookup over the fuzzed level.
    level.findNextClientPlaceBoost(1, 2);
    // Levels are found by one-based number in file order, so the entry at index 2 must be returned
    // by findLevel(3).
    if (levels.findLevel(static_cast<int32_t>(i) + 1) != &level) std::abort();
  }
  return groups;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto* objects = new plimova::ObjectConfigurations();
  yvo::CXmlStreamReader* reader =
      readerOver(reinterpret_cast<const uint8_t*>(kObjects), sizeof(kObjects) - 1);
  objects->load(*reader);
  reader->release();

  auto* levels = new plimova::LevelsConfiguration();
  reader = readerOver(data, size);
  levels->load(*reader, objects);
  reader->release();
  // These counts are taken before the clear, so the reload can be checked against them.
  const uint32_t count = levels->levels.size();
  const uint32_t boosts = levels->nextClientPlaceBoosts->entries.size();
  const uint32_t groups = checkLevels(*levels);

  // Anything that clear leaves behind shows up after the reload as a mismatch in the level, boost
  // or group counts.
  levels->clear();
  reader = readerOver(data, size);
  levels->load(*reader, objects);
  reader->release();
  // A second read of the same file gives the same levels and no extra boosts.
  if (levels->levels.size() != count) std::abort();
  if (levels->nextClientPlaceBoosts->entries.size() != boosts) std::abort();
  if (checkLevels(*levels) != groups) std::abort();

  // levels is released first because it was loaded with a pointer to objects.
  levels->release();
  objects->release();
  return 0;
}
