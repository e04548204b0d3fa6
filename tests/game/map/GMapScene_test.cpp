/*
 * Checks the map scene's loading, act and level selection, medals, arrival handling, scene
 * switching and sounds, using the rig's recording nodes, which log every state they are sent.
 * Levels run eleven to an act with ten buttons per row, so level index n sits in act (n - 1) / 11
 * at slot (n - 1) % 11, in unsigned arithmetic. Clicks, hovers and transitions are sent to the map
 * as events. An act change lands only once the row's ChangeActBefore state finishes.
 */
#include "game/map/GMapScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/scene/NodeState.h"
#include "game/level/GGameLevelScene.h"
#include "game/play/GLevelCompletedScene.h"
#include "game/widgets/GSplineMovableNode.h"
#include "tests/game/map/MapSceneTestRig.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace {

class GMapSceneTest : public testing::MapSceneTest {
 protected:
  GMapSceneTest() {
    writeAsset("scenes/LoadingLevelScene.zscn", node("SceneNode", "LoadingStandIn"));
  }

  // Runs frames until the row has refreshed to the act's labels, or the limit passes.
  bool waitForLabels(int32_t act, int32_t limit = 200) {
    // Stops early once the labels match, and returns whether they matched within the limit.
    for (int32_t i = 0; i < limit && labels() != labelsOfAct(act); ++i) frames(1);
    return labels() == labelsOfAct(act);
  }

  // The results screen of a level that earned one star, with its "Star" to give to the map.
  yvo::RefPointer<GLevelCompletedScene> resultsWithStar() {
    // A bare results scene with a Scene child holding Star, the node the map takes its star from.
    auto results = yvo::RefPointer<GLevelCompletedScene>::adopt(
        new GLevelCompletedScene(yvo::NodeCreationContext()));
    auto* scene = new yvo::BaseNode(yvo::NodeCreationContext(), results.get(), nullptr);
    scene->setName(nameOf("Scene"));
    auto* star = new yvo::BaseNode(yvo::NodeCreationContext(), scene, nullptr);
    star->setName(nameOf("Star"));
    // The test's own references to the new nodes are released once the nodes hang under their
    // parents.
    scene->release();
    star->release();
    level_ =
        yvo::RefPointer<GGameLevelScene>::adopt(new GGameLevelScene(yvo::NodeCreationContext()));
    auto config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    // Goals of 100, 200 and 300 against saved money of 150 meet only the first goal, hence one
    // star.
    config->targetMoney = 100.0f;
    config->targetExpertMoney = 200.0f;
    config->targetMasterMoney = 300.0f;
    level_->setLevelConfig(config.get());
    yvo::IXmlStreamReader* reader =
        yvo::testing::readerOnFirstElement("<SaveData><Money Value=\"150\"/></SaveData>");
    level_->readSaveData(*reader);
    reader->release();
    // The level scene is kept in level_ for as long as the test runs.
    results->setLevelScene(level_.get());
    return results;
  }

  yvo::RefPointer<GGameLevelScene> level_;
};

