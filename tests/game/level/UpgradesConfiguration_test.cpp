/*
 * Tests of UpgradesConfiguration. It loads levels of upgrade steps from XML and groups the steps
 * that share a Name across levels into lines with running price totals. Each line's current step
 * is picked from the player level passed to loadOwned and from the Name;Type pairs stored in the
 * active profile. The fixture installs a ProfileDevice as the global device, so loadOwned can read
 * the profile, and current() reduces getSteps to a pair of step number and level. Each test loads
 * kUpgradesFile or a small inline document, then calls loadOwned before querying lines.
 */
#include "game/level/UpgradesConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using yvo::testing::readerOnFirstElement;


// A device whose profile manager holds one active player; global while it lives.
class ProfileDevice : public yvo::CYVODevice {
 public:
  // Creates one profile, "Ann", makes it active and installs the device globally so the code under
  // test reaches it. The destructor clears the global, so only one ProfileDevice should live at a
  // time.
  ProfileDevice() {
    profileManager_ = yvo::RefPointer<yvo::CProfileManager>::adopt(
        new yvo::CProfileManager(files_.get(), settings_.get()));
    profileManager_->addProfile(u"Ann");
    profileManager_->setActiveProfile(0);
    yvo::setGlobalDevice(this);
  }
  ~ProfileDevice() override { yvo::setGlobalDevice(nullptr); }

  // Stores text under key in the active profile. Tests use keys such as Level1Locations holding
  // Name;Type pairs separated by ';'.
  void own(const char* key, const char* text) {
    profileManager_->getActiveProfile()->setString(key, text);
  }

 private:
  // Member initialisers run before the constructor body, so the profile manager is given a files
  // manager that already exists.
  yvo::RefPointer<yvo::testing::FakeFilesManager> files_ =
      yvo::RefPointer<yvo::testing::FakeFilesManager>::adopt(new yvo::testing::FakeFilesManager());
};

class UpgradesConfigurationTest : public ::testing::Test {
 protected:
  void load(const std::string& text) {
    // The reader starts on the root element; load consumes it, then the test drops its own
    // reference.
    yvo::IXmlStreamReader* reader = readerOnFirstElement(text);
    upgrades->load(*reader);
    reader->release();
  }

  // Current step number and level of the line; -1, -1 when it has none.
  std::pair<int32_t, int32_t> current(const char* line) {
    UpgradeStep* step = nullptr;
    UpgradeStep* next = nullptr;
    // getSteps fails both for unknown lines and for lines without steps. The pair -1, -1 lets
    // assertions compare either case directly.
    if (!upgrades->getSteps(yvo::testing::nameId(line), step, next)) return {-1, -1};
    return {step->stepNumber, step->levelIndex};
  }

  ProfileDevice device;
  yvo::RefPointer<UpgradesConfiguration> upgrades =
      yvo::RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
};

// Three levels. DancePad1 is priced 0, 100, 250. Bar has no Type at level 1. Hero appears only in
// levels 1 and 2, with Required written "1" and then "true". Lights is free twice, then 50.
const char kUpgradesFile[] = R"(<?xml version="1.0"?>
<Upgrades>
  <Level Index="1">
    <Locations>
      <U Name="DancePad1" Type="DancePad1" Price="0"/>
      <U Name="Bar" Price="0"/>
    </Locations>
    <Staff><U Name="Hero" Type="Hero1" Price="0" Required="1" RecommendedLevel="2"/></Staff>
    <Env><U Name="Lights" Price="0"/></Env>
  </Level>
  <Level Index="2">
    <Locations>
      <U Name="DancePad1" Type="DancePad1Pro" Price="100"/>
      <U Name="Bar" Type="Bar1" Price="0"/>
    </Locations>
    <Staff><U Name="Hero" Type="Hero2" Price="0" Required="true"/></Staff>
    <Env><U Name="Lights" Type="Disco" Price="0"/></Env>
  </Level>
  <Level Index="3">
    <Locations><U Name="DancePad1" Type="DancePad1Gold" Price="250"/></Locations>
    <Env><U Name="Lights" Type="Laser" Price="50"/></Env>
  </Level>
</Upgrades>)";

