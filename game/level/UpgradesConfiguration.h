#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"

namespace yvo {
class CPropertyBag;
class IXmlStreamReader;
}  // namespace yvo

namespace plimova {

// One purchasable step of an upgrade line ("U" element of an upgrades file).
class UpgradeStep : public yvo::RefCounted {
 public:
  int32_t levelIndex = 0;  // the level from which the step can be had
  // Position in its line, from 1 when the line's first step has a Type, else from 0.
  int32_t stepNumber = 0;
  int32_t price = 0;
  // The price plus the total price of the line's previous step.
  int32_t totalPrice = 0;
  // The location or staff configuration the step installs; -1 = nothing.
  int32_t type = -1;
  int32_t name = -1;  // the line
  bool required = false;
  int32_t recommendedLevel = 1000000;
};

// The steps that become available at one level of a setting.
struct UpgradeLevel {
  int32_t index = 0;
  yvo::Array<yvo::RefPointer<UpgradeStep>> staff;
  yvo::Array<yvo::RefPointer<UpgradeStep>> locations;
  yvo::Array<yvo::RefPointer<UpgradeStep>> env;
};

// The steps of one name in the order they were added, and the one the club has.
struct UpgradeLine {
  int32_t currentStep = 0;
  yvo::Array<yvo::RefPointer<UpgradeStep>> steps;
};

// The upgrades of one setting: "levels/setting<N>/Upgrades.xml" or its easy twin, with the
// player's purchases restored from the active profile.
class UpgradesConfiguration : public yvo::RefCounted {
 public:
  UpgradesConfiguration() = default;
  UpgradesConfiguration(const UpgradesConfiguration&) = delete;
  UpgradesConfiguration& operator=(const UpgradesConfiguration&) = delete;

  // Empties the level list and reads the file; the lines stay as they are until loadOwned.
  void load(yvo::IXmlStreamReader& reader);
  // Builds the lines from the levels, restores the steps the active player owns (profile keys
  // prefix + "Locations", "Staff", "Env") and moves every line over the free steps unlocked at
  // the level.
  void loadOwned(int32_t levelIndex, const yvo::String& prefix);

  // False with both steps null when the line is missing or past its end; otherwise the
  // current step and the one after it (null after the last).
  bool getSteps(int32_t lineName, UpgradeStep*& current, UpgradeStep*& next) const;
  // Makes the line's first step of the Type current ("None" stands for -1); nothing when no
  // step matches. A missing line is created empty.
  void setCurrentStep(int32_t lineName, int32_t typeName);
  // Some line has, right after its current step, a step of a level not above the given one.
  bool hasNewStepAvailable(int32_t levelIndex) const;
  // What the current equipment cost: the total prices of the lines' current steps.
  int32_t sumCurrentSteps() const;

  const yvo::Array<UpgradeLevel>& getLevels() const { return levels_; }
  const yvo::Map<int32_t, UpgradeLine>& getLines() const { return lines_; }

 private:
  void applyOwned(int32_t levelIndex, const yvo::String& prefix, const yvo::CPropertyBag* profile);

  yvo::Array<UpgradeLevel> levels_;
  yvo::Map<int32_t, UpgradeLine> lines_;
};

}  // namespace plimova
