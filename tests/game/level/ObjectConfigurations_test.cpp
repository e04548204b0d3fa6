/*
 * Tests that ObjectConfigurations reads Location, Staff, Resource and Client records from an XML
 * reader into reference-counted configs looked up by name id. It can then add numbered variants of
 * resources and list those variants in each location's provided resources. The fixture places a
 * reader on the document's first element and passes it to load, which reports whether the root's
 * end was reached. The record cases pin defaults, value parsing and duplicate handling. The later
 * tests cover clear, client mount point offsets, variant generation and its thousand-variant
 * limit, and the call order createResourceVariants then expandLocationResources.
 */
#include "game/level/ObjectConfigurations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using yvo::testing::readerOnFirstElement;
using yvo::testing_images::quietly;


// Copies an engine array into a std::vector so gtest can compare and print it; it is used for
// counts as well as ids.
std::vector<int32_t> objectIdList(const yvo::Array<int32_t>& values) {
  std::vector<int32_t> out;
  for (uint32_t i = 0; i < values.size(); ++i) out.push_back(values[i]);
  return out;
}

// Turns each provided entry's resource id back into its registered name, so expected lists can be
// written as readable names.
std::vector<std::string> resourceNames(const yvo::Array<ProvidedResource>& provided) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < provided.size(); ++i) {
    names.push_back(yvo::NameRegistry::getName(provided[i].resource).c_str());
  }
  return names;
}

class ObjectConfigurationsTest : public ::testing::Test {
 protected:
  // Builds a reader already on the first element, loads into the shared objects, then releases the
  // reader; the result tells whether the root was closed.
  bool load(const std::string& text) {
    yvo::IXmlStreamReader* reader = readerOnFirstElement(text);
    const bool closed = objects->load(*reader);
    reader->release();
    return closed;
  }

  // adopt takes the new object's first reference, so the fixture holds the only one; tests empty
  // it with clear instead of making a new object.
  yvo::RefPointer<ObjectConfigurations> objects =
      yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
};

// One reading case: records to be wrapped in an ObjectConfigurations root, and a check run on the
// result.
struct RecordCase {
  const char* what;
  const char* records;
  std::function<void(const ObjectConfigurations&)> check;
};