TEST_F(UpgradesConfigurationTest, ReadsLevelsAndSteps) {
  load(kUpgradesFile);
  const auto& levels = upgrades->getLevels();
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].index, 1);
  ASSERT_EQ(levels[0].locations.size(), 2u);
  ASSERT_EQ(levels[0].staff.size(), 1u);
  ASSERT_EQ(levels[0].env.size(), 1u);
  const UpgradeStep& hero = *levels[0].staff[0];
  EXPECT_EQ(hero.levelIndex, 1);
  EXPECT_EQ(hero.name, yvo::testing::nameId("Hero"));
  EXPECT_EQ(hero.type, yvo::testing::nameId("Hero1"));
  EXPECT_TRUE(hero.required);
  EXPECT_EQ(hero.recommendedLevel, 2);
  const UpgradeStep& bar = *levels[0].locations[1];
  // A missing Type reads as -1, a missing Required as false and a missing RecommendedLevel as
  // 1000000.
  EXPECT_EQ(bar.type, -1);
  EXPECT_EQ(bar.price, 0);
  EXPECT_FALSE(bar.required);
  EXPECT_EQ(bar.recommendedLevel, 1000000);
  // Only the text "1" marks a step required.
  EXPECT_FALSE(levels[1].staff[0]->required);
  EXPECT_EQ(levels[2].locations[0]->price, 250);
  // Level 3 has no Staff group, so its staff list is empty.
  EXPECT_EQ(levels[2].staff.size(), 0u);
}

TEST_F(UpgradesConfigurationTest, LinesAddUpPricesAndNumberTheirSteps) {
  load(kUpgradesFile);
  // loadOwned builds the lines; the four names DancePad1, Bar, Hero and Lights give four lines.
  upgrades->loadOwned(1, "Level1");
  const auto& lines = upgrades->getLines();
  ASSERT_EQ(lines.size(), 4u);
  const UpgradeLine& pad = lines.find(yvo::testing::nameId("DancePad1"))->value;
  ASSERT_EQ(pad.steps.size(), 3u);
  // Totals add up prices along the line: 0, then 0 + 100 = 100, then 100 + 250 = 350.
  const int32_t totals[] = {0, 100, 350};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pad.steps[i]->totalPrice, totals[i]) << i;
    // The first step has a Type: counted from 1.
    EXPECT_EQ(pad.steps[i]->stepNumber, static_cast<int32_t>(i) + 1) << i;
  }
  // The first step of the bar has none: counted from 0.
  const UpgradeLine& bar = lines.find(yvo::testing::nameId("Bar"))->value;
  EXPECT_EQ(bar.steps[0]->stepNumber, 0);
  EXPECT_EQ(bar.steps[1]->stepNumber, 1);
  // Locations, staff and environment steps of a level are all added in file order.
  EXPECT_EQ(lines.find(yvo::testing::nameId("Lights"))->value.steps.size(), 3u);
}

TEST_F(UpgradesConfigurationTest, FreeUnlockedStepsAreTakenWithoutPurchases) {
  load(kUpgradesFile);
  upgrades->loadOwned(3, "Level3");
  // The third light is unlocked at level 3 but costs money.
  EXPECT_EQ(current("Lights"), std::make_pair(1, 2));
  // Hero2 is free and unlocked at level 2, so it is taken: step 2 of level 2.
  EXPECT_EQ(current("Hero"), std::make_pair(2, 2));
  // The pad's later steps cost 100 and 250, so it stays on step 1.
  EXPECT_EQ(current("DancePad1"), std::make_pair(1, 1));
  // Reloading at level 1 rebuilds the lines with only level-1 steps unlocked, so Lights falls back
  // to its untyped step 0.
  upgrades->loadOwned(1, "Level1");
  EXPECT_EQ(current("Lights"), std::make_pair(0, 1));
  EXPECT_EQ(current("Hero"), std::make_pair(1, 1));
}

