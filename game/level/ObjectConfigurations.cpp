/*
 * Keeps the object records of a level in five tables keyed by interned name. load fills them from
 * the object files, and two passes then adjust them. createResourceVariants clones every resource
 * that has modification counts into numbered variants stored in the same table.
 * expandLocationResources looks resources up by name, drops provided resources whose name is
 * unknown and appends entries for the variants of those it keeps, so it relies on the resources
 * and their variants already being in the table.
 */
#include "game/level/ObjectConfigurations.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "game/level/ConfigValues.h"

namespace plimova {
namespace {

// Reads one record and files it under its name unless that name is taken.
template <typename Record>
void readRecord(yvo::IXmlStreamReader& reader, ObjectConfigurations::Table<Record>& table) {
  auto record = yvo::RefPointer<Record>::adopt(new Record());
  record->read(reader);
  // findOrInsert leaves an existing entry alone, so when the name is taken the new record is held
  // only by this pointer and is released on return.
  table.findOrInsert(record->name, record);
}

template <typename Record>
Record* findIn(const ObjectConfigurations::Table<Record>& table, int32_t name) {
  auto found = table.find(name);
  return found.atEnd() ? nullptr : found->value.get();
}

// Example: a base whose registered name is Juice and the suffix 12 give the interned name Juice12.
int32_t variantName(int32_t baseName, const yvo::String& suffix) {
  yvo::String text(yvo::NameRegistry::getName(baseName));
  text.append(suffix);
  return yvo::NameRegistry::intern(text);
}

}  // namespace

bool ObjectConfigurations::load(yvo::IXmlStreamReader& reader) {
  while (reader.readNext()) {
    if (isConfigElementEnd(reader, u"ObjectConfigurations")) return true;
    if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
    const yvo::WString& tag = reader.tagName();
    if (tag == u"Location") {
      readRecord(reader, locations_);
    } else if (tag == u"Resource") {
      readRecord(reader, resources_);
    } else if (tag == u"Client") {
      readRecord(reader, clients_);
    } else if (tag == u"ClientWishList") {
      readRecord(reader, wishLists_);
    } else if (tag == u"Staff") {
      readRecord(reader, staff_);
    }
  }
  return false;
}

void ObjectConfigurations::clear() {
  locations_.clear();
  resources_.clear();
  clients_.clear();
  wishLists_.clear();
  staff_.clear();
}

LocationConfig* ObjectConfigurations::findLocation(int32_t name) const {
  return findIn(locations_, name);
}

ResourceConfig* ObjectConfigurations::findResource(int32_t name) const {
  return findIn(resources_, name);
}

ClientConfig* ObjectConfigurations::findClient(int32_t name) const {
  return findIn(clients_, name);
}

ClientWishList* ObjectConfigurations::findWishList(int32_t name) const {
  return findIn(wishLists_, name);
}

StaffConfig* ObjectConfigurations::findStaff(int32_t name) const {
  return findIn(staff_, name);
}

bool ObjectConfigurations::variantSuffixes(const ResourceConfig& resource,
                                           yvo::Array<yvo::String>& suffixes) {
  const yvo::Array<int32_t>& counts = resource.modificationsCount;
  // Only a second count above 1 makes a grid, so counts [3, 1] give the plain list 1, 2, 3.
  const bool grid = counts.size() >= 2 && counts[1] > 1;
  const int64_t rows = counts.size() == 0 ? 0 : counts[0];
  // Both factors are 64-bit, so the product of two 32-bit counts cannot overflow before the limit
  // check.
  const int64_t columns = grid ? counts[1] : 1;
  // The counts come from the file: two large numbers would ask for billions of records.
  if (rows * columns > kMaxVariants) {
    yvo::String message("ObjectConfigurations: ModificationsCount of ");
    message.append(yvo::NameRegistry::getName(resource.name));
    message.append(" makes too many variants");
    yvo::CLogWriter::getInstance()->log(message, 3);
    return false;
  }
  // Example: counts [2, 3] give 11, 12, 13, 21, 22, 23, and counts [4] give 1 to 4. A first count
  // of 0 or less adds nothing but still returns true.
  for (int32_t i = 1; i <= rows; ++i) {
    if (!grid) {
      suffixes.append(yvo::String(i));
      continue;
    }
    for (int32_t j = 1; j <= columns; ++j) {
      yvo::String suffix(i);
      suffix.append(j);
      suffixes.append(suffix);
    }
  }
  return true;
}

void ObjectConfigurations::createResourceVariants() {
  // The bases are gathered before any insert, so this pass never walks over the variants it adds
  // to resources_.
  yvo::Array<ResourceConfig*> bases;
  for (auto entry = resources_.begin(); !entry.atEnd(); ++entry) {
    if (entry->value->modificationsCount.size() != 0) bases.append(entry->value.get());
  }
  for (uint32_t b = 0; b < bases.size(); ++b) {
    const ResourceConfig& base = *bases[b];
    yvo::Array<yvo::String> suffixes;
    if (!variantSuffixes(base, suffixes)) continue;
    const bool grid = base.modificationsCount.size() >= 2 && base.modificationsCount[1] > 1;
    for (uint32_t v = 0; v < suffixes.size(); ++v) {
      auto variant = yvo::RefPointer<ResourceConfig>::adopt(base.clone());
      variant->name = variantName(base.name, suffixes[v]);
      variant->iconName.append(yvo::WString(suffixes[v].c_str()));
      // Only plain-list variants follow their source's variant: with suffix 2, a base that
      // converts from X gives a variant that converts from X2. Grid variants keep the base's
      // source.
      if (!grid && base.convertsFrom != -1) {
        variant->convertsFrom = variantName(base.convertsFrom, suffixes[v]);
      }
      variant->unmodifiedResource = base.name;
      // A name already in the table keeps its existing record, as in load.
      resources_.findOrInsert(variant->name, variant);
    }
  }
}

void ObjectConfigurations::expandLocationResources() {
  for (auto entry = locations_.begin(); !entry.atEnd(); ++entry) {
    yvo::Array<ProvidedResource>& provided = entry->value->providedResources;
    // i moves forward only when the entry stays, because erase shifts the next entry into slot i.
    // Copies appended at the end are reached by the same loop and are removed if no resource has
    // their name.
    for (uint32_t i = 0; i < provided.size();) {
      const ResourceConfig* resource = findResource(provided[i].resource);
      if (!resource) {
        provided.erase(i);
        continue;
      }
      yvo::Array<yvo::String> suffixes;
      // variantSuffixes runs only for resources that have counts; when it refuses, the entry is
      // kept without variants.
      if (resource->modificationsCount.size() != 0 && variantSuffixes(*resource, suffixes)) {
        for (uint32_t v = 0; v < suffixes.size(); ++v) {
          ProvidedResource copy = provided[i];
          copy.resource = variantName(resource->name, suffixes[v]);
          provided.append(copy);
        }
      }
      ++i;
    }
  }
}

}  // namespace plimova
