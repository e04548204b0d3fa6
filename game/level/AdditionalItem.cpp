/*
 * Parses the children of an "AdditionalItems" element into AdditionalItem entries and appends them
 * to the given list without clearing it. readEntry fills the resource, time range and probability,
 * and the caller chooses the probability used when the attribute is missing. Children with other
 * tags are skipped.
 */
#include "game/level/AdditionalItem.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/NumberText.h"
#include "game/level/ConfigValues.h"

namespace plimova {
namespace {

AdditionalItem readEntry(const yvo::IXmlStreamReader& reader, float missingProbability) {
  AdditionalItem item;
  item.resource = configName(reader.attributeText(u"Name"));
  // "TimeRange" holds two integers, read as the minimum and maximum.
  const auto range = yvo::parseIntPair(reader.attributeText(u"TimeRange").c_str());
  item.timeRangeMin = range.first;
  item.timeRangeMax = range.second;
  item.probability = reader.attributeFloat(u"Probability", missingProbability);
  return item;
}

}  // namespace

void readResourceAdditionalItems(yvo::IXmlStreamReader& reader, yvo::Array<AdditionalItem>& items) {
  ConfigChildren children(reader, u"AdditionalItems");
  while (children.next()) {
    if (isConfigElement(reader, u"Item")) items.append(readEntry(reader, 1.0f));
  }
}

void readWishListAdditionalItems(yvo::IXmlStreamReader& reader, yvo::Array<AdditionalItem>& items) {
  ConfigChildren children(reader, u"AdditionalItems");
  while (children.next()) {
    if (!isConfigElement(reader, u"I")) continue;
    // append hands back the stored item, so the modifications are set on the entry in the list.
    AdditionalItem& item = items.append(readEntry(reader, 0.0f));
    item.modifications = configIntList(reader.attributeText(u"Modifications"));
  }
}

}  // namespace plimova
