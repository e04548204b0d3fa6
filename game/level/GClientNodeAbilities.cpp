/*
 * Handles what clients standing side by side do to each other. placeOnDancePad runs when a client
 * is placed on the dance pad: it settles blocks first, then the hip-hop heart boosts and the
 * Tecktonik sixth heart, and last applyNeighbourAbilities for talk and street-dancer speed.
 * leaveNeighbours undoes the effects of this client's kind and lifts its blocks. Each effect is a
 * list on the affected client (talkers_, talkInfluences_, speedInfluences_, blockers_,
 * hipHopLinks_, tecktonikLinks_); its first entry shows a location indicator and emptying it hides
 * the indicator. A blocked client neither talks nor passes its ability on.
 */
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/SpawnerNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/widgets/GHipHopHeartsNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GShellServices.h"

// Abilities between neighbours on the dance floor.

namespace plimova {

using clientsupport::nameOf;
using clientsupport::playCue;

namespace {

// Linear search by pointer identity. The lists stay short and free of duplicates because every
// adder checks with this first.
template <typename T>
bool listed(const yvo::Array<T*>& list, const T* entry) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == entry) return true;
  }
  return false;
}

// Removes the entry; the last one takes its place.
template <typename T>
bool unlist(yvo::Array<T*>& list, const T* entry) {
  // Only the first match is removed, and order is not kept. Callers use the return value to tell
  // when the list became empty because of this call.
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] != entry) continue;
    list[i] = list[list.size() - 1];
    list.erase(list.size() - 1);
    return true;
  }
  return false;
}

// Index of the first influence from the source, or -1. Each list holds at most one entry per
// source because the adders check this.
int32_t influenceIndex(const yvo::Array<ClientInfluence>& list, const GClientNode* source) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i].source == source) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

// The flight is aimed before the receiver's hearts change: with 2.0 hearts and an amount of 1.5,
// it targets the icon for 3.5. So callers send first and add hearts afterwards.
bool GClientNode::sendHearts(GClientNode* receiver, float amount) {
  GGameLevelScene* level = levelScene();
  yvo::BaseNode* holder = level ? level->getEffectsHolder() : nullptr;
  auto* hearts =
      yvo::kind_cast<GHipHopHeartsNode>(clientsupport::childNamed(abilityNode_, nameOf("Hearts")));
  yvo::BaseNode* icon = receiver->getHeartIcon(receiver->hearts_ + amount);
  if (!holder || !hearts || !icon) return false;
  // Element 12 of the absolute transform is the x translation. The heart in the effect nearest to
  // that x is taken, so it starts on the side of the target.
  const float x = icon->getAbsoluteTransform()[12];
  yvo::Vector2d orbit;
  const yvo::RefPointer<yvo::BaseNode> heart =
      yvo::RefPointer<yvo::BaseNode>::retain(hearts->takeNearestObject(&x, &orbit));
  if (!heart) return false;
  const yvo::Matrix4& at = heart->getAbsoluteTransform();
  // The heart's screen position becomes design coordinates, because the magnet is placed under the
  // level's effects holder.
  const yvo::Vector2d place = GShellServices::get().screenToDesign(yvo::Vector2d(at[12], at[13]));
  auto magnet = yvo::RefPointer<GMagnetMovableNode>::adopt(
      new GMagnetMovableNode(getContext(), nullptr, getSceneManager()));
  magnet->setParent(holder);
  magnet->setPosition(yvo::Vector3d(place.x, place.y, 0.0f));
  const yvo::Vector3d& size = heart->getBounds();
  // The magnet gets half the heart's bounds. The heart is then re-parented to it at the origin, so
  // it travels with the magnet.
  magnet->setBounds(yvo::Vector3d(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f));
  heart->setGhost(false);
  heart->setParent(magnet.get());
  heart->setPosition(yvo::Vector3d());
  magnet->setTarget(icon, receiver);
  const bool right = receiver->getPosition().x > getPosition().x;
  // The flight starts upward (-80) and sideways toward the receiver: +40 when the receiver stands
  // to the right of the sender.
  magnet->setVelocity(yvo::Vector2d(right ? 40.0f : -40.0f, -80.0f));
  static const int32_t delivering = nameOf("Delivering");
  heart->startState(delivering);
  heart->setState(delivering);
  // Flights whose magnet has lost its parent are pruned. The loop runs backwards so that erasing
  // does not skip entries.
  for (uint32_t i = receiver->heartFlights_.size(); i-- > 0;) {
    if (!receiver->heartFlights_[i]->getParent()) receiver->heartFlights_.erase(i);
  }
  receiver->heartFlights_.append(magnet);
  // Locking keeps the receiver's hearts shown while the flight is under way.
  receiver->setHeartIconsLocked(true);
  return true;
}

