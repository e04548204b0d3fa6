#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "game/tutorial/GTutorialAction.h"

namespace yvo {
class CEventInputMouseLeftDown;
class CEventListItemClicked;
class CEventNodeClickFinishedNotify;
class CEventNodeClicked;
class MessageMap;
}  // namespace yvo

namespace plimova {

class GClientNode;
class GEventClientPicked;
class GEventObjectClicked;
class GEventShopItemClicked;

// The kinds that wait for the player's clicks and hold back the clicks the hint does not
// allow. A handler answering true consumes the event.

// "MouseClick": any click completes the hint, and the click itself is kept from the scene.
class GTutorialActionMouseClick : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  bool isDone() const override { return done_; }

  virtual bool OnMouseLeftDown(yvo::CEventInputMouseLeftDown* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);
  virtual bool OnListItemClicked(yvo::CEventListItemClicked* event);

 protected:
  bool done_ = false;
};

// "ControlPress": only the named controls may be clicked; a click on one completes the hint.
class GTutorialActionControlPress : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  bool isDone() const override { return done_; }
  void read(yvo::IXmlStreamReader& reader) override;

  virtual bool OnNodeClicked(yvo::CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);
  virtual bool OnListItemClicked(yvo::CEventListItemClicked* event);

  const yvo::Array<int32_t>& getNames() const { return names_; }

 protected:
  bool done_ = false;
  yvo::Array<int32_t> names_;
};

// "ListItemPress": only the listed items of the named list (or of the shop's list) may be
// clicked; a click on one completes the hint.
class GTutorialActionListItemPress : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  bool isDone() const override { return done_; }
  void read(yvo::IXmlStreamReader& reader) override;

  virtual bool OnNodeClicked(yvo::CEventNodeClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);
  virtual bool OnListItemClicked(yvo::CEventListItemClicked* event);
  virtual bool OnShopItemClicked(GEventShopItemClicked* event);

  int32_t getListName() const { return listName_; }
  const yvo::Array<int32_t>& getItems() const { return items_; }

 protected:
  // Completes on an allowed item; true when the item was allowed.
  bool takeItem(int32_t item);

  bool done_ = false;
  int32_t listName_ = -1;
  yvo::Array<int32_t> items_;
};

// "ClientClick": only the named clients (or the clients at the named locations) may be
// picked; picking one completes the hint, and the client's entry of "NamesSkipCount" may
// decide how far the tutorial moves on.
class GTutorialActionClientClick : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  bool isDone() const override { return done_; }
  void read(yvo::IXmlStreamReader& reader) override;

  virtual bool OnClientPicked(GEventClientPicked* event);
  virtual bool OnObjectClicked(GEventObjectClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);

  const yvo::Array<int32_t>& getNames() const { return names_; }
  const yvo::Array<int32_t>& getNamesSkipCount() const { return namesSkipCount_; }
  const yvo::Array<int32_t>& getLocations() const { return locations_; }

 protected:
  bool done_ = false;
  yvo::Array<int32_t> names_;
  yvo::Array<int32_t> namesSkipCount_;
  yvo::Array<int32_t> locations_;
};

// "LocationClick": only the named locations (any, with no names) may be clicked; the last
// location click decides whether the hint is complete.
class GTutorialActionLocationClick : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  bool isDone() const override { return done_; }
  void read(yvo::IXmlStreamReader& reader) override;

  virtual bool OnClientPicked(GEventClientPicked* event);
  virtual bool OnObjectClicked(GEventObjectClicked* event);
  virtual bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event);

  const yvo::Array<int32_t>& getNames() const { return names_; }

 protected:
  bool done_ = false;
  yvo::Array<int32_t> names_;
};

// "TransferClient": a named client is picked (arming the action), then dropped on a named
// destination, which completes the hint.
class GTutorialActionTransferClient : public GTutorialAction {
 public:
  static const yvo::MessageMap& getMessageMap();
  bool onEvent(yvo::CEvent* event) override;
  bool isDone() const override { return done_; }
  void read(yvo::IXmlStreamReader& reader) override;

  virtual bool OnClientPicked(GEventClientPicked* event);
  virtual bool OnObjectClicked(GEventObjectClicked* event);

  bool isArmed() const { return armed_; }
  const yvo::Array<int32_t>& getClientNames() const { return clientNames_; }
  const yvo::Array<int32_t>& getDstLocations() const { return dstLocations_; }

 protected:
  bool armed_ = false;
  bool done_ = false;
  yvo::Array<int32_t> clientNames_;
  yvo::Array<int32_t> dstLocations_;
};

}  // namespace plimova