TEST_F(UpgradesConfigurationTest, OwnedPairsOfTheProfileBecomeCurrent) {
  load(kUpgradesFile);
  // DancePad1 owns DancePad1Pro. The trailing Hero has no Type to pair with.
  device.own("Level1Locations", "DancePad1;DancePad1Pro;Hero");
  // Spaces around names and the empty piece after the last ';' are tolerated: Lights owns Laser.
  device.own("Level1Env", " Lights ; Laser ;");
  // This key's prefix differs from the one passed to loadOwned, so the pad ends on Pro, not Gold.
  device.own("Level2Locations", "DancePad1;DancePad1Gold");
  upgrades->loadOwned(1, "Level1");
  EXPECT_EQ(current("DancePad1"), std::make_pair(2, 2));
  EXPECT_EQ(current("Lights"), std::make_pair(2, 3));
  // The odd name left over changed nothing.
  EXPECT_EQ(current("Hero"), std::make_pair(1, 1));
  // 100 for the Pro pad plus 50 for the laser; the free current steps add nothing.
  EXPECT_EQ(upgrades->sumCurrentSteps(), 100 + 50);
}

TEST_F(UpgradesConfigurationTest, NoActivePlayerOwnsNothing) {
  load(kUpgradesFile);
  device.own("Level1Locations", "DancePad1;DancePad1Pro");
  // With the only profile removed there is no active profile, so the stored pair is ignored and
  // the pad stays on its free first step.
  device.getProfileManager()->removeProfile(0);
  upgrades->loadOwned(1, "Level1");
  EXPECT_EQ(current("DancePad1"), std::make_pair(1, 1));
}

