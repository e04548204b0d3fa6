/*
 * Turns mouse input into dragging waiting clients onto places and into orders for the hero and
 * staff. filterInput routes raw mouse events when unpaused and not editing: left-down picks, move
 * carries, left-up drops and right-down cancels. OnClickFinishedNotify does the same in click
 * mode. Picks and drops travel as GEventClientPicked and GEventObjectClicked, handled
 * synchronously by pickClient and dropOn. heldClient_ is the head of the dragged group linked by
 * getNext, and primaryClient_ is the member actually clicked. pickPointX_ holds the pick position
 * until the first real move sets it to kNoPickPoint. After a drop, serveAfterDrop and askStaff
 * hand the client to a staff worker or the hero.
 */
#include <cmath>
#include <utility>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "game/level/ClientConfig.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GameNames.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"

namespace plimova {

namespace {

// Placement of the swap-bonus money text relative to the target place's position.
const yvo::Vector3d kSwapTextOffset(-5.0f, -140.0f, 0.0f);

int32_t garbageName() {
  return yvo::NameRegistry::intern(yvo::String("Garbage"));
}

}  // namespace

void GGameLevelScene::setDragViaClick(bool clickMode) {
  // Switching mode mid-drag first puts the held group back through a cancel drop.
  if (clickMode == dragViaClick_) return;
  if (heldClient_) {
    // Not a click on her: the put-back must not send the heroine anywhere.
    pickPointX_ = kNoPickPoint;
    dropOn(nullptr, true);
  }
  dragViaClick_ = clickMode;
}

void GGameLevelScene::readDragViaClick(const yvo::CPropertyBag* player) {
  if (player) setDragViaClick(player->getBool(yvo::String("DragViaClick")));
}

bool GGameLevelScene::isTopScene() const {
  yvo::ISceneManager* manager = getSceneManager();
  yvo::SceneManager* scenes = manager ? manager->asSceneManager() : nullptr;
  // With no scene manager, or one that is not a SceneManager, the level counts as top, so input
  // still works.
  return scenes == nullptr || scenes->getTopScene() == this;
}

yvo::Vector2d GGameLevelScene::toLevel(const yvo::Vector2d& screenPoint) const {
  yvo::Matrix4 inverse;
  yvo::Vector3d point(screenPoint.x, screenPoint.y, kCarryDepth);
  // If the absolute transform cannot be inverted, the screen point is returned unchanged.
  if (getAbsoluteTransform().getInverse(inverse)) inverse.transformPoint(point);
  return yvo::Vector2d(point.x, point.y);
}

GLocationNode* GGameLevelScene::locationAt(const yvo::Vector2d& screenPoint) const {
  if (!locationsNode_) return nullptr;
  return yvo::kind_cast<GLocationNode>(locationsNode_->findChildAt(screenPoint));
}

// Returns the last node before client, in charactersNode_ child order, that has client as a
// follower. The scan stops at client itself. Returns client when there is no such node or no
// characters node.
GClientNode* GGameLevelScene::firstOfGroup(GClientNode* client) const {
  if (!charactersNode_ || !client) return client;
  GClientNode* first = client;
  for (uint32_t i = 0; i < charactersNode_->getChildCount(); ++i) {
    auto* earlier = yvo::kind_cast<GClientNode>(charactersNode_->getChild(i));
    if (earlier == client) break;
    if (earlier && earlier->hasFollower(client)) first = earlier;
  }
  return first;
}

// Lights or clears each place that accepts the held client and stocks at least one of its wanted
// resources. The inner break stops at the first match per place.
void GGameLevelScene::setDragHighlights(bool on) {
  if (!heldClient_) return;
  const yvo::Array<int32_t> wanted = heldClient_->getWantedResources();
  for (GLocationNode* location : locations_) {
    if (!location->canAcceptClient(heldClient_)) continue;
    for (int32_t resource : wanted) {
      if (location->hasResource(resource)) {
        location->setDragHighlight(on);
        break;
      }
    }
  }
}

void GGameLevelScene::highlightDropTargets() {
  for (GClientNode* client = heldClient_; client; client = client->getNext()) {
    if (client->getPreviewLocation()) client->getPreviewLocation()->setPlacedHighlight(true);
  }
}

// Restores hit testing and enabling on the head and clears both held pointers. Re-enabling
// charactersNode_ is left to dropOn.
void GGameLevelScene::releaseHeld(GClientNode* held) {
  held->setCanBeHit(true);
  held->setEnabled(true);
  heldClient_ = nullptr;
  primaryClient_ = nullptr;
}

// Works only for a group of exactly two. Old previews are cleared while walking the group, even
// when it returns false. The current pair is kept while the point stays inside its box; otherwise
// the first pair whose box holds the point and whose pads both accept group[0] is chosen. group[0]
// gets the nearer pad by squared distance. For example, point (100,100) with padA at (90,100)
// gives distance 100, padB at (130,100) gives 900, so padA is nearer. Pads are swapped when the
// primary client is group[1].
bool GGameLevelScene::previewPairDrop(const yvo::Vector2d& point) {
  yvo::Array<GClientNode*> group;
  for (GClientNode* client = heldClient_; client; client = client->getNext()) {
    client->setPreviewLocation(nullptr);
    group.append(client);
    if (group.size() > 2) return false;
  }
  if (group.size() != 2) return false;
  auto inside = [&point](const PadPair& pair) {
    return point.x >= pair.minX && point.x <= pair.maxX && point.y >= pair.minY &&
           point.y <= pair.maxY;
  };
  // Resets the index when it is past the end, as after rebuildPadPairs, or when the point has left
  // that pair's box.
  if (currentPadPair_ >= 0 && (static_cast<uint32_t>(currentPadPair_) >= padPairs_.size() ||
                               !inside(padPairs_[static_cast<uint32_t>(currentPadPair_)]))) {
    currentPadPair_ = -1;
  }
  if (currentPadPair_ < 0) {
    for (uint32_t i = 0; i < padPairs_.size(); ++i) {
      const PadPair& pair = padPairs_[i];
      if (inside(pair) && pair.padA->canAcceptClient(group[0]) &&
          pair.padB->canAcceptClient(group[0])) {
        currentPadPair_ = static_cast<int32_t>(i);
        break;
      }
    }
  }
  if (currentPadPair_ < 0) return false;
  const PadPair& pair = padPairs_[static_cast<uint32_t>(currentPadPair_)];
  auto distance = [&point](const GLocationNode* pad) {
    const float dx = pad->getPosition().x - point.x;
    const float dy = pad->getPosition().y - point.y;
    return dx * dx + dy * dy;
  };
  GLocationNode* nearer = distance(pair.padA) < distance(pair.padB) ? pair.padA : pair.padB;
  GLocationNode* other = nearer == pair.padA ? pair.padB : pair.padA;
  if (!nearer->canAcceptClient(group[0]) || !other->canAcceptClient(group[1]) ||
      !group[0]->wantsServiceAt(nearer) || !group[1]->wantsServiceAt(other)) {
    currentPadPair_ = -1;
    return false;
  }
  if (primaryClient_ == group[1]) std::swap(nearer, other);
  group[0]->setPreviewLocation(nearer);
  group[0]->placeAtClientMountPoint(nearer);
  group[1]->setPreviewLocation(other);
  group[1]->placeAtClientMountPoint(other);
  return true;
}

bool GGameLevelScene::carry(const yvo::Vector2d& screenPoint) {
  if (!heldClient_ || !isTopScene()) return false;
  const yvo::Vector2d point = toLevel(screenPoint);
  // Points outside [0, bounds) in level coordinates are ignored.
  if (point.x < 0.0f || point.y < 0.0f || point.x >= getBounds().x || point.y >= getBounds().y) {
    return false;
  }
  if (pickPointX_ != kNoPickPoint) {
    // Carrying waits until the pointer moves at least kDragDeadZone from the pick point on one
    // axis. In click mode the zone is 0, and fabs(...) < 0 never holds, so carrying starts at
    // once.
    const float zone = dragViaClick_ ? 0.0f : kDragDeadZone;
    if (std::fabs(screenPoint.x - static_cast<float>(pickPointX_)) < zone &&
        std::fabs(screenPoint.y - static_cast<float>(pickPointY_)) < zone) {
      return false;
    }
  }
  GLocationNode* under = locationAt(screenPoint);
  // A lone client over a place that takes it snaps to that place's mount point and previews it.
  if (under && !heldClient_->getNext() && under->canAcceptClient(heldClient_) &&
      heldClient_->wantsServiceAt(under)) {
    heldClient_->placeAtClientMountPoint(under);
    heldClient_->setPreviewLocation(under);
    setDragHighlights(true);
    highlightDropTargets();
  } else if (heldClient_->getNext() && previewPairDrop(point)) {
    heldClient_->updatePairWishes();
    setDragHighlights(true);
    highlightDropTargets();
  } else {
    yvo::Vector3d offset = grabOffset_;
    // When the clicked member is not the head, the group is shifted by (-25,-14) under the
    // pointer.
    if (primaryClient_ && primaryClient_ != heldClient_) {
      offset = yvo::Vector3d(offset.x - 25.0f, offset.y - 14.0f, offset.z);
    }
    heldClient_->setPosition(yvo::Vector3d(point.x + offset.x, point.y + offset.y, kCarryDepth));
    heldClient_->layoutGroup();
    heldClient_->setPreviewLocation(nullptr);
    setDragHighlights(false);
    setDragHighlights(true);
  }
  // Once any carry succeeds, the pick point is forgotten, so dropOn treats the later drop as a
  // drag rather than a click.
  pickPointX_ = kNoPickPoint;
  return true;
}

bool GGameLevelScene::pick(const yvo::Vector2d& screenPoint) {
  // Nothing is picked while a client is already held. A direct hit on a waiting client wins;
  // otherwise the nearest waiting client of the place under the pointer is picked.
  if (heldClient_ || !charactersNode_) return false;
  auto* client = yvo::kind_cast<GClientNode>(charactersNode_->findChildAt(screenPoint));
  if (client && client->getState() == kClientWaitingForPlace) {
    postClientPicked(client, firstOfGroup(client), false);
    return true;
  }
  GLocationNode* under = locationAt(screenPoint);
  if (under) {
    GClientNode* waiting =
        under->findNearestClientInState(toLevel(screenPoint), kClientWaitingForPlace);
    if (waiting) {
      postClientPicked(waiting, firstOfGroup(waiting), false);
      return true;
    }
  }
  return false;
}

bool GGameLevelScene::postClientPicked(GClientNode* client, GClientNode* partner, bool byClick) {
  // The event is dispatched to this scene's own onEvent immediately, and its handler's result is
  // returned.
  auto event =
      yvo::RefPointer<GEventClientPicked>::adopt(new GEventClientPicked(client, partner, byClick));
  return onEvent(event.get());
}

bool GGameLevelScene::postObjectClicked(yvo::BaseNode* node, bool cancel) {
  auto event = yvo::RefPointer<GEventObjectClicked>::adopt(new GEventObjectClicked(node, cancel));
  return onEvent(event.get());
}

bool GGameLevelScene::filterInput(int32_t mode, yvo::CEvent* event) {
  // While paused, input goes only to the children.
  if (pauseMode_ != 0) return SceneNode::sendToChildren(mode, event);
  if (auto* mouse = yvo::kind_cast<yvo::CEventInputMouse>(event)) {
    // The pointer is saved for every mouse event. Later code reads it to pick, drop and find the
    // nearest client.
    pointer_ = yvo::Vector2d(static_cast<float>(mouse->x), static_cast<float>(mouse->y));
    if (editorMode_ == kEditorAreas) {
      if (editorMouse(*mouse)) return true;
    } else if (editorMode_ == kEditorOff) {
      bool consumed = false;
      switch (event->getTypeId()) {
        case yvo::CEventInputMouseMove::kTypeId:
          consumed = carry(pointer_);
          break;
        case yvo::CEventInputMouseLeftDown::kTypeId:
          consumed = pick(pointer_);
          break;
        case yvo::CEventInputMouseLeftUp::kTypeId:
          // In drag mode, releasing drops on the place under the pointer; with no place there, the
          // group is put back. In click mode the drop comes from OnClickFinishedNotify instead.
          if (!dragViaClick_ && heldClient_) {
            postObjectClicked(locationAt(pointer_), false);
            consumed = true;
          }
          break;
        case yvo::CEventInputMouseRightDown::kTypeId:
          // Right-down is never marked consumed, so it still reaches the children after cancelling
          // or dropping the hero's last queued task.
          if (dragViaClick_ && heldClient_) {
            postObjectClicked(nullptr, true);
          } else if (hero_) {
            hero_->dropLastQueued();
          }
          break;
        default:
          break;
      }
      if (consumed) return true;
    }
  }
  return SceneNode::sendToChildren(mode, event);
}

bool GGameLevelScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  // While holding, only click mode drops here; a clicked node that is not a location drops as
  // null, which means a put-back. Without a held client, a client click picks its group, and a
  // place click picks its nearest client or else sends the hero there.
  if (pauseMode_ != 0 || !event) return false;
  yvo::BaseNode* node = event->node;
  if (heldClient_) {
    if (!dragViaClick_) return false;
    return postObjectClicked(yvo::kind_cast<GLocationNode>(node), false);
  }
  if (auto* client = yvo::kind_cast<GClientNode>(node)) {
    return postClientPicked(client, firstOfGroup(client), true);
  }
  if (auto* location = yvo::kind_cast<GLocationNode>(node)) {
    if (GClientNode* nearest = location->findNearestClient(toLevel(pointer_))) {
      return postClientPicked(nearest, nearest, true);
    }
    return postObjectClicked(location, false);
  }
  return false;
}