TEST_F(ObjectConfigurationsTest, RecordElementsGiveTheirFields) {
  const RecordCase cases[] = {
      {"location initial values", R"(<Location><Name Value="Pad"/></Location>)",
       [](const ObjectConfigurations& o) {
         const LocationConfig* l = o.findLocation(yvo::testing::nameId("Pad"));
         ASSERT_NE(l, nullptr);
         // Defaults: the multipliers start at 1, both recharge times at 1000, one serving client,
         // no auto activation and no action cue (-1).
         EXPECT_EQ(l->servingMul, 1.0f);
         EXPECT_EQ(l->heartsDecMul, 1.0f);
         EXPECT_EQ(l->moneyMul, 1.0f);
         EXPECT_EQ(l->staffRechargeTime, 1000);
         EXPECT_EQ(l->selfRechargeTime, 1000);
         EXPECT_EQ(l->maxServingClients, 1);
         EXPECT_FALSE(l->autoActivation);
         EXPECT_EQ(l->actionCue, -1);
         EXPECT_EQ(l->itemMountPoints.size(), 0u);
       }},
      {"location elements without Value",
       R"(<Location><Name Value="Pad"/><ServingMul/><HeartsDecMul/><MoneyMul/>
          <StaffRechargeTime/><SelfRechargeTime/><MaxServingClients/><ItemMountPoint/>
          <AutoActivation/></Location>)",
       [](const ObjectConfigurations& o) {
         const LocationConfig* l = o.findLocation(yvo::testing::nameId("Pad"));
         // An element with no Value reads as 0, not the default 1, so an empty element and a
         // missing element give different results.
         EXPECT_EQ(l->servingMul, 0.0f);
         EXPECT_EQ(l->heartsDecMul, 0.0f);
         EXPECT_EQ(l->moneyMul, 0.0f);
         EXPECT_EQ(l->staffRechargeTime, 0);
         EXPECT_EQ(l->selfRechargeTime, 0);
         EXPECT_EQ(l->maxServingClients, 0);
         ASSERT_EQ(l->itemMountPoints.size(), 1u);
         // An ItemMountPoint with no Value still adds a point, at the origin.
         EXPECT_EQ(l->itemMountPoints[0], yvo::Vector2d(0, 0));
       }},
      {"location values",
       R"(<Location><Name Value="Pad"/><NextLevelTemplate Value="Pad2"/>
          <PrevLevelTemplate Value="Pad0"/><ColorMatchBonus Value="4"/>
          <ColorMatchHeartsBonus Value="0.5"/><DirtyProbability Value="0.1"/>
          <AutoActivation Value="true"/><MaxServingClients Value="2.7"/>
          <HeroMountPoint Value="10;-20"/><StaffMountPoint Value="3 4"/>
          <ItemMountPoint Value="1;2"/><ItemMountPoint Value="5;6"/>
          <ActionCue Value="Whoosh"/><RechargingCue Value="Fill"/><RechargedCue Value="Full"/>
          <ActionClientMountPoint Value="7;8;90"/></Location>)",
       [](const ObjectConfigurations& o) {
         const LocationConfig* l = o.findLocation(yvo::testing::nameId("Pad"));
         EXPECT_EQ(l->nextLevelTemplate, yvo::testing::nameId("Pad2"));
         EXPECT_EQ(l->prevLevelTemplate, yvo::testing::nameId("Pad0"));
         EXPECT_EQ(l->colorMatchBonus, 4.0f);
         EXPECT_EQ(l->colorMatchHeartsBonus, 0.5f);
         EXPECT_EQ(l->dirtyProbability, 0.1f);
         EXPECT_TRUE(l->autoActivation);
         // MaxServingClients of 2.7 becomes 2, so the fraction is dropped.
         EXPECT_EQ(l->maxServingClients, 2);
         EXPECT_EQ(l->heroMountPoint, yvo::Vector2d(10, -20));
         // Coordinates may be separated by a semicolon or by a space, as 10;-20 and 3 4 show.
         EXPECT_EQ(l->staffMountPoint, yvo::Vector2d(3, 4));
         ASSERT_EQ(l->itemMountPoints.size(), 2u);
         EXPECT_EQ(l->itemMountPoints[1], yvo::Vector2d(5, 6));
         EXPECT_EQ(l->actionCue, yvo::testing::nameId("Whoosh"));
         EXPECT_EQ(l->rechargingCue, yvo::testing::nameId("Fill"));
         EXPECT_EQ(l->rechargedCue, yvo::testing::nameId("Full"));
         // With only a base action point, any client kind gets the first two numbers as its point
         // and the third as its rotation.
         EXPECT_EQ(l->getActionClientMountPoint(yvo::testing::nameId("Anyone")), yvo::Vector2d(7, 8));
         EXPECT_EQ(l->getActionClientRotation(yvo::testing::nameId("Anyone")), 90.0f);
       }},
      {"auto activation needs exactly \"true\"",
       R"(<Location><Name Value="Pad"/><AutoActivation Value="True"/></Location>)",
       [](const ObjectConfigurations& o) {
         // Only the exact text true sets the flag; True leaves it false.
         EXPECT_FALSE(o.findLocation(yvo::testing::nameId("Pad"))->autoActivation);
       }},
      {"location provided resources",
       R"(<Location><Name Value="Pad"/><ProvidedResources>
            <Resource Name="Dance"/>
            <Resource Name="Water" MaxAmount="5"/>
            <Resource Name="Juice" MaxAmount="4" InitialAmount="0"/>
          </ProvidedResources></Location>)",
       [](const ObjectConfigurations& o) {
         const auto& p = o.findLocation(yvo::testing::nameId("Pad"))->providedResources;
         ASSERT_EQ(p.size(), 3u);
         EXPECT_EQ(p[0].resource, yvo::testing::nameId("Dance"));
         // An entry without MaxAmount keeps -1 as both its maximum and its initial amount.
         EXPECT_EQ(p[0].maxAmount, -1);
         EXPECT_EQ(p[0].initialAmount, -1);
         // Without an initial amount a location starts full.
         EXPECT_EQ(p[1].initialAmount, 5);
         // currentAmount starts at the initial amount as a float, so 5 gives 5.0 and an explicit 0
         // stays 0.
         EXPECT_EQ(p[1].currentAmount, 5.0f);
         EXPECT_EQ(p[2].initialAmount, 0);
         EXPECT_EQ(p[2].currentAmount, 0.0f);
         EXPECT_EQ(p[2].extra, 0);
       }},
      {"worker provided resources and values",
       R"(<Staff><Name Value="Masseur1"/><Template Value="MasseurT"/><NextLevelName Value="Masseur2"/>
          <Level Value="2"/><Velocity Value="300"/><StandAnimationsCount Value="3"/>
          <ProvidedResources><Resource Name="Massage"/><Resource Name="Oil" InitialAmount="2" MaxAmount="4"/>
          </ProvidedResources></Staff>)",
       [](const ObjectConfigurations& o) {
         const StaffConfig* s = o.findStaff(yvo::testing::nameId("Masseur1"));
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(s->templateName, yvo::testing::nameId("MasseurT"));
         EXPECT_EQ(s->nextLevelName, yvo::testing::nameId("Masseur2"));
         EXPECT_EQ(s->level, 2);
         EXPECT_EQ(s->velocity, 300.0f);
         EXPECT_EQ(s->standAnimationsCount, 3);
         ASSERT_EQ(s->providedResources.size(), 2u);
         // A worker's entry starts at -1 with a maximum of 1.
         EXPECT_EQ(s->providedResources[0].initialAmount, -1);
         // A worker entry differs from a location entry: without MaxAmount it gets 1, and without
         // InitialAmount its current amount is -1.
         EXPECT_EQ(s->providedResources[0].maxAmount, 1);
         EXPECT_EQ(s->providedResources[0].currentAmount, -1.0f);
         EXPECT_EQ(s->providedResources[1].initialAmount, 2);
         EXPECT_EQ(s->providedResources[1].maxAmount, 4);
       }},
      {"worker velocity",
       R"(<Staff><Name Value="A"/></Staff><Staff><Name Value="B"/><Velocity/></Staff>)",
       [](const ObjectConfigurations& o) {
         // Velocity defaults to 250 when the element is absent, but an element with no Value reads
         // as 0.
         EXPECT_EQ(o.findStaff(yvo::testing::nameId("A"))->velocity, 250.0f);
         EXPECT_EQ(o.findStaff(yvo::testing::nameId("B"))->velocity, 0.0f);
       }},
      {"resource values",
       R"(<Resource><Name Value="Dance"/><WaveIndex Value="2"/><IconName Value="icon_dance"/>
          <ActionAnimationName Value="Dancing"/><ActionAnimationTime Value="3000"/>
          <ActionCue Value="Music"/><ItemType Value="1"/><ClientBoostType Value="2"/>
          <MiniGameProbability Value="0.5"/><MiniGameHeartsBoost Value="1"/>
          <MiniGameHeartsBoostFail Value="-1"/><MiniGameServedByStaffTime Value="700"/>
          <SpecificResources Value="DanceA; DanceB"/><MoneyBoost Value="3"/><HeartsBoost Value="2"/>
          <ServingSpeedBoost Value="1.5"/><RecycleMoneyPenalty Value="4"/><ConvertsFrom Value="Raw"/>
          <ChainType Value="Moves"/><UnmodifiedResource Value="Base"/></Resource>)",
       [](const ObjectConfigurations& o) {
         const ResourceConfig* r = o.findResource(yvo::testing::nameId("Dance"));
         ASSERT_NE(r, nullptr);
         EXPECT_EQ(r->waveIndex, 2);
         EXPECT_EQ(r->iconName, yvo::WString(u"icon_dance"));
         EXPECT_EQ(r->actionAnimationName, yvo::testing::nameId("Dancing"));
         // With no WaitAnimationName, the wait animation takes the action animation's name.
         EXPECT_EQ(r->waitAnimationName, yvo::testing::nameId("Dancing"));
         EXPECT_EQ(r->actionAnimationTime, 3000);
         EXPECT_EQ(r->actionCue, yvo::testing::nameId("Music"));
         EXPECT_EQ(r->itemType, 1);
         EXPECT_EQ(r->clientBoostType, 2);
         EXPECT_EQ(r->miniGameProbability, 0.5f);
         EXPECT_EQ(r->miniGameHeartsBoost, 1.0f);
         EXPECT_EQ(r->miniGameHeartsBoostFail, -1.0f);
         EXPECT_EQ(r->miniGameServedByStaffTime, 700);
         // SpecificResources is split on semicolons, and the space before DanceB does not become
         // part of that name.
         EXPECT_EQ(objectIdList(r->specificResources), (std::vector<int32_t>{yvo::testing::nameId("DanceA"), yvo::testing::nameId("DanceB")}));
         EXPECT_EQ(r->moneyBoost, 3.0f);
         EXPECT_EQ(r->heartsBoost, 2.0f);
         EXPECT_EQ(r->servingSpeedBoost, 1.5f);
         EXPECT_EQ(r->recycleMoneyPenalty, 4.0f);
         EXPECT_EQ(r->convertsFrom, yvo::testing::nameId("Raw"));
         EXPECT_EQ(r->chainType, yvo::testing::nameId("Moves"));
         EXPECT_EQ(r->unmodifiedResource, yvo::testing::nameId("Base"));
       }},
      {"resource initial values and a wait animation of its own",
       R"(<Resource><Name Value="Water"/><WaitAnimationName Value="Waiting"/>
          <ActionAnimationName Value="Drinking"/><ServingSpeedBoost/></Resource>)",
       [](const ObjectConfigurations& o) {
         const ResourceConfig* r = o.findResource(yvo::testing::nameId("Water"));
         // An explicit WaitAnimationName wins even though ActionAnimationName comes after it in
         // the record.
         EXPECT_EQ(r->waitAnimationName, yvo::testing::nameId("Waiting"));
         // An empty ServingSpeedBoost keeps its 1, unlike the location multipliers, which drop to
         // 0.
         EXPECT_EQ(r->servingSpeedBoost, 1.0f);
         // Ids that are never given stay at -1, and an absent icon name is an empty string.
         EXPECT_EQ(r->chainType, -1);
         EXPECT_EQ(r->convertsFrom, -1);
         EXPECT_EQ(r->iconName, yvo::WString());
         EXPECT_EQ(r->modificationsCount.size(), 0u);
       }},
      {"resource additional items: probability 1 when missing",
       R"(<Resource><Name Value="Dance"/><AdditionalItems>
            <Item Name="Towel" TimeRange="2000;x5000" Probability="0.25"/><Item Name="Water"/>
          </AdditionalItems></Resource>)",
       [](const ObjectConfigurations& o) {
         const auto& items = o.findResource(yvo::testing::nameId("Dance"))->additionalItems;
         ASSERT_EQ(items.size(), 2u);
         EXPECT_EQ(items[0].resource, yvo::testing::nameId("Towel"));
         // In the time range 2000;x5000, the x before the second number does not stop 5000 from
         // being read.
         EXPECT_EQ(items[0].timeRangeMin, 2000);
         EXPECT_EQ(items[0].timeRangeMax, 5000);
         EXPECT_EQ(items[0].probability, 0.25f);
         // An Item without Probability gets 1, and without TimeRange both ends are 0.
         EXPECT_EQ(items[1].probability, 1.0f);
         EXPECT_EQ(items[1].timeRangeMin, 0);
         EXPECT_EQ(items[1].timeRangeMax, 0);
       }},
      {"variant counts of 1 or less are dropped",
       R"(<Resource><Name Value="X"/><ModificationsCount Value="1;3"/></Resource>
          <Resource><Name Value="Y"/><ModificationsCount Value="0;-4;2.9;1"/></Resource>)",
       [](const ObjectConfigurations& o) {
         // X: the 1 is dropped, leaving 3. Y: 0, -4 and 1 are dropped, and 2.9 is cut to 2, which
         // is kept because it is above 1.
         EXPECT_EQ(objectIdList(o.findResource(yvo::testing::nameId("X"))->modificationsCount), (std::vector<int32_t>{3}));
         EXPECT_EQ(objectIdList(o.findResource(yvo::testing::nameId("Y"))->modificationsCount), (std::vector<int32_t>{2}));
       }},
      {"client initial values", R"(<Client><Name Value="Girl"/></Client>)",
       [](const ObjectConfigurations& o) {
         const ClientConfig* c = o.findClient(yvo::testing::nameId("Girl"));
         ASSERT_NE(c, nullptr);
         // Client defaults: 5 hearts, 15 seconds per heart in queue and in scene, super pad at 4
         // hearts and 3 clicks, no rotation or talk wait time (-1), and a man.
         EXPECT_EQ(c->initialHearts, 5.0f);
         EXPECT_EQ(c->secondsPerHeartQueue, 15.0f);
         EXPECT_EQ(c->secondsPerHeartScene, 15.0f);
         EXPECT_EQ(c->superPadMinHearts, 4.0f);
         EXPECT_EQ(c->superPadClicks, 3);
         EXPECT_EQ(c->additionalItemsRotationTime, -1);
         EXPECT_EQ(c->talksWaitTime, -1);
         EXPECT_EQ(c->neigbhoursServMul, 1.0f);
         EXPECT_FALSE(c->canDiscardNeigbhoursAbilities);
         EXPECT_TRUE(c->isMan);
       }},
      {"client elements without Value",
       R"(<Client><Name Value="Girl"/><InitialHearts/><SuperPadClicks/><IsMan/>
          <AdditionalItemsRotationTime/><NeigbhoursServMul/></Client>)",
       [](const ObjectConfigurations& o) {
         const ClientConfig* c = o.findClient(yvo::testing::nameId("Girl"));
         EXPECT_EQ(c->initialHearts, 0.0f);
         EXPECT_EQ(c->superPadClicks, 0);
         // An empty IsMan reads as false, while an empty NeigbhoursServMul keeps its 1.
         EXPECT_FALSE(c->isMan);
         EXPECT_EQ(c->additionalItemsRotationTime, 0);
         EXPECT_EQ(c->neigbhoursServMul, 1.0f);
       }},
      {"IsMan and the discard flag need exactly 1",
       R"(<Client><Name Value="A"/><IsMan Value="2"/><CanDiscardNeigbhoursAbilities Value="1"/></Client>
          <Client><Name Value="B"/><IsMan Value="1"/><CanDiscardNeigbhoursAbilities Value="2"/></Client>)",
       [](const ObjectConfigurations& o) {
         // Only the value 1 counts as true, so IsMan of 2 is false while the discard flag of 1 is
         // true.
         EXPECT_FALSE(o.findClient(yvo::testing::nameId("A"))->isMan);
         EXPECT_TRUE(o.findClient(yvo::testing::nameId("A"))->canDiscardNeigbhoursAbilities);
         EXPECT_TRUE(o.findClient(yvo::testing::nameId("B"))->isMan);
         EXPECT_FALSE(o.findClient(yvo::testing::nameId("B"))->canDiscardNeigbhoursAbilities);
       }},
      {"client timings and talks",
       R"(<Client><Name Value="Girl"/><TemplateName Value="GirlT"/><PatienceLevel Value="2"/>
          <ResourceTimings>
            <Resource Name="Dance" ServedByStaffTime="100" ServedBySelfTime="200"/>
            <Resource Name="Water" ServedBySelfTime="50"/>
            <Resource Name="Dance" ServedByStaffTime="300"/>
          </ResourceTimings>
          <TalkActions TalksWaitTime="4000">
            <Client Client="Boy" SecondsPerHeart="2.5" Stop="1"/><Client Client="Rocker"/>
          </TalkActions><SecondsPerHeartQueue Value="9"/></Client>)",
       [](const ObjectConfigurations& o) {
         const ClientConfig* c = o.findClient(yvo::testing::nameId("Girl"));
         EXPECT_EQ(c->templateName, yvo::testing::nameId("GirlT"));
         EXPECT_EQ(c->patienceLevel, 2);
         ASSERT_EQ(c->resourceTimings.size(), 2u);
         // Dance appears twice, and the later entry replaces the earlier one as a whole:
         // ServedBySelfTime goes back to 0 instead of keeping 200, and the map holds two names.
         const ResourceTiming& dance = c->resourceTimings.find(yvo::testing::nameId("Dance"))->value;
         EXPECT_EQ(dance.servedByStaffTime, 300);
         EXPECT_EQ(dance.servedBySelfTime, 0);
         EXPECT_EQ(c->resourceTimings.find(yvo::testing::nameId("Water"))->value.servedBySelfTime, 50);
         // The wait time comes from the TalkActions attribute, not from a child element.
         EXPECT_EQ(c->talksWaitTime, 4000);
         ASSERT_EQ(c->talkActions.size(), 2u);
         EXPECT_EQ(c->talkActions[0].client, yvo::testing::nameId("Boy"));
         EXPECT_EQ(c->talkActions[0].secondsPerHeart, 2.5f);
         EXPECT_TRUE(c->talkActions[0].stop);
         // A talk entry with no attributes has 0 seconds per heart and no stop.
         EXPECT_EQ(c->talkActions[1].secondsPerHeart, 0.0f);
         EXPECT_FALSE(c->talkActions[1].stop);
         // The record reads on after its nested "Client" elements.
         EXPECT_EQ(c->secondsPerHeartQueue, 9.0f);
       }},
      {"talk actions without a wait time",
       R"(<Client><Name Value="Girl"/><TalkActions></TalkActions></Client>)",
       [](const ObjectConfigurations& o) {
         // A TalkActions element without the attribute still sets the wait time, to 0 instead of
         // the default -1.
         EXPECT_EQ(o.findClient(yvo::testing::nameId("Girl"))->talksWaitTime, 0);
       }},
      {"two records of one name: the first stays",
       R"(<Location><Name Value="Pad"/><MoneyMul Value="2"/></Location>
          <Location><Name Value="Pad"/><MoneyMul Value="3"/></Location>
          <Resource><Name Value="Dance"/><WaveIndex Value="1"/></Resource>
          <Resource><Name Value="Dance"/><WaveIndex Value="2"/></Resource>)",
       [](const ObjectConfigurations& o) {
         // The second Pad is dropped, not merged, so MoneyMul stays 2 and WaveIndex stays 1.
         EXPECT_EQ(o.getLocations().size(), 1u);
         EXPECT_EQ(o.findLocation(yvo::testing::nameId("Pad"))->moneyMul, 2.0f);
         EXPECT_EQ(o.findResource(yvo::testing::nameId("Dance"))->waveIndex, 1);
       }},
      {"records without a name are kept once under -1",
       R"(<Staff><Level Value="1"/></Staff><Staff><Level Value="2"/></Staff>)",
       [](const ObjectConfigurations& o) {
         // Both unnamed records share the id -1, and only the first, with Level 1, is kept.
         EXPECT_EQ(o.getStaff().size(), 1u);
         ASSERT_NE(o.findStaff(-1), nullptr);
         EXPECT_EQ(o.findStaff(-1)->level, 1);
       }},
      {"self-closing records and lists are empty and swallow nothing",
       R"(<Location/><Resource/><Client/><Staff/>
          <Location><Name Value="Pad"/><ProvidedResources/><MoneyMul Value="2"/></Location>
          <Resource><Name Value="Dance"/><AdditionalItems/><WaveIndex Value="3"/></Resource>
          <Client><Name Value="Girl"/><ResourceTimings/><TalkActions TalksWaitTime="5"/>
            <InitialHearts Value="6"/></Client>
          <Staff><Name Value="Hero"/><ProvidedResources/><Level Value="4"/></Staff>)",
       [](const ObjectConfigurations& o) {
         // Each self-closing record is stored under -1. The self-closing lists inside the named
         // records end at once, so the values after them are still read.
         EXPECT_NE(o.findLocation(-1), nullptr);
         EXPECT_NE(o.findResource(-1), nullptr);
         EXPECT_NE(o.findClient(-1), nullptr);
         EXPECT_NE(o.findStaff(-1), nullptr);
         ASSERT_NE(o.findLocation(yvo::testing::nameId("Pad")), nullptr);
         EXPECT_EQ(o.findLocation(yvo::testing::nameId("Pad"))->moneyMul, 2.0f);
         EXPECT_EQ(o.findLocation(yvo::testing::nameId("Pad"))->providedResources.size(), 0u);
         EXPECT_EQ(o.findResource(yvo::testing::nameId("Dance"))->waveIndex, 3);
         EXPECT_EQ(o.findClient(yvo::testing::nameId("Girl"))->initialHearts, 6.0f);
         EXPECT_EQ(o.findClient(yvo::testing::nameId("Girl"))->talksWaitTime, 5);
         EXPECT_EQ(o.findStaff(yvo::testing::nameId("Hero"))->level, 4);
       }},
      {"unknown elements are passed over, their children examined",
       R"(<Group><Location><Name Value="Pad"/><Unknown Value="1"/></Location></Group>)",
       [](const ObjectConfigurations& o) { EXPECT_NE(o.findLocation(yvo::testing::nameId("Pad")), nullptr); }},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses the fixture's objects, and the first record of a name wins, so the tables
    // must be emptied between cases.
    objects->clear();
    // Every case is a complete document, so load must reach the closing root.
    EXPECT_TRUE(
        load(std::string("<ObjectConfigurations>") + c.records + "</ObjectConfigurations>"));
    c.check(*objects);
  }
}

