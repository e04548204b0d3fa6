/*
 * Implements the shared mini-game scene. start records the client the game is played for.
 * OnTransitionBegin links the 20 ms update callback to the scene's scheduler when this scene is
 * entered and unlinks it when the scene is left, and the callback forwards each tick to the
 * virtual OnUpdate. Left presses reach the game through sendToChildren, where the game's
 * OnMouseDown sees them before any child. The message map sends the scene's own control handling
 * of a press to ControlNode. leaveGame returns through the scene's back states.
 */
#include "game/minigames/GMiniGameScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/IScheduler.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/MessageMap.h"

namespace plimova {

GMiniGameScene::GMiniGameScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                               yvo::ISceneManager* sceneManager)
    : SceneNode(context, parent, sceneManager) {}

GMiniGameScene::~GMiniGameScene() {
  // The callback forwards ticks into this scene, so it is detached from any scheduler before the
  // scene goes away.
  updateCallback_.attach(nullptr);
}

const yvo::WString& GMiniGameScene::className() {
  // Allocated once on first use and never freed, so the returned reference stays valid for the
  // whole run.
  static const yvo::WString* name = new yvo::WString(u"GMiniGameScene");
  return *name;
}

yvo::BaseNode* GMiniGameScene::clone(yvo::BaseNode*, yvo::ISceneManager*) const {
  // Returns null; each concrete game supplies its own clone.
  return nullptr;
}

const yvo::WString& GMiniGameScene::getClassName() const {
  return className();
}

const yvo::WString& GMiniGameScene::getTypeName() const {
  return className();
}

void GMiniGameScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  SceneNode::copyFrom(source, sceneManager);
}

bool GMiniGameScene::controlMouseDown(yvo::IEventTarget* receiver, yvo::CEvent* event) {
  // Calls ControlNode's handler by qualified name, which skips the virtual OnMouseDown that games
  // override. The game's own press handling runs in sendToChildren instead, so it is not run
  // twice.
  return static_cast<GMiniGameScene*>(receiver)->ControlNode::OnMouseDown(
      static_cast<yvo::CEventInputMouseLeftDown*>(event));
}

const yvo::MessageMap& GMiniGameScene::getMessageMap() {
  // Built once, on first call, from ControlNode's map plus these three entries.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          {yvo::CEventInputMouseLeftDown::kTypeId, &GMiniGameScene::controlMouseDown},
          YVO_MESSAGE_ENTRY(GMiniGameScene, yvo::CEventNodeSceneTransitionBegin, OnTransitionBegin),
          YVO_MESSAGE_ENTRY(GMiniGameScene, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
      });
  return *map;
}

bool GMiniGameScene::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GMiniGameScene::sendToChildren(int32_t mode, yvo::CEvent* event) {
  // The game's OnMouseDown is asked first. If it returns true, the children never see the press. A
  // null event or any other event goes straight to the normal dispatch.
  if (event && event->isKindOf(yvo::CEventInputMouseLeftDown::kTypeId) &&
      OnMouseDown(static_cast<yvo::CEventInputMouseLeftDown*>(event))) {
    return true;
  }
  return ControlNode::sendToChildren(mode, event);
}

void GMiniGameScene::start(const GMiniGameStartParams& params) {
  client_ = params.client;
}

bool GMiniGameScene::OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (event->toScene == this) {
    yvo::ISceneNode* scene = getScene();
    yvo::IScheduler* wanted = scene ? scene->getScheduler() : nullptr;
    // Relinks only when the scheduler differs from the one already held. A scene with no scheduler
    // gets null here, which detaches the tick.
    if (wanted != updateCallback_.getScheduler()) updateCallback_.attach(wanted);
  } else if (event->fromScene == this) {
    // Leaving this scene stops the ticks while another scene is shown.
    updateCallback_.attach(nullptr);
  }
  // Returns false whether or not the tick changed, so the transition stays unhandled here.
  return false;
}

bool GMiniGameScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify*) {
  return false;
}

bool GMiniGameScene::OnMouseDown(yvo::CEventInputMouseLeftDown*) {
  return false;
}

bool GMiniGameScene::OnUpdate(uint32_t) {
  // The base tick asks to keep running.
  return true;
}

void GMiniGameScene::leaveGame() {
  goBack(0, stateNavBackFrom(), stateNavBackTo());
}

}  // namespace plimova
