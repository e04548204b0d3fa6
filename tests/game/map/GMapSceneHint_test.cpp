/*
 * Drives the map scene's level hint by hand. Hover events go straight to the map's onEvent, and
 * OnUpdate gets exact millisecond steps. The tests check the 500 ms delay, the once-per-hover
 * appearance, the panel's texts and position, and that act buttons, other nodes and out-of-range
 * slots leave the hint alone. Appearances and disappearances are counted from the states the rig's
 * hint node has recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CEventNode.h"
#include "game/map/GMapScene.h"
#include "tests/game/map/MapSceneTestRig.h"

namespace plimova {
namespace {

// The map's update is called by hand, so the delay sees exactly the time given.
class GMapSceneHintTest : public testing::MapSceneTest {
 protected:
  // The map must not consume hover events, so every hover sent here is expected to return false
  // and keep propagating.
  void hoverIn(yvo::BaseNode* node) {
    yvo::CEventNodeHoverInNotify event(nullptr, node);
    EXPECT_FALSE(map->onEvent(&event));
  }
  void hoverOut(yvo::BaseNode* node) {
    yvo::CEventNodeHoverOutNotify event(node, nullptr);
    EXPECT_FALSE(map->onEvent(&event));
  }
  // Counts how often the hint was sent into its appear or disappear state, read from the states
  // the rig's hint node has logged.
  int32_t appearances() const { return countOf(hint()->states, "OnAppear"); }
  int32_t disappearances() const { return countOf(hint()->states, "OnDisappear"); }
};

TEST_F(GMapSceneHintTest, HoveringALevelShowsItsActNumberAndGoalsAfterHalfASecond) {
  startMapGame();
  // Level index 13 puts the map in act 1, since (13 - 1) / 11 = 1.
  player->setInt("MaxUnlockedLevelIndex", 40);
  player->setInt("LevelIndex", 13);
  // Button 3 of act 1 is level 11 + 3 + 1 = 15, whose configuration is entry 14, so these are the
  // goals the hint must show.
  LevelConfig* level = app_->getLevelConfigurations()->levels[14].get();
  level->targetMoney = 12500.9f;
  level->targetExpertMoney = 20000.0f;
  level->targetMasterMoney = 1234567.0f;
  ASSERT_NE(showMap(), nullptr);
  ASSERT_EQ(map->getCurrentAct(), 1u);

  hoverIn(levelButton(3));
  EXPECT_EQ(map->getHintDelayMs(), 500);
  EXPECT_EQ(map->getHoveredSlot(), 3);
  // 499 ms leave one millisecond of the 500 ms delay, so nothing shows until the next 1 ms step.
  map->OnUpdate(499);
  EXPECT_EQ(appearances(), 0);
  map->OnUpdate(1);
  EXPECT_EQ(appearances(), 1);
  // The pending slot is cleared to -1 once the hint appears.
  EXPECT_EQ(map->getHoveredSlot(), -1);
  EXPECT_EQ(hintText("ActText"), u"Act 2");
  EXPECT_EQ(hintText("LevelText"), u"Level 4");
  EXPECT_EQ(hintText("MoneyLabelText"), u"%Map_Goal%\n%Map_GoalEx%\n%Map_GoalMaster%");
  // Fractions are dropped, not rounded: 12500.9 reads $12,500, and thousands are separated by
  // commas.
  EXPECT_EQ(hintText("MoneyText"), u"$12,500\n$20,000\n$1,234,567");
  // The panel's origin is on the button's: the row at (100, 600), the fourth button 210 in.
  const yvo::Vector3d& position = hint()->getPosition();
  EXPECT_EQ(position.x, 310.0f);
  EXPECT_EQ(position.y, 600.0f);
  EXPECT_EQ(position.z, 7.0f);

  // The hint shows once per hover.
  map->OnUpdate(1000);
  EXPECT_EQ(appearances(), 1);
}

TEST_F(GMapSceneHintTest, LeavingBeforeTheDelayShowsNothing) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  hoverIn(levelButton(0));
  map->OnUpdate(300);
  hoverOut(levelButton(0));
  // Leaving cancels the pending delay, so the later updates have nothing to count down.
  EXPECT_EQ(map->getHintDelayMs(), 0);
  // A hidden panel is not asked to disappear.
  EXPECT_EQ(disappearances(), 0);
  map->OnUpdate(300);
  map->OnUpdate(1000);
  EXPECT_EQ(appearances(), 0);

  // A visible one is.
  hint()->setVisible(true);
  hoverOut(levelButton(0));
  EXPECT_EQ(disappearances(), 1);
}

TEST_F(GMapSceneHintTest, HoveringAnotherLevelRestartsTheDelayForIt) {
  startMapGame();
  player->setInt("MaxUnlockedLevelIndex", 9);
  ASSERT_NE(showMap(), nullptr);
  hoverIn(levelButton(3));
  map->OnUpdate(300);
  // Hovering button 5 after 300 ms restarts the full 500 ms: 300 + 199 still shows nothing, and
  // the next 1 ms does.
  hoverIn(levelButton(5));
  map->OnUpdate(300);
  map->OnUpdate(199);
  EXPECT_EQ(appearances(), 0);
  map->OnUpdate(1);
  EXPECT_EQ(appearances(), 1);
  EXPECT_EQ(hintText("LevelText"), u"Level 6");
  // Slot 5 sits 5 * 70 = 350 in from the row's x of 100.
  EXPECT_EQ(hint()->getPosition().x, 450.0f);
}

TEST_F(GMapSceneHintTest, AnAppearingPanelIsNotRestarted) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  hoverIn(levelButton(0));
  map->OnUpdate(500);
  // The panel takes button 1's texts while it is appearing, but its appear state is not run a
  // second time.
  hoverIn(levelButton(1));
  map->OnUpdate(500);
  EXPECT_EQ(appearances(), 1);
  EXPECT_EQ(hintText("LevelText"), u"Level 2");
}

TEST_F(GMapSceneHintTest, HoveringAnActButtonHighlightsItAndNeverTouchesTheHint) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  hint()->setVisible(true);
  hoverIn(actButton(2));
  EXPECT_EQ(actButton(2)->states, std::vector<std::string>{"HLOn"});
  EXPECT_EQ(map->getHintDelayMs(), 0);
  EXPECT_EQ(map->getHoveredSlot(), -1);
  hoverOut(actButton(2));
  EXPECT_EQ(actButton(2)->states, (std::vector<std::string>{"HLOn", "HLOff"}));
  map->OnUpdate(1000);
  EXPECT_EQ(appearances() + disappearances(), 0);

  // Nodes elsewhere in the scene do nothing either.
  hoverIn(sceneChild("Effects"));
  hoverOut(sceneChild("Effects"));
  hoverIn(levelRow()->findChildByName(nameOf("RowDecoration"), 1));
  EXPECT_EQ(map->getHoveredSlot(), -1);
  map->OnUpdate(1000);
  EXPECT_EQ(appearances() + disappearances(), 0);
}

TEST_F(GMapSceneHintTest, ALevelWithoutConfigurationShowsNoGoals) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  // showHint is called directly; the rig's default goals for level 3 read $1,000, $2,000 and
  // $3,000.
  map->showHint(2, 2);
  EXPECT_EQ(hintText("MoneyText"), u"$1,000\n$2,000\n$3,000");
  // Entry 3 holds level 4; with it null, the hint still names the level but leaves the goals
  // blank.
  app_->getLevelConfigurations()->levels[3] = nullptr;
  map->showHint(3, 3);
  EXPECT_EQ(hintText("LevelText"), u"Level 4");
  EXPECT_EQ(hintText("MoneyText"), u"");
  // With no configurations at all, the act and level texts are still set and the goals are empty.
  app_->getLevelConfigurations()->clear();
  map->showHint(2, 2);
  EXPECT_EQ(hintText("ActText"), u"Act 1");
  EXPECT_EQ(hintText("MoneyText"), u"");
}

TEST_F(GMapSceneHintTest, ASlotBeyondTheRowShowsNothing) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  // Slot 10 is past the row's ten buttons, so the panel is neither shown nor filled.
  map->showHint(10, 10);
  EXPECT_EQ(appearances() + disappearances(), 0);
  EXPECT_EQ(hintText("LevelText"), u"");
}

}  // namespace
}  // namespace plimova
