/*
 * Base node for the game's scenes. It adds the handlers its message map lists on top of
 * ControlNode's, plays button sounds on hover and on finished clicks, and counts time spent
 * focused through a timed callback. The scene-transition handlers move that callback between
 * schedulers: the leaving scene detaches when a transition begins, and the arriving scene attaches
 * at the end to the scheduler its manager gave it. Both transition steps clear the focused time.
 */
#include "game/app/GBaseSceneNode.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/TabSceneNode.h"

namespace plimova {

GBaseSceneNode::GBaseSceneNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                               yvo::ISceneManager* sceneManager)
    : SceneNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {
  // Adds the system category and keeps every category already in the mask, so that system events
  // such as window activation can reach the map's handlers.
  setCategoryMask(getCategoryMask() | yvo::kEventCategorySystem);
}

GBaseSceneNode::~GBaseSceneNode() {
  // Detaches first, so no scheduler is left holding a callback to a destroyed node.
  attach(nullptr);
}

const yvo::WString& GBaseSceneNode::className() {
  // The name is allocated once and never freed, so the returned reference stays valid even during
  // static destruction.
  static const yvo::WString* name = new yvo::WString(u"GBaseSceneNode");
  return *name;
}

yvo::BaseNode* GBaseSceneNode::create(const yvo::NodeCreationContext& context) {
  return new GBaseSceneNode(context);
}

yvo::BaseNode* GBaseSceneNode::clone(yvo::BaseNode* parent,
                                     yvo::ISceneManager* sceneManager) const {
  return cloneAs<GBaseSceneNode>(parent, sceneManager);
}

const yvo::WString& GBaseSceneNode::getClassName() const {
  return className();
}

const yvo::WString& GBaseSceneNode::getTypeName() const {
  return className();
}

void GBaseSceneNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  SceneNode::copyFrom(source, sceneManager);
}

bool GBaseSceneNode::OnKeyUp(yvo::CEventInputKeyUp* event) {
  return ControlNode::OnKeyUp(event);
}

const yvo::MessageMap& GBaseSceneNode::getMessageMap() {
  using Self = GBaseSceneNode;
  // Built once, on the first call: ControlNode's entries plus these, each routing an event type to
  // the handler beside it. Every handler in this file returns false.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(Self, yvo::CEventSystemWindowActivate, OnWindowActivate),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventSystemFlowDestroy, OnFlowDestroy),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeMessageBoxResult, OnMessageBoxResult),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeSceneTransitionBegin, OnSceneTransitionBegin),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeSceneTransitionEnd, OnSceneTransitionEnd),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventTabChanged, OnTabChanged),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventTabChangedNotify, OnTabChangedNotify),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeClickFinishedNotify, OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeHoverInNotify, OnHoverInNotify),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeHoverOutNotify, OnHoverOutNotify),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeFocusInNotify, OnFocusInNotify),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventNodeFocusOutNotify, OnFocusOutNotify),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventValueChanged, OnValueChanged),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventListItemClicked, OnListItemClicked),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventListItemNotify, OnListItemNotify),
      });
  return *map;
}

bool GBaseSceneNode::onEvent(yvo::CEvent* event) {
  // The static map of this class is used here. A subclass's own entries take effect only if it
  // also overrides onEvent with its own map.
  return handleOwnEvent(getMessageMap(), event);
}

void GBaseSceneNode::playSound(const char* cueName) {
  // Uses the global device, so the call does nothing when there is no device or no sound player.
  // The cue name is interned on each call.
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CSoundCuePlayer* player = device ? device->getSoundCuePlayer() : nullptr;
  if (player) player->playCue(yvo::NameRegistry::intern(yvo::String(cueName)), false, 0);
}

bool GBaseSceneNode::OnWindowActivate(yvo::CEventSystemWindowActivate*) {
  return false;
}

bool GBaseSceneNode::OnFlowDestroy(yvo::CEventSystemFlowDestroy*) {
  return false;
}

bool GBaseSceneNode::OnMessageBoxResult(yvo::CEventNodeMessageBoxResult*) {
  return false;
}

bool GBaseSceneNode::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (event->fromScene == this) {
    // The leaving scene stops its timed updates. The check skips detaching a node that has no
    // scheduler.
    if (getCallbackScheduler()) attach(nullptr);
  } else if (event->toScene == this) {
    focusedTime_ = 0;
  }
  return false;
}

bool GBaseSceneNode::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (event->toScene != this) return false;
  // Cleared again at the end, so time that passed during the transition is not counted.
  focusedTime_ = 0;
  yvo::ISceneManager* manager = getSceneManager();
  yvo::SceneManager* sceneManager = manager ? manager->asSceneManager() : nullptr;
  // The scheduler the manager gave this scene. Going back down the stack makes no new one, and
  // the manager's most recent scheduler is then the leaving scene's, which is about to go.
  yvo::IScheduler* wanted = nullptr;
  if (sceneManager) {
    wanted = sceneManager->findSceneScheduler(this);
    if (!wanted) wanted = sceneManager->getCurrentSceneScheduler();
  }
  // Reattaches only when the scheduler differs, so a scene already on the wanted scheduler is not
  // attached again.
  if (wanted != getCallbackScheduler()) attach(wanted);
  return false;
}

bool GBaseSceneNode::OnTabChanged(yvo::CEventTabChanged*) {
  return false;
}

bool GBaseSceneNode::OnTabChangedNotify(yvo::CEventTabChangedNotify*) {
  return false;
}

bool GBaseSceneNode::OnNodeClicked(yvo::CEventNodeClicked*) {
  return false;
}

bool GBaseSceneNode::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  // The node may be null. Only buttons make the click sound.
  if (event->node && event->node->isKindOf(yvo::ButtonNode::kTypeId)) playSound("ButtonClick");
  return false;
}

bool GBaseSceneNode::OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) {
  if (event->newNode && event->newNode->isKindOf(yvo::ButtonNode::kTypeId)) {
    playSound("ButtonOver");
  }
  return false;
}

bool GBaseSceneNode::OnHoverOutNotify(yvo::CEventNodeHoverOutNotify*) {
  return false;
}

bool GBaseSceneNode::OnFocusInNotify(yvo::CEventNodeFocusInNotify*) {
  return false;
}

bool GBaseSceneNode::OnFocusOutNotify(yvo::CEventNodeFocusOutNotify*) {
  return false;
}

bool GBaseSceneNode::OnValueChanged(yvo::CEventValueChanged*) {
  return false;
}

bool GBaseSceneNode::OnListItemClicked(yvo::CEventListItemClicked*) {
  // List items play the button sounds with no type check: the click sound here, and the hover
  // sound on every item notify.
  playSound("ButtonClick");
  return false;
}

bool GBaseSceneNode::OnListItemNotify(yvo::CEventListItemNotify*) {
  playSound("ButtonOver");
  return false;
}

bool GBaseSceneNode::OnUpdate(uint32_t elapsed) {
  // Returns true on every tick. The count grows only while the node is focused.
  if (isFocused()) focusedTime_ += elapsed;
  return true;
}

}  // namespace plimova