bool GGameLevelScene::OnClientPicked(GEventClientPicked* event) {
  return event && pickClient(event->client, event->partner, event->byClick);
}

bool GGameLevelScene::pickClient(GClientNode* client, GClientNode* first, bool) {
  // Needs object configurations and a first client standing at a location. The click cue plays
  // even for picks that then do nothing.
  if (!objectConfigurations_ || !first || !first->getLocation()) return false;
  playCue("ClientClick", true);
  // A client at a place with an action panel or a mini-game is consumed without any action.
  if (first->getState() == kClientAtLocation &&
      (first->isActionPanelNeeded() || first->getLocation()->isMiniGamePlace())) {
    return true;
  }
  // Grabbing disables the group and the whole characters node, so hit tests reach the places
  // beneath. In click mode the group jumps to the pointer at once.
  if (first->getState() == kClientWaitingForPlace) {
    heldClient_ = first;
    primaryClient_ = client;
    pickPointX_ = static_cast<int32_t>(pointer_.x);
    pickPointY_ = static_cast<int32_t>(pointer_.y);
    grabOffset_ = yvo::Vector3d(0.0f, 60.0f, 0.0f);
    first->setMouseOverReaction(false);
    first->setCanBeHit(false);
    first->setEnabled(false);
    if (charactersNode_) charactersNode_->setEnabled(false);
    if (dragViaClick_) carry(pointer_);
    return true;
  }
  ResourceConfig* wanted = first->getWantedResource();
  if (first->getState() == kClientAtLocation && wanted && first->getClientConfig()) {
    const ResourceTiming* timing = first->getClientConfig()->findResourceTiming(wanted->name);
    // A resource with zero staff time is served by the client itself, with its hearts boost.
    if (timing && timing->servedByStaffTime == 0) {
      first->addHearts(wanted->heartsBoost);
      first->startService(false, 1.0f);
      return true;
    }
  }
  first->setOrderHeartsBonus(wanted ? wanted->heartsBoost : 0.0f);
  return askStaff(first, true);
}