TEST_F(UpgradesConfigurationTest, StepsOfALine) {
  load(kUpgradesFile);
  upgrades->loadOwned(1, "Level1");
  UpgradeStep* step = nullptr;
  UpgradeStep* next = nullptr;
  ASSERT_TRUE(upgrades->getSteps(yvo::testing::nameId("DancePad1"), step, next));
  EXPECT_EQ(step->type, yvo::testing::nameId("DancePad1"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->type, yvo::testing::nameId("DancePad1Pro"));

  // Gold becomes current. As the line's last step it has no next.
  upgrades->setCurrentStep(yvo::testing::nameId("DancePad1"), yvo::testing::nameId("DancePad1Gold"));
  ASSERT_TRUE(upgrades->getSteps(yvo::testing::nameId("DancePad1"), step, next));
  EXPECT_EQ(step->type, yvo::testing::nameId("DancePad1Gold"));
  EXPECT_EQ(next, nullptr);

  // An unknown line fails and sets both pointers to null.
  EXPECT_FALSE(upgrades->getSteps(yvo::testing::nameId("Jacuzzi"), step, next));
  EXPECT_EQ(step, nullptr);
  EXPECT_EQ(next, nullptr);
}

TEST_F(UpgradesConfigurationTest, SetCurrentStepByType) {
  load(kUpgradesFile);
  upgrades->loadOwned(3, "Level3");
  // "None" names the step without a Type.
  upgrades->setCurrentStep(yvo::testing::nameId("Lights"), yvo::testing::nameId("None"));
  EXPECT_EQ(current("Lights"), std::make_pair(0, 1));
  upgrades->setCurrentStep(yvo::testing::nameId("Lights"), yvo::testing::nameId("Laser"));
  EXPECT_EQ(current("Lights"), std::make_pair(2, 3));
  // A Type no step has changes nothing.
  upgrades->setCurrentStep(yvo::testing::nameId("Lights"), yvo::testing::nameId("Candles"));
  EXPECT_EQ(current("Lights"), std::make_pair(2, 3));
  // A missing line is created empty and stays without steps.
  upgrades->setCurrentStep(yvo::testing::nameId("Pool"), yvo::testing::nameId("Pool1"));
  // The four lines from the file plus the new, empty Pool line.
  EXPECT_EQ(upgrades->getLines().size(), 5u);
  UpgradeStep* step = nullptr;
  UpgradeStep* next = nullptr;
  EXPECT_FALSE(upgrades->getSteps(yvo::testing::nameId("Pool"), step, next));
  // The pad still on its free first step, the laser bought.
  EXPECT_EQ(upgrades->sumCurrentSteps(), 50);
}

TEST_F(UpgradesConfigurationTest, NewStepAvailableFromItsLevel) {
  load(kUpgradesFile);
  upgrades->loadOwned(1, "Level1");
  // At level 1 every line sits on its last step of level 1.
  EXPECT_FALSE(upgrades->hasNewStepAvailable(1));
  // Level 2 holds steps beyond the current ones, such as Disco for Lights.
  EXPECT_TRUE(upgrades->hasNewStepAvailable(2));
  upgrades->loadOwned(3, "Level3");
  // At level 3 the free Disco and Hero2 are taken; setting Gold by hand leaves only the laser.
  upgrades->setCurrentStep(yvo::testing::nameId("DancePad1"), yvo::testing::nameId("DancePad1Gold"));
  // Only the laser (level 3) is still ahead.
  EXPECT_FALSE(upgrades->hasNewStepAvailable(2));
  EXPECT_TRUE(upgrades->hasNewStepAvailable(3));
}

TEST_F(UpgradesConfigurationTest, ReloadKeepsLinesUsableUntilTheyAreRebuilt) {
  load(kUpgradesFile);
  upgrades->loadOwned(1, "Level1");
  // load replaces the level list, but the lines from the last loadOwned stay as they were.
  load("<Upgrades><Level Index=\"1\"><Env><U Name=\"Pool\"/></Env></Level></Upgrades>");
  EXPECT_EQ(upgrades->getLevels().size(), 1u);
  // The old lines refer to steps the level list no longer holds.
  UpgradeStep* step = nullptr;
  UpgradeStep* next = nullptr;
  ASSERT_TRUE(upgrades->getSteps(yvo::testing::nameId("DancePad1"), step, next));
  EXPECT_EQ(step->type, yvo::testing::nameId("DancePad1"));
  // Every current step of the old lines is a free first step, so the sum is 0.
  EXPECT_EQ(upgrades->sumCurrentSteps(), 0);
  // Rebuilding from the new levels drops DancePad1 and adds Pool.
  upgrades->loadOwned(1, "Level1");
  EXPECT_FALSE(upgrades->getSteps(yvo::testing::nameId("DancePad1"), step, next));
  EXPECT_TRUE(upgrades->getSteps(yvo::testing::nameId("Pool"), step, next));
}

TEST_F(UpgradesConfigurationTest, LaterGroupReplacesAndSelfClosingElementsAreEmpty) {
  load(R"(<Upgrades>
    <Level Index="4">
      <Locations><U Name="A" Price="1"/><U Name="B"/></Locations>
      <Locations><U Name="C" Price="3"/></Locations>
      <Staff/>
      <Env/>
      <Staff><U Name="D"/></Staff>
    </Level>
    <Level/>
    <Level Index="6"><Env><U Name="E" Price="2000000000"/></Env></Level>
    <Level Index="7"><Env><U Name="E" Price="2000000000"/></Env></Level>
  </Upgrades>)");
  const auto& levels = upgrades->getLevels();
  ASSERT_EQ(levels.size(), 4u);
  // The second Locations group replaces the first, so only C remains. Staff likewise ends with the
  // later group holding D.
  ASSERT_EQ(levels[0].locations.size(), 1u);
  EXPECT_EQ(levels[0].locations[0]->name, yvo::testing::nameId("C"));
  EXPECT_EQ(levels[0].staff.size(), 1u);
  // The self-closing Env leaves that list empty.
  EXPECT_EQ(levels[0].env.size(), 0u);
  // A Level without an Index gets 0.
  EXPECT_EQ(levels[1].index, 0);
  EXPECT_EQ(levels[2].index, 6);
  upgrades->loadOwned(7, "Level7");
  // Totals from the file stop at the int range instead of wrapping.
  const UpgradeLine& e = upgrades->getLines().find(yvo::testing::nameId("E"))->value;
  // 2000000000 + 2000000000 exceeds int32, and the total is clamped to 2147483647.
  EXPECT_EQ(e.steps[1]->totalPrice, 2147483647);
}

TEST_F(UpgradesConfigurationTest, SelfClosingRootHasNoLevels) {
  // Loading stops at the self-closing root, so the Level after it is not read.
  load("<Upgrades/><Level Index=\"1\"><Env><U Name=\"X\"/></Env></Level>");
  EXPECT_EQ(upgrades->getLevels().size(), 0u);
}

}  // namespace
}  // namespace plimova
