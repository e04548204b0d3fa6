#include "game/level/GConverterNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/level/MachineTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::MachineRig;
using testing::nameText;
using testing::StateLog;

// Juice and Smoothie both convert from Orange; Juice comes first in the juicer's list.
const char* const kJuicerObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="Orange"/><ItemType Value="1"/></Resource>
  <Resource><Name Value="Apple"/><ItemType Value="1"/></Resource>
  <Resource><Name Value="Banana"/><ItemType Value="1"/></Resource>
  <Resource><Name Value="Smoothie"/><ItemType Value="1"/><ConvertsFrom Value="Orange"/></Resource>
  <Resource><Name Value="Juice"/><ItemType Value="1"/><ConvertsFrom Value="Orange"/></Resource>
  <Resource><Name Value="Cider"/><ItemType Value="1"/><ConvertsFrom Value="Apple"/></Resource>
  <Resource><Name Value="Water"/><ItemType Value="1"/></Resource>
  <Location><Name Value="Juicer"/>
    <ProvidedResources>
      <Resource Name="Juice" InitialAmount="0" MaxAmount="1"/>
      <Resource Name="Smoothie" InitialAmount="0" MaxAmount="2"/>
      <Resource Name="Cider" InitialAmount="0" MaxAmount="1"/>
    </ProvidedResources></Location>
  <Location><Name Value="Tap"/>
    <ProvidedResources><Resource Name="Water"/></ProvidedResources></Location>
</ObjectConfigurations>)";

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.loadObjects(kJuicerObjects);
    juicer_ = rig_.addMachine<GConverterNode>("Juicer", "Juicer", nullptr);
    look_ = rig_.add<StateLog>(juicer_, "Look");
    rig_.bind();
    juicer_->setLevelScene(rig_.level);
  }

  // The product made and ready, as the recharge leaves it.
  void finishProduct() {
    juicer_->getStock()[0].amount = static_cast<float>(juicer_->getStock()[0].maximumAmount);
    juicer_->setLocationState(kLocationReady);
  }

  MachineRig rig_;
  GConverterNode* juicer_ = nullptr;
  StateLog* look_ = nullptr;
};

TEST_F(ConverterTest, EveryDayStartsEmptyAndWaitingForAnItem) {
  EXPECT_EQ(juicer_->getState(), kLocationNeedsRecharge);
  EXPECT_TRUE(juicer_->getStock().empty());
  EXPECT_TRUE(juicer_->needsRecharge());

  // A product left from the day before is gone at the next start.
  ASSERT_TRUE(juicer_->takeItem(nullptr, rig_.resource("Apple")));
  juicer_->setLocationState(kLocationReady);
  juicer_->setLevelScene(rig_.level);
  EXPECT_EQ(juicer_->getState(), kLocationNeedsRecharge);
  EXPECT_TRUE(juicer_->getStock().empty());

  // Without a configuration the converter is left as it is.
  auto* bare = rig_.addMachine<GConverterNode>("Bare", nullptr, nullptr);
  bare->setLevelScene(rig_.level);
  EXPECT_EQ(bare->getState(), kLocationInactive);
}