TEST_F(GMapSceneTest, LoadingBindsTheButtonsOfTheirKindsAndTheNamedNodes) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  // The rig's map has ten level buttons and four act buttons, named Act1 to Act4.
  EXPECT_EQ(map->getLevelButtons().size(), 10u);
  EXPECT_EQ(map->getActButtons().size(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(map->getActButtons()[i]->getName(), nameOf(("Act" + std::to_string(i + 1)).c_str()));
  }
  EXPECT_EQ(map->getHintNode(), sceneChild("Hint"));
  EXPECT_EQ(map->getEffectsNode(), sceneChild("Effects"));
  yvo::BaseNode* bg = sceneChild("Bg");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(map->getSeaLayer(), bg->findChildByName(nameOf("Sea"), 1));
  EXPECT_EQ(map->getBirdsLayer(), bg->findChildByName(nameOf("Birds"), 1));
  EXPECT_EQ(map->getHumanLayer(), bg->findChildByName(nameOf("Human"), 1));
  EXPECT_EQ(map->getCarsLayer(), bg->findChildByName(nameOf("Cars"), 1));
  EXPECT_NE(map->getScooterPaths(), nullptr);
  EXPECT_NE(map->getCarPaths(), nullptr);
  EXPECT_EQ(map->getTutorial(), nullptr);

  // A copy binds its own children, once.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(map->clone(nullptr, ui()));
  auto* clone = yvo::kind_cast<GMapScene>(copy.get());
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(clone->getLevelButtons().size(), 10u);
  EXPECT_EQ(clone->getActButtons().size(), 4u);
  EXPECT_NE(clone->getLevelButtonsNode(), map->getLevelButtonsNode());
  EXPECT_EQ(clone->getLevelButtons()[0]->getParent(), clone->getLevelButtonsNode());
  EXPECT_NE(clone->getHintNode(), nullptr);
  EXPECT_NE(clone->getHintNode(), map->getHintNode());
  // Calling OnLoaded again does not bind a second time: the counts stay at 10 and 4.
  clone->OnLoaded();
  EXPECT_EQ(clone->getLevelButtons().size(), 10u);
  EXPECT_EQ(clone->getActButtons().size(), 4u);
}

TEST_F(GMapSceneTest, AMapWithoutItsSceneChildBindsNothingAndStillArrives) {
  startMapGame();
  ASSERT_NE(showMap("<SceneNode Type=\"GMapScene\">" + node("BaseNode", "Other") + "</SceneNode>"),
            nullptr);
  EXPECT_EQ(map->getLevelButtonsNode(), nullptr);
  EXPECT_TRUE(map->getLevelButtons().empty());
  EXPECT_TRUE(map->getActButtons().empty());
  EXPECT_EQ(map->getHintNode(), nullptr);
  // With nothing bound, an arrival, a hover on the map and a 600 ms update still run.
  EXPECT_TRUE(arrive(top()));
  yvo::CEventNodeHoverInNotify hover(nullptr, map);
  EXPECT_FALSE(map->onEvent(&hover));
  EXPECT_TRUE(map->OnUpdate(600));
  frames(5);
}

TEST_F(GMapSceneTest, ANewPlayerArrivesOnTheFirstLevelOfTheFirstAct) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  EXPECT_EQ(map->getCurrentAct(), 0u);
  EXPECT_EQ(actButton(0)->states, std::vector<std::string>{"Select"});
  for (uint32_t act = 1; act < 4; ++act) EXPECT_TRUE(actButton(act)->states.empty());
  EXPECT_EQ(labels(), labelsOfAct(0));
  EXPECT_EQ(map->getSelectedButton(), levelButton(0));
  EXPECT_TRUE(isCurrent(levelButton(0)));
  EXPECT_EQ(enabledButtons(), (std::vector<bool>{true, false, false, false, false, false, false,
                                                 false, false, false}));
  // Locked buttons keep the look they had.
  for (uint32_t slot = 1; slot < 10; ++slot) EXPECT_FALSE(isCurrent(levelButton(slot)));
  // Arriving stores the first act's slot 0 in S1_LevelIndex and sets the level to 1.
  EXPECT_EQ(player->getInt("S1_LevelIndex"), 0);
  EXPECT_EQ(player->getInt("LevelIndex"), 1);
  EXPECT_EQ(
      countOf(
          static_cast<testing::RecordingMapNode*>(map->findChildByName(nameOf("Scene"), 1))->states,
          "FirstTimeAnim"),
      1);
  // The first-time animation reaches the row through "Scene"; the act change does not run.
  EXPECT_EQ(levelRow()->states, std::vector<std::string>{"FirstTimeAnim"});
}

