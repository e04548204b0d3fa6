/*
 * Implements the tutorial actions that wait for clicks, each a message map over the player's input
 * events. The controller offers every event to each action of the current hint. handleOwnEvent
 * routes the event through the kind's map to a handler, and a true answer holds the event back
 * from the scene. Handlers do two jobs: they consume clicks outside the kind's name or item lists,
 * which read takes from the action's XML, and they set done_, which the controller polls through
 * isDone. With an empty list, ListItemPress, LocationClick and TransferClient allow any target,
 * while ControlPress and ClientClick then allow nothing and never complete.
 */
#include "game/tutorial/GTutorialClickActions.h"

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/MessageMap.h"
#include "engine/widgets/ListNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GLocationNode.h"

namespace plimova {

// MouseClick.

const yvo::MessageMap& GTutorialActionMouseClick::getMessageMap() {
  // Built once, on the first call, and shared by every instance of the kind.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GTutorialActionMouseClick, yvo::CEventInputMouseLeftDown,
                            OnMouseLeftDown),
          YVO_MESSAGE_ENTRY(GTutorialActionMouseClick, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(GTutorialActionMouseClick, yvo::CEventListItemClicked,
                            OnListItemClicked),
      });
  return *map;
}

bool GTutorialActionMouseClick::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

// Each of the three handlers completes the hint and consumes its event, so the click that ends the
// hint never reaches the scene.
bool GTutorialActionMouseClick::OnMouseLeftDown(yvo::CEventInputMouseLeftDown*) {
  done_ = true;
  return true;
}

bool GTutorialActionMouseClick::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify*) {
  done_ = true;
  return true;
}

bool GTutorialActionMouseClick::OnListItemClicked(yvo::CEventListItemClicked*) {
  done_ = true;
  return true;
}

// ControlPress.

const yvo::MessageMap& GTutorialActionControlPress::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GTutorialActionControlPress, yvo::CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(GTutorialActionControlPress, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(GTutorialActionControlPress, yvo::CEventListItemClicked,
                            OnListItemClicked),
      });
  return *map;
}

bool GTutorialActionControlPress::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GTutorialActionControlPress::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  names_ = readNameList(reader, u"Names");
}

// A click on a named control passes to the scene and any other is held back. The hint completes
// only on the finished click, not on this one.
bool GTutorialActionControlPress::OnNodeClicked(yvo::CEventNodeClicked* event) {
  return !isNamed(names_, event->node);
}

// Only a named control's finished click completes the hint, and that click passes to the scene;
// finished clicks on unnamed nodes are consumed.
bool GTutorialActionControlPress::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (!isNamed(names_, event->node)) return true;
  done_ = true;
  return false;
}

// List items are never the control this kind waits for, so every list click is consumed.
bool GTutorialActionControlPress::OnListItemClicked(yvo::CEventListItemClicked*) {
  return true;
}

// ListItemPress.

const yvo::MessageMap& GTutorialActionListItemPress::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GTutorialActionListItemPress, yvo::CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(GTutorialActionListItemPress, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(GTutorialActionListItemPress, yvo::CEventListItemClicked,
                            OnListItemClicked),
          YVO_MESSAGE_ENTRY(GTutorialActionListItemPress, GEventShopItemClicked, OnShopItemClicked),
      });
  return *map;
}

bool GTutorialActionListItemPress::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GTutorialActionListItemPress::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  listName_ = readName(reader, u"Name");
  items_ = readIntList(reader, u"Items");
}

// With no Items, every item of the list is allowed; otherwise the index must be listed. For Items
// "2;5", item 5 completes the hint, while item 3 is refused and leaves it unfinished.
bool GTutorialActionListItemPress::takeItem(int32_t item) {
  if (!items_.empty() && !isNamed(items_, item)) return false;
  done_ = true;
  return true;
}

// Plain node clicks are all held back; only list item clicks can pass.
bool GTutorialActionListItemPress::OnNodeClicked(yvo::CEventNodeClicked*) {
  return true;
}

bool GTutorialActionListItemPress::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify*) {
  return true;
}

bool GTutorialActionListItemPress::OnListItemClicked(yvo::CEventListItemClicked* event) {
  // A click with a null list, or on another list, is consumed. An allowed item passes to the list,
  // and a refused one is consumed.
  if (event->list == nullptr || event->list->getName() != listName_) return true;
  return !takeItem(event->item);
}

bool GTutorialActionListItemPress::OnShopItemClicked(GEventShopItemClicked* event) {
  // The shop's list tells of its clicks through its own event.
  static const int32_t kShopList = yvo::NameRegistry::intern("ItemsList");
  if (listName_ != kShopList) return true;
  return !takeItem(event->itemIndex);
}

// ClientClick.

const yvo::MessageMap& GTutorialActionClientClick::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GTutorialActionClientClick, GEventClientPicked, OnClientPicked),
          YVO_MESSAGE_ENTRY(GTutorialActionClientClick, GEventObjectClicked, OnObjectClicked),
          YVO_MESSAGE_ENTRY(GTutorialActionClientClick, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
      });
  return *map;
}

