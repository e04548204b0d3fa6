/*
 * Reads the levels file into an ordered list of LevelConfig records and gives each level the
 * game-wide settings. load walks the document once. The root element's swap bonus and click wait
 * time are copied into each Level as it is read, so they only reach levels that follow them. The
 * chain-bonus and boost tables are shared by pointer, so entries read after a Level still show in
 * that level's tables. findLevel maps a one-based level number onto the list.
 */
#include "game/level/LevelsConfiguration.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/foundation/MathUtils.h"
#include "game/level/ConfigValues.h"

namespace plimova {
namespace {

void readChainBonuses(yvo::IXmlStreamReader& reader, ChainBonusMap& chains) {
  ConfigChildren children(reader, u"ChainBonuses");
  while (children.next()) {
    if (!isConfigElement(reader, u"Chain")) continue;
    ChainBonus bonus;
    bonus.name = configName(reader.attributeText(u"Name"));
    bonus.text = yvo::String(reader.attributeText(u"Text").c_str());
    bonus.money = reader.attributeFloat(u"Money", 0.0f);
    // findOrInsert leaves an existing entry in place, so this assignment is what makes a later
    // chain with the same name replace the earlier one.
    chains.entries.findOrInsert(bonus.name, bonus).node->value = bonus;
  }
}

void readNextClientPlaceBoosts(yvo::IXmlStreamReader& reader, NextClientPlaceBoostList& boosts) {
  ConfigChildren children(reader, u"NextClientPlaceBoosts");
  while (children.next()) {
    if (!isConfigElement(reader, u"Client")) continue;
    NextClientPlaceBoost boost;
    boost.name1 = configName(reader.attributeText(u"Name1"));
    boost.name2 = configNameList(reader.attributeText(u"Name2"));
    boost.hearts1 = reader.attributeFloat(u"Hearts1", 0.0f);
    boost.hearts2 = reader.attributeFloat(u"Hearts2", 0.0f);
    boost.probability = reader.attributeFloat(u"Probability", 0.0f);
    // Boosts are appended in file order; two with identical names are both kept.
    boosts.entries.append(boost);
  }
}

}  // namespace

LevelsConfiguration::LevelsConfiguration()
    : chainBonuses(yvo::RefPointer<ChainBonusMap>::adopt(new ChainBonusMap())),
      nextClientPlaceBoosts(
          yvo::RefPointer<NextClientPlaceBoostList>::adopt(new NextClientPlaceBoostList())) {}

void LevelsConfiguration::load(yvo::IXmlStreamReader& reader, const ObjectConfigurations* objects) {
  // A reload must neither repeat the boosts nor keep chains of another file; levels read
  // before keep the tables they were read with.
  chainBonuses = yvo::RefPointer<ChainBonusMap>::adopt(new ChainBonusMap());
  nextClientPlaceBoosts =
      yvo::RefPointer<NextClientPlaceBoostList>::adopt(new NextClientPlaceBoostList());
  // If the reader already stands on a node, such as the root, that node is examined first;
  // otherwise the first node is read.
  bool more = reader.nodeKind() != yvo::XmlNodeKind::None || reader.readNext();
  for (; more; more = reader.readNext()) {
    if (reader.nodeKind() != yvo::XmlNodeKind::Element) continue;
    const yvo::WString& tag = reader.tagName();
    if (tag == u"LevelsConfiguration") {
      swapBonus = reader.attributeFloat(u"SwapBonus", 10.0f);
      superDanceClickWaitTime =
          yvo::saturateToInt(reader.attributeFloat(u"SuperDanceClickWaitTime", 5000.0f));
    } else if (tag == u"Level") {
      auto level = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
      level->read(reader, objects);
      level->swapBonus = swapBonus;
      level->superDanceClickWaitTime = superDanceClickWaitTime;
      level->chainBonuses = chainBonuses;
      level->nextClientPlaceBoosts = nextClientPlaceBoosts;
      levels.append(level);
    } else if (tag == u"ChainBonuses") {
      readChainBonuses(reader, *chainBonuses);
    } else if (tag == u"NextClientPlaceBoosts") {
      readNextClientPlaceBoosts(reader, *nextClientPlaceBoosts);
    }
  }
}

void LevelsConfiguration::clear() {
  levels.clear();
}

LevelConfig* LevelsConfiguration::findLevel(int32_t levelNumber) {
  // Compared unsigned: level 0 is no level.
  const uint32_t index = static_cast<uint32_t>(levelNumber) - 1u;
  if (index >= levels.size()) return nullptr;
  LevelConfig* level = levels[index].get();
  // The index is written into the shared record on every lookup.
  level->levelIndex = levelNumber;
  return level;
}

}  // namespace plimova
