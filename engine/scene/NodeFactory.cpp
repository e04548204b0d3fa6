/*
 * Keeps two name-to-creator maps, one for node classes and one for action types. The constructor
 * fills them with the engine's classes, and the register methods add more later. createNode and
 * createAction look a name up and call its creator, giving null for an unknown name, and the
 * getters list the names in map order.
 */
#include "engine/scene/NodeFactory.h"

#include "engine/scene/BaseNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SetProps.h"
#include "engine/scene/SetStates.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/BackButtonNode.h"
#include "engine/widgets/CheckBoxNode.h"
#include "engine/widgets/EditNode.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/NineGridSpriteNode.h"
#include "engine/widgets/ParticleSystemNode.h"
#include "engine/widgets/ProgressBarNode.h"
#include "engine/widgets/SliderNode.h"
#include "engine/widgets/SoundNode.h"
#include "engine/widgets/SpawnerNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TabSceneNode.h"
#include "engine/widgets/TextNode.h"

namespace yvo {

namespace {

template <typename Node>
BaseNode* makeNode(const NodeCreationContext& context) {
  // Each engine node class here is built through its three-argument constructor, with the context
  // and two nulls.
  return new Node(context, nullptr, nullptr);
}

template <typename Action>
Base* makeAction() {
  // Actions need nothing from the creation context.
  return new Action();
}

template <typename Creator>
Array<WString> keysOf(const Map<WString, Creator>& map) {
  // Names come out in the map's iteration order.
  Array<WString> names;
  for (auto it = map.begin(); it != map.end(); ++it) names.append(it->key);
  return names;
}

}  // namespace

NodeFactory::NodeFactory() {
  // The widget, control, scene and template classes join this list as they are built.
  registerNodeClass(u"BaseNode", &makeNode<BaseNode>);
  registerNodeClass(u"TextNode", &makeNode<TextNode>);
  registerNodeClass(u"SpriteNode", &makeNode<SpriteNode>);
  registerNodeClass(u"NineGridSpriteNode", &makeNode<NineGridSpriteNode>);
  registerNodeClass(u"ControlNode", &makeNode<ControlNode>);
  registerNodeClass(u"ButtonNode", &makeNode<ButtonNode>);
  registerNodeClass(u"BackButtonNode", &makeNode<BackButtonNode>);
  registerNodeClass(u"CheckBoxNode", &makeNode<CheckBoxNode>);
  registerNodeClass(u"EditNode", &makeNode<EditNode>);
  registerNodeClass(u"SceneNode", &makeNode<SceneNode>);
  registerNodeClass(u"ProgressBarNode", &makeNode<ProgressBarNode>);
  registerNodeClass(u"SliderNode", &makeNode<SliderNode>);
  registerNodeClass(u"ParticleSystemNode", &makeNode<ParticleSystemNode>);
  registerNodeClass(u"TemplateCollectionNode", &makeNode<TemplateCollectionNode>);
  registerNodeClass(u"SoundNode", &makeNode<SoundNode>);
  registerNodeClass(u"SpawnerNode", &makeNode<SpawnerNode>);
  registerNodeClass(u"TabSceneNode", &makeNode<TabSceneNode>);
  registerNodeClass(u"ListNode", &makeNode<ListNode>);

  // Action types are kept apart from node classes, so one name may stand for both.
  registerActionClass(u"KeyFrame", &makeAction<KeyFrame>);
  registerActionClass(u"SetProps", &makeAction<SetProps>);
  registerActionClass(u"SetStates", &makeAction<SetStates>);
}

bool NodeFactory::registerNodeClass(const WString& className, NodeCreator creator) {
  // findOrInsert leaves an existing entry alone and reports whether it added one, so the first
  // creator of a name wins and a repeat returns false.
  if (!creator) return false;
  return nodeCreators_.findOrInsert(className, creator).inserted;
}

bool NodeFactory::registerActionClass(const WString& typeName, ActionCreator creator) {
  if (!creator) return false;
  return actionCreators_.findOrInsert(typeName, creator).inserted;
}

BaseNode* NodeFactory::createNode(const WString& className,
                                  const NodeCreationContext& context) const {
  auto found = nodeCreators_.find(className);
  // The creator's new node is returned as it is, and the caller takes its one reference.
  return found.atEnd() ? nullptr : found->value(context);
}

Base* NodeFactory::createAction(const WString& typeName, const NodeCreationContext&) const {
  // The context is dropped, since every registered ActionCreator takes no arguments.
  return createAction(typeName);
}

Base* NodeFactory::createAction(const WString& typeName) const {
  auto found = actionCreators_.find(typeName);
  return found.atEnd() ? nullptr : found->value();
}

bool NodeFactory::isNodeClassRegistered(const WString& className) const {
  return !nodeCreators_.find(className).atEnd();
}

Array<WString> NodeFactory::getNodeClassNames() const {
  // The keys are copied, so the returned list does not change when more classes register later.
  return keysOf(nodeCreators_);
}

Array<WString> NodeFactory::getActionClassNames() const {
  return keysOf(actionCreators_);
}

}  // namespace yvo
