/*
 * Writes and reads the location's element of the level save data. saveState emits the colour, the
 * state and its time, the names of clients and workers, the action and recharge parts, the type
 * and the stock entries. loadState reads the children back in any order and skips unknown ones,
 * including LocationType. Clients and workers are found by name through the level scene, so they
 * must exist before loading. After reading, loadState turns an in-use state with no served client
 * into ready, reapplies the state and links the queued visits of the hero and staff.
 */
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextUtils.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/SaveDataXml.h"

// The location's "Location" element of the level save data.

namespace plimova {

using clientsupport::wideName;
using savedata::skipElement;
using savedata::writeInt;
using savedata::writeValue;

namespace {

// Which slot readWorker fills: the hero, the staff member or the recharger.
enum WorkerLink : int32_t { kLinkHero, kLinkStaff, kLinkRecharger };

// Logs "Location <name>: client <name>" followed by what, so what must start with its own
// separator.
void warn(const char* what, int32_t client, int32_t location) {
  yvo::String line("Location ");
  line.append(yvo::NameRegistry::getName(location));
  line.append(": client ");
  line.append(yvo::NameRegistry::getName(client));
  line.append(what);
  yvo::CLogWriter::getInstance()->log(line, yvo::kLogWarning);
}

}  // namespace

// Clients, Hero, Staff, Recharger and LocationType are written only when present. When one is
// absent, loading leaves the matching link as it was. Every other child except the stock carries a
// single Value attribute.
void GLocationNode::saveState(yvo::IXmlStreamWriter& writer) {
  const yvo::WString name = wideName(getName());
  writer.openTagWithPairs(u"Location", false, u"Name", name.c_str());
  writer.emitNewline();
  writeInt(writer, u"Color", getColor());
  writeInt(writer, u"LocationState", state_);
  writeInt(writer, u"LocationStateTime", stateTime_);
  if (clients_.size() != 0) {
    yvo::Array<int32_t> names;
    // The names go out as one joined list, in the order of clients_.
    for (GClientNode* client : clients_) names.append(client->getName());
    writeValue(writer, u"Clients", yvo::joinNameList(names));
  }
  if (hero_) writeValue(writer, u"Hero", wideName(hero_->getName()));
  if (staff_) writeValue(writer, u"Staff", wideName(staff_->getName()));
  if (recharger_) writeValue(writer, u"Recharger", wideName(recharger_->getName()));
  writeValue(writer, u"ActionAnimationRes", wideName(actionResource_));
  writeInt(writer, u"ActionAnimationTime", actionDuration_);
  writeInt(writer, u"StaffRechargeTime", staffPart_);
  writeInt(writer, u"SelfRechargeTime", selfPart_);
  if (config_) writeValue(writer, u"LocationType", wideName(config_->name));
  // The stock container is always written, even when empty, as self-closing R elements.
  writer.openTagWithPairs(u"ProvidedResources", false);
  writer.emitNewline();
  for (const LocationStockEntry& entry : stock_) {
    const yvo::WString resource = wideName(entry.resource);
    const yvo::WString initial = yvo::toWString(entry.initialAmount);
    const yvo::WString maximum = yvo::toWString(entry.maximumAmount);
    const yvo::WString amount = yvo::toWString(entry.amount);
    writer.openTagWithPairs(u"R", true, u"Name", resource.c_str(), u"InitialAmount",
                            initial.c_str(), u"MaxAmount", maximum.c_str(), u"Amount",
                            amount.c_str());
    writer.emitNewline();
  }
  writer.closeTag(u"ProvidedResources");
  writer.emitNewline();
  writeInt(writer, u"ColorMatchCounts", colorChain_);
  writer.closeTag(u"Location");
  writer.emitNewline();
}

void GLocationNode::loadState(yvo::IXmlStreamReader& reader) {
  yvo::EventTargetGuard self(this);
  // The state and its time are gathered here and applied once at the end. The state starts from
  // the current one, so a missing or out-of-range LocationState keeps it.
  int32_t state = state_;
  int32_t stateTime = stateTime_;
  if (!reader.isSelfClosing()) {
    // Tags are matched by name until the closing Location tag, so their order in the save does not
    // matter.
    while (savedata::nextChild(reader, u"Location")) {
      const yvo::WString& tag = reader.tagName();
      if (tag == u"Color") {
        setColor(reader.attributeInt(u"Value", 0));
      } else if (tag == u"LocationState") {
        const int32_t value = reader.attributeInt(u"Value", state);
        // A value outside kLocationInactive..kLocationResourceAction is dropped, and the last
        // accepted state is kept.
        if (value >= kLocationInactive && value <= kLocationResourceAction) state = value;
        state_ = state;
      } else if (tag == u"LocationStateTime") {
        stateTime = reader.attributeInt(u"Value", 0);
        stateTime_ = stateTime;
      } else if (tag == u"Clients") {
        readClients(reader.attributeText(u"Value"));
      } else if (tag == u"Hero") {
        readWorker(kLinkHero, savedata::nameOf(reader.attributeText(u"Value")));
      } else if (tag == u"Staff") {
        readWorker(kLinkStaff, savedata::nameOf(reader.attributeText(u"Value")));
      } else if (tag == u"Recharger") {
        readWorker(kLinkRecharger, savedata::nameOf(reader.attributeText(u"Value")));
      } else if (tag == u"ActionAnimationRes") {
        actionResource_ = savedata::nameOf(reader.attributeText(u"Value"));
      } else if (tag == u"ActionAnimationTime") {
        actionDuration_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"StaffRechargeTime") {
        staffPart_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"SelfRechargeTime") {
        selfPart_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"ProvidedResources") {
        readStock(reader);
      } else if (tag == u"ColorMatchCounts") {
        // A missing value reads as 1 and so takes the second branch.
        const int32_t count = reader.attributeInt(u"Value", 1);
        if (count < 1) {
          // A place no client was ever placed on (a queue place) has no chain yet; counting
          // its neutral colour as a link would make it write a different count back.
          colorChain_ = 0;
        } else {
          // One less than saved, because the setColor call that follows counts the current colour
          // as a link again and restores the saved count.
          colorChain_ = count - 1;
          setColor(getColor());
        }
      } else {
        skipElement(reader);
      }
    }
  }
  // A place in use serves an order: when none of its clients has one any more (one restored
  // without her order takes her wish again, or leaves), nothing would ever end that use.
  if (state == kLocationInUse) {
    bool serving = false;
    for (const GClientNode* client : clients_) {
      const int32_t clientState = client->getState();
      // A client serves the place when its state lies from kClientAtLocation to kClientItemPending
      // inclusive. One such client is enough.
      serving = serving || (clientState >= kClientAtLocation && clientState <= kClientItemPending);
    }
    if (!serving) state = kLocationReady;
  }
  // The state is already in place: this brings its visual states back without an event.
  setLocationState(state);
  // Set again after setLocationState, so the restored time is kept whatever that call does to it.
  stateTime_ = stateTime;
  // Capacity and recharge progress are recomputed from the restored stock before the hero's and
  // staff's queued visits are linked here.
  updateCapacity();
  updateRechargeProgress();
  linkQueuedVisits();
}

// Each name in the list is resolved to a client of the level, and unknown names are dropped
// without a warning. Without a level scene nothing is read.
void GLocationNode::readClients(const yvo::WString& names) {
  GGameLevelScene* level = getLevelScene();
  if (!level) return;
  const yvo::Array<int32_t> ids = yvo::splitNameList(yvo::String(names.c_str()), true);
  for (int32_t id : ids) {
    GClientNode* client = level->findClient(id);
    if (!client) continue;
    // Listed here it stands here: a client another place (or this one) already holds would
    // keep a place that is not its own from ever emptying.
    if (client->getLocation()) {
      warn(" already has a location and is skipped", id, getName());
      continue;
    }
    // Order: the client is bound to this place, moved to its mount point and laid out before it
    // joins clients_.
    client->restoreLocation(this);
    client->placeAtClientMountPoint(this);
    client->layoutGroup();
    addClient(client);
  }
}

void GLocationNode::readWorker(int32_t link, int32_t name) {
  GGameLevelScene* level = getLevelScene();
  // A name of -1, a name not found or a missing scene leaves worker null. The slot is then cleared
  // and nothing is positioned.
  GStaffNode* worker = level && name != -1 ? level->findStaff(name) : nullptr;
  yvo::Vector2d mount = getStaffMountPoint();
  if (link == kLinkHero) {
    // A staff member that is not a hero casts to null, so the hero slot is cleared.
    GHeroNode* hero = castToGHeroNode(worker);
    setHero(hero);
    worker = hero;
    mount = getHeroMountPoint();
  } else if (link == kLinkStaff) {
    setStaff(worker);
  } else {
    // The recharger is assigned directly, with no setter.
    recharger_ = worker;
  }
  if (!worker) return;
  worker->setLocation(this);
  const yvo::Vector3d& at = getPosition();
  const float x = at.x + mount.x;
  const float y = at.y + mount.y;
  // The worker stands at the location's position plus the mount offset, with depth y + 1. For
  // example, a location at (100, 50) with mount (10, -5) gives (110, 45, 46).
  worker->setPosition(yvo::Vector3d(x, y, y + 1.0f));
}

void GLocationNode::readStock(yvo::IXmlStreamReader& reader) {
  // The stock is replaced entirely. An empty or self-closing container leaves no entries.
  stock_.clear();
  if (reader.isSelfClosing()) return;
  while (savedata::nextChild(reader, u"ProvidedResources")) {
    // Only R children become entries. Others are skipped whole.
    if (reader.tagName() != yvo::WString(u"R")) {
      skipElement(reader);
      continue;
    }
    LocationStockEntry entry;
    entry.resource = savedata::nameOf(reader.attributeText(u"Name"));
    entry.initialAmount = reader.attributeInt(u"InitialAmount", 0);
    entry.maximumAmount = reader.attributeInt(u"MaxAmount", 0);
    // Read back whole: a fractional amount loses its fraction.
    entry.amount = static_cast<float>(reader.attributeInt(u"Amount", 0));
    stock_.append(entry);
  }
}

void GLocationNode::linkQueuedVisits() {
  GGameLevelScene* level = getLevelScene();
  if (!level) return;
  if (GHeroNode* hero = level->getHero()) hero->linkVisitsTo(this);
  for (GStaffNode* worker : level->getStaff()) worker->linkVisitsTo(this);
}

}  // namespace plimova
