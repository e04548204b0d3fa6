// Reads arbitrary bytes as an upgrades file, builds the lines for a few levels and walks them
// the way the shop and the level set-up do.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "game/level/UpgradesConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  uint8_t* block = new uint8_t[size + 1];
  if (size > 0) std::memcpy(block, data, size);
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(size),
                                            u"levels/setting1/Upgrades.xml", true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  auto* upgrades = new plimova::UpgradesConfiguration();
  upgrades->load(*reader);
  reader->release();

  for (int32_t level : {0, 1, 5, 1000000}) {
    upgrades->loadOwned(level, "Level1");
    upgrades->hasNewStepAvailable(level);
    upgrades->sumCurrentSteps();
    for (auto line = upgrades->getLines().begin(); !line.atEnd(); ++line) {
      plimova::UpgradeStep* current = nullptr;
      plimova::UpgradeStep* next = nullptr;
      const bool found = upgrades->getSteps(line->key, current, next);
      if (found != (line->value.steps.size() != 0)) std::abort();
      if (found && current->name != line->key) std::abort();
      if (next && next->stepNumber != current->stepNumber + 1) std::abort();
      if (found) upgrades->setCurrentStep(line->key, line->value.steps[0]->type);
    }
  }
  // A reload keeps the old lines usable until they are rebuilt.
  reader = new yvo::CXmlStreamReader(nullptr);
  upgrades->load(*reader);
  reader->release();
  upgrades->sumCurrentSteps();
  upgrades->release();
  return 0;
}