bool GGameLevelScene::OnObjectClicked(GEventObjectClicked* event) {
  return event && dropOn(event->node, event->cancel);
}

bool GGameLevelScene::dropOn(yvo::BaseNode* node, bool cancel) {
  if (node) playCue("LocationClick", true);
  auto* target = yvo::kind_cast<GLocationNode>(node);
  GClientNode* held = heldClient_;
  // With nothing held, a place click sends the hero there, and any other click just counts as
  // handled.
  if (!held) return target ? sendHeroTo(target) : true;
  if (charactersNode_) charactersNode_->setEnabled(true);
  setDragHighlights(false);
  // 1: a single client on a place that serves it.
  if (target && !held->getNext() && held->wantsServiceAt(target) && target->canAcceptClient(held)) {
    target->setColor(held->getColor());
    held->placeAtClientMountPoint(target);
    held->enterLocation(target);
    held->addHearts(0.0f);
    held->setMouseOverReaction(true);
    releaseHeld(held);
    // The client has left the queue, so the queue closes up before service is arranged.
    compactQueue(false);
    serveAfterDrop(target, held);
    return true;
  }
  // 2: a group on the places it previews.
  if (!cancel && held->getNext() && held->getPreviewLocation()) {
    yvo::Array<GClientNode*> group;
    yvo::Array<GLocationNode*> places;
    for (GClientNode* client = held; client; client = client->getNext()) {
      group.append(client);
      places.append(client->getPreviewLocation());
    }
    for (GClientNode* client : group) client->setMouseOverReaction(true);
    // The group is unlinked before each member is placed on its own previewed pad. A member
    // without a preview is skipped.
    held->linkNext(nullptr);
    held->updatePairWishes();
    releaseHeld(held);
    for (uint32_t i = 0; i < group.size(); ++i) {
      GLocationNode* place = places[i];
      if (!place) continue;
      place->setColor(group[i]->getColor());
      group[i]->placeAtClientMountPoint(place);
      group[i]->enterLocation(place);
      group[i]->addHearts(0.0f);
      group[i]->setPreviewLocation(nullptr);
      serveAfterDrop(place, group[i]);
    }
    compactQueue(false);
    return true;
  }
  // 3: a swap with a client waiting at another place. A drop on the held client's own place
  // is a put-back, never a swap with itself.
  GLocationNode* own = held->getLocation();
  // A swap needs a different, occupied target and a waiting client there who wants the held
  // client's place while the held client wants the target.
  if (target && target != own && own && target->getClientCount() > 0) {
    GClientNode* other =
        target->findNearestClientInState(toLevel(pointer_), kClientWaitingForPlace);
    if (other && other != held && other->wantsServiceAt(own) && held->wantsServiceAt(target)) {
      // Both places stay swap-locked while both clients are out of them and until each has entered
      // its new place.
      target->setSwapLock(true);
      own->setSwapLock(true);
      held->enterLocation(nullptr);
      other->enterLocation(nullptr);
      held->addHearts(0.0f);
      other->addHearts(0.0f);
      target->setColor(held->getColor());
      held->placeAtClientMountPoint(target);
      held->enterLocation(target);
      releaseHeld(held);
      own->setColor(other->getColor());
      other->placeAtClientMountPoint(own);
      other->enterLocation(own);
      target->setSwapLock(false);
      own->setSwapLock(false);
      serveAfterDrop(target, held);
      serveAfterDrop(own, other);
      // Without a level config the swap bonus is 10.
      const float bonus = levelConfig_ ? levelConfig_->swapBonus : 10.0f;
      const yvo::Vector3d& at = target->getPosition();
      addMoney(bonus, kMoneySwap,
               yvo::Vector3d(at.x + kSwapTextOffset.x, at.y + kSwapTextOffset.y, at.z),
               yvo::WString(u"%Swap%"));
      return true;
    }
  }
  // 4: back where it came from.
  if (own) held->placeAtClientMountPoint(own);
  held->layoutGroup();
  // A pick point still set means no carry happened, so this was a plain click on the client. The
  // hero is then sent to its place, but only when that place sits directly under locationsNode_.
  const bool clickedOnly = pickPointX_ != kNoPickPoint;
  releaseHeld(held);
  if (clickedOnly && own && own->getParent() == locationsNode_) sendHeroTo(own);
  return true;
}