TEST_F(ConverterTest, AcceptsOnlyItemsOneOfItsResourcesConvertsFrom) {
  struct Case {
    int32_t item;
    bool accepted;
  };
  const Case cases[] = {
      {levelName("Orange"), true},
      {levelName("Apple"), true},
      {levelName("Banana"), false},
      {levelName("Juice"), false},
      {-1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(juicer_->acceptsItem(c.item), c.accepted) << c.item;

  auto* tap = rig_.addMachine<GConverterNode>("Tap", "Tap", nullptr);
  tap->setLevelScene(rig_.level);
  EXPECT_FALSE(tap->acceptsItem(levelName("Orange")));
  EXPECT_FALSE(tap->acceptsItem(-1));
}

TEST_F(ConverterTest, TakingAnItemMakesTheFirstMatchingProductWithNothingMadeYet) {
  ASSERT_TRUE(juicer_->takeItem(nullptr, rig_.resource("Orange")));
  ASSERT_EQ(juicer_->getStock().size(), 1u);
  const LocationStockEntry& product = juicer_->getStock()[0];
  EXPECT_EQ(nameText(product.resource), "Juice");
  EXPECT_EQ(product.maximumAmount, 1);
  EXPECT_EQ(product.initialAmount, 0);
  EXPECT_EQ(product.amount, 0.0f);
  EXPECT_TRUE(juicer_->needsRecharge());

  // A second item replaces the product still waiting to be made.
  ASSERT_TRUE(juicer_->takeItem(nullptr, rig_.resource("Apple")));
  ASSERT_EQ(juicer_->getStock().size(), 1u);
  EXPECT_EQ(nameText(juicer_->getStock()[0].resource), "Cider");
}

TEST_F(ConverterTest, AnItemNothingConvertsFromLeavesItEmpty) {
  ASSERT_TRUE(juicer_->takeItem(nullptr, rig_.resource("Orange")));
  EXPECT_FALSE(juicer_->takeItem(nullptr, rig_.resource("Banana")));
  EXPECT_TRUE(juicer_->getStock().empty());
  EXPECT_FALSE(juicer_->takeItem(nullptr, nullptr));
  EXPECT_TRUE(juicer_->getStock().empty());
}

TEST_F(ConverterTest, AFinishedProductBlocksItemsUntilItIsTaken) {
  const int32_t orange = levelName("Orange");
  ASSERT_TRUE(juicer_->takeItem(nullptr, rig_.resource("Orange")));
  // Being made: the recharge runs and the converter takes nothing.
  juicer_->setLocationState(kLocationSelfRecharging);
  EXPECT_FALSE(juicer_->needsRecharge());
  EXPECT_FALSE(juicer_->acceptsItem(orange));

  finishProduct();
  EXPECT_FALSE(juicer_->needsRecharge());
  EXPECT_FALSE(juicer_->acceptsItem(orange));

  // Taken: empty again and waiting for the next item.
  juicer_->getStock()[0].amount = 0.0f;
  juicer_->setLocationState(kLocationNeedsRecharge);
  EXPECT_TRUE(juicer_->needsRecharge());
  EXPECT_TRUE(juicer_->acceptsItem(orange));
}

TEST_F(ConverterTest, HoldingNothingItNeedsARechargeInEveryState) {
  for (int32_t state : {kLocationReady, kLocationInUse, kLocationStaffRecharging,
                        kLocationSelfRecharging, kLocationResourceAction}) {
    juicer_->setLocationState(state);
    EXPECT_TRUE(juicer_->needsRecharge()) << state;
  }
}

TEST_F(ConverterTest, RechargeAnimationsAreNamedAfterTheProduct) {
  // What the location showed as the day began is its own.
  look_->started.clear();
  juicer_->playRechargingAnimation();
  juicer_->playRechargedAnimation();
  EXPECT_TRUE(look_->started.empty());

  ASSERT_TRUE(juicer_->takeItem(nullptr, rig_.resource("Orange")));
  juicer_->playRechargingAnimation();
  EXPECT_EQ(look_->lastStarted(), "RechargingJuice");
  juicer_->playRechargedAnimation();
  EXPECT_EQ(look_->lastStarted(), "RechargeEndedJuice");
}

TEST_F(ConverterTest, ANewDayShowsTheEmptyMachinesCapacity) {
  // A first product that would start with one made: the emptied stock must show, not that one.
  LocationConfig* config = juicer_->getLocationConfig();
  config->providedResources[0].initialAmount = 1;
  look_->started.clear();
  juicer_->setLevelScene(rig_.level);
  ASSERT_TRUE(juicer_->getStock().empty());
  EXPECT_EQ(look_->lastStarted(), "WantRecharge");
  EXPECT_NE(std::find(look_->started.begin(), look_->started.end(), "Capacity1"),
            look_->started.end());
  EXPECT_EQ(std::find(look_->started.begin(), look_->started.end(), "Capacity0") -
                std::find(look_->started.begin(), look_->started.end(), "Capacity1"),
            1);
}

// The juicer with recharge times, the heroine at (0, 0) serving by hand.
class ConverterHeroineTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    juicer_->getLocationConfig()->staffRechargeTime = 60;
    juicer_->getLocationConfig()->selfRechargeTime = 90;
    hero_ = testing::addTwoHandedHero(rig_);
    ASSERT_NE(hero_, nullptr);
    ASSERT_EQ(hero_->getHands().size(), 2u);
  }
  void tickJuicer(int32_t count) {
    for (int32_t i = 0; i < count; ++i) juicer_->OnUpdate(30);
  }
  // A click on the juicer sends her; she walks there and acts.
  void sendHeroine() {
    EXPECT_TRUE(rig_.click(juicer_));
    testing::walkHeroineOut(hero_);
  }

  GHeroNode* hero_ = nullptr;
};

