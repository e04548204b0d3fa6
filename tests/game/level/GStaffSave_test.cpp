/*
 * Checks how a staff worker writes its state as an XML element and reads it back, and how the
 * visits it reads get linked to their locations. staffWritten and staffReadInto wrap saveState and
 * loadState around the test XML writer and reader. staffHandNames turns hand ids into texts so
 * they can be compared. The save tests build a StaffRig with places and a heroine, queue visits
 * and tick before writing; the load tests check which elements are taken, skipped or ignored.
 * StaffLinkTest checks the order the level relies on: a worker is read before the locations its
 * queue names, because reading a location links the visits that name it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/files/CXmlStreamReader.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "tests/game/level/StaffTesting.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::RecordingHeroine;
using testing::StaffPlace;
using testing::StaffRig;

// Captures everything saveState writes, so tests can compare whole elements, tab indents and \r\n
// line ends included.
std::string staffWritten(GObjectNode* node) {
  return yvo::testing::writtenText([&](yvo::IXmlStreamWriter& w) { node->saveState(w); });
}

// Reads the element the text starts with into the object.
void staffReadInto(GObjectNode* node, const std::string& text) {
  // The reader starts on the text's first element and is released as soon as loadState returns, so
  // the node must take all it needs during that call.
  yvo::CXmlStreamReader* reader = yvo::testing::readerOnFirstElement(text);
  node->loadState(*reader);
  reader->release();
}

std::vector<std::string> staffHandNames(const GStaffNode* worker) {
  std::vector<std::string> names;
  // One text per hand, in hand order; the cases below expect an empty hand to come out as an empty
  // string.
  for (int32_t hand : worker->getHands()) names.push_back(testing::staffIdText(hand));
  return names;
}

TEST(StaffSaveTest, WritesStateTimeLocationQueueAndHands) {
  StaffRig club;
  StaffPlace* bar = club.addPlace("SvBar", 300, 0);
  StaffPlace* pad = club.addPlace("SvPad", 400, 0);
  RecordingHeroine* hero = club.addHeroine(0, 0);
  // A missing target (-1) is written as an empty Resource; the item action is written as Order 2
  // and the serve action as Order 1, the values the load test reads back.
  hero->queueLocation(bar, -1, kStaffActionItem);
  hero->queueLocation(pad, levelName("SvGuest"), kStaffActionServe);
  hero->getHands()[1] = levelName("Towel");
  // After three ticks the heroine is walking (state 2) with a state time of 60 and has SvBar as
  // her location, yet SvBar still heads the written queue; the first hand is empty, so the list
  // starts with the separator.
  StaffRig::tick(hero, 3);
  EXPECT_EQ(staffWritten(hero),
            "<Staff Name=\"Hero\" Type=\"Hero1\">\r\n"
            "\t<StaffState Value=\"2\" />\r\n"
            "\t<StaffStateTime Value=\"60\" />\r\n"
            "\t<Location Value=\"SvBar\" />\r\n"
            "\t<LocationsQueue>\r\n"
            "\t\t<I Location=\"SvBar\" Order=\"2\" Resource=\"\" />\r\n"
            "\t\t<I Location=\"SvPad\" Order=\"1\" Resource=\"SvGuest\" />\r\n"
            "\t</LocationsQueue>\r\n"
            "\t<CarriedResources Value=\";Towel\" />\r\n"
            "</Staff>\r\n");
}

// With nothing queued the state is 1 and no Location element is written at all. The queue is still
// written as an open and a close tag, and the two empty hands join to a lone semicolon.
TEST(StaffSaveTest, AnIdleWorkerWithoutPlaceWritesTwoEmptyHandsAsASemicolon) {
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  const std::string text = staffWritten(hero);
  EXPECT_EQ(text.find("<Location "), std::string::npos) << text;
  EXPECT_NE(text.find("<StaffState Value=\"1\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<LocationsQueue>\r\n\t</LocationsQueue>"), std::string::npos) << text;
  EXPECT_NE(text.find("<CarriedResources Value=\";\" />"), std::string::npos) << text;
}

// What a heroine with two hands holds after reading the list.
TEST(StaffSaveTest, CarriedResourcesFillExactlyTheHands) {
  // One row: the CarriedResources text, and the hand names expected after reading it.
  struct Case {
    const char* list;
    std::vector<std::string> hands;
  };
  const Case cases[] = {
      {";", {"", ""}},
      {"", {"", ""}},
      {"Water;", {"Water", ""}},
      {";Towel", {"", "Towel"}},
      {"Water;Towel", {"Water", "Towel"}},
      // Longer than the hands: cut to the carried icons.
      {"Water;Towel;Shake", {"Water", "Towel"}},
      // Shorter: the rest of the hands are empty.
      {"Shake", {"Shake", ""}},
  };
  for (const Case& row : cases) {
    StaffRig club;
    RecordingHeroine* hero = club.addHeroine();
    // Both hands start with Garbage, so a hand the list fails to overwrite would show up in the
    // result.
    hero->getHands()[0] = levelName("Garbage");
    hero->getHands()[1] = levelName("Garbage");
    staffReadInto(hero, std::string("<Staff Name=\"Hero\"><CarriedResources Value=\"") + row.list +
                            "\"/></Staff>");
    // The list is split at each semicolon and fills the hands in order: extra entries are dropped
    // and missing ones leave a hand empty, so both "" and ";" empty the two hands.
    EXPECT_EQ(staffHandNames(hero), row.hands) << row.list;
    // The icons stay one per hand, however long the list is.
    EXPECT_EQ(hero->getCarriedIcons().size(), 2u);
  }
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  // The three-entry list again, this time to check what the icons of the two kept entries started.
  staffReadInto(hero, "<Staff><CarriedResources Value=\"Water;Towel;Shake\"/></Staff>");
  // Each hand's icon last started the resource's name followed by IconN.
  EXPECT_EQ(club.icon(hero, 0)->started.back(), "WaterIconN");
  EXPECT_EQ(club.icon(hero, 1)->started.back(), "TowelIconN");
}

TEST(StaffSaveTest, ReadsStateTimeAndQueueAndSkipsWhatItDoesNotKnow) {
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  staffReadInto(hero, R"(<Staff Name="Hero" Type="Hero1">
      <Unknown><Deeper><StaffState Value="3"/></Deeper></Unknown>
      <StaffState Value="2"/><StaffStateTime Value="480"/><Location Value="SvBar"/>
      <LocationsQueue><I Location="SvBar" Order="2" Resource=""/><Other/>
        <I Location="SvPad" Order="1" Resource="SvGuest"></I></LocationsQueue>
      <CarriedResources Value="Water;"/></Staff><StaffState Value="0"/>)");
  EXPECT_EQ(hero->getStaffState(), kStaffWalking);
  EXPECT_EQ(hero->getStateTime(), 480);
  ASSERT_EQ(hero->getVisits().size(), 2u);
  const StaffVisit& first = hero->getVisits()[0];
  // Only the name is kept; the pointer stays null until the location itself is read (see
  // StaffLinkTest).
  EXPECT_EQ(first.location, nullptr);
  EXPECT_EQ(first.locationName, levelName("SvBar"));
  // An empty Resource reads back as the -1 target; Order 2 reads as the item action and Order 1 as
  // serve.
  EXPECT_EQ(first.target, -1);
  EXPECT_EQ(first.action, kStaffActionItem);
  const StaffVisit& second = hero->getVisits()[1];
  EXPECT_EQ(second.locationName, levelName("SvPad"));
  EXPECT_EQ(second.target, levelName("SvGuest"));
  EXPECT_EQ(second.action, kStaffActionServe);
  // The location is not read back from the worker's element.
  EXPECT_EQ(hero->getLocation(), nullptr);
  EXPECT_EQ(staffHandNames(hero), (std::vector<std::string>{"Water", ""}));
}

TEST(StaffSaveTest, AnEmptyQueueElementEmptiesTheQueueAndABadStateIsIgnored) {
  StaffRig club;
  StaffPlace* bar = club.addPlace("SvBar", 300, 0);
  RecordingHeroine* hero = club.addHeroine();
  hero->queueLocation(bar, -1, kStaffActionItem);
  // The queued visit has the heroine walking before the read. The empty LocationsQueue clears that
  // visit, while the out-of-range state 7 leaves the walking state as it was.
  staffReadInto(hero, R"(<Staff><StaffState Value="7"/><LocationsQueue/></Staff>)");
  EXPECT_TRUE(hero->getVisits().empty());
  EXPECT_EQ(hero->getStaffState(), kStaffWalking);
}

// The level reads the workers before the locations: each location's element links the visits
// that name it, and a worker read walking sets off again.
class StaffLinkTest : public ::testing::Test {
 protected:
  // The masseur the level adds from the staff type is its only worker. The table gets a staff
  // mount point and the bar none, and both places are bound to the level so that reading their
  // state can reach its staff.
  void SetUp() override {
    club_.rig.addQueuePlace("Masseur");
    club_.rig.bind();
    club_.rig.addStaffType<GStaffNode>("SvMasseur", "SvMasseurTemplate");
    club_.rig.level->setMasseur(levelName("SvMasseur"));
    ASSERT_EQ(club_.rig.level->getStaff().size(), 1u);
    masseur_ = club_.rig.level->getStaff()[0];
    table_ = club_.addPlace("SvTable", 200, 100);
    // The worker stands 30 to the right of the table, so the walk below starts its path at (200 +
    // 30, 100) = (230, 100).
    config_->staffMountPoint = yvo::Vector2d(30, 0);
    table_->setLocationConfig(config_.get());
    bar_ = club_.addPlace("SvBar2", 0, 300);
    table_->setLevelScene(club_.rig.level);
    bar_->setLevelScene(club_.rig.level);
  }

  // A walking worker (state 2) with two item visits, first to the table and then to the bar, with
  // no targets and empty hands.
  static constexpr const char* kWorker =
      R"(<Staff Name="Masseur" Type="SvMasseur"><StaffState Value="2"/>
         <LocationsQueue><I Location="SvTable" Order="2" Resource=""/>
           <I Location="SvBar2" Order="2" Resource=""/></LocationsQueue>
         <CarriedResources Value=""/></Staff>)";

  StaffRig club_;
  GStaffNode* masseur_ = nullptr;
  StaffPlace* table_ = nullptr;
  StaffPlace* bar_ = nullptr;
  // Owned by the fixture; the table is given only the raw pointer.
  yvo::RefPointer<LocationConfig> config_ =
      yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
};

TEST_F(StaffLinkTest, VisitsLinkToLocationsReadAfterThemAndAWalkingWorkerWalksOn) {
  // Worker first, as the level does: reading the table links the first visit, while the second
  // waits for the bar.
  staffReadInto(masseur_, kWorker);
  staffReadInto(table_, R"(<Location Name="SvTable"><LocationState Value="1"/></Location>)");
  ASSERT_EQ(masseur_->getVisits().size(), 2u);
  EXPECT_EQ(masseur_->getVisits()[0].location, table_);
  EXPECT_EQ(masseur_->getVisits()[1].location, nullptr);
  staffReadInto(bar_, R"(<Location Name="SvBar2"><LocationState Value="1"/></Location>)");
  EXPECT_EQ(masseur_->getVisits()[1].location, bar_);
  // With both visits linked, the worker sets off for the first one, the table, along a path that
  // begins at the table's mount point.
  masseur_->walkToNextLocation();
  EXPECT_EQ(masseur_->getStaffState(), kStaffWalking);
  EXPECT_EQ(masseur_->getLocation(), table_);
  ASSERT_GE(masseur_->getPath().size(), 2u);
  EXPECT_EQ(masseur_->getPath()[0].x, 230.0f);
  EXPECT_EQ(masseur_->getPath()[0].y, 100.0f);
}

TEST_F(StaffLinkTest, VisitsReadAfterTheirLocationsStayUnlinkedAndAreDropped) {
  // The table is read before the worker, so the first visit is never linked; the bar, read after
  // the worker, still links the second.
  staffReadInto(table_, R"(<Location Name="SvTable"><LocationState Value="1"/></Location>)");
  staffReadInto(masseur_, kWorker);
  staffReadInto(bar_, R"(<Location Name="SvBar2"><LocationState Value="1"/></Location>)");
  ASSERT_EQ(masseur_->getVisits().size(), 2u);
  EXPECT_EQ(masseur_->getVisits()[0].location, nullptr);
  // Written again, the visit keeps the place it names.
  EXPECT_NE(staffWritten(masseur_).find("<I Location=\"SvTable\" Order=\"2\""), std::string::npos);
  // Nowhere to go for the first: the worker sets off for the one it can reach.
  masseur_->walkToNextLocation();
  // The unlinked first visit was dropped, leaving the bar's. The path starts at the bar's y of
  // 300, since the bar has no staff mount point.
  ASSERT_EQ(masseur_->getVisits().size(), 1u);
  EXPECT_EQ(masseur_->getLocation(), bar_);
  EXPECT_EQ(masseur_->getPath()[0].y, 300.0f);
}

TEST_F(StaffLinkTest, WrittenAndReadBackTheElementIsTheSame) {
  // A serve visit with a target, an item visit without one, and then a 20 ms update give the
  // written element a state and a state time to carry over.
  masseur_->queueLocation(table_, levelName("SvGuest"), kStaffActionServe);
  masseur_->queueLocation(bar_, -1, kStaffActionItem);
  masseur_->OnUpdate(20);
  const std::string first = staffWritten(masseur_);
  // A second, separate level with the same masseur kind and place names, read in the level's
  // order: the worker, then its locations.
  StaffRig other;
  other.rig.addQueuePlace("Masseur");
  other.rig.bind();
  other.rig.addStaffType<GStaffNode>("SvMasseur", "SvMasseurTemplate");
  other.rig.level->setMasseur(levelName("SvMasseur"));
  GStaffNode* copy = other.rig.level->getStaff()[0];
  StaffPlace* table = other.addPlace("SvTable", 200, 100);
  StaffPlace* bar = other.addPlace("SvBar2", 0, 300);
  table->setLevelScene(other.rig.level);
  bar->setLevelScene(other.rig.level);
  staffReadInto(copy, first);
  staffReadInto(table, R"(<Location Name="SvTable"><LocationState Value="1"/></Location>)");
  staffReadInto(bar, R"(<Location Name="SvBar2"><LocationState Value="1"/></Location>)");
  // Restarts the walk that the read state describes, so the copy writes the same state, time,
  // queue and hands.
  copy->walkToNextLocation();
  const std::string second = staffWritten(copy);
  // The walk restarted from the state time read.
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace plimova
