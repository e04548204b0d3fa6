/*
 * Handles the click-finished notification of a back button by sending the top scene of the scene
 * manager back, with the navigation states SceneNode gives for leaving and returning. The message
 * map adds this one entry to the ControlNode map, and onEvent dispatches through it.
 */
#include "engine/widgets/BackButtonNode.h"

#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"

namespace yvo {

BackButtonNode::BackButtonNode(const NodeCreationContext& context, BaseNode* parent,
                               ISceneManager* sceneManager)
    : ButtonNode(context, parent, sceneManager) {}

BackButtonNode::~BackButtonNode() = default;

BaseNode* BackButtonNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<BackButtonNode>(parent, sceneManager);
}

const WString& BackButtonNode::getClassName() const {
  static const WString* name = new WString(u"BackButtonNode");
  return *name;
}

const WString& BackButtonNode::getTypeName() const {
  return BackButtonNode::getClassName();
}

const MessageMap& BackButtonNode::getMessageMap() {
  static const MessageMap* map = MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(BackButtonNode, CEventNodeClickFinishedNotify, OnClickFinishedNotify),
      });
  return *map;
}

bool BackButtonNode::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool BackButtonNode::OnClickFinishedNotify(CEventNodeClickFinishedNotify*) {
  ISceneManager* manager = getSceneManager();
  // Any missing link (no manager, a manager that is not a SceneManager, or no top scene) ends the
  // handling without navigating.
  SceneManager* sceneManager = manager ? manager->asSceneManager() : nullptr;
  SceneNode* top = sceneManager ? sceneManager->getTopScene() : nullptr;
  if (!top) return false;
  // The guard on this node is held for the whole goBack call.
  EventTargetGuard self(this);
  top->goBack(0, SceneNode::stateNavBackFrom(), SceneNode::stateNavBackTo());
  return false;
}

}  // namespace yvo
