#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEvent.h"
#include "engine/scene/MessageMap.h"

namespace yvo {

// Receiver of events: nodes, states and the engine's services. Shares the object's one
// RefCounted base, so dispatch can keep a receiver alive while its own handlers run.
class IEventTarget : public virtual RefCounted {
 public:
  IEventTarget() = default;
  IEventTarget(const IEventTarget&) = delete;
  IEventTarget& operator=(const IEventTarget&) = delete;
  // Entries still queued for the receiver are taken out of their queues undelivered.
  ~IEventTarget() override;

  // The receiver's own handling. Classes with a message map answer through handleOwnEvent.
  virtual bool onEvent(CEvent* event);
  virtual bool sendToParent(int32_t mode, CEvent* event);
  virtual bool sendToChildren(int32_t mode, CEvent* event);

  // Runs the steps of an EventDispatchMode; the first step that answers true ends the call.
  // An unknown mode does nothing and answers false.
  bool handle(int32_t mode, CEvent* event);

  uint32_t getCategoryMask() const { return categoryMask_; }
  void setCategoryMask(uint32_t mask) { categoryMask_ = mask; }
  // Events reach a receiver through the tree, a queue or the device only when this holds.
  bool accepts(const CEvent* event) const { return (categoryMask_ & event->getCategory()) != 0; }

  // Watchers offered every event that reaches the own handling, before and after the
  // message map. The lists hold no references: a listed receiver takes itself off before
  // it goes away. Duplicates are allowed; removal takes the first occurrence.
  void addPreHandler(IEventTarget* receiver);
  void addPostHandler(IEventTarget* receiver);
  void removePreHandler(IEventTarget* receiver);
  void removePostHandler(IEventTarget* receiver);
  bool runPreHandlers(CEvent* event);
  bool runPostHandlers(CEvent* event);

  // The root of every class's message map: empty.
  static const MessageMap& getMessageMap();

  // How many entries of the scene managers' queues name this receiver. Only a receiver
  // with entries has anything to take out when it goes away.
  uint32_t getQueuedEventCount() const { return queuedEvents_; }

 protected:
  // Own handling through a class's map: pre-handlers, the handler of the event's exact id,
  // then post-handlers (only when there were some before anything ran).
  bool handleOwnEvent(const MessageMap& map, CEvent* event);

  // Offers the event to a child list from the last child to the first; a child whose mask
  // meets the event's category gets handle(mode). Handlers may detach children, or this
  // receiver, while the walk goes on: each child still listed is offered the event once.
  template <typename Element>
  bool sendToChildList(const Array<Element>& children, int32_t mode, CEvent* event);

  // The parent's handle(mode) when there is one and it accepts the event.
  static bool sendToParentTarget(IEventTarget* parent, int32_t mode, CEvent* event) {
    return parent && parent->accepts(event) && parent->handle(mode, event);
  }

 private:
  static bool runHandlerList(Array<IEventTarget*>& list, CEvent* event);
  static void removeFirst(Array<IEventTarget*>& list, IEventTarget* receiver);

  friend class SceneManager;

  uint32_t categoryMask_ = 0;
  uint32_t queuedEvents_ = 0;  // kept by the managers that queue events for this receiver
  Array<IEventTarget*> preHandlers_;
  Array<IEventTarget*> postHandlers_;
};

// Holds one reference for the scope, so a receiver detached by its own handler lives on
// until dispatch has left it. An object already being destroyed is left alone.
class EventTargetGuard {
 public:
  explicit EventTargetGuard(const RefCounted* object)
      : object_(object->getRefCount() > 0 ? object : nullptr) {
    if (object_) object_->addRef();
  }
  ~EventTargetGuard() {
    if (object_) object_->release();
  }
  EventTargetGuard(const EventTargetGuard&) = delete;
  EventTargetGuard& operator=(const EventTargetGuard&) = delete;

 private:
  const RefCounted* object_;
};

namespace detail {

template <typename T>
T* listedPointer(T* element) {
  return element;
}
template <typename T>
T* listedPointer(const RefPointer<T>& element) {
  return element.get();
}

// The entries of a list (of pointers or RefPointers) as they were when a walk began. Handlers
// may change the list while it is walked, so an entry is offered only while it is still
// listed: only then is it known to be alive, and nothing detached during the walk is touched.
// Short lists need no allocation.
template <typename T>
class ListSnapshot {
 public:
  template <typename Element>
  explicit ListSnapshot(const Array<Element>& list) : size_(list.size()) {
    items_ = size_ <= kInline ? inline_ : new T*[size_];
    for (uint32_t i = 0; i < size_; ++i) items_[i] = listedPointer(list[i]);
  }
  ~ListSnapshot() {
    if (items_ != inline_) delete[] items_;
  }
  ListSnapshot(const ListSnapshot&) = delete;
  ListSnapshot& operator=(const ListSnapshot&) = delete;

  uint32_t size() const { return size_; }
  T* operator[](uint32_t index) const { return items_[index]; }

  // Whether the entry taken from slot index is still in the live list.
  template <typename Element>
  static bool stillListed(const Array<Element>& list, uint32_t index, const T* item) {
    if (index < list.size() && listedPointer(list[index]) == item) return true;
    for (uint32_t i = 0; i < list.size(); ++i) {
      if (listedPointer(list[i]) == item) return true;
    }
    return false;
  }

 private:
  static constexpr uint32_t kInline = 16;
  uint32_t size_;
  T** items_;
  T* inline_[kInline];
};

}  // namespace detail

template <typename Element>
bool IEventTarget::sendToChildList(const Array<Element>& children, int32_t mode, CEvent* event) {
  using Child = std::remove_pointer_t<decltype(detail::listedPointer(children[0]))>;
  EventTargetGuard self(this);
  const detail::ListSnapshot<Child> snapshot(children);
  for (uint32_t index = snapshot.size(); index-- > 0;) {
    Child* child = snapshot[index];
    if (!detail::ListSnapshot<Child>::stillListed(children, index, child)) continue;
    if (child->accepts(event) && child->handle(mode, event)) return true;
  }
  return false;
}

}  // namespace yvo
