/*
 * Checks how LevelsConfiguration reads level files and how the parsed levels behave. The fixture
 * first loads the object configurations in kObjects, which the queue reader consults to turn wish
 * lists into orders. Then each test feeds XML text through load(), which hands the reader and
 * those objects to LevelsConfiguration::load. The table-driven test wraps one Level element in a
 * root carrying SwapBonus="15" and checks the fields read from it. Further tests cover the
 * standalone queue reader, self-closing containers, a whole file with chain bonuses and boosts,
 * boost lookup, reloading after clear() and finding levels by number.
 */
#include "game/level/LevelsConfiguration.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using yvo::testing::readerOnFirstElement;


// Copies a yvo::Array into a std::vector so EXPECT_EQ can compare whole sequences and print them
// on failure.
std::vector<int32_t> list(const yvo::Array<int32_t>& values) {
  std::vector<int32_t> out;
  for (uint32_t i = 0; i < values.size(); ++i) out.push_back(values[i]);
  return out;
}

// Objects the queue reader consults: a wish list of two resources (one nested deeper, the
// root named like a resource to show it does not count), one resource with additional items.
const char kObjects[] = R"(<ObjectConfigurations>
  <Resource><Name Value="Dance"/>
    <AdditionalItems><Item Name="Towel" TimeRange="3000;6000"/><Item Name="Water"/></AdditionalItems>
  </Resource>
  <Resource><Name Value="Massage"/></Resource>
  <ClientWishList Name="Dance" Filter="Any">
    <Resource Name="Dance"/>
    <Resource Filter="Any1"><Resource Name="Massage"/><Resource Name="Sauna"/></Resource>
  </ClientWishList>
</ObjectConfigurations>)";

// Each test gets a fresh pair of configurations: objects is loaded once in the constructor, and
// levels is filled by load() or level().
class LevelsConfigurationTest : public ::testing::Test {
 protected:
  // Runs before every test body, so object records such as the "Dance" wish list exist before any
  // level text refers to them.
  LevelsConfigurationTest() {
    yvo::IXmlStreamReader* reader = readerOnFirstElement(kObjects);
    EXPECT_TRUE(objects->load(*reader));
    reader->release();
  }

  // Passes the object configurations along so client entries can build their orders from wish
  // lists and resource records.
  void load(const std::string& text) {
    yvo::IXmlStreamReader* reader = readerOnFirstElement(text);
    levels->load(*reader, objects.get());
    reader->release();
  }

  // The one level of a file made of the element's text.
  const LevelConfig& level(const std::string& levelText) {
    // level() is called once per case on the same fixture, so without this clear the levels would
    // pile up and the size check below would fail from the second case on.
    levels->clear();
    // The root's SwapBonus of 15 is there so a case can see the root value copied into the level.
    load("<LevelsConfiguration SwapBonus=\"15\">" + levelText + "</LevelsConfiguration>");
    EXPECT_EQ(levels->levels.size(), 1u);
    return *levels->levels[0];
  }

  yvo::RefPointer<ObjectConfigurations> objects =
      yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  yvo::RefPointer<LevelsConfiguration> levels =
      yvo::RefPointer<LevelsConfiguration>::adopt(new LevelsConfiguration());
};

// One row of the table: a label for the failure trace, the Level element text, and the
// expectations run on the parsed level.
struct LevelCase {
  const char* what;
  const char* level;
  std::function<void(const LevelConfig&)> check;
};