TEST_F(ConverterHeroineTest, SheBringsAnItemAndTakesTheProductOnceMade) {
  hero_->getHands()[0] = levelName("Orange");
  sendHeroine();
  // The item is in the machine, the product being made while she works its part.
  EXPECT_EQ(testing::handNames(hero_), (std::vector<std::string>{"-", "-"}));
  ASSERT_EQ(juicer_->getStock().size(), 1u);
  EXPECT_EQ(nameText(juicer_->getStock()[0].resource), "Juice");
  EXPECT_EQ(juicer_->getState(), kLocationStaffRecharging);
  EXPECT_EQ(juicer_->getRecharger(), hero_);
  EXPECT_EQ(look_->lastStarted(), "RechargingJuice");
  EXPECT_EQ(hero_->getStaffState(), kStaffWorking);
  EXPECT_FALSE(juicer_->acceptsItem(levelName("Apple")));

  tickJuicer(2);  // her 60 ms
  EXPECT_EQ(hero_->getStaffState(), kStaffIdle);
  EXPECT_TRUE(hero_->getVisits().empty());
  EXPECT_EQ(juicer_->getState(), kLocationSelfRecharging);
  tickJuicer(3);  // the machine's 90 ms
  EXPECT_EQ(juicer_->getState(), kLocationReady);
  EXPECT_EQ(juicer_->getStock()[0].amount, 1.0f);
  EXPECT_NE(std::find(look_->started.begin(), look_->started.end(), "RechargeEndedJuice"),
            look_->started.end());

  sendHeroine();
  EXPECT_EQ(testing::handNames(hero_), (std::vector<std::string>{"Juice", "-"}));
  // Taken: empty and waiting for the next item.
  EXPECT_EQ(juicer_->getState(), kLocationNeedsRecharge);
  EXPECT_EQ(juicer_->getStock()[0].amount, 0.0f);
  EXPECT_TRUE(juicer_->acceptsItem(levelName("Orange")));
}

TEST_F(ConverterHeroineTest, WithTheNextItemInHandSheSwapsItForTheReadyProduct) {
  hero_->getHands()[1] = levelName("Orange");
  sendHeroine();
  tickJuicer(5);
  ASSERT_EQ(juicer_->getState(), kLocationReady);
  hero_->getHands()[0] = levelName("Water");
  hero_->getHands()[1] = levelName("Orange");
  sendHeroine();
  // The product lands in the hand that held the item; the next product is on its way.
  EXPECT_EQ(testing::handNames(hero_), (std::vector<std::string>{"Water", "Juice"}));
  ASSERT_EQ(juicer_->getStock().size(), 1u);
  EXPECT_EQ(juicer_->getStock()[0].amount, 0.0f);
  EXPECT_EQ(juicer_->getState(), kLocationStaffRecharging);
  EXPECT_EQ(hero_->getStaffState(), kStaffWorking);
}

TEST_F(ConverterHeroineTest, WithoutStaffTimeATakenProductIsNotMadeAgainFromNothing) {
  juicer_->getLocationConfig()->staffRechargeTime = 0;
  // Nor does the day start making the first product of the list.
  look_->started.clear();
  juicer_->setLevelScene(rig_.level);
  EXPECT_EQ(juicer_->getState(), kLocationNeedsRecharge);
  EXPECT_EQ(std::find(look_->started.begin(), look_->started.end(), "RechargingJuice"),
            look_->started.end());

  hero_->getHands()[0] = levelName("Orange");
  sendHeroine();
  EXPECT_EQ(juicer_->getState(), kLocationStaffRecharging);
  tickJuicer(5);
  ASSERT_EQ(juicer_->getState(), kLocationReady);
  EXPECT_EQ(hero_->getStaffState(), kStaffIdle);
  sendHeroine();
  EXPECT_EQ(testing::handNames(hero_), (std::vector<std::string>{"Juice", "-"}));
  tickJuicer(10);
  EXPECT_EQ(juicer_->getState(), kLocationNeedsRecharge);
  EXPECT_EQ(juicer_->getStock()[0].amount, 0.0f);
  // An item brought still starts it at once.
  hero_->getHands()[1] = levelName("Apple");
  sendHeroine();
  EXPECT_EQ(nameText(juicer_->getStock()[0].resource), "Cider");
  EXPECT_EQ(juicer_->getState(), kLocationStaffRecharging);
}

}  // namespace
}  // namespace plimova