bool GClientNode::isKind(const char* kind) const {
  // Compares name ids. A client without a configuration is never of any kind.
  return clientConfig_ && clientConfig_->name == nameOf(kind);
}

bool GClientNode::isAtConfiguredLocation() const {
  return location_ && location_->getLocationConfig();
}

bool GClientNode::isAtDancePad() const {
  return isAtConfiguredLocation() && location_->getLocationConfig()->name == nameOf("DancePad1");
}

void GClientNode::testTalkStart() {
  // Kinds with talksWaitTime -1 never talk.
  if (!isAtConfiguredLocation() || !clientConfig_ || clientConfig_->talksWaitTime == -1) return;
  // Talk starts once the current state has lasted the wait: with a 3000 ms wait it starts at
  // stateTime_ 3000, not at 2999. Any blocker holds it back.
  if (stateTime_ < clientConfig_->talksWaitTime || talking_ || blockers_.size() != 0) return;
  talking_ = true;
  if (isAtDancePad() && waverAbilityNode_) waverAbilityNode_->setState(nameOf("AbilityActive"));
  applyTalkActions(true);
}

void GClientNode::endTalk() {
  // The flag is cleared before the actions are undone, so neighbours stop counting this client as
  // a talker.
  talking_ = false;
  if (isAtDancePad() && waverAbilityNode_) {
    waverAbilityNode_->startState(nameOf("AbilityInactive"));
  }
  applyTalkActions(false);
}

void GClientNode::applyTalkActions(bool start) {
  // A block that arrived after talking_ was set cancels the talk and leaves neighbours untouched.
  if (start && blockers_.size() != 0) {
    talking_ = false;
    return;
  }
  GGameLevelScene* level = levelScene();
  if (!level || !clientConfig_) return;
  bool applied = false;
  const yvo::Array<GClientNode*> neighbours = level->findNeighbours(this);
  for (uint32_t n = 0; n < neighbours.size(); ++n) {
    GClientNode* neighbour = neighbours[n];
    // Leaving neighbours get no new talk effects, and undoing also skips them.
    if (neighbour->state_ == kClientLeaving) continue;
    const int32_t kind = neighbour->clientConfig_ ? neighbour->clientConfig_->name : -1;
    const TalkAction* action = nullptr;
    // The first talk action whose client kind matches the neighbour's is used. A neighbour without
    // a configuration has kind -1.
    for (uint32_t i = 0; i < clientConfig_->talkActions.size() && !action; ++i) {
      if (clientConfig_->talkActions[i].client == kind) action = &clientConfig_->talkActions[i];
    }
    // A stopping action lists this client in the neighbour's talkers_, at most once. Undoing
    // removes it.
    if (action && action->stop) {
      if (start) {
        if (!listed(neighbour->talkers_, static_cast<const GClientNode*>(this))) {
          neighbour->talkers_.append(this);
        }
      } else {
        unlist(neighbour->talkers_, static_cast<const GClientNode*>(this));
      }
      applied = true;
    }
    if (action && action->secondsPerHeart != 0.0f) {
      if (start) {
        neighbour->addTalkInfluence(this, action->secondsPerHeart);
      } else {
        neighbour->removeTalkInfluence(this);
      }
      applied = true;
    }
    // A Cwalk neighbour that no action affects reacts on its own: a cue plays and its walk ability
    // switches. This happens on start and on end.
    if ((!action || (!action->stop && action->secondsPerHeart == 0.0f)) &&
        neighbour->isKind("Cwalk")) {
      playCue(levelScene(), nameOf("CwalkAction"), true);
      if (neighbour->walkAbilityNode_) {
        neighbour->walkAbilityNode_->setState(nameOf(start ? "AbilityActive" : "AbilityInactive"));
      }
    }
  }
  updateWishIcons(false);
  // The waver cue plays only when talk starts and at least one neighbour was affected.
  if (start && applied) playCue(levelScene(), nameOf("WaverAction"), true);
}