// Null arguments do nothing. A client not at its location, or a place without auto-activation,
// gets a staff call that excludes the hero. Otherwise it is picked as if clicked now, or retained
// in deferredPicks_ when another scene is on top.
void GGameLevelScene::serveAfterDrop(GLocationNode* location, GClientNode* client) {
  if (!location || !client) return;
  client->placeOnDancePad(location);
  const LocationConfig* config = location->getLocationConfig();
  if (client->getState() != kClientAtLocation || !config || !config->autoActivation) {
    askStaff(client, false);
    return;
  }
  if (isTopScene()) {
    pickClient(client, client, true);
  } else {
    deferredPicks_.append(yvo::RefPointer<GClientNode>::retain(client));
  }
}

// The first staff worker that can work at the client's place is called and queued to serve.
// Failing that, the hero is used if allowed. For a wanted resource of item type 2, the hero first
// fetches it from a stocking place and then serves; these are two queued steps in that order. Any
// other case falls back to sendHeroTo.
bool GGameLevelScene::askStaff(GClientNode* client, bool heroAllowed) {
  if (!client) return false;
  GLocationNode* location = client->getLocation();
  ResourceConfig* wanted = client->getWantedResource();
  if (client->getState() == kClientAtLocation) {
    for (GStaffNode* worker : staff_) {
      if (!worker->canWorkAt(location)) continue;
      if (wanted) client->setOrderHeartsBonus(wanted->heartsBoost);
      client->callWorker(worker);
      worker->queueLocation(location, client->getName(), kStaffActionServe);
      return true;
    }
  }
  if (!hero_ || !heroAllowed) return false;
  if (wanted && wanted->itemType == 2 && client->getState() == kClientWantsItem &&
      hero_->hasFreeHand()) {
    GLocationNode* source = findLocationWithResource(wanted);
    if (!source) return false;
    client->callWorker(hero_);
    hero_->queueLocation(source, -1, kStaffActionItem);
    hero_->queueLocation(location, client->getName(), kStaffActionServe);
    return true;
  }
  return sendHeroTo(location);
}