TEST_F(GMapSceneTest, AnActChosenByAClickSelectsItsLastLevelWhenItHasOne) {
  // Each case saves a slot for act 3 and then clicks act 3's button. Slot 4 gives level 2 * 11 + 4
  // + 1 = 27, and slot 9 gives 32. Both -1 and the out-of-row 10 keep level 15 and leave no button
  // current.
  const struct {
    int32_t savedSlot;
    int32_t levelIndex;
    int32_t currentSlot;  // -1: none of the act's buttons
  } cases[] = {{-1, 15, -1}, {4, 27, 4}, {9, 32, 9}, {10, 15, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedSlot);
    startMapGame();
    player->setInt("LevelIndex", 15);
    player->setInt("MaxUnlockedLevelIndex", 40);
    player->setInt("S3_LevelIndex", c.savedSlot);
    ASSERT_NE(showMap(), nullptr);
    // Level 15 is slot 3 of act 1.
    EXPECT_EQ(map->getCurrentAct(), 1u);
    EXPECT_EQ(map->getSelectedButton(), levelButton(3));
    // Showing the map stores the selected slot 3 under the act's one-based key, S2_LevelIndex.
    EXPECT_EQ(player->getInt("S2_LevelIndex"), 3);

    EXPECT_FALSE(click(map, actButton(2)));
    // An act click clears the selection until the row's change finishes.
    EXPECT_EQ(map->getSelectedButton(), nullptr);
    ASSERT_TRUE(waitForLabels(2));
    EXPECT_EQ(player->getInt("LevelIndex"), c.levelIndex);
    EXPECT_EQ(player->getInt("S3_LevelIndex"), c.savedSlot);
    for (uint32_t slot = 0; slot < 10; ++slot) {
      EXPECT_EQ(isCurrent(levelButton(slot)), static_cast<int32_t>(slot) == c.currentSlot) << slot;
    }
    EXPECT_EQ(map->getSelectedButton(), c.currentSlot < 0 ? nullptr : levelButton(c.currentSlot));
    // Stops the game so the next case starts from a fresh map.
    stop();
  }
}

TEST_F(GMapSceneTest, ClickingTheActShownDoesNothingAndAnotherActChangesAfterItsAnimation) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  // Act button clicks return false, letting the event go on.
  EXPECT_FALSE(click(map, actButton(0)));
  EXPECT_EQ(actButton(0)->states, std::vector<std::string>{"Select"});
  EXPECT_EQ(countOf(levelRow()->states, "ChangeActBefore"), 0);
  EXPECT_EQ(map->getSelectedButton(), levelButton(0));

  EXPECT_FALSE(click(map, actButton(1)));
  EXPECT_EQ(actButton(0)->states, (std::vector<std::string>{"Select", "Deselect"}));
  EXPECT_EQ(actButton(1)->states, std::vector<std::string>{"Select"});
  EXPECT_EQ(countOf(levelRow()->states, "ChangeActBefore"), 1);
  EXPECT_EQ(map->getCurrentAct(), 1u);
  EXPECT_EQ(map->getSelectedButton(), nullptr);
  // The row still shows the first act until the animation ends.
  EXPECT_EQ(labels(), labelsOfAct(0));
  ASSERT_TRUE(waitForLabels(1));
  // Nothing of the second act is unlocked; the player's level stays.
  EXPECT_EQ(enabledButtons(), std::vector<bool>(10, false));
  EXPECT_EQ(player->getInt("LevelIndex"), 1);

  // Back to the first act.
  EXPECT_FALSE(click(map, actButton(0)));
  ASSERT_TRUE(waitForLabels(0));
  EXPECT_EQ(map->getSelectedButton(), levelButton(0));
  EXPECT_TRUE(levelButton(0)->getEnabled());
}

