/*
 * Turns an upgrades file into upgrade lines and tracks which step of each line is current. load
 * reads levels of "U" steps in Locations, Staff and Env groups. loadOwned then groups every step
 * by name into lines, gives each a step number and running total price, restores the owned steps
 * from profile strings, and skips over unlocked free steps. levels_ and lines_ share the same
 * UpgradeStep objects, so numbers and totals written here show through both. The query methods
 * read only lines_, so load must be followed by loadOwned.
 */
#include "game/level/UpgradesConfiguration.h"

#include <limits>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TextUtils.h"
#include "game/content/GContentContract.h"
#include "game/level/ConfigValues.h"

namespace plimova {
namespace {

// Prices come from the file: sums stop at the int range instead of wrapping.
int32_t saturatingSum(int64_t sum) {
  // For example, sums of two prices near the int maximum clamp to 2147483647 instead of wrapping
  // negative.
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

yvo::RefPointer<UpgradeStep> readStep(const yvo::IXmlStreamReader& reader, int32_t levelIndex) {
  auto step = yvo::RefPointer<UpgradeStep>::adopt(new UpgradeStep());
  step->levelIndex = levelIndex;
  // A missing Price makes the step free, so applyOwned may move past it automatically.
  step->price = reader.attributeInt(u"Price", 0);
  step->type = configName(reader.attributeText(u"Type"));
  step->name = configName(reader.attributeText(u"Name"));
  // Only the exact text "1" counts; "true" or "2" give false.
  step->required = reader.attributeText(u"Required") == u"1";
  step->recommendedLevel = reader.attributeInt(u"RecommendedLevel", 1000000);
  return step;
}

// A group of steps replaces the steps of an earlier group of the same name in the level.
void readSteps(yvo::IXmlStreamReader& reader, const char16_t* groupName, int32_t levelIndex,
               yvo::Array<yvo::RefPointer<UpgradeStep>>& steps) {
  steps.clear();
  ConfigChildren children(reader, groupName);
  while (children.next()) {
    if (isConfigElement(reader, u"U")) steps.append(readStep(reader, levelIndex));
  }
}

UpgradeLevel readLevel(yvo::IXmlStreamReader& reader) {
  UpgradeLevel level;
  level.index = reader.attributeInt(u"Index", 0);
  ConfigChildren children(reader, u"Level");
  while (children.next()) {
    if (isConfigElement(reader, u"Locations")) {
      readSteps(reader, u"Locations", level.index, level.locations);
    } else if (isConfigElement(reader, u"Staff")) {
      readSteps(reader, u"Staff", level.index, level.staff);
    } else if (isConfigElement(reader, u"Env")) {
      readSteps(reader, u"Env", level.index, level.env);
    }
  }
  return level;
}

}  // namespace

void UpgradesConfiguration::load(yvo::IXmlStreamReader& reader) {
  levels_.clear();
  // The reader may already stand on "Upgrades"; otherwise input is scanned for it. Without one,
  // the level list stays empty.
  bool found = isConfigElement(reader, u"Upgrades");
  while (!found && reader.readNext()) found = isConfigElement(reader, u"Upgrades");
  if (!found) return;
  ConfigChildren children(reader, u"Upgrades");
  while (children.next()) {
    if (isConfigElement(reader, u"Level")) levels_.append(readLevel(reader));
  }
}

void UpgradesConfiguration::loadOwned(int32_t levelIndex, const yvo::String& prefix) {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CProfileManager* profiles = device ? device->getProfileManager() : nullptr;
  applyOwned(levelIndex, prefix, profiles ? profiles->getActiveProfile() : nullptr);
}

void UpgradesConfiguration::applyOwned(int32_t levelIndex, const yvo::String& prefix,
                                       const yvo::CPropertyBag* profile) {
  lines_.clear();
  for (uint32_t l = 0; l < levels_.size(); ++l) {
    const UpgradeLevel& level = levels_[l];
    for (const auto* group : {&level.locations, &level.staff, &level.env}) {
      for (uint32_t s = 0; s < group->size(); ++s) {
        const yvo::RefPointer<UpgradeStep>& step = (*group)[s];
        // A line is created by its first step. Steps are appended by level, then Locations, Staff
        // and Env, then file order.
        UpgradeLine& line = lines_.findOrInsert(step->name, UpgradeLine()).node->value;
        int64_t total = step->price;
        // Prices 100, 50 and 0 give totals of 100, 150 and 150.
        if (line.steps.size() != 0) total += line.steps[line.steps.size() - 1]->totalPrice;
        step->totalPrice = saturatingSum(total);
        line.steps.append(step);
      }
    }
  }
  for (auto line = lines_.begin(); !line.atEnd(); ++line) {
    yvo::Array<yvo::RefPointer<UpgradeStep>>& steps = line->value.steps;
    // Every line here holds at least one step, since lines were created only by appending one. A
    // first step without Type gives numbers 0, 1, 2; otherwise they run 1, 2, 3.
    const int32_t first = steps[0]->type != -1 ? 1 : 0;
    for (uint32_t i = 0; i < steps.size(); ++i)
      steps[i]->stepNumber = static_cast<int32_t>(i) + first;
  }

  for (const char* group : {"Locations", "Staff", "Env"}) {
    yvo::String key(prefix);
    key.append(group);
    // Without a profile the text is empty, and every line keeps step 0.
    const yvo::String owned = profile ? profile->getString(key) : yvo::String();
    const yvo::Array<int32_t> names = yvo::splitNameList(owned, true);
    // Pairs of line and Type; an odd name left over is ignored.
    for (uint32_t i = 0; i + 1 < names.size(); i += 2) setCurrentStep(names[i], names[i + 1]);
  }

  for (auto entry = lines_.begin(); !entry.atEnd(); ++entry) {
    UpgradeLine& line = entry->value;
    // From current step 0, with steps 1 and 2 free and unlocked, the line moves to 2. It stops at
    // the first priced step or at a step of a later level. Empty lines that setCurrentStep created
    // never enter the loop.
    while (static_cast<uint32_t>(line.currentStep) + 1 < line.steps.size()) {
      const UpgradeStep& next = *line.steps[static_cast<uint32_t>(line.currentStep) + 1];
      if (next.price != 0 || next.levelIndex > levelIndex) break;
      ++line.currentStep;
    }
  }
}

bool UpgradesConfiguration::getSteps(int32_t lineName, UpgradeStep*& current,
                                     UpgradeStep*& next) const {
  current = nullptr;
  next = nullptr;
  auto found = lines_.find(lineName);
  if (found.atEnd()) return false;
  const UpgradeLine& line = found->value;
  const uint32_t index = static_cast<uint32_t>(line.currentStep);
  // This is reached for an empty line that setCurrentStep created.
  if (index >= line.steps.size()) return false;
  current = line.steps[index].get();
  if (index + 1 < line.steps.size()) next = line.steps[index + 1].get();
  return true;
}

void UpgradesConfiguration::setCurrentStep(int32_t lineName, int32_t typeName) {
  // The "None" name is interned once, on the first call.
  static const int32_t kNone = yvo::NameRegistry::intern(content::kNoUpgradeType);
  const int32_t type = typeName == kNone ? -1 : typeName;
  UpgradeLine& line = lines_.findOrInsert(lineName, UpgradeLine()).node->value;
  for (uint32_t i = 0; i < line.steps.size(); ++i) {
    // The first step of the Type wins. When nothing matches, currentStep stays where it was.
    if (line.steps[i]->type == type) {
      line.currentStep = static_cast<int32_t>(i);
      return;
    }
  }
}

bool UpgradesConfiguration::hasNewStepAvailable(int32_t levelIndex) const {
  for (auto entry = lines_.begin(); !entry.atEnd(); ++entry) {
    const UpgradeLine& line = entry->value;
    const uint32_t next = static_cast<uint32_t>(line.currentStep) + 1;
    // For example, current 0 with step 1 at level 3 counts for levelIndex 3 but not for 2.
    if (next < line.steps.size() && line.steps[next]->levelIndex <= levelIndex) return true;
  }
  return false;
}

int32_t UpgradesConfiguration::sumCurrentSteps() const {
  int64_t sum = 0;
  for (auto entry = lines_.begin(); !entry.atEnd(); ++entry) {
    const UpgradeLine& line = entry->value;
    const uint32_t index = static_cast<uint32_t>(line.currentStep);
    // Lines at totals 150 and 300 give 450; empty lines add nothing.
    if (index < line.steps.size()) sum += line.steps[index]->totalPrice;
  }
  return saturatingSum(sum);
}

}  // namespace plimova
