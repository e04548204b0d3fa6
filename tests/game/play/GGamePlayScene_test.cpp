/*
 * Tests the play scene that hosts a level beneath its HUD: which named nodes of a scene file it
 * binds, how setLevel takes a level, the start sequence of briefing card, new-client card and
 * first wave, the in-game menu, and how it routes input events. Each test builds its state through
 * the rig in a fixed order: startGame, makeLevel, loadPlayScene, setLevel, then push to show the
 * scene. After that, closeTop dismisses whichever card or menu is on top and frames runs the
 * scheduler so queued scene changes happen. The fixture adds two helpers: one finds the child that
 * receives the world scene manager, and one checks the class of the top scene.
 */
#include "game/play/GGamePlayScene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/TextNode.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GGameNewClientScene.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "game/widgets/GTwoSpritesProgressBarNode.h"
#include "tests/game/play/PlaySceneTestRig.h"

namespace plimova {
namespace {

using testing::play::LevelSetup;
using testing::play::nameOf;
using testing::play::node;
using testing::play::PlaySceneTest;

class GGamePlaySceneTest : public PlaySceneTest {
 protected:
  // Searches only one level below the play scene, so it finds the direct child named "Scene",
  // which is where the level's world scene manager is inserted.
  yvo::BaseNode* sceneNode() const { return play_->findChildByName(nameOf("Scene"), 1); }
  // Compares class names, which tells the briefing and new-client cards apart from the play scene
  // itself.
  bool topIs(const char16_t* className) const { return top()->getClassName() == className; }
};

TEST_F(GGamePlaySceneTest, KindAndNames) {
  auto scene =
      yvo::RefPointer<GGamePlayScene>::adopt(new GGamePlayScene(yvo::NodeCreationContext()));
  EXPECT_EQ(scene->getTypeId(), 1114);
  // The scene answers true for each of these kinds, from its own type id down to 0.
  for (int32_t kind : {1114, 1100, 6, 5, 0}) EXPECT_TRUE(scene->isKindOf(kind)) << kind;
  EXPECT_EQ(scene->getClassName(), u"GGamePlayScene");
  EXPECT_EQ(scene->getTypeName(), u"GGamePlayScene");
  // A fresh scene reports a level tutorial; setLevel with a level that has none clears it, as the
  // setLevel test below shows.
  EXPECT_TRUE(scene->hasLevelTutorial());
  EXPECT_EQ(scene->getPeriod(), 30u);
}

// The default scene file binds every accessor, and a clone binds its own copies rather than
// sharing the original's children.
TEST_F(GGamePlaySceneTest, BindsTheNamedNodesOfTheSceneFile) {
  startGame();
  ASSERT_NE(loadPlayScene(), nullptr);
  EXPECT_NE(play_->getDarkFg(), nullptr);
  EXPECT_NE(play_->getPopupsLayer(), nullptr);
  EXPECT_NE(play_->getGameMenu(), nullptr);
  EXPECT_NE(play_->getMoneyText(), nullptr);
  EXPECT_NE(play_->getGoalLabel(), nullptr);
  EXPECT_NE(play_->getGoalText(), nullptr);
  EXPECT_NE(play_->getLevelText(), nullptr);
  EXPECT_NE(play_->getTimeClosedNode(), nullptr);
  EXPECT_NE(play_->getClockArrow(), nullptr);
  EXPECT_NE(play_->getClockEllipse(), nullptr);
  EXPECT_NE(play_->getSkipTutorialButton(), nullptr);
  EXPECT_NE(play_->getRankStarNode(), nullptr);
  // A clone is bound the same way.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(play_->clone(nullptr, nullptr));
  auto* clone = yvo::kind_cast<GGamePlayScene>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->getRankStarNode(), nullptr);
  // The clone must point at its own rank star node; the original's pointer would leave it
  // controlling the wrong scene.
  EXPECT_NE(clone->getRankStarNode(), play_->getRankStarNode());
}

TEST_F(GGamePlaySceneTest, NodesOfAnotherKindOrOutOfPlaceStayUnbound) {
  startGame();
  // The texts are sprites, the sector a plain node, the bar a plain control, and the clock
  // sits one level too deep.
  const std::string money =
      node("ControlNode", "Money",
           node("SpriteNode", "MoneyText") + node("TextNode", "GoalLabel") +
               node("SpriteNode", "GoalText") + node("TextNode", "LevelText"));
  const std::string time = node(
      "ControlNode", "Time",
      node("ControlNode", "Ellipse") + node("ControlNode", "Deeper", node("ControlNode", "Arrow")));
  const std::string text = node(
      "GGamePlayScene", "GamePlay",
      node("ControlNode", "Scene",
           node("ControlNode", "GameMenu", money + time + node("ControlNode", "RankStarNode"))));
  ASSERT_NE(loadPlayScene(text, "scenes/OddPlayScene.zscn"), nullptr);
  // The file still loads with nodes of the wrong class or at the wrong depth; their accessors just
  // stay null.
  EXPECT_EQ(play_->getMoneyText(), nullptr);
  // GoalLabel is the only node here that is a TextNode at the expected place, so it is the only
  // one bound.
  EXPECT_NE(play_->getGoalLabel(), nullptr);
  EXPECT_EQ(play_->getGoalText(), nullptr);
  EXPECT_EQ(play_->getClockEllipse(), nullptr);
  EXPECT_EQ(play_->getClockArrow(), nullptr);
  EXPECT_EQ(play_->getRankStarNode(), nullptr);
  // The file has no DarkFg or PopupsLayer node at all.
  EXPECT_EQ(play_->getDarkFg(), nullptr);
  EXPECT_EQ(play_->getPopupsLayer(), nullptr);
}

TEST_F(GGamePlaySceneTest, SetLevelRefusesANullLevelAndASceneWithoutScene) {
  startGame();
  makeLevel();
  ASSERT_NE(loadPlayScene(node("GGamePlayScene", "GamePlay", node("ControlNode", "Other")),
                          "scenes/NoScene.zscn"),
            nullptr);
  // This scene has no child named "Scene", so setLevel fails and no level scene is recorded.
  EXPECT_FALSE(play_->setLevel(level_.get(), nullptr));
  EXPECT_EQ(play_->getLevelScene(), nullptr);
  ASSERT_NE(loadPlayScene(), nullptr);
  // With a proper scene file, a null level is still refused.
  EXPECT_FALSE(play_->setLevel(nullptr, nullptr));
  // Made visible first so the test can see setLevel hide it.
  play_->getSkipTutorialButton()->setVisible(true);
  const int32_t before = level_->getRefCount();
  EXPECT_TRUE(play_->setLevel(level_.get(), nullptr));
  // A successful setLevel holds exactly one more reference to the level.
  EXPECT_EQ(level_->getRefCount(), before + 1);
  EXPECT_FALSE(play_->getSkipTutorialButton()->isVisible());
  EXPECT_FALSE(play_->hasLevelTutorial());
  EXPECT_FALSE(play_->isTutorialStarted());
}

TEST_F(GGamePlaySceneTest, ShowingTheSceneSetsTheLevelUpBeneathTheHud) {
  startPlay();
  yvo::SceneManager* world = app_->getWorldSceneManager();
  // After the scene is shown, the world scene manager is child 0 of "Scene", so the HUD siblings
  // added after it draw above the level.
  ASSERT_GT(sceneNode()->getChildCount(), 0u);
  EXPECT_EQ(sceneNode()->getChild(0), world);
  EXPECT_EQ(level_->getSceneManager(), world);
  EXPECT_EQ(level_->getScene(), static_cast<yvo::ISceneNode*>(level_.get()));
  EXPECT_EQ(level_->getPauseMode(), 0);
  // The goal and the money are formatted with a dollar sign and a thousands delimiter.
  EXPECT_EQ(play_->getGoalText()->getText(), u"$1,000");
  EXPECT_EQ(play_->getMoneyText()->getText(), u"$0");
  // The probe records each state the game menu entered; the shown scene ran only "Bronze".
  EXPECT_EQ(probe(play_->getGameMenu())->states, std::vector<std::string>{"Bronze"});
  // The briefing covers the scene: the day waits.
  EXPECT_TRUE(topIs(u"GGameBriefingScene"));
  // While the briefing covers the play scene, both the day clock and the level's scheduler are
  // held.
  EXPECT_TRUE(level_->isDayClockStopped());
  ASSERT_NE(level_->getSceneScheduler(), nullptr);
  EXPECT_FALSE(level_->getSceneScheduler()->isEnabled());
  EXPECT_FALSE(firstWaveReleased());
}

TEST_F(GGamePlaySceneTest, TheSettingsMusicPlaysWhileGroupTwoIsSilencedForTheSetUp) {
  startGame();
  makeLevel();
  ASSERT_NE(loadPlayScene(), nullptr);
  ASSERT_TRUE(play_->setLevel(level_.get(), nullptr));
  yvo::CSoundCuePlayer* sounds = device()->getSoundCuePlayer();
  // Set before push so the test can see whether showing the scene restores it.
  sounds->setGroupVolume(0.6f, 2);
  push();
  const testing::play::PlayProbeNode* menu = probe(play_->getGameMenu());
  ASSERT_EQ(menu->states, std::vector<std::string>{"Bronze"});
  // The probe's first recorded group-2 volume is 0, taken while the "Bronze" state ran; after push
  // the device's group 2 is back at 0.6.
  EXPECT_EQ(menu->group2Volumes[0], 0.0f);
  EXPECT_FLOAT_EQ(sounds->getGroupVolume(2), 0.6f);
  EXPECT_EQ(cueStarts("GameMusicSetting1"), 1);
  // The scene keeps the id of the cue it started, so the menu return can tell the music is already
  // playing.
  EXPECT_EQ(play_->getMusicCueId(), nameOf("GameMusicSetting1"));
}

TEST_F(GGamePlaySceneTest, TheMusicCueFollowsTheSetting) {
  LevelSetup setup;
  setup.settingIndex = 2;
  setup.levelIndex = 14;
  // Setting 2 picks the second music cue, and the level text shows "2.3" for these indices.
  startPlay(setup);
  EXPECT_EQ(cueStarts("GameMusicSetting2"), 1);
  EXPECT_EQ(cueStarts("GameMusicSetting1"), 0);
  EXPECT_EQ(play_->getLevelText()->getText(), u"2.3");
}

TEST_F(GGamePlaySceneTest, ClosingTheBriefingReleasesTheFirstWaveWhenNoClientIsNew) {
  startPlay();
  ASSERT_TRUE(topIs(u"GGameBriefingScene"));
  // With no new client to present, closing the briefing marks both cards shown, leaves the play
  // scene on top and lets the day run.
  closeTop();
  EXPECT_TRUE(play_->isBriefingShown());
  EXPECT_TRUE(play_->isNewClientShown());
  EXPECT_EQ(top(), play_.get());
  EXPECT_TRUE(firstWaveReleased());
  EXPECT_FALSE(level_->isDayClockStopped());
  EXPECT_TRUE(level_->getSceneScheduler()->isEnabled());
}

// Closing the briefing of a level whose new client is the one named goes straight on.
class NewClientSkipTest : public GGamePlaySceneTest,
                          public ::testing::WithParamInterface<const char*> {};

// Both an unset new client and one missing from the known clients skip the card: the wave goes at
// once and the NewClientWindow cue never starts.
TEST_P(NewClientSkipTest, AnUnknownOrUnsetNewClientSkipsItsCard) {
  LevelSetup setup;
  setup.newClientName = GetParam();
  setup.knownClients = {"Rocker"};
  startPlay(setup);
  closeTop();
  EXPECT_EQ(top(), play_.get());
  EXPECT_TRUE(play_->isNewClientShown());
  EXPECT_TRUE(firstWaveReleased());
  EXPECT_EQ(cueStarts("NewClientWindow"), 0);
}

INSTANTIATE_TEST_SUITE_P(UnsetOrUnknown, NewClientSkipTest,
                         ::testing::Values(static_cast<const char*>(nullptr), "Stranger"));

TEST_F(GGamePlaySceneTest, AKnownNewClientGetsItsCardWhileTheFirstWaveIsReleased) {
  LevelSetup setup;
  setup.newClientName = "Rocker";
  setup.knownClients = {"Rocker"};
  startPlay(setup);
  closeTop();
  // A known new client gets its card, with its sound cue, as soon as the briefing closes.
  EXPECT_TRUE(topIs(u"GGameNewClientScene"));
  EXPECT_EQ(cueStarts("NewClientWindow"), 1);
  EXPECT_TRUE(play_->isBriefingShown());
  EXPECT_FALSE(play_->isNewClientShown());
  // The first wave is released before the card closes, but the day clock only resumes once the
  // card goes.
  EXPECT_TRUE(firstWaveReleased());
  // The card covers the scene: the day waits.
  EXPECT_TRUE(level_->isDayClockStopped());
  closeTop();
  EXPECT_TRUE(play_->isNewClientShown());
  EXPECT_EQ(top(), play_.get());
  EXPECT_FALSE(level_->isDayClockStopped());
}

TEST_F(GGamePlaySceneTest, ALevelAboutToBeRestoredReleasesNoWaveInDebugMode) {
  struct Case {
    bool debug;
    bool restore;
    bool released;
  };
  // Fields are debug, restore pending, and expected release; only debug mode with a pending
  // restore withholds the first wave.
  const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  startGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.debug << c.restore);
    // Debug mode is held by GApplication, not by a test object, so each case resets it before
    // typing.
    GApplication::resetDebugModeForTests();
    if (c.debug) {
      for (char letter : std::string("wolfdawn")) {
        // Each letter goes as a key-up carrying the character and its uppercase letter as key
        // code; for 'w', 'w' - 'a' + 'A' gives 'W'.
        yvo::CEventInputKeyUp key(static_cast<char16_t>(letter), letter - 'a' + 'A', false, false);
        app_->OnKeyUp(&key);
      }
      ASSERT_TRUE(GApplication::isDebugMode());
    }
    makeLevel();
    ASSERT_NE(loadPlayScene(), nullptr);
    ASSERT_TRUE(play_->setLevel(level_.get(), nullptr));
    push();
    ASSERT_TRUE(topIs(u"GGameBriefingScene"));
    // Set after push but before the briefing closes, because the release is decided when the
    // briefing closes.
    player->setBool("Cheat_LoadAfterRestart", c.restore);
    closeTop();
    EXPECT_EQ(firstWaveReleased(), c.released);
    // Back to the first scene for the next case; the scene goes with its level.
    ASSERT_TRUE(top()->goBack(0));
    play_ = nullptr;
    frames(10);
  }
}