TEST_F(GMapSceneTest, OnlyTheEndOfTheRowsActChangeRefreshesTheButtons) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  EXPECT_FALSE(click(map, actButton(3)));
  EXPECT_EQ(labels(), labelsOfAct(0));
  yvo::BaseNode* row = map->getLevelButtonsNode();
  const struct {
    const char* state;
    yvo::BaseNode* target;
    bool refreshes;
  } cases[] = {{"OtherState", row, false},
               {"ChangeActBefore", sceneChild("Hint"), false},
               {"ChangeActBefore", row, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    // Each case fakes the end of a state on a target. Only ChangeActBefore finishing on the row
    // itself refreshes the labels to act 3, the act clicked earlier.
    auto state = yvo::RefPointer<yvo::NodeState>::adopt(new yvo::NodeState(nameOf(c.state)));
    state->setTarget(c.target);
    yvo::CEventStateFinished finished(state.get(), -1, false);
    // The listener is called directly, so no real animation has to run.
    map->getActChangeListener()->onEvent(&finished);
    EXPECT_EQ(labels(), labelsOfAct(c.refreshes ? 3 : 0));
  }
}

TEST_F(GMapSceneTest, MedalsFollowTheBestMoneyAgainstTheLevelsGoals) {
  // Each level's stats string starts with its best money. 1500 meets one goal, 2000 two and 3000
  // all three. An empty, unreadable, zero, 999 or negative first field earns none.
  const struct {
    const char* stats;
    int32_t medal;
  } cases[] = {{"1500;120000;4", 1}, {"3000", 3}, {"", 0},    {"0", 0},
               {"none", 0},          {"2000", 2}, {"999", 0}, {"-5;3000", 0}};
  startMapGame();
  player->setInt("MaxUnlockedLevelIndex", 9);
  for (uint32_t i = 0; i < 8; ++i) {
    player->setString(("Level" + std::to_string(i + 1) + "Stats").c_str(), cases[i].stats);
  }
  // Levels 9 and 10 have no stats at all; level 10 has no configuration either.
  app_->getLevelConfigurations()->levels[9] = nullptr;
  ASSERT_NE(showMap(), nullptr);
  for (uint32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(cases[i].stats);
    EXPECT_EQ(levelButton(i)->getMedal(), cases[i].medal);
  }
  EXPECT_EQ(levelButton(8)->getMedal(), 0);
  EXPECT_EQ(levelButton(9)->getMedal(), -1);
}

TEST_F(GMapSceneTest, BackFromTheResultsSwitchesActsOrFliesTheStar) {
  // Each case sets the completion, unlock and level values and then arrives from the results
  // screen. It checks the act shown, whether the act buttons switched, and whether the star flew
  // or stayed visible.
  const struct {
    int32_t lastCompleted;
    int32_t maxUnlocked;
    int32_t levelIndex;
    uint32_t act;
    bool actChanges;
    bool starFlies;
  } cases[] = {
      // The last level of the first act opened the second one.
      {10, 11, 12, 1, true, false},
      // The player is further on: the act shown stays, and the end of an act flies no star.
      {10, 15, 16, 0, false, false},
      {5, 5, 6, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastCompleted * 100 + c.maxUnlocked);
    startMapGame();
    ASSERT_NE(showMap(), nullptr);
    EXPECT_EQ(map->getCurrentAct(), 0u);
    player->setInt("LastCompletedLevelIndex", c.lastCompleted);
    player->setInt("MaxUnlockedLevelIndex", c.maxUnlocked);
    player->setInt("LevelIndex", c.levelIndex);
    auto results = resultsWithStar();
    // The star is the Star node under the results' Scene child, built by resultsWithStar.
    yvo::BaseNode* star = results->getStarNode();
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(arrive(results.get()));
    EXPECT_EQ(map->getCurrentAct(), c.act);
    // The act changes without the row's fade: the comic laid over the arriving map at once
    // would cut the fade short and leave the row faded.
    EXPECT_EQ(countOf(levelRow()->states, "ChangeActBefore"), 0);
    EXPECT_EQ(countOf(actButton(1)->states, "Select"), c.actChanges ? 1 : 0);
    EXPECT_EQ(countOf(actButton(0)->states, "Deselect"), c.actChanges ? 1 : 0);
    EXPECT_EQ(labels(), labelsOfAct(static_cast<int32_t>(c.act)));
    yvo::BaseNode* effects = map->getEffectsNode();
    // A flight is the effects node's only child; without one, the results' star stays visible.
    ASSERT_EQ(effects->getChildCount(), c.starFlies ? 1u : 0u);
    EXPECT_EQ(star->isVisible(), !c.starFlies);
    if (c.starFlies) {
      auto* flight = yvo::kind_cast<GSplineMovableNode>(effects->getChild(0));
      ASSERT_NE(flight, nullptr);
      ASSERT_EQ(flight->getKeys().size(), 2u);
      // Level 5 is the fifth button of the row.
      EXPECT_EQ(flight->getKeys()[1].position.x, 499.0f);
    }
    stop();
  }
}

