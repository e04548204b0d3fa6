/*
 * Routes the level scene's engine and game events to their handlers and keeps the day's
 * bookkeeping in step with them. The derived message map sends transitions, pointer notifications
 * and game events to the On handlers through onEvent. Client and order events drive
 * updateWaveTriggers unless a tutorial is active, and refresh item highlights from the hero's
 * hands. Finished clients adjust the served, lost and hearts totals and are cleared from their
 * wave's arrival slot. resetLevel empties locations and characters and zeroes counters and money,
 * while the look-ups search the locations, staff and characters group.
 */
#include <cmath>

#include "engine/audio/CSoundCue.h"
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ProvidedResource.h"
#include "game/level/ResourceConfig.h"
#include "game/level/SaturatingCount.h"
#include "game/widgets/GShellServices.h"

namespace plimova {

namespace {

// Interns a C string in the name registry, giving the integer id that node names, states and cues
// are compared or looked up by.
int32_t internName(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

// Scene kind that OnTransitionEnd tests the scene being left against with isKindOf.
constexpr int32_t kMiniGameSceneKind = 1142;
// Achievement id used both for the updateAchievement call and for the award event of a five-heart
// order.
constexpr int32_t kAwardPerfectClient = 13;

}  // namespace

// Message map.

const yvo::MessageMap& GGameLevelScene::getMessageMap() {
  // The map is built once, on the first call, as the ControlNode map extended by these entries;
  // later calls return the same object.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeSceneTransitionBegin,
                            OnTransitionBegin),
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeSceneTransitionEnd, OnTransitionEnd),
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeHoverInNotify, OnHoverInNotify),
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeHoverOutNotify, OnHoverOutNotify),
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeFocusInNotify, OnFocusInNotify),
          YVO_MESSAGE_ENTRY(GGameLevelScene, yvo::CEventNodeFocusOutNotify, OnFocusOutNotify),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventClientPicked, OnClientPicked),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventObjectClicked, OnObjectClicked),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventClientStateChanged, OnClientStateChanged),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventLocationStateChanged, OnLocationStateChanged),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventOrderCompleted, OnOrderCompleted),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventClientFinished, OnClientFinished),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventStaffItemsChanged, OnStaffItemsChanged),
          YVO_MESSAGE_ENTRY(GGameLevelScene, GEventStopDayClock, OnStopDayClock),
      });
  return *map;
}

bool GGameLevelScene::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

// Acts only on transitions into this scene; on a forward one the pad pairs are rebuilt before it
// shows.
bool GGameLevelScene::OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (event->toScene != this) return false;
  if (event->forward) rebuildPadPairs();
  return true;
}

bool GGameLevelScene::OnTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  // For a transition not into this scene the result is true only when this scene is the one being
  // left.
  if (event->toScene != this) return event->fromScene == this;
  // Coming back from a mini-game scene resumes the oldest deferred pick, the one at index 0; only
  // one is taken per transition end, and the rest wait for later ones.
  if (!event->forward && event->fromScene != nullptr &&
      event->fromScene->isKindOf(kMiniGameSceneKind) && !deferredPicks_.empty()) {
    // The reference is taken before erase so the client stays alive through the checks and the
    // pick below.
    yvo::RefPointer<GClientNode> client = deferredPicks_[0];
    deferredPicks_.erase(0);
    // A client that left the level in the meantime is held only by this list.
    if (client->getParent() != nullptr &&
        (client->getState() == kClientAtLocation || client->getState() == kClientWantsItem)) {
      // Reached only for a client still attached to a parent and in one of the two states above;
      // any other deferred client is dropped without a pick.
      pickClient(client.get(), client.get(), true);
    }
  }
  return true;
}

// The click, hover and focus handlers take no action and return false for every event.
bool GGameLevelScene::OnNodeClicked(yvo::CEventNodeClicked*) {
  return false;
}
bool GGameLevelScene::OnHoverInNotify(yvo::CEventNodeHoverInNotify*) {
  return false;
}
bool GGameLevelScene::OnHoverOutNotify(yvo::CEventNodeHoverOutNotify*) {
  return false;
}
bool GGameLevelScene::OnFocusInNotify(yvo::CEventNodeFocusInNotify*) {
  return false;
}
bool GGameLevelScene::OnFocusOutNotify(yvo::CEventNodeFocusOutNotify*) {
  return false;
}

