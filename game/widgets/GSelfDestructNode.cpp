/*
 * Removes the node from its parent once a state-complete event for the self-destruct state reaches
 * it; the other members only create, name and clone the node.
 */
#include "game/widgets/GSelfDestructNode.h"

#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;

GSelfDestructNode::GSelfDestructNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                     yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {}

BaseNode* GSelfDestructNode::create(const yvo::NodeCreationContext& context) {
  return new GSelfDestructNode(context);
}

const yvo::WString& GSelfDestructNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GSelfDestructNode");
  return *name;
}

const yvo::WString& GSelfDestructNode::getClassName() const {
  return className();
}

const yvo::WString& GSelfDestructNode::getTypeName() const {
  return className();
}

bool GSelfDestructNode::OnStateComplete(yvo::CEventNodeStateComplete* event) {
  // A null event or any other state is not handled here and returns false, leaving the node in
  // place.
  if (!event || event->stateId != selfDestructStateId()) return false;
  leaveParent(*this);
  return true;
}

BaseNode* GSelfDestructNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSelfDestructNode>(parent, sceneManager);
}

}  // namespace plimova