TEST_F(LevelsConfigurationTest, LevelElementsGiveTheirFields) {
  const LevelCase cases[] = {
      {"targets in order are raised one above the other",
       R"(<Level><TargetMoney Value="500"/><TargetExpertMoney Value="300"/>
          <TargetMasterMoney Value="300"/></Level>)",
       [](const LevelConfig& l) {
         EXPECT_EQ(l.targetMoney, 500.0f);
         // A target below the one before it is raised to one above that value: 500, then 300
         // becomes 501, then 300 becomes 502. The next case shows that three equal targets of 300
         // are left as they are.
         EXPECT_EQ(l.targetExpertMoney, 501.0f);
         EXPECT_EQ(l.targetMasterMoney, 502.0f);
       }},
      {"equal targets stay equal",
       R"(<Level><TargetMoney Value="300"/><TargetExpertMoney Value="300"/>
          <TargetMasterMoney Value="300"/></Level>)",
       [](const LevelConfig& l) {
         EXPECT_EQ(l.targetMoney, 300.0f);
         EXPECT_EQ(l.targetExpertMoney, 300.0f);
         EXPECT_EQ(l.targetMasterMoney, 300.0f);
       }},
      {"colours below two", R"(<Level><ColorsCount Value="1"/></Level>)",
       [](const LevelConfig& l) { EXPECT_EQ(l.colorsCount, 2); }},
      {"colours above five", R"(<Level><ColorsCount Value="9"/></Level>)",
       [](const LevelConfig& l) { EXPECT_EQ(l.colorsCount, 5); }},
      {"colours in range", R"(<Level><ColorsCount Value="4"/></Level>)",
       [](const LevelConfig& l) { EXPECT_EQ(l.colorsCount, 4); }},
      {"nothing given: initial values", R"(<Level></Level>)",
       [](const LevelConfig& l) {
         // With nothing given, colorsCount starts at 2. The colour cases above show a given count
         // is clamped to the range two to five: 1 becomes 2, 9 becomes 5 and 4 stays 4.
         EXPECT_EQ(l.colorsCount, 2);
         EXPECT_EQ(l.settingIndex, 0);
         EXPECT_EQ(l.levelIndex, 0);
         EXPECT_EQ(l.clientHappinessDecreaseMul, 1.0f);
         EXPECT_EQ(l.heroType, -1);
         EXPECT_EQ(l.newClientName, -1);
         EXPECT_EQ(l.clientsQueue.size(), 0u);
       }},
      {"elements without Value",
       R"(<Level><SettingIndex/><ClientHappinessDecreaseMul/><ColorsCount/><LevelTime/>
          <HeroType/><Upgrades/></Level>)",
       [](const LevelConfig& l) {
         // An element without Value does not keep the initial value. SettingIndex gives 1 instead
         // of 0, the multiplier gives 0 instead of 1, and ColorsCount still ends at 2 through the
         // lower clamp.
         EXPECT_EQ(l.settingIndex, 1);
         EXPECT_EQ(l.clientHappinessDecreaseMul, 0.0f);
         EXPECT_EQ(l.colorsCount, 2);
         EXPECT_EQ(l.levelTime, 0);
         EXPECT_EQ(l.heroType, -1);
         EXPECT_EQ(l.upgrades.size(), 0u);
       }},
      {"plain values",
       R"(<Level><LevelIndex Value="7"/><SettingIndex Value="3"/><LevelTime Value="240"/>
          <TargetHearts Value="12"/><TargetExpertHearts Value="20"/>
          <HeroType Value="Hero2"/><MasseurType Value="Masseur1"/><FitnessType Value="Fit1"/>
          <NewClientName Value="Rocker"/><ClientHappinessDecreaseMul Value="0.5"/>
          <Upgrades Value=" Pad1 ;;Pad2; "/></Level>)",
       [](const LevelConfig& l) {
         EXPECT_EQ(l.levelIndex, 7);
         EXPECT_EQ(l.settingIndex, 3);
         EXPECT_EQ(l.levelTime, 240);
         EXPECT_EQ(l.targetHearts, 12);
         EXPECT_EQ(l.targetExpertHearts, 20);
         EXPECT_EQ(l.heroType, yvo::testing::nameId("Hero2"));
         EXPECT_EQ(l.masseurType, yvo::testing::nameId("Masseur1"));
         EXPECT_EQ(l.fitnessType, yvo::testing::nameId("Fit1"));
         EXPECT_EQ(l.newClientName, yvo::testing::nameId("Rocker"));
         EXPECT_EQ(l.clientHappinessDecreaseMul, 0.5f);
         // " Pad1 ;;Pad2; " yields two ids: entries are trimmed, and the empty pieces between and
         // after the separators are dropped.
         EXPECT_EQ(list(l.upgrades), (std::vector<int32_t>{yvo::testing::nameId("Pad1"), yvo::testing::nameId("Pad2")}));
       }},
      {"a later element of the same name wins",
       R"(<Level><LevelTime Value="60"/><LevelTime Value="90"/></Level>)",
       [](const LevelConfig& l) { EXPECT_EQ(l.levelTime, 90); }},
      {"unknown elements are passed over, their children still read",
       R"(<Level><Extra><LevelTime Value="45"/></Extra></Level>)",
       [](const LevelConfig& l) { EXPECT_EQ(l.levelTime, 45); }},
      {"three wish lists, two colours",
       R"(<Level><ClientsQueue><Client Name="Girl" WishLists="Dance;Dance;Dance" Colors="2;4"/>
          </ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         // Each wish list gives one member, and colours are handed out in order. Three lists with
         // "2;4" give colours 2, 4 and 0, so a member without a colour gets 0.
         ASSERT_EQ(l.clientsQueue.size(), 1u);
         const ClientsQueueEntry& e = l.clientsQueue[0];
         EXPECT_EQ(e.client, yvo::testing::nameId("Girl"));
         ASSERT_EQ(e.members.size(), 3u);
         EXPECT_EQ(e.members[0].color, 2);
         EXPECT_EQ(e.members[1].color, 4);
         EXPECT_EQ(e.members[2].color, 0);
       }},
      {"more colours than wish lists are cut",
       R"(<Level><ClientsQueue><Client Name="Girl" WishLists="Dance" Colors="3;1;5"/>
          </ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         // Three colours for one wish list: only the first colour, 3, is used, and no extra
         // members are made.
         ASSERT_EQ(l.clientsQueue[0].members.size(), 1u);
         EXPECT_EQ(l.clientsQueue[0].members[0].color, 3);
       }},
      {"empty wish lists: no members",
       R"(<Level><ClientsQueue><Client Name="Girl" WishLists="" Colors="1"/></ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         // An empty WishLists gives no members, even though Colors names one.
         ASSERT_EQ(l.clientsQueue.size(), 1u);
         EXPECT_EQ(l.clientsQueue[0].members.size(), 0u);
       }},
      {"a client entry's member takes both values from the client configuration",
       R"(<Level><ClientsQueue><Client Name="Girl" WishLists="Dance"/></ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         // A member of a Client entry takes both settings from the client configuration, with 3
         // clicks and 0 minimum hearts as its own values.
         const ClientsQueueMember& m = l.clientsQueue[0].members[0];
         EXPECT_TRUE(m.minHeartsFromConfig);
         EXPECT_TRUE(m.clicksFromConfig);
         EXPECT_EQ(m.superPadClicks, 3);
         EXPECT_EQ(m.superPadMinHearts, 0.0f);
       }},
      {"client entry attributes",
       R"(<Level><ClientsQueue><Client Name="Girl" Time="1500" RefClient="1;x3"
          RefClientInPair="2" RefClientStartActions="Dance; Massage" RefClientEndActions="Sauna"
          WishLists="Dance"/></ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         const ClientsQueueEntry& e = l.clientsQueue[0];
         EXPECT_EQ(e.time, 1500);
         // "1;x3" reads as {1, 3}: the x before the second number does not stop it being read. In
         // "Dance; Massage" the space after the separator is trimmed.
         EXPECT_EQ(list(e.referenceClients), (std::vector<int32_t>{1, 3}));
         EXPECT_EQ(e.referenceClientInPair, 2);
         EXPECT_EQ(list(e.referenceStartActions),
                   (std::vector<int32_t>{yvo::testing::nameId("Dance"), yvo::testing::nameId("Massage")}));
         EXPECT_EQ(list(e.referenceEndActions), (std::vector<int32_t>{yvo::testing::nameId("Sauna")}));
       }},
      {"client entry without attributes",
       R"(<Level><ClientsQueue><Client/></ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         const ClientsQueueEntry& e = l.clientsQueue[0];
         // A bare Client gives client -1, time 0 and referenceClientInPair -1, with no reference
         // clients and no members.
         EXPECT_EQ(e.client, -1);
         EXPECT_EQ(e.time, 0);
         EXPECT_EQ(e.referenceClients.size(), 0u);
         EXPECT_EQ(e.referenceClientInPair, -1);
         EXPECT_EQ(e.members.size(), 0u);
       }},
      {"pair attributes and members",
       R"(<Level><ClientsQueue><Pair CI="Couple" AT="800" ARC="2" ARCP="2" ARCSA="Dance"
          ARCEA="Massage">
            <Client C="3" SD="1" S="2.5" ClD="1" Cl="6"/>
            <Client C="9" SD="true"/>
          </Pair></ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         // A Pair uses short attribute names: CI for the client, AT for the time, ARC and ARCP for
         // the reference clients, ARCSA and ARCEA for the start and end actions. On its Client
         // children, C is the colour, SD and S set the minimum hearts, and ClD and Cl set the
         // clicks.
         const ClientsQueueEntry& e = l.clientsQueue[0];
         EXPECT_EQ(e.client, yvo::testing::nameId("Couple"));
         EXPECT_EQ(e.time, 800);
         EXPECT_EQ(list(e.referenceClients), (std::vector<int32_t>{2}));
         EXPECT_EQ(e.referenceClientInPair, 2);
         EXPECT_EQ(list(e.referenceStartActions), (std::vector<int32_t>{yvo::testing::nameId("Dance")}));
         EXPECT_EQ(list(e.referenceEndActions), (std::vector<int32_t>{yvo::testing::nameId("Massage")}));
         ASSERT_EQ(e.members.size(), 2u);
         EXPECT_EQ(e.members[0].color, 3);
         EXPECT_TRUE(e.members[0].minHeartsFromConfig);
         EXPECT_EQ(e.members[0].superPadMinHearts, 2.5f);
         EXPECT_TRUE(e.members[0].clicksFromConfig);
         EXPECT_EQ(e.members[0].superPadClicks, 6);
         // Only the text "1" sets a flag; a member without "Cl" plays two clicks.
         EXPECT_EQ(e.members[1].color, 9);
         EXPECT_FALSE(e.members[1].minHeartsFromConfig);
         EXPECT_FALSE(e.members[1].clicksFromConfig);
         // A pair member without Cl plays 2 clicks, while a member made from a Client entry plays
         // 3.
         EXPECT_EQ(e.members[1].superPadClicks, 2);
         EXPECT_EQ(e.members[1].superPadMinHearts, 0.0f);
         // A pair member always gets an order list, even when it has no Order children.
         ASSERT_TRUE(e.members[1].orders);
         EXPECT_EQ(e.members[1].orders->orders.size(), 0u);
       }},
      {"pair orders and items; the checkout order is dropped",
       R"(<Level><ClientsQueue><Pair CI="Couple"><Client>
            <Order Res="Dance"><Item R="Towel" RM="1;2" A="1" T="100;200" D="1"/><Item R="Water"/></Order>
            <Order Res="CheckOut"><Item R="Towel"/></Order>
            <Order Res="Massage"/>
          </Client></Pair></ClientsQueue></Level>)",
       [](const LevelConfig& l) {
         // Order children of a pair client: Res names the resource. On each Item, R is the
         // resource, RM the modifications, A the active flag, T the "min;max" time range and D the
         // default-range flag. Of the three Order elements, the one named CheckOut is dropped,
         // which leaves Dance and Massage.
         const ClientOrderList& orders = *l.clientsQueue[0].members[0].orders;
         ASSERT_EQ(orders.orders.size(), 2u);
         EXPECT_EQ(orders.orders[0].resource, yvo::testing::nameId("Dance"));
         ASSERT_EQ(orders.orders[0].items.size(), 2u);
         const ClientOrderItem& towel = orders.orders[0].items[0];
         EXPECT_EQ(towel.resource, yvo::testing::nameId("Towel"));
         EXPECT_EQ(list(towel.modifications), (std::vector<int32_t>{1, 2}));
         EXPECT_TRUE(towel.active);
         EXPECT_EQ(towel.timeRangeMin, 100);
         EXPECT_EQ(towel.timeRangeMax, 200);
         EXPECT_TRUE(towel.defaultTimeRange);
         const ClientOrderItem& water = orders.orders[0].items[1];
         EXPECT_FALSE(water.active);
         EXPECT_FALSE(water.defaultTimeRange);
         EXPECT_EQ(water.timeRangeMin, 0);
         EXPECT_EQ(water.timeRangeMax, 0);
         EXPECT_EQ(orders.orders[1].resource, yvo::testing::nameId("Massage"));
         EXPECT_EQ(orders.orders[1].items.size(), 0u);
       }},
      {"location types",
       R"(<Level><LocationTypes><Location Place="Pad1" Template="PadBlue" Color="1"/>
          <Location Place="Pad2"/></LocationTypes></Level>)",
       [](const LevelConfig& l) {
         // A Location without Template gets templateName -1, and one without Color gets colour 0.
         ASSERT_EQ(l.locationTypes.size(), 2u);
         EXPECT_EQ(l.locationTypes[0].place, yvo::testing::nameId("Pad1"));
         EXPECT_EQ(l.locationTypes[0].templateName, yvo::testing::nameId("PadBlue"));
         EXPECT_EQ(l.locationTypes[0].color, 1);
         EXPECT_EQ(l.locationTypes[1].templateName, -1);
         EXPECT_EQ(l.locationTypes[1].color, 0);
       }},
      {"a second queue and a second location list replace the first",
       R"(<Level><ClientsQueue><Client Name="A"/><Client Name="B"/></ClientsQueue>
          <LocationTypes><Location Place="Pad1"/></LocationTypes>
          <ClientsQueue><Client Name="C"/></ClientsQueue>
          <LocationTypes><Location Place="Pad2"/></LocationTypes></Level>)",
       [](const LevelConfig& l) {
         // A second ClientsQueue replaces the first instead of adding to it: clients A and B are
         // gone and only C remains. The same holds for LocationTypes.
         ASSERT_EQ(l.clientsQueue.size(), 1u);
         EXPECT_EQ(l.clientsQueue[0].client, yvo::testing::nameId("C"));
         ASSERT_EQ(l.locationTypes.size(), 1u);
         EXPECT_EQ(l.locationTypes[0].place, yvo::testing::nameId("Pad2"));
       }},
      {"the root's swap bonus reaches the level", R"(<Level></Level>)",
       [](const LevelConfig& l) {
         EXPECT_EQ(l.swapBonus, 15.0f);
         // The wrapping root has no SuperDanceClickWaitTime, so the level carries the initial
         // 5000.
         EXPECT_EQ(l.superDanceClickWaitTime, 5000);
       }},
  };
  // SCOPED_TRACE attaches the case label to any failure. Each case parses afresh through level(),
  // which clears the levels it held before.
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(level(c.level));
  }
}

