/*
 * Tests the play scene's on-screen panel. It covers the level and goal texts, the money text
 * rounded to whole dollars with the current thousands delimiter, and the rank star bar whose range
 * follows the stars earned. It also covers medal pop-ups in the pop-ups layer with their cues, the
 * game menu's states, and the day clock's arrow and ellipse. Most tests start through
 * startPlaying, which shows the play scene and closes the briefing above it. setMoney and stars
 * drive the scene as the level would, by calling OnMoneyChanged and by sending a stars event
 * straight to onEvent. With the default setup the goals run 1000, 2000 and 3000.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/files/CXmlStreamReader.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GAchievements.h"
#include "game/level/GEvent.h"
#include "game/play/GGamePlayScene.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "game/widgets/GTwoSpritesProgressBarNode.h"
#include "game/widgets/ThousandsDelimiter.h"
#include "tests/game/play/PlaySceneTestRig.h"

namespace plimova {
namespace {

using testing::play::LevelSetup;
using testing::play::nameOf;
using testing::play::PlaySceneTest;

class GGamePlaySceneHudTest : public PlaySceneTest {
 protected:
  // The play scene shown over its level with the briefing closed.
  void startPlaying(const LevelSetup& setup = LevelSetup()) {
    // ASSERT_EQ in a void helper ends only the helper, not the calling test.
    startPlay(setup);
    closeTop();
    ASSERT_EQ(top(), play_.get());
  }

  // Real money of the level's boost slot, with the counter caught up.
  void setMoney(float amount) {
    level_->addMoney(amount, kMoneyBoost, yvo::Vector3d(), yvo::WString());
    level_->updateMoneyCounter(1000000);
    play_->OnMoneyChanged(nullptr);
  }

  void stars(int32_t count) {
    GEventStarsChanged event(count);
    // The scene is expected to report the event as handled.
    EXPECT_TRUE(play_->onEvent(&event));
  }

  // The pop-ups under "PopupsLayer", by node name.
  std::vector<std::string> popups() const {
    std::vector<std::string> names;
    yvo::BaseNode* layer = play_->getPopupsLayer();
    // Names are kept in child order, so the tests can see which pop-up came last.
    for (uint32_t i = 0; i < layer->getChildCount(); ++i) {
      names.push_back(yvo::NameRegistry::getName(layer->getChild(i)->getName()).c_str());
    }
    return names;
  }

  std::u16string text(yvo::TextNode* node) const { return std::u16string(node->getText().c_str()); }
};

TEST_F(GGamePlaySceneHudTest, TheGoalsShowTheLevelAndTheFirstTarget) {
  LevelSetup setup;
  setup.settingIndex = 3;
  setup.levelIndex = 25;
  setup.targetMoney = 12345.5f;
  startPlaying(setup);
  EXPECT_EQ(text(play_->getLevelText()), u"3.3");
  EXPECT_EQ(text(play_->getGoalLabel()), u"%Game_Goal%");
  // 12345.5 is shown rounded to $12,346.
  EXPECT_EQ(text(play_->getGoalText()), u"$12,346");
  // The star bar runs from 0 up to the first target.
  EXPECT_EQ(play_->getRankStarNode()->getMaxValue(), 12345.5f);
  EXPECT_EQ(play_->getRankStarNode()->getMinValue(), 0.0f);
}

TEST_F(GGamePlaySceneHudTest, MoneyIsShownRoundedWithTheDelimiter) {
  startPlaying();
  setMoney(12499.0f);
  EXPECT_EQ(text(play_->getMoneyText()), u"$12,499");
  EXPECT_EQ(play_->getRankStarNode()->getValue(), 1000.0f);  // clamped by the bar
  // The delimiter is read when the text is made. It is switched to a space for one refresh, then
  // restored for the checks below, which still expect commas.
  setThousandsDelimiter(u' ');
  play_->OnMoneyChanged(nullptr);
  setThousandsDelimiter(u',');
  EXPECT_EQ(text(play_->getMoneyText()), u"$12 499");
  // Half a dollar rounds up: 2.5 shows as $3.
  EXPECT_EQ(GGamePlayScene::formatMoney(2.5f), u"$3");
  EXPECT_EQ(GGamePlayScene::formatMoney(1234567.0f), u"$1,234,567");
}

TEST_F(GGamePlaySceneHudTest, ANegativeTotalIsShownAsZero) {
  startPlaying();
  // −5 in the recycle slot makes a negative total, which the text shows as $0.
  level_->addMoney(-5.0f, kMoneyRecycle, yvo::Vector3d(), yvo::WString());
  level_->updateMoneyCounter(1000000);
  play_->OnMoneyChanged(nullptr);
  EXPECT_EQ(text(play_->getMoneyText()), u"$0");
}

TEST_F(GGamePlaySceneHudTest, MoneyCountsTheMoneyAwards) {
  startPlaying();
  GAchievements* achievements = app_->getAchievements();
  setMoney(12600.0f);
  EXPECT_GT(achievements->getProgress(9), 0);
  EXPECT_GT(achievements->getProgress(10), 0);
  EXPECT_EQ(achievements->getProgress(11), 0);
}

TEST_F(GGamePlaySceneHudTest, WithoutALevelTheMoneyChangeDoesNothing) {
  startGame();
  // Without setLevel the scene has no level, so the money event leaves the text as it was, yet it
  // is still reported handled.
  ASSERT_NE(loadPlayScene(), nullptr);
  play_->getMoneyText()->setText(u"kept");
  GEventMoneyChanged event;
  EXPECT_TRUE(play_->onEvent(&event));
  EXPECT_EQ(text(play_->getMoneyText()), u"kept");
}

TEST_F(GGamePlaySceneHudTest, EachStarMovesTheGoalOnAndPopsItsMedal) {
  startPlaying();
  struct Case {
    int32_t stars;
    const char16_t* label;
    const char16_t* goal;
    float min, max;
    const char* panel;
    const char* popup;
    const char* cue;
  };
  // Each star moves the goal to the next target and the bar to the span between the reached target
  // and the next one: one star gives 1000 to 2000 and $2,000. After the third star there is no
  // next target, so the goal stays at $3,000 with the bar at 2000 to 3000. The cases run in order
  // on one scene, each adding one star.
  const Case cases[] = {
      {1, u"%Game_GoalExpert%", u"$2,000", 1000.0f, 2000.0f, "Silver", "GoalText", "Goal1"},
      {2, u"%Game_GoalMaster%", u"$3,000", 2000.0f, 3000.0f, "Gold", "ExpertText", "Goal2"},
      {3, u"%Game_GoalMaster%", u"$3,000", 2000.0f, 3000.0f, "Gold", "MasterText", "Goal3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    forgetCues();
    stars(c.stars);
    EXPECT_EQ(text(play_->getGoalLabel()), c.label);
    EXPECT_EQ(text(play_->getGoalText()), c.goal);
    EXPECT_EQ(play_->getRankStarNode()->getMinValue(), c.min);
    EXPECT_EQ(play_->getRankStarNode()->getMaxValue(), c.max);
    EXPECT_EQ(probe(play_->getGameMenu())->states.back(), c.panel);
    EXPECT_EQ(cueStarts(c.cue), 1);
    // The newest medal's pop-up takes the place of the one before.
    ASSERT_EQ(popups(), std::vector<std::string>{c.popup});
    yvo::BaseNode* popup = play_->getPopupsLayer()->getChild(0);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getPosition(), yvo::Vector3d(512.0f, 384.0f, 2000.0f));
  }
}

TEST_F(GGamePlaySceneHudTest, ALargePaymentJumpsStraightToTheSecondMedal) {
  startPlaying();
  // Two stars at once play only the second medal's cue and show only its pop-up.
  stars(2);
  EXPECT_EQ(popups(), std::vector<std::string>{"ExpertText"});
  EXPECT_EQ(cueStarts("Goal1"), 0);
  EXPECT_EQ(cueStarts("Goal2"), 1);
  EXPECT_EQ(text(play_->getGoalText()), u"$3,000");
  EXPECT_EQ(play_->getRankStarNode()->getMinValue(), 2000.0f);
}

TEST_F(GGamePlaySceneHudTest, LosingAStarMovesTheGoalBack) {
  startPlaying();
  stars(2);
  // Going down plays the cue of the medal reached and shows its pop-up.
  stars(1);
  EXPECT_EQ(text(play_->getGoalLabel()), u"%Game_GoalExpert%");
  EXPECT_EQ(text(play_->getGoalText()), u"$2,000");
  EXPECT_EQ(cueStarts("Goal1"), 1);
  EXPECT_EQ(popups(), std::vector<std::string>{"GoalText"});
  // Back to no medal: the first goal, no pop-up.
  stars(0);
  EXPECT_EQ(text(play_->getGoalLabel()), u"%Game_Goal%");
  EXPECT_EQ(text(play_->getGoalText()), u"$1,000");
  EXPECT_EQ(probe(play_->getGameMenu())->states.back(), "Bronze");
  // No new pop-up is added at zero stars, so the last one stays.
  EXPECT_EQ(popups(), std::vector<std::string>{"GoalText"});
}

TEST_F(GGamePlaySceneHudTest, AMedalPopupLeavesTheFlyingCoinsAlone) {
  startPlaying();
  yvo::BaseNode* layer = play_->getPopupsLayer();
  // This node stands for the flying coins. Medal pop-ups replace one another, but this node stays
  // first in the layer.
  auto* coins = new yvo::BaseNode(yvo::NodeCreationContext(), layer, layer->getSceneManager());
  coins->setName(yvo::NameRegistry::intern(yvo::String("MoneySpawnerEffect")));
  coins->release();
  stars(1);
  stars(2);
  EXPECT_EQ(popups(), (std::vector<std::string>{"MoneySpawnerEffect", "ExpertText"}));
}

TEST_F(GGamePlaySceneHudTest, AMissingPopupTemplateStillPlaysTheCue) {
  startPlaying();
  // Without the card manager's templates no pop-up can be made, yet the cue still plays.
  app_->getUiSceneManager()->setTemplateCollection(nullptr);
  stars(1);
  EXPECT_EQ(cueStarts("Goal1"), 1);
  EXPECT_TRUE(popups().empty());
}

TEST_F(GGamePlaySceneHudTest, DelayedMoneyMakesThePanelShine) {
  startPlaying();
  GEventDelayedMoneyCredited event;
  EXPECT_TRUE(play_->onEvent(&event));
  EXPECT_EQ(probe(play_->getGameMenu())->states.back(), "Shine");
}

TEST_F(GGamePlaySceneHudTest, TheClockFollowsTheDay) {
  LevelSetup setup;
  // A levelTime of 4 gives a day of 4000 ms, and the arrow turns elapsed / 4000 × 360 degrees:
  // 1000 ms gives 90 and 10 ms gives 0.9. The ellipse's first angle is that turn cut to an integer
  // (0.9 gives 0, 359.91 gives 359).
  setup.levelTime = 4;
  startPlaying(setup);
  struct Case {
    int32_t elapsed;
    float rotation;
    int32_t angle1;
  };
  const Case cases[] = {{1000, 90.0f, 90},
                        {10, 0.9f, 0},
                        {3999, 359.91f, 359},
                        {4000, 360.0f, 360},
                        {9000, 360.0f, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // The day's clock as a saved level gives it.
    yvo::CXmlStreamReader* reader = yvo::testing::readerOnFirstElement(
        "<SaveData><ElapsedTime Value=\"" + std::to_string(c.elapsed) + "\"/></SaveData>");
    level_->readSaveData(*reader);
    reader->release();
    // A saved clock past the day's end is read as the end.
    ASSERT_EQ(level_->getDayClock(), c.elapsed < 4000 ? c.elapsed : 4000);
    // No speed-up time, so the turn comes from the day clock alone.
    ASSERT_EQ(level_->getSpeedUpClock(), 0);
    play_->getClockArrow()->markTransformDirty();
    play_->updateDayClock();
    EXPECT_NEAR(play_->getClockArrow()->getRotation().z, c.rotation, 0.001f);
    EXPECT_TRUE(play_->getClockArrow()->isTransformDirty());
    EXPECT_EQ(play_->getClockEllipse()->getAngle1(), c.angle1);
    EXPECT_EQ(play_->getClockEllipse()->getAngle2(), 360);
  }
}

TEST_F(GGamePlaySceneHudTest, TheClockTurnsWithTheRunningDay) {
  LevelSetup setup;
  // Long enough that the frames below never end it: a headless frame is not a fixed time.
  setup.levelTime = 4000;
  startPlaying(setup);
  frames(30);
  // The turn counts the speed-up clock together with the day clock. With a levelTime of 4000 the
  // day is 4000000 ms, so 500 ms would turn the arrow 0.045 degrees.
  const int32_t clock = level_->getDayClock() + level_->getSpeedUpClock();
  ASSERT_GT(clock, 0);
  play_->updateDayClock();
  ASSERT_LT(clock, 4000000);
  const double turn = clock / 4000000.0 * 360.0;
  EXPECT_FLOAT_EQ(play_->getClockArrow()->getRotation().z, static_cast<float>(turn));
  EXPECT_EQ(play_->getClockEllipse()->getAngle1(), static_cast<int32_t>(turn));
}

TEST_F(GGamePlaySceneHudTest, ADayWithoutLengthKeepsTheClockAtTheStart) {
  LevelSetup setup;
  setup.levelTime = 0;
  startPlaying(setup);
  // Set to 45 first, so the check shows that updateDayClock writes 0 rather than leaving the value
  // alone.
  play_->getClockEllipse()->setAngle1(45);
  frames(20);
  play_->updateDayClock();
  EXPECT_EQ(play_->getClockArrow()->getRotation().z, 0.0f);
  EXPECT_EQ(play_->getClockEllipse()->getAngle1(), 0);
  EXPECT_EQ(play_->getClockEllipse()->getAngle2(), 360);
}

TEST_F(GGamePlaySceneHudTest, TheDayOverClosesTheClock) {
  startPlaying();
  play_->getClockArrow()->setRotation(yvo::Vector3d(0.0f, 0.0f, 200.0f));
  GEventDayOver event;
  // Day over starts Closed on the time-closed node, puts the arrow back to no rotation and fills
  // the ellipse to 360.
  EXPECT_TRUE(play_->onEvent(&event));
  EXPECT_EQ(probe(play_->getTimeClosedNode())->started, std::vector<std::string>{"Closed"});
  EXPECT_EQ(play_->getClockArrow()->getRotation(), yvo::Vector3d());
  EXPECT_EQ(play_->getClockEllipse()->getAngle1(), 360);
  EXPECT_EQ(play_->getClockEllipse()->getAngle2(), 360);
}

TEST_F(GGamePlaySceneHudTest, TheDayOverDuringATutorialChangesNothing) {
  // An empty script is still a tutorial in the list.
  writeAsset("levels/tutorials/Level1.xml", "<Tutorial/>");
  startGame();
  makeLevel();
  ASSERT_NE(loadPlayScene(), nullptr);
  // The level is given to the scene directly with setLevel, not through startPlaying.
  ASSERT_TRUE(play_->setLevel(level_.get(), nullptr));
  ASSERT_FALSE(play_->getTutorials().empty());
  play_->getClockArrow()->setRotation(yvo::Vector3d(0.0f, 0.0f, 200.0f));
  play_->getClockEllipse()->setAngle1(20);
  GEventDayOver event;
  EXPECT_TRUE(play_->onEvent(&event));
  // During a tutorial, day over starts nothing, and the arrow and ellipse keep their values.
  EXPECT_TRUE(probe(play_->getTimeClosedNode())->started.empty());
  EXPECT_EQ(play_->getClockArrow()->getRotation().z, 200.0f);
  EXPECT_EQ(play_->getClockEllipse()->getAngle1(), 20);
}

}  // namespace
}  // namespace plimova