TEST_F(ObjectConfigurationsTest, LoadTellsWhetherTheRootWasClosed) {
  EXPECT_TRUE(
      load("<ObjectConfigurations><Staff><Name Value=\"A\"/></Staff></ObjectConfigurations>"));
  // Without the closing root tag, load returns false; B is still added next to A from the earlier
  // load, so load does not clear.
  EXPECT_FALSE(load("<ObjectConfigurations><Staff><Name Value=\"B\"/></Staff>"));
  // What was read before the end of the document stays.
  EXPECT_NE(objects->findStaff(yvo::testing::nameId("B")), nullptr);
  EXPECT_NE(objects->findStaff(yvo::testing::nameId("A")), nullptr);
  // clear drops every staff record, so lookups return nullptr and the list is empty.
  objects->clear();
  EXPECT_EQ(objects->findStaff(yvo::testing::nameId("A")), nullptr);
  EXPECT_EQ(objects->getStaff().size(), 0u);
}

TEST_F(ObjectConfigurationsTest, ClearLetsGoOfRecordsHeldElsewhere) {
  load("<ObjectConfigurations><Client><Name Value=\"Girl\"/></Client></ObjectConfigurations>");
  // retain adds a reference, so the record is now counted by both the table and held.
  yvo::RefPointer<ClientConfig> held =
      yvo::RefPointer<ClientConfig>::retain(objects->findClient(yvo::testing::nameId("Girl")));
  EXPECT_EQ(held->getRefCount(), 2);
  objects->clear();
  // After clear, held's reference is the only one left and the record can still be read, so clear
  // releases records instead of destroying them.
  EXPECT_EQ(held->getRefCount(), 1);
  EXPECT_EQ(held->name, yvo::testing::nameId("Girl"));
}

