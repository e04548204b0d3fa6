/*
 * Drives one client of a level. This covers its set-up from templates and from its configuration,
 * its state changes reported to its parents as events, its goodbye and removal, its placement at
 * its location's mount points, the links of a walking group, and the per-tick update. That update
 * runs patience, pending animations, idle countdowns, talks and service according to the state.
 * setClientData supplies the configuration and wish tree, and setLevelScene then binds the client
 * and, with a configuration, starts its first wish. OnUpdate returns false once the client is
 * leaving or has no parent.
 */
#include "game/level/GClientNode.h"

#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/BaseProgressBarNode.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/ClientWishList.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/GameNames.h"
#include "game/level/SaturatingCount.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GShellServices.h"

namespace plimova {

using clientsupport::playCue;

using clientsupport::childNamed;
using clientsupport::nameOf;

namespace {

GClientNode& clientOf(yvo::IPropertyHolder& holder) {
  return static_cast<GClientNode&>(holder);
}
const GClientNode& clientOf(const yvo::IPropertyHolder& holder) {
  return static_cast<const GClientNode&>(holder);
}

// A clone of the named template of the collection as a visible child; null when missing.
yvo::BaseNode* cloneTemplate(yvo::TemplateCollectionNode* templates, const char* name,
                             yvo::BaseNode* parent) {
  if (!templates) return nullptr;
  yvo::BaseNode* found = templates->findTemplate(nameOf(name));
  if (!found) return nullptr;
  // The copy is made with the parent's scene manager and is shown whatever the template's own
  // visibility.
  yvo::BaseNode* copy = found->clone(parent, parent->getSceneManager());
  if (!copy) return nullptr;
  copy->setVisible(true);
  return copy;
}

}  // namespace

GClientNode::GClientNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                         yvo::ISceneManager* sceneManager)
    : GCharacterNode(context, parent, sceneManager) {}

GClientNode::~GClientNode() {
  // A client that goes while linked (a leader leaving before its group) leaves no link to it.
  if (previous_ && previous_->next_ == this) previous_->next_ = nullptr;
  if (next_ && next_->previous_ == this) next_->previous_ = nullptr;
  // A heart still on its way must not call back into a client that is gone.
  for (uint32_t i = 0; i < heartFlights_.size(); ++i) {
    GMagnetMovableNode* magnet = heartFlights_[i].get();
    // Only magnets still owned by this client lose their target.
    if (magnet->getOwnerClient() == this) magnet->setTarget(nullptr, nullptr);
  }
}

yvo::BaseNode* GClientNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GClientNode>(parent, sceneManager);
}

const yvo::WString& GClientNode::getClassName() const {
  // Heap-allocated and never freed, so the name outlives static destruction.
  static const yvo::WString* name = new yvo::WString(u"GClientNode");
  return *name;
}

const yvo::WString& GClientNode::getTypeName() const {
  return GClientNode::getClassName();
}

// Properties.

const yvo::PropertyTable& GClientNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GClientNode::propertyTable() {
  // Adds "StandAnimationsCount" to GCharacterNode's table.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      GCharacterNode::propertyTable(),
      {
          {"StandAnimationsCount",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             clientOf(h).standAnimationsCount_ = yvo::getPropertyInt(v);
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataInt::create(clientOf(h).standAnimationsCount_);
           }},
      });
  return *table;
}

void GClientNode::getProperties(yvo::CPropertyBag& bag) const {
  GCharacterNode::getProperties(bag);
  // A count of zero is not written.
  if (standAnimationsCount_ != 0) bag.addInt("StandAnimationsCount", standAnimationsCount_);
}

void GClientNode::setProperties(const yvo::CPropertyBag& bag) {
  GCharacterNode::setProperties(bag);
  const int32_t index = bag.indexOf("StandAnimationsCount");
  if (index >= 0) {
    standAnimationsCount_ = yvo::getPropertyInt(bag.getValueAt(static_cast<uint32_t>(index)).get());
  }
}

void GClientNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GCharacterNode::copyFrom(source, sceneManager);
  // The count is copied only from another GClientNode.
  if (const auto* other = yvo::kind_cast<GClientNode>(&source)) {
    standAnimationsCount_ = other->standAnimationsCount_;
  }
}

// Events.