bool GGameLevelScene::OnStopDayClock(GEventStopDayClock* event) {
  dayClockStopped_ = event->stopped;
  return true;
}

// Game events of the level's objects.

bool GGameLevelScene::OnClientStateChanged(GEventClientStateChanged* event) {
  // A state change without a client is consumed with no effect.
  GClientNode* client = event->client;
  if (client == nullptr) return true;
  // Only the first matching branch runs, so a move into kClientWantsItem takes this branch even
  // when it comes from kClientItemPending. The three wave-trigger calls differ only in their flags
  // and are all skipped during a tutorial.
  if (event->newState == kClientWantsItem) {
    if (!tutorialActive_) updateWaveTriggers(client, false, false, true);
    yvo::Array<int32_t> hands;
    // Without a hero the list stays empty, so the highlight is worked out against empty hands.
    if (hero_ != nullptr) hands = hero_->getHands();
    client->updateItemHighlight(hands);
  } else if (event->oldState == kClientItemPending) {
    if (!tutorialActive_) updateWaveTriggers(client, false, true, true);
  } else if (event->oldState == kClientWaitingForPlace) {
    if (!tutorialActive_) updateWaveTriggers(client, false, false, false);
  } else if (event->oldState == kClientChoosing && event->newState == kClientAtLocation) {
    // A client that finished choosing and reached its location asks the staff at once.
    askStaff(client, true);
  }
  // Runs after any branch, so a client entering kClientLeaving leaves its neighbours whatever its
  // old state was.
  if (event->newState == kClientLeaving) client->leaveNeighbours();
  return true;
}

bool GGameLevelScene::OnOrderCompleted(GEventOrderCompleted* event) {
  // During a tutorial, or for an event without a client, nothing is updated.
  if (tutorialActive_ || event->client == nullptr) return false;
  updateWaveTriggers(event->client, false, true, false);
  // The hearts must be exactly 5.0, and the award event goes out only when updateAchievement
  // returns true for the increment of one.
  if (event->client->getHearts() == 5.0f &&
      GShellServices::get().updateAchievement(kAwardPerfectClient, 1)) {
    sendAward(kAwardPerfectClient);
  }
  return false;
}

bool GGameLevelScene::OnClientFinished(GEventClientFinished* event) {
  GClientNode* client = event->client;
  if (client != nullptr) {
    // Any positive rating counts the client as served and adds its hearts rounded up, so 3.2
    // hearts adds 4 to levelHearts_; zero or less counts it as lost.
    const float hearts = client->getHearts();
    if (hearts > 0.0f) {
      servedClients_ = saturatingAdd(servedClients_, 1);
      levelHearts_ += std::ceil(hearts);
    } else {
      lostClients_ = saturatingAdd(lostClients_, 1);
    }
    // A tutorial skips the wave bookkeeping but still keeps the totals above.
    if (!tutorialActive_) {
      // Only the first slot holding this client is cleared, and it is set to null rather than
      // removed so positions keep matching the wave's tracked names; the save writes None there.
      bool found = false;
      for (ClientWave& wave : waves_) {
        for (GClientNode*& arrived : wave.arrivedClients) {
          if (arrived == client) {
            arrived = nullptr;
            found = true;
            break;
          }
        }
        if (found) break;
      }
      updateWaveTriggers(client, false, true, false);
    }
  }
  // Posted for every finished event, including one with no client and one during a tutorial.
  auto changed = yvo::RefPointer<GEventMoneyChanged>::adopt(new GEventMoneyChanged());
  postEventToParent(yvo::kDispatchSelfThenParent, changed.get());
  return false;
}