TEST_F(ObjectConfigurationsTest, ClientMountPointsHaveABaseAndOffsetsPerKind) {
  // Dancer's second offset, 5;5, replaces 1;1. The entry without Client and the entry with an
  // empty Client both set the base 0;10.
  load(R"(<ObjectConfigurations><Location><Name Value="Pad"/>
      <ClientMountPoint Client="Dancer" Value="1;1"/>
      <ClientMountPoint Value="0;10"/>
      <ClientMountPoint Client="Dancer" Value="5;5"/>
      <ClientMountPoint Client="" Value="0;10"/>
      <ActionClientMountPoint Value="2;3;10"/>
      <ActionClientMountPoint Client="Dancer" Value="1;-1;-30"/>
    </Location></ObjectConfigurations>)");
  const LocationConfig* pad = objects->findLocation(yvo::testing::nameId("Pad"));
  ASSERT_NE(pad, nullptr);
  // A kind's point is the base plus its offset: (0,10) + (5,5) = (5,15). Rocker has no offset and
  // -1 is no kind, so both get the base.
  EXPECT_EQ(pad->getClientMountPoint(yvo::testing::nameId("Dancer")), yvo::Vector2d(5, 15));
  EXPECT_EQ(pad->getClientMountPoint(yvo::testing::nameId("Rocker")), yvo::Vector2d(0, 10));
  EXPECT_EQ(pad->getClientMountPoint(-1), yvo::Vector2d(0, 10));
  // Action points add up the same way, rotation included: (2,3) + (1,-1) = (3,2) and 10 + -30 =
  // -20.
  EXPECT_EQ(pad->getActionClientMountPoint(yvo::testing::nameId("Dancer")), yvo::Vector2d(3, 2));
  EXPECT_EQ(pad->getActionClientRotation(yvo::testing::nameId("Dancer")), -20.0f);
  EXPECT_EQ(pad->getActionClientMountPoint(yvo::testing::nameId("Rocker")), yvo::Vector2d(2, 3));
  EXPECT_EQ(pad->getActionClientRotation(yvo::testing::nameId("Rocker")), 10.0f);
}

