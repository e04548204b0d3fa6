/*
 * Checks the bookkeeping when a level is finished: the player's level keys, the stats entry, award
 * progress, which scene comes on top, and the win and loss cues. SetUp starts with a player and
 * records the LevelWon and LevelLost cues. playLevel builds a level, sets its money slots, lost
 * count and starting values, then pushes the play scene. A result arrives either through
 * finishLevel or as an event, or the level posts it itself after a short day. Unlocked awards are
 * queued and shown one at a time before the results.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level/GEvent.h"
#include "game/play/GAwardUnlockedScene.h"
#include "game/play/GLevelCompletedScene.h"
#include "tests/game/play/PlayLevelRig.h"

namespace plimova {
namespace {

using testing::PlayLevelTest;

class GGamePlaySceneResultTest : public PlayLevelTest {
 protected:
  void SetUp() override {
    startWithPlayer();
    recordCues({"LevelWon", "LevelLost"});
  }

  // A level of the number pushed with the money in its six slots.
  GGamePlayScene* playLevel(int32_t levelIndex, const std::string& money = "0;0;0;0;0;0",
                            int32_t lost = 0) {
    // Returns null when the level cannot be made; every caller asserts the result is not null.
    if (!makeLevel(levelIndex)) return nullptr;
    // The 7 comes back as the last stats field, and the day clock starts from 12345.
    setLevelState(money, lost, 7, 12345);
    return pushPlay();
  }

  // Award progress in record order, the others 0.
  void setAwardProgress(std::initializer_list<std::pair<int32_t, int32_t>> values) {
    // The array starts zeroed, so an empty list resets every award. For example {{14, 2}, {16, 1}}
    // yields kCount values joined by ";" with 2 at index 14 and 1 at index 16.
    int32_t progress[GAchievements::kCount] = {};
    for (const auto& value : values) progress[value.first] = value.second;
    std::string text;
    for (int32_t i = 0; i < GAchievements::kCount; ++i) {
      text += (i ? ";" : "") + std::to_string(progress[i]);
    }
    awards()->load(yvo::String(text.c_str()), yvo::String(""));
  }

  // False when no scene is on top.
  bool topIs(int32_t typeId) const { return top() && top()->getTypeId() == typeId; }
};

TEST_F(GGamePlaySceneResultTest, AWinOfANewLevelUnlocksTheNextOne) {
  struct Row {
    int32_t won;
    int32_t levelIndex;
    int32_t maxUnlocked;
  };
  // The tenth level of an act leads to the first of the next act; the last level to none.
  const Row rows[] = {{1, 2, 1}, {10, 12, 11}, {21, 23, 22}, {32, 34, 33}, {43, 43, 42}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.won);
    player->setInt("LevelIndex", row.won);
    player->setInt("MaxUnlockedLevelIndex", row.won - 1);
    GGamePlayScene* play = playLevel(row.won, "1500;0;0;0;0;0");
    ASSERT_NE(play, nullptr);
    // The last level's first win shows its award before the results.
    const bool awardFirst = row.won == 43;
    // finishLevel returns true when the results open directly. It returns false when the award
    // pop-up comes first, which happens only for level 43 among these rows.
    EXPECT_EQ(play->finishLevel(true), !awardFirst);
    EXPECT_TRUE(play->isLevelFinished());
    EXPECT_EQ(player->getInt("LevelIndex"), row.levelIndex);
    EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), row.maxUnlocked);
    EXPECT_EQ(player->getInt("LastCompletedLevelIndex"), row.won);
    EXPECT_TRUE(topIs(awardFirst ? GAwardUnlockedScene::kTypeId : GLevelCompletedScene::kTypeId));
  }
}

TEST_F(GGamePlaySceneResultTest, TheFirstWinOfTheLastLevelEarnsTheFinalCreditsOnce) {
  player->setInt("LevelIndex", 43);
  player->setInt("MaxUnlockedLevelIndex", 43);
  player->setBool("ShowFinalCredits", false);
  GGamePlayScene* play = playLevel(43, "1500;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  play->finishLevel(true);
  // Award 0 moves from 0 to 1 on this first win, and that win sets ShowFinalCredits.
  EXPECT_EQ(awards()->getProgress(0), 1);
  EXPECT_TRUE(player->getBool("ShowFinalCredits"));
  // The award pop-up came first.
  EXPECT_TRUE(topIs(GAwardUnlockedScene::kTypeId));

  // Once the credits ran, a second win brings them back no more.
  player->setBool("ShowFinalCredits", false);
  GGamePlayScene* again = playLevel(43, "1500;0;0;0;0;0");
  ASSERT_NE(again, nullptr);
  // Award 0 already stands at 1, so the flag stays false and LevelIndex remains 43.
  again->finishLevel(true);
  EXPECT_FALSE(player->getBool("ShowFinalCredits"));
  EXPECT_EQ(player->getInt("LevelIndex"), 43);
}

TEST_F(GGamePlaySceneResultTest, ReplayingAnOlderLevelKeepsTheProgressAndWritesItsResult) {
  player->setInt("LevelIndex", 5);
  player->setInt("MaxUnlockedLevelIndex", 7);
  setAwardProgress({{14, 2}, {16, 1}});
  // Level 5 is below the unlocked 7, so neither level key changes. The stored money is the sum of
  // the slots: 1000 + 200 + 300 = 1500.
  GGamePlayScene* play = playLevel(5, "1000;200;300;0;0;0");
  ASSERT_NE(play, nullptr);
  play->finishLevel(true);
  EXPECT_EQ(player->getInt("LevelIndex"), 5);
  EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), 7);
  EXPECT_EQ(player->getInt("LastCompletedLevelIndex"), 5);
  // Money, elapsed day time and hearts.
  // The day went on from the 12345 ms it was given while the scene was shown.
  ASSERT_GE(level->getDayClock(), 12345);
  EXPECT_EQ(std::string(player->getString("Level5Stats").c_str()),
            "1500;" + std::to_string(level->getDayClock()) + ";7");
  // With no lost client and no recycling, awards 14 and 16 each rise by one, from 2 to 3 and from
  // 1 to 2. Both progress texts are saved into the player.
  EXPECT_EQ(awards()->getProgress(14), 3);
  EXPECT_EQ(awards()->getProgress(16), 2);
  EXPECT_EQ(player->getString("AchievementsProgress"), awards()->getProgressText());
  EXPECT_EQ(player->getString("AchievementsViewState"), awards()->getViewStateText());
}

TEST_F(GGamePlaySceneResultTest, AStatisticsEntryIsOverwrittenByTheNextWin) {
  player->setInt("LevelIndex", 3);
  player->setInt("MaxUnlockedLevelIndex", 3);
  player->setString("Level3Stats", "9999;1;1");
  GGamePlayScene* play = playLevel(3, "1200;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  play->finishLevel(true);
  // The old "9999;1;1" entry is replaced whole by this win's money, clock and 7.
  EXPECT_EQ(std::string(player->getString("Level3Stats").c_str()),
            "1200;" + std::to_string(level->getDayClock()) + ";7");
}

TEST_F(GGamePlaySceneResultTest, TheMedalAwardsCountTheStarsOfTheWin) {
  struct Row {
    const char* money;
    int32_t threeStars;
    int32_t twoStars;
  };
  // Three stars count for award 1 only; two for award 2; one for neither.
  const Row rows[] = {{"3500;0;0;0;0;0", 1, 0}, {"2500;0;0;0;0;0", 0, 1}, {"1500;0;0;0;0;0", 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.money);
    setAwardProgress({});
    GGamePlayScene* play = playLevel(2, row.money);
    ASSERT_NE(play, nullptr);
    play->finishLevel(true);
    EXPECT_EQ(awards()->getProgress(1), row.threeStars);
    EXPECT_EQ(awards()->getProgress(2), row.twoStars);
  }
}

TEST_F(GGamePlaySceneResultTest, LostClientsAndRecyclingBreakTheirSeries) {
  setAwardProgress({{14, 4}, {16, 3}});
  // Recycling costs money: the slot holds a negative amount.
  GGamePlayScene* play = playLevel(2, "1500;0;0;0;-30;0", 2);
  ASSERT_NE(play, nullptr);
  play->finishLevel(true);
  EXPECT_EQ(awards()->getProgress(14), 4);
  EXPECT_EQ(awards()->getProgress(16), 0);
}

TEST_F(GGamePlaySceneResultTest, AwardsOfTheEndOpenOneAfterTheOtherThenTheResults) {
  player->setInt("LevelIndex", 2);
  player->setInt("MaxUnlockedLevelIndex", 1);
  // Award 1 at 29 and award 14 at 9 both unlock on this win, reaching 30 and 10, so two pop-ups
  // follow.
  setAwardProgress({{1, 29}, {14, 9}});
  // A short day with nobody in it: the level posts its result by itself.
  ASSERT_NE(makeLevel(2, 1, 2), nullptr);
  setLevelState("3500;0;0;0;0;0");
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  frames(20);
  ASSERT_TRUE(level->isResultPosted());
  ASSERT_TRUE(play->isLevelFinished());
  ASSERT_TRUE(topIs(GAwardUnlockedScene::kTypeId));
  // Held so that the second pop-up cannot be given the first one's address once it is gone.
  auto first =
      yvo::RefPointer<GAwardUnlockedScene>::retain(static_cast<GAwardUnlockedScene*>(top()));
  // The first pop-up is shown while award 1 waits in the queue.
  ASSERT_EQ(play->getAwardQueue().size(), 1u);
  EXPECT_EQ(play->getAwardQueue()[0], 1);
  frames(10);
  EXPECT_EQ(top(), first.get());  // the second waits while the first is shown

  ASSERT_TRUE(first->goBack(0));
  frames(10);
  ASSERT_TRUE(topIs(GAwardUnlockedScene::kTypeId));
  EXPECT_NE(top(), first.get());
  EXPECT_TRUE(play->getAwardQueue().empty());
  // The win cue is held back until the results open.
  EXPECT_EQ(cueStarts("LevelWon"), 0);

  ASSERT_TRUE(top()->goBack(0));
  frames(10);
  EXPECT_TRUE(topIs(GLevelCompletedScene::kTypeId));
  EXPECT_EQ(cueStarts("LevelWon"), 1);
  EXPECT_EQ(awards()->getProgress(1), 30);
  EXPECT_EQ(awards()->getProgress(14), 10);
}

// 300 money falls short of a win. The loss cue plays, while the level keys, the last completed
// index, the stats entry and both awards are left untouched.
TEST_F(GGamePlaySceneResultTest, ALostLevelWritesNothingAndPlaysTheLoss) {
  player->setInt("LevelIndex", 4);
  player->setInt("MaxUnlockedLevelIndex", 3);
  setAwardProgress({{14, 4}, {16, 3}});
  const int32_t lastCompleted = player->getInt("LastCompletedLevelIndex");
  ASSERT_NE(makeLevel(4, 1, 2), nullptr);
  setLevelState("300;0;0;0;0;0");
  GGamePlayScene* play = pushPlay();
  ASSERT_NE(play, nullptr);
  frames(20);
  ASSERT_TRUE(level->isResultPosted());
  EXPECT_TRUE(topIs(GLevelCompletedScene::kTypeId));
  EXPECT_EQ(cueStarts("LevelLost"), 1);
  EXPECT_EQ(cueStarts("LevelWon"), 0);
  EXPECT_EQ(player->getInt("LevelIndex"), 4);
  EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), 3);
  EXPECT_EQ(player->getInt("LastCompletedLevelIndex"), lastCompleted);
  EXPECT_EQ(player->indexOf("Level4Stats"), -1);
  EXPECT_EQ(awards()->getProgress(14), 4);
  EXPECT_EQ(awards()->getProgress(16), 3);
}

TEST_F(GGamePlaySceneResultTest, TheBookkeepingRunsOncePerScene) {
  player->setInt("LevelIndex", 1);
  player->setInt("MaxUnlockedLevelIndex", 0);
  GGamePlayScene* play = playLevel(1, "1500;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  // A win result event goes through the same bookkeeping as finishLevel and advances level 1 to 2.
  GEventLevelResult result(true);
  EXPECT_TRUE(play->onEvent(&result));
  ASSERT_EQ(player->getInt("LevelIndex"), 2);
  const int32_t noLoss = awards()->getProgress(14);
  yvo::SceneNode* results = top();
  ASSERT_TRUE(topIs(GLevelCompletedScene::kTypeId));

  // Set back to see whether anything is written again.
  player->setInt("LevelIndex", 1);
  player->setInt("MaxUnlockedLevelIndex", 0);
  // Once done for this scene, finishLevel returns false and the event is still consumed. Neither
  // writes progress again or opens a second results scene.
  EXPECT_FALSE(play->finishLevel(true));
  EXPECT_TRUE(play->onEvent(&result));
  frames(5);
  EXPECT_EQ(player->getInt("LevelIndex"), 1);
  EXPECT_EQ(awards()->getProgress(14), noLoss);
  EXPECT_EQ(top(), results);  // no second results scene while the first covers the play
}

TEST_F(GGamePlaySceneResultTest, WithoutAPlayerTheResultsStillOpen) {
  GGamePlayScene* play = playLevel(1, "1500;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  // Removing profile 0 leaves no active profile. Results still open, but award 14 is not counted.
  device()->getProfileManager()->removeProfile(0);
  player = nullptr;
  ASSERT_EQ(GGamePlayScene::activeProfile(), nullptr);
  EXPECT_TRUE(play->finishLevel(true));
  EXPECT_TRUE(topIs(GLevelCompletedScene::kTypeId));
  EXPECT_EQ(awards()->getProgress(14), 0);
}

TEST_F(GGamePlaySceneResultTest, AnAwardWhoseSceneDoesNotLoadIsDroppedAndStaysUnlocked) {
  // Deleting the award scene asset makes the pop-up fail to load. Award 14 (9 to 10) is dropped
  // from the queue and stays unlocked but unseen, and the results open directly.
  std::filesystem::remove(workFolder() + "/assets/scenes/NewAwardScene.zscn");
  setAwardProgress({{14, 9}});
  GGamePlayScene* play = playLevel(1, "1500;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->finishLevel(true));
  EXPECT_TRUE(play->getAwardQueue().empty());
  EXPECT_EQ(awards()->getViewState(14), GAchievements::kUnlockedUnseen);
  EXPECT_TRUE(topIs(GLevelCompletedScene::kTypeId));
}

TEST_F(GGamePlaySceneResultTest, AnAwardDuringPlayWaitsForThePlaySceneToBeOnTop) {
  GGamePlayScene* play = playLevel(1);
  ASSERT_NE(play, nullptr);
  auto cover = yvo::RefPointer<yvo::SceneNode>::adopt(
      new yvo::SceneNode(yvo::NodeCreationContext(), nullptr, nullptr));
  // A modal cover keeps the play scene off the top. Award 15 is queued and its progress is already
  // saved, yet its pop-up waits until the cover closes.
  ASSERT_TRUE(play->showModal(cover.get(), true));
  frames(5);
  GEventAwardUnlocked unlocked(15);
  EXPECT_TRUE(play->onEvent(&unlocked));
  ASSERT_EQ(play->getAwardQueue().size(), 1u);
  EXPECT_EQ(top(), cover.get());
  EXPECT_EQ(player->getString("AchievementsProgress"), awards()->getProgressText());

  ASSERT_TRUE(cover->goBack(0));
  frames(10);
  EXPECT_TRUE(topIs(GAwardUnlockedScene::kTypeId));
  EXPECT_TRUE(play->getAwardQueue().empty());
}

// The developer's End wins the level while its day still runs: the level posts no result of
// its own, yet the results follow the award it unlocked as soon as that closes.
TEST_F(GGamePlaySceneResultTest, AWinBeforeTheDayEndsOpensTheResultsAfterItsAward) {
  player->setInt("LevelIndex", 1);
  player->setInt("MaxUnlockedLevelIndex", 0);
  setAwardProgress({{14, 9}});
  GGamePlayScene* play = playLevel(1, "1500;0;0;0;0;0");
  ASSERT_NE(play, nullptr);
  // The award pop-up comes first, so finishLevel returns false. The level itself never posts a
  // result.
  EXPECT_FALSE(play->finishLevel(true));
  ASSERT_TRUE(topIs(GAwardUnlockedScene::kTypeId));
  frames(10);
  EXPECT_FALSE(level->isResultPosted());
  ASSERT_TRUE(top()->goBack(0));
  frames(10);
  // The results follow once the award closes. Later frames do not start the win cue again.
  EXPECT_TRUE(topIs(GLevelCompletedScene::kTypeId));
  EXPECT_EQ(cueStarts("LevelWon"), 1);
  frames(10);
  EXPECT_EQ(cueStarts("LevelWon"), 1);
}

}  // namespace
}  // namespace plimova