const yvo::MessageMap& GClientNode::getMessageMap() {
  // Derives from GObjectNode's map; state begins and action-panel clicks are routed to the two
  // handlers.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      GObjectNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GClientNode, yvo::CEventNodeStateBegin, OnStateBegin),
          YVO_MESSAGE_ENTRY(GClientNode, yvo::CEventNodeClickFinishedNotify, OnActionPanelClicked),
      });
  return *map;
}

bool GClientNode::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GClientNode::postToParents(yvo::CEvent* event) {
  yvo::EventTargetGuard self(this);
  // The event reaches this node first and then its parents.
  sendToParent(yvo::kDispatchSelfThenParent, event);
}

// Set-up.

void GClientNode::OnPostSceneNodeInit(yvo::TemplateCollectionNode* templates) {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CDeviceClock* clock = device ? device->getDeviceClock() : nullptr;
  // Real time is taken only to log slow set-ups; without a clock the measured time is zero.
  const uint32_t started = clock ? clock->getRealTime() : 0;

  abilityNode_ = childNamed(this, nameOf("Ability"));
  waverAbilityNode_ = childNamed(this, nameOf("WaverAbility"));
  abilityBlockerNode_ = childNamed(this, nameOf("AbilityBlocker"));
  walkAbilityNode_ = childNamed(this, nameOf("CWalkAbility"));
  // Each ability part that exists is told of the templates. When a part does not handle the event
  // itself, the event is passed on to its children.
  for (yvo::BaseNode* ability :
       {abilityNode_, waverAbilityNode_, abilityBlockerNode_, walkAbilityNode_}) {
    if (!ability) continue;
    auto changed = clientsupport::makeEvent<yvo::CEventNodeTemplatesChanged>(templates);
    if (!ability->onEvent(changed.get())) {
      ability->sendToChildren(yvo::kDispatchSelfThenChildren, changed.get());
    }
  }

  // The debug label is made only when the "ClientName" template exists and is a text node.
  if (GShellServices::get().isDebugMode() && templates) {
    yvo::BaseNode* label = templates->findTemplate(nameOf("ClientName"));
    if (label && label->isKindOf(yvo::TextNode::kTypeId)) {
      nameLabel_ = cloneTemplate(templates, "ClientName", this);
      if (auto* text = yvo::kind_cast<yvo::TextNode>(nameLabel_)) {
        text->setText(clientsupport::wideName(getName()));
      }
    }
  }

  heartsNode_ = cloneTemplate(templates, "ClientHearts", this);
  // Hearts start at zero here. setClientData sets them from initialHearts, so the value depends on
  // which of the two runs last.
  hearts_ = 0.0f;
  setHeartCapacity(kDefaultHeartCapacity);

  iconsNode_ = cloneTemplate(templates, content::kWishIcons, this);
  if (iconsNode_) {
    yvo::Vector3d position = iconsNode_->getPosition();
    // The icons are given a fixed depth of 50 in place of the template's.
    position.z = 50.0f;
    iconsNode_->setPosition(position);
    progressNode_ =
        yvo::kind_cast<yvo::BaseProgressBarNode>(childNamed(iconsNode_, nameOf("Progress")));
  }

  // The unsigned subtraction still gives the right interval if the clock wraps between the two
  // reads. Only set-ups taking more than 10 are logged.
  const uint32_t spent = clock ? clock->getRealTime() - started : 0;
  if (spent > 10) {
    yvo::String line("GClientNode::OnPostSceneNodeInit() time: ");
    line.append(spent);
    yvo::CLogWriter::getInstance()->log(line, 1);
  }
}

void GClientNode::setClientData(ClientConfig* config, ClientsQueueMember* queueRecord,
                                ClientWishList* wishes) {
  // The configuration and the wish tree are held through RefPointers. The queue record is kept as
  // a plain pointer, which the caller must keep alive as long as the client.
  clientConfig_ = yvo::RefPointer<ClientConfig>::retain(config);
  wishTree_ = yvo::RefPointer<ClientWishList>::retain(wishes);
  queueRecord_ = queueRecord;
  // A null configuration leaves the hearts as they are.
  if (config) hearts_ = config->initialHearts;
}

void GClientNode::setLevelScene(GGameLevelScene* scene) {
  if (!scene) return;
  yvo::EventTargetGuard self(this);
  GCharacterNode::setLevelScene(scene);
  // Without a configuration no wish is started.
  if (clientConfig_) nextWish();
}