TEST_F(GMapSceneTest, ArrivingFromAnyOtherSceneOnlyRefreshesTheActShown) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  EXPECT_FALSE(click(map, actButton(1)));
  ASSERT_TRUE(waitForLabels(1));
  player->setInt("LastCompletedLevelIndex", 10);
  player->setInt("MaxUnlockedLevelIndex", 11);
  EXPECT_TRUE(arrive(top()));
  EXPECT_EQ(map->getCurrentAct(), 1u);
  // This arrival neither switches acts nor flies a star; the one ChangeActBefore is still the
  // earlier click's.
  EXPECT_EQ(countOf(levelRow()->states, "ChangeActBefore"), 1);
  // The refresh picks up the new unlock limit, so act 1's first button is now enabled.
  EXPECT_EQ(enabledButtons()[0], true);
  EXPECT_EQ(map->getEffectsNode()->getChildCount(), 0u);
}

TEST_F(GMapSceneTest, ClickingALevelSelectsItAndSavesTheProfileAtOnce) {
  startMapGame();
  player->setInt("MaxUnlockedLevelIndex", 5);
  ASSERT_NE(showMap(), nullptr);
  // The profile file is deleted first, so its return proves the click saved at once.
  std::filesystem::remove(profileFile());
  EXPECT_TRUE(click(map, levelButton(3)));
  EXPECT_EQ(map->getSelectedButton(), levelButton(3));
  EXPECT_TRUE(isCurrent(levelButton(3)));
  EXPECT_FALSE(isCurrent(levelButton(0)));
  // Button 3 of act 0 is level 4, stored with slot 3.
  EXPECT_EQ(player->getInt("LevelIndex"), 4);
  EXPECT_EQ(player->getInt("S1_LevelIndex"), 3);
  ASSERT_TRUE(std::filesystem::exists(profileFile()));
  // The player's name in the new file shows that the whole profile was written.
  EXPECT_NE(profileText().find("Ann"), std::string::npos);

  // A row decoration is no level; a stray control does nothing either.
  std::filesystem::remove(profileFile());
  EXPECT_FALSE(click(map, levelRow()->findChildByName(nameOf("RowDecoration"), 1)));
  EXPECT_FALSE(click(map, sceneChild("Effects")));
  EXPECT_FALSE(std::filesystem::exists(profileFile()));
  EXPECT_EQ(player->getInt("LevelIndex"), 4);
}

TEST_F(GMapSceneTest, ClickingALevelOfTheSecondActWritesItsNumberAndSlot) {
  startMapGame();
  player->setInt("MaxUnlockedLevelIndex", 20);
  player->setInt("LevelIndex", 12);
  ASSERT_NE(showMap(), nullptr);
  // Level 12 is the first slot of the second act: slot 10 of the first act is never shown.
  EXPECT_EQ(map->getCurrentAct(), 1u);
  EXPECT_EQ(map->getSelectedButton(), levelButton(0));
  EXPECT_EQ(player->getInt("S2_LevelIndex"), 0);
  EXPECT_TRUE(click(map, levelButton(6)));
  // Button 6 of act 1 is level 11 + 6 + 1 = 18.
  EXPECT_EQ(player->getInt("LevelIndex"), 18);
  EXPECT_EQ(player->getInt("S2_LevelIndex"), 6);
  EXPECT_FALSE(isCurrent(levelButton(0)));
}