TEST_F(GGamePlaySceneTest, ListItemsAreNotThePlaySceneBusiness) {
  startPlay();
  closeTop();
  // Earlier cues are cleared so the count below sees only what these events start.
  forgetCues();
  yvo::CEventListItemClicked clicked(nullptr, 0);
  // Both list-item events pass on unhandled and start no button-click cue.
  EXPECT_FALSE(play_->onEvent(&clicked));
  yvo::CEventListItemNotify notified(nullptr, 0);
  EXPECT_FALSE(play_->onEvent(&notified));
  EXPECT_EQ(cueStarts("ButtonClick"), 0);
}

TEST_F(GGamePlaySceneTest, AReloadedLevelShowsNoCards) {
  startGame();
  makeLevel(LevelSetup{});
  // Resetting the level before setLevel marks it as reloaded: push then shows neither card and the
  // day runs at once.
  level_->resetLevel(false);
  ASSERT_NE(loadPlayScene(), nullptr);
  ASSERT_TRUE(play_->setLevel(level_.get(), nullptr));
  push();
  EXPECT_EQ(top(), play_.get());
  EXPECT_TRUE(play_->isBriefingShown());
  EXPECT_TRUE(play_->isNewClientShown());
  EXPECT_FALSE(level_->isDayClockStopped());
}

