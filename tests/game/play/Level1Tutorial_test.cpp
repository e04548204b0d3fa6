#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/BaseNode.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/tutorial/GTutorialController.h"
#include "game/tutorial/GTutorialScript.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelHarness;
using testing::ScriptInput;

std::vector<ScriptInput> tutorialInputs() {
  return testing::levelScript("tutorial");
}

// The built level-1 tutorial runs over the built first level as the game-play scene runs it,
// and a player who does what each hint says reaches its end: every action names a place or a
// client the level really has, and the windows come from the UI's own templates.
class Level1Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.startWithTutorial(1, content::kLevel1TutorialPath)) << harness_.getError();
    inputs_ = tutorialInputs();
  }

  // Plays on to the time given; the hint then current, or -1 once the tutorial has ended.
  int32_t hintAt(uint32_t ms) {
    harness_.run(inputs_, ms);
    GTutorialController* tutorial = harness_.getTutorial();
    return tutorial ? tutorial->getHintIndex() : -1;
  }

  yvo::WString shownText() const {
    yvo::TextNode* text = harness_.getTutorial()->getWindowText();
    return text ? text->getText() : yvo::WString();
  }

  LevelHarness harness_{YVO_ASSETS_DIR};
  std::vector<ScriptInput> inputs_;
};

TEST_F(Level1Tutorial, BuildsItsWindowsFromTheUiTemplates) {
  GTutorialController* tutorial = harness_.getTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(tutorial->getScript(), nullptr);
  EXPECT_EQ(tutorial->getScript()->hints.size(), 9u);
  ASSERT_NE(tutorial->getWindow(), nullptr);
  EXPECT_NE(tutorial->getWindowText(), nullptr);
  ASSERT_NE(tutorial->getHeroine(), nullptr);
  EXPECT_NE(tutorial->getIconWindow(), nullptr);
  EXPECT_NE(tutorial->getIconText(), nullptr);
  EXPECT_NE(tutorial->getIconSprite(), nullptr);
  EXPECT_NE(tutorial->getArrowTemplate(), nullptr);
  // The welcome shows at once, with the heroine, and nothing comes in until it is read.
  EXPECT_TRUE(tutorial->getWindow()->isVisible());
  EXPECT_EQ(shownText(), yvo::WString(u"%Tutorial_L1_Welcome%"));
  EXPECT_TRUE(tutorial->getHeroine()->isVisible());
  EXPECT_EQ(hintAt(500), 0);
  EXPECT_EQ(harness_.countAppearedClients(), 0);
}

TEST_F(Level1Tutorial, APlayerWhoFollowsTheHintsReachesItsEnd) {
  EXPECT_EQ(hintAt(580), 0);
  // The click lets the first dancer in and the hint to place her follows.
  EXPECT_EQ(hintAt(900), 2);
  EXPECT_EQ(shownText(), yvo::WString(u"%Tutorial_L1_FirstClient%"));
  EXPECT_EQ(harness_.getTutorial()->getArrowLayer()->getChildCount(), 2u);
  EXPECT_EQ(harness_.countAppearedClients(), 1);
  EXPECT_EQ(hintAt(2900), 2);
  // Dropped on the blue pad: the pad is to be clicked for the heroine.
  EXPECT_EQ(hintAt(3300), 3);
  EXPECT_EQ(shownText(), yvo::WString(u"%Tutorial_L1_StartDance%"));
  // The heroine dances with her, the window closed meanwhile.
  EXPECT_EQ(hintAt(4000), 4);
  EXPECT_EQ(hintAt(10000), 4);
  // Danced out, she waits to pay; the hint asks for the click and stays until it comes.
  EXPECT_EQ(hintAt(10900), 5);
  EXPECT_EQ(shownText(), yvo::WString(u"%Tutorial_L1_Pay%"));
  EXPECT_TRUE(harness_.getTutorial()->getWindow()->isVisible());
  EXPECT_EQ(hintAt(10980), 5);
  // Clicked: the hearts' hint shows its picture in the icon window, without the heroine.
  EXPECT_EQ(hintAt(11200), 6);
  GTutorialController* tutorial = harness_.getTutorial();
  EXPECT_TRUE(tutorial->getIconWindow()->isVisible());
  ASSERT_NE(tutorial->getIconSprite(), nullptr);
  EXPECT_NE(tutorial->getIconSprite()->getAtlasTexture(), nullptr);
  EXPECT_EQ(hintAt(12300), 7);
  // The last hint hands the day back to the level and the tutorial ends.
  EXPECT_EQ(hintAt(13000), -1);
  EXPECT_FALSE(harness_.getLevel()->isTutorialActive());
  harness_.run(inputs_, 17000);
  EXPECT_GT(harness_.getLevel()->getMoney(GGameLevelScene::kMoneySlotCount), 0.0f);
}

// The skip button at any hint hands the day back: the clock runs again, even when the hint
// had stopped it, and the waves go on without the tutorial letting them in.
TEST(Level1TutorialSkip, AtEveryHintTheDayRunsOnAndTheNextWaveEnters) {
  const std::vector<ScriptInput> inputs = tutorialInputs();
  uint32_t hintCount = 0;
  {
    LevelHarness probe(YVO_ASSETS_DIR);
    ASSERT_TRUE(probe.startWithTutorial(1, content::kLevel1TutorialPath)) << probe.getError();
    hintCount = probe.getTutorial()->getScript()->hints.size();
  }
  ASSERT_GT(hintCount, 1u);
  for (uint32_t hint = 0; hint < hintCount; ++hint) {
    SCOPED_TRACE("skipped at hint " + std::to_string(hint));
    LevelHarness harness(YVO_ASSETS_DIR);
    ASSERT_TRUE(harness.startWithTutorial(1, content::kLevel1TutorialPath)) << harness.getError();
    // Followed step by step up to the hint; some hints show for one update only.
    while (harness.getTutorial() &&
           harness.getTutorial()->getHintIndex() < static_cast<int32_t>(hint) &&
           harness.getTime() < 20000) {
      harness.run(inputs, harness.getTime() + LevelHarness::kStep);
    }
    ASSERT_NE(harness.getTutorial(), nullptr);
    ASSERT_EQ(harness.getTutorial()->getHintIndex(), static_cast<int32_t>(hint));
    ASSERT_TRUE(harness.skipTutorial());

    GGameLevelScene* level = harness.getLevel();
    EXPECT_FALSE(level->isTutorialActive());
    const int32_t clock = level->getDayClock();
    const uint32_t skippedAt = harness.getTime();
    harness.run({}, skippedAt + 1000);
    EXPECT_GE(level->getDayClock(), clock + 900);

    // The first wave not yet in enters within its own wave time of the skip.
    const yvo::Array<ClientWave>& waves = level->getWaves();
    uint32_t next = 0;
    while (next < waves.size() && waves[next].spawned) ++next;
    ASSERT_LT(next, waves.size());
    const int32_t waveTime = level->getLevelConfig()->clientsQueue[next].time;
    harness.run({}, skippedAt + static_cast<uint32_t>(waveTime) + 2 * LevelHarness::kStep);
    EXPECT_TRUE(level->getWaves()[next].spawned) << "wave " << next << " of time " << waveTime;
  }
}

}  // namespace
}  // namespace plimova