// Shake keeps one count above 1 (3) and Sandwich keeps two (2 and 3). The file also defines
// Sandwich12, a name that one of Sandwich's variants will use.
const char kResources[] = R"(<ObjectConfigurations>
  <Resource><Name Value="Shake"/><IconName Value="shake"/><ConvertsFrom Value="Fruit"/>
    <ModificationsCount Value="1;3"/><MoneyBoost Value="2"/></Resource>
  <Resource><Name Value="Sandwich"/><IconName Value="sw"/><ConvertsFrom Value="Bread"/>
    <ModificationsCount Value="2;3"/></Resource>
  <Resource><Name Value="Sandwich12"/><WaveIndex Value="9"/></Resource>
  <Resource><Name Value="Towel"/></Resource>
</ObjectConfigurations>)";

TEST_F(ObjectConfigurationsTest, VariantsOfOneCountAreNumberedFromOne) {
  load(kResources);
  objects->createResourceVariants();
  const ResourceConfig* base = objects->findResource(yvo::testing::nameId("Shake"));
  // A single count of 3 gives Shake1 to Shake3. The name, icon and converted-from id each gain the
  // number, and other fields such as MoneyBoost are copied.
  for (int32_t j = 1; j <= 3; ++j) {
    const std::string suffix = std::to_string(j);
    SCOPED_TRACE(suffix);
    const ResourceConfig* v = objects->findResource(yvo::testing::nameId(("Shake" + suffix).c_str()));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->iconName, yvo::WString(("shake" + suffix).c_str()));
    EXPECT_EQ(v->convertsFrom, yvo::testing::nameId(("Fruit" + suffix).c_str()));
    EXPECT_EQ(v->unmodifiedResource, yvo::testing::nameId("Shake"));
    // A variant has no counts of its own and points back to its base through unmodifiedResource.
    EXPECT_EQ(v->modificationsCount.size(), 0u);
    EXPECT_EQ(v->moneyBoost, 2.0f);
    EXPECT_NE(v, base);
  }
  EXPECT_EQ(objects->findResource(yvo::testing::nameId("Shake4")), nullptr);
  EXPECT_EQ(objects->findResource(yvo::testing::nameId("Shake0")), nullptr);
  // The base keeps its counts and has no base of its own.
  EXPECT_EQ(objectIdList(base->modificationsCount), (std::vector<int32_t>{3}));
  EXPECT_EQ(base->unmodifiedResource, -1);
}