TEST_F(GGamePlaySceneTest, AMissingBriefingStopsTheStartSequence) {
  // The briefing file names a class that cannot be created, so no briefing is shown.
  writeAsset("scenes/BriefingScene.zscn", "<SceneNode Type=\"NoSuchClass\"/>");
  startPlay();
  EXPECT_EQ(top(), play_.get());
  // The sequence stops there: the briefing is not marked shown and the first wave stays held.
  EXPECT_FALSE(play_->isBriefingShown());
  EXPECT_FALSE(firstWaveReleased());
}

TEST_F(GGamePlaySceneTest, ReturningFromTheMenuOnlyResumes) {
  startPlay();
  closeTop();
  ASSERT_EQ(top(), play_.get());
  yvo::BaseNode* scene = sceneNode();
  // Moved away from the front: showing the level again would bring it back.
  scene->swapChildren(0, scene->getChildCount() - 1);
  yvo::BaseNode* world = app_->getWorldSceneManager();
  forgetCues();
  // Key code 27 is the escape key, and the scene consumes it.
  yvo::CEventInputKeyUp escape(0, 27, false, false);
  EXPECT_TRUE(play_->onEvent(&escape));
  frames(10);
  ASSERT_EQ(top()->getName(), nameOf("InGameMenu"));
  EXPECT_TRUE(level_->isDayClockStopped());
  EXPECT_FALSE(level_->getSceneScheduler()->isEnabled());
  // A stale text proves that returning from the menu rewrites the money from the level.
  play_->getMoneyText()->setText(u"stale");
  closeTop();
  EXPECT_EQ(top(), play_.get());
  // Only resumed: the world scene manager is still where the test moved it, while the HUD texts
  // and the menu state are refreshed.
  EXPECT_EQ(scene->getChild(scene->getChildCount() - 1), world);
  EXPECT_EQ(probe(play_->getGameMenu())->states, std::vector<std::string>{"Bronze"});
  EXPECT_EQ(play_->getMoneyText()->getText(), u"$0");
  EXPECT_FALSE(level_->isDayClockStopped());
  EXPECT_TRUE(level_->getSceneScheduler()->isEnabled());
  // Still playing: not started again.
  EXPECT_EQ(cueStarts("GameMusicSetting1"), 0);
}

