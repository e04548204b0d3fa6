#include "engine/scene/IEventTarget.h"

#include "engine/scene/SceneManager.h"

namespace yvo {

IEventTarget::~IEventTarget() {
  // Queues hold no reference to receivers, so a receiver that dies with events queued for
  // it takes them along rather than leave them to be delivered to freed memory.
  if (queuedEvents_ != 0) SceneManager::dropQueuedEvents(this);
}

bool IEventTarget::onEvent(CEvent*) {
  return false;
}

bool IEventTarget::sendToParent(int32_t, CEvent*) {
  return false;
}

bool IEventTarget::sendToChildren(int32_t, CEvent*) {
  return false;
}

bool IEventTarget::handle(int32_t mode, CEvent* event) {
  EventTargetGuard self(this);
  switch (mode) {
    case kDispatchSelf:
      return onEvent(event);
    case kDispatchSelfThenChildren:
      return onEvent(event) || sendToChildren(mode, event);
    case kDispatchChildrenThenSelf:
      return sendToChildren(mode, event) || onEvent(event);
    case kDispatchSelfThenParent:
      return onEvent(event) || sendToParent(mode, event);
    case kDispatchParentThenSelf:
      return sendToParent(mode, event) || onEvent(event);
    default:
      return false;
  }
}

void IEventTarget::addPreHandler(IEventTarget* receiver) {
  preHandlers_.append(receiver);
}

void IEventTarget::addPostHandler(IEventTarget* receiver) {
  postHandlers_.append(receiver);
}

void IEventTarget::removePreHandler(IEventTarget* receiver) {
  removeFirst(preHandlers_, receiver);
}

void IEventTarget::removePostHandler(IEventTarget* receiver) {
  removeFirst(postHandlers_, receiver);
}

bool IEventTarget::runPreHandlers(CEvent* event) {
  EventTargetGuard self(this);
  return runHandlerList(preHandlers_, event);
}

bool IEventTarget::runPostHandlers(CEvent* event) {
  EventTargetGuard self(this);
  return runHandlerList(postHandlers_, event);
}

const MessageMap& IEventTarget::getMessageMap() {
  static const MessageMap* map = new MessageMap();
  return *map;
}

bool IEventTarget::handleOwnEvent(const MessageMap& map, CEvent* event) {
  EventTargetGuard self(this);
  if (runHandlerList(preHandlers_, event)) return true;
  const bool hadPostHandlers = postHandlers_.size() != 0;
  if (MessageHandler handler = map.find(event->getTypeId())) {
    if (handler(this, event)) return true;
  }
  return hadPostHandlers && runHandlerList(postHandlers_, event);
}

bool IEventTarget::runHandlerList(Array<IEventTarget*>& list, CEvent* event) {
  // Receivers may take themselves or others off the list while it is walked: each one that
  // was listed when the walk began is asked once, while it is still listed.
  const detail::ListSnapshot<IEventTarget> snapshot(list);
  for (uint32_t index = 0; index < snapshot.size(); ++index) {
    IEventTarget* receiver = snapshot[index];
    if (!detail::ListSnapshot<IEventTarget>::stillListed(list, index, receiver)) continue;
    if (receiver->onEvent(event)) return true;
  }
  return false;
}

void IEventTarget::removeFirst(Array<IEventTarget*>& list, IEventTarget* receiver) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == receiver) {
      list.erase(i);
      return;
    }
  }
}

}  // namespace yvo
