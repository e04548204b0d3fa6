/*
 * Keeps two figures for each money slot: realMoney_, which credits change at once, and
 * displayedMoney_, which updateMoneyCounter moves toward it by a bounded step per tick. addMoney
 * credits whole units directly when given no text and otherwise posts a money-text event.
 * addDelayedMoney queues credits that updateDelayedMoney pays when their delay runs out, and
 * addChainBonus pays for runs of items with the same chain key. getMoney reads the displayed
 * figures, so stars follow the counter rather than the credits.
 */
#include <cmath>
#include <cstring>

#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/CEngineServices.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "game/level/SaturatingCount.h"
#include "game/widgets/GShellServices.h"

namespace plimova {

namespace {

bool validSlot(int32_t slot) {
  return slot >= 0 && slot < GGameLevelScene::kMoneySlotCount;
}

// Money is credited in whole units; the saturating conversion keeps absurd amounts defined.
float addWhole(float money, double amount) {
  // Truncation goes toward zero: 2.9 adds 2 and -2.9 adds -2.
  const int32_t whole = yvo::saturateToInt(std::trunc(amount));
  return money + static_cast<float>(whole);
}

}  // namespace

void GGameLevelScene::addMoney(float amount, int32_t slot, const yvo::Vector3d& position,
                               const yvo::WString& text) {
  // A zero amount or a bad slot is ignored. With text, nothing is credited here; the event carries
  // amount, slot and position to its handler.
  if (amount == 0.0f || !validSlot(slot)) return;
  if (text.empty()) {
    realMoney_[slot] = addWhole(realMoney_[slot], amount);
    return;
  }
  auto event =
      yvo::RefPointer<GEventMoneyText>::adopt(new GEventMoneyText(text, amount, slot, position));
  postEventToParent(yvo::kDispatchSelfThenParent, event.get());
}

void GGameLevelScene::addDelayedMoney(int32_t slot, int32_t amount, int32_t delay) {
  if (!validSlot(slot)) return;
  if (delay <= 0) {
    realMoney_[slot] = addWhole(realMoney_[slot], amount);
    return;
  }
  DelayedMoney entry;
  entry.slot = slot;
  entry.amount = amount;
  entry.remaining = delay;
  delayedMoney_.append(entry);
}

bool GGameLevelScene::updateDelayedMoney(uint32_t elapsed) {
  // i advances only past entries that stay; a paid entry is replaced by the last one, which is
  // then checked at the same i, so the list's order is not kept.
  for (uint32_t i = 0; i < delayedMoney_.size();) {
    DelayedMoney& entry = delayedMoney_[i];
    // An entry pays only once its countdown goes below zero: 100 with elapsed 250 gives -150 and
    // pays, while 50 with elapsed 50 gives 0 and waits one more call.
    entry.remaining = yvo::saturateToInt(static_cast<double>(entry.remaining) - elapsed);
    if (entry.remaining >= 0) {
      ++i;
      continue;
    }
    realMoney_[entry.slot] = addWhole(realMoney_[entry.slot], entry.amount);
    const uint32_t last = delayedMoney_.size() - 1;
    if (i != last) delayedMoney_[i] = delayedMoney_[last];
    delayedMoney_.erase(last);
    playCue("Money2", false);
    auto credited =
        yvo::RefPointer<GEventDelayedMoneyCredited>::adopt(new GEventDelayedMoneyCredited());
    postEventToParent(yvo::kDispatchSelfThenParent, credited.get());
  }
  return !delayedMoney_.empty();
}

bool GGameLevelScene::updateMoneyCounter(uint32_t elapsed) {
  bool settled = true;
  for (int32_t slot = 0; slot < kMoneySlotCount; ++slot) {
    // memcmp compares bit patterns, so 0.0 and -0.0 count as different and a NaN counts as equal
    // to itself.
    if (std::memcmp(&displayedMoney_[slot], &realMoney_[slot], sizeof(float)) != 0) {
      settled = false;
    }
  }
  if (settled) return false;
  const int32_t starsBefore = starsForMoney(getMoney(kMoneySlotCount));
  // The step rounds elapsed * 0.001 * kCounterSpeed to the nearest whole: elapsed 16 with a speed
  // of 500 gives 8.0, so a step of 8.
  const float product = static_cast<float>(static_cast<double>(elapsed) * 0.001 * kCounterSpeed);
  const int32_t step = yvo::saturateToInt(std::floor(static_cast<double>(product) + 0.5));
  for (int32_t slot = 0; slot < kMoneySlotCount; ++slot) {
    // Each slot's gap is truncated to whole units and clamped to plus or minus the step: with step
    // 8, a gap of 20 adds 8 and a gap of -3 adds -3.
    int32_t difference = yvo::saturateToInt(
        std::trunc(static_cast<double>(realMoney_[slot]) - displayedMoney_[slot]));
    if (difference == 0) continue;
    // Widening to int64 keeps abs defined for the lowest int32 value.
    if (std::abs(static_cast<int64_t>(difference)) > step) {
      difference = difference >= 0 ? step : -step;
    }
    displayedMoney_[slot] += static_cast<float>(difference);
  }
  auto changed = yvo::RefPointer<GEventMoneyChanged>::adopt(new GEventMoneyChanged());
  postEventToParent(yvo::kDispatchSelfThenParent, changed.get());
  const int32_t starsAfter = starsForMoney(getMoney(kMoneySlotCount));
  if (starsAfter != starsBefore) {
    stars_ = starsAfter;
    auto starsEvent =
        yvo::RefPointer<GEventStarsChanged>::adopt(new GEventStarsChanged(starsAfter));
    postEventToParent(yvo::kDispatchSelfThenParent, starsEvent.get());
  }
  return true;
}

float GGameLevelScene::getMoney(int32_t slot) const {
  // An out-of-range slot, such as kMoneySlotCount, gives the displayed total, floored at zero.
  if (validSlot(slot)) return displayedMoney_[slot];
  float sum = 0.0f;
  for (int32_t i = 0; i < kMoneySlotCount; ++i) sum += displayedMoney_[i];
  return sum < 0.0f ? 0.0f : sum;
}

float GGameLevelScene::getRealMoney(int32_t slot) const {
  return validSlot(slot) ? realMoney_[slot] : 0.0f;
}

int32_t GGameLevelScene::starsForMoney(float money) const {
  if (!levelConfig_) return 0;
  if (money >= levelConfig_->targetMasterMoney) return 3;
  if (money >= levelConfig_->targetExpertMoney) return 2;
  if (money >= levelConfig_->targetMoney) return 1;
  return 0;
}

void GGameLevelScene::addChainBonus(int32_t item, const yvo::Vector3d& position) {
  // The chain key is the resource's chainType when it has one other than -1, else the item id
  // itself.
  int32_t key = item;
  if (objectConfigurations_) {
    const ResourceConfig* resource = objectConfigurations_->findResource(item);
    if (resource != nullptr && resource->chainType != -1) key = resource->chainType;
  }
  // A new key starts a chain of one and pays nothing; further items with the same key give sizes
  // 2, 3 and so on, each paying.
  if (key != chainType_) {
    chainType_ = key;
    chainSize_ = 1;
    return;
  }
  chainSize_ = saturatingAdd(chainSize_, 1);
  if (!levelConfig_ || !levelConfig_->chainBonuses) return;
  auto found = levelConfig_->chainBonuses->entries.find(key);
  if (found.atEnd()) return;
  const ChainBonus* bonus = &found->value;
  yvo::WString text;
  yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()
                                     ? yvo::CEngineServices::getInstance()->getDictionary()
                                     : nullptr;
  if (dictionary != nullptr) text = dictionary->getText(bonus->text);
  text.append(u" x");
  text.append(chainSize_);
  // The text reads like "<dictionary text> x3", and being non-empty makes addMoney post a text
  // event instead of crediting; bonus money 10 with a chain of 3 gives 30 in the chain slot.
  addMoney(bonus->money * static_cast<float>(chainSize_), kMoneyChain, position, text);
  // Awards 3 to 5 each get the chain size, and each is sent only when updateAchievement returns
  // true.
  for (int32_t award = 3; award <= 5; ++award) {
    if (GShellServices::get().updateAchievement(award, chainSize_)) sendAward(award);
  }
}

}  // namespace plimova
