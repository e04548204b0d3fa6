/*
 * Writes and reads the worker's "Staff" save element: state, state time, current location, the
 * queue of visits and the carried items. Names are written as text through wideName and read back
 * into name ids with savedata::nameOf. On load, visits hold only the location's name, because
 * location pointers cannot be filled yet; linkVisitsTo binds them later, as each location is read.
 * loadState applies the state and refreshes the hand icons only after all children are read.
 */
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/SaveDataXml.h"
#include "game/level/StaffConfig.h"

// The worker's "Staff" element of the level save data.

namespace plimova {

using clientsupport::wideName;
using savedata::skipElement;
using savedata::writeInt;
using savedata::writeValue;

namespace {

// The ";"-separated names; an empty name is -1. The empty text is one empty name.
yvo::Array<int32_t> splitStaffNames(const yvo::WString& text) {
  // Each ";" closes one name, so "A;;B" gives three entries with -1 in the middle, and n
  // separators always give n+1 entries.
  yvo::Array<int32_t> names;
  yvo::WString part;
  // The loop runs one step past the end so that the last part is flushed like the others.
  for (uint32_t i = 0; i <= text.size(); ++i) {
    const char16_t unit = text[i];
    if (i == text.size() || unit == u';') {
      names.append(savedata::nameOf(part));
      part = yvo::WString();
    } else {
      part.appendChar(unit);
    }
  }
  return names;
}

}  // namespace

// The header carries the node name and the configuration's name as "Type". Each visit is a
// self-closing "I" element whose "Order" is the action number and whose "Resource" is the target
// client's name.
void GStaffNode::saveState(yvo::IXmlStreamWriter& writer) {
  const yvo::WString name = wideName(getName());
  const yvo::WString type = wideName(config_ != nullptr ? config_->name : -1);
  writer.openTagWithPairs(u"Staff", false, u"Name", name.c_str(), u"Type", type.c_str());
  writer.emitNewline();
  writeValue(writer, u"StaffState", yvo::toWString(staffState_));
  writeValue(writer, u"StaffStateTime", yvo::toWString(stateTime_));
  if (location_ != nullptr) writeValue(writer, u"Location", wideName(location_->getName()));
  writer.openTagWithPairs(u"LocationsQueue", false);
  writer.emitNewline();
  for (const StaffVisit& visit : visits_) {
    // A visit still waiting for its place keeps the name it was read with.
    const yvo::WString place =
        wideName(visit.location != nullptr ? visit.location->getName() : visit.locationName);
    const yvo::WString order = yvo::toWString(visit.action);
    const yvo::WString target = wideName(visit.target);
    writer.openTagWithPairs(u"I", true, u"Location", place.c_str(), u"Order", order.c_str(),
                            u"Resource", target.c_str());
    writer.emitNewline();
  }
  writer.closeTag(u"LocationsQueue");
  writer.emitNewline();
  yvo::WString carried;
  // Every hand gets a slot, empty ones included, so each item keeps its hand position when read
  // back.
  for (uint32_t i = 0; i < hands_.size(); ++i) {
    if (i > 0) carried.append(u";");
    carried.append(wideName(hands_[i]));
  }
  writeValue(writer, u"CarriedResources", carried);
  writer.closeTag(u"Staff");
  writer.emitNewline();
}

// Children may come in any order, and unknown ones are skipped. A StaffState outside
// kStaffNone..kStaffWorking is ignored and the current state kept. The state is stored and then
// passed to setStaffState only after everything else is read.
void GStaffNode::loadState(yvo::IXmlStreamReader& reader) {
  yvo::EventTargetGuard self(this);
  int32_t state = staffState_;
  if (!reader.isSelfClosing()) {
    while (savedata::nextChild(reader, u"Staff")) {
      const yvo::WString& tag = reader.tagName();
      if (tag == u"StaffState") {
        const int32_t value = reader.attributeInt(u"Value", staffState_);
        if (value >= kStaffNone && value <= kStaffWorking) state = value;
      } else if (tag == u"StaffStateTime") {
        stateTime_ = reader.attributeInt(u"Value", 0);
      } else if (tag == u"LocationsQueue") {
        loadLocationsQueue(reader);
      } else if (tag == u"CarriedResources") {
        const yvo::Array<int32_t> items = splitStaffNames(reader.attributeText(u"Value"));
        // A worker has exactly one hand per carried icon, whatever the list says.
        for (uint32_t i = 0; i < hands_.size(); ++i) {
          hands_[i] = i < items.size() ? items[i] : -1;
        }
      } else {
        skipElement(reader);
      }
    }
  }
  staffState_ = state;
  setStaffState(state);
  refreshCarriedIcons();
}

// Replaces the whole queue. Each visit starts with no location pointer, only its name, and an
// absent Order reads as kStaffActionCome.
void GStaffNode::loadLocationsQueue(yvo::IXmlStreamReader& reader) {
  visits_.clear();
  if (reader.isSelfClosing()) return;
  while (savedata::nextChild(reader, u"LocationsQueue")) {
    if (reader.tagName() != yvo::WString(u"I")) {
      skipElement(reader);
      continue;
    }
    StaffVisit visit;
    visit.locationName = savedata::nameOf(reader.attributeText(u"Location"));
    visit.target = savedata::nameOf(reader.attributeText(u"Resource"));
    visit.action = reader.attributeInt(u"Order", kStaffActionCome);
    visits_.append(visit);
    // Moves the reader past the "I" element after its attributes are taken.
    skipElement(reader);
  }
}

// Only unlinked visits naming this location are bound. Their locationName goes back to -1, so
// saveState then writes the pointer's name; a location without a name links nothing.
void GStaffNode::linkVisitsTo(GLocationNode* location) {
  if (location == nullptr || location->getName() == -1) return;
  for (StaffVisit& visit : visits_) {
    if (visit.location != nullptr || visit.locationName != location->getName()) continue;
    visit.location = location;
    visit.locationName = -1;
  }
}

}  // namespace plimova