bool GGameLevelScene::OnStaffItemsChanged(GEventStaffItemsChanged*) {
  if (charactersNode_ == nullptr) return true;
  yvo::Array<int32_t> hands;
  if (hero_ != nullptr) hands = hero_->getHands();
  // Each child that is a client at a configured location gets both its highlight and its body tint
  // recomputed from the same hands; other children are skipped.
  for (uint32_t i = 0; i < charactersNode_->getChildCount(); ++i) {
    auto* client = yvo::kind_cast<GClientNode>(charactersNode_->getChild(i));
    if (client == nullptr || client->getLocation() == nullptr ||
        client->getLocation()->getLocationConfig() == nullptr) {
      continue;
    }
    client->updateItemHighlight(hands);
    client->updateBodyTint(hands);
  }
  return true;
}

// Life cycle.

void GGameLevelScene::resetLevel(bool firstStart) {
  // A first start leaves restarted_ as it was; nothing here clears it.
  if (!firstStart) restarted_ = true;
  // Every location and queue or masseur place is emptied, and locations also lose their hero,
  // staff and colour.
  for (GLocationNode* location : locations_) {
    location->OnEmptied();
    location->setHero(nullptr);
    location->setStaff(nullptr);
    location->setColor(0);
  }
  for (GLocationNode* place : queuePlaces_) place->OnEmptied();
  for (GLocationNode* place : masseurPlaces_) place->OnEmptied();
  if (charactersNode_ != nullptr) {
    // hero_ and staff_ are cleared together with the group's children, and only when the group
    // exists.
    charactersNode_->destroyChildren();
    hero_ = nullptr;
    staff_.clear();
  }
  dayOver_ = false;
  resultPosted_ = false;
  stars_ = 0;
  servedClients_ = 0;
  lostClients_ = 0;
  // Displayed and real money are both zeroed, so the counter starts settled and updateMoneyCounter
  // posts nothing.
  for (int32_t slot = 0; slot < kMoneySlotCount; ++slot) {
    displayedMoney_[slot] = 0.0f;
    realMoney_[slot] = 0.0f;
  }
  levelHearts_ = 0.0f;
  dayClock_ = 0;
  heldClient_ = nullptr;
  primaryClient_ = nullptr;
  deferredPicks_.clear();
  // With no chain type, the next item addChainBonus sees starts a fresh chain of size one.
  chainType_ = -1;
  chainSize_ = 0;
  // The background returns to Opened; readSaveData sets Closed for a day already over.
  if (background_ != nullptr) background_->setState(internName("Opened"));
  if (effectsHolder_ != nullptr) effectsHolder_->destroyChildren();
  // Waiting delayed credits are dropped, so none scheduled before the reset is paid afterwards.
  delayedMessages_.clear();
}

// Modes 0 and 1 switch the environment buttons and character hit testing: 1 shows and enables
// them, 0 hides them after rebuilding the pad pairs and also hides the background part. Any other
// mode only records the value and checks the scheduler.
void GGameLevelScene::setPaused(int32_t mode) {
  pauseMode_ = mode;
  if (mode == 0) rebuildPadPairs();
  if (mode == 0 || mode == 1) {
    const bool shop = mode == 1;
    if (envButtons_ != nullptr) {
      envButtons_->setVisible(shop);
      envButtons_->setEnabled(shop);
    }
    if (charactersNode_ != nullptr) {
      for (uint32_t i = 0; i < charactersNode_->getChildCount(); ++i) {
        charactersNode_->getChild(i)->setCanBeHit(shop);
      }
    }
    if (mode == 0 && backgroundPart_ != nullptr) backgroundPart_->setVisible(false);
  }
  // The scene's scheduler is attached only when the timed callback is not already on it, so
  // repeated calls do not attach twice.
  yvo::IScheduler* scheduler = SceneNode::getScheduler();
  if (ITimedCallback::getScheduler() != scheduler) attach(scheduler);
}

// Look-ups.

