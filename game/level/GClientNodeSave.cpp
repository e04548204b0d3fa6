/*
 * saveState writes the client as one element whose children mostly carry a single Value attribute.
 * loadState reads those children back in any order and skips tags it does not know. Names of the
 * client, staff, linked client and resources travel as interned names turned into text, and the
 * queue record travels as its pair of indexes into the level configuration's clients queue.
 * loadState first stores what it reads, then checks the chosen order, the request index, hearts
 * and service times against the restored data. Only then does it reapply the state and restart a
 * client whose order cannot go on. Staff, linked client and queue record are restored only through
 * the level scene; without one they stay empty.
 */
#include <algorithm>
#include <cmath>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/ResourceConfig.h"
#include "game/level/SaveDataXml.h"

// The client's "Client" element of the level save data.

namespace plimova {

using clientsupport::nameOf;
using clientsupport::wideName;

using savedata::readName;
using savedata::skipElement;
using savedata::writeFloat;
using savedata::writeInt;
using savedata::writeValue;

void GClientNode::saveState(yvo::IXmlStreamWriter& writer) {
  const yvo::WString name = wideName(getName());
  // Type is the configuration's name, or the text of -1 when the client has none.
  const yvo::WString type = wideName(clientConfig_ ? clientConfig_->name : -1);
  writer.openTagWithPairs(u"Client", false, u"Name", name.c_str(), u"Type", type.c_str());
  writer.emitNewline();
  writeInt(writer, u"Color", getColor());
  writeInt(writer, u"ClientState", state_);
  writeInt(writer, u"ClientStateTime", stateTime_);
  if (location_) writeValue(writer, u"Location", wideName(location_->getName()));
  // The worker serving the client is saved in preference to one only called for her; loading puts
  // either back as the serving worker.
  GStaffNode* staff = worker_ ? worker_ : workerToCall_;
  if (staff) writeValue(writer, u"Staff", wideName(staff->getName()));
  writeInt(writer, u"VisitedLocationCount", visitedCount_);
  if (previous_) writeValue(writer, u"ParentLinker", wideName(previous_->getName()));
  GGameLevelScene* level = levelScene();
  LevelConfig* levelConfig = level ? level->getLevelConfig() : nullptr;
  if (queueRecord_ && levelConfig) {
    // The queue record is a pointer into the level configuration, so it is saved by searching the
    // queue for its address: member 0 of entry 2 is written as "2;0", which loadState parses back.
    // Without a level configuration nothing is written.
    for (uint32_t e = 0; e < levelConfig->clientsQueue.size(); ++e) {
      const ClientsQueueEntry& entry = levelConfig->clientsQueue[e];
      for (uint32_t m = 0; m < entry.members.size(); ++m) {
        if (&entry.members[m] != queueRecord_) continue;
        yvo::WString text = yvo::toWString(static_cast<int32_t>(e));
        text.append(yvo::WString(u";"));
        text.append(yvo::toWString(static_cast<int32_t>(m)));
        writeValue(writer, u"SingleClient", text);
      }
    }
  }
  if (wishTree_) wishTree_->write(writer);
  writeInt(writer, u"CurrentOrderIndex", chosenItem_);
  // Progress is saved only when there is a chosen item; loading applies it once that item is known
  // again.
  if (ClientWishList* item = chosenItemNode()) {
    writeFloat(writer, u"CurrentOrderTime", item->serviceProgress);
  }
  const yvo::WString current = yvo::toWString(currentRequest_);
  // The current request index goes as an attribute of the container, and each request as a
  // self-closing "I" element with its resource name and time.
  writer.openTagWithPairs(u"AdditionalItemRequests", false, u"CurrentAdditionalItemIndex",
                          current.c_str());
  writer.emitNewline();
  for (uint32_t i = 0; i < itemRequests_.size(); ++i) {
    const yvo::WString request = wideName(itemRequests_[i].resource);
    const yvo::WString time = yvo::toWString(itemRequests_[i].time);
    writer.openTagWithPairs(u"I", true, u"Name", request.c_str(), u"Time", time.c_str());
    writer.emitNewline();
  }
  writer.closeTag(u"AdditionalItemRequests");
  writer.emitNewline();
  writeFloat(writer, u"Money", purse_);
  writeFloat(writer, u"Hearts", hearts_);
  writeInt(writer, u"TotalStaffServeTime", staffServiceTime_);
  writeInt(writer, u"TotalSelfServeTime", selfServiceTime_);
  writeInt(writer, u"AdditionalStaffTime", additionalStaffTime_);
  writeFloat(writer, u"ServingSpeedMul", speedMultiplier_);
  writer.closeTag(u"Client");
  writer.emitNewline();
}

void GClientNode::loadState(yvo::IXmlStreamReader& reader) {
  yvo::EventTargetGuard self(this);
  const yvo::WString& name = reader.attributeText(u"Name");
  // An empty Name keeps the node's present name.
  if (name.size() != 0) setName(yvo::NameRegistry::intern(yvo::String(name.c_str())));
  GGameLevelScene* level = levelScene();
  // The order time is held back until the loop ends: the chosen index and the wish tree it belongs
  // to may come later in the element, and both are checked first.
  float orderTime = -1.0f;
  bool hasOrderTime = false;
  if (!reader.isSelfClosing()) {
    while (savedata::nextChild(reader, u"Client")) {
      const yvo::WString& tag = reader.tagName();
      if (tag == u"Color") {
        setColor(reader.attributeInt(u"Value", 0));
      } else if (tag == u"ClientState") {
        const int32_t state = reader.attributeInt(u"Value", 0);
        // A state outside the known range restarts the client as inactive.
        state_ = state >= kClientInactive && state <= kClientCheckingOut ? state : kClientInactive;
      } else if (tag == u"ClientStateTime") {
        stateTime_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"Staff") {
        // The saved staff becomes the serving worker; without a level there is none.
        worker_ = level ? level->findStaff(readName(reader)) : nullptr;
      } else if (tag == u"VisitedLocationCount") {
        visitedCount_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"ParentLinker") {
        GClientNode* previous = level ? level->findClient(readName(reader)) : nullptr;
        // When linkNext refuses because the link would close a loop, the client stays unlinked and
        // the refusal is only logged, at level 3.
        if (previous && !previous->linkNext(this)) {
          yvo::String line("Client ");
          line.append(yvo::NameRegistry::getName(getName()));
          line.append(" refuses to follow ");
          line.append(yvo::NameRegistry::getName(previous->getName()));
          line.append(": the link would close a loop");
          yvo::CLogWriter::getInstance()->log(line, 3);
        }
      } else if (tag == u"SingleClient") {
        // Cleared first so that a malformed or out-of-range pair leaves no record. Both indexes
        // must be non-negative and inside the entry list and its members, so "2;5" against an
        // entry of four members gives none.
        queueRecord_ = nullptr;
        const yvo::Array<int32_t> indexes =
            yvo::parseIntList(reader.attributeText(u"Value").c_str());
        LevelConfig* config = level ? level->getLevelConfig() : nullptr;
        if (config && indexes.size() >= 2 && indexes[0] >= 0 &&
            static_cast<uint32_t>(indexes[0]) < config->clientsQueue.size()) {
          ClientsQueueEntry& entry = config->clientsQueue[static_cast<uint32_t>(indexes[0])];
          if (indexes[1] >= 0 && static_cast<uint32_t>(indexes[1]) < entry.members.size()) {
            queueRecord_ = &entry.members[static_cast<uint32_t>(indexes[1])];
          }
        }
      } else if (tag == u"ClientWishList") {
        // A fresh tree replaces any earlier one. The current wish is the parent of the tree's
        // first available item, or none when there is no such item.
        wishTree_ = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
        wishTree_->read(reader);
        ClientWishList* first = clientsupport::firstAvailableItem(wishTree_.get());
        currentWish_ = first ? first->parent : nullptr;
      } else if (tag == u"CurrentOrderIndex") {
        chosenItem_ = reader.attributeInt(u"Value", -1);
      } else if (tag == u"CurrentOrderTime") {
        orderTime = reader.attributeFloat(u"Value", 0.0f);
        hasOrderTime = true;
      } else if (tag == u"AdditionalItemRequests") {
        loadAdditionalItemRequests(reader);
      } else if (tag == u"Money") {
        purse_ = reader.attributeFloat(u"Value", 0.0f);
      } else if (tag == u"Hearts") {
        hearts_ = reader.attributeFloat(u"Value", 0.0f);
      } else if (tag == u"TotalStaffServeTime") {
        staffServiceTime_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"TotalSelfServeTime") {
        selfServiceTime_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"AdditionalStaffTime") {
        additionalStaffTime_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"ServingSpeedMul") {
        const float multiplier = reader.attributeFloat(u"Value", 1.0f);
        // A factor that is no speed would stop the order, or run it backwards, for ever.
        speedMultiplier_ = std::isfinite(multiplier) && multiplier > 0.0f ? multiplier : 1.0f;
      } else {
        // Unknown tags are skipped whole, so the loop stays on the Client element's own children.
        skipElement(reader);
      }
    }
  }
  // An index the wish does not have is no choice.
  if (!currentWish_ || chosenItem_ < -1 ||
      (chosenItem_ >= 0 && static_cast<uint32_t>(chosenItem_) >= currentWish_->children.size())) {
    // For example, with three items in the current wish a saved 3 becomes -1, as does any index
    // when no wish was restored.
    chosenItem_ = -1;
  }
  // The request index must name one of the requests just read, or be -1; with two requests, a
  // saved 2 becomes -1.
  if (currentRequest_ < -1 || currentRequest_ >= static_cast<int32_t>(itemRequests_.size())) {
    currentRequest_ = -1;
  }
  clampRestoredPatienceAndTimes();
  if (hasOrderTime) {
    // Progress outside the order's own time would never reach its end.
    if (!std::isfinite(orderTime) || orderTime < 0.0f) orderTime = 0.0f;
    const float total = static_cast<float>(totalServiceTime());
    // For example, a total of 10 with a saved 12.5 resumes at 10. The item is looked up after the
    // index check, so a dropped choice leaves the time unused.
    if (orderTime > total) orderTime = total;
    if (ClientWishList* item = chosenItemNode()) item->serviceProgress = orderTime;
  }
  // The state is reapplied only after every field is in place, so setClientState acts on the
  // restored data.
  setClientState(state_);
  setVisible(true);
  setCanBeHit(true);
  // A client in service restarts the service animation for the chosen item's resource; with no
  // item or no matching resource there is no animation.
  if (state_ == kClientServedByStaff || state_ == kClientSelfServing) {
    ClientWishList* item = chosenItemNode();
    if (ResourceConfig* resource = item ? findResource(item->name) : nullptr) {
      startServiceAnimation(resource, 1.0f);
    }
  }
  if (state_ == kClientChoosing) {
    // The panel is no part of the save: it is shown again, or the order starts without it.
    ResourceConfig* wanted = getWantedResource();
    if (wanted && wanted->specificResources.size() != 0) {
      actionPanelNeeded_ = true;
      showActionPanel(true);
      // If showActionPanel produced no panel, the first variant of the wanted resource starts
      // instead.
      if (!actionPanel_) startFirstVariant(wanted);
    } else {
      restartRestoredClient();
    }
  } else if (state_ == kClientInactive) {
    // An inactive client takes her next wish at once.
    restartRestoredClient();
  } else if (state_ >= kClientAtLocation && state_ <= kClientItemPending && !chosenItemNode()) {
    // An order without its item can never end: the client takes her wish again, and the
    // worker who served her or was called for her goes free.
    releaseWorker();
    // The called worker is dropped as well, and pending extra requests go with the order.
    workerToCall_ = nullptr;
    itemRequests_.clear();
    currentRequest_ = -1;
    restartRestoredClient();
  }
}

void GClientNode::clampRestoredPatienceAndTimes() {
  // Hearts are made finite and put between 0 and a capacity chosen by the client's kind.
  const float capacity =
      static_cast<float>(isKind("Tecktonik") ? kDefaultHeartCapacity : kTecktonikHeartCapacity);
  if (!std::isfinite(hearts_) || hearts_ < 0.0f) hearts_ = 0.0f;
  if (hearts_ > capacity) hearts_ = capacity;
  // No order of the kind takes longer than its configuration's longest.
  int32_t staffLimit = 0;
  int32_t selfLimit = 0;
  if (clientConfig_) {
    for (auto it = clientConfig_->resourceTimings.begin(); !it.atEnd(); ++it) {
      staffLimit = std::max(staffLimit, it->value.servedByStaffTime);
      selfLimit = std::max(selfLimit, it->value.servedBySelfTime);
    }
  }
  staffServiceTime_ = std::min(std::max(staffServiceTime_, 0), staffLimit);
  selfServiceTime_ = std::min(std::max(selfServiceTime_, 0), selfLimit);
}

void GClientNode::restartRestoredClient() {
  // The panel is hidden and its flag cleared before nextWish, so the new wish starts with no panel
  // left over from the save.
  showActionPanel(false);
  actionPanelNeeded_ = false;
  nextWish();
}

void GClientNode::loadAdditionalItemRequests(yvo::IXmlStreamReader& reader) {
  itemRequests_.clear();
  // The index is read before the children and is checked afterwards by loadState; a self-closing
  // element leaves the list empty.
  currentRequest_ = reader.attributeInt(u"CurrentAdditionalItemIndex", -1);
  if (reader.isSelfClosing()) return;
  while (savedata::nextChild(reader, u"AdditionalItemRequests")) {
    if (reader.tagName() != yvo::WString(u"I")) continue;
    ClientItemRequest request;
    request.resource = savedata::nameOf(reader.attributeText(u"Name"));
    // A request without a Time attribute gets 0.
    request.time = reader.attributeInt(u"Time", 0);
    itemRequests_.append(request);
  }
}

}  // namespace plimova
