#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/foundation/Map.h"

namespace yvo {

class CEvent;
class IEventTarget;

// Calls one virtual handler of the receiver's class and returns its answer.
using MessageHandler = bool (*)(IEventTarget* receiver, CEvent* event);

// Routes an event to a handler by its exact type id (kinds play no part). Each class with
// handlers of its own keeps one map, built on first use from a copy of its base class's map
// plus its own rows; maps never change after that and are never destroyed, so receivers
// released late at exit still find theirs.
//
//   class CMyNode : public BaseNode {
//    public:
//     static const MessageMap& getMessageMap();
//     bool onEvent(CEvent* event) override { return handleOwnEvent(getMessageMap(), event); }
//     virtual bool OnStateComplete(CEventNodeStateComplete* event);
//   };
//
//   const MessageMap& CMyNode::getMessageMap() {
//     static const MessageMap* map = MessageMap::derive(BaseNode::getMessageMap(), {
//         YVO_MESSAGE_ENTRY(CMyNode, CEventNodeStateComplete, OnStateComplete),
//     });
//     return *map;
//   }
class MessageMap {
 public:
  struct Entry {
    int32_t typeId;
    MessageHandler handler;
  };

  // A new map holding the base's entries, then the rows assigned in order (a row replaces
  // an inherited handler of the same id). The map is meant to live for the whole run.
  static const MessageMap* derive(const MessageMap& base, std::initializer_list<Entry> rows);

  // Copies every entry of base into target in key order; an id target already has keeps
  // its handler. Returns true, which the getters keep as the mark that the copy is done.
  static bool inherit(MessageMap& target, const MessageMap& base);

  // Adds or replaces the handler of one id.
  void assign(int32_t typeId, MessageHandler handler);

  // The handler of exactly this id, or null.
  MessageHandler find(int32_t typeId) const;

  uint32_t size() const { return entries_.size(); }

 private:
  Map<int32_t, MessageHandler> entries_;
};

// The handler function of one row: the exact id guarantees the event's class, the member
// pointer call keeps the handler virtual so derived classes override it.
template <typename Receiver, typename Event, bool (Receiver::*Handler)(Event*)>
bool callMessageHandler(IEventTarget* receiver, CEvent* event) {
  return (static_cast<Receiver*>(receiver)->*Handler)(static_cast<Event*>(event));
}

}  // namespace yvo

// One row of a message map: the event class's id to Receiver::method (Event*).
#define YVO_MESSAGE_ENTRY(Receiver, Event, method)                                 \
  ::yvo::MessageMap::Entry {                                                       \
    Event::kTypeId, &::yvo::callMessageHandler<Receiver, Event, &Receiver::method> \
  }

// A row for an id without a class of its own; the handler takes the plain CEvent.
#define YVO_MESSAGE_ENTRY_ID(Receiver, typeId, method)                               \
  ::yvo::MessageMap::Entry {                                                         \
    (typeId), &::yvo::callMessageHandler<Receiver, ::yvo::CEvent, &Receiver::method> \
  }