TEST_F(GMapSceneTest, LevelIndexZeroSelectsNoActAndNoButtonOfTheRow) {
  startMapGame();
  player->setInt("LevelIndex", 0);
  ASSERT_NE(showMap(), nullptr);
  // Level index 0 is taken as unsigned: its act is far beyond the four.
  EXPECT_EQ(map->getCurrentAct(), 0xFFFFFFFFu / 11u);
  for (uint32_t act = 0; act < 4; ++act) EXPECT_TRUE(actButton(act)->states.empty());
  EXPECT_EQ(player->getInt("LevelIndex"), 0);
  // A click on an act brings the row back to the levels.
  EXPECT_FALSE(click(map, actButton(0)));
  ASSERT_TRUE(waitForLabels(0));
  EXPECT_EQ(actButton(0)->states, std::vector<std::string>{"Select"});
  EXPECT_TRUE(levelButton(0)->getEnabled());
}

TEST_F(GMapSceneTest, PlayOpensTheLevelLoadingAndBackLeavesTheMap) {
  startMapGame();
  yvo::SceneNode* bottom = top();
  ASSERT_NE(showMap(), nullptr);
  frames(5);
  // Play opens the loading scene over the map; going back returns to the map, and Back then leaves
  // it for the scene below.
  EXPECT_TRUE(click(map, sceneChild("PlayButton")));
  frames(5);
  ASSERT_NE(top(), map);
  EXPECT_EQ(top()->getName(), nameOf("LoadingStandIn"));
  EXPECT_EQ(top()->getSceneBelow(), map);
  top()->goBack(0);
  frames(5);
  ASSERT_EQ(top(), map);
  EXPECT_TRUE(click(map, sceneChild("BackButton")));
  frames(5);
  EXPECT_EQ(top(), bottom);
}

TEST_F(GMapSceneTest, TheMapsSoundsPlayOnlyWhileItIsShown) {
  startMapGame();
  addCue("MapMusic", 1);
  addCue("MapAmbient", 2, 3);
  sounds->pauseGroup(true, 3);
  ASSERT_NE(showMap(), nullptr);
  // Showing the map starts both cues and unpauses group 3, which was paused before.
  EXPECT_EQ(soundContent.board->starts, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(sounds->getGroupSettings(3).paused);

  // A transition leaving the map for another scene pauses group 3.
  yvo::CEventNodeSceneTransitionBegin leaving(map, top() == map ? nullptr : top(), true);
  EXPECT_FALSE(map->onEvent(&leaving));
  EXPECT_TRUE(sounds->getGroupSettings(3).paused);
  // A transition between two other scenes leaves the group alone.
  yvo::CEventNodeSceneTransitionBegin elsewhere(nullptr, nullptr, true);
  EXPECT_FALSE(map->onEvent(&elsewhere));
  EXPECT_TRUE(sounds->getGroupSettings(3).paused);

  // Arriving again unpauses the group and restarts both cues.
  EXPECT_TRUE(arrive(nullptr));
  EXPECT_FALSE(sounds->getGroupSettings(3).paused);
  EXPECT_EQ(soundContent.board->starts, (std::vector<int32_t>{1, 2, 1, 2}));
}

TEST_F(GMapSceneTest, TheEndOfTheArrivalIsHandledOnlyForTheMap) {
  startMapGame();
  ASSERT_NE(showMap(), nullptr);
  // Only a transition ending at the map, given as its second scene, is handled; one starting from
  // the map returns false.
  yvo::CEventNodeSceneTransitionEnd other(map, nullptr, true);
  EXPECT_FALSE(map->onEvent(&other));
  yvo::CEventNodeSceneTransitionEnd mine(nullptr, map, true);
  EXPECT_TRUE(map->onEvent(&mine));
}

}  // namespace
}  // namespace plimova