TEST_F(ObjectConfigurationsTest, VariantsOfTwoCountsFormAGrid) {
  load(kResources);
  objects->createResourceVariants();
  // Counts 2 and 3 make a 2 × 3 grid of six names, with the first digit running to 2 and the
  // second to 3. Sandwich12 already exists, so only five are created.
  for (const char* suffix : {"11", "13", "21", "22", "23"}) {
    SCOPED_TRACE(suffix);
    const ResourceConfig* v = objects->findResource(yvo::testing::nameId((std::string("Sandwich") + suffix).c_str()));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->iconName, yvo::WString((std::string("sw") + suffix).c_str()));
    // Only single counts number the converted item.
    EXPECT_EQ(v->convertsFrom, yvo::testing::nameId("Bread"));
    EXPECT_EQ(v->unmodifiedResource, yvo::testing::nameId("Sandwich"));
  }
  // A record of a variant's name read from the file stays as it was.
  const ResourceConfig* taken = objects->findResource(yvo::testing::nameId("Sandwich12"));
  // A WaveIndex of 9 and no base show that no variant copy was written over the record from the
  // file.
  EXPECT_EQ(taken->waveIndex, 9);
  EXPECT_EQ(taken->unmodifiedResource, -1);
  // Numbers past either count, such as 3 for the first digit or 4 for the second, give no variant.
  EXPECT_EQ(objects->findResource(yvo::testing::nameId("Sandwich31")), nullptr);
  EXPECT_EQ(objects->findResource(yvo::testing::nameId("Sandwich14")), nullptr);
  // The total is four records from the file, three Shake variants and five new Sandwich variants.
  EXPECT_EQ(objects->getResources().size(), 4u + 3u + 5u);
}

