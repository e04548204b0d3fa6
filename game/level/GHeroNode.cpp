/*
 * Drives the hero: a staff node that works a queue of visits to locations, walks to each and
 * numbers the queued locations on screen. visits_ holds the plan, and its first entry is the visit
 * under way. location_ is the place she is bound to, kept two-way with that location's hero link.
 * reposition_ marks a walk back to her own mount point after a client is released. OnWalkFinished
 * reads it to choose between finishing a visit and arriving. Animation states are built from a
 * base name plus a suffix for the hands that hold something.
 */
#include "game/level/GHeroNode.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TypeId.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/StaffConfig.h"

namespace plimova {

using clientsupport::nameOf;

namespace {

// Mount points are offsets from the location's position; the height is dropped.
yvo::Vector2d offsetOf(const GLocationNode* location, const yvo::Vector2d& mount) {
  const yvo::Vector3d& at = location->getPosition();
  return yvo::Vector2d(at.x + mount.x, at.y + mount.y);
}

}  // namespace

GHeroNode::GHeroNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                     yvo::ISceneManager* sceneManager)
    : GStaffNode(context, parent, sceneManager) {}

GHeroNode::~GHeroNode() = default;

yvo::BaseNode* GHeroNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GHeroNode>(parent, sceneManager);
}

const yvo::WString& GHeroNode::getClassName() const {
  // The name is allocated once and never freed, so the returned reference stays valid.
  static const yvo::WString* name = new yvo::WString(u"GHeroNode");
  return *name;
}

const yvo::WString& GHeroNode::getTypeName() const {
  return GHeroNode::getClassName();
}

const char* GHeroNode::handsSuffix() const {
  // Slot 0 is the right hand and slot 1 the left, -1 meaning empty: both held gives "LR", only the
  // left gives "L".
  const bool right = hands_.size() > 0 && hands_[0] != -1;
  const bool left = hands_.size() > 1 && hands_[1] != -1;
  return right && left ? "LR" : right ? "R" : left ? "L" : "";
}

void GHeroNode::playMoveAnimation(const yvo::Vector2d& direction) {
  const int32_t walk = moveStateFor(direction);
  if (walk == -1) return;
  yvo::String name = yvo::NameRegistry::getName(walk);
  name.append(handsSuffix());
  const int32_t state = yvo::NameRegistry::intern(name);
  // The same state is not set again, so a running walk animation is not restarted.
  if (state == getMoveState()) return;
  setMoveState(state);
  setState(state);
  refreshCarriedIcons();
}

void GHeroNode::OnWalkFinished() {
  // The flag is cleared before the callbacks, which may start a new walk that sets it again.
  const bool reposition = reposition_;
  reposition_ = false;
  if (reposition) {
    finishVisit();
  } else {
    OnArrived();
  }
}

void GHeroNode::setLocation(GLocationNode* location) {
  if (location == location_) return;
  // The old place drops its hero link first, so at most one location points to her.
  if (location_ != nullptr) location_->setHero(nullptr);
  location_ = location;
  if (location_ != nullptr) location_->setHero(this);
}

void GHeroNode::dropLastQueued() {
  // The first visit is the one under way and is never dropped here.
  if (visits_.size() < 2) return;
  yvo::Array<StaffVisit> dropped;
  dropped.append(visits_[visits_.size() - 1]);
  // The dropped location's queue number is cleared before the visit is called off.
  if (dropped[0].location != nullptr) dropped[0].location->showQueueIndex(0);
  visits_.erase(visits_.size() - 1);
  callOffDropped(dropped);
}

void GHeroNode::clearQueue() {
  // Arriving with nothing planned (as binding to the level does) breaks no plan.
  if (visits_.empty()) return;
  const yvo::Array<StaffVisit> dropped = visits_;
  for (const StaffVisit& visit : dropped) {
    if (visit.location != nullptr) visit.location->showQueueIndex(0);
  }
  visits_.clear();
  clientsupport::playCue(getLevelScene(), nameOf("HeroLocationsQueueBroken"), true);
  callOffDropped(dropped);
}

void GHeroNode::serveClientNow(GClientNode* client) {
  if (client == nullptr) return;
  StaffVisit visit;
  visit.location = client->getLocation();
  visit.action = kStaffActionCome;
  // The visit goes to the front, and the renumbering puts 1 on its location.
  visits_.insert(visit, 0);
  OnVisitDone(nullptr);
  // When she is busy, the new front visit starts after the current walk ends.
  if (staffState_ == kStaffIdle) walkToNextLocation();
}

void GHeroNode::resetWorkAnimation() {
  releaseClient(nullptr);
}

void GHeroNode::OnClientReleased(GClientNode*) {
  // She walks back only with a place of her own and nothing planned; the flag makes the walk's end
  // finish the visit.
  if (location_ == nullptr || !visits_.empty()) return;
  reposition_ = true;
  walkTo(clientsupport::planar(getPosition()), offsetOf(location_, location_->getHeroMountPoint()),
         true);
}

void GHeroNode::walkToNextLocation() {
  // A visit read from the save data whose place was never read has nowhere to go.
  while (!visits_.empty() && visits_[0].location == nullptr) visits_.erase(0);
  if (visits_.empty()) return;
  // A visit replaces the walk back to her place, and its end is an arrival.
  reposition_ = false;
  GLocationNode* location = visits_[0].location;
  GClientNode* client =
      visits_[0].target != -1 ? location->findClientByName(visits_[0].target) : nullptr;
  setLocation(location);
  // She serves a waiting client herself from the worker's place, unless a worker stands there.
  const bool fromHeroPlace = location->getStaff() != nullptr || client == nullptr ||
                             client->getState() < kClientWaitingForStaff;
  const yvo::Vector2d target = offsetOf(
      location, fromHeroPlace ? location->getHeroMountPoint() : location->getStaffMountPoint());
  const yvo::Vector2d from = clientsupport::planar(getPosition());
  // No step sound plays when she is already on the target.
  if (target.x != from.x || target.y != from.y) {
    clientsupport::playCue(getLevelScene(), nameOf("HeroSteps"), false);
  }
  walkTo(from, target, true);
}

void GHeroNode::OnVisitDone(GLocationNode* location) {
  // Every old number is cleared, then visits are numbered from 1 in queue order; a location queued
  // twice shows its later number.
  if (location != nullptr) location->showQueueIndex(0);
  for (const StaffVisit& visit : visits_) {
    if (visit.location != nullptr) visit.location->showQueueIndex(0);
  }
  for (uint32_t i = 0; i < visits_.size(); ++i) {
    if (visits_[i].location != nullptr) {
      visits_[i].location->showQueueIndex(static_cast<int32_t>(i) + 1);
    }
  }
}

void GHeroNode::playStandAnimation() {
  // Picks one of the configured stand variants at random, from 1 to count; with count 3 and only
  // the right hand busy it may be "StandR2".
  const int32_t count = config_ != nullptr ? config_->standAnimationsCount : 0;
  if (count <= 0) return;
  yvo::String name("Stand");
  name.append(handsSuffix());
  name.append(static_cast<int32_t>(1 + clientsupport::sharedRandom().nextUInt() %
                                           static_cast<uint32_t>(count)));
  setState(yvo::NameRegistry::intern(name));
}

GHeroNode* castToGHeroNode(yvo::BaseNode* node) {
  return yvo::kind_cast<GHeroNode>(node);
}

}  // namespace plimova