TEST_F(LevelsConfigurationTest, ClientEntryOrdersComeFromTheWishListTree) {
  const LevelConfig& l = level(
      R"(<Level><ClientsQueue><Client Name="Girl" WishLists="Dance;Unknown"/></ClientsQueue></Level>)");
  const ClientsQueueEntry& e = l.clientsQueue[0];
  // Two names give two members, even though "Unknown" matches no wish list in kObjects.
  ASSERT_EQ(e.members.size(), 2u);
  // Depth first in document order; the root's own name and the unnamed node do not count.
  const ClientOrderList& orders = *e.members[0].orders;
  ASSERT_EQ(orders.orders.size(), 3u);
  EXPECT_EQ(orders.orders[0].resource, yvo::testing::nameId("Dance"));
  EXPECT_EQ(orders.orders[1].resource, yvo::testing::nameId("Massage"));
  EXPECT_EQ(orders.orders[2].resource, yvo::testing::nameId("Sauna"));
  // A known resource's additional items become active items with the default time range.
  ASSERT_EQ(orders.orders[0].items.size(), 2u);
  const ClientOrderItem& towel = orders.orders[0].items[0];
  EXPECT_EQ(towel.resource, yvo::testing::nameId("Towel"));
  EXPECT_TRUE(towel.active);
  EXPECT_TRUE(towel.defaultTimeRange);
  // The 3000 and 6000 come from the Towel item's TimeRange in kObjects. Water has no range there.
  EXPECT_EQ(towel.timeRangeMin, 3000);
  EXPECT_EQ(towel.timeRangeMax, 6000);
  EXPECT_EQ(towel.modifications.size(), 0u);
  EXPECT_EQ(orders.orders[0].items[1].resource, yvo::testing::nameId("Water"));
  // A resource without a record gives an order without items.
  EXPECT_EQ(orders.orders[1].items.size(), 0u);
  EXPECT_EQ(orders.orders[2].items.size(), 0u);
  // An unknown wish list gives a member without orders.
  ASSERT_TRUE(e.members[1].orders);
  EXPECT_EQ(e.members[1].orders->orders.size(), 0u);
}

