/*
 * Runs the location's stock cycle. startResourceAction can play a timed action before
 * consumeResource takes one unit from each limited entry of the resource. An emptied entry moves
 * the place to needing a recharge, and startStaffRecharge splits the configured recharge times by
 * the share that is missing. On each callback OnUpdate advances the state time, hands over from
 * the staff part to the self part, refills gradually, finishes the recharge and ends a timed
 * action. rollDirt sets or clears dirt on a ready place.
 */
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "game/level/SaturatingCount.h"

// The location's stock: resource actions, consumption, recharges by a worker and by itself,
// dirt, and the timed callback that runs them.

namespace plimova {

namespace {

constexpr float kTwoToMinus32 = 2.3283064365386963e-10f;

// A share of a configured time, rounded half up; a configured time above 0 never rounds away.
int32_t stockPartOf(int32_t configured, float share) {
  // For example, 1000 with share 0.25 gives 250. 3 with share 0.1 gives 0.3, which rounds to 0 and
  // is raised to 1.
  const int32_t part = yvo::roundToInt(static_cast<float>(configured) * share);
  return configured > 0 && part < 1 ? 1 : part;
}

}  // namespace

// Stock and recharge.

void GLocationNode::startResourceAction(int32_t resource) {
  // Only a place in use starts an action; otherwise the call is ignored.
  if (state_ != kLocationInUse) return;
  ObjectConfigurations* objects = getObjectConfigurations();
  const ResourceConfig* config = objects ? objects->findResource(resource) : nullptr;
  // With an animation time, consumption waits until OnUpdate sees that time run out. Without one,
  // it happens at once.
  if (config && config->actionAnimationTime > 0) {
    actionResource_ = resource;
    actionDuration_ = config->actionAnimationTime;
    setLocationState(kLocationResourceAction);
    return;
  }
  consumeResource(resource);
}

void GLocationNode::consumeResource(int32_t resource) {
  yvo::EventTargetGuard self(this);
  bool empty = false;
  for (LocationStockEntry& entry : stock_) {
    // Every matching limited entry loses one unit, clamped at 0. Unlimited entries and other
    // resources stay untouched.
    if (entry.resource != resource || !entry.isLimited()) continue;
    entry.amount -= 1.0f;
    if (entry.amount <= 0.0f) {
      entry.amount = 0.0f;
      empty = true;
    }
  }
  updateCapacity();
  if (!empty) {
    setLocationState(kLocationReady);
    return;
  }
  setLocationState(kLocationNeedsRecharge);
  // A configured staff time of 0 starts the recharge at once without a worker.
  if (config_ && config_->staffRechargeTime == 0) startStaffRecharge(nullptr);
}

void GLocationNode::refillToReady() {
  for (LocationStockEntry& entry : stock_) {
    if (entry.isLimited()) entry.amount = static_cast<float>(entry.maximumAmount);
  }
  setLocationState(kLocationReady);
  updateCapacity();
  updateRechargeProgress();
}

bool GLocationNode::needsRecharge() const {
  if (state_ == kLocationNeedsRecharge) return true;
  if (state_ == kLocationStaffRecharging || state_ == kLocationSelfRecharging) return false;
  // Outside the two recharging states, a limited entry below its maximum is enough to need a
  // recharge.
  for (const LocationStockEntry& entry : stock_) {
    if (entry.isLimited() && entry.amount < static_cast<float>(entry.maximumAmount)) return true;
  }
  return false;
}

bool GLocationNode::startStaffRecharge(GStaffNode* worker) {
  if (!needsRecharge()) return false;
  yvo::EventTargetGuard self(this);
  recharger_ = worker;
  float share = 1.0f;
  // The share comes from the first limited entry that is short. For example, 2 of 8 left gives
  // 0.75, so a staff time of 4000 becomes a part of 3000.
  for (const LocationStockEntry& entry : stock_) {
    if (entry.isLimited() && entry.amount < static_cast<float>(entry.maximumAmount)) {
      share = 1.0f - entry.amount / static_cast<float>(entry.maximumAmount);
      break;
    }
  }
  staffPart_ = stockPartOf(config_ ? config_->staffRechargeTime : 0, share);
  selfPart_ = stockPartOf(config_ ? config_->selfRechargeTime : 0, share);
  setLocationState(kLocationStaffRecharging);
  if (config_) clientsupport::playCue(getLevelScene(), config_->rechargingCue, true);
  return true;
}

void GLocationNode::refillStock(uint32_t elapsed) {
  // Each callback adds the elapsed share of the whole configured time, multiplied by the maximum.
  // For example, 30 ms of a 6000 ms total on a maximum of 8 adds 0.04.
  const int32_t total =
      config_ ? saturatingAdd(config_->selfRechargeTime, config_->staffRechargeTime) : 0;
  for (LocationStockEntry& entry : stock_) {
    const float maximum = static_cast<float>(entry.maximumAmount);
    if (!entry.isLimited() || entry.amount >= maximum) continue;
    // Parts restored from a save may run where the configured times are 0: the stock fills.
    const float gain =
        total > 0 ? static_cast<float>(elapsed) / static_cast<float>(total) * maximum : maximum;
    entry.amount = entry.amount + gain < maximum ? entry.amount + gain : maximum;
  }
}

void GLocationNode::finishRecharge() {
  for (LocationStockEntry& entry : stock_) {
    if (entry.isLimited()) entry.amount = static_cast<float>(entry.maximumAmount);
  }
  playRechargedAnimation();
  updateCapacity();
  if (config_) clientsupport::playCue(getLevelScene(), config_->rechargedCue, true);
  setLocationState(kLocationReady);
}

bool GLocationNode::OnUpdate(uint32_t elapsed) {
  GGameLevelScene* level = getLevelScene();
  // While the day clock is stopped nothing advances, but the method still returns true.
  if (level && level->isDayClockStopped()) return true;
  yvo::EventTargetGuard self(this);
  stateTime_ = saturatingAdd(stateTime_, elapsed);
  // The state time has already counted; only a node without a parent returns false.
  if (!getParent()) return false;
  if (indicatorTimer_ > 0) {
    indicatorTimer_ -= static_cast<int32_t>(elapsed);
    // Reaching 0 exactly counts too, or a timer run down in even steps would never fire.
    if (indicatorTimer_ <= 0) {
      indicatorTimer_ = -1;
      layoutIndicators();
    }
  }
  const int32_t state = state_;
  // The state is read once up front. A hand-over to the self part in this call does no refill
  // until the next callback, though capacity is still updated below.
  if (state == kLocationStaffRecharging && stateTime_ >= staffPart_) {
    // The worker's part is over; the rest runs without it, silently.
    GStaffNode* worker = recharger_;
    recharger_ = nullptr;
    state_ = kLocationSelfRecharging;
    if (worker) worker->collectGarbage(this);
  } else if (state == kLocationStaffRecharging || state == kLocationSelfRecharging) {
    if (stateTime_ < saturatingAdd(staffPart_, selfPart_)) {
      refillStock(elapsed);
    } else {
      finishRecharge();
    }
  }
  if (state == kLocationStaffRecharging || state == kLocationSelfRecharging) {
    updateCapacity();
    updateRechargeProgress();
  }
  // An action ends only when it was running at the start of the callback and still is.
  if (state == kLocationResourceAction && state_ == kLocationResourceAction &&
      stateTime_ >= actionDuration_) {
    const int32_t resource = actionResource_;
    actionResource_ = -1;
    consumeResource(resource);
  }
  return true;
}

// Dirt.

void GLocationNode::rollDirt() {
  // No roll outside the ready state, under a swap lock, without a config or with no probability.
  // Dirt then stays as it was.
  if (state_ != kLocationReady || swapLock_ || !config_ || config_->dirtyProbability <= 0.0f) {
    return;
  }
  // A fraction drawn from the shared generator. The place is dirty when the fraction is below the
  // probability, and a failed roll clears dirt.
  const float u = static_cast<float>(clientsupport::sharedRandom().nextTwister()) * kTwoToMinus32;
  dirty_ = config_->dirtyProbability > u;
}

}  // namespace plimova
