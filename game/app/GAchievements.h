#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"

namespace plimova {

// The seventeen awards of the active player: a progress counter, a fixed threshold and a view
// state each. "Best" awards (indices 3 to 11) keep the best value reached; the others count up.
// The record lives in the player's profile as two ";"-separated lists of decimal numbers.
class GAchievements : public virtual yvo::RefCounted {
 public:
  static constexpr int32_t kCount = 17;

  // View states.
  static constexpr int32_t kLocked = 0;
  static constexpr int32_t kUnlockedUnseen = 1;
  static constexpr int32_t kSeen = 2;

  GAchievements();

  // Advances award i by value; true only for the call that reaches the threshold. An index
  // outside 0..16 changes nothing.
  bool update(int32_t index, int32_t value);

  // 0 outside 0..16; a set outside that range is ignored.
  int32_t getViewState(int32_t index) const;
  void setViewState(int32_t index, int32_t value);
  int32_t getProgress(int32_t index) const;
  int32_t getThreshold(int32_t index) const;
  static bool isBestAward(int32_t index) { return index >= 3 && index <= 11; }

  // Dictionary references ("%AwardBefore_1%" for index 0) that the text nodes expand.
  yvo::WString getTextBeforeUnlock(int32_t index) const;
  yvo::WString getTextAfterUnlock(int32_t index) const;

  // Writes both lists into the active player's profile and saves its file; nothing without an
  // active player.
  void save() const;
  // Every progress value and view state becomes 0, then the numbers of each text fill the
  // awards from index 0 until the text or the awards run out.
  void load(const yvo::String& progressText, const yvo::String& viewStateText);

  // The lists as stored: seventeen decimal values separated by ";".
  yvo::String getProgressText() const;
  yvo::String getViewStateText() const;

 private:
  int32_t progress_[kCount] = {};
  int32_t thresholds_[kCount] = {};
  int32_t viewStates_[kCount] = {};
};

}  // namespace plimova