// Calls the static queue reader directly, with the reader on the ClientsQueue element and no
// object configurations.
TEST_F(LevelsConfigurationTest, QueueReaderWorksWithoutObjects) {
  yvo::IXmlStreamReader* reader = readerOnFirstElement(
      R"(<ClientsQueue><Client Name="Girl" WishLists="Dance"/><Pair CI="Two"><Client/></Pair>
         </ClientsQueue><After/>)");
  yvo::Array<ClientsQueueEntry> queue;
  // The queue starts with one entry, yet ends with two read entries, so the reader empties the
  // array before it appends.
  queue.append(ClientsQueueEntry());
  LevelConfig::readClientsQueue(queue, *reader, nullptr);
  ASSERT_EQ(queue.size(), 2u);
  ASSERT_EQ(queue[0].members.size(), 1u);
  // Without objects a wish list cannot be resolved: the member still exists, but its order list is
  // empty.
  EXPECT_EQ(queue[0].members[0].orders->orders.size(), 0u);
  // A Pair with one bare Client child gives an entry with one member.
  EXPECT_EQ(queue[1].members.size(), 1u);
  // The reader stops at the queue's own end tag.
  ASSERT_TRUE(reader->readNext());
  EXPECT_EQ(reader->tagName(), yvo::WString(u"After"));
  reader->release();
}

