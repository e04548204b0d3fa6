/*
 * Runs the level's per-tick work. OnUpdate first sends the delayed messages whose countdown has
 * run out, then advances the day through runDay, then settles the money counters. It posts the
 * level result once all of these are quiet. runDay spawns client waves from the queue and ends the
 * day by the day clock plus a speed-up clock. isClubEmpty decides whether a day that is over may
 * close. Heart flights and the boost cue are released here once they finish.
 */
#include "engine/audio/CSoundCue.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/String.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GGameLevelSceneHeartFlight.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/widgets/GShellServices.h"

namespace plimova {

namespace {

// Returns 0 when either the device or its clock is missing, so a timing taken without a clock
// always reads 0 and is never logged.
uint32_t realTime() {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CDeviceClock* clock = device ? device->getDeviceClock() : nullptr;
  return clock ? clock->getRealTime() : 0;
}

// Sums in double, where no int32 value plus int64 delta can overflow, and lets saturateToInt
// produce the int32 result.
int32_t addClamped(int32_t value, int64_t delta) {
  return yvo::saturateToInt(static_cast<double>(value) + static_cast<double>(delta));
}

}  // namespace

// Returns false for null and for an event pointer already queued. Otherwise the event is retained
// with its delay. A delay of 0 or less fires on the next sendDelayedMessages.
bool GGameLevelScene::postDelayedMessage(yvo::CEvent* event, int32_t delay) {
  if (event == nullptr) return false;
  for (const DelayedMessage& message : delayedMessages_) {
    if (message.event.get() == event) return false;
  }
  DelayedMessage message;
  message.event = yvo::RefPointer<yvo::CEvent>::retain(event);
  message.remaining = delay;
  delayedMessages_.append(message);
  return true;
}

void GGameLevelScene::sendDelayedMessages(uint32_t elapsed) {
  // A handler may post more messages or reset the level while an event is sent: the event is
  // held for the send, and the list is re-read after every send.
  for (uint32_t i = 0; i < delayedMessages_.size();) {
    DelayedMessage& entry = delayedMessages_[i];
    // Each pending entry loses the tick's elapsed time. For example, remaining 300 with elapsed
    // 500 gives -200, so the entry fires now.
    entry.remaining = addClamped(entry.remaining, -static_cast<int64_t>(elapsed));
    if (entry.remaining > 0) {
      ++i;
      continue;
    }
    // Copy the reference before erasing, so the event stays alive through sendToParent even though
    // its slot is overwritten.
    yvo::RefPointer<yvo::CEvent> event = entry.event;
    const uint32_t last = delayedMessages_.size() - 1;
    // Removal moves the last entry into slot i and does not advance i. Delivery order therefore
    // need not follow posting order, and the moved entry is still counted down this pass.
    if (i != last) delayedMessages_[i] = delayedMessages_[last];
    delayedMessages_.erase(last);
    sendToParent(yvo::kDispatchSelfThenParent, event.get());
    // Entries appended by the handler wait for the next tick.
  }
}

bool GGameLevelScene::OnUpdate(uint32_t elapsed) {
  // While paused nothing advances, including delayed messages and the day clock.
  if (pauseMode_ != 0) return false;
  sendDelayedMessages(elapsed);
  bool mayClose = false;
  if (!dayClockStopped_) mayClose = runDay(elapsed);
  // Money still waiting to be added vetoes closing on this tick.
  if (updateDelayedMoney(elapsed)) mayClose = false;
  const bool moved = updateMoneyCounter(elapsed);
  // The result is posted at most once. It needs runDay to allow closing, the counter to be still,
  // and no active tutorial.
  if (!moved && mayClose && !resultPosted_ && !tutorialActive_) {
    resultPosted_ = true;
    // With no level config the target is 0, so the comparison below reports success.
    const float target = levelConfig_ ? levelConfig_->targetMoney : 0.0f;
    auto result = yvo::RefPointer<GEventLevelResult>::adopt(
        new GEventLevelResult(getMoney(kMoneySlotCount) >= target));
    postEventToParent(yvo::kDispatchSelfThenParent, result.get());
  }
  // A flight is dropped once its magnet has no parent. The index advances only past flights that
  // stay.
  for (uint32_t i = 0; i < heartFlights_.size();) {
    if (heartFlights_[i]->hasLanded()) {
      heartFlights_.erase(i);
    } else {
      ++i;
    }
  }
  // Once the boost cue's state reads 0, music ducking is requested and the cue is released, so
  // this runs once per cue.
  if (boostCue_ && boostCue_->getState() == 0) {
    GShellServices::get().duckMusic(true);
    boostCue_.reset();
  }
  return true;
}

int32_t GGameLevelScene::dayLength() const {
  const int32_t levelTime = levelConfig_ ? levelConfig_->levelTime : 0;
  // The level time is multiplied by 1000: levelTime 90 gives 90000. No config gives 0, which
  // runDay treats as an immediate end of day.
  return yvo::saturateToInt(static_cast<double>(levelTime) * 1000.0);
}

bool GGameLevelScene::runDay(uint32_t elapsed) {
  const bool wasOver = dayOver_;
  if (dayClock_ == 0) playCue("DayStarted", false);
  const int32_t limit = dayLength();
  dayClock_ = addClamped(dayClock_, elapsed);
  // A limit of 0 never ends the day on this check; the check at the end of runDay handles it.
  if (dayClock_ >= limit && limit > 0) dayOver_ = true;

  // The tutorial counts as waves pending, so it never speeds up the day or closes it here.
  bool wavesPending = tutorialActive_;
  if (queuePlaces_.size() >= 2) {
    for (uint32_t k = 0; k + 1 < queuePlaces_.size(); ++k) {
      // Compacts when an empty place comes before an occupied one, for example places [0 clients,
      // 2 clients].
      if (queuePlaces_[k]->getClientCount() == 0 && queuePlaces_[k + 1]->getClientCount() > 0) {
        compactQueue(false);
        break;
      }
    }
  }
  const uint32_t walkStart = realTime();
  // After the day is over no waves spawn, and wavesPending keeps its starting value.
  if (!dayOver_) walkWaves(elapsed, wavesPending);
  const uint32_t walkTime = realTime() - walkStart;
  if (walkTime > kSlowWaveWalkMs) {
    const yvo::String line =
        yvo::String("GGameLevelScene::OnUpdate() time: ") + yvo::toString(walkTime);
    yvo::CLogWriter::getInstance()->log(line, 1);
  }

  bool mayClose = false;
  if (wavesPending) {
    speedUpClock_ = 0;
  } else {
    // Once no wave is pending, the speed-up clock grows kSpeedUpFactor times faster than elapsed.
    // For example, dayClock 40000 plus speed-up 20000 reaches a limit of 60000. The multiply is
    // done in int64 before clamping.
    speedUpClock_ = addClamped(speedUpClock_, static_cast<int64_t>(elapsed) * kSpeedUpFactor);
    const int64_t total = static_cast<int64_t>(dayClock_) + speedUpClock_;
    if (total >= limit || limit < 1) {
      dayOver_ = true;
      // Only this path can allow closing, and only when the club is empty.
      mayClose = isClubEmpty();
    }
  }
  // The transition runs once: the DayOver cue, the "Closed" background state and GEventDayOver.
  if (!wasOver && dayOver_) {
    playCue("DayOver", false);
    if (background_ != nullptr) {
      background_->setState(yvo::NameRegistry::intern(yvo::String("Closed")));
    }
    auto over = yvo::RefPointer<GEventDayOver>::adopt(new GEventDayOver());
    sendToParent(yvo::kDispatchSelfThenParent, over.get());
  }
  return mayClose;
}

// Any unspawned wave marks waves as pending. A countdown already below zero on entry is left
// alone. One that drops below zero this tick tries to spawn at queuePlaces_[0]. When there are no
// places or the entrance is occupied, the countdown is reset to 0, so the next tick with elapsed
// time retries.
void GGameLevelScene::walkWaves(uint32_t elapsed, bool& wavesPending) {
  for (uint32_t i = 0; i < waves_.size(); ++i) {
    if (waves_[i].spawned) continue;
    wavesPending = true;
    if (waves_[i].countdown < 0) continue;
    waves_[i].countdown = addClamped(waves_[i].countdown, -static_cast<int64_t>(elapsed));
    if (waves_[i].countdown >= 0) continue;
    if (queuePlaces_.empty()) {
      waves_[i].countdown = 0;
      continue;
    }
    if (queuePlaces_.size() > 1) compactQueue(true);
    GLocationNode* entrance = queuePlaces_[0];
    if (entrance->getClientCount() == 0) {
      if (!spawnWave(entrance, static_cast<int32_t>(i))) compactQueue(false);
    } else {
      waves_[i].countdown = 0;
    }
  }
}

// The club is not empty while the hero holds Garbage in any hand, any location has clients or is
// dirty, or any queue place has clients.
bool GGameLevelScene::isClubEmpty() const {
  if (hero_ != nullptr) {
    const int32_t garbage = yvo::NameRegistry::intern(yvo::String("Garbage"));
    for (int32_t hand : hero_->getHands()) {
      if (hand == garbage) return false;
    }
  }
  for (const GLocationNode* location : locations_) {
    if (location->getClientCount() > 0 || location->isDirty()) return false;
  }
  for (const GLocationNode* place : queuePlaces_) {
    if (place->getClientCount() > 0) return false;
  }
  return true;
}

}  // namespace plimova