// The level carries clients in the player's mode from its start, a new player's being click
// mode, and follows a change made in Options while the in-game menu covered the day. The
// parameter is the stored "DragViaClick": -1 as a new player has it, 0 false, 1 true.
class CarryingModeTest : public GGamePlaySceneTest,
                         public ::testing::WithParamInterface<int32_t> {};

TEST_P(CarryingModeTest, TheLevelTakesThePlayersModeAtStartAndAfterTheMenu) {
  startGame();
  // Only 0 and 1 write the profile; -1 leaves the key unset, as a new player has it.
  if (GetParam() != -1) player->setBool("DragViaClick", GetParam() == 1);
  // An unset key counts as click mode, so only the parameter 0 means drag mode.
  const bool clickMode = GetParam() != 0;
  makeLevel();
  ASSERT_NE(loadPlayScene(), nullptr);
  // The level starts in the opposite mode so the test can see showing the scene overwrite it.
  level_->setDragViaClick(!clickMode);
  ASSERT_TRUE(play_->setLevel(level_.get(), nullptr));
  push();
  EXPECT_EQ(level_->isDragViaClick(), clickMode);
  closeTop();
  ASSERT_EQ(top(), play_.get());
  yvo::CEventInputKeyUp escape(0, 27, false, false);
  EXPECT_TRUE(play_->onEvent(&escape));
  frames(10);
  ASSERT_EQ(top()->getName(), nameOf("InGameMenu"));
  // What the Options toggle does to the profile.
  player->setBool("DragViaClick", !clickMode);
  // Changing the profile while the menu is up leaves the level alone; closing the menu applies the
  // change.
  EXPECT_EQ(level_->isDragViaClick(), clickMode);
  closeTop();
  EXPECT_EQ(top(), play_.get());
  EXPECT_EQ(level_->isDragViaClick(), !clickMode);
}