// Containers and records written self-closing hold nothing and leave the rest of the file alone.
TEST_F(LevelsConfigurationTest, SelfClosingContainersAreEmpty) {
  load(R"(<LevelsConfiguration>
    <Level/>
    <Level><ClientsQueue/><LocationTypes/><LevelTime Value="90"/></Level>
    <Level><ClientsQueue><Pair CI="Two"/><Client Name="One" WishLists="Dance"/></ClientsQueue>
      <LevelTime Value="30"/></Level>
    <ChainBonuses/>
    <NextClientPlaceBoosts/>
    <ChainBonuses><Chain Name="Dance" Text="CHAIN" Money="5"/></ChainBonuses>
    <NextClientPlaceBoosts><Client Name1="A" Name2="B"/></NextClientPlaceBoosts>
  </LevelsConfiguration>)");
  ASSERT_EQ(levels->levels.size(), 3u);
  // A self-closing Level still gives a level, with levelTime at its initial 0.
  EXPECT_EQ(levels->levels[0]->levelTime, 0);
  EXPECT_EQ(levels->levels[1]->levelTime, 90);
  // The self-closing ClientsQueue and LocationTypes stay empty, and the LevelTime after them in
  // the same level is still read.
  EXPECT_EQ(levels->levels[1]->clientsQueue.size(), 0u);
  const LevelConfig& third = *levels->levels[2];
  EXPECT_EQ(third.levelTime, 30);
  ASSERT_EQ(third.clientsQueue.size(), 2u);
  // A self-closing Pair gives an entry with no members, and the Client element after it is still
  // read as the next entry.
  EXPECT_EQ(third.clientsQueue[0].members.size(), 0u);
  EXPECT_EQ(third.clientsQueue[1].client, yvo::testing::nameId("One"));
  // The empty ChainBonuses and NextClientPlaceBoosts contribute nothing, so each table holds only
  // the one record of the later, non-empty element.
  EXPECT_EQ(levels->chainBonuses->entries.size(), 1u);
  EXPECT_EQ(levels->nextClientPlaceBoosts->entries.size(), 1u);
}