void GClientNode::addTalkInfluence(GClientNode* talker, float secondsPerHeart) {
  if (influenceIndex(talkInfluences_, talker) != -1) return;
  talkInfluences_.append(ClientInfluence{talker, secondsPerHeart});
  // On adding, the rate becomes the highest seconds per heart seen so far.
  if (secondsPerHeart > talkRate_) talkRate_ = secondsPerHeart;
  // Only the first talker sends the cloud and shows the "Waver" indicator. Later talkers just add
  // their rates.
  if (talkInfluences_.size() == 1) {
    sendTalkCloud(talker);
    showIndicator("Waver");
  }
}

void GClientNode::removeTalkInfluence(GClientNode* talker) {
  const int32_t index = influenceIndex(talkInfluences_, talker);
  if (index == -1) return;
  talkInfluences_.erase(static_cast<uint32_t>(index));
  // After a removal, the rate takes the value of the last entry left in the list, or 0 when none
  // is left.
  talkRate_ =
      talkInfluences_.size() != 0 ? talkInfluences_[talkInfluences_.size() - 1].value : 0.0f;
  if (talkInfluences_.size() == 0 && talkCloud_) {
    // The cloud's own state takes it down.
    talkCloud_->startState(nameOf("SelfDestruct"));
    talkCloud_ = nullptr;
  }
  if (talkInfluences_.size() == 0) hideIndicator("Waver");
}

void GClientNode::sendTalkCloud(GClientNode* talker) {
  // At most one cloud at a time, and only from a talker that has a waver ability node.
  if (talkCloud_ || !talker->waverAbilityNode_) return;
  yvo::BaseNode* source =
      clientsupport::childNamed(talker->waverAbilityNode_, nameOf("CloudEffect"));
  if (!source) return;
  yvo::BaseNode* cloud = source->clone(this, getSceneManager());
  if (!cloud) return;
  if (yvo::NodeState* move = cloud->getState(nameOf("MoveTo"))) {
    auto* frames =
        move->getActionCount() != 0 ? yvo::kind_cast<yvo::KeyFrame>(move->getAction(0)) : nullptr;
    // Only a two-frame MoveTo key frame is rewritten. The first frame starts at the talker's
    // offset from this client, lifted to z 10, and the second ends on the client. Any other shape
    // plays as authored.
    if (frames && frames->getFrameCount() == 2) {
      const yvo::Vector3d from = talker->getPosition() - getPosition();
      yvo::KeyFrame::Frame& first = frames->getFrame(0);
      yvo::KeyFrame::Frame& second = frames->getFrame(1);
      if (first.values.size() != 0 && second.values.size() != 0) {
        first.values[0] = yvo::CPropertyDataVector3d::create(yvo::Vector3d(from.x, from.y, 10.0f));
        second.values[0] = yvo::CPropertyDataVector3d::create(yvo::Vector3d(0.0f, 0.0f, 0.0f));
      }
    }
  }
  cloud->startState(nameOf("MoveTo"));
  talker->waverAbilityNode_->startState(nameOf("AbilityActive"));
  talkCloud_ = cloud;
}

