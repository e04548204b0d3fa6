/*
 * Fills a ResourceConfig from the children of its "Resource" element and makes copies of it. read
 * dispatches on each child's tag name and reads the field from its "Value" attribute. Unknown tags
 * are ignored, and a repeated simple tag overwrites the earlier value. clone copies the record but
 * drops the variant data.
 */
#include "game/level/ResourceConfig.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "game/level/ConfigValues.h"

namespace plimova {

void ResourceConfig::read(yvo::IXmlStreamReader& reader) {
  ConfigChildren children(reader, u"Resource");
  while (children.next()) {
    const yvo::WString& tag = reader.tagName();
    // The text is read for every child but used only by the name, text and list branches. Numeric
    // branches read the attribute again with their own default.
    const yvo::WString& value = reader.attributeText(u"Value");
    if (tag == u"Name") {
      name = configName(value);
    } else if (tag == u"WaveIndex") {
      waveIndex = reader.attributeInt(u"Value", 0);
    } else if (tag == u"IconName") {
      iconName = value;
    } else if (tag == u"ActionAnimationName") {
      actionAnimationName = configName(value);
    } else if (tag == u"ActionAnimationTime") {
      actionAnimationTime = reader.attributeInt(u"Value", 0);
    } else if (tag == u"WaitAnimationName") {
      waitAnimationName = configName(value);
    } else if (tag == u"ActionCue") {
      actionCue = configName(value);
    } else if (tag == u"ItemType") {
      itemType = reader.attributeInt(u"Value", 0);
    } else if (tag == u"ClientBoostType") {
      clientBoostType = reader.attributeInt(u"Value", 0);
    } else if (tag == u"MiniGameProbability") {
      miniGameProbability = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"MiniGameHeartsBoost") {
      miniGameHeartsBoost = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"MiniGameHeartsBoostFail") {
      miniGameHeartsBoostFail = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"MiniGameServedByStaffTime") {
      miniGameServedByStaffTime = reader.attributeInt(u"Value", 0);
    } else if (tag == u"SpecificResources") {
      specificResources = configNameList(value);
    } else if (tag == u"MoneyBoost") {
      moneyBoost = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"HeartsBoost") {
      heartsBoost = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"ServingSpeedBoost") {
      // A missing Value gives 1.0 here, not 0 as for the other boosts, matching the field's own
      // default.
      servingSpeedBoost = reader.attributeFloat(u"Value", 1.0f);
    } else if (tag == u"RecycleMoneyPenalty") {
      recycleMoneyPenalty = reader.attributeFloat(u"Value", 0.0f);
    } else if (tag == u"ConvertsFrom") {
      convertsFrom = configName(value);
    } else if (tag == u"AdditionalItems") {
      // This child has nested content; the reader is handed over on its start tag.
      readResourceAdditionalItems(reader, additionalItems);
    } else if (tag == u"ChainType") {
      chainType = configName(value);
    } else if (tag == u"UnmodifiedResource") {
      unmodifiedResource = configName(value);
    } else if (tag == u"ModificationsCount") {
      // A repeated ModificationsCount replaces the earlier list. Counts of 1 or less are dropped,
      // so "3 1 4" gives [3, 4].
      modificationsCount.clear();
      const yvo::Array<int32_t> counts = configIntList(value);
      for (uint32_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 1) modificationsCount.append(counts[i]);
      }
    }
  }
  // This runs after every child is read, so the fallback holds whatever order the tags come in. An
  // explicit WaitAnimationName is kept.
  if (waitAnimationName == -1) waitAnimationName = actionAnimationName;
}

ResourceConfig* ResourceConfig::clone() const {
  // The caller gets the new record's only reference and must release it.
  auto* copy = new ResourceConfig(*this);
  copy->modificationsCount.clear();
  copy->unmodifiedResource = -1;
  return copy;
}

}  // namespace plimova
