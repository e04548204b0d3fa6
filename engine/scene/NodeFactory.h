#pragma once

#include "engine/foundation/Array.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/WString.h"
#include "engine/scene/IActionFactory.h"
#include "engine/scene/IEventTarget.h"
#include "engine/scene/NodeCreationContext.h"

namespace yvo {

class Base;
class BaseNode;

// A new node with one reference, no parent and no scene manager.
using NodeCreator = BaseNode* (*)(const NodeCreationContext& context);
// A new action with one reference.
using ActionCreator = Base* (*)();

// Makes nodes by the class names scene files store in "Type", and actions by the type names
// of their elements. The engine's classes are registered on construction; the game adds its
// own afterwards. A registered name keeps its first creator, so a game class never replaces
// an engine class of the same name. Names are exact and case-sensitive. Handles no event.
class NodeFactory : public IEventTarget, public IActionFactory {
 public:
  NodeFactory();

  // False (nothing changes) for a name already registered or a null creator.
  bool registerNodeClass(const WString& className, NodeCreator creator);
  bool registerActionClass(const WString& typeName, ActionCreator creator);

  // Null when no creator has that name.
  BaseNode* createNode(const WString& className, const NodeCreationContext& context) const;
  // The engine's actions do not use the context.
  Base* createAction(const WString& typeName, const NodeCreationContext& context) const;
  Base* createAction(const WString& typeName) const override;

  bool isNodeClassRegistered(const WString& className) const;
  // Registered names in key order: by 16-bit unit value, a prefix before its extensions.
  Array<WString> getNodeClassNames() const;
  Array<WString> getActionClassNames() const;

 private:
  Map<WString, NodeCreator> nodeCreators_;
  Map<WString, ActionCreator> actionCreators_;
};

// The creator of a node class built from the creation context alone.
template <typename Node>
BaseNode* createNodeOf(const NodeCreationContext& context) {
  return new Node(context);
}

}  // namespace yvo
