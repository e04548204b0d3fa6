/*
 * Turns the type names in a tutorial file into action objects, and supplies the base action's
 * defaults and the attribute readers its kinds share. create looks the type up in a fixed table
 * and calls that kind's factory. The client-queue insertion is the only kind in this file built
 * with the object configurations; every other kind is built with no arguments. The base action
 * ignores events and updates, counts as done at once, and reads only its skip count.
 */
#include "game/tutorial/GTutorialAction.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/String.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/BaseNode.h"
#include "game/tutorial/GTutorialClickActions.h"
#include "game/tutorial/GTutorialLevelActions.h"
#include "game/tutorial/GTutorialWaitActions.h"

namespace plimova {

namespace {

// The objects pointer is accepted so that every kind has the same factory signature, and it is
// dropped here.
template <typename Kind>
GTutorialAction* make(const ObjectConfigurations*) {
  return new Kind();
}

GTutorialAction* makeInsertClientsQueue(const ObjectConfigurations* objects) {
  return new GTutorialActionInsertClientsQueue(objects);
}

struct ActionKind {
  const char16_t* type;
  GTutorialAction* (*create)(const ObjectConfigurations* objects);
};

// Every kind a tutorial file may name.
const ActionKind kActionKinds[] = {
    {u"Timed", &make<GTutorialActionTimed>},
    {u"MouseClick", &make<GTutorialActionMouseClick>},
    {u"ControlPress", &make<GTutorialActionControlPress>},
    {u"ListItemPress", &make<GTutorialActionListItemPress>},
    {u"ClientClick", &make<GTutorialActionClientClick>},
    {u"LocationClick", &make<GTutorialActionLocationClick>},
    {u"ClientStateChanged", &make<GTutorialActionClientStateChanged>},
    {u"LocationStateChanged", &make<GTutorialActionLocationStateChanged>},
    {u"TransferClient", &make<GTutorialActionTransferClient>},
    {u"NextClient", &make<GTutorialActionNextClient>},
    {u"EnableLocation", &make<GTutorialActionEnableLocation>},
    {u"InsertClientsQueue", &makeInsertClientsQueue},
    {u"PauseGenerate", &make<GTutorialActionPauseGenerate>},
    {u"SetRandom", &make<GTutorialActionSetRandom>},
    {u"GiveItem", &make<GTutorialActionGiveItem>},
    {u"ChargeLocation", &make<GTutorialActionChargeLocation>},
};

}  // namespace

// A linear scan with exact, case-sensitive comparison in table order. An unknown or empty type
// gives null, and a match gives a new action created with new and returned to the caller.
GTutorialAction* GTutorialAction::create(const yvo::WString& type,
                                         const ObjectConfigurations* objects) {
  for (const ActionKind& kind : kActionKinds) {
    if (type == kind.type) return kind.create(objects);
  }
  return nullptr;
}

// Returning false lets the event go on; a kind that does not override this never consumes events.
bool GTutorialAction::onEvent(yvo::CEvent*) {
  return false;
}

void GTutorialAction::setTarget(GGameLevelScene* target) {
  target_ = target;
}

void GTutorialAction::update(uint32_t) {}

// A kind without its own test counts as finished as soon as it is checked.
bool GTutorialAction::isDone() const {
  return true;
}

void GTutorialAction::finish() {}

void GTutorialAction::read(yvo::IXmlStreamReader& reader) {
  // A file without SkipCount leaves the skip count at 0.
  skipCount_ = readInt(reader, u"SkipCount", 0);
}

int32_t GTutorialAction::readInt(const yvo::IXmlStreamReader& reader, const char16_t* name,
                                 int32_t defaultValue) {
  // The reader would pass the default through a float, which cannot hold every integer.
  if (reader.attributeText(name).empty()) return defaultValue;
  return reader.attributeInt(name, defaultValue);
}

bool GTutorialAction::readIntFlag(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  // Only the exact value 1 sets the flag; 2, -1 and a missing attribute all read as false.
  return readInt(reader, name, 0) == 1;
}

bool GTutorialAction::readTextFlag(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  // Case-sensitive: only the exact text true counts, so True or 1 give false.
  return reader.attributeText(name) == u"true";
}

int32_t GTutorialAction::readName(const yvo::IXmlStreamReader& reader, const char16_t* name) {
  const yvo::WString& text = reader.attributeText(name);
  // An empty attribute gives -1 rather than an interned id, so -1 means no name was given.
  if (text.empty()) return -1;
  return yvo::NameRegistry::intern(yvo::String(text.c_str()));
}

yvo::Array<int32_t> GTutorialAction::readNameList(const yvo::IXmlStreamReader& reader,
                                                  const char16_t* name) {
  return yvo::splitNameList(yvo::String(reader.attributeText(name).c_str()), true);
}

yvo::Array<int32_t> GTutorialAction::readIntList(const yvo::IXmlStreamReader& reader,
                                                 const char16_t* name) {
  return yvo::parseIntList(reader.attributeText(name).c_str());
}

// A linear scan over the list. A name of -1 matches only if the list itself holds -1.
bool GTutorialAction::isNamed(const yvo::Array<int32_t>& names, int32_t name) {
  for (uint32_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return true;
  }
  return false;
}

bool GTutorialAction::isNamed(const yvo::Array<int32_t>& names, const yvo::BaseNode* node) {
  // A null node never matches, so callers need not check for null first.
  return node != nullptr && isNamed(names, node->getName());
}

}  // namespace plimova
