/*
 * The state half of BaseNode: a map from name id to NodeState, each state retained once and
 * targeted at this node, with at most one of them current. startState stops the current state and
 * starts the new one on the scene's scheduler; its end returns through OnStateFinished, which
 * reports to the parent and may chain into the state's next state. setState starts a state on
 * every child and counts their reports in pendingChildStates_ until OnChildStateFinished sees the
 * last one and sends the completion. States are also read from and written to a "States" XML
 * element, and cloned between nodes.
 */
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/BaseNodeInternal.h"
#include "engine/scene/CEvent.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/NodeState.h"

namespace yvo {

// States.

NodeState* BaseNode::getState(int32_t stateId) const {
  auto it = states_.find(stateId);
  return it.atEnd() ? nullptr : it->value;
}

// Returns a copy, so callers can walk it while states are added or released.
Array<NodeState*> BaseNode::getStates() const {
  Array<NodeState*> states;
  for (auto it = states_.begin(); it != states_.end(); ++it) states.append(it->value);
  return states;
}

// The duplicate check comes before addRef, so a refused state is not retained and stays with the
// caller.
bool BaseNode::addState(NodeState* state) {
  if (!state || getState(state->getNameId())) return false;
  state->addRef();
  state->setTarget(this);
  states_.findOrInsert(state->getNameId(), state);
  return true;
}

// The map is emptied before any release, so nothing being released is still reachable through
// states_ or currentState_.
void BaseNode::releaseStates() {
  currentState_ = nullptr;
  Array<NodeState*> states = getStates();
  states_.clear();
  for (uint32_t i = 0; i < states.size(); ++i) {
    states[i]->setTarget(nullptr);
    states[i]->release();
  }
}

void BaseNode::stopState(int32_t stateId, bool toEnd) {
  if (NodeState* state = getState(stateId)) state->stop(toEnd);
}

void BaseNode::stopAllStates(bool toEnd) {
  const Array<NodeState*> states = getStates();
  for (uint32_t i = 0; i < states.size(); ++i) {
    // A handler of an earlier stop may have released the states.
    if (getState(states[i]->getNameId()) == states[i]) states[i]->stop(toEnd);
  }
}

// Unlike stopState, this also clears each child's current state. The snapshot keeps children alive
// through stop handlers.
void BaseNode::stopChildStates(bool toEnd) {
  const Array<RefPointer<BaseNode>> children = childSnapshot(*this);
  for (uint32_t i = 0; i < children.size(); ++i) {
    BaseNode* child = children[i].get();
    if (NodeState* state = child->currentState_) {
      state->stop(toEnd);
      child->currentState_ = nullptr;
    }
  }
}

// The current state is stopped without running to its end. Passing notifyId -1 makes the default
// state report under its own id.
void BaseNode::restartDefaultState() {
  if (defaultState_ == -1) return;
  if (NodeState* current = currentState_) {
    current->stop(false);
    currentState_ = nullptr;
  }
  startState(defaultState_, nullptr, -1);
}

// A missing state still sends CEventNodeChildStateFinished so that it counts toward the parent's
// pending setState and does not stall it.
void BaseNode::notifyStateResult(int32_t stateId, bool found) {
  if (found) {
    auto begin = makeEvent<CEventNodeStateBegin>(this, stateId);
    onEvent(begin.get());
    auto complete = makeEvent<CEventNodeStateComplete>(this, stateId);
    onEvent(complete.get());
  } else {
    auto notFound = makeEvent<CEventNodeStateNotFound>(this, stateId);
    sendToParent(kDispatchSelf, notFound.get());
    auto finished = makeEvent<CEventNodeChildStateFinished>(this, stateId);
    sendToParent(kDispatchSelf, finished.get());
  }
}

void BaseNode::startState(int32_t stateId, StateFallback fallback, int32_t notifyId) {
  if (stateId == -1) return;
  // Fallback recursion keeps this id. For example, setState(10) on a child lacking 10, with a
  // fallback mapping 10 to 3, starts 3, but the parent hears about 10.
  if (notifyId == -1) notifyId = stateId;
  if (NodeState* state = getState(stateId)) {
    EventTargetGuard self(this);
    RefPointer<NodeState> keep = RefPointer<NodeState>::retain(state);
    // The running state is still current while it reports its cancelled end.
    if (currentState_) currentState_->stop(false);
    // A handler of that end may have released this node's states.
    if (getState(stateId) != state) return;
    // The state is made current before it starts, so one that ends during start() is still
    // recognised in OnStateFinished.
    currentState_ = state;
    // A node outside a scene passes no scheduler.
    state->start(scene_ ? scene_->getScheduler() : nullptr, notifyId);
    return;
  }
  if (fallback) {
    const int32_t substitute = fallback(stateId);
    if (substitute != -1) {
      startState(substitute, fallback, notifyId);
      return;
    }
  }
  notifyStateResult(notifyId, false);
}

bool BaseNode::OnStateFinished(CEventStateFinished* event) {
  NodeState* state = event->state;
  // Ends of states that were replaced or released are ignored.
  if (!state || state != currentState_) return false;
  EventTargetGuard self(this);
  auto finished = makeEvent<CEventNodeChildStateFinished>(this, event->notifyId);
  const bool handled = sendToParent(kDispatchSelf, finished.get());
  const bool stillHeld = getRefCount() > 1;
  // The parent's handler may have started another state or dropped this one.
  const int32_t next = state->getNextState();
  // No chaining when the parent consumed the report, the end was a cancellation, another state
  // took over, no next state is set, or the node is no longer held elsewhere.
  if (!stillHeld || handled || event->cancelled || currentState_ != state || next == -1) {
    return false;
  }
  // States that end as they start would chain back to themselves for ever: a state already
  // started by this chain of immediate ends is not started again.
  for (uint32_t i = 0; i < nextStateChain_.size(); ++i) {
    if (nextStateChain_[i] == next) return false;
  }
  // Push and pop around the start. For example, X ends with next B: the chain is [B] and B starts,
  // then ends with next A: the chain is [B, A] and A starts, then ends with next B, which is
  // already in the chain, so it stops.
  nextStateChain_.append(next);
  startState(next, nullptr, -1);
  nextStateChain_.erase(nextStateChain_.size() - 1);
  return false;
}

void BaseNode::setState(int32_t stateId, StateFallback fallback) {
  // A leaf reports begin and complete to itself at once.
  if (children_.empty()) {
    notifyStateResult(stateId, true);
    return;
  }
  EventTargetGuard self(this);
  auto begin = makeEvent<CEventNodeStateBegin>(this, stateId);
  onEvent(begin.get());
  const Array<RefPointer<BaseNode>> children = childSnapshot(*this);
  // The count is set before any child starts, so a child that finishes synchronously already finds
  // it.
  pendingChildStates_.findOrInsert(stateId, 0).node->value = static_cast<int32_t>(children.size());
  for (uint32_t i = 0; i < children.size(); ++i) {
    if (children[i]->parent_ == this) children[i]->startState(stateId, fallback, -1);
  }
}

bool BaseNode::OnChildStateFinished(CEventNodeChildStateFinished* event) {
  if (!event->node || event->node->parent_ != this) return false;
  auto it = pendingChildStates_.find(event->stateId);
  if (it.atEnd() || it->value <= 0) return false;
  // With 3 children the count goes 3, 2, 1, 0, and the third report completes. The entry stays at
  // 0, so later reports are ignored.
  if (--it->value > 0) return false;
  EventTargetGuard self(this);
  auto complete = makeEvent<CEventNodeStateComplete>(this, event->stateId);
  // The completion is offered to this node first, and goes to the parent only when unhandled.
  if (!onEvent(complete.get())) sendToParent(kDispatchSelf, complete.get());
  return false;
}

bool BaseNode::readStates(IXmlStreamReader& reader, const IActionFactory* factory) {
  // Any read replaces the current states; a self-closing element leaves none.
  releaseStates();
  if (reader.isSelfClosing()) return true;
  const WString statesTag(u"States");
  while (reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    if (kind == XmlNodeKind::ElementEnd && reader.tagName() == statesTag) return true;
    if (kind != XmlNodeKind::Element) continue;
    if (reader.tagName() == WString(u"Properties")) {
      CPropertyBag bag(getContext().contentManager);
      if (!bag.readXml(&reader)) return false;
      if (bag.indexOf("DefaultState") >= 0) {
        defaultState_ = NameRegistry::intern(bag.getString("DefaultState"));
      }
    } else if (reader.tagName() == WString(u"State")) {
      auto state = RefPointer<NodeState>::adopt(
          new NodeState(NameRegistry::intern(String(reader.attributeText(u"Name").c_str()))));
      const WString& next = reader.attributeText(u"NextState");
      // An empty NextState attribute means no chaining (-1).
      state->setNextState(next.size() == 0 ? -1 : NameRegistry::intern(String(next.c_str())));
      state->setTarget(this);
      if (!state->readFromXml(reader, factory, getContext())) {
        // A state whose read failed is still registered before the failure is returned.
        addState(state.get());
        return false;
      }
      addState(state.get());
    }
  }
  // The input ended before the closing "States" tag.
  return false;
}

void BaseNode::writeStates(IXmlStreamWriter& writer) const {
  // A node without states writes no element at all.
  if (states_.empty()) return;
  writer.openTagWithPairs(u"States", false);
  writer.emitNewline();
  for (auto it = states_.begin(); it != states_.end(); ++it) it->value->writeToXml(writer);
  writer.closeTag(u"States");
  writer.emitNewline();
}

void BaseNode::copyStatesTo(BaseNode& target) const {
  for (auto it = states_.begin(); it != states_.end(); ++it) {
    RefPointer<NodeState> copy = it->value->clone(&target, target.getContext());
    // addState refuses names the target already has; the refused clone is then dropped with its
    // RefPointer.
    target.addState(copy.get());
  }
  if (target.defaultState_ != -1) target.restartDefaultState();
}

}  // namespace yvo
