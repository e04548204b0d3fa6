/*
 * Tests the level briefing card: its title and story keys from the player's LevelIndex, and the
 * three money goals from that level's configuration, truncated, grouped and formatted. It also
 * checks that a card returned to is not refilled, that only BackButton closes it, and that missing
 * children are skipped. SetUp fixes the thousands delimiter and the title and money texts that the
 * card writes into; TearDown restores the delimiter.
 */
#include "game/play/GGameBriefingScene.h"

#include "engine/widgets/TextNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/widgets/ThousandsDelimiter.h"
#include "tests/support/CardSceneRig.h"

namespace plimova {
namespace briefing_test {

using testing::textNode;
using testing::xmlNode;

std::string goal(const char* name) {
  // Each goal's Money text starts as "file", so a goal left unfilled is visible.
  return xmlNode("ControlNode", name,
                 xmlNode("TextNode", "Money", "", {}, "<stringw Name=\"Text\" Value=\"file\"/>"));
}

std::string briefingText() {
  return xmlNode(
      "GGameBriefingScene", "",
      xmlNode("ControlNode", "Scene",
              textNode("TitleText") + textNode("DescText") + goal("BronzeGoal") +
                  goal("SilverGoal") + goal("GoldGoal") + xmlNode("ControlNode", "BackButton")));
}

class GGameBriefingSceneTest : public testing::CardSceneTest {
 protected:
  void SetUp() override {
    startWithPlayer();
    setThousandsDelimiter(u',');
    // The #p in these texts is replaced by the level number or the amount.
    setText("Map_Level", u"Level #p");
    setText("MoneyDollar", u"$#p");
  }
  // Puts the delimiter back in case a test changed it.
  void TearDown() override { setThousandsDelimiter(u','); }

  // Levels 1 to count, level n with the goals n, 2n and 12345.9.
  void addLevels(int32_t count) {
    for (int32_t n = 1; n <= count; ++n) {
      auto level = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
      // Level 12 gets 12006, 24000 and 12345.9, which show as $12,006, $24,000 and $12,345.
      level->targetMoney = static_cast<float>(n) * 1000.5f;
      level->targetExpertMoney = static_cast<float>(n) * 2000.0f;
      level->targetMasterMoney = 12345.9f;
      app_->getLevelConfigurations()->levels.append(level);
    }
  }

  GGameBriefingScene* showBriefing() {
    return show<GGameBriefingScene>("scenes/BriefingScene.zscn", briefingText());
  }
};

TEST_F(GGameBriefingSceneTest, TitleAndStoryNameTheActAndTheLevelWithinIt) {
  struct Case {
    int32_t levelIndex;
    const char16_t* title;
    const char16_t* story;
  };
  // Act 1 holds levels 1–11, act 2 holds 12–22, act 3 starts at 23 and act 4 at 34. So 21 is 2.10
  // and 43 is 4.10.
  const Case cases[] = {
      {1, u"Level 1.1", u"%Briefing1.1%"},  {11, u"Level 1.11", u"%Briefing1.11%"},
      {12, u"Level 2.1", u"%Briefing2.1%"}, {21, u"Level 2.10", u"%Briefing2.10%"},
      {23, u"Level 3.1", u"%Briefing3.1%"}, {43, u"Level 4.10", u"%Briefing4.10%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelIndex);
    player->setInt("LevelIndex", c.levelIndex);
    GGameBriefingScene* scene = showBriefing();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getTitleText(), nullptr);
    EXPECT_EQ(scene->getTitleText()->getText(), c.title);
    EXPECT_EQ(scene->getDescText()->getText(), c.story);
    scene->goBack(0);
    frames(5);
  }
}

TEST_F(GGameBriefingSceneTest, GoalsAreTruncatedGroupedAndWrittenAsMoney) {
  addLevels(12);
  player->setInt("LevelIndex", 12);
  GGameBriefingScene* scene = showBriefing();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->getBronzeMoneyText(), nullptr);
  EXPECT_EQ(scene->getBronzeMoneyText()->getText(), u"$12,006");
  EXPECT_EQ(scene->getSilverMoneyText()->getText(), u"$24,000");
  EXPECT_EQ(scene->getGoldMoneyText()->getText(), u"$12,345");
}

TEST_F(GGameBriefingSceneTest, GoalsKeepTheFileTextWithoutALevelConfiguration) {
  addLevels(2);
  // With two levels configured, index 3 has no entry and neither does index 0, so the goals keep
  // their file text.
  for (int32_t levelIndex : {3, 0}) {
    SCOPED_TRACE(levelIndex);
    player->setInt("LevelIndex", levelIndex);
    GGameBriefingScene* scene = showBriefing();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getBronzeMoneyText()->getText(), u"file");
    EXPECT_EQ(scene->getGoldMoneyText()->getText(), u"file");
    scene->goBack(0);
    frames(5);
  }
}

TEST_F(GGameBriefingSceneTest, ACardReturnedToIsNotFilledAgain) {
  player->setInt("LevelIndex", 1);
  GGameBriefingScene* scene = showBriefing();
  ASSERT_NE(scene, nullptr);
  player->setInt("LevelIndex", 23);
  // Shows another scene over the card and then returns to it. The index changed to 23 must not
  // show, since the card fills only when first shown.
  ASSERT_NE(show<yvo::SceneNode>("scenes/Cover.zscn", "<SceneNode Type=\"SceneNode\"/>"), nullptr);
  EXPECT_NE(top(), scene);
  top()->goBack(0);
  frames(5);
  ASSERT_EQ(top(), scene);
  EXPECT_EQ(scene->getTitleText()->getText(), u"Level 1.1");
  EXPECT_EQ(scene->getDescText()->getText(), u"%Briefing1.1%");
}

TEST_F(GGameBriefingSceneTest, TheBackControlClosesTheCardAndOthersAreNotHandled) {
  player->setInt("LevelIndex", 1);
  yvo::SceneNode* below = top();
  GGameBriefingScene* scene = showBriefing();
  ASSERT_NE(scene, nullptr);
  yvo::BaseNode* title = scene->getTitleText();
  EXPECT_FALSE(click(scene, title));
  // Neither a click on the title nor a click with no node is handled, and the card stays on top.
  EXPECT_FALSE(click(scene, nullptr));
  EXPECT_EQ(top(), scene);
  EXPECT_TRUE(click(scene, child(child(scene, "Scene"), "BackButton")));
  frames(5);
  EXPECT_EQ(top(), below);
}

TEST_F(GGameBriefingSceneTest, MissingChildrenAreSkipped) {
  player->setInt("LevelIndex", 5);
  addLevels(5);
  auto* scene = show<GGameBriefingScene>(
      "scenes/BriefingScene.zscn",
      xmlNode("GGameBriefingScene", "",
              xmlNode("ControlNode", "Scene",
                      xmlNode("ControlNode", "TitleText") + goal("BronzeGoal"))));
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getTitleText(), nullptr);
  EXPECT_EQ(scene->getDescText(), nullptr);
  ASSERT_NE(scene->getBronzeMoneyText(), nullptr);
  EXPECT_EQ(scene->getBronzeMoneyText()->getText(), u"$5,002");
  EXPECT_EQ(scene->getSilverMoneyText(), nullptr);
}

}  // namespace briefing_test
}  // namespace plimova
