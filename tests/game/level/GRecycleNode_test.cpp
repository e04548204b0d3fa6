/*
 * Tests the recycle bin location: once configured it is ready all day and takes any item. It books
 * the item's recycle penalty as a money text posted to the level's parent, plays a sound for each
 * item, and steps through three fill states by the thrown count. The fixture loads kBinObjects and
 * adds the bin with a StateLog child named Look. It then binds the rig and starts the day with
 * setLevelScene. moneyTexts picks the money texts out of everything the manager has posted.
 */
#include "game/level/GRecycleNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/GEvent.h"
#include "tests/game/level/MachineTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::MachineRig;
using testing::StateLog;

// Garbage carries a recycle penalty of 5 and Towel none, so one item books money and the other
// only fills the bin.
const char* const kBinObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="Garbage"/><ItemType Value="1"/><RecycleMoneyPenalty Value="5"/></Resource>
  <Resource><Name Value="Towel"/><ItemType Value="1"/></Resource>
  <Location><Name Value="Bin"/></Location>
</ObjectConfigurations>)";

class RecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.loadObjects(kBinObjects);
    bin_ = rig_.addMachine<GRecycleNode>("Bin", "Bin", nullptr, 300.0f, 200.0f);
    look_ = rig_.add<StateLog>(bin_, "Look");
    rig_.bind();
    bin_->setLevelScene(rig_.level);
  }

  // The money texts the level sent to its parent.
  std::vector<GEventMoneyText*> moneyTexts() const {
    std::vector<GEventMoneyText*> texts;
    for (const auto& event : rig_.manager.posted) {
      // kind_cast yields null for other posted events, which are skipped.
      if (auto* text = yvo::kind_cast<GEventMoneyText>(event.get())) texts.push_back(text);
    }
    return texts;
  }

  MachineRig rig_;
  GRecycleNode* bin_ = nullptr;
  StateLog* look_ = nullptr;
};

TEST_F(RecycleTest, IsReadyAllDayWithAnEmptyLook) {
  EXPECT_EQ(bin_->getState(), kLocationReady);
  // The location shows its own states as it binds; of the fill states only the empty one.
  std::vector<std::string> fill;
  for (const std::string& state : look_->started) {
    if (state.rfind("Trash", 0) == 0) fill.push_back(state);
  }
  EXPECT_EQ(fill, (std::vector<std::string>{"TrashOff"}));
  EXPECT_EQ(look_->lastStarted(), "TrashOff");

  // A bin added with no config name stays inactive after its day starts.
  auto* bare = rig_.addMachine<GRecycleNode>("Bare", nullptr, nullptr);
  bare->setLevelScene(rig_.level);
  EXPECT_EQ(bare->getState(), kLocationInactive);
}

TEST_F(RecycleTest, AcceptsEveryItemButNoItem) {
  EXPECT_TRUE(bin_->acceptsItem(levelName("Garbage")));
  EXPECT_TRUE(bin_->acceptsItem(levelName("Towel")));
  EXPECT_TRUE(bin_->acceptsItem(levelName("NeverConfigured")));
  // Any name id is accepted, even one never configured. Only -1, meaning no item, is refused.
  EXPECT_FALSE(bin_->acceptsItem(-1));
}

TEST_F(RecycleTest, AThrownItemBooksItsPenaltyInTheRecycleSlotBesideTheBin) {
  ASSERT_TRUE(bin_->takeItem(nullptr, rig_.resource("Garbage")));
  const std::vector<GEventMoneyText*> texts = moneyTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->amount, -5.0f);
  EXPECT_EQ(texts[0]->moneySlot, kMoneyRecycle);
  // The text sits at the bin's 300,200 moved by +10 in x and -50 in y.
  EXPECT_EQ(texts[0]->position.x, 310.0f);
  EXPECT_EQ(texts[0]->position.y, 150.0f);
  EXPECT_EQ(texts[0]->text, yvo::WString(u" "));
  EXPECT_EQ(rig_.sounds.starts("Trash"), 1);

  // Credited as the game-play scene credits a money text.
  rig_.level->addDelayedMoney(texts[0]->moneySlot, static_cast<int32_t>(texts[0]->amount), 0);
  // Crediting the text's slot and whole amount to the level makes the recycle money -5.
  EXPECT_EQ(rig_.level->getRealMoney(kMoneyRecycle), -5.0f);
}

TEST_F(RecycleTest, AnItemWithoutPenaltyIsTakenAndBooksNothing) {
  ASSERT_TRUE(bin_->takeItem(nullptr, rig_.resource("Towel")));
  EXPECT_TRUE(moneyTexts().empty());
  EXPECT_EQ(bin_->getThrownCount(), 1);
  EXPECT_EQ(look_->lastStarted(), "Trash1");
}

TEST_F(RecycleTest, ThrownItemsCycleTheFillStatesAndEachOneSounds) {
  std::vector<std::string> fills;
  for (int32_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(bin_->takeItem(nullptr, rig_.resource("Garbage")));
    fills.push_back(look_->lastStarted());
  }
  // The fill state follows the thrown count modulo 3: counts 1, 2, 3 and 4 give Trash1, Trash2,
  // Trash0 and Trash1.
  EXPECT_EQ(fills, (std::vector<std::string>{"Trash1", "Trash2", "Trash0", "Trash1"}));
  // Played again while the earlier ones still sound.
  EXPECT_EQ(rig_.sounds.starts("Trash"), 4);

  // The count is kept over the start of the next day.
  bin_->setLevelScene(rig_.level);
  // setLevelScene starts a new day but keeps the count, so the fifth item gives 5 mod 3, which is
  // Trash2.
  ASSERT_TRUE(bin_->takeItem(nullptr, rig_.resource("Garbage")));
  EXPECT_EQ(bin_->getThrownCount(), 5);
  EXPECT_EQ(look_->lastStarted(), "Trash2");
}

TEST_F(RecycleTest, NoItemIsNotTaken) {
  EXPECT_FALSE(bin_->takeItem(nullptr, nullptr));
  EXPECT_EQ(bin_->getThrownCount(), 0);
  EXPECT_TRUE(moneyTexts().empty());
  EXPECT_EQ(rig_.sounds.starts("Trash"), 0);
}

TEST_F(RecycleTest, TheHeroineThrowsHerGarbageInFirst) {
  GHeroNode* hero = testing::addTwoHandedHero(rig_);
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->getHands().size(), 2u);
  // Towel is in the first hand and Garbage in the second. After the visit only the second hand is
  // empty, so the Garbage went in and the Towel stayed, though the bin accepts it too.
  hero->getHands()[0] = levelName("Towel");
  hero->getHands()[1] = levelName("Garbage");
  // The bin takes any item: a click sends her there to hand one over.
  EXPECT_TRUE(rig_.click(bin_));
  ASSERT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(hero->getVisits()[0].action, kStaffActionItem);
  testing::walkHeroineOut(hero);
  EXPECT_EQ(testing::handNames(hero), (std::vector<std::string>{"Towel", "-"}));
  EXPECT_TRUE(hero->getVisits().empty());
  EXPECT_EQ(bin_->getThrownCount(), 1);
  EXPECT_EQ(look_->lastStarted(), "Trash1");
  const std::vector<GEventMoneyText*> texts = moneyTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->amount, -5.0f);
  EXPECT_EQ(texts[0]->moneySlot, kMoneyRecycle);
  EXPECT_EQ(bin_->getState(), kLocationReady);
}

}  // namespace
}  // namespace plimova
