/*
 * Moves a client through her wish tree, from choosing the next wish to being paid. The usual path
 * is nextWish, enterLocation, then the action panel or startOrder, then startService or staff
 * calls with beginStaffService, advanceService each tick, and completeOrder, which calls nextWish
 * again until no item is left and the client leaves. currentWish_ is the parent of the first
 * available item, so its children are alternatives. chosenItem_ indexes into them and otherItems_
 * lists the rest. A finished or unavailable item is marked by setting its name to -1, which the
 * lookups and pruning skip. updatePairWishes and layoutGroup walk the group chain through next_.
 */
#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "game/widgets/GShellServices.h"

// Wishes, orders and payment.

namespace plimova {

using clientsupport::nameOf;
using clientsupport::playCue;

namespace {

// The offset from the client's position where floating money text appears.
const yvo::Vector3d kMoneyTextOffset(-5.0f, -140.0f, 0.0f);

// Returns false for a null location or config and for the -1 "no resource" name.
bool providesResource(const GLocationNode* location, int32_t resource) {
  const LocationConfig* config = location ? location->getLocationConfig() : nullptr;
  if (!config || resource == -1) return false;
  for (uint32_t i = 0; i < config->providedResources.size(); ++i) {
    if (config->providedResources[i].resource == resource) return true;
  }
  return false;
}

// "AbstractDance" pairs with "Dance", "AbstractFitness" with "Fitness".
int32_t pairKind(int32_t resource) {
  if (resource == nameOf("AbstractDance")) return nameOf("Dance");
  if (resource == nameOf("AbstractFitness")) return nameOf("Fitness");
  return resource;
}

}  // namespace

// A -1 name returns null without asking the configurations.
ResourceConfig* GClientNode::findResource(int32_t name) const {
  ObjectConfigurations* objects = getObjectConfigurations();
  return objects && name != -1 ? objects->findResource(name) : nullptr;
}

// Returns null when there is no wish, nothing is chosen or the index is out of range.
ClientWishList* GClientNode::chosenItemNode() const {
  if (!currentWish_ || chosenItem_ < 0 ||
      static_cast<uint32_t>(chosenItem_) >= currentWish_->children.size()) {
    return nullptr;
  }
  return currentWish_->children[static_cast<uint32_t>(chosenItem_)].get();
}

float GClientNode::getOrderProgress() const {
  ClientWishList* item = chosenItemNode();
  return item ? item->serviceProgress : 0.0f;
}

// The queue record's own minimum is used unless the record is flagged to take it from the config.
// With neither record nor config the minimum is 0.
float GClientNode::superPadMinHearts() const {
  // A client restored without its queue record still has its kind's minimum.
  if (queueRecord_ && !queueRecord_->minHeartsFromConfig) return queueRecord_->superPadMinHearts;
  return clientConfig_ ? clientConfig_->superPadMinHearts : 0.0f;
}

// worker_ is cleared before releaseClient runs, so a release that comes back here during that call
// finds no worker and does nothing.
void GClientNode::releaseWorker() {
  if (GStaffNode* worker = worker_) {
    worker_ = nullptr;
    worker->releaseClient(this);
  }
}

void GClientNode::dropWishTree() {
  wishTree_.reset();
  currentWish_ = nullptr;
  chosenItem_ = -1;
  otherItems_.clear();
}

// An active item request comes before the chosen wish item. getOrderResource below ignores
// requests and always reports the chosen item.
ResourceConfig* GClientNode::getWantedResource() const {
  if (currentRequest_ >= 0 && static_cast<uint32_t>(currentRequest_) < itemRequests_.size()) {
    return findResource(itemRequests_[static_cast<uint32_t>(currentRequest_)].resource);
  }
  ClientWishList* item = chosenItemNode();
  return item ? findResource(item->name) : nullptr;
}

ResourceConfig* GClientNode::getOrderResource() const {
  ClientWishList* item = chosenItemNode();
  return item ? findResource(item->name) : nullptr;
}

// Uses the pair indexes when any exist. Otherwise it returns every child of the current wish that
// is not marked done with -1.
yvo::Array<int32_t> GClientNode::getWantedResources() const {
  yvo::Array<int32_t> resources;
  if (!currentWish_) return resources;
  if (pairWishIndexes_.size() != 0) {
    for (uint32_t i = 0; i < pairWishIndexes_.size(); ++i) {
      const int32_t index = pairWishIndexes_[i];
      if (index >= 0 && static_cast<uint32_t>(index) < currentWish_->children.size()) {
        resources.append(currentWish_->children[static_cast<uint32_t>(index)]->name);
      }
    }
    return resources;
  }
  for (uint32_t i = 0; i < currentWish_->children.size(); ++i) {
    if (currentWish_->children[i]->name != -1) resources.append(currentWish_->children[i]->name);
  }
  return resources;
}

// Walks the whole tree depth first, in child order, and returns the first named node other than
// the root and the chosen resource. Nodes named -1 are skipped but searched below. If nothing else
// is found it returns the chosen resource, or -1.
int32_t GClientNode::getNextWishResource() const {
  ClientWishList* chosen = chosenItemNode();
  const int32_t chosenResource = chosen ? chosen->name : -1;
  struct Walk {
    static int32_t find(const ClientWishList* node, int32_t except) {
      if (node->parent && node->name != -1 && node->name != except) return node->name;
      for (uint32_t i = 0; i < node->children.size(); ++i) {
        const int32_t found = find(node->children[i].get(), except);
        if (found != -1) return found;
      }
      return -1;
    }
  };
  const int32_t found = wishTree_ ? Walk::find(wishTree_.get(), chosenResource) : -1;
  return found != -1 ? found : chosenResource;
}

// True when any child of the current wish is a resource this location provides.
bool GClientNode::wantsServiceAt(GLocationNode* location) const {
  if (!currentWish_ || !location) return false;
  for (uint32_t i = 0; i < currentWish_->children.size(); ++i) {
    // Done items count: the location still serves what the wish was.
    const ClientWishList* item = currentWish_->children[i].get();
    if (providesResource(location, item->name)) return true;
  }
  return false;
}

// Marks every non-root node whose resource the level doesn't offer as -1 ("CheckOut" is always
// kept), then prunes. If fewer than two top-level branches remain, they are detached and the tree
// is emptied, so a single branch left also returns false.
bool GClientNode::prepareWishes(const yvo::Array<int32_t>& levelResources) {
  if (!wishTree_) return false;
  struct Walk {
    static void drop(ClientWishList* node, const yvo::Array<int32_t>& offered) {
      if (node->parent && node->name != -1 && node->name != nameOf("CheckOut")) {
        bool found = false;
        for (uint32_t i = 0; i < offered.size() && !found; ++i) found = offered[i] == node->name;
        if (!found) node->name = -1;
      }
      for (uint32_t i = 0; i < node->children.size(); ++i) drop(node->children[i].get(), offered);
    }
  };
  Walk::drop(wishTree_.get(), levelResources);
  clientsupport::pruneWishTree(wishTree_.get());
  if (wishTree_->children.size() < 2) {
    for (uint32_t i = 0; i < wishTree_->children.size(); ++i) {
      wishTree_->children[i]->parent = nullptr;
    }
    wishTree_->children.clear();
  }
  return wishTree_->children.size() != 0;
}

// Loops so that an unaffordable "SuperDance" item can be marked done and the search repeated. Each
// pass resets the choice and the service times.
void GClientNode::nextWish() {
  yvo::EventTargetGuard self(this);
  for (;;) {
    if (!clientConfig_) return;
    clientsupport::pruneWishTree(wishTree_.get());
    ClientWishList* first = clientsupport::firstAvailableItem(wishTree_.get());
    currentWish_ = first ? first->parent : nullptr;
    chosenItem_ = -1;
    otherItems_.clear();
    staffServiceTime_ = 0;
    selfServiceTime_ = 0;
    boosted_ = false;
    // With no item left the client drops her worker and any open panel, reports that she finished,
    // and leaves.
    if (!first) {
      releaseWorker();
      // A client out of patience while choosing leaves no choice behind.
      if (actionPanel_) showActionPanel(false);
      if (GGameLevelScene* level = levelScene()) {
        auto finished = clientsupport::makeEvent<GEventClientFinished>(this);
        level->onEvent(finished.get());
      }
      setClientState(kClientLeaving);
      updateWishIcons(false);
      return;
    }
    // A wish with a single alternative is chosen at once. Otherwise the choice waits for
    // enterLocation.
    if (currentWish_->children.size() == 1) chosenItem_ = 0;
    ResourceConfig* wanted = getWantedResource();
    // A wanted resource of item type 6 sends the client to checkout instead of waiting for a
    // place.
    if (wanted && wanted->itemType == 6) {
      setClientState(kClientCheckingOut);
    } else if (wanted && wanted->name == nameOf("SuperDance") &&
               hearts_ + 0.01f < superPadMinHearts()) {
      chosenItemNode()->name = -1;
      continue;
    } else {
      setClientState(kClientWaitingForPlace);
    }
    // Re-enters the current location only if it serves the new wish and will take her.
    if (location_ && wantsServiceAt(location_) && location_->canAcceptClient(this)) {
      GLocationNode* location = location_;
      enterLocation(location);
    }
    updateWishIcons(false);
    return;
  }
}

// On a move the client leaves her neighbours and her old location, then joins the new one. Every
// entry into a configured location counts a visit, and the first switches the icons to "InGame".
// Re-entering the same location skips the move but redoes the choice of item.
void GClientNode::enterLocation(GLocationNode* location) {
  yvo::EventTargetGuard self(this);
  const bool moved = location != location_;
  if (moved) {
    leaveNeighbours();
    if (walkAbilityNode_) walkAbilityNode_->setState(nameOf("AbilityInactive"));
    if (location_) {
      location_->hideIndicator(-1);
      location_->removeClient(this);
    }
    location_ = location;
    if (location_) location_->addClient(this);
  }
  if (!location_) return;
  LocationConfig* config = location_->getLocationConfig();
  if (config) {
    ++visitedCount_;
    if (visitedCount_ == 1 && iconsNode_) iconsNode_->setState(nameOf("InGame"));
  }
  refreshBodyTintFromHero();
  const int32_t matches = location_->getColorMatchCount();
  // A colour match of two or more pays matches × colorMatchBonus: 3 matches at 10 pays 30, shown
  // as "%Color% x3". Each of the three achievements gets the match count, and any that unlock are
  // posted.
  if (config && matches > 1) {
    GGameLevelScene* level = levelScene();
    if (config->colorMatchBonus > 0.0f && level) {
      yvo::WString text(u"%Color% x");
      text.append(yvo::WString(yvo::toString(matches).c_str()));
      level->addMoney(static_cast<float>(matches) * config->colorMatchBonus, 1,
                      clientsupport::offset(getPosition(), kMoneyTextOffset), text);
      for (int32_t award : {6, 7, 8}) {
        if (GShellServices::get().updateAchievement(award, matches)) {
          auto unlocked = clientsupport::makeEvent<GEventAwardUnlocked>(award);
          postToParents(unlocked.get());
        }
      }
    }
    if (config->colorMatchHeartsBonus > 0.0f) addHearts(config->colorMatchHeartsBonus);
  }

  boosted_ = false;
  chosenItem_ = -1;
  otherItems_.clear();
  if (currentWish_ && config) {
    // The location's order of provided resources decides the choice, not the wish's order. If the
    // wish holds A and B and the location lists B before A, B is chosen.
    for (uint32_t p = 0; p < config->providedResources.size() && chosenItem_ == -1; ++p) {
      for (uint32_t i = 0; i < currentWish_->children.size(); ++i) {
        if (currentWish_->children[i]->name == config->providedResources[p].resource) {
          chosenItem_ = static_cast<int32_t>(i);
          break;
        }
      }
    }
  }
  // When the location serves none of the wish items, the method returns here, leaving the
  // influence lists and icons as they were.
  if (chosenItem_ != -1) {
    for (uint32_t i = 0; i < currentWish_->children.size(); ++i) {
      if (static_cast<int32_t>(i) != chosenItem_ && currentWish_->children[i]->name != -1) {
        otherItems_.append(static_cast<int32_t>(i));
      }
    }
    additionalStaffTime_ = 0;
    ResourceConfig* wanted = getWantedResource();
    // A wanted resource with variants opens the panel. If no panel can be built (a single variant,
    // or no template), the first variant starts directly.
    if (wanted && wanted->specificResources.size() != 0) {
      actionPanelNeeded_ = true;
      showActionPanel(true);
      if (actionPanel_) {
        setClientState(kClientChoosing);
      } else {
        startFirstVariant(wanted);
      }
    } else if (wanted) {
      startOrder(wanted->name, -1);
    }
  } else {
    return;
  }
  if (!moved) {
    // Emptied lists can no longer take their indicators down at this place.
    if (talkInfluences_.size() != 0) hideIndicator("Waver");
    if (speedInfluences_.size() != 0) hideIndicator("StreetDancer");
    if (hipHopLinks_.size() != 0) hideIndicator("HipHop");
    if (tecktonikLinks_.size() != 0) hideIndicator("Tecktonik");
  }
  // All talk, speed and dance links are reset at every entry where an item was chosen.
  talkers_.clear();
  talkInfluences_.clear();
  talkRate_ = 0.0f;
  speedInfluences_.clear();
  servingSpeed_ = 1.0f;
  hipHopLinks_.clear();
  tecktonikLinks_.clear();
  updateWishIcons(false);
}

// The order's timing is looked up under the item's original name, read before a panel choice
// renames the item to the variant. Rewards and the service animation then use the variant. If no
// timing exists, the rename still stands but no service times are set.
void GClientNode::startOrder(int32_t resource, int32_t button) {
  yvo::EventTargetGuard self(this);
  staffServiceTime_ = 0;
  selfServiceTime_ = 0;
  ClientWishList* item = chosenItemNode();
  if (!item) return;
  int32_t timingResource = item->name;
  const bool panelChoice = item->name != resource;
  if (panelChoice) item->name = resource;
  itemRequests_.clear();
  speedMultiplier_ = 1.0f;
  currentRequest_ = -1;
  immediateRequest_ = false;
  actionPanelNeeded_ = false;
  const ResourceTiming* timing =
      clientConfig_ ? clientConfig_->findResourceTiming(timingResource) : nullptr;
  if (!timing) return;
  ResourceConfig* chosen = findResource(resource);
  if (panelChoice && chosen) {
    additionalStaffTime_ = chosen->miniGameServedByStaffTime;
    orderHeartsBonus_ =
        button == rightButton_ ? chosen->miniGameHeartsBoost : chosen->miniGameHeartsBoostFail;
    rightButton_ = -1;
  }
  staffServiceTime_ = timing->servedByStaffTime;
  selfServiceTime_ = timing->servedBySelfTime;
  // Item requests are drawn only for orders with self-service time, which may set
  // immediateRequest_ and end the setup early below.
  if (selfServiceTime_ > 0) drawItemRequests(chosen, item);
  if (!location_ || !location_->isMiniGamePlace()) {
    // Outside a mini-game place, an order with no staff time gives its hearts at once and goes
    // straight to self service.
    if (staffServiceTime_ == 0) {
      if (chosen) addHearts(chosen->heartsBoost);
      startService(false, 1.0f);
      return;
    }
    if (immediateRequest_ && checkRequestDue(-1, -1)) return;
  }
  setClientState(kClientAtLocation);
}

// Starts the first variant as if its button had been clicked.
void GClientNode::startFirstVariant(ResourceConfig* wanted) {
  if (!wanted || wanted->specificResources.size() == 0) return;
  // No button could be the wrong one: the only choice counts as the right one.
  rightButton_ = 0;
  startOrder(wanted->specificResources[0], 0);
}

// Unless forced, starts only from the waiting, choosing, at-location, on-hold and item states.
// With no assigned worker the client serves herself and walks to the mount point. With a worker
// she waits for staff, and the worker is told to serve her now.
void GClientNode::startService(bool force, float animationSpeed) {
  yvo::EventTargetGuard self(this);
  if (!force && state_ != kClientWaitingForPlace && state_ != kClientChoosing &&
      state_ != kClientAtLocation && state_ != kClientOrderOnHold && state_ != kClientWantsItem &&
      state_ != kClientItemPending) {
    return;
  }
  actionPanelNeeded_ = false;
  ResourceConfig* wanted = getWantedResource();
  if (wanted && clientConfig_ && clientConfig_->findResourceTiming(wanted->name)) {
    startServiceAnimation(wanted, animationSpeed);
    if (location_) location_->playAction(0);
  }
  if (!worker_) {
    setClientState(kClientSelfServing);
    moveToMountPoint();
  } else {
    setClientState(kClientWaitingForStaff);
    worker_->serveClientNow(this);
  }
  addHearts(0.0f);
  updateWishIcons(false);
}

// A null worker keeps any earlier call target. An at-location client starts waiting for staff, and
// a client who wants an item starts waiting for it. Other states only refresh the icons.
void GClientNode::callWorker(GStaffNode* worker) {
  if (worker) workerToCall_ = worker;
  if (state_ == kClientAtLocation) {
    actionPanelNeeded_ = false;
    setClientState(kClientWaitingForStaff);
  } else if (state_ == kClientWantsItem) {
    actionPanelNeeded_ = false;
    setClientState(kClientItemPending);
  }
  updateWishIcons(false);
}

// Works only while waiting for staff, and only for the worker who was called or is assigned. The
// client returns to waiting at her location.
void GClientNode::callOff(GStaffNode* worker) {
  if (worker == nullptr || state_ != kClientWaitingForStaff) return;
  if (workerToCall_ != worker && worker_ != worker) return;
  workerToCall_ = nullptr;
  if (worker_ == worker) worker_ = nullptr;
  setClientState(kClientAtLocation);
  updateWishIcons(false);
}

// Only a client who is waiting for staff starts staff service, and she loses any panel hearts
// bonus. The pending call is cleared in every state.
void GClientNode::beginStaffService(GStaffNode* worker) {
  yvo::EventTargetGuard self(this);
  workerToCall_ = nullptr;
  if (state_ == kClientWaitingForStaff) {
    orderHeartsBonus_ = 0.0f;
    worker_ = worker;
    setClientState(kClientServedByStaff);
    if (ResourceConfig* wanted = getWantedResource()) {
      startServiceAnimation(wanted, 1.0f);
      if (location_) location_->playAction(0);
    }
  }
  updateWishIcons(false);
}

// A "Dance" action uses the dance stored by the panel once, otherwise a random one. While a
// reaction is held, the animation and cue are stored as pending instead of played. A resource with
// no animation plays only its cue.
void GClientNode::startServiceAnimation(ResourceConfig* resource, float speed) {
  if (!resource) return;
  int32_t animation = resource->actionAnimationName;
  if (animation == nameOf("Dance")) {
    if (danceAnimation_ != -1) {
      animation = danceAnimation_;
      danceAnimation_ = -1;
    } else {
      yvo::String name("Dance");
      // 1 + r % 3 always names "Dance1", "Dance2" or "Dance3".
      name.append(static_cast<int32_t>(1 + clientsupport::sharedRandom().nextUInt() % 3));
      animation = yvo::NameRegistry::intern(name);
    }
  }
  ClientWishList* item = chosenItemNode();
  if (resource->name == nameOf("AbstractDance") && item && item->serviceProgress == 0.0f) {
    playCue(levelScene(), nameOf("HeroServingStarted"), true);
  }
  serviceAnimation_ = animation;
  if (animation == -1) {
    playCue(levelScene(), resource->actionCue, true);
    return;
  }
  if (heldReaction_ == -1) {
    pendingAnimation_ = -1;
    playAnimation(animation);
    setChildStateSpeed(speed);
    playCue(levelScene(), resource->actionCue, true);
  } else {
    pendingAnimation_ = animation;
    pendingCue_ = resource->actionCue;
  }
}

// Each tick adds elapsed × servingSpeed_ × servingMul × speedMultiplier_: 16 ms at 1.5 speed and 2
// mul gives 48. Nothing is added while a reaction is held. Staff service ends at staffServiceTime_
// and the client then serves herself. The order completes at totalServiceTime().
void GClientNode::advanceService(uint32_t elapsed) {
  ClientWishList* item = chosenItemNode();
  if (!item) return;
  float step = static_cast<float>(elapsed) * servingSpeed_;
  if (location_ && location_->getLocationConfig()) {
    step = location_->getLocationConfig()->servingMul * step;
  }
  if (heldReaction_ == -1) item->serviceProgress = item->serviceProgress + speedMultiplier_ * step;
  ResourceConfig* resource = findResource(item->name);
  if (resource && heldReaction_ == -1) {
    const float progress = item->serviceProgress;
    if (checkRequestDue(yvo::saturateToInt(progress), item->name)) {
      // The request icon needs its image now: the per-tick refresh keeps images.
      updateWishIcons(false);
      return;
    }
    if (state_ == kClientServedByStaff) {
      if (progress >= static_cast<float>(staffServiceTime_)) {
        releaseWorker();
        setClientState(kClientSelfServing);
      } else if (worker_ && staffServiceTime_ > 0) {
        // The worker is shown the fraction of the staff phase done: progress 300 of 1200 shows
        // 0.25.
        worker_->showProgress(progress / static_cast<float>(staffServiceTime_));
      }
    } else if (state_ == kClientSelfServing) {
      if (progress >= static_cast<float>(totalServiceTime())) {
        completeOrder(resource->name, chosenItem_);
      } else if (talkers_.size() != 0) {
        if (location_) location_->startResourceAction(item->name);
        setClientState(kClientOrderOnHold);
        playIdleAnimation();
      }
    }
  }
  // The tick refresh keeps images, so textures are not reloaded every frame.
  updateWishIcons(true);
}

// The item's name is read for the completion event before it is cleared to -1. Pay is moneyMul ×
// moneyBoost × quality, rounded half up into purse_: 1.5 × 4 × 0.9 = 5.4 adds 5. nextWish runs
// last and moves the client on.
void GClientNode::completeOrder(int32_t resource, int32_t itemIndex) {
  yvo::EventTargetGuard self(this);
  releaseWorker();
  ClientWishList* item = currentWish_ && itemIndex >= 0 &&
                                 static_cast<uint32_t>(itemIndex) < currentWish_->children.size()
                             ? currentWish_->children[static_cast<uint32_t>(itemIndex)].get()
                             : nullptr;
  const int32_t itemResource = item ? item->name : resource;
  if (location_) {
    location_->setState(nameOf("SpeedUpEnd"));
    location_->startResourceAction(resource);
    location_->rollDirt();
  }
  auto completed = clientsupport::makeEvent<GEventOrderCompleted>(this, itemResource);
  postToParents(completed.get());
  ResourceConfig* config = findResource(resource);
  const float moneyMul =
      location_ && location_->getLocationConfig() ? location_->getLocationConfig()->moneyMul : 1.0f;
  const float quality = location_ ? location_->getServiceQuality() : 1.0f;
  const float p = moneyMul * (config ? config->moneyBoost : 0.0f) * quality;
  purse_ = purse_ + std::floor(p + 0.5f);
  if (item) item->name = -1;
  nextWish();
}

// Position and hearts are read before completeOrder, so the completion and the next wish cannot
// change them. The purse already includes the checkout's own moneyBoost.
void GClientNode::checkOut() {
  yvo::EventTargetGuard self(this);
  if (state_ != kClientCheckingOut) return;
  ResourceConfig* wanted = getWantedResource();
  if (!wanted || chosenItem_ == -1) return;
  const yvo::Vector3d position = clientsupport::offset(getPosition(), kMoneyTextOffset);
  const float hearts = hearts_;
  completeOrder(wanted->name, chosenItem_);
  GGameLevelScene* level = levelScene();
  if (!level) return;
  // Whole hearts taken in floats: read hearts far out of range must not overflow.
  const float paid = std::floor(purse_ / 5.0f * (std::trunc(hearts) + 1.0f) + 0.5f);
  level->addMoney(paid, 0, position, yvo::WString(u" "));
  level->addChainBonus(nameOf("CheckOut"), position);
}

// For a group leader with no preview location, keeps each live wish item whose pair kind every
// follower's current wish also holds alive. "AbstractDance" matches "Dance". Then refreshes the
// icons and hearts of the whole chain.
void GClientNode::updatePairWishes() {
  pairWishIndexes_.clear();
  if (next_ && !previewLocation_ && currentWish_) {
    for (uint32_t i = 0; i < currentWish_->children.size(); ++i) {
      const int32_t kind = pairKind(currentWish_->children[i]->name);
      if (currentWish_->children[i]->name == -1) continue;
      bool shared = true;
      for (GClientNode* c = next_; c && shared; c = c->next_) {
        bool offers = false;
        if (ClientWishList* wish = c->currentWish_) {
          for (uint32_t j = 0; j < wish->children.size() && !offers; ++j) {
            offers = wish->children[j]->name != -1 && pairKind(wish->children[j]->name) == kind;
          }
        }
        shared = offers;
      }
      if (shared) pairWishIndexes_.append(static_cast<int32_t>(i));
    }
  }
  for (GClientNode* c = this; c; c = c->next_) {
    c->updateWishIcons(false);
    c->updateHeartIcons();
  }
}

// Places each follower 25, 14 and 10 further along than the one before: a leader at (100,200,0)
// puts followers at (125,214,10) and (150,228,20). Each follower then recomputes its own pairs,
// which also refreshes everyone behind it.
void GClientNode::layoutGroup() {
  updatePairWishes();
  GClientNode* previous = this;
  for (GClientNode* c = next_; c; c = c->next_) {
    const yvo::Vector3d& at = previous->getPosition();
    c->setPosition(yvo::Vector3d(at.x + 25.0f, at.y + 14.0f, at.z + 10.0f));
    c->updatePairWishes();
    previous = c;
  }
}

}  // namespace plimova