void GClientNode::addSpeedInfluence(GClientNode* dancer, float multiplier) {
  if (influenceIndex(speedInfluences_, dancer) != -1) return;
  speedInfluences_.append(ClientInfluence{dancer, multiplier});
  // On adding, serving speed rises to the largest multiplier. The cue plays only when the speed
  // rises from about 1 (up to 1.01 tolerance): from 1.0, a 1.5 dancer cues and sets 1.5, and a
  // later 1.8 dancer only raises the speed.
  if (multiplier > servingSpeed_) {
    if (servingSpeed_ <= 1.01f && multiplier > 1.0f)
      playCue(levelScene(), nameOf("StreetDancerAction"), true);
    servingSpeed_ = multiplier;
  }
  if (speedInfluences_.size() == 1) showIndicator("StreetDancer");
}

void GClientNode::removeSpeedInfluence(GClientNode* dancer) {
  const int32_t index = influenceIndex(speedInfluences_, dancer);
  if (index == -1) return;
  speedInfluences_.erase(static_cast<uint32_t>(index));
  // After a removal, speed falls back to 1, or to the last remaining entry's multiplier.
  servingSpeed_ = 1.0f;
  if (speedInfluences_.size() != 0)
    servingSpeed_ = speedInfluences_[speedInfluences_.size() - 1].value;
  if (speedInfluences_.size() == 0) hideIndicator("StreetDancer");
}

void GClientNode::addHeartLink(yvo::Array<GClientNode*>& links, GClientNode* sender,
                               const char* indicator) {
  // A sender links at most once, and only the first link shows the indicator.
  if (listed(links, static_cast<const GClientNode*>(sender))) return;
  links.append(sender);
  if (links.size() == 1) showIndicator(indicator);
}

void GClientNode::removeHeartLink(yvo::Array<GClientNode*>& links, GClientNode* sender,
                                  const char* indicator) {
  // The indicator is hidden only when this call emptied the list.
  if (unlist(links, static_cast<const GClientNode*>(sender)) && links.size() == 0) {
    hideIndicator(indicator);
  }
}

// The indicators show on the place this client stands at.
void GClientNode::showIndicator(const char* indicator) {
  if (location_) location_->showIndicator(nameOf(indicator));
}

void GClientNode::hideIndicator(const char* indicator) {
  if (location_) location_->hideIndicator(nameOf(indicator));
}

// True only for the first blocker. That transition drops this client's own effects on its
// neighbours at once; duplicates and further blockers return false.
bool GClientNode::addBlocker(GClientNode* blocker) {
  if (listed(blockers_, static_cast<const GClientNode*>(blocker))) return false;
  blockers_.append(blocker);
  if (blockers_.size() != 1) return false;
  leaveNeighbours();
  return true;
}

void GClientNode::removeBlocker(GClientNode* blocker) {
  if (!unlist(blockers_, static_cast<const GClientNode*>(blocker))) return;
  // When the last block lifts, abilities are applied again with placing false, so neighbours' talk
  // is not re-run.
  if (blockers_.size() == 0) applyNeighbourAbilities(false);
}

void GClientNode::showBlockerMark() {
  if (isAtDancePad() && abilityBlockerNode_)
    abilityBlockerNode_->startState(nameOf("AbilityActive"));
}

