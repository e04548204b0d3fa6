/*
 * Manages the worker's queue of visits, whose front entry is always the place it is heading to or
 * working at. queueLocation appends and may reorder the queue, starting a walk when the worker is
 * idle. The end of a walk reaches OnArrived, which either serves a client or acts at the location.
 * finishVisit pops the front, sets the worker idle and walks on; once the queue is empty,
 * returnHome_ is set. Whenever visits leave the queue, clients waiting for this worker at places
 * it no longer plans to visit are called off. serveClientNow, releaseClient and collectGarbage act
 * only while staffState_ is kStaffWorking.
 */
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/ResourceConfig.h"

// The worker's queue of visits: planning, walking there, and what it does on arrival.

namespace plimova {

using clientsupport::nameOf;

// While the worker walks to or works at an earlier visit, the new one just waits in the queue;
// only an idle worker sets off at once.
void GStaffNode::queueLocation(GLocationNode* location, int32_t target, int32_t action) {
  yvo::EventTargetGuard self(this);
  if (visits_.empty() && staffState_ == kStaffWalking) {
    // The walk home ends here; the new visit sets off from where the worker stands.
    clearPath();
    staffState_ = kStaffIdle;
  }
  StaffVisit visit;
  visit.location = location;
  visit.target = target;
  visit.action = action;
  visits_.append(visit);
  optimizeQueue();
  OnVisitDone(nullptr);
  if (staffState_ == kStaffIdle) walkToNextLocation();
}

// The front visit, which the worker is heading to or working at, is never dropped here; with fewer
// than two visits nothing happens.
void GStaffNode::dropLastQueued() {
  if (visits_.size() < 2) return;
  yvo::Array<StaffVisit> dropped;
  dropped.append(visits_[visits_.size() - 1]);
  visits_.erase(visits_.size() - 1);
  callOffDropped(dropped);
}

// The copy is taken before clearing so that plansVisitTo sees an empty queue and every dropped
// place's waiting clients are called off.
void GStaffNode::clearQueue() {
  const yvo::Array<StaffVisit> dropped = visits_;
  visits_.clear();
  callOffDropped(dropped);
}

// An index out of range is ignored.
void GStaffNode::removeVisit(int32_t index) {
  if (index >= 0 && static_cast<uint32_t>(index) < visits_.size()) {
    yvo::Array<StaffVisit> dropped;
    dropped.append(visits_[static_cast<uint32_t>(index)]);
    visits_.erase(static_cast<uint32_t>(index));
    callOffDropped(dropped);
  }
}

bool GStaffNode::plansVisitTo(const GLocationNode* location) const {
  for (const StaffVisit& visit : visits_) {
    if (visit.location == location) return true;
  }
  return false;
}

// A place still in the queue keeps its clients. The clients are first copied, each with a
// reference, because callOff may change the location's list while the loop runs.
void GStaffNode::callOffDropped(const yvo::Array<StaffVisit>& dropped) {
  for (const StaffVisit& visit : dropped) {
    // Any visit to the place serves whoever waits there for this worker.
    if (visit.location == nullptr || plansVisitTo(visit.location)) continue;
    yvo::Array<yvo::RefPointer<GClientNode>> clients;
    for (GClientNode* client : visit.location->getClients()) {
      clients.append(yvo::RefPointer<GClientNode>::retain(client));
    }
    for (const yvo::RefPointer<GClientNode>& client : clients) client->callOff(this);
  }
}

// Acts only on exactly four visits in the pattern item, serve, item, serve, with all hands empty,
// and where the two item visits are the same place or both water or towel places. It swaps the
// middle two so both items are fetched in one trip. Example: [towel/Item, A/Serve, towel/Item,
// B/Serve] becomes [towel, towel, A, B].
void GStaffNode::optimizeQueue() {
  if (visits_.size() != 4) return;
  for (int32_t hand : hands_) {
    if (hand != -1) return;
  }
  const StaffVisit& first = visits_[0];
  const StaffVisit& third = visits_[2];
  const bool samePlace = first.location == third.location;
  const bool bothFetch = isWaterOrTowelPlace(first.location) && isWaterOrTowelPlace(third.location);
  if (!samePlace && !bothFetch) return;
  if (first.action != kStaffActionItem || third.action != kStaffActionItem ||
      visits_[1].action != kStaffActionServe || visits_[3].action != kStaffActionServe) {
    return;
  }
  const StaffVisit second = visits_[1];
  visits_[1] = visits_[2];
  visits_[2] = second;
}

// Only the front visit is checked for a heroine takeover; the visit behind it is walked to without
// that check. The goal is the location's position plus its staff mount offset: a location at (100,
// 200) with mount (-20, 30) gives (80, 230).
void GStaffNode::walkToNextLocation() {
  // A visit read from the save data whose place was never read has nowhere to go.
  while (!visits_.empty() && visits_[0].location == nullptr) visits_.erase(0);
  if (visits_.empty()) return;
  GLocationNode* location = visits_[0].location;
  if (location->getHero() != nullptr && visits_[0].target != -1) {
    GClientNode* client = location->findClientByName(visits_[0].target);
    if (client != nullptr && client->getState() > kClientWaitingForStaff) {
      // The heroine has taken the client over.
      visits_.erase(0);
      while (!visits_.empty() && visits_[0].location == nullptr) visits_.erase(0);
      if (visits_.empty()) return;
      location = visits_[0].location;
    }
  }
  setLocation(location);
  const yvo::Vector2d& mount = location->getStaffMountPoint();
  const yvo::Vector3d& at = location->getPosition();
  walkTo(clientsupport::planar(getPosition()), yvo::Vector2d(at.x + mount.x, at.y + mount.y),
         false);
}

// The visit's target client is tried first, then the rest in list order, until one call reports
// done. finish is true when that call started no lasting work, so the visit ends at once; a
// started service keeps the visit until the client is released. If neither a client nor the
// location took any action, the whole queue is dropped and finishVisit only sets the worker idle.
void GStaffNode::OnArrived() {
  yvo::EventTargetGuard self(this);
  bool done = false;
  bool finish = false;
  if (!visits_.empty() && visits_[0].location != nullptr) {
    GLocationNode* location = visits_[0].location;
    // The clients are held apart from the place's list: serving may move them off it.
    yvo::Array<yvo::RefPointer<GClientNode>> candidates;
    GClientNode* target =
        visits_[0].target != -1 ? location->findClientByName(visits_[0].target) : nullptr;
    if (target != nullptr) candidates.append(yvo::RefPointer<GClientNode>::retain(target));
    for (GClientNode* client : location->getClients()) {
      if (client != target) candidates.append(yvo::RefPointer<GClientNode>::retain(client));
    }
    for (const yvo::RefPointer<GClientNode>& candidate : candidates) {
      finish = !serveClient(candidate.get(), done, true);
      if (done) break;
    }
    if (!done) finish = !actAtLocation(done);
  }
  if (!done) clearQueue();
  if (finish) finishVisit();
  refreshCarriedIcons();
}

// Pops the front visit and reports its location. In this class OnVisitDone sets returnHome_ when
// the queue is now empty. The worker then goes idle and walks on to the next visit, if any.
void GStaffNode::finishVisit() {
  yvo::EventTargetGuard self(this);
  if (!visits_.empty()) {
    yvo::Array<StaffVisit> done;
    done.append(visits_[0]);
    visits_.erase(0);
    OnVisitDone(done[0].location);
    // A visit can end without serving a client who called for it (a hand-over came first).
    callOffDropped(done);
  }
  setStaffState(kStaffIdle);
  walkToNextLocation();
}

void GStaffNode::OnVisitDone(GLocationNode*) {
  if (visits_.empty()) returnHome_ = true;
}

// If the client took nothing from this worker, every remaining visit is dropped.
void GStaffNode::serveClientNow(GClientNode* client) {
  if (staffState_ != kStaffWorking || client == nullptr) return;
  bool done = false;
  serveClient(client, done, false);
  if (!done) clearQueue();
}

// Hides the progress pie and runs the release hook before moving on to the next visit.
void GStaffNode::releaseClient(GClientNode* client) {
  if (staffState_ != kStaffWorking) return;
  yvo::EventTargetGuard self(this);
  showProgress(-1.0f);
  OnClientReleased(client);
  finishVisit();
}

// Returns true only when a lasting service starts and the worker switches to working; hand-overs
// and checkouts return false. done tells the caller whether anything happened. Boost items, those
// with clientBoostType 2 or 3, are offered before the client's own wish, but only to clients in
// states kClientWaitingForStaff through kClientItemPending.
bool GStaffNode::serveClient(GClientNode* client, bool& done, bool onArrival) {
  done = false;
  if (client == nullptr || client->getState() == kClientLeaving) return false;
  done = true;
  if (client->isServiceDoneAndHeld()) {
    const int32_t next = client->getNextWishResource();
    if (next == nameOf("CheckOut") || next == nameOf("SuperDance")) client->releaseHeldReaction();
  }
  if (onArrival) client->finishBoostedOrder();
  for (uint32_t h = 0; h < hands_.size(); ++h) {
    const ResourceConfig* item = findResource(hands_[h]);
    if (item == nullptr || (item->clientBoostType != 2 && item->clientBoostType != 3)) continue;
    const int32_t state = client->getState();
    if (state < kClientWaitingForStaff || state > kClientItemPending) continue;
    if (client->receiveItem(this, hands_[h])) {
      hands_[h] = -1;
      refreshCarriedIcons();
      sendItemsChanged();
      return false;
    }
  }
  const ResourceConfig* wanted = client->getWantedResource();
  const int32_t want = wanted != nullptr ? wanted->name : -1;
  switch (client->getState()) {
    case kClientWaitingForStaff: {
      const bool called = client->getWorkerToCall() == this || client->getWorker() == this;
      // Serves only a client that called for, or is assigned to, this worker, and only a wish this
      // worker's configuration provides.
      if (!called || want == -1 || !provides(want)) break;
      showServiceIcon(client, want);
      client->addHearts(client->getOrderHeartsBonus());
      client->beginStaffService(this);
      setStaffState(kStaffWorking);
      // A wish whose action animation name is -1 leaves the current animation running.
      if (wanted->actionAnimationName != -1) setState(wanted->actionAnimationName);
      return true;
    }
    case kClientWantsItem:
    case kClientItemPending:
      if (want == -1) break;
      for (uint32_t h = 0; h < hands_.size(); ++h) {
        if (hands_[h] != want) continue;
        // A client still wanting the item is first bound to this worker and then given it.
        if (client->getState() == kClientWantsItem) client->callWorker(this);
        client->addHearts(0.0f);
        client->receiveItem(this, want);
        hands_[h] = -1;
        refreshCarriedIcons();
        sendItemsChanged();
        return false;
      }
      break;
    case kClientCheckingOut:
      if (want != -1 && provides(want)) {
        client->checkOut();
        return false;
      }
      break;
    default:
      break;
  }
  // As a last resort, any carried item the client accepts is handed over.
  for (uint32_t h = 0; h < hands_.size(); ++h) {
    if (client->receiveItem(this, hands_[h])) {
      hands_[h] = -1;
      refreshCarriedIcons();
      sendItemsChanged();
      return false;
    }
  }
  // Nothing matched, so OnArrived goes on to the next candidate client.
  done = false;
  return false;
}

// An item visit to a place that needs recharging becomes a recharge visit in place, and is saved
// as one. An item visit tries a conversion first, then, at a ready place, gives before it takes,
// so each arrival makes one transfer. At a conversion device, a recharge needs a carried item to
// be handed over first.
bool GStaffNode::actAtLocation(bool& done) {
  done = false;
  if (visits_.empty() || visits_[0].location == nullptr) return false;
  done = true;
  StaffVisit& visit = visits_[0];
  GLocationNode* location = visit.location;
  if (visit.action == kStaffActionItem && location->getState() == kLocationNeedsRecharge) {
    visit.action = kStaffActionRecharge;
  }
  if (visit.action == kStaffActionItem) {
    if (location->offersConversion()) {
      bool result = false;
      if (convertAt(location, visit, result)) return result;
    }
    if (location->getState() == kLocationReady) {
      if (giveItem(location)) return false;
      if (takeItem(location, visit.target)) return false;
    }
  } else if (visit.action == kStaffActionRecharge) {
    if (location->offersConversion() && !giveItem(location)) return false;
    if (location->startStaffRecharge(this)) {
      setStaffState(kStaffWorking);
      return true;
    }
  }
  done = false;
  return false;
}

// A stock product converts from the carried item if its convertsFrom is that item, or if the
// convertsFrom of the product's unmodified base equals the carried item's unmodifiedResource. The
// lowest matching hand is chosen as the source.
bool GStaffNode::convertAt(GLocationNode* location, const StaffVisit& visit, bool& result) {
  int32_t source = -1;
  for (uint32_t h = 0; h < hands_.size() && source == -1; ++h) {
    const ResourceConfig* carried = findResource(hands_[h]);
    if (hands_[h] == -1) continue;
    for (const LocationStockEntry& entry : location->getStock()) {
      const ResourceConfig* product = findResource(entry.resource);
      if (product == nullptr) continue;
      bool converts = product->convertsFrom != -1 && product->convertsFrom == hands_[h];
      if (!converts && product->unmodifiedResource != -1 && carried != nullptr) {
        const ResourceConfig* base = findResource(product->unmodifiedResource);
        converts = base != nullptr && base->convertsFrom != -1 &&
                   carried->unmodifiedResource == base->convertsFrom;
      }
      if (converts) {
        source = static_cast<int32_t>(h);
        break;
      }
    }
  }
  if (source == -1) return false;
  // The source hand is emptied before taking, so the product has a hand even when every hand is
  // full; kept holds the hands to restore.
  const yvo::Array<int32_t> kept = hands_;
  hands_[static_cast<uint32_t>(source)] = -1;
  const yvo::Array<int32_t> emptied = hands_;
  if (!takeItem(location, visit.target)) {
    hands_ = kept;
    refreshCarriedIcons();
    return false;
  }
  int32_t product = -1;
  // The product is found as a hand that was empty after emptying and is full now; if several
  // qualify, the last one wins.
  for (uint32_t h = 0; h < hands_.size(); ++h) {
    if (emptied[h] == -1 && hands_[h] != -1) product = hands_[h];
  }
  // Putting the source item back lets giveItem hand it to the device.
  hands_ = kept;
  if (!giveItem(location)) {
    // The device kept its product: the source item stays in hand.
    hands_ = kept;
    refreshCarriedIcons();
    return false;
  }
  // After the hand-over the product takes the source's hand, and every other hand stays as it was.
  hands_ = kept;
  hands_[static_cast<uint32_t>(source)] = product;
  refreshCarriedIcons();
  sendItemsChanged();
  // result reports whether the device's recharge started, which also puts the worker to work.
  result = location->startStaffRecharge(this);
  if (result) setStaffState(kStaffWorking);
  return true;
}

// Garbage goes into the lowest free hand only when the place is dirty, and the chain bonus shows
// at the location's position shifted by (-5, -140). The visit finishes either way.
void GStaffNode::collectGarbage(GLocationNode* location) {
  if (staffState_ != kStaffWorking) return;
  yvo::EventTargetGuard self(this);
  const int32_t hand = findFreeHand();
  if (location != nullptr && location->isDirty() && hand >= 0) {
    const int32_t garbage = nameOf("Garbage");
    hands_[static_cast<uint32_t>(hand)] = garbage;
    refreshCarriedIcons();
    sendItemsChanged();
    if (GGameLevelScene* level = getLevelScene()) {
      const yvo::Vector3d& at = location->getPosition();
      level->addChainBonus(garbage, yvo::Vector3d(at.x - 5.0f, at.y - 140.0f, at.z));
    }
  }
  finishVisit();
}

}  // namespace plimova
