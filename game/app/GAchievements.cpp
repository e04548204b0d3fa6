/*
 * Keeps the active player's award record in three parallel arrays of seventeen values: progress,
 * thresholds and view states. Thresholds come from a fixed table when the object is built and are
 * never stored. Progress and view states move to and from the profile as number lists through the
 * join and parse helpers. update() is the only method that changes progress and the only one
 * besides setViewState that changes a view state.
 */
#include "game/app/GAchievements.h"

#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/Array.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextUtils.h"
#include "game/level/SaturatingCount.h"

namespace plimova {

namespace {

// One threshold per award index, in index order: entry 9 (10000) is the threshold of award 9.
constexpr int32_t kThresholds[GAchievements::kCount] = {1,     30,    30,    8,  6,  5,  9,  7, 5,
                                                        10000, 12500, 15000, 20, 30, 10, 15, 5};

// Every public accessor checks through this, so an index outside 0..16 reads as 0 and writes
// nothing.
bool inRange(int32_t index) {
  return index >= 0 && index < GAchievements::kCount;
}

// A stored progress may sit anywhere in the 32-bit range; the sum must not wrap.

yvo::String joinValues(const int32_t (&values)[GAchievements::kCount]) {
  yvo::Array<int32_t> list;
  for (int32_t value : values) list.append(value);
  return yvo::joinIntList(list);
}

// Zeroing first means a short or empty text leaves the remaining awards at 0, and numbers past the
// seventeenth are ignored. Example: "5;2" gives values 5, 2, then fifteen zeros.
void fillFrom(const yvo::String& text, int32_t (&values)[GAchievements::kCount]) {
  for (int32_t& value : values) value = 0;
  const yvo::Array<int32_t> numbers = yvo::parseIntList(text.c_str());
  for (uint32_t i = 0; i < numbers.size() && i < GAchievements::kCount; ++i) {
    values[i] = numbers[i];
  }
}

// The stored index is 0-based but the key is 1-based: prefix "%AwardAfter_" with index 4 gives
// "%AwardAfter_5%".
yvo::WString awardKey(const char16_t* prefix, int32_t index) {
  yvo::WString text(prefix);
  text.append(index + 1);
  text.append(u"%");
  return text;
}

}  // namespace

GAchievements::GAchievements() {
  for (int32_t i = 0; i < kCount; ++i) thresholds_[i] = kThresholds[i];
}

bool GAchievements::update(int32_t index, int32_t value) {
  if (!inRange(index)) return false;
  const int32_t old = progress_[index];
  const int32_t threshold = thresholds_[index];
  // A best award records a value only when it beats the stored one and reaches the threshold, so
  // values below the threshold never show as progress. Example: award 9 (threshold 10000) at 0
  // takes 12000 and returns true; a later 13000 is stored but returns false, as the old value was
  // already at the threshold.
  if (isBestAward(index)) {
    if (value > old && value >= threshold) progress_[index] = value;
  } else if (value == 0) {
    progress_[index] = 0;
  } else if (value > 0) {
    // Adds with saturation so a large stored value plus the increment cannot wrap negative.
    const int32_t sum = saturatingAdd(old, value);
    if (sum <= threshold) progress_[index] = sum;
  }
  // The unlock is reported exactly once, on the call that carries progress across the threshold,
  // and marks the award unlocked but unseen for the interface to show.
  if (old < threshold && progress_[index] >= threshold) {
    viewStates_[index] = kUnlockedUnseen;
    return true;
  }
  return false;
}

int32_t GAchievements::getViewState(int32_t index) const {
  return inRange(index) ? viewStates_[index] : 0;
}

void GAchievements::setViewState(int32_t index, int32_t value) {
  if (inRange(index)) viewStates_[index] = value;
}

int32_t GAchievements::getProgress(int32_t index) const {
  return inRange(index) ? progress_[index] : 0;
}

int32_t GAchievements::getThreshold(int32_t index) const {
  return inRange(index) ? thresholds_[index] : 0;
}

yvo::WString GAchievements::getTextBeforeUnlock(int32_t index) const {
  return awardKey(u"%AwardBefore_", index);
}

yvo::WString GAchievements::getTextAfterUnlock(int32_t index) const {
  return awardKey(u"%AwardAfter_", index);
}

// Each link of the device, profile manager and active profile chain may be null; any null one ends
// the save with nothing written.
void GAchievements::save() const {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CProfileManager* profiles = device ? device->getProfileManager() : nullptr;
  yvo::CProfile* profile = profiles ? profiles->getActiveProfile() : nullptr;
  if (!profile) return;
  profile->setString("AchievementsProgress", getProgressText());
  profile->setString("AchievementsViewState", getViewStateText());
  profile->save();
}

// Both arrays are rebuilt from the texts; thresholds are left as the constructor set them.
void GAchievements::load(const yvo::String& progressText, const yvo::String& viewStateText) {
  fillFrom(progressText, progress_);
  fillFrom(viewStateText, viewStates_);
}

yvo::String GAchievements::getProgressText() const {
  return joinValues(progress_);
}

yvo::String GAchievements::getViewStateText() const {
  return joinValues(viewStates_);
}

}  // namespace plimova