void GClientNode::setColor(int32_t color) {
  GObjectNode::setColor(color);
  if (yvo::BaseNode* tint = childNamed(this, nameOf("Color"))) {
    // The tint child is optional; without it only the base colour is set.
    tint->setTintColor(yvo::Color(clientColorValue(color)));
  }
}

int32_t GClientNode::totalServiceTime() const {
  // The sum saturates instead of overflowing.
  return saturatingAdd(staffServiceTime_, selfServiceTime_);
}

void GClientNode::showDebugName() {
  if (!GShellServices::get().isDebugMode() || !nameLabel_) return;
  nameLabel_->setVisible(true);
  if (auto* text = yvo::kind_cast<yvo::TextNode>(nameLabel_)) {
    text->setText(clientsupport::wideName(getName()));
  }
}

// States.

void GClientNode::setClientState(int32_t state) {
  yvo::EventTargetGuard self(this);
  const int32_t old = state_;
  state_ = state;
  // The state time restarts even when the state is set again to the same value.
  stateTime_ = 0;
  // The change event is posted only on a real change, but the animations and countdowns below run
  // either way.
  if (state != old) {
    auto changed = clientsupport::makeEvent<GEventClientStateChanged>(this, state, old);
    postToParents(changed.get());
  }
  switch (state) {
    case kClientWaitingForPlace:
    case kClientCheckingOut:
      playIdleAnimation();
      break;
    case kClientWantsItem:
      // A reaction that is being held suppresses the "WantItem" animation.
      if (heldReaction_ == -1) playAnimation(nameOf("WantItem"));
      break;
    case kClientLeaving:
      setCanBeHit(false);
      playGoodbye();
      break;
    default:
      break;
  }
  // Waiting states draw a fresh idle countdown.
  if (state == kClientWaitingForPlace || state == kClientAtLocation || state == kClientWantsItem ||
      state == kClientCheckingOut) {
    drawIdleCountdown();
  }
  // With talks configured, any state change ends a talk in progress.
  if (clientConfig_ && clientConfig_->talksWaitTime != -1 && talking_) endTalk();
  updateHeartIcons();
}

void GClientNode::drawIdleCountdown() {
  // The idle interval is drawn from the shared generator between kIdleIntervalMin and
  // kIdleIntervalMax.
  setIdleCountdown(clientsupport::sharedRandom().nextIntRange(kIdleIntervalMin, kIdleIntervalMax));
}

void GClientNode::playAnimation(int32_t animation) {
  yvo::EventTargetGuard self(this);
  // The guard is raised while the child states stop, so that the state-complete events they cause
  // choose no follow-up animation (see OnStateComplete).
  animationGuard_ = true;
  stopChildStates(false);
  animationGuard_ = false;
  setState(animation);
}

void GClientNode::playGoodbye() {
  // The goodbye is sad only when the hearts are exactly zero.
  const bool sad = hearts_ == 0.0f;
  goodbyeAnimation_ = nameOf(sad ? "GoodByeSad" : "GoodBye");
  if (sad) {
    playCue(levelScene(),
            clientsupport::cueBySex("ClientGoneAngry", clientConfig_ ? clientConfig_->isMan : true),
            true);
  }
  if (location_) location_->setState(nameOf("CheckOut"));
  goodbyeDone_ = false;
  playAnimation(goodbyeAnimation_);
  // A template without the goodbye state would leave the client standing at its location
  // for ever, and the day would never close: it counts as done at once.
  if (!goodbyeDone_ && getParent() && !hasStateAnywhere(goodbyeAnimation_)) finishGoodbye();
}

bool GClientNode::hasStateAnywhere(int32_t stateId) const {
  // Searches the node, its direct children, then the template root and its direct children; it
  // does not go deeper.
  if (BaseNode::getState(stateId)) return true;
  for (uint32_t i = 0; i < getChildCount(); ++i) {
    if (getChild(i)->getState(stateId)) return true;
  }
  if (yvo::ControlNode* root = getTemplateRoot()) {
    if (root->getState(stateId)) return true;
    for (uint32_t i = 0; i < root->getChildCount(); ++i) {
      if (root->getChild(i)->getState(stateId)) return true;
    }
  }
  return false;
}