// The file has a fractional wait time, a duplicate Dance chain, a chain without Money or Text,
// boosts with missing numbers, and a level on each side of the boost table.
const char kFile[] = R"(<?xml version="1.0"?>
<LevelsConfiguration SwapBonus="15" SuperDanceClickWaitTime="4200.9">
  <ChainBonuses>
    <Chain Name="Dance" Text="CHAIN_DANCE" Money="5"/>
    <Chain Name="Fit" Text="CHAIN_FIT" Money="2.5"/>
    <Chain Name="Dance" Text="CHAIN_DANCE2" Money="7"/>
    <Chain Name="NoMoney"/>
  </ChainBonuses>
  <Level><LevelTime Value="60"/><ClientsQueue><Client Name="Girl" WishLists="Dance"/></ClientsQueue></Level>
  <NextClientPlaceBoosts>
    <Client Name1="Rocker" Name2="Girl;Boy" Hearts1="1" Hearts2="0.5" Probability="0.25"/>
    <Client Name1="Boy" Name2="Rocker" Hearts1="9"/>
  </NextClientPlaceBoosts>
  <Level><LevelTime Value="90"/></Level>
</LevelsConfiguration>)";

TEST_F(LevelsConfigurationTest, FileHoldsLevelsChainsAndBoosts) {
  load(kFile);
  EXPECT_EQ(levels->swapBonus, 15.0f);
  // 4200.9 is stored as 4200, so the fractional part is dropped.
  EXPECT_EQ(levels->superDanceClickWaitTime, 4200);
  ASSERT_EQ(levels->levels.size(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(levels->levels[i]->swapBonus, 15.0f);
    EXPECT_EQ(levels->levels[i]->superDanceClickWaitTime, 4200);
    // Every level, including the first one written before NextClientPlaceBoosts, points to the
    // same chain and boost tables as the configuration itself.
    EXPECT_EQ(levels->levels[i]->chainBonuses, levels->chainBonuses);
    EXPECT_EQ(levels->levels[i]->nextClientPlaceBoosts, levels->nextClientPlaceBoosts);
  }
  const auto& chains = levels->chainBonuses->entries;
  // Four Chain elements give three entries because the table is keyed by name. The later Dance
  // record, CHAIN_DANCE2 with money 7, replaces the earlier one.
  ASSERT_EQ(chains.size(), 3u);
  auto dance = chains.find(yvo::testing::nameId("Dance"));
  ASSERT_FALSE(dance.atEnd());
  EXPECT_EQ(dance->value.text, yvo::String("CHAIN_DANCE2"));
  EXPECT_EQ(dance->value.money, 7.0f);
  EXPECT_EQ(chains.find(yvo::testing::nameId("Fit"))->value.money, 2.5f);
  EXPECT_EQ(chains.find(yvo::testing::nameId("NoMoney"))->value.money, 0.0f);
  EXPECT_EQ(chains.find(yvo::testing::nameId("NoMoney"))->value.text, yvo::String());

  const auto& boosts = levels->nextClientPlaceBoosts->entries;
  ASSERT_EQ(boosts.size(), 2u);
  EXPECT_EQ(boosts[0].name1, yvo::testing::nameId("Rocker"));
  EXPECT_EQ(list(boosts[0].name2), (std::vector<int32_t>{yvo::testing::nameId("Girl"), yvo::testing::nameId("Boy")}));
  EXPECT_EQ(boosts[0].hearts1, 1.0f);
  EXPECT_EQ(boosts[0].hearts2, 0.5f);
  EXPECT_EQ(boosts[0].probability, 0.25f);
  // Missing Hearts2 and Probability read as 0.
  EXPECT_EQ(boosts[1].hearts2, 0.0f);
  EXPECT_EQ(boosts[1].probability, 0.0f);
}

TEST_F(LevelsConfigurationTest, RootWithoutAttributesKeepsTheInitialValues) {
  load("<LevelsConfiguration><Level/></LevelsConfiguration>");
  // Without root attributes, swapBonus stays 10 and the wait time stays 5000, and the level copies
  // the 10.
  EXPECT_EQ(levels->swapBonus, 10.0f);
  EXPECT_EQ(levels->superDanceClickWaitTime, 5000);
  EXPECT_EQ(levels->levels[0]->swapBonus, 10.0f);
}

TEST_F(LevelsConfigurationTest, BoostLookupTakesTheFirstMatchInEitherOrder) {
  load(kFile);
  const LevelConfig& l = *levels->levels[0];
  const auto& boosts = levels->nextClientPlaceBoosts->entries;
  // A boost matches when one argument equals name1 and the other is in name2, in either order. Boy
  // and Rocker match both boosts[0] (Rocker with Boy) and boosts[1] (Boy with Rocker), and the
  // first one in the table is returned. Girl and Boy are both in name2 only, so nothing matches,
  // and Rocker with Rocker matches nothing either.
  EXPECT_EQ(l.findNextClientPlaceBoost(yvo::testing::nameId("Rocker"), yvo::testing::nameId("Boy")), &boosts[0]);
  EXPECT_EQ(l.findNextClientPlaceBoost(yvo::testing::nameId("Boy"), yvo::testing::nameId("Rocker")), &boosts[0]);
  EXPECT_EQ(l.findNextClientPlaceBoost(yvo::testing::nameId("Girl"), yvo::testing::nameId("Rocker")), &boosts[0]);
  EXPECT_EQ(l.findNextClientPlaceBoost(yvo::testing::nameId("Girl"), yvo::testing::nameId("Boy")), nullptr);
  EXPECT_EQ(l.findNextClientPlaceBoost(yvo::testing::nameId("Rocker"), yvo::testing::nameId("Rocker")), nullptr);
  LevelConfig alone;
  // A LevelConfig that was never loaded has no boost table and returns nullptr.
  EXPECT_EQ(alone.findNextClientPlaceBoost(yvo::testing::nameId("Rocker"), yvo::testing::nameId("Boy")), nullptr);
}

// Sums up a level as "time/swapBonus/queueSize", then for each entry its client id and member
// count, and for each member its order count. It dereferences orders, so it relies on every member
// having an order list.
std::string describe(const LevelConfig& l) {
  std::string text = std::to_string(l.levelTime) + "/" + std::to_string(l.swapBonus) + "/" +
                     std::to_string(l.clientsQueue.size());
  for (uint32_t i = 0; i < l.clientsQueue.size(); ++i) {
    const ClientsQueueEntry& e = l.clientsQueue[i];
    text += " " + std::to_string(e.client) + ":" + std::to_string(e.members.size());
    for (uint32_t m = 0; m < e.members.size(); ++m) {
      text += "," + std::to_string(e.members[m].orders->orders.size());
    }
  }
  return text;
}

// Every level start and every change of player reads the file again after clear.
TEST_F(LevelsConfigurationTest, ReloadAfterClearGivesTheSameLevelsAndOneBoostPerEntry) {
  load(kFile);
  std::vector<std::string> first;
  for (uint32_t i = 0; i < levels->levels.size(); ++i)
    first.push_back(describe(*levels->levels[i]));
  // Holding a reference to the second level keeps it alive after clear() drops it from the
  // configuration.
  yvo::RefPointer<LevelConfig> playing = levels->levels[1];

  levels->clear();
  EXPECT_EQ(levels->levels.size(), 0u);
  // After clear() there are no levels, so lookup by number finds nothing.
  EXPECT_EQ(levels->findLevel(1), nullptr);
  // The level being played lives on.
  EXPECT_EQ(playing->levelTime, 90);

  load(kFile);
  ASSERT_EQ(levels->levels.size(), first.size());
  for (uint32_t i = 0; i < levels->levels.size(); ++i) {
    EXPECT_EQ(describe(*levels->levels[i]), first[i]);
  }
  // After clear() and a reload there are still 2 boosts and 3 chains, not double those counts.
  EXPECT_EQ(levels->nextClientPlaceBoosts->entries.size(), 2u);
  EXPECT_EQ(levels->chainBonuses->entries.size(), 3u);
  const LevelConfig& l = *levels->levels[0];
  // The level's lookup points into the new boost table, not the one dropped by clear().
  EXPECT_EQ(l.findNextClientPlaceBoost(yvo::testing::nameId("Boy"), yvo::testing::nameId("Rocker")),
            &levels->nextClientPlaceBoosts->entries[0]);
}

TEST_F(LevelsConfigurationTest, ReloadOfAnotherFileKeepsNoChainsOfTheFirst) {
  load(kFile);
  levels->clear();
  load(R"(<LevelsConfiguration><ChainBonuses><Chain Name="Fit" Money="1"/></ChainBonuses>
          <Level/></LevelsConfiguration>)");
  const auto& chains = levels->chainBonuses->entries;
  EXPECT_EQ(chains.size(), 1u);
  EXPECT_TRUE(chains.find(yvo::testing::nameId("Dance")).atEnd());
  // After clear(), a file with only a chain table keeps none of the earlier chains or boosts, and
  // swapBonus returns to its initial 10 because this root has no SwapBonus.
  EXPECT_EQ(levels->nextClientPlaceBoosts->entries.size(), 0u);
  EXPECT_EQ(levels->swapBonus, 10.0f);
}

TEST_F(LevelsConfigurationTest, LevelLookupByNumber) {
  load(kFile);
  // Lookup counts from 1 by position in the file, so 0, -1 and 3 find nothing when there are two
  // levels.
  EXPECT_EQ(levels->findLevel(0), nullptr);
  EXPECT_EQ(levels->findLevel(-1), nullptr);
  EXPECT_EQ(levels->findLevel(3), nullptr);
  LevelConfig* second = levels->findLevel(2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, levels->levels[1].get());
  EXPECT_EQ(second->levelTime, 90);
  // kFile gives the second level no LevelIndex element, yet its levelIndex reads 2.
  EXPECT_EQ(second->levelIndex, 2);
}

}  // namespace
}  // namespace plimova
