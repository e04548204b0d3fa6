/*
 * Writes the level state as one SaveData XML element and reads it back onto an already built
 * scene. readSaveData accepts the children in any order by tag and skips unknown elements.
 * Afterwards it pads the wave arrival slots, sets the background, refreshes the stars and restarts
 * walking workers. Staff, queue places and locations are existing objects found by name and read
 * in place through readObjects, while each saved client is cloned from its configured template.
 * Waves are matched by position, and each cloned client is linked into the wave whose tracked
 * names hold its name.
 */
#include <cmath>
#include <functional>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/SaveDataXml.h"

// The level's save data: the day's counters and money, the waves, the chain, and the
// elements of the workers, clients, queue places and locations, in the order a reader needs
// them (the workers' visits are linked by the locations read after them).

namespace plimova {

using savedata::readName;
using savedata::skipElement;
using savedata::writeInt;
using savedata::writeName;
using savedata::writeValue;

namespace {

const char16_t kNone[] = u"None";

bool isElement(const yvo::IXmlStreamReader& reader, const char16_t* tag) {
  return reader.nodeKind() == yvo::XmlNodeKind::Element && reader.tagName() == yvo::WString(tag);
}

bool isEnd(const yvo::IXmlStreamReader& reader, const char16_t* tag) {
  return reader.nodeKind() == yvo::XmlNodeKind::ElementEnd && reader.tagName() == yvo::WString(tag);
}

void openContainer(yvo::IXmlStreamWriter& writer, const char16_t* tag) {
  writer.openTagWithPairs(tag, false);
  writer.emitNewline();
}

void closeContainer(yvo::IXmlStreamWriter& writer, const char16_t* tag) {
  writer.closeTag(tag);
  writer.emitNewline();
}

// Items are joined with ';' and no leading separator, so a, b and c give "a;b;c".
void appendItem(yvo::WString& list, const yvo::WString& name) {
  if (list.size() != 0) list.append(yvo::WString(u";"));
  list.append(name);
}

// "None" (and an empty entry) stands for a client that has left: -1.
yvo::Array<int32_t> splitNames(const yvo::WString& text) {
  yvo::Array<int32_t> names;
  // Empty text gives no entries at all, not a single -1.
  if (text.empty()) return names;
  const int32_t length = static_cast<int32_t>(text.size());
  // The loop runs while start <= length, so a trailing ';' yields a last empty item: "A;" gives A
  // and -1, and "A;None;B" gives A, -1 and B.
  for (int32_t start = 0; start <= length;) {
    int32_t end = start;
    while (end < length && text[static_cast<uint32_t>(end)] != u';') ++end;
    const yvo::WString item = text.subString(start, end - start);
    names.append(
        item.empty() || item == kNone ? -1 : yvo::NameRegistry::intern(yvo::String(item.c_str())));
    start = end + 1;
  }
  return names;
}

// Hands each element of the container to the object its "Name" finds, which reads it to its
// end tag. An element whose object is missing, or which its object leaves unread, is skipped,
// so that its content is never taken for the container's.
void readObjects(yvo::IXmlStreamReader& reader, const char16_t* container, const char16_t* element,
                 const std::function<GObjectNode*(int32_t)>& find) {
  if (reader.isSelfClosing()) return;
  while (reader.readNext()) {
    // The loop ends at the container's end tag or when the stream runs out.
    if (isEnd(reader, container)) return;
    if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
    if (!isElement(reader, element)) {
      skipElement(reader);
      continue;
    }
    const yvo::WString& name = reader.attributeText(u"Name");
    GObjectNode* object =
        name.size() == 0 ? nullptr : find(yvo::NameRegistry::intern(yvo::String(name.c_str())));
    if (object == nullptr) {
      skipElement(reader);
      continue;
    }
    yvo::EventTargetGuard keep(object);
    object->loadState(reader);
    if (isElement(reader, element)) skipElement(reader);
  }
}

}  // namespace

// Real money is truncated and the slot's waiting delayed credits are added, so unpaid credits are
// kept in the save: 120.7 real plus 30 waiting saves 150. The slot must be in range.
int32_t GGameLevelScene::savedMoney(int32_t slot) const {
  double money = std::trunc(static_cast<double>(realMoney_[slot]));
  for (const DelayedMoney& entry : delayedMoney_) {
    if (entry.slot == slot) money += entry.amount;
  }
  return yvo::saturateToInt(money);
}

void GGameLevelScene::writeSaveData(yvo::IXmlStreamWriter& writer) {
  writer.emitPrologue();
  openContainer(writer, u"SaveData");
  writeInt(writer, u"WasClosed", dayOver_ ? 1 : 0);
  writeInt(writer, u"ServedClients", servedClients_);
  writeInt(writer, u"LostClients", lostClients_);
  yvo::WString money;
  for (int32_t slot = 0; slot < kMoneySlotCount; ++slot) {
    // One value per slot, in slot order, joined by ';'.
    appendItem(money, yvo::toWString(savedMoney(slot)));
  }
  writeValue(writer, u"Money", money);
  savedata::writeFloat(writer, u"Hearts", levelHearts_);
  writeInt(writer, u"ElapsedTime", dayClock_);

  openContainer(writer, u"TrackedClients");
  for (const ClientWave& wave : waves_) {
    yvo::WString clients;
    for (uint32_t j = 0; j < wave.arrivedClients.size(); ++j) {
      if (j > 0) clients.append(yvo::WString(u";"));
      GClientNode* client = wave.arrivedClients[j];
      // A null slot is written as None so its position in the list is kept.
      clients.append(client ? yvo::WString(yvo::NameRegistry::getName(client->getName()).c_str())
                            : yvo::WString(kNone));
    }
    const yvo::WString spawned = yvo::toWString(wave.spawned ? 1 : 0);
    const yvo::WString countdown = yvo::toWString(wave.countdown);
    // One C element per wave in waves_ order, which readTrackedClients relies on to match records
    // back by index.
    writer.openTagWithPairs(u"C", true, u"WasInGame", spawned.c_str(), u"TimeBeforeInGame",
                            countdown.c_str(), u"Clients", clients.c_str());
    writer.emitNewline();
  }
  closeContainer(writer, u"TrackedClients");

  writeName(writer, u"ChainType", chainType_);
  writeInt(writer, u"ChainSize", chainSize_);

  openContainer(writer, u"Staff");
  if (hero_) hero_->saveState(writer);
  for (GStaffNode* worker : staff_) worker->saveState(writer);
  closeContainer(writer, u"Staff");

  openContainer(writer, u"Clients");
  for (uint32_t i = 0; charactersNode_ && i < charactersNode_->getChildCount(); ++i) {
    if (auto* client = yvo::kind_cast<GClientNode>(charactersNode_->getChild(i))) {
      client->saveState(writer);
    }
  }
  closeContainer(writer, u"Clients");

  openContainer(writer, u"ClientAppearLocations");
  for (GLocationNode* place : queuePlaces_) place->saveState(writer);
  closeContainer(writer, u"ClientAppearLocations");

  openContainer(writer, u"Locations");
  for (GLocationNode* location : locations_) location->saveState(writer);
  closeContainer(writer, u"Locations");

  closeContainer(writer, u"SaveData");
}

void GGameLevelScene::readSaveData(yvo::IXmlStreamReader& reader) {
  yvo::EventTargetGuard self(this);
  bool moneyRead = false;
  if (!reader.isSelfClosing()) {
    while (reader.readNext()) {
      if (isEnd(reader, u"SaveData")) break;
      if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
      const yvo::WString tag = reader.tagName();
      if (tag == u"WasClosed") {
        // Any value other than 1, and a missing one, reads as not closed.
        dayOver_ = reader.attributeInt(u"Value", 0) == 1;
      } else if (tag == u"ServedClients") {
        servedClients_ = reader.attributeInt(u"Value", servedClients_);
      } else if (tag == u"LostClients") {
        lostClients_ = reader.attributeInt(u"Value", lostClients_);
      } else if (tag == u"ElapsedTime") {
        // A clock far before the start would hold the day open for weeks.
        const int32_t length = dayLength();
        const int32_t clock = reader.attributeInt(u"Value", dayClock_);
        // Negative clocks become 0, and with a positive day length longer ones are cut to it: with
        // length 300, 450 reads as 300 and -5 as 0.
        dayClock_ = clock < 0 ? 0 : length > 0 && clock > length ? length : clock;
      } else if (tag == u"ChainSize") {
        chainSize_ = reader.attributeInt(u"Value", chainSize_);
      } else if (tag == u"Money") {
        const yvo::Array<int32_t> money = yvo::parseIntList(reader.attributeText(u"Value").c_str());
        // Values beyond the slot count are ignored and slots without a value keep theirs;
        // displayed and real are set equal so the counter starts settled.
        for (uint32_t slot = 0; slot < money.size() && slot < kMoneySlotCount; ++slot) {
          displayedMoney_[slot] = static_cast<float>(money[slot]);
          realMoney_[slot] = displayedMoney_[slot];
        }
        // The saved figures already hold the credits that were waiting for these slots.
        for (uint32_t i = delayedMoney_.size(); i > 0; --i) {
          if (static_cast<uint32_t>(delayedMoney_[i - 1].slot) < money.size()) {
            delayedMoney_.erase(i - 1);
          }
        }
        moneyRead = true;
      } else if (tag == u"Hearts") {
        levelHearts_ = static_cast<float>(reader.attributeInt(u"Value", 0));
      } else if (tag == u"ChainType") {
        chainType_ = readName(reader);
      } else if (tag == u"TrackedClients") {
        // The writer puts TrackedClients before Clients, as readSavedClient needs: it links each
        // clone through the tracked names this fills.
        readTrackedClients(reader);
      } else if (tag == u"Clients") {
        if (reader.isSelfClosing()) continue;
        while (reader.readNext() && !isEnd(reader, u"Clients")) {
          if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
          if (isElement(reader, u"Client")) {
            readSavedClient(reader);
          } else {
            skipElement(reader);
          }
        }
      } else if (tag == u"Staff") {
        // findStaff also finds the hero, so its element is read here too.
        readObjects(reader, u"Staff", u"Staff",
                    [this](int32_t name) -> GObjectNode* { return findStaff(name); });
      } else if (tag == u"ClientAppearLocations") {
        readObjects(reader, u"ClientAppearLocations", u"Location",
                    [this](int32_t name) -> GObjectNode* {
                      for (GLocationNode* place : queuePlaces_) {
                        if (place->getName() == name) return place;
                      }
                      return nullptr;
                    });
      } else if (tag == u"Locations") {
        // Locations are found among the children of locationsNode_, not in locations_.
        readObjects(reader, u"Locations", u"Location", [this](int32_t name) -> GObjectNode* {
          yvo::BaseNode* node = locationsNode_ ? locationsNode_->findChildByName(name, 1) : nullptr;
          return yvo::kind_cast<GLocationNode>(node);
        });
      } else {
        skipElement(reader);
      }
    }
  }

  // A client that had left keeps its empty entry, so the wave is written back as it was read.
  for (ClientWave& wave : waves_) {
    // After this every wave has at least one arrival slot per tracked name.
    while (wave.arrivedClients.size() < wave.trackedNames.size()) {
      wave.arrivedClients.append(nullptr);
    }
  }
  // A closed day puts the background in its Closed state, the counterpart of resetLevel's Opened.
  if (dayOver_ && background_)
    background_->setState(yvo::NameRegistry::intern(yvo::String("Closed")));
  // Stars are rechecked only when Money was read, and the event goes out only on a change.
  if (moneyRead) {
    // The counter is settled at the read money; the stars follow it at once.
    const int32_t stars = starsForMoney(getMoney(kMoneySlotCount));
    if (stars != stars_) {
      stars_ = stars;
      auto event = yvo::RefPointer<GEventStarsChanged>::adopt(new GEventStarsChanged(stars));
      postEventToParent(yvo::kDispatchSelfThenParent, event.get());
    }
  }
  // Walking restarts only after every element has been read, the other workers before the hero.
  for (uint32_t i = 0; i < staff_.size(); ++i) {
    if (staff_[i]->getStaffState() == kStaffWalking) staff_[i]->walkToNextLocation();
  }
  if (hero_ && hero_->getStaffState() == kStaffWalking) hero_->walkToNextLocation();
}

// Clears every slot holding the client in every wave, unlike OnClientFinished, which stops at the
// first.
void GGameLevelScene::forgetArrival(const GClientNode* client) {
  for (ClientWave& wave : waves_) {
    for (uint32_t j = 0; j < wave.arrivedClients.size(); ++j) {
      if (wave.arrivedClients[j] == client) wave.arrivedClients[j] = nullptr;
    }
  }
}

// Records are collected first and then copied onto waves_ by index; records or waves beyond the
// shorter list are ignored, and arrival slots are not touched here.
void GGameLevelScene::readTrackedClients(yvo::IXmlStreamReader& reader) {
  if (reader.isSelfClosing()) return;
  yvo::Array<ClientWave> records;
  while (reader.readNext() && !isEnd(reader, u"TrackedClients")) {
    if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
    if (!isElement(reader, u"C")) {
      skipElement(reader);
      continue;
    }
    ClientWave record;
    record.spawned = reader.attributeInt(u"WasInGame", 0) == 1;
    // A missing countdown reads as -1.
    record.countdown = reader.attributeInt(u"TimeBeforeInGame", -1);
    record.trackedNames = splitNames(reader.attributeText(u"Clients"));
    records.append(record);
    skipElement(reader);
  }
  for (uint32_t i = 0; i < records.size() && i < waves_.size(); ++i) {
    waves_[i].spawned = records[i].spawned;
    waves_[i].countdown = records[i].countdown;
    waves_[i].trackedNames = records[i].trackedNames;
  }
}

void GGameLevelScene::readSavedClient(yvo::IXmlStreamReader& reader) {
  // The Type attribute selects the client configuration, whose template is cloned; without
  // configuration, template collection, template name, template or characters group, the element
  // is skipped.
  const int32_t type =
      yvo::NameRegistry::intern(yvo::String(reader.attributeText(u"Type").c_str()));
  ClientConfig* config = objectConfigurations_ ? objectConfigurations_->findClient(type) : nullptr;
  yvo::TemplateCollectionNode* templates =
      getSceneManager() ? getSceneManager()->getTemplateCollection() : nullptr;
  GClientNode* source =
      config && templates && config->templateName != -1
          ? yvo::kind_cast<GClientNode>(templates->findTemplate(config->templateName))
          : nullptr;
  if (!source || !charactersNode_) {
    skipElement(reader);
    return;
  }
  // The characters group holds the only reference of a clone made under it.
  auto* client = yvo::kind_cast<GClientNode>(source->clone(charactersNode_, nullptr));
  if (!client) {
    skipElement(reader);
    return;
  }
  // The clone is initialised, tied to this scene and given its configuration before loadState, so
  // the saved state lands on a prepared client.
  yvo::EventTargetGuard keep(client);
  client->OnPostSceneNodeInit(templates);
  client->setLevelScene(this);
  client->setClientData(config, nullptr, nullptr);
  client->loadState(reader);
  if (isElement(reader, u"Client")) skipElement(reader);
  client->showDebugName();
  // A client whose element sent it out of the level at once (one read as leaving) is no
  // arrival: the wave keeps its entry empty.
  if (client->getParent() != charactersNode_) return;

  // The first wave and index whose tracked name matches take the client, with null slots added up
  // to that index; a client matching no name stays in the level untracked.
  const int32_t name = client->getName();
  for (ClientWave& wave : waves_) {
    for (uint32_t j = 0; j < wave.trackedNames.size(); ++j) {
      if (wave.trackedNames[j] != name) continue;
      while (wave.arrivedClients.size() < j + 1) wave.arrivedClients.append(nullptr);
      wave.arrivedClients[j] = client;
      return;
    }
  }
}

}  // namespace plimova
