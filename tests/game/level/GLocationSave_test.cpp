/*
 * Tests how a place saves its state to XML and loads it back. Each test builds a SaveLevel, writes
 * a place with saveState through saved(), and reads text with loadState through read(). The
 * round-trip test reads into a second, fresh SaveLevel, so every link in the text must resolve by
 * name to that level's own nodes. Other tests feed hand-written documents to check element order,
 * values at their limits, duplicate or unknown names, broken values and a hero queue read before
 * the place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "game/level/GClientNode.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "tests/game/level/LocationTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// Copies the place's client array into a std::vector so a whole list can be compared with
// EXPECT_EQ in one step.
std::vector<GClientNode*> clientsOf(const GLocationNode* location) {
  const yvo::Array<GClientNode*>& clients = location->getClients();
  return std::vector<GClientNode*>(clients.begin(), clients.end());
}

std::string saved(GLocationNode* location) {
  // Collects whatever saveState writes into one string, so tests can search for substrings or
  // compare the whole text.
  return yvo::testing::writtenText([&](yvo::IXmlStreamWriter& w) { location->saveState(w); });
}

void read(GLocationNode* location, const std::string& text) {
  // The reader starts on the document's first element, so loadState begins at the Location element
  // itself. release() after loading gives back the reader's reference.
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(text);
  location->loadState(*reader);
  reader->release();
}

// A level with a heroine, a masseur, two clients and a water bar, as the game prepares it.
class SaveLevel {
 public:
  // Both places get one config with distinct client, hero and staff mount points (10,-5; 3,4;
  // -6,7), so each kind of visitor ends at a position that can be checked on its own.
  SaveLevel() {
    testing::LevelSceneRig& rig = base.rig;
    rig.add<GLocationNode>(rig.appear, "Masseur");
    rig.bind();
    rig.addStaffType<GStaffNode>("LcMasseur", "LcMasseurTemplate");
    hero = rig.addHero();
    rig.level->setMasseur(levelName("LcMasseur"));
    masseur = rig.level->findStaff(levelName("Masseur"));
    a = rig.add<GClientNode>(rig.characters, "LcA");
    b = rig.add<GClientNode>(rig.characters, "LcB");
    // The config provides one resource, LcWater, with initial amount 2 and maximum 4; the idle
    // test finds these as the R element's attributes.
    LocationConfig* config = base.addType("LcBarKind", 1000, 1000, {{"LcWater", 2, 4}});
    config->clientMountPoint = yvo::Vector2d(10.0f, -5.0f);
    config->heroMountPoint = yvo::Vector2d(3.0f, 4.0f);
    config->staffMountPoint = yvo::Vector2d(-6.0f, 7.0f);
    // bar and other share the same config, so one document shape can be read into either, and
    // clients can be checked against both.
    bar = base.addLocation("LcBar", config);
    other = base.addLocation("LcOther", config);
  }

  testing::LocationRig base;
  GHeroNode* hero = nullptr;
  GStaffNode* masseur = nullptr;
  GClientNode* a = nullptr;
  GClientNode* b = nullptr;
  GLocationNode* bar = nullptr;
  GLocationNode* other = nullptr;
};

// The position of each element's start tag in the text, in the order asked; -1 when missing.
std::vector<long> positions(const std::string& text, const std::vector<std::string>& tags) {
  // The search needs a space after the tag name, so looking for Color does not match
  // ColorMatchCounts. Only the first occurrence of each tag is reported.
  std::vector<long> found;
  for (const std::string& tag : tags) {
    const size_t at = text.find("<" + tag + " ");
    found.push_back(at == std::string::npos ? -1 : static_cast<long>(at));
  }
  return found;
}

TEST(LocationSaveTest, AnIdlePlaceWritesNoLinksAndAnEmptyActionResource) {
  SaveLevel level;
  // A fractional amount is set so the save can be seen writing it with six decimals, as 2.500000.
  level.bar->getStock()[0].amount = 2.5f;
  const std::string text = saved(level.bar);
  // With no clients, hero, staff or recharger, none of the four link elements may appear at all,
  // not even empty.
  for (const char* link : {"<Clients ", "<Hero ", "<Staff ", "<Recharger "}) {
    EXPECT_EQ(text.find(link), std::string::npos) << link;
  }
  EXPECT_NE(text.find("<Location Name=\"LcBar\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<ActionAnimationRes Value=\"\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<LocationType Value=\"LcBarKind\" />"), std::string::npos) << text;
  EXPECT_NE(
      text.find("<R Name=\"LcWater\" InitialAmount=\"2\" MaxAmount=\"4\" Amount=\"2.500000\" />"),
      std::string::npos)
      << text;
  // Each listed element must be present (not -1) and start after the one before it, which fixes
  // the order in which saveState writes them.
  const std::vector<long> order =
      positions(text, {"Color", "LocationState", "LocationStateTime", "ActionAnimationRes",
                       "ActionAnimationTime", "StaffRechargeTime", "SelfRechargeTime",
                       "LocationType", "R", "ColorMatchCounts"});
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_GT(order[i], order[i - 1]) << i;
    }
  }
  EXPECT_NE(text.find("</ProvidedResources>"), std::string::npos);
  // ColorMatchCounts must be written inside the Location element, before its end tag.
  EXPECT_GT(text.find("</Location>"), text.find("<ColorMatchCounts "));
}

TEST(LocationSaveTest, APlaceReadIntoAFreshLevelTakesBackItsClientsWorkersRechargeAndChain) {
  // The source level fills the bar with two clients, the hero, the masseur, a chain of matches of
  // color 2 and a running staff recharge, and then writes it.
  SaveLevel before;
  before.bar->addClient(before.a);
  before.bar->addClient(before.b);
  before.hero->setLocation(before.bar);
  before.masseur->setLocation(before.bar);
  // Setting the same color three times builds the match count of 3 that the fresh level reads back
  // below.
  for (int32_t i = 0; i < 3; ++i) before.bar->setColor(2);
  ASSERT_TRUE(before.bar->startStaffRecharge(before.masseur));
  // Ticking moves the recharge on, so the saved state and state time are not those at its start.
  testing::LocationRig::tick(before.bar, 5);
  ASSERT_EQ(before.bar->getState(), kLocationStaffRecharging);
  before.bar->getStock()[0].amount = 2.5f;
  const std::string text = saved(before.bar);
  EXPECT_NE(text.find("<Clients Value=\"LcA;LcB\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<Hero Value=\"Hero\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<Staff Value=\"Masseur\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<Recharger Value=\"Masseur\" />"), std::string::npos) << text;

  // A second, independent level: every name in the text must link to its nodes, not to those of
  // before.
  SaveLevel after;
  GLocationNode* bar = after.bar;
  // Clearing the log first lets the next check show that loadState raised no change event, while
  // the Recharging state was still played.
  after.base.log.changes.clear();
  read(bar, text);
  EXPECT_TRUE(after.base.log.changes.empty());  // the state comes back without an event
  EXPECT_TRUE(after.base.log.sawState("Recharging"));
  EXPECT_EQ(bar->getState(), kLocationStaffRecharging);
  EXPECT_EQ(bar->getStateTime(), 150);
  EXPECT_EQ(bar->getStaffPart(), 500);
  EXPECT_EQ(bar->getSelfPart(), 500);
  EXPECT_EQ(bar->getColor(), 2);
  EXPECT_EQ(bar->getColorMatchCount(), 3);
  ASSERT_EQ(bar->getStock().size(), 1u);
  EXPECT_EQ(bar->getStock()[0].amount, 2.0f);  // the fraction is lost

  EXPECT_EQ(clientsOf(bar), (std::vector<GClientNode*>{after.a, after.b}));
  // Clients come back in saved order, LcA then LcB. Every expected x,y differs from its mount
  // point by the same 200,300: client 10,-5 gives 210,295, hero 3,4 gives 203,304, and masseur x
  // -6 gives 194.
  for (GClientNode* client : {after.a, after.b}) {
    EXPECT_EQ(client->getLocation(), bar);
    EXPECT_EQ(client->getPosition().x, 210.0f);
    EXPECT_EQ(client->getPosition().y, 295.0f);
  }
  EXPECT_EQ(bar->getHero(), after.hero);
  EXPECT_EQ(after.hero->getLocation(), bar);
  EXPECT_EQ(after.hero->getPosition().x, 203.0f);
  EXPECT_EQ(after.hero->getPosition().y, 304.0f);
  EXPECT_EQ(after.hero->getPosition().z, 305.0f);
  EXPECT_EQ(bar->getStaff(), after.masseur);
  EXPECT_EQ(bar->getRecharger(), after.masseur);
  EXPECT_EQ(after.masseur->getLocation(), bar);
  EXPECT_EQ(after.masseur->getPosition().x, 194.0f);
  EXPECT_EQ(after.masseur->getPosition().z, 308.0f);

  // Written again, the document is the same but for the fraction the reading dropped.
  std::string expected = text;
  // "2.500000" is eight characters long, so the replace swaps exactly the saved amount. The rest
  // of the text must match byte for byte.
  expected.replace(expected.find("2.500000"), 8, "2.000000");
  EXPECT_EQ(saved(bar), expected);
}

TEST(LocationSaveTest, CountsAndTimesReadAtTheirLimitStayThereAsPlayGoesOn) {
  SaveLevel level;
  // A count of INT32_MAX is read as is. A further match of the same color must leave it at
  // INT32_MAX instead of wrapping it to a negative value.
  read(level.bar, R"(<Location Name="LcBar"><Color Value="2"/>
      <ColorMatchCounts Value="2147483647"/></Location>)");
  ASSERT_EQ(level.bar->getColorMatchCount(), INT32_MAX);
  level.bar->setColor(2);
  EXPECT_EQ(level.bar->getColorMatchCount(), INT32_MAX);

  // A recharge of two parts at the limit is far from over after a few ticks.
  read(level.other, R"(<Location Name="LcOther"><LocationState Value="5"/>
      <LocationStateTime Value="2147483000"/>
      <StaffRechargeTime Value="2147483647"/><SelfRechargeTime Value="2147483647"/>
      <ProvidedResources><R Name="LcWater" InitialAmount="2" MaxAmount="4" Amount="0"/>
      </ProvidedResources></Location>)");
  // State value 5 is read as self-recharging. Its state time is 647 below INT32_MAX and both parts
  // are at INT32_MAX, so three ticks must neither end the recharge nor wrap the time below its
  // start.
  ASSERT_EQ(level.other->getState(), kLocationSelfRecharging);
  testing::LocationRig::tick(level.other, 3);
  EXPECT_EQ(level.other->getState(), kLocationSelfRecharging);
  EXPECT_GT(level.other->getStateTime(), 2147483000);
}

TEST(LocationSaveTest, AClientThatAlreadyHasAPlaceIsSkipped) {
  SaveLevel level;
  // LcA appears twice in one list; the second entry is dropped because the client already has this
  // place.
  read(level.bar,
       "<Location Name=\"LcBar\"><Clients Value=\"LcA;LcA\" /><LocationState Value=\"1\" />"
       "</Location>");
  // LcA is skipped because the bar already holds it, and LcNobody names no client in the level, so
  // only LcB is added.
  read(level.other,
       "<Location Name=\"LcOther\"><Clients Value=\"LcA;LcB;LcNobody\" />"
       "<LocationState Value=\"1\" /></Location>");
  EXPECT_EQ(clientsOf(level.bar), (std::vector<GClientNode*>{level.a}));
  EXPECT_EQ(clientsOf(level.other), (std::vector<GClientNode*>{level.b}));
  EXPECT_EQ(level.a->getLocation(), level.bar);
  EXPECT_EQ(level.b->getLocation(), level.other);
  // So the place the client left empties as it should.
  level.a->enterLocation(nullptr);
  // Only the bar loses a client when a leaves, which shows that a was never added to other's list.
  EXPECT_EQ(level.bar->getClientCount(), 0);
  EXPECT_EQ(level.other->getClientCount(), 1);
}

TEST(LocationSaveTest, TheChainCountIsRestoredAndANeutralPlaceCountsOneOnceUsed) {
  struct Case {
    int32_t color;
    int32_t counts;
    int32_t chain;
  };
  // Each case is color, saved counts and expected chain. A colored place keeps its saved count
  // (4,5 gives 5; 3,1 gives 1). The neutral color 0 with any saved use gives 1 (0,5 gives 1), and
  // 0,0 stays 0.
  for (const Case& c : {Case{4, 5, 5}, Case{0, 5, 1}, Case{3, 1, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.color);
    SaveLevel level;
    read(level.bar, "<Location Name=\"LcBar\"><Color Value=\"" + std::to_string(c.color) +
                        "\" /><ColorMatchCounts Value=\"" + std::to_string(c.counts) +
                        "\" /></Location>");
    EXPECT_EQ(level.bar->getColor(), c.color);
    EXPECT_EQ(level.bar->getColorMatchCount(), c.chain);
  }
}

TEST(LocationSaveTest, APlaceNoClientWasEverPlacedOnWritesItsEmptyChainBack) {
  SaveLevel level;
  // LcQueue is added straight under the rig's appear node, not through addLocation, so no client
  // has ever been placed on it.
  GLocationNode* place = level.base.rig.add<GLocationNode>(level.base.rig.appear, "LcQueue");
  const std::string first = saved(place);
  // Its chain is written as 0. Reading that into a fresh level must give 0 back and write an
  // identical document.
  ASSERT_NE(first.find("<ColorMatchCounts Value=\"0\""), std::string::npos) << first;
  SaveLevel fresh;
  GLocationNode* again = fresh.base.rig.add<GLocationNode>(fresh.base.rig.appear, "LcQueue");
  read(again, first);
  EXPECT_EQ(again->getColorMatchCount(), 0);
  EXPECT_EQ(saved(again), first);
}

TEST(LocationSaveTest, OnlyTheHeroineIsTakenAsTheHeroAndMissingWorkersLeaveNoLink) {
  SaveLevel level;
  // Masseur names the masseur, not the heroine, so the Hero link is refused. Nobody matches no
  // staff, and the empty Recharger name links nothing.
  read(level.bar,
       "<Location Name=\"LcBar\"><Hero Value=\"Masseur\" /><Staff Value=\"Nobody\" />"
       "<Recharger Value=\"\" /></Location>");
  EXPECT_EQ(level.bar->getHero(), nullptr);
  EXPECT_EQ(level.bar->getStaff(), nullptr);
  EXPECT_EQ(level.bar->getRecharger(), nullptr);
  // The refused hero link must not move the masseur to the bar either.
  EXPECT_NE(level.masseur->getLocation(), level.bar);
}

TEST(LocationSaveTest, BrokenValuesAndUnknownElementsLeaveThePlaceSound) {
  SaveLevel level;
  // The text has an out-of-range state 99, an unknown Extra element nesting its own R, a Junk
  // element inside ProvidedResources and a sibling after Location. Loading must step over all of
  // them.
  read(level.bar,
       "<Location Name=\"LcBar\"><LocationState Value=\"99\" /><Extra><Deep><R Name=\"X\" />"
       "</Deep></Extra><ProvidedResources><Junk /><R Name=\"LcWater\" InitialAmount=\"1\" "
       "MaxAmount=\"3\" Amount=\"-7.9\" /></ProvidedResources></Location><After />");
  // State 99 is not a valid state, so the place falls back to ready.
  EXPECT_EQ(level.bar->getState(), kLocationReady);
  ASSERT_EQ(level.bar->getStock().size(), 1u);
  // The R nested in Extra is not taken as stock. Only LcWater is kept, with the maximum 3 from the
  // document.
  EXPECT_EQ(level.bar->getStock()[0].maximumAmount, 3);
  // -7.9 becomes -7.0, dropping the fraction toward zero just as 2.5 became 2.0.
  EXPECT_EQ(level.bar->getStock()[0].amount, -7.0f);
  // A Location element with no children leaves the state ready and keeps the single configured
  // stock entry.
  read(level.other, "<Location Name=\"LcOther\" />");
  EXPECT_EQ(level.other->getState(), kLocationReady);
  EXPECT_EQ(level.other->getStock().size(), 1u);
}

TEST(LocationSaveTest, QueuedVisitsReadBeforeThePlaceAreLinkedToIt) {
  SaveLevel level;
  // The hero's queue names both places before either place is read. Reading the bar afterwards
  // links the first visit to it, while LcOther, never read, stays null.
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(
      "<LocationsQueue><I Location=\"LcBar\" Order=\"2\" Resource=\"\" />"
      "<I Location=\"LcOther\" Order=\"3\" Resource=\"\" /></LocationsQueue>");
  level.hero->loadLocationsQueue(*reader);
  reader->release();
  ASSERT_EQ(level.hero->getVisits().size(), 2u);
  read(level.bar, "<Location Name=\"LcBar\"><LocationState Value=\"1\" /></Location>");
  EXPECT_EQ(level.hero->getVisits()[0].location, level.bar);
  EXPECT_EQ(level.hero->getVisits()[1].location, nullptr);
}

}  // namespace
}  // namespace plimova