void GClientNode::applyNeighbourAbilities(bool placing) {
  // Serving speed starts again from 1 here. Only addSpeedInfluence raises it in this pass.
  servingSpeed_ = 1.0f;
  GGameLevelScene* level = levelScene();
  if (!level) return;
  bool talkApplied = false;
  const bool streetDancer = isKind("StreetDancer");
  const yvo::Array<GClientNode*> neighbours = level->findNeighbours(this);
  for (uint32_t n = 0; n < neighbours.size(); ++n) {
    GClientNode* neighbour = neighbours[n];
    // When a client is placed, talking neighbours apply their talk to it as well. A blocked talker
    // stops talking instead.
    if (placing && neighbour->talking_) {
      if (neighbour->blockers_.size() != 0) {
        neighbour->talking_ = false;
      } else {
        neighbour->applyTalkActions(true);
        talkApplied = true;
      }
    }
    // An unblocked street dancer speeds up every neighbour that is not a street dancer. Otherwise,
    // a newly placed client takes the speed of each unblocked street-dancer neighbour that is not
    // leaving.
    if (streetDancer && blockers_.size() == 0 && !neighbour->isKind("StreetDancer")) {
      neighbour->addSpeedInfluence(this, clientConfig_->neigbhoursServMul);
    } else if (placing && neighbour->isKind("StreetDancer") && neighbour->blockers_.size() == 0 &&
               neighbour->state_ != kClientLeaving) {
      addSpeedInfluence(neighbour, neighbour->clientConfig_->neigbhoursServMul);
    }
  }
  if (talkApplied) playCue(levelScene(), nameOf("WaverAction"), true);
  if (blockers_.size() == 0 && abilityNode_ && isAtConfiguredLocation()) {
    // Spawners are collected first because the next loop adds clones to "Ability" and removes the
    // originals. Doing both while scanning would shift the child indices.
    yvo::Array<yvo::BaseNode*> spawners;
    for (uint32_t i = 0; i < abilityNode_->getChildCount(); ++i) {
      if (abilityNode_->getChild(i)->isKindOf(yvo::SpawnerNode::kTypeId)) {
        spawners.append(abilityNode_->getChild(i));
      }
    }
    for (uint32_t i = 0; i < spawners.size(); ++i) {
      // The copy belongs to "Ability" from the start.
      spawners[i]->clone(abilityNode_, getSceneManager());
      abilityNode_->removeChild(spawners[i]);
    }
    abilityNode_->setState(nameOf("AbilityActive"));
  }
}