yvo::Array<GLocationNode*> GGameLevelScene::findAppearLocations(int32_t name) const {
  yvo::Array<GLocationNode*> found;
  // An empty list comes back when the scene has no child named AppearLocations.
  yvo::BaseNode* appear = findChildByName(internName("AppearLocations"), 1);
  if (appear == nullptr) return found;
  for (uint32_t i = 0; i < appear->getChildCount(); ++i) {
    auto* location = yvo::kind_cast<GLocationNode>(appear->getChild(i));
    // A name of -1 matches every location; children that are not locations are skipped.
    if (location != nullptr && (name == -1 || location->getName() == name)) {
      found.append(location);
    }
  }
  return found;
}

GClientNode* GGameLevelScene::findClient(int32_t name) const {
  if (charactersNode_ == nullptr) return nullptr;
  // The kind cast gives null when the named child is not a client.
  return yvo::kind_cast<GClientNode>(charactersNode_->findChildByName(name, 1));
}

GStaffNode* GGameLevelScene::findStaff(int32_t name) const {
  // The hero is checked first, so it wins over a worker with the same name.
  if (hero_ != nullptr && hero_->getName() == name) return hero_;
  for (GStaffNode* worker : staff_) {
    if (worker->getName() == name) return worker;
  }
  return nullptr;
}

namespace {

// True when the location's configuration lists the resource as provided; a location without
// configuration provides nothing.
bool provides(const GLocationNode* location, int32_t resource) {
  const LocationConfig* config = location->getLocationConfig();
  if (config == nullptr) return false;
  for (const ProvidedResource& provided : config->providedResources) {
    if (provided.resource == resource) return true;
  }
  return false;
}

}  // namespace

GLocationNode* GGameLevelScene::findLocationOfferingItem(const ResourceConfig* resource) const {
  if (resource == nullptr) return nullptr;
  // A converted item is only offered while its source is; the depth bound keeps a
  // configuration whose conversions loop from recursing forever.
  const ResourceConfig* current = resource;
  // Each conversion step needs its source provided somewhere: for C made from B and B from A, B
  // and then A must be provided, and the walk stops at A, whose convertsFrom is -1. Reaching depth
  // 33 or lacking the configuration set gives null.
  for (int32_t depth = 0; current != nullptr && current->convertsFrom != -1; ++depth) {
    if (depth > 32 || objectConfigurations_ == nullptr) return nullptr;
    const ResourceConfig* source = objectConfigurations_->findResource(current->convertsFrom);
    if (source == nullptr) return nullptr;
    bool offered = false;
    for (const GLocationNode* location : locations_) {
      if (provides(location, source->name)) {
        offered = true;
        break;
      }
    }
    if (!offered) return nullptr;
    current = source;
  }
  // Once the chain checks out, the first location in locations_ that provides the item itself is
  // returned, or null.
  for (GLocationNode* location : locations_) {
    if (provides(location, resource->name)) return location;
  }
  return nullptr;
}

// Unlike findLocationOfferingItem, this asks each location's hasResource and follows no
// conversions; the first match in locations_ wins.
GLocationNode* GGameLevelScene::findLocationWithResource(const ResourceConfig* resource) const {
  if (resource == nullptr) return nullptr;
  for (GLocationNode* location : locations_) {
    if (location->hasResource(resource->name)) return location;
  }
  return nullptr;
}

// Helpers.

yvo::CSoundCuePlayer* GGameLevelScene::getCuePlayer() const {
  // The scene's own player is preferred, then the device's, and null comes back when there is no
  // device.
  if (cuePlayer_ != nullptr) return cuePlayer_;
  yvo::CYVODevice* device = yvo::getDevice();
  return device != nullptr ? device->getSoundCuePlayer() : nullptr;
}

yvo::CSoundCue* GGameLevelScene::playCue(const char* name, bool onlyIfNotPlaying) {
  yvo::CSoundCuePlayer* player = getCuePlayer();
  if (player == nullptr) return nullptr;
  return player->playCue(internName(name), onlyIfNotPlaying, 0);
}

void GGameLevelScene::sendAward(int32_t award) {
  auto event = yvo::RefPointer<GEventAwardUnlocked>::adopt(new GEventAwardUnlocked(award));
  sendToParent(yvo::kDispatchSelfThenParent, event.get());
}

}  // namespace plimova
