/*
 * Builds and serves a client's additional item requests on top of its chosen wish.
 * drawItemRequests turns the wish's additional items into concrete requests with modification
 * numbers and due times. checkRequestDue later activates the first request whose time has come and
 * moves the client to kClientWantsItem. updateRequestRotation cycles among requests that share a
 * due time, and receiveItem applies a handed-over item (boosts, hearts, money, and matching or
 * removing requests), which may restart service. currentRequest_ indexes itemRequests_ with -1
 * meaning none, and each method here checks it against the array size before reading.
 */
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"

// Additional item requests and the hand-over of items.

namespace plimova {

using clientsupport::nameOf;
using clientsupport::playCue;

namespace {

bool listsResource(const yvo::Array<AdditionalItem>& items, int32_t resource) {
  for (uint32_t i = 0; i < items.size(); ++i) {
    if (items[i].resource == resource) return true;
  }
  return false;
}

// Recurses through the whole subtree, changing only KeyFrame actions of each node's current state.
void setStateSpeed(yvo::BaseNode* node, float speed) {
  if (yvo::NodeState* state = node->getCurrentState()) {
    for (uint32_t i = 0; i < state->getActionCount(); ++i) {
      if (auto* frames = yvo::kind_cast<yvo::KeyFrame>(state->getAction(i))) {
        frames->setSpeed(speed);
      }
    }
  }
  for (uint32_t i = 0; i < node->getChildCount(); ++i) setStateSpeed(node->getChild(i), speed);
}

}  // namespace

void GClientNode::setChildStateSpeed(float speed) {
  for (uint32_t i = 0; i < getChildCount(); ++i) setStateSpeed(getChild(i), speed);
  // The template root is not among the children, so it is sped up separately.
  if (yvo::ControlNode* root = getTemplateRoot()) setStateSpeed(root, speed);
}

ResourceConfig* GClientNode::getRequestedResource() const {
  // A value of -1 or an index past the end of the list yields null.
  if (currentRequest_ < 0 || static_cast<uint32_t>(currentRequest_) >= itemRequests_.size()) {
    return nullptr;
  }
  return findResource(itemRequests_[static_cast<uint32_t>(currentRequest_)].resource);
}

void GClientNode::drawItemRequests(ResourceConfig* resource, ClientWishList* item) {
  GGameLevelScene* level = levelScene();
  if (!resource || !item || !level) return;
  yvo::CRandom& random = *level->getRandom();
  for (uint32_t i = 0; i < item->additionalItems.size(); ++i) {
    const AdditionalItem& wanted = item->additionalItems[i];
    // Only additional items that the served resource itself also lists become requests.
    if (!listsResource(resource->additionalItems, wanted.resource)) continue;
    ResourceConfig* base = findResource(wanted.resource);
    yvo::String name(yvo::NameRegistry::getName(wanted.resource));
    if (base) {
      // One number is appended per modification slot of the base resource: a preset value within
      // 1..count is kept, otherwise a random 1..count is drawn when count exceeds 1, else 1 is
      // used. Example: counts {3, 1} with preset {2} append 2, then 1.
      for (uint32_t k = 0; k < base->modificationsCount.size(); ++k) {
        const int32_t count = base->modificationsCount[k];
        int32_t number = 1;
        if (k < wanted.modifications.size() && wanted.modifications[k] >= 1 &&
            wanted.modifications[k] <= count) {
          number = wanted.modifications[k];
        } else if (count > 1) {
          number = 1 + static_cast<int32_t>(random.nextTwister() % static_cast<uint32_t>(count));
        }
        name.append(number);
      }
    }
    ResourceConfig* requested = findResource(yvo::NameRegistry::intern(name));
    // A built name that is not a known resource, or that no location offers, is dropped silently.
    if (!requested || !level->findLocationOfferingItem(requested)) continue;
    ClientItemRequest request;
    request.resource = requested->name;
    // A minimum of -1 makes the request due at once, since checkRequestDue treats any time at or
    // above -1 as due.
    if (wanted.timeRangeMin == -1) {
      request.time = -1;
      immediateRequest_ = true;
    } else {
      // A range whose maximum is below its minimum draws the minimum.
      const int32_t high =
          wanted.timeRangeMax < wanted.timeRangeMin ? wanted.timeRangeMin : wanted.timeRangeMax;
      const int32_t percent = random.nextIntRange(wanted.timeRangeMin, high);
      // The due time is the staff service time plus a percentage of the self-service time.
      // Example: 2000 + 4000 * 50% = 4000.
      request.time = yvo::saturateToInt(static_cast<float>(staffServiceTime_) +
                                        static_cast<float>(selfServiceTime_) * 0.01f *
                                            static_cast<float>(percent));
    }
    itemRequests_.append(request);
  }
}

bool GClientNode::checkRequestDue(int32_t time, int32_t itemResource) {
  // The first request in array order whose time has been reached wins, and the rotation clock
  // restarts with it.
  for (uint32_t i = 0; i < itemRequests_.size(); ++i) {
    if (itemRequests_[i].time > time) continue;
    yvo::EventTargetGuard self(this);
    currentRequest_ = static_cast<int32_t>(i);
    requestRotationClock_ = 0;
    actionPanelNeeded_ = false;
    if (state_ == kClientServedByStaff && worker_) worker_->resetWorkAnimation();
    if (itemResource != -1 && location_) location_->startResourceAction(itemResource);
    setClientState(kClientWantsItem);
    return true;
  }
  return false;
}

void GClientNode::updateRequestRotation(uint32_t elapsed) {
  const int32_t before = requestRotationClock_;
  // The clock advances even when there is no current request or rotation is off.
  requestRotationClock_ += static_cast<int32_t>(elapsed);
  const int32_t rotation = clientConfig_ ? clientConfig_->additionalItemsRotationTime : -1;
  if (currentRequest_ < 0 || static_cast<uint32_t>(currentRequest_) >= itemRequests_.size() ||
      rotation == -1) {
    return;
  }
  const uint32_t current = static_cast<uint32_t>(currentRequest_);
  const int32_t time = itemRequests_[current].time;
  const int32_t warning = rotation - 3500;
  // The warning fires once, when the clock crosses 3500 ms before the rotation time, and only if a
  // neighbouring request shares the current due time. Example: a 10000 ms rotation warns at 6500
  // ms.
  if (before < warning && requestRotationClock_ >= warning) {
    const bool after =
        current + 1 < itemRequests_.size() && itemRequests_[current + 1].time == time;
    const bool previous = current > 0 && itemRequests_[current - 1].time == time;
    if (after || previous) {
      if (yvo::BaseNode* highlight = clientsupport::childNamed(iconsNode_, nameOf("Item"))) {
        highlight->setState(nameOf("HLChange"));
      }
      rotationWarning_ = true;
      playCue(levelScene(), nameOf("ClubBefore"), true);
    }
  }
  if (requestRotationClock_ < rotation) return;
  requestRotationClock_ = 0;
  rotationWarning_ = false;
  yvo::Array<int32_t> candidates;
  // Candidates are the unbroken runs of same-time requests directly after the current one, then
  // directly before it.
  for (uint32_t i = current + 1; i < itemRequests_.size() && itemRequests_[i].time == time; ++i) {
    candidates.append(static_cast<int32_t>(i));
  }
  for (uint32_t i = current; i-- > 0 && itemRequests_[i].time == time;) {
    candidates.append(static_cast<int32_t>(i));
  }
  if (candidates.size() == 0) return;
  GGameLevelScene* level = levelScene();
  // Without a level the draw is 0, so the first candidate is taken: the request right after the
  // current one, or else the one right before it.
  const uint32_t draw = level ? level->getRandom()->nextUInt() : 0;
  currentRequest_ = candidates[draw % candidates.size()];
  GHeroNode* hero = level ? level->getHero() : nullptr;
  updateItemHighlight(hero ? hero->getHands() : yvo::Array<int32_t>());
  updateWishIcons(false);
  playCue(levelScene(), nameOf("ClubAction"), true);
}

bool GClientNode::receiveItem(GStaffNode* giver, int32_t itemName) {
  yvo::EventTargetGuard self(this);
  ResourceConfig* item = findResource(itemName);
  ClientWishList* chosen = chosenItemNode();
  if (!item || !chosen) return false;
  bool taken = false;
  bool restart = false;
  bool speedUp = false;
  bool forced = false;
  float money = 0.0f;
  // Boost types 2 and 3 only take effect in the states from kClientWaitingForStaff to
  // kClientItemPending.
  if ((item->clientBoostType == 2 || item->clientBoostType == 3) &&
      state_ >= kClientWaitingForStaff && state_ <= kClientItemPending) {
    speedMultiplier_ = item->servingSpeedBoost;
    // Type 3 also collects the money boosts of every pending request, clears them all and marks
    // the order as boosted. A client still waiting or wanting an item is force-restarted;
    // otherwise its animations run at double speed.
    if (item->clientBoostType == 3) {
      speedUp = true;
      money += item->moneyBoost;
      if (item->heartsBoost > 0.0f) addHearts(item->heartsBoost);
      for (uint32_t i = 0; i < itemRequests_.size(); ++i) {
        ResourceConfig* pending = findResource(itemRequests_[i].resource);
        if (pending && pending->moneyBoost > 0.0f) money += pending->moneyBoost;
      }
      itemRequests_.clear();
      currentRequest_ = -1;
      boosted_ = true;
      if (location_) location_->setState(nameOf("SpeedUpBegin"));
      if (state_ == kClientWaitingForStaff || state_ == kClientWantsItem ||
          state_ == kClientItemPending) {
        restart = true;
        forced = true;
      } else {
        setChildStateSpeed(2.0f);
      }
    }
    taken = true;
  } else {
    if (state_ == kClientItemPending) restart = true;
    if (currentRequest_ >= 0 && static_cast<uint32_t>(currentRequest_) < itemRequests_.size() &&
        itemRequests_[static_cast<uint32_t>(currentRequest_)].resource == itemName) {
      auto changed = clientsupport::makeEvent<GEventClientStateChanged>(this, kClientInactive,
                                                                        kClientItemPending);
      postToParents(changed.get());
      taken = true;
      const int32_t time = itemRequests_[static_cast<uint32_t>(currentRequest_)].time;
      const bool rotates = clientConfig_ && clientConfig_->additionalItemsRotationTime != -1;
      // With rotation, requests sharing the served request's due time are alternatives, so all of
      // them are removed together.
      if (!rotates) {
        itemRequests_.erase(static_cast<uint32_t>(currentRequest_));
      } else {
        for (uint32_t i = itemRequests_.size(); i-- > 0;) {
          if (itemRequests_[i].time == time) itemRequests_.erase(i);
        }
      }
      currentRequest_ = -1;
      rotationWarning_ = false;
    }
    // After a match, the next request already due by the wish's service progress becomes current,
    // and the restart is cancelled because the client goes straight back to wanting an item.
    if (currentRequest_ == -1) {
      for (uint32_t i = 0; i < itemRequests_.size(); ++i) {
        if (static_cast<float>(itemRequests_[i].time) <= chosen->serviceProgress) {
          currentRequest_ = static_cast<int32_t>(i);
          updateWishIcons(false);
          setClientState(kClientWantsItem);
          restart = false;
          break;
        }
      }
    }
  }
  // Type 1 items are accepted even when no request matches.
  if (!taken && item->clientBoostType == 1) taken = true;
  if (taken) {
    // Type 3 hearts and money were already counted in the boost branch.
    if (item->clientBoostType != 3) {
      if (item->heartsBoost != 0.0f) addHearts(item->heartsBoost);
      if (item->moneyBoost > 0.0f) money += item->moneyBoost;
    }
    playCue(levelScene(), item->actionCue, true);
  }
  GGameLevelScene* level = levelScene();
  if (money > 0.0f && level) {
    level->addMoney(money, 5,
                    clientsupport::offset(getPosition(), yvo::Vector3d(-5.0f, -140.0f, 0.0f)),
                    yvo::WString(u" "));
  }
  if (taken && state_ != kClientServedByStaff && state_ != kClientSelfServing && !forced) {
    // The happy reaction is held unless the item sped the service up.
    playReaction(true, !speedUp);
  }
  if (restart) {
    // The giver becomes the worker only for requests that were due at once.
    if (immediateRequest_ && giver) worker_ = giver;
    startService(forced, speedUp ? 2.0f : 1.0f);
  }
  if (taken && level) level->addChainBonus(itemName, getPosition());
  if (itemName == nameOf("FirstAid")) applyFirstAid();
  return taken;
}

void GClientNode::finishBoostedOrder() {
  // The flag is cleared before completing, so one boost completes the order at most once.
  if (!boosted_) return;
  boosted_ = false;
  ClientWishList* item = chosenItemNode();
  ResourceConfig* wanted = getWantedResource();
  if (item && wanted) completeOrder(wanted->name, chosenItem_);
}

void GClientNode::applyFirstAid() {
  yvo::EventTargetGuard self(this);
  // With hearts left, each available item before CheckOut has its name set to -1 before the next
  // wish starts; at zero hearts the whole wish tree is dropped instead.
  if (hearts_ > 0.0f) {
    ClientWishList* first = clientsupport::firstAvailableItem(wishTree_.get());
    while (first && first->name != nameOf("CheckOut")) {
      first->name = -1;
      first = clientsupport::firstAvailableItem(wishTree_.get());
    }
    nextWish();
    return;
  }
  hearts_ = 0.0f;
  dropWishTree();
  nextWish();
}

bool GClientNode::isServiceDoneAndHeld() const {
  if (heldReaction_ == -1) return false;
  ClientWishList* item = chosenItemNode();
  // With no chosen item, a held reaction alone counts as service done.
  return !item || item->serviceProgress >= static_cast<float>(totalServiceTime());
}

}  // namespace plimova