void GClientNode::finishGoodbye() {
  // Runs only once, whether it is reached from the state completion or from playGoodbye.
  if (goodbyeDone_) return;
  goodbyeDone_ = true;
  yvo::EventTargetGuard self(this);
  // Gone from the level: no wave may still list it among its arrivals.
  if (GGameLevelScene* level = levelScene()) level->forgetArrival(this);
  enterLocation(nullptr);
  // Removing from the parent comes last; nothing after this point may rely on the parent.
  if (yvo::BaseNode* parent = getParent()) parent->removeChild(this);
}

bool GClientNode::OnStateBegin(yvo::CEventNodeStateBegin* event) {
  if (event->node == this) {
    // Only the node's own state starts reposition it.
    moveToMountPoint();
    startedState_ = event->stateId;
  }
  return true;
}

bool GClientNode::OnStateComplete(yvo::CEventNodeStateComplete* event) {
  // The base class gets the event first; only the states it leaves unhandled reach the client's
  // logic.
  if (GCharacterNode::OnStateComplete(event)) return true;
  if (event->node != this) return false;
  yvo::EventTargetGuard self(this);
  drawIdleCountdown();
  // The end of the goodbye animation removes a leaving client.
  if (state_ == kClientLeaving && event->stateId == goodbyeAnimation_) {
    finishGoodbye();
    return true;
  }
  moveToMountPoint();
  // The end of a held reaction releases it instead of choosing a follow-up.
  if (heldReaction_ != -1 && event->stateId == heldReaction_) {
    releaseHeldReaction();
    return true;
  }
  if (!animationGuard_) chooseFollowUpAnimation(event->stateId);
  return true;
}

// Mount points and links.

void GClientNode::moveToMountPoint() {
  if (!location_) return;
  // The level's held client keeps the position it was given.
  if (levelScene() && levelScene()->getHeldClient() == this) return;
  const bool inAction = state_ == kClientServedByStaff || state_ == kClientSelfServing;
  // While the client is being served it uses the action mount point and rotation; otherwise it
  // uses the waiting mount point with no rotation.
  const yvo::Vector2d offset =
      inAction ? location_->getActionClientMountPoint(this) : location_->getClientMountPoint(this);
  const yvo::Vector3d& at = location_->getPosition();
  const float x = at.x + offset.x;
  const float y = at.y + offset.y;
  // The depth follows the same rule as GCharacterNode::placeAt.
  setPosition(yvo::Vector3d(x, y, y + 0.1f * x));
  setRotation(
      yvo::Vector3d(0.0f, 0.0f, inAction ? location_->getActionClientRotation(this) : 0.0f));
}

// Always uses the waiting mount point and leaves the rotation as it is.
void GClientNode::placeAtClientMountPoint(GLocationNode* location) {
  if (!location) return;
  const yvo::Vector2d offset = location->getClientMountPoint(this);
  const yvo::Vector3d& at = location->getPosition();
  const float x = at.x + offset.x;
  const float y = at.y + offset.y;
  setPosition(yvo::Vector3d(x, y, y + 0.1f * x));
}

bool GClientNode::linkNext(GClientNode* next) {
  // A null argument unlinks the whole chain of followers behind this client; its leaders are
  // untouched.
  if (!next) {
    GClientNode* follower = next_;
    next_ = nullptr;
    while (follower) {
      GClientNode* after = follower->next_;
      follower->previous_ = nullptr;
      follower->next_ = nullptr;
      follower = after;
    }
    return true;
  }
  // A link back into this client's own chain would make the group walks endless.
  for (const GClientNode* c = this; c; c = c->previous_) {
    if (c == next) return false;
  }
  for (const GClientNode* c = next; c; c = c->next_) {
    if (c == this) return false;
  }
  // Links stay two-way: the follower replaced and the new follower's old leader let go.
  if (next_ && next_ != next && next_->previous_ == this) next_->previous_ = nullptr;
  // The new follower's old leader loses its link only if it still points at the new follower.
  if (next->previous_ && next->previous_ != this && next->previous_->next_ == next) {
    next->previous_->next_ = nullptr;
  }
  next_ = next;
  next->previous_ = this;
  return true;
}