TEST_F(ObjectConfigurationsTest, CloneCopiesAllButTheVariantFields) {
  load(kResources);
  const ResourceConfig* base = objects->findResource(yvo::testing::nameId("Shake"));
  // clone returns a new object holding one reference, which adopt takes over.
  yvo::RefPointer<ResourceConfig> copy = yvo::RefPointer<ResourceConfig>::adopt(base->clone());
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_EQ(copy->name, yvo::testing::nameId("Shake"));
  EXPECT_EQ(copy->iconName, base->iconName);
  EXPECT_EQ(copy->convertsFrom, yvo::testing::nameId("Fruit"));
  EXPECT_EQ(copy->moneyBoost, 2.0f);
  // The copy has no counts, although Shake holds {3}.
  EXPECT_EQ(copy->modificationsCount.size(), 0u);
}

// counts is the ModificationsCount text; variants is the expected number of variants, with 0
// meaning the resource is refused.
struct TooManyCase {
  const char* counts;
  size_t variants;  // 0: refused
};

TEST_F(ObjectConfigurationsTest, CountsMakingMoreThanAThousandVariantsAreRefused) {
  const TooManyCase cases[] = {
      {"100000;100000", 0}, {"1001", 0}, {"2;501", 0}, {"1000", 1000}, {"100;10", 1000},
  };
  for (const TooManyCase& c : cases) {
    SCOPED_TRACE(c.counts);
    objects->clear();
    load(std::string("<ObjectConfigurations><Resource><Name Value=\"Big\"/>") +
         "<ModificationsCount Value=\"" + c.counts + "\"/></Resource></ObjectConfigurations>");
    // The second load adds a location to the same objects, because load does not clear first.
    load(
        "<ObjectConfigurations><Location><Name Value=\"Pad\"/><ProvidedResources>"
        "<Resource Name=\"Big\"/></ProvidedResources></Location></ObjectConfigurations>");
    // quietly returns what the call logged, so the refusal line can be searched for.
    const std::string logged = quietly([&] { objects->createResourceVariants(); });
    // A refused resource gets no variants at all; an allowed one adds exactly its product.
    EXPECT_EQ(objects->getResources().size(), 1u + c.variants);
    const std::string line =
        "ObjectConfigurations: ModificationsCount of Big makes too many variants";
    EXPECT_EQ(logged.find(line) != std::string::npos, c.variants == 0) << logged;
    quietly([&] { objects->expandLocationResources(); });
    // The location then lists the base plus every variant, so a refusal leaves only Big.
    EXPECT_EQ(objects->findLocation(yvo::testing::nameId("Pad"))->providedResources.size(), 1u + c.variants);
  }
}