INSTANTIATE_TEST_SUITE_P(NewFalseTrue, CarryingModeTest, ::testing::Values(-1, 0, 1));

TEST_F(GGamePlaySceneTest, TheMenuOpensOnEscapeAndOnTheMenuButtonOnly) {
  startPlay();
  closeTop();
  yvo::CEventInputKeyUp other(0, 13, false, false);
  // Key code 13 is not the menu key and passes on unhandled.
  EXPECT_FALSE(play_->onEvent(&other));
  auto button = yvo::RefPointer<yvo::ControlNode>::adopt(
      new yvo::ControlNode(yvo::NodeCreationContext(), nullptr, nullptr));
  button->setName(nameOf("OtherButton"));
  // The button is not in the scene; the play scene matches the clicked node by name only.
  yvo::CEventNodeClickFinishedNotify otherClick(button.get());
  EXPECT_FALSE(play_->onEvent(&otherClick));
  frames(5);
  EXPECT_EQ(top(), play_.get());
  button->setName(nameOf("MenuButton"));
  yvo::CEventNodeClickFinishedNotify menuClick(button.get());
  // The same node renamed "MenuButton" is consumed and the menu opens after the queued scene
  // change runs.
  EXPECT_TRUE(play_->onEvent(&menuClick));
  frames(10);
  EXPECT_EQ(top()->getName(), nameOf("InGameMenu"));
}