bool GClientNode::hasFollower(const GClientNode* client) const {
  // The search follows the whole chain, so followers of followers count too.
  for (const GClientNode* c = next_; c; c = c->next_) {
    if (c == client) return true;
  }
  return false;
}

void GClientNode::setPreviewLocation(GLocationNode* location) {
  previewLocation_ = location;
}

// The timed callback.

bool GClientNode::OnUpdate(uint32_t elapsed) {
  GGameLevelScene* level = levelScene();
  // A stopped day clock freezes everything, walking included.
  if (level && level->isDayClockStopped()) return true;
  yvo::EventTargetGuard self(this);
  // Walking runs first, so the state logic below sees the position of this tick.
  GCharacterNode::OnUpdate(elapsed);
  if (nameLabel_ && GShellServices::get().isDebugMode()) {
    if (auto* text = yvo::kind_cast<yvo::TextNode>(nameLabel_)) {
      if (text->getText().size() == 0) text->setText(clientsupport::wideName(getName()));
    }
  }
  totalTime_ = saturatingAdd(totalTime_, elapsed);
  stateTime_ = saturatingAdd(stateTime_, elapsed);
  // A detached or leaving client skips all the state logic.
  if (!getParent() || state_ == kClientLeaving) return false;

  switch (state_) {
    case kClientWaitingForPlace:
    case kClientAtLocation:
    case kClientWaitingForStaff:
    case kClientWantsItem:
    case kClientItemPending:
    case kClientCheckingOut: {
      // A pending animation plays only while the client is waiting for a place or is at its
      // location. In the other states of this group it is discarded without playing.
      if (pendingAnimation_ != -1 &&
          (state_ == kClientWaitingForPlace || state_ == kClientAtLocation)) {
        const int32_t cue = pendingCue_;
        playAnimation(pendingAnimation_);
        // This cue is played only if it is not already playing.
        if (cue != -1) playCue(levelScene(), cue, true);
      }
      pendingAnimation_ = -1;
      pendingCue_ = -1;
      if (state_ == kClientWantsItem || state_ == kClientItemPending) {
        updateRequestRotation(elapsed);
      }
      GClientNode* held = level ? level->getHeldClient() : nullptr;
      // Patience, idle animations and talks pause while this client, or the leader it follows, is
      // held.
      if (held != this && !(held && held->hasFollower(this))) {
        updatePatience(elapsed, true);
        // updatePatience may send the client away, so it is checked for leaving again.
        if (state_ == kClientLeaving || !getParent()) return false;
        runIdleCountdown(elapsed);
        testTalkStart();
      }
      break;
    }
    case kClientServedByStaff:
    case kClientSelfServing:
      // With no talk rate, the hearts do not drop during service; the heart icons are refreshed
      // only after 2000 ms in total.
      if (talkRate_ == 0.0f) {
        if (heartsNode_ && heartsNode_->isVisible() && totalTime_ > 2000) updateHeartIcons();
      } else {
        updatePatience(elapsed, false);
        if (state_ == kClientLeaving || !getParent()) return false;
      }
      // A pending animation waits while a held reaction plays. Here its cue plays even when it is
      // already playing.
      if (heldReaction_ == -1) {
        if (pendingAnimation_ != -1) {
          const int32_t cue = pendingCue_;
          playAnimation(pendingAnimation_);
          if (cue != -1) playCue(levelScene(), cue, false);
        }
        pendingAnimation_ = -1;
        pendingCue_ = -1;
      }
      // Service advances on every tick of these two states.
      advanceService(elapsed);
      updateWishIcons(true);
      break;
    case kClientChoosing: {
      // A panel nobody clicks must not hold the client, and with it the day, for ever.
      GClientNode* held = level ? level->getHeldClient() : nullptr;
      if (held != this && !(held && held->hasFollower(this))) {
        updatePatience(elapsed, true);
        if (state_ == kClientLeaving || !getParent()) return false;
      }
      break;
    }
    case kClientOrderOnHold:
      // A client on hold resumes service at a rate of 1.0 as soon as nobody talks to it.
      if (talkers_.size() == 0) {
        startService(false, 1.0f);
      } else {
        updatePatience(elapsed, true);
        if (state_ == kClientLeaving || !getParent()) return false;
        runIdleCountdown(elapsed);
      }
      break;
    default:
      break;
  }
  return true;
}

}  // namespace plimova
