/*
 * Checks how per-class message maps route events to handlers. Each class builds its map once from
 * its parent's with MessageMap::derive, and onEvent passes the event and that map to
 * handleOwnEvent. Rows are keyed by exact event type id, a derived row replaces the parent's row
 * for the same id, and inherited rows still call handlers virtually. The last test uses inherit
 * and assign on plain maps of free functions.
 */
#include "engine/scene/MessageMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CEventNode.h"
#include "engine/scene/IEventTarget.h"

namespace yvo {
namespace {

using Log = std::vector<std::string>;

// A base class mapping three node events, and a derived class that remaps one of them and
// overrides another handler without a row of its own.
class BaseReceiver : public IEventTarget {
 public:
  explicit BaseReceiver(Log* log) : log_(log) { setCategoryMask(kEventCategoryNode); }

  static const MessageMap& getMessageMap() {
    // The function-local static builds the map on first call and keeps it for the life of the
    // program; its three rows sit on top of IEventTarget's map.
    static const MessageMap* map =
        MessageMap::derive(IEventTarget::getMessageMap(),
                           {
                               YVO_MESSAGE_ENTRY(BaseReceiver, CEventNodeStateBegin, OnBegin),
                               YVO_MESSAGE_ENTRY(BaseReceiver, CEventNodeStateComplete, OnComplete),
                               YVO_MESSAGE_ENTRY_ID(BaseReceiver, 49, OnPressIn),
                           });
    return *map;
  }
  // Each class passes its own map, so a DerivedReceiver dispatches through the derived table.
  bool onEvent(CEvent* event) override { return handleOwnEvent(getMessageMap(), event); }

  virtual bool OnBegin(CEventNodeStateBegin* event) {
    log_->push_back("base begin " + std::to_string(event->stateId));
    return true;
  }
  virtual bool OnComplete(CEventNodeStateComplete*) {
    log_->push_back("base complete");
    return true;
  }
  virtual bool OnPressIn(CEvent*) {
    log_->push_back("base press");
    return true;
  }

 protected:
  Log* log_;
};

class DerivedReceiver : public BaseReceiver {
 public:
  using BaseReceiver::BaseReceiver;

  static const MessageMap& getMessageMap() {
    // Only the Complete row is replaced; the Begin row and the id-49 row are taken unchanged from
    // BaseReceiver's map.
    static const MessageMap* map = MessageMap::derive(
        BaseReceiver::getMessageMap(),
        {YVO_MESSAGE_ENTRY(DerivedReceiver, CEventNodeStateComplete, OnDerivedComplete)});
    return *map;
  }
  bool onEvent(CEvent* event) override { return handleOwnEvent(getMessageMap(), event); }

  // Returns false so the test can tell that onEvent hands back the handler's own result.
  bool OnBegin(CEventNodeStateBegin*) override {
    log_->push_back("derived begin");
    return false;
  }
  virtual bool OnDerivedComplete(CEventNodeStateComplete*) {
    log_->push_back("derived complete");
    return true;
  }
};

// The derived map still has three rows because its one row replaces an existing id. One id maps to
// different handlers in the two maps, while another maps to the same handler in both.
TEST(MessageMapTest, DerivedMapReplacesOneEntryAndKeepsTheOthers) {
  Log log;
  DerivedReceiver derived(&log);
  BaseReceiver base(&log);
  CEventNodeStateComplete complete(nullptr, 5);
  CEventNodeStateBegin begin(nullptr, 7);
  CEvent press49(kEventCategoryNode);

  EXPECT_TRUE(derived.onEvent(&complete));
  EXPECT_TRUE(base.onEvent(&complete));
  EXPECT_EQ(log, (Log{"derived complete", "base complete"}));

  // The inherited row calls the handler virtually, so the override answers.
  log.clear();
  EXPECT_FALSE(derived.onEvent(&begin));
  EXPECT_TRUE(base.onEvent(&begin));
  EXPECT_EQ(log, (Log{"derived begin", "base begin 7"}));

  EXPECT_EQ(BaseReceiver::getMessageMap().size(), 3u);
  EXPECT_EQ(DerivedReceiver::getMessageMap().size(), 3u);
  EXPECT_NE(BaseReceiver::getMessageMap().find(80), DerivedReceiver::getMessageMap().find(80));
  EXPECT_EQ(BaseReceiver::getMessageMap().find(78), DerivedReceiver::getMessageMap().find(78));
}

TEST(MessageMapTest, LookupMatchesExactIdsOnly) {
  Log log;
  BaseReceiver receiver(&log);
  // 50 is a kind of 49, but the row keyed 49 does not take it.
  CEventNodePressed pressed(nullptr, nullptr);
  ASSERT_TRUE(pressed.isKindOf(49));
  // With no row for the event's exact id, handle with kDispatchSelf returns false and runs no
  // handler.
  EXPECT_FALSE(receiver.handle(kDispatchSelf, &pressed));
  EXPECT_TRUE(log.empty());

  // Only an event carrying exactly 49 reaches it.
  class PressIn49 : public CEventNodePressIn {
   public:
    PressIn49() : CEventNodePressIn(nullptr, nullptr) {}
  } pressIn;
  EXPECT_TRUE(receiver.handle(kDispatchSelf, &pressIn));
  EXPECT_EQ(log, (Log{"base press"}));
  EXPECT_EQ(receiver.getMessageMap().find(50), nullptr);
}

bool handlerA(IEventTarget*, CEvent*) {
  return true;
}
bool handlerB(IEventTarget*, CEvent*) {
  return false;
}

// inherit copies only ids the target lacks, so the target keeps handlerB for 1 and gains -1 from
// base. assign then overwrites the target's own row without touching base, and the size stays 2
// because the id already exists.
TEST(MessageMapTest, InheritKeepsTargetEntriesAndAssignReplaces) {
  MessageMap base;
  base.assign(1, handlerA);
  base.assign(-1, handlerA);
  MessageMap target;
  target.assign(1, handlerB);
  EXPECT_TRUE(MessageMap::inherit(target, base));
  EXPECT_EQ(target.size(), 2u);
  EXPECT_EQ(target.find(1), handlerB);
  EXPECT_EQ(target.find(-1), handlerA);
  EXPECT_EQ(target.find(2), nullptr);

  target.assign(-1, handlerB);
  EXPECT_EQ(target.find(-1), handlerB);
  EXPECT_EQ(base.find(-1), handlerA);
  EXPECT_EQ(target.size(), 2u);
}

}  // namespace
}  // namespace yvo
