// Reads arbitrary bytes as the level save data into a small prepared level (queue places,
// pads, the heroine, waves of one client kind), plays on for a few hundred ticks, so that
// counters and times read at their limits are carried further, and writes it out again.
#include <cstdint>

#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "tests/support/SaveDataLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  plimova::testing::SaveDataLevel rig;
  rig.read(reinterpret_cast<const char*>(data), size);
  plimova::GGameLevelScene* level = rig.level.get();
  yvo::CScheduler* scheduler = rig.scheduler.get();

  // Six seconds of play: served orders, lost patience, finished recharges.
  for (int32_t i = 0; i < 300; ++i) scheduler->update(20);

  auto* file = new yvo::CVirtualFile(u"out.xml", 1024);
  auto* writer = new yvo::CXmlStreamWriter(file);
  level->writeSaveData(*writer);
  writer->release();
  file->release();
  return 0;
}