// The action is chosen in priority order: a place in the recharge state, any stocked hero item,
// needsRecharge(), then serving the nearest client who is not leaving. The default target is the
// place's selected item.
bool GGameLevelScene::sendHeroTo(GLocationNode* location) {
  if (!hero_ || !location) return false;
  int32_t target = location->getSelectedItem();
  int32_t action = -1;
  bool heroItem = false;
  for (const LocationStockEntry& stock : location->getStock()) {
    const ResourceConfig* resource =
        objectConfigurations_ ? objectConfigurations_->findResource(stock.resource) : nullptr;
    if (resource && isHeroItemKind(resource->itemType)) {
      heroItem = true;
      break;
    }
  }
  if (location->getState() == kLocationNeedsRecharge) {
    action = kStaffActionRecharge;
  } else if (heroItem) {
    action = kStaffActionItem;
  } else if (location->needsRecharge()) {
    action = kStaffActionRecharge;
  } else if (GClientNode* nearest = location->getClientCount() > 0
                                        ? location->findNearestClient(toLevel(pointer_))
                                        : nullptr) {
    if (nearest->getState() == kClientAtLocation) nearest->callWorker(hero_);
    if (nearest->getState() != kClientLeaving) {
      target = nearest->getName();
      action = kStaffActionServe;
    }
  }
  // As a last resort the hero delivers an item if the place accepts Garbage or anything in a
  // non-empty hand (-1). Otherwise nothing is queued and false is returned.
  if (action == -1) {
    bool accepts = location->acceptsItem(garbageName());
    for (int32_t hand : hero_->getHands()) {
      if (hand != -1 && location->acceptsItem(hand)) accepts = true;
    }
    if (!accepts) return false;
    action = kStaffActionItem;
  }
  hero_->queueLocation(location, target, action);
  return true;
}

bool GGameLevelScene::OnLocationStateChanged(GEventLocationStateChanged* event) {
  // A dirty place that turns ready during a group drag refreshes the pair preview. Every other
  // case is ignored. The handler always returns true.
  if (!event || !event->location || event->newState != kLocationReady ||
      !event->location->isDirty() || !heldClient_) {
    return true;
  }
  const yvo::Vector2d point = toLevel(pointer_);
  if (heldClient_->getNext() && previewPairDrop(point)) {
    heldClient_->updatePairWishes();
    setDragHighlights(true);
    highlightDropTargets();
  }
  return true;
}

}  // namespace plimova