// Ghost and Phantom have no Resource record, Towel has no counts, and the Cook worker also lists
// Ghost.
const char kLocations[] = R"(<ObjectConfigurations>
  <Location><Name Value="Kitchen"/><ProvidedResources>
    <Resource Name="Ghost" MaxAmount="1"/>
    <Resource Name="Sandwich" InitialAmount="2" MaxAmount="6"/>
    <Resource Name="Towel"/>
    <Resource Name="Phantom"/>
  </ProvidedResources></Location>
  <Location><Name Value="Bar"/><ProvidedResources><Resource Name="Shake" MaxAmount="3"/>
  </ProvidedResources></Location>
  <Staff><Name Value="Cook"/><ProvidedResources><Resource Name="Ghost"/><Resource Name="Sandwich"/>
  </ProvidedResources></Staff>
</ObjectConfigurations>)";

TEST_F(ObjectConfigurationsTest, LocationsListTheVariantsOfWhatTheyProvide) {
  load(kResources);
  objects->createResourceVariants();
  load(kLocations);
  // This runs after createResourceVariants, so records exist for every variant name.
  objects->expandLocationResources();

  const auto& bar = objects->findLocation(yvo::testing::nameId("Bar"))->providedResources;
  EXPECT_EQ(resourceNames(bar), (std::vector<std::string>{"Shake", "Shake1", "Shake2", "Shake3"}));
  for (uint32_t i = 0; i < bar.size(); ++i) {
    // Each Shake variant copies the base entry's MaxAmount of 3, and the initial amount, which the
    // file leaves out, is filled in as 3 as well.
    EXPECT_EQ(bar[i].maxAmount, 3);
    EXPECT_EQ(bar[i].initialAmount, 3);
  }

  // Unknown resources go; the variants follow the whole objectIdList with the base entry's amounts.
  const auto& kitchen = objects->findLocation(yvo::testing::nameId("Kitchen"))->providedResources;
  // Towel has no counts and adds nothing. Sandwich's six variants, including the Sandwich12 read
  // from the file, come after Towel instead of right after Sandwich.
  EXPECT_EQ(resourceNames(kitchen),
            (std::vector<std::string>{"Sandwich", "Towel", "Sandwich11", "Sandwich12", "Sandwich13",
                                      "Sandwich21", "Sandwich22", "Sandwich23"}));
  for (uint32_t i = 2; i < kitchen.size(); ++i) {
    // Index 2 onward holds the six Sandwich variants, each with Sandwich's amounts: initial 2,
    // maximum 6, current 2.0.
    EXPECT_EQ(kitchen[i].initialAmount, 2);
    EXPECT_EQ(kitchen[i].maxAmount, 6);
    EXPECT_EQ(kitchen[i].currentAmount, 2.0f);
  }

  // A worker's objectIdList stays as read.
  const auto& cook = objects->findStaff(yvo::testing::nameId("Cook"))->providedResources;
  // Worker entries are neither expanded nor filtered, so Ghost stays.
  EXPECT_EQ(resourceNames(cook), (std::vector<std::string>{"Ghost", "Sandwich"}));
}

TEST_F(ObjectConfigurationsTest, VariantEntriesWithoutRecordsAreDropped) {
  // Without the variant pass the variant names have no records.
  load(kResources);
  load(kLocations);
  objects->expandLocationResources();
  // Of Sandwich's six variant names, only Sandwich12 has a record here, because the file defines
  // it, so it is the only variant entry that stays.
  EXPECT_EQ(resourceNames(objects->findLocation(yvo::testing::nameId("Kitchen"))->providedResources),
            (std::vector<std::string>{"Sandwich", "Towel", "Sandwich12"}));
}

}  // namespace
}  // namespace plimova
