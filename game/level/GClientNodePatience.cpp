/*
 * Drains and refills a client's fractional heart count and keeps its heart icons, body tint,
 * animations and sound cues in step with it. updatePatience is the per-tick drain: it turns
 * elapsed milliseconds into a heart loss scaled by level and location multipliers. Reaching zero
 * abandons the current wish, crossing below two hearts switches to the low-heart animations, and
 * losing a whole heart plays a reaction. addHearts snaps refills to .499 or .999 steps and caps
 * them at heartCapacity_. Both end in updateHeartIcons, which maps hearts_ onto Full, Medium and
 * Empty icon states and spawns a transition effect for each icon that changes.
 */
#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"

// Patience, hearts and the client's reactions.

namespace plimova {

using clientsupport::cueBySex;
using clientsupport::nameOf;
using clientsupport::playCue;

namespace {

// Hearts come from save data too, so a count far out of range must not overflow.
int32_t truncated(float value) {
  return yvo::saturateToInt(value);
}

}  // namespace

// The drain rate is talkRate_ when it is non-zero; otherwise, only while waiting, it comes from
// the config, with the queue rate used before the client has visited anything. Example: 500 ms at
// 10 seconds per heart gives 0.05 hearts, before the multipliers are applied.
void GClientNode::updatePatience(uint32_t elapsed, bool waiting) {
  yvo::EventTargetGuard self(this);
  float secondsPerHeart = talkRate_;
  if (waiting && talkRate_ == 0.0f && clientConfig_) {
    secondsPerHeart = visitedCount_ == 0 ? clientConfig_->secondsPerHeartQueue
                                         : clientConfig_->secondsPerHeartScene;
  }
  GGameLevelScene* level = levelScene();
  // The negated test also rejects a NaN rate, and a tutorial level freezes hearts entirely.
  if (!(secondsPerHeart > 0.0f) || (level && level->getTutorial())) return;
  const float old = hearts_;
  float loss = static_cast<float>(elapsed) * 0.001f / secondsPerHeart;
  if (level && level->getLevelConfig())
    loss = loss * level->getLevelConfig()->clientHappinessDecreaseMul;
  if (location_ && location_->getLocationConfig()) {
    loss = loss * location_->getLocationConfig()->heartsDecMul;
  }
  hearts_ = hearts_ - loss;

  // At zero the wish is abandoned: the worker is freed, and if the chosen wish maps to a resource
  // and there is a location, the location runs its resource action and an order-completed event
  // still goes to the parents before the wish tree is dropped.
  if (hearts_ <= 0.0f) {
    hearts_ = 0.0f;
    releaseWorker();
    ClientWishList* item = chosenItemNode();
    ResourceConfig* resource = item ? findResource(item->name) : nullptr;
    if (resource && location_) {
      location_->startResourceAction(resource->name);
      location_->rollDirt();
      auto completed = clientsupport::makeEvent<GEventOrderCompleted>(this, resource->name);
      postToParents(completed.get());
    }
    dropWishTree();
    nextWish();
    updateHeartIcons();
    return;
  }
  const bool isMan = clientConfig_ ? clientConfig_->isMan : true;
  // Crossing two hearts downward returns early, so the heart-minus cue below is skipped on that
  // tick; the animation only starts when the client is idle with nothing pending or held and its
  // group is not hovered.
  if (old >= 2.0f && hearts_ < 2.0f) {
    if (waiting && isIdlePose(startedState_) && pendingAnimation_ == -1 && heldReaction_ == -1 &&
        !isGroupHovered()) {
      playAnimation(nameOf("Less2HeartsTo"));
    }
    refreshBodyTintFromHero();
    playCue(levelScene(), cueBySex("ClientAngry", isMan), true);
    updateHeartIcons();
    return;
  }
  // The small offset makes a count sitting exactly on a whole number count as the lower heart.
  // Example: old 3.0 to 2.95 gives 2 against 2, so no cue; old 3.2 to 2.9 gives 3 against 2, so
  // the cue plays.
  if (truncated(old - 0.0001f) > truncated(hearts_)) {
    playCue(levelScene(), nameOf("ClientHeartMinus"), true);
    if (isIdlePose(startedState_) || startedState_ == nameOf("WantItem")) {
      playReaction(false, false);
    }
  }
  updateHeartIcons();
}

bool GClientNode::isIdlePose(int32_t state) const {
  static const int32_t poses[] = {nameOf("Stand"),     nameOf("Stand1"),
                                  nameOf("Upset"),     nameOf("MouseOverKill"),
                                  nameOf("KillFocus"), nameOf("Less2HeartsTo")};
  for (int32_t pose : poses) {
    if (state == pose) return true;
  }
  return false;
}

// A client also counts as hovered when either neighbour in the previous_/next_ chain is hovered.
bool GClientNode::isGroupHovered() const {
  return isHovered() || (previous_ && previous_->isHovered()) || (next_ && next_->isHovered());
}

bool GClientNode::isLocationHovered() const {
  return location_ && location_->isHovered();
}

void GClientNode::refreshBodyTintFromHero() {
  GGameLevelScene* level = levelScene();
  GHeroNode* hero = level ? level->getHero() : nullptr;
  // Without a level or hero an empty array is passed, so updateBodyTint finds no carried item and
  // uses the default colour.
  updateBodyTint(hero ? hero->getHands() : yvo::Array<int32_t>());
}

// Fractions above 0.001 and below 0.501 snap to .499 and larger ones snap to .999, so 2.3 becomes
// 2.499 and 2.6 becomes 2.999. updateHeartIcons then shows 2.499 as two full icons plus a Medium
// one, and 2.999 as three full icons.
void GClientNode::addHearts(float amount) {
  hearts_ = hearts_ + amount;
  if (hearts_ > 0.0f) {
    const float whole = std::floor(hearts_);
    const float fraction = hearts_ - whole;
    if (fraction > 0.001f && fraction < 0.501f) {
      hearts_ = whole + 0.499f;
    } else if (fraction >= 0.501f) {
      hearts_ = whole + 0.999f;
    }
  }
  // The cap is applied after snapping, so a client at capacity holds an exact whole number.
  if (hearts_ > static_cast<float>(heartCapacity_)) hearts_ = static_cast<float>(heartCapacity_);
  if (hearts_ > 2.0f) refreshBodyTintFromHero();
  // Negative amounts are applied the same way but play no cue.
  if (amount > 0.0f) playCue(levelScene(), nameOf("ClientHeartPlus"), true);
  updateHeartIcons();
}

void GClientNode::setHeartCapacity(int32_t capacity) {
  heartCapacity_ = capacity;
  if (!heartsNode_) return;
  // Only the first capacity icons stay visible; with a capacity of zero or less all of them are
  // hidden.
  for (uint32_t i = 0; i < heartsNode_->getChildCount(); ++i) {
    heartsNode_->getChild(i)->setVisible(static_cast<int32_t>(i) < capacity);
  }
}

yvo::BaseNode* GClientNode::getHeartIcon(float hearts) const {
  if (!heartsNode_) return nullptr;
  float h = hearts;
  // Counts within one heart of capacity are pulled down to capacity minus one, then capped at 5
  // and rounded to nearest. Example: capacity 5 and 4.6 hearts gives index 4, and 2.4 hearts gives
  // floor(2.9) = 2.
  if (static_cast<float>(heartCapacity_) < h + 1.0f) h = static_cast<float>(heartCapacity_ - 1);
  if (h > 5.0f) h = 5.0f;
  const float index = std::floor(h + 0.5f);
  if (index < 0.0f || index >= static_cast<float>(heartsNode_->getChildCount())) return nullptr;
  return heartsNode_->getChild(static_cast<uint32_t>(index));
}

bool GClientNode::canTakeHearts() const {
  // The 0.01 margin keeps a client sitting at capacity from counting as able to take more.
  return hearts_ + 0.01f < static_cast<float>(heartCapacity_);
}

void GClientNode::setHeartIconsLocked(bool locked) {
  heartIconsLocked_ = locked;
  // Locking also forces the icons visible, while their Full, Medium and Empty states stay frozen.
  heartsShown_ = locked;
  updateHeartIcons();
}

void GClientNode::updateHeartIcons() {
  if (!heartsNode_) return;
  // Icons are hidden while the client is being served or serving itself, after more than 2000 ms
  // in total, if nothing is hovered, no talk rate is running and display is not forced.
  if ((state_ == kClientServedByStaff || state_ == kClientSelfServing) && !isHovered() &&
      !isLocationHovered() && totalTime_ > 2000 && talkRate_ == 0.0f && !heartsShown_) {
    heartsNode_->setVisible(false);
    return;
  }
  heartsNode_->setVisible(true);
  // Visibility is still updated when the icons are locked; only the state changes below are
  // skipped.
  if (hearts_ == 0.0f || (previous_ && !previewLocation_)) heartsNode_->setVisible(false);
  if (heartIconsLocked_) return;

  static const int32_t full = nameOf("Full");
  static const int32_t medium = nameOf("Medium");
  static const int32_t empty = nameOf("Empty");
  // Rounding splits the icons: with 2.499 hearts, fullCount is 2 and partCount is 3, so icon index
  // 2 shows Medium.
  const int32_t fullCount = truncated(hearts_ + 0.5f);
  const int32_t partCount = truncated(hearts_ + 0.999f);
  yvo::BaseNode* effectTemplate = nullptr;
  bool lookedUp = false;
  for (uint32_t i = 0; static_cast<int32_t>(i) < heartCapacity_ && i < heartsNode_->getChildCount();
       ++i) {
    yvo::BaseNode* icon = heartsNode_->getChild(i);
    const int32_t wanted = static_cast<int32_t>(i) < fullCount   ? full
                           : static_cast<int32_t>(i) < partCount ? medium
                                                                 : empty;
    yvo::NodeState* current = icon->getCurrentState();
    const int32_t previous = current ? current->getNameId() : -1;
    if (previous == wanted) continue;
    icon->startState(wanted);
    // The effect template is looked up at most once per call, and only when an icon actually
    // changes.
    if (!lookedUp) {
      lookedUp = true;
      yvo::TemplateCollectionNode* templates =
          getSceneManager() ? getSceneManager()->getTemplateCollection() : nullptr;
      effectTemplate = templates ? templates->findTemplate(nameOf("Heart051Effect")) : nullptr;
    }
    if (!effectTemplate) continue;
    yvo::BaseNode* effect = effectTemplate->clone(heartsNode_, getSceneManager());
    if (!effect) continue;
    yvo::Vector3d position = icon->getPosition();
    position.z += 10.0f;
    effect->setPosition(position);
    // The effect starts from the icon's previous state and is then sent to the new state and to
    // SelfDestruct.
    effect->startState(previous);
    effect->setState(wanted);
    effect->setState(nameOf("SelfDestruct"));
  }
}

void GClientNode::playIdleAnimation() {
  // A held reaction keeps its animation until releaseHeldReaction clears it.
  if (heldReaction_ != -1) return;
  playAnimation(nameOf(hearts_ >= 2.0f ? "Stand" : "Less2Hearts"));
}

void GClientNode::runIdleCountdown(uint32_t elapsed) {
  // Asked of every client every frame: the name is looked up once.
  static const int32_t stand = nameOf("Stand");
  // The countdown only runs while the plain Stand animation is started.
  if (startedState_ != stand) return;
  setIdleCountdown(getIdleCountdown() - static_cast<int32_t>(elapsed));
  if (getIdleCountdown() > 0) return;
  // The countdown is redrawn once it expires, even when the conditions below then skip the
  // animation.
  drawIdleCountdown();
  if (heldReaction_ != -1 || isHovered() || state_ == kClientOrderOnHold ||
      state_ == kClientWantsItem || state_ == kClientItemPending) {
    return;
  }
  playAnimation(nameOf(hearts_ >= 2.0f ? "Stand1" : "Less2Hearts1"));
}

// When Happy, HappyMusic, Upset or Less2Hearts1 ends, a client that wants an item goes back to
// WantItem. A finished Less2Hearts1 is otherwise left as it is, and the rest fall back to an idle
// pose chosen by the two-heart threshold.
void GClientNode::chooseFollowUpAnimation(int32_t completed) {
  static const int32_t happyMusic = nameOf("HappyMusic");
  static const int32_t less2Hearts1 = nameOf("Less2Hearts1");
  static const int32_t upset = nameOf("Upset");
  static const int32_t happy = nameOf("Happy");
  static const int32_t mouseOverKill = nameOf("MouseOverKill");
  if (completed == happyMusic || completed == less2Hearts1 || completed == upset ||
      completed == happy) {
    if (state_ == kClientWantsItem || state_ == kClientItemPending) {
      playAnimation(nameOf("WantItem"));
    } else if (completed == less2Hearts1) {
      return;
    } else if (hearts_ < 2.0f) {
      playAnimation(nameOf("Less2HeartsTo"));
    } else {
      playAnimation(nameOf("Stand"));
    }
  } else if (completed == mouseOverKill) {
    if (hearts_ < 2.0f && pendingAnimation_ == -1 && startedState_ == mouseOverKill &&
        !isHovered() && !isLocationHovered()) {
      playAnimation(nameOf("Less2HeartsTo"));
    }
  }
}

void GClientNode::playReaction(bool happy, bool hold) {
  int32_t animation;
  if (happy) {
    animation = nameOf("Happy");
  } else if (hearts_ >= 2.0f || state_ == kClientWantsItem || state_ == kClientItemPending) {
    animation = nameOf("Upset");
  } else {
    animation = nameOf("Less2Hearts1");
  }
  // A held reaction blocks idle and countdown animations until releaseHeldReaction.
  if (hold) heldReaction_ = animation;
  playAnimation(animation);
  const bool isMan = clientConfig_ ? clientConfig_->isMan : true;
  if (happy) {
    playCue(levelScene(), cueBySex("ClientHappy", isMan), true);
  } else if ((clientsupport::sharedRandom().nextTwister() & 3u) == 0) {
    playCue(levelScene(), cueBySex("ClientSad", isMan), true);
  }
}

void GClientNode::playHappyMusic() {
  if (isHovered()) return;
  playAnimation(nameOf("HappyMusic"));
  playCue(levelScene(), cueBySex("ClientHappy", clientConfig_ ? clientConfig_->isMan : true), true);
}

void GClientNode::setMouseOverReaction(bool hovered) {
  const int32_t animation = nameOf(hovered ? "MouseOver" : "MouseOverKill");
  const bool isMan = clientConfig_ ? clientConfig_->isMan : true;
  // Walks forward along next_ while clients wait for a place or stand at a location, stopping at
  // the first that does neither. The animation is queued in pendingAnimation_, an already-started
  // one clears the queue, and only the chain head with no previous_ queues a cue, using this
  // client's sex.
  for (GClientNode* c = this; c; c = c->next_) {
    if (c->state_ != kClientWaitingForPlace && c->state_ != kClientAtLocation) break;
    if (c->startedState_ == animation) {
      c->pendingAnimation_ = -1;
      c->pendingCue_ = -1;
      continue;
    }
    c->pendingAnimation_ = animation;
    if (!c->previous_) c->pendingCue_ = cueBySex("ClientOver", isMan);
  }
}

void GClientNode::updateBodyTint(const yvo::Array<int32_t>& carriedItems) {
  if (!isAtConfiguredLocation()) return;
  yvo::BaseNode* body = clientsupport::childNamed(this, nameOf("Body"));
  if (!body) return;
  uint32_t color = 0xFF000000u;
  // The alternate colour applies only at two hearts or fewer while the hero carries a resource
  // with itemType 1 and clientBoostType 1.
  if (hearts_ <= 2.0f) {
    for (uint32_t i = 0; i < carriedItems.size(); ++i) {
      ResourceConfig* resource = findResource(carriedItems[i]);
      if (resource && resource->itemType == 1 && resource->clientBoostType == 1) {
        color = 0xFF600000u;
        break;
      }
    }
  }
  body->setTintColor(yvo::Color(color));
}

void GClientNode::releaseHeldReaction() {
  heldReaction_ = -1;
  // Clearing the held reaction is followed by an update with zero elapsed time.
  OnUpdate(0);
}

}  // namespace plimova
