/*
 * Checks how the play scene collects and runs tutorials. Upgrade tutorials run first, in the
 * reverse of the order the upgrades were introduced, and only in the first setting. Each
 * introduced upgrade is marked seen in the player even when its file is missing, and seen ones are
 * skipped outside debug mode. The level tutorial waits for the briefing card to close and is
 * dropped when the player turns tutorials off. Each upgrade tutorial ends in a new day, held
 * behind DarkFg's fade when the scene has one. The skip button ends the running tutorial and turns
 * future level tutorials off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CEventNode.h"
#include "game/play/GGameBriefingScene.h"
#include "tests/game/play/PlayLevelRig.h"

namespace plimova {
namespace {

using testing::PlayLevelTest;
using testing::playName;
using testing::playNode;
using Texts = std::vector<std::string>;

class GGamePlaySceneTutorialsTest : public PlayLevelTest {
 protected:
  void SetUp() override {
    startWithPlayer();
    installTutorialTemplates();
    // A minimal briefing scene is written so that pushPlay can open the briefing card.
    writeAsset("scenes/BriefingScene.zscn",
               playNode("GGameBriefingScene", "", playNode("ControlNode", "Scene")));
  }

  // A level of act 1 (or another setting) that introduces the upgrades, in order.
  GGameLevelScene* levelIntroducing(const std::vector<const char*>& upgrades, int32_t setting = 1) {
    // Level 3 in the given setting; the upgrades are added in call order.
    GGameLevelScene* made = makeLevel(3, setting);
    for (const char* upgrade : upgrades) made->addUpgradeToIntroduce(playName(upgrade));
    return made;
  }

  // isKindOf also accepts scenes derived from the briefing scene.
  bool briefingOnTop() const { return top() && top()->isKindOf(GGameBriefingScene::kTypeId); }

  // The running tutorial reaches its end: the next update finishes it.
  void endRunningTutorial(GGamePlayScene* play, int32_t settle = 5) {
    ASSERT_FALSE(play->getTutorials().empty());
    // Skipping makes the running tutorial reach its end, and the settle frames let the scene
    // process it. The ASSERT only leaves this helper.
    play->getTutorials()[0]->skip();
    frames(settle);
  }

  // The briefing card goes away; the level has no new client, so the sequence moves on.
  void closeBriefing() {
    ASSERT_TRUE(briefingOnTop());
    ASSERT_TRUE(top()->goBack(0));
    frames(5);
  }
};

TEST_F(GGamePlaySceneTutorialsTest, TheLevelTutorialStartsOnceTheBriefingIsClosed) {
  // The level tutorial is loaded at push time but starts only when the briefing closes. Until then
  // the skip button stays hidden.
  writeTutorial("Level3", "Level three");
  ASSERT_NE(makeLevel(3), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->hasLevelTutorial());
  EXPECT_EQ(tutorialTexts(play), Texts{"Level three"});
  ASSERT_TRUE(briefingOnTop());
  EXPECT_FALSE(level->isTutorialActive());
  EXPECT_FALSE(play->getSkipTutorialButton()->isVisible());

  closeBriefing();
  EXPECT_TRUE(play->isTutorialStarted());
  EXPECT_TRUE(level->isTutorialActive());
  EXPECT_EQ(level->getTutorial(), play->getTutorials()[0]->getScript());
  EXPECT_TRUE(play->getSkipTutorialButton()->isVisible());
  EXPECT_EQ(play->getTutorials()[0]->getHintIndex(), 0);

  // The level tutorial's end leaves free play, without a new day.
  setLevelState("500;0;0;0;0;0");
  endRunningTutorial(play);
  EXPECT_TRUE(play->getTutorials().empty());
  EXPECT_FALSE(level->isTutorialActive());
  EXPECT_EQ(level->getTutorial(), nullptr);
  EXPECT_FALSE(play->getSkipTutorialButton()->isVisible());
  EXPECT_FALSE(play->isRestartPending());
  EXPECT_EQ(level->getRealMoney(0), 500.0f);
}

TEST_F(GGamePlaySceneTutorialsTest, NoLevelTutorialWhenThePlayerTurnedThemOffOrTheFileIsMissing) {
  // With no Level3 file there is no level tutorial. With the file present but ShowTutorialOn false
  // there is none either.
  ASSERT_NE(makeLevel(3), nullptr);
  GGamePlayScene* missing = pushPlay();
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->hasLevelTutorial());
  EXPECT_TRUE(missing->getTutorials().empty());

  writeTutorial("Level3", "Level three");
  player->setBool("ShowTutorialOn", false);
  ASSERT_NE(makeLevel(3), nullptr);
  GGamePlayScene* off = pushPlay();
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->hasLevelTutorial());
  EXPECT_TRUE(off->getTutorials().empty());
}

TEST_F(GGamePlaySceneTutorialsTest, UpgradeTutorialsRunFirstTheLastIntroducedFirst) {
  writeTutorial("Level3", "Level three");
  writeTutorial("Boombox1", "Boombox");
  writeTutorial("Masseur1", "Masseur");
  writeTutorial("MassageTable1", "Table");
  ASSERT_NE(levelIntroducing({"Boombox1", "MassageTable1"}), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  // Boombox1 and MassageTable1 were introduced in that order, so the list runs Table, Boombox,
  // then the level tutorial.
  EXPECT_EQ(tutorialTexts(play), (Texts{"Table", "Boombox", "Level three"}));
  EXPECT_TRUE(player->getBool("ShownTutorialBoombox1"));
  // The massage table and the masseur share one key.
  EXPECT_TRUE(player->getBool("ShownTutorialMasseur1"));
  // Only the Masseur1 key is written for the table; a MassageTable1 key never appears.
  EXPECT_EQ(player->indexOf("ShownTutorialMassageTable1"), -1);
  // No card before the upgrades are shown; the day runs under the tutorial.
  EXPECT_EQ(top(), play);
  EXPECT_TRUE(level->isTutorialActive());
  EXPECT_FALSE(level->isDayClockStopped());
  EXPECT_TRUE(play->getSkipTutorialButton()->isVisible());
}

TEST_F(GGamePlaySceneTutorialsTest, EachUpgradeTutorialEndsInAFreshDayThenTheBriefingOpens) {
  writeTutorial("Boombox1", "Boombox");
  writeTutorial("Fitness1", "Fitness");
  ASSERT_NE(levelIntroducing({"Boombox1", "Fitness1"}), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  ASSERT_EQ(tutorialTexts(play), (Texts{"Fitness", "Boombox"}));
  EXPECT_FALSE(play->hasLevelTutorial());
  setLevelState("500;0;0;0;0;0");

  // Without DarkFg the new day begins at once, and the next upgrade tutorial runs on it.
  endRunningTutorial(play, 3);
  EXPECT_EQ(tutorialTexts(play), Texts{"Boombox"});
  EXPECT_FALSE(play->isRestartPending());
  EXPECT_TRUE(level->isTutorialActive());
  // Ending a tutorial without DarkFg restarts the day at once: money drops from 500 to 0 while the
  // next tutorial runs on.
  EXPECT_EQ(level->getRealMoney(0), 0.0f);
  EXPECT_FALSE(level->isRestarted());  // a day with its intro
  EXPECT_EQ(top(), play);

  setLevelState("500;0;0;0;0;0");
  endRunningTutorial(play, 3);
  EXPECT_TRUE(play->getTutorials().empty());
  EXPECT_FALSE(level->isTutorialActive());
  EXPECT_EQ(level->getRealMoney(0), 0.0f);
  frames(5);
  // After the last upgrade tutorial, the briefing card opens.
  EXPECT_TRUE(briefingOnTop());
  EXPECT_FALSE(play->getSkipTutorialButton()->isVisible());
}

TEST_F(GGamePlaySceneTutorialsTest, TheFadeToBlackHoldsTheRestartUntilItIsDark) {
  writeTutorial("Boombox1", "Boombox");
  ASSERT_NE(levelIntroducing({"Boombox1"}), nullptr);
  // Passing true gives the scene a DarkFg node.
  GGamePlayScene* play = pushPlay(true);
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->getDarkFg(), nullptr);
  setLevelState("500;0;0;0;0;0");
  endRunningTutorial(play, 3);
  EXPECT_TRUE(play->isRestartPending());
  EXPECT_EQ(play->getDarkFg()->getCurrentState()->getNameId(), playName("RestartBefore"));
  // The restart waits in RestartBefore while the old day keeps its 500.
  EXPECT_EQ(level->getRealMoney(0), 500.0f);  // the old day goes on under the fade
  EXPECT_EQ(top(), play);

  // The fade reaches opaque black: the day restarts and the fade turns back.
  play->getDarkFg()->setTintColor(yvo::Color(0xFF000000u));
  frames(3);
  EXPECT_FALSE(play->isRestartPending());
  EXPECT_EQ(play->getDarkFg()->getCurrentState()->getNameId(), playName("RestartAfter"));
  EXPECT_EQ(level->getRealMoney(0), 0.0f);
  frames(5);
  EXPECT_TRUE(briefingOnTop());
}

TEST_F(GGamePlaySceneTutorialsTest, NoUpgradeTutorialAfterTheFirstAct) {
  writeTutorial("Boombox1", "Boombox");
  // In setting 2 no upgrade tutorial runs and the seen key is not written; the briefing opens
  // directly.
  ASSERT_NE(levelIntroducing({"Boombox1"}, 2), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->getTutorials().empty());
  EXPECT_FALSE(player->getBool("ShownTutorialBoombox1"));
  EXPECT_TRUE(briefingOnTop());
}

TEST_F(GGamePlaySceneTutorialsTest, ASeenTutorialIsSkippedUnlessInDebugMode) {
  writeTutorial("Masseur1", "Masseur");
  writeTutorial("Boombox1", "Boombox");
  // The massage table was bought in an earlier shop; now the masseur comes.
  player->setBool("ShownTutorialMasseur1", true);
  ASSERT_NE(levelIntroducing({"Masseur1"}), nullptr);
  GGamePlayScene* seen = pushPlay();
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(seen->getTutorials().empty());
  EXPECT_TRUE(briefingOnTop());

  // In debug mode the seen key is ignored and the tutorial is loaded again.
  typeDebugCode();
  ASSERT_NE(levelIntroducing({"Masseur1"}), nullptr);
  GGamePlayScene* replayed = pushPlay();
  ASSERT_NE(replayed, nullptr);
  EXPECT_EQ(tutorialTexts(replayed), Texts{"Masseur"});
}

TEST_F(GGamePlaySceneTutorialsTest, AnUpgradeWithoutATutorialFileIsMarkedSeenAnyway) {
  // Stereo1 has no file, so nothing runs, yet its key is still set to true.
  ASSERT_NE(levelIntroducing({"Stereo1"}), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->getTutorials().empty());
  EXPECT_TRUE(player->getBool("ShownTutorialStereo1"));
  EXPECT_TRUE(briefingOnTop());
}

TEST_F(GGamePlaySceneTutorialsTest, SkipTurnsLevelTutorialsOffButTheRestStillRuns) {
  writeTutorial("Level3", "Level three");
  writeTutorial("Boombox1", "Boombox");
  writeTutorial("Fitness1", "Fitness");
  ASSERT_NE(levelIntroducing({"Boombox1", "Fitness1"}), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  ASSERT_EQ(tutorialTexts(play), (Texts{"Fitness", "Boombox", "Level three"}));

  yvo::CEventNodeClickFinishedNotify skip(play->getSkipTutorialButton());
  // The scene does not report the skip click as handled.
  EXPECT_FALSE(play->onEvent(&skip));
  frames(1);
  EXPECT_FALSE(player->getBool("ShowTutorialOn"));
  // After one frame the running Fitness tutorial is gone and Boombox runs. The level tutorial
  // stays listed even though ShowTutorialOn is now false.
  EXPECT_EQ(tutorialTexts(play), (Texts{"Boombox", "Level three"}));
  EXPECT_TRUE(level->isTutorialActive());

  endRunningTutorial(play, 3);
  EXPECT_EQ(tutorialTexts(play), Texts{"Level three"});
  // The level tutorial waits for the briefing, then runs.
  EXPECT_FALSE(level->isTutorialActive());
  frames(5);
  closeBriefing();
  EXPECT_TRUE(level->isTutorialActive());
  EXPECT_EQ(tutorialTexts(play), Texts{"Level three"});
}

TEST_F(GGamePlaySceneTutorialsTest, SkippingAHintThatStopsTheDayClockStartsItAgain) {
  // The only hint waits for a click and carries PauseGenerate, so starting it stops the day clock.
  writeAsset("levels/tutorials/Level3.xml",
             "<?xml version=\"1.0\"?>\n<Tutorial><Hint><Text Value=\"Read me\"/><Actions>"
             "<Action Type=\"MouseClick\"></Action><Action Type=\"PauseGenerate\"></Action>"
             "</Actions></Hint></Tutorial>");
  ASSERT_NE(makeLevel(3), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  closeBriefing();
  ASSERT_TRUE(level->isTutorialActive());
  EXPECT_TRUE(level->isDayClockStopped());

  yvo::CEventNodeClickFinishedNotify skip(play->getSkipTutorialButton());
  play->onEvent(&skip);
  frames(3);
  EXPECT_TRUE(play->getTutorials().empty());
  EXPECT_FALSE(level->isTutorialActive());
  // Skipping clears the tutorial and starts the clock again, so it advances over the next five
  // frames.
  EXPECT_FALSE(level->isDayClockStopped());
  const int32_t clock = level->getDayClock();
  frames(5);
  EXPECT_GT(level->getDayClock(), clock);
}

TEST_F(GGamePlaySceneTutorialsTest, TheLevelTutorialStartsOnceWhateverClosesLater) {
  writeTutorial("Level3", "Level three");
  writeTutorial("Boombox1", "Boombox");
  ASSERT_NE(levelIntroducing({"Boombox1"}), nullptr);
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  endRunningTutorial(play, 3);
  frames(5);
  closeBriefing();
  ASSERT_TRUE(level->isTutorialActive());

  // A card over the scene and back: the running tutorial is not started a second time.
  auto cover = yvo::RefPointer<yvo::SceneNode>::adopt(
      new yvo::SceneNode(yvo::NodeCreationContext(), nullptr, nullptr));
  ASSERT_TRUE(play->showModal(cover.get(), true));
  frames(5);
  ASSERT_TRUE(cover->goBack(0));
  frames(5);
  // After the cover closes the tutorial is not started again, so one end empties the list.
  endRunningTutorial(play, 3);
  EXPECT_TRUE(play->getTutorials().empty());
  EXPECT_FALSE(level->isTutorialActive());
  // A controller listed twice would stay behind, gone, in the watcher lists.
  yvo::CEventNodeClickFinishedNotify probe(nullptr);
  EXPECT_FALSE(level->runPreHandlers(&probe));
  EXPECT_FALSE(play->runPreHandlers(&probe));
}

}  // namespace
}  // namespace plimova
