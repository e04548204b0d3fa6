/*
 * Checks each game event class against the engine's event type system: made with a reference count
 * of one, in the game category, with its own type id. Each must pass isKindOf for its own id, for
 * 4096 and for 0, but for no other game event's id nor the node event id. It also checks kind_cast
 * through a plain CEvent pointer and that constructors keep their arguments in the public payload
 * fields.
 */
#include "game/level/GEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/foundation/RefCounted.h"
#include "engine/scene/CEventNode.h"

namespace plimova {
namespace {

// A factory lambda rather than an instance, so each loop pass builds a fresh event that it then
// releases.
struct EventCase {
  int32_t typeId;
  std::function<GEvent*()> make;
};

std::vector<EventCase> allGameEvents() {
  return {
      {4096, [] { return new GEventLevelResult(true); }},
      {4097, [] { return new GEventStarsChanged(2); }},
      {4098, [] { return new GEventDayOver(); }},
      {4099, [] { return new GEventMoneyChanged(); }},
      {4100, [] { return new GEventDelayedMoneyCredited(); }},
      {4101, [] { return new GEventShopItemClicked(3); }},
      {4102, [] { return new GEventShopItemHovered(4); }},
      {4103, [] { return new GEventMoneyText(u"+5", 5.0f, 1, yvo::Vector3d(1, 2, 3)); }},
      {4107, [] { return new GEventAwardUnlocked(13); }},
      {4108, [] { return new GEventStopDayClock(true); }},
      {4109, [] { return new GEventClientPicked(nullptr, nullptr, true); }},
      {4110, [] { return new GEventObjectClicked(nullptr, false); }},
      {4111, [] { return new GEventClientStateChanged(nullptr, 7, 1); }},
      {4112, [] { return new GEventLocationStateChanged(nullptr, 1, 0); }},
      {4113, [] { return new GEventOrderCompleted(nullptr, 42); }},
      {4114, [] { return new GEventClientFinished(nullptr); }},
      {4115, [] { return new GEventStaffItemsChanged(); }},
  };
}

TEST(GEventTest, EveryEventIsAGameEventOfItsOwnIdOnly) {
  const std::vector<EventCase> cases = allGameEvents();
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.typeId);
    // Raw pointer from the factory; it holds the single reference checked next and is released at
    // the end of the pass.
    GEvent* event = c.make();
    EXPECT_EQ(event->getRefCount(), 1);
    EXPECT_EQ(event->getCategory(), uint32_t(yvo::kEventCategoryGame));
    EXPECT_EQ(event->getClassName(), yvo::WString(u"#thisClassName"));
    EXPECT_EQ(event->getTypeId(), c.typeId);
    EXPECT_TRUE(event->isKindOf(c.typeId));
    EXPECT_TRUE(event->isKindOf(4096));
    EXPECT_TRUE(event->isKindOf(0));
    // No game event passes for another one, nor for the engine's node events.
    for (const EventCase& other : cases) {
      // 4096 is skipped because every event passes for it, as checked above.
      if (other.typeId != c.typeId && other.typeId != 4096) {
        EXPECT_FALSE(event->isKindOf(other.typeId)) << other.typeId;
      }
    }
    EXPECT_FALSE(event->isKindOf(yvo::CEventNode::kTypeId));
    event->release();
  }
}

TEST(GEventTest, KindCastFindsTheEventBehindAPlainEventPointer) {
  yvo::RefPointer<yvo::CEvent> event =
      yvo::RefPointer<yvo::CEvent>::adopt(new GEventOrderCompleted(nullptr, 7));
  EXPECT_NE(yvo::kind_cast<GEvent>(event.get()), nullptr);
  // A sibling game event class must not match, only the concrete class and GEvent.
  EXPECT_EQ(yvo::kind_cast<GEventClientFinished>(event.get()), nullptr);
  ASSERT_NE(yvo::kind_cast<GEventOrderCompleted>(event.get()), nullptr);
  EXPECT_EQ(yvo::kind_cast<GEventOrderCompleted>(event.get())->resource, 7);
}

TEST(GEventTest, PayloadsKeepWhatTheCreatorSet) {
  GEventMoneyText text(u"Chain x3", 37.5f, 1, yvo::Vector3d(10, 20, 0.5f));
  EXPECT_EQ(text.text, yvo::WString(u"Chain x3"));
  EXPECT_EQ(text.amount, 37.5f);
  EXPECT_EQ(text.moneySlot, 1);
  EXPECT_EQ(text.position.x, 10.0f);
  EXPECT_EQ(text.position.y, 20.0f);
  EXPECT_EQ(text.position.z, 0.5f);

  // The made-up addresses are only stored and compared by the test.
  auto* client = reinterpret_cast<GClientNode*>(0x1000);
  auto* partner = reinterpret_cast<GClientNode*>(0x2000);
  GEventClientPicked picked(client, partner, false);
  EXPECT_EQ(picked.client, client);
  EXPECT_EQ(picked.partner, partner);
  EXPECT_FALSE(picked.byClick);

  // The new state comes first in the constructor and the old state second.
  GEventClientStateChanged changed(client, 0, 8);
  EXPECT_EQ(changed.newState, 0);
  EXPECT_EQ(changed.oldState, 8);

  GEventObjectClicked cancelled(nullptr, true);
  EXPECT_EQ(cancelled.node, nullptr);
  EXPECT_TRUE(cancelled.cancel);

  EXPECT_FALSE(GEventLevelResult(false).won);
  EXPECT_FALSE(GEventStopDayClock(false).stopped);
  EXPECT_EQ(GEventAwardUnlocked(12).awardIndex, 12);
}

}  // namespace
}  // namespace plimova
