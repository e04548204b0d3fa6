/*
 * Implements the tutorial actions that change the running level. Each read except those of
 * PauseGenerate and SetRandom first lets the base GTutorialAction read its shared attributes and
 * then reads its own. Each setTarget first passes the level to the base and then applies its
 * effect at once, doing nothing for a null level. Location lookups share findLevelLocation, and
 * PauseGenerate also acts on update and finish, keeping the day clock stopped until it finishes.
 */
#include "game/tutorial/GTutorialLevelActions.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/ISceneManager.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"

namespace plimova {

// Linear search in getLocations order; with two locations of the same name only the first is ever
// found, and a null level gives null.
GLocationNode* findLevelLocation(const GGameLevelScene* level, int32_t name) {
  if (level == nullptr) return nullptr;
  for (GLocationNode* location : level->getLocations()) {
    if (location->getName() == name) return location;
  }
  return nullptr;
}

// NextClient.

void GTutorialActionNextClient::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (target == nullptr) return;
  // Tutorial mode is switched off before startWaves runs, not after; without AllowNext it is left
  // as it was.
  if (allowNext_) target->setTutorialActive(false);
  target->startWaves();
}

void GTutorialActionNextClient::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  allowNext_ = readIntFlag(reader, u"AllowNext");
}

// EnableLocation.

void GTutorialActionEnableLocation::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (GLocationNode* location = findLevelLocation(target, locationName_)) {
    location->setEnabled(enable_);
  }
}

void GTutorialActionEnableLocation::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  locationName_ = readName(reader, u"Name");
  enable_ = readIntFlag(reader, u"Enable");
}

// InsertClientsQueue.

void GTutorialActionInsertClientsQueue::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (target == nullptr) return;
  yvo::ISceneManager* manager = target->getSceneManager();
  // A scene without a manager passes a null template collection to buildClientWaves.
  target->buildClientWaves(clientsQueue_, manager ? manager->getTemplateCollection() : nullptr);
}

void GTutorialActionInsertClientsQueue::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  // The queue is a child element, so the action reads on to its own end tag (or the end of
  // the input, which a cut file reaches first).
  while (reader.readNext()) {
    const yvo::XmlNodeKind kind = reader.nodeKind();
    if (kind == yvo::XmlNodeKind::ElementEnd && reader.tagName() == u"Action") return;
    if (kind == yvo::XmlNodeKind::Element && reader.tagName() == u"ClientsQueue") {
      LevelConfig::readClientsQueue(clientsQueue_, reader, objects_);
    }
  }
}

// PauseGenerate.

void GTutorialActionPauseGenerate::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (target != nullptr) target->setDayClockStopped(true);
}

void GTutorialActionPauseGenerate::update(uint32_t) {
  // Stopped again on every update, so a clock restarted elsewhere while the hint is current is
  // stopped on the next tick.
  if (target_ != nullptr) target_->setDayClockStopped(true);
}

void GTutorialActionPauseGenerate::finish() {
  // Within this class, finish is the only place the clock is started again.
  if (target_ != nullptr) target_->setDayClockStopped(false);
}

void GTutorialActionPauseGenerate::read(yvo::IXmlStreamReader&) {}

// SetRandom.

void GTutorialActionSetRandom::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (target != nullptr && target->getRandom() != nullptr) {
    // The int32 seed converts to uint32 by wrapping, so a seed of -1 becomes 4294967295.
    target->getRandom()->seed(static_cast<uint32_t>(seed_));
  }
}

void GTutorialActionSetRandom::read(yvo::IXmlStreamReader& reader) {
  // Read exactly: a seed this large does not survive the reader's float conversion.
  const yvo::WString& text = reader.attributeText(u"Seed");
  // A missing or empty Seed keeps kDefaultSeed; any other text goes through parseIntProperty.
  seed_ = text.empty() ? kDefaultSeed : yvo::parseIntProperty(text.c_str());
}

// GiveItem.

void GTutorialActionGiveItem::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (target == nullptr) return;
  // A served client may leave its place or the level's lists at once: walk copies, and keep
  // each client alive while it is served.
  const yvo::Array<GLocationNode*> locations = target->getLocations();
  for (GLocationNode* location : locations) {
    yvo::Array<yvo::RefPointer<GClientNode>> clients;
    for (GClientNode* client : location->getClients()) {
      // Clients are retained into a local list first, so those the level drops during receiveItem
      // stay valid until the loop ends.
      clients.append(yvo::RefPointer<GClientNode>::retain(client));
    }
    for (const yvo::RefPointer<GClientNode>& client : clients) {
      for (int32_t name : names_) {
        // Each match calls receiveItem separately, so with Names 5,5 a client named 5 is given the
        // item twice.
        if (name == client->getName()) client->receiveItem(nullptr, item_);
      }
    }
  }
}

void GTutorialActionGiveItem::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  names_ = readNameList(reader, u"Names");
  item_ = readName(reader, u"Item");
}

// ChargeLocation.

void GTutorialActionChargeLocation::setTarget(GGameLevelScene* target) {
  GTutorialAction::setTarget(target);
  if (GLocationNode* location = findLevelLocation(target, locationName_)) {
    location->refillToReady();
  }
}

void GTutorialActionChargeLocation::read(yvo::IXmlStreamReader& reader) {
  GTutorialAction::read(reader);
  // This kind reads the attribute Location, whereas EnableLocation reads Name.
  locationName_ = readName(reader, u"Location");
}

}  // namespace plimova