void GClientNode::placeOnDancePad(GLocationNode* location) {
  (void)location;
  // Only a client on a configured "DancePad1" location with a configuration is processed.
  if (!isAtDancePad() || !clientConfig_) return;
  yvo::EventTargetGuard self(this);
  GGameLevelScene* level = levelScene();
  if (!level) return;
  const yvo::Array<GClientNode*> neighbours = level->findNeighbours(this);

  // A discarding client blocks every neighbour. Marks and the cue go only to neighbours it newly
  // blocked, and the cue plays once.
  if (clientConfig_->canDiscardNeigbhoursAbilities) {
    bool any = false;
    for (uint32_t n = 0; n < neighbours.size(); ++n) {
      if (neighbours[n]->addBlocker(this)) {
        neighbours[n]->showBlockerMark();
        any = true;
      }
    }
    if (any) {
      showBlockerMark();
      playCue(levelScene(), nameOf("UrbanDancerAction"), true);
    }
  } else {
    // Otherwise this client is blocked by the first discarding neighbour whose block is its first.
    // Later discarders are not added.
    for (uint32_t n = 0; n < neighbours.size(); ++n) {
      GClientNode* neighbour = neighbours[n];
      if (!neighbour->clientConfig_ || !neighbour->clientConfig_->canDiscardNeigbhoursAbilities) {
        continue;
      }
      if (addBlocker(neighbour)) {
        neighbour->showBlockerMark();
        showBlockerMark();
        playCue(levelScene(), nameOf("UrbanDancerAction"), true);
        break;
      }
    }
  }

  bool heartsFlew = false;
  LevelConfig* levelConfig = level->getLevelConfig();
  for (uint32_t n = 0; n < neighbours.size() && levelConfig; ++n) {
    GClientNode* neighbour = neighbours[n];
    if (!neighbour->clientConfig_) continue;
    // A blocked HipHop neighbour gives no boost.
    if (neighbour->isKind("HipHop") && neighbour->blockers_.size() != 0) continue;
    const NextClientPlaceBoost* boost =
        levelConfig->findNextClientPlaceBoost(clientConfig_->name, neighbour->clientConfig_->name);
    if (!boost || boost->probability == 0.0f) continue;
    // The roll passes with 0.01 slack: at probability 0.5, a roll of 0.505 passes and 0.52 does
    // not.
    if (clientsupport::sharedRandom().nextFloat() > boost->probability + 0.01f) continue;
    // The giver is whichever of the pair has the kind named first in the boost. hearts1 goes to
    // the giver; hearts2 flies to the other, which must be able to take hearts.
    GClientNode* giver = boost->name1 == clientConfig_->name ? this : neighbour;
    GClientNode* taker = giver == this ? neighbour : this;
    if (boost->hearts1 > 0.0f) giver->addHearts(boost->hearts1);
    if (boost->hearts2 > 0.0f && taker->canTakeHearts()) {
      giver->sendHearts(taker, boost->hearts2);
      taker->addHeartLink(taker->hipHopLinks_, giver, "HipHop");
      taker->addHearts(boost->hearts2);
      heartsFlew = true;
    }
  }
  if (heartsFlew) playCue(levelScene(), nameOf("HipHopAction"), true);

  bool tecktonik = false;
  // An unblocked Tecktonik opens the sixth heart for each neighbour that is neither a Tecktonik
  // nor already at six.
  if (isKind("Tecktonik") && blockers_.size() == 0) {
    for (uint32_t n = 0; n < neighbours.size(); ++n) {
      GClientNode* neighbour = neighbours[n];
      if (neighbour->isKind("Tecktonik") || neighbour->heartCapacity_ == kTecktonikHeartCapacity)
        continue;
      neighbour->setHeartCapacity(kTecktonikHeartCapacity);
      sendHearts(neighbour, 5.0f);
      neighbour->addHeartLink(neighbour->tecktonikLinks_, this, "Tecktonik");
      neighbour->updateHeartIcons();
      tecktonik = true;
    }
  } else if (!isKind("Tecktonik") && heartCapacity_ != kTecktonikHeartCapacity) {
    for (uint32_t n = 0; n < neighbours.size(); ++n) {
      GClientNode* neighbour = neighbours[n];
      if (!neighbour->isKind("Tecktonik") || neighbour->blockers_.size() != 0) continue;
      setHeartCapacity(kTecktonikHeartCapacity);
      neighbour->sendHearts(this, 5.0f);
      addHeartLink(tecktonikLinks_, neighbour, "Tecktonik");
      updateHeartIcons();
      tecktonik = true;
      break;
    }
  }
  if (tecktonik) playCue(levelScene(), nameOf("TecktonikAction"), true);
  // Talk and speed effects come last, after blocks are settled, so the blocker counts they check
  // are already final.
  applyNeighbourAbilities(true);
}

void GClientNode::leaveNeighbours() {
  yvo::EventTargetGuard self(this);
  // Only kinds that can talk end a talk here.
  if (talking_ && clientConfig_ && clientConfig_->talksWaitTime != -1) endTalk();
  GGameLevelScene* level = levelScene();
  // Without a location, no neighbour is visited and no per-kind effect is removed.
  if (level && location_) {
    const yvo::Array<GClientNode*> neighbours = level->findNeighbours(this);
    for (uint32_t n = 0; n < neighbours.size(); ++n) {
      GClientNode* neighbour = neighbours[n];
      if (isKind("StreetDancer")) {
        neighbour->removeSpeedInfluence(this);
      } else if (isKind("HipHop")) {
        neighbour->removeHeartLink(neighbour->hipHopLinks_, this, "HipHop");
      } else if (isKind("Tecktonik")) {
        neighbour->removeHeartLink(neighbour->tecktonikLinks_, this, "Tecktonik");
      }
      // Lifting this client's block may let a neighbour's abilities apply again through
      // removeBlocker.
      if (clientConfig_ && clientConfig_->canDiscardNeigbhoursAbilities) {
        neighbour->removeBlocker(this);
      }
    }
  }
  if (isAtConfiguredLocation() && abilityNode_) abilityNode_->startState(nameOf("AbilityInactive"));
}

}  // namespace plimova