bool GTutorialActionClientClick::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GTutorialActionClientClick::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  names_ = readNameList(reader, u"Names");
  namesSkipCount_ = readIntList(reader, u"NamesSkipCount");
  locations_ = readNameList(reader, u"Locations");
}

bool GTutorialActionClientClick::OnClientPicked(GEventClientPicked* event) {
  GClientNode* client = event->client;
  if (client != nullptr) {
    GLocationNode* place = client->getLocation();
    // A picked client qualifies by its own name or by the name of the location it stands at.
    if (isNamed(names_, client) || (place != nullptr && isNamed(locations_, place))) {
      done_ = true;
    }
  }
  // Until some pick qualifies, every pick is consumed. done_ never resets, so once the action is
  // complete every later pick passes.
  if (!done_) return true;
  // Once complete, every later pick passes; a named one may still choose the skip count.
  if (client != nullptr) {
    // Names and NamesSkipCount pair by position, only up to the shorter list, and the first
    // matching name wins. With Names "A;B" and NamesSkipCount "0;2", picking B sets the skip count
    // to 2; a client named nowhere in the list keeps the previous count.
    for (uint32_t i = 0; i < names_.size() && i < namesSkipCount_.size(); ++i) {
      if (names_[i] == client->getName()) {
        skipCount_ = namesSkipCount_[i];
        break;
      }
    }
  }
  return false;
}

// Clicks on scene objects are all held back while this hint waits for a pick.
bool GTutorialActionClientClick::OnObjectClicked(GEventObjectClicked*) {
  return true;
}

bool GTutorialActionClientClick::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  yvo::BaseNode* node = event->node;
  if (node == nullptr) return true;
  int32_t name = -1;
  GLocationNode* place = nullptr;
  // A location node stands for its first client's name, so a click on a location whose first
  // client is named also passes.
  if (auto* client = yvo::kind_cast<GClientNode>(node)) {
    name = client->getName();
    place = client->getLocation();
  } else if (auto* location = yvo::kind_cast<GLocationNode>(node)) {
    place = location;
    if (!location->getClients().empty()) name = location->getClients()[0]->getName();
  }
  // The finished click passes when either the name or the location is allowed. A null node, or a
  // node of neither kind, is consumed.
  if (name != -1 && isNamed(names_, name)) return false;
  return !(place != nullptr && isNamed(locations_, place));
}

// LocationClick.

const yvo::MessageMap& GTutorialActionLocationClick::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GTutorialActionLocationClick, GEventClientPicked, OnClientPicked),
          YVO_MESSAGE_ENTRY(GTutorialActionLocationClick, GEventObjectClicked, OnObjectClicked),
          YVO_MESSAGE_ENTRY(GTutorialActionLocationClick, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
      });
  return *map;
}

bool GTutorialActionLocationClick::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GTutorialActionLocationClick::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  names_ = readNameList(reader, u"Names");
}

// Client picks are held back, because this hint only waits for a location.
bool GTutorialActionLocationClick::OnClientPicked(GEventClientPicked*) {
  return true;
}

bool GTutorialActionLocationClick::OnObjectClicked(GEventObjectClicked* event) {
  // A null node leaves done_ as it was. Otherwise each click recomputes done_, so a later wrong
  // click undoes an earlier right one. The click passes only when it completes the hint.
  if (event->node != nullptr) done_ = names_.empty() || isNamed(names_, event->node);
  return !done_;
}

bool GTutorialActionLocationClick::OnClickFinishedNotify(
    yvo::CEventNodeClickFinishedNotify* event) {
  // With no names, every finished click is consumed. With names, a named location's finished click
  // passes.
  return names_.empty() || !isNamed(names_, event->node);
}

// TransferClient.

const yvo::MessageMap& GTutorialActionTransferClient::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GTutorialActionTransferClient, GEventClientPicked, OnClientPicked),
          YVO_MESSAGE_ENTRY(GTutorialActionTransferClient, GEventObjectClicked, OnObjectClicked),
      });
  return *map;
}

bool GTutorialActionTransferClient::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GTutorialActionTransferClient::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  clientNames_ = readNameList(reader, u"ClientNames");
  dstLocations_ = readNameList(reader, u"DstLocations");
}

bool GTutorialActionTransferClient::OnClientPicked(GEventClientPicked* event) {
  // Every pick decides the arming again: an allowed client arms the action and passes, and any
  // other client disarms it and is consumed.
  armed_ = clientNames_.empty() || isNamed(clientNames_, event->client);
  return !armed_;
}

bool GTutorialActionTransferClient::OnObjectClicked(GEventObjectClicked* event) {
  // A drop on nothing disarms the action, so a client must be picked again; the click still
  // passes.
  if (event->node == nullptr) {
    armed_ = false;
    return false;
  }
  // Before a pick, object clicks pass untouched. An armed drop on a wrong destination is consumed
  // and the action stays armed, so another drop may follow.
  if (!armed_) return false;
  done_ = dstLocations_.empty() || isNamed(dstLocations_, event->node);
  return !done_;
}

}  // namespace plimova
