#pragma once

#include <cstdint>

#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/CEvent.h"

namespace yvo {
class BaseNode;
}

namespace plimova {

class GClientNode;
class GLocationNode;

// Everything the level's objects, the level scene and the HUD tell each other. Every game
// event is of kind 4096 as well as of its own id. Node and client pointers in the payloads
// hold no references.
class GEvent : public yvo::CEvent {
  YVO_TYPE(yvo::CEvent, 4096)

 protected:
  GEvent() : yvo::CEvent(yvo::kEventCategoryGame) {}
};

// The day is over and the level is decided.
class GEventLevelResult : public GEvent {
  YVO_TYPE(GEvent, 4096)

 public:
  explicit GEventLevelResult(bool won) : won(won) {}

  bool won;  // the displayed money reached the level's target
};

class GEventStarsChanged : public GEvent {
  YVO_TYPE(GEvent, 4097)

 public:
  explicit GEventStarsChanged(int32_t stars) : stars(stars) {}

  int32_t stars;  // 0 to 3
};

class GEventDayOver : public GEvent {
  YVO_TYPE(GEvent, 4098)
};

class GEventMoneyChanged : public GEvent {
  YVO_TYPE(GEvent, 4099)
};

class GEventDelayedMoneyCredited : public GEvent {
  YVO_TYPE(GEvent, 4100)
};

// The shop's list of offers was clicked on an item.
class GEventShopItemClicked : public GEvent {
  YVO_TYPE(GEvent, 4101)

 public:
  explicit GEventShopItemClicked(int32_t itemIndex) : itemIndex(itemIndex) {}

  int32_t itemIndex;
};

// The pointer came onto an item of the shop's list of offers.
class GEventShopItemHovered : public GEvent {
  YVO_TYPE(GEvent, 4102)

 public:
  explicit GEventShopItemHovered(int32_t itemIndex) : itemIndex(itemIndex) {}

  int32_t itemIndex;
};

// A floating money text for the HUD, which also credits the amount.
class GEventMoneyText : public GEvent {
  YVO_TYPE(GEvent, 4103)

 public:
  GEventMoneyText(const yvo::WString& text, float amount, int32_t moneySlot,
                  const yvo::Vector3d& position)
      : text(text), amount(amount), moneySlot(moneySlot), position(position) {}

  yvo::WString text;
  float amount;
  int32_t moneySlot;
  yvo::Vector3d position;  // level coordinates
};

class GEventAwardUnlocked : public GEvent {
  YVO_TYPE(GEvent, 4107)

 public:
  explicit GEventAwardUnlocked(int32_t awardIndex) : awardIndex(awardIndex) {}

  int32_t awardIndex;
};

class GEventStopDayClock : public GEvent {
  YVO_TYPE(GEvent, 4108)

 public:
  explicit GEventStopDayClock(bool stopped) : stopped(stopped) {}

  bool stopped;
};

class GEventClientPicked : public GEvent {
  YVO_TYPE(GEvent, 4109)

 public:
  GEventClientPicked(GClientNode* client, GClientNode* partner, bool byClick)
      : client(client), partner(partner), byClick(byClick) {}

  GClientNode* client;
  GClientNode* partner;  // the client itself, or the first client of its chain
  bool byClick;
};

class GEventObjectClicked : public GEvent {
  YVO_TYPE(GEvent, 4110)

 public:
  GEventObjectClicked(yvo::BaseNode* node, bool cancel) : node(node), cancel(cancel) {}

  yvo::BaseNode* node;  // the clicked location, or null
  bool cancel;          // the held client goes back
};

class GEventClientStateChanged : public GEvent {
  YVO_TYPE(GEvent, 4111)

 public:
  GEventClientStateChanged(GClientNode* client, int32_t newState, int32_t oldState)
      : client(client), newState(newState), oldState(oldState) {}

  GClientNode* client;
  int32_t newState;
  int32_t oldState;
};

class GEventLocationStateChanged : public GEvent {
  YVO_TYPE(GEvent, 4112)

 public:
  GEventLocationStateChanged(GLocationNode* location, int32_t newState, int32_t oldState)
      : location(location), newState(newState), oldState(oldState) {}

  GLocationNode* location;
  int32_t newState;
  int32_t oldState;
};

class GEventOrderCompleted : public GEvent {
  YVO_TYPE(GEvent, 4113)

 public:
  GEventOrderCompleted(GClientNode* client, int32_t resource)
      : client(client), resource(resource) {}

  GClientNode* client;
  int32_t resource;  // interned name of the order's resource
};

class GEventClientFinished : public GEvent {
  YVO_TYPE(GEvent, 4114)

 public:
  explicit GEventClientFinished(GClientNode* client) : client(client) {}

  GClientNode* client;
};

class GEventStaffItemsChanged : public GEvent {
  YVO_TYPE(GEvent, 4115)
};

}  // namespace plimova