TEST_F(GGamePlaySceneTest, LosingTheFocusOpensTheMenuOnlyOverThePlayScene) {
  startPlay();
  // The briefing is on top: nothing opens.
  yvo::CEventSystemWindowActivate lost(false);
  // The focus events always pass on unhandled; with the briefing on top, losing focus opens
  // nothing.
  EXPECT_FALSE(play_->onEvent(&lost));
  frames(5);
  EXPECT_TRUE(topIs(u"GGameBriefingScene"));
  closeTop();
  ASSERT_EQ(top(), play_.get());
  // Losing focus opens the menu only when the play scene was focused.
  ASSERT_TRUE(play_->isFocused());
  yvo::CEventSystemWindowActivate gained(true);
  // Gaining focus never opens the menu.
  EXPECT_FALSE(play_->onEvent(&gained));
  frames(5);
  EXPECT_EQ(top(), play_.get());
  EXPECT_FALSE(play_->onEvent(&lost));
  frames(10);
  EXPECT_EQ(top()->getName(), nameOf("InGameMenu"));
}

TEST_F(GGamePlaySceneTest, HoveringAnUpgradeButtonIsConsumed) {
  startPlay();
  auto button = yvo::RefPointer<yvo::ControlNode>::adopt(
      new yvo::ControlNode(yvo::NodeCreationContext(), nullptr, nullptr));
  button->setName(nameOf("UpgradeButton"));
  yvo::CEventNodeHoverInNotify upgrade(nullptr, button.get());
  // A hover-in on a node named "UpgradeButton" is consumed; any other name passes on.
  EXPECT_TRUE(play_->onEvent(&upgrade));
  button->setName(nameOf("Other"));
  yvo::CEventNodeHoverInNotify other(nullptr, button.get());
  EXPECT_FALSE(play_->onEvent(&other));
}

TEST_F(GGamePlaySceneTest, DestroyingTheSceneDropsTheLevel) {
  startPlay();
  closeTop();
  GGameLevelScene* level = level_.get();
  level_ = nullptr;
  const int32_t held = level->getRefCount();
  // With the test's reference dropped, the level is still held by both the world scene manager and
  // the play scene.
  EXPECT_GE(held, 2);  // the world scene manager and the play scene
  ASSERT_TRUE(top()->goBack(0));
  play_ = nullptr;
  frames(20);
  // Once the scene goes, the world scene manager shows no level at all.
  EXPECT_EQ(app_->getWorldSceneManager()->getTopScene(), nullptr);
}

TEST_F(GGamePlaySceneTest, ASceneThatGoesLateLeavesANewerLevelAlone) {
  startPlay();
  closeTop();
  ASSERT_TRUE(top()->goBack(0));
  // The next level is already shown when the old scene goes.
  yvo::RefPointer<GGameLevelScene> old = level_;
  // The new level is made before the old scene and its level are released.
  makeLevel();
  old = nullptr;
  play_ = nullptr;
  frames(20);
  // The old scene's teardown must not clear the world scene manager's newer top scene.
  EXPECT_EQ(app_->getWorldSceneManager()->getTopScene(), level_.get());
}

}  // namespace
}  // namespace plimova
