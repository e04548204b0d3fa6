#pragma once

#include <cstdint>

#include "engine/scene/CEvent.h"

namespace yvo {

class Base;
class BaseNode;
class NodeState;
class SceneManager;
class SceneNode;
class TemplateCollectionNode;

// Notifications that nodes send each other (ids 39 to 80). Every one is of kind 8. Node
// pointers in the payloads hold no references.
class CEventNode : public CEvent {
  YVO_TYPE(CEvent, 8)

 protected:
  CEventNode() : CEvent(kEventCategoryNode) {}
};

// Scene manager events.

class CEventNodeSceneActivated : public CEventNode {
  YVO_TYPE(CEventNode, 39)

 public:
  explicit CEventNodeSceneActivated(SceneManager* sceneManager) : sceneManager(sceneManager) {}

  SceneManager* sceneManager;
};

class CEventNodeTemplatesChanged : public CEventNode {
  YVO_TYPE(CEventNode, 40)

 public:
  explicit CEventNodeTemplatesChanged(TemplateCollectionNode* templateCollection)
      : templateCollection(templateCollection) {}

  TemplateCollectionNode* templateCollection;
};

class CEventNodeSceneTransition : public CEventNode {
  YVO_TYPE(CEventNode, 42)

 public:
  CEventNodeSceneTransition(SceneNode* fromScene, SceneNode* toScene, bool forward)
      : fromScene(fromScene), toScene(toScene), forward(forward) {}

  SceneNode* fromScene;
  SceneNode* toScene;
  bool forward;  // false when going back down the modal stack
};

class CEventNodeSceneTransitionEnd : public CEventNodeSceneTransition {
  YVO_TYPE(CEventNodeSceneTransition, 43)

 public:
  using CEventNodeSceneTransition::CEventNodeSceneTransition;
};

class CEventNodeSceneTransitionBegin : public CEventNodeSceneTransition {
  YVO_TYPE(CEventNodeSceneTransition, 44)

 public:
  using CEventNodeSceneTransition::CEventNodeSceneTransition;
};

class CEventNodeMessageBoxResult : public CEventNode {
  YVO_TYPE(CEventNode, 45)

 public:
  explicit CEventNodeMessageBoxResult(int32_t result) : result(result) {}

  int32_t result;  // index of the button that closed the message box
};

// Control events: a node left a state (oldNode) or entered it (newNode).

// Kind of the press events; no event has this id of its own.
class CEventNodePressIn : public CEventNode {
  YVO_TYPE(CEventNode, 49)

 public:
  BaseNode* oldNode;
  BaseNode* newNode;

 protected:
  CEventNodePressIn(BaseNode* oldNode, BaseNode* newNode) : oldNode(oldNode), newNode(newNode) {}
};

class CEventNodePressed : public CEventNodePressIn {
  YVO_TYPE(CEventNodePressIn, 50)

 public:
  CEventNodePressed(BaseNode* oldNode, BaseNode* newNode) : CEventNodePressIn(oldNode, newNode) {}
};

// Kind of the release events; no event has this id of its own.
class CEventNodePressOut : public CEventNode {
  YVO_TYPE(CEventNode, 51)

 public:
  BaseNode* oldNode;
  BaseNode* newNode;

 protected:
  CEventNodePressOut(BaseNode* oldNode, BaseNode* newNode) : oldNode(oldNode), newNode(newNode) {}
};

class CEventNodeReleased : public CEventNodePressOut {
  YVO_TYPE(CEventNodePressOut, 52)

 public:
  CEventNodeReleased(BaseNode* oldNode, BaseNode* newNode) : CEventNodePressOut(oldNode, newNode) {}
};

class CEventNodeHoverIn : public CEventNode {
  YVO_TYPE(CEventNode, 53)

 public:
  CEventNodeHoverIn(BaseNode* oldNode, BaseNode* newNode) : oldNode(oldNode), newNode(newNode) {}

  BaseNode* oldNode;
  BaseNode* newNode;
};

class CEventNodeHoverInNotify : public CEventNodeHoverIn {
  YVO_TYPE(CEventNodeHoverIn, 54)

 public:
  using CEventNodeHoverIn::CEventNodeHoverIn;
};

class CEventNodeHoverOut : public CEventNode {
  YVO_TYPE(CEventNode, 55)

 public:
  CEventNodeHoverOut(BaseNode* oldNode, BaseNode* newNode) : oldNode(oldNode), newNode(newNode) {}

