/*
 * Parses the "Resource" children of a "ProvidedResources" element into ProvidedResource records.
 * The two public entry points share one reader and differ only in the maximum used when MaxAmount
 * is missing and in whether a missing initial amount starts at the maximum.
 */
#include "game/level/ProvidedResource.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "game/level/ConfigValues.h"

namespace plimova {
namespace {

void readEntries(yvo::IXmlStreamReader& reader, yvo::Array<ProvidedResource>& resources,
                 int32_t missingMax, bool startFull) {
  ConfigChildren children(reader, u"ProvidedResources");
  while (children.next()) {
    if (!isConfigElement(reader, u"Resource")) continue;
    ProvidedResource entry;
    entry.resource = configName(reader.attributeText(u"Name"));
    entry.maxAmount = reader.attributeInt(u"MaxAmount", missingMax);
    entry.initialAmount = reader.attributeInt(u"InitialAmount", -1);
    // A missing InitialAmount and an explicit -1 both take the maximum here, so MaxAmount 5 gives
    // initial 5. A location without MaxAmount ends up at -1 for both.
    if (startFull && entry.initialAmount == -1) entry.initialAmount = entry.maxAmount;
    // The current amount starts at the initial one, so a worker entry without InitialAmount starts
    // at -1.0.
    entry.currentAmount = static_cast<float>(entry.initialAmount);
    resources.append(entry);
  }
}

}  // namespace

void readLocationProvidedResources(yvo::IXmlStreamReader& reader,
                                   yvo::Array<ProvidedResource>& resources) {
  readEntries(reader, resources, -1, true);
}

void readStaffProvidedResources(yvo::IXmlStreamReader& reader,
                                yvo::Array<ProvidedResource>& resources) {
  readEntries(reader, resources, 1, false);
}

}  // namespace plimova
