/*
 * Implements the tutorial actions that wait. Timed counts its time down in update. The two
 * state-change kinds hear level events through a message map built once per class and dispatched
 * from onEvent; with CheckCurrent they also test the level's present state in setTarget. done_
 * only goes from false to true, so a completed action stays complete through later events and
 * targets.
 */
#include "game/tutorial/GTutorialWaitActions.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/scene/MessageMap.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"

namespace plimova {

namespace {

// Whether a client standing at one of the places is in the state and named in the list.
bool holdsClientInState(const yvo::Array<GLocationNode*>& places, int32_t state,
                        const yvo::Array<int32_t>& names) {
  // Returns true at the first match; the places are searched in list order.
  for (GLocationNode* place : places) {
    for (GClientNode* client : place->getClients()) {
      if (client->getState() == state && GTutorialAction::isNamed(names, client)) return true;
    }
  }
  return false;
}

}  // namespace

// Timed.

void GTutorialActionTimed::update(uint32_t elapsed) {
  // A zero or negative Time is done at once and never counts down.
  if (remainingMs_ <= 0) return;
  // Computed in 64 bits so a large elapsed cannot wrap: 100 ms left and 250 elapsed give -150,
  // which is stored as 0.
  const int64_t left = int64_t{remainingMs_} - int64_t{elapsed};
  remainingMs_ = left < 0 ? 0 : static_cast<int32_t>(left);
}

void GTutorialActionTimed::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  remainingMs_ = readInt(reader, u"Time", 0);
}

// ClientStateChanged.

const yvo::MessageMap& GTutorialActionClientStateChanged::getMessageMap() {
  // Built on the first call and kept; the derived map adds one entry to the parent's.
  static const yvo::MessageMap* map =
      yvo::MessageMap::derive(IEventTarget::getMessageMap(),
                              {
                                  YVO_MESSAGE_ENTRY(GTutorialActionClientStateChanged,
                                                    GEventClientStateChanged, OnClientStateChanged),
                              });
  return *map;
}

bool GTutorialActionClientStateChanged::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GTutorialActionClientStateChanged::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  names_ = readNameList(reader, u"Names");
  state_ = readInt(reader, u"State", 0);
  checkCurrent_ = readTextFlag(reader, u"CheckCurrent");
}

void GTutorialActionClientStateChanged::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (target == nullptr || !checkCurrent_ || done_) return;
  // Clients at the appearance places are checked before those at the level's locations; the second
  // search runs only when the first finds none.
  done_ = holdsClientInState(target->findAppearLocations(-1), state_, names_) ||
          holdsClientInState(target->getLocations(), state_, names_);
}

bool GTutorialActionClientStateChanged::OnClientStateChanged(GEventClientStateChanged* event) {
  if (!done_) {
    // With no names, any client entering the state completes the action.
    done_ = event->newState == state_ && (names_.empty() || isNamed(names_, event->client));
  }
  return false;
}

// LocationStateChanged.

const yvo::MessageMap& GTutorialActionLocationStateChanged::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GTutorialActionLocationStateChanged, GEventLocationStateChanged,
                            OnLocationStateChanged),
      });
  return *map;
}

bool GTutorialActionLocationStateChanged::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

void GTutorialActionLocationStateChanged::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  names_ = readNameList(reader, u"Names");
  state_ = readInt(reader, u"State", 0);
  checkCurrent_ = readTextFlag(reader, u"CheckCurrent");
}

void GTutorialActionLocationStateChanged::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (target == nullptr || !checkCurrent_ || done_) return;
  for (GLocationNode* location : target->getLocations()) {
    // The first location that is both in the state and named completes the action and ends the
    // search.
    if (location->getState() == state_ && isNamed(names_, location)) {
      done_ = true;
      return;
    }
  }
}

bool GTutorialActionLocationStateChanged::OnLocationStateChanged(
    GEventLocationStateChanged* event) {
  if (!done_) {
    // The same rule as for clients: the state must match, and an empty list accepts any location.
    done_ = event->newState == state_ && (names_.empty() || isNamed(names_, event->location));
  }
  return false;
}

}  // namespace plimova