  BaseNode* oldNode;
  BaseNode* newNode;
};

class CEventNodeHoverOutNotify : public CEventNodeHoverOut {
  YVO_TYPE(CEventNodeHoverOut, 56)

 public:
  using CEventNodeHoverOut::CEventNodeHoverOut;
};

class CEventNodeFocusIn : public CEventNode {
  YVO_TYPE(CEventNode, 57)

 public:
  CEventNodeFocusIn(BaseNode* oldNode, BaseNode* newNode) : oldNode(oldNode), newNode(newNode) {}

  BaseNode* oldNode;
  BaseNode* newNode;
};

class CEventNodeFocusInNotify : public CEventNodeFocusIn {
  YVO_TYPE(CEventNodeFocusIn, 58)

 public:
  using CEventNodeFocusIn::CEventNodeFocusIn;
};

class CEventNodeFocusOut : public CEventNode {
  YVO_TYPE(CEventNode, 59)

 public:
  CEventNodeFocusOut(BaseNode* oldNode, BaseNode* newNode) : oldNode(oldNode), newNode(newNode) {}

  BaseNode* oldNode;
  BaseNode* newNode;
};

class CEventNodeFocusOutNotify : public CEventNodeFocusOut {
  YVO_TYPE(CEventNodeFocusOut, 60)

 public:
  using CEventNodeFocusOut::CEventNodeFocusOut;
};

// Kind of the click events; no event has this id of its own.
class CEventNodeClick : public CEventNode {
  YVO_TYPE(CEventNode, 61)

 public:
  BaseNode* node;

 protected:
  explicit CEventNodeClick(BaseNode* node) : node(node) {}
};

class CEventNodeClicked : public CEventNodeClick {
  YVO_TYPE(CEventNodeClick, 62)

 public:
  explicit CEventNodeClicked(BaseNode* node) : CEventNodeClick(node) {}
};

class CEventNodeClickFinished : public CEventNode {
  YVO_TYPE(CEventNode, 63)

 public:
  explicit CEventNodeClickFinished(BaseNode* node) : node(node) {}

  BaseNode* node;
};

class CEventNodeClickFinishedNotify : public CEventNodeClickFinished {
  YVO_TYPE(CEventNodeClickFinished, 64)

 public:
  using CEventNodeClickFinished::CEventNodeClickFinished;
};

// State events: sent at once, never queued.

class CEventActionFinished : public CEventNode {
  YVO_TYPE(CEventNode, 71)

 public:
  CEventActionFinished(Base* action, int32_t value, bool jumpedBack)
      : action(action), value(value), jumpedBack(jumpedBack) {}

  Base* action;
  int32_t value;    // whole milliseconds of the key-frame time when it ended
  bool jumpedBack;  // reported because a key frame jumped back to an earlier one
};

class CEventStateStarted : public CEventNode {
  YVO_TYPE(CEventNode, 72)

 public:
  CEventStateStarted(NodeState* state, int32_t notifyId) : state(state), notifyId(notifyId) {}

  NodeState* state;
  int32_t notifyId;  // name id reported to the parent when the state ends
};

class CEventStateFinished : public CEventNode {
  YVO_TYPE(CEventNode, 73)

 public:
  CEventStateFinished(NodeState* state, int32_t notifyId, bool cancelled)
      : state(state), notifyId(notifyId), cancelled(cancelled) {}

  NodeState* state;
  int32_t notifyId;
  bool cancelled;
};

// Each of these carries a node and the name id of one of its states.

class CEventNodeStateNotFound : public CEventNode {
  YVO_TYPE(CEventNode, 74)

 public:
  CEventNodeStateNotFound(BaseNode* node, int32_t stateId) : node(node), stateId(stateId) {}

  BaseNode* node;
  int32_t stateId;
};

class CEventNodeChildStateFinished : public CEventNode {
  YVO_TYPE(CEventNode, 76)

 public:
  CEventNodeChildStateFinished(BaseNode* node, int32_t stateId) : node(node), stateId(stateId) {}

  BaseNode* node;
  int32_t stateId;
};

class CEventNodeStateBegin : public CEventNode {
  YVO_TYPE(CEventNode, 78)

 public:
  CEventNodeStateBegin(BaseNode* node, int32_t stateId) : node(node), stateId(stateId) {}

  BaseNode* node;
  int32_t stateId;
};

class CEventNodeStateComplete : public CEventNode {
  YVO_TYPE(CEventNode, 80)

 public:
  CEventNodeStateComplete(BaseNode* node, int32_t stateId) : node(node), stateId(stateId) {}

  BaseNode* node;
  int32_t stateId;
};

}  // namespace yvo
