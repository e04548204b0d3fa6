#include "game/play/GLevelCompletedScene.h"

#include <filesystem>
#include <set>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CRandom.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/widgets/GCounterTextNode.h"
#include "game/widgets/ThousandsDelimiter.h"
#include "tests/support/CardSceneRig.h"
#include "tests/support/FakeContentManager.h"

namespace plimova {
namespace results_test {

using testing::nameOf;
using testing::textNode;
using testing::xmlNode;

// The scenes the results return to, told apart by their type ids.
template <int32_t Id>
class StandInScene : public yvo::SceneNode {
  // Each instantiation gets its own type id from `Id`, which is what `stackScene` matches on.
  YVO_TYPE(yvo::SceneNode, Id)

 public:
  // The parent is null, so the scene is only attached once `showModal` puts it on the stack.
  StandInScene(const yvo::NodeCreationContext& context, yvo::ISceneManager* manager)
      : SceneNode(context, nullptr, manager) {}
};

// The medal state names in result order: result 0 maps to "Looser" through result 3 to "Master".
const std::vector<std::string> kMedals = {"Looser", "Goal", "Expert", "Master"};

std::string counter(const char* name) {
  // A counter node of the given name, as the results scene file expects for its animated numbers.
  return xmlNode("GCounterTextNode", name);
}

// A scene's own state is seen on its children: "Scene" shows the states set on the results
// scene, "Star" those set on "Scene".
std::string resultsText(bool withScene = true) {
  // The root control carries the four medals plus "None" and "NavBackFrom", so tests can read the
  // root's state after navigation.
  std::vector<std::string> states = kMedals;
  states.push_back("None");
  states.push_back("NavBackFrom");
  // The bare variant has no "Scene" control and so none of the texts, counters, buttons or "Star".
  // Its states sit on a "Face" child instead.
  if (!withScene)
    return xmlNode("GLevelCompletedScene", "", xmlNode("ControlNode", "Face", "", states));
  return xmlNode(
      "GLevelCompletedScene", "",
      xmlNode("ControlNode", "Scene",
              textNode("GreatingText") + counter("SolveTimeText") + counter("MoneyText") +
                  textNode("HeartsText") + counter("ServedText") + counter("LostText") +
                  counter("MoneyClientsText") + counter("MoneyColorsText") +
                  textNode("MoneyChainText") + textNode("MoneySwapText") +
                  counter("MoneyLostText") + xmlNode("ControlNode", "Star", "", kMedals) +
                  xmlNode("ControlNode", "NextButton") + xmlNode("ControlNode", "MapButton") +
                  xmlNode("ControlNode", "RestartButton"),
              states));
}

class GLevelCompletedSceneTest : public testing::CardSceneTest {
 protected:
  // With a comma delimiter 1234 reads "1,234", and the "MoneyDollar" pattern turns 99 into "$99"
  // in the expectations below.
  void SetUp() override {
    startWithPlayer();
    setThousandsDelimiter(u',');
    setText("MoneyDollar", u"$#p");
  }

  GLevelCompletedScene* showResults(bool withScene = true) {
    // Scene files are cached by path: the bare variant has its own.
    return show<GLevelCompletedScene>(
        withScene ? "scenes/LevelCompletedScene.zscn" : "scenes/BareLevelCompletedScene.zscn",
        resultsText(withScene));
  }

  // A level whose money slots, served and lost clients and day time are read from save data;
  // its stars follow the money: 100, 200 and 300 for one, two and three.
  yvo::RefPointer<GGameLevelScene> finishedLevel(const std::string& money) {
    // `adopt` takes over the reference made by `new`, so the returned pointer is the level's only
    // holder.
    auto level =
        yvo::RefPointer<GGameLevelScene>::adopt(new GGameLevelScene(yvo::NodeCreationContext()));
    auto config = yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
    // With these thresholds, money of 144 gives one star and 300 gives three.
    config->targetMoney = 100.0f;
    config->targetExpertMoney = 200.0f;
    config->targetMasterMoney = 300.0f;
    level->setLevelConfig(config.get());
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(
        "<SaveData><ServedClients Value=\"12\"/><LostClients Value=\"3\"/><Money Value=\"" + money +
        "\"/><Hearts Value=\"1234\"/><ElapsedTime Value=\"125000\"/></SaveData>");
    // "Money" holds six slots separated by ';'. The tests below expect the level total to be their
    // sum.
    level->readSaveData(*reader);
    reader->release();
    return level;
  }

  void arrive(GLevelCompletedScene* scene) {
    // A transition-begin event whose target is the scene itself, which is what makes the scene
    // fill from its level.
    yvo::CEventNodeSceneTransitionBegin event(nullptr, scene, true);
    EXPECT_TRUE(scene->onEvent(&event));
  }

  // Main menu, map and level loading below a stand-in play scene; the results come on top.
  GLevelCompletedScene* showOverTheLevelStack() {
    yvo::ISceneManager* manager = app_->getUiSceneManager();
    yvo::NodeCreationContext context;
    context.init(app_->getContentManager(), u"scenes/StandIn.zscn");
    // Shown in order, each over the one before, so 1114 ends on top and the results scene goes
    // over it.
    for (yvo::SceneNode* scene :
         {static_cast<yvo::SceneNode*>(new StandInScene<1103>(context, manager)),
          static_cast<yvo::SceneNode*>(new StandInScene<1108>(context, manager)),
          static_cast<yvo::SceneNode*>(new StandInScene<1111>(context, manager)),
          static_cast<yvo::SceneNode*>(new StandInScene<1114>(context, manager))}) {
      auto* face = new yvo::ControlNode(yvo::NodeCreationContext(), scene, manager);
      face->setName(nameOf("Face"));
      addStates(face, {"NavBackTo"});
      // The test keeps no reference of its own to the face once it is set up.
      face->release();
      stack.push_back(yvo::RefPointer<yvo::SceneNode>::adopt(scene));
      EXPECT_TRUE(top()->showModal(scene, false));
      // Five frames let the show finish before the test checks that the new scene is on top.
      frames(5);
      EXPECT_EQ(top(), scene);
    }
    return showResults();
  }

  yvo::SceneNode* stackScene(int32_t typeId) const {
    for (const auto& scene : stack) {
      if (scene->getTypeId() == typeId) return scene.get();
    }
    return nullptr;
  }

  void pressOn(GLevelCompletedScene* scene, const char* control) {
    // The buttons are children of "Scene", not of the results scene. Ten frames then let the
    // navigation run.
    EXPECT_TRUE(click(scene, child(child(scene, "Scene"), control)));
    frames(10);
  }

  std::string profileFile() const { return userDataFolder() + "/profile.dat"; }

  std::vector<yvo::RefPointer<yvo::SceneNode>> stack;
};

TEST_F(GLevelCompletedSceneTest, MoneyIsTruncatedAndSplitBySource) {
  GLevelCompletedScene* scene = showResults();
  ASSERT_NE(scene, nullptr);
  GLevelResultValues values;
  values.result = 2;
  values.elapsedMs = 125000;
  values.hearts = 1234.7f;
  values.servedClients = 12;
  values.lostClients = 3;
  // Checkout, ColorMatch, Chain, Swap, Recycle, Boost, total.
  const float money[] = {1000.9f, 10.5f, 99.9f, 20.7f, -30.6f, 5.5f, 1106.9f};
  for (int32_t slot = 0; slot < 7; ++slot) values.money[slot] = money[slot];
  scene->fillResults(values);

  // The parts of the money row read as money, as the row does.
  EXPECT_EQ(scene->getMoneyChainText()->getText(), u"$99");
  EXPECT_EQ(scene->getMoneySwapText()->getText(), u"$20");
  // 1234.7 is cut to 1234 before the delimiter is inserted.
  EXPECT_EQ(scene->getHeartsText()->getText(), u"1,234");
  struct Case {
    GCounterTextNode* counter;
    int32_t end;
  };
  const Case cases[] = {
      {scene->getSolveTimeCounter(), 125000},  {scene->getMoneyCounter(), 1106},
      {scene->getServedCounter(), 12},         {scene->getLostCounter(), 3},
      {scene->getMoneyClientsCounter(), 1006}, {scene->getMoneyColorsCounter(), 131},
      {scene->getMoneyLostCounter(), -30}};
  for (const Case& c : cases) {
    ASSERT_NE(c.counter, nullptr);
    EXPECT_EQ(c.counter->getEndValue(), c.end) << c.counter->getName();
  }
}

TEST_F(GLevelCompletedSceneTest, GreetingsForAWinAndConsolationsForALoss) {
  GLevelCompletedScene* scene = showResults();
  ASSERT_NE(scene, nullptr);
  // A fake clock at 0 seeds the shared generator with 0, which leaves its low bit stuck.
  yvo::CEngineServices::getInstance()->getRandom()->seed(20261212u);
  std::set<std::u16string> won;
  std::set<std::u16string> lost;
  GLevelResultValues values;
  // Sixty draws cycling through results 1, 2 and 3 are expected to reach all five greetings. Sixty
  // more with result 0 reach both consolations.
  for (int32_t i = 0; i < 60; ++i) {
    values.result = 1 + i % 3;
    scene->fillResults(values);
    // The text is copied into a standard string so the set can compare by value.
    won.insert(scene->getGreetingText()->getText().c_str());
  }
  values.result = 0;
  for (int32_t i = 0; i < 60; ++i) {
    scene->fillResults(values);
    lost.insert(scene->getGreetingText()->getText().c_str());
  }
  EXPECT_EQ(won,
            (std::set<std::u16string>{u"%LevelCompleted_Greeting1%", u"%LevelCompleted_Greeting2%",
                                      u"%LevelCompleted_Greeting3%", u"%LevelCompleted_Greeting4%",
                                      u"%LevelCompleted_Greeting5%"}));
  EXPECT_EQ(lost, (std::set<std::u16string>{u"%LevelCompleted_Fail1%", u"%LevelCompleted_Fail2%"}));
}

TEST_F(GLevelCompletedSceneTest, TheMedalStateFollowsTheResult) {
  GLevelCompletedScene* scene = showResults();
  ASSERT_NE(scene, nullptr);
  for (int32_t result = 0; result <= 3; ++result) {
    SCOPED_TRACE(result);
    GLevelResultValues values;
    values.result = result;
    scene->fillResults(values);
    const int32_t medal = nameOf(kMedals[result].c_str());
    // The static mapping and both visible states agree for every result from 0 to 3.
    EXPECT_EQ(GLevelCompletedScene::medalState(result), medal);
    EXPECT_EQ(stateOf(child(child(scene, "Scene"), "Star")), medal);
    EXPECT_EQ(stateOf(child(scene, "Scene")), medal);
  }
}

TEST_F(GLevelCompletedSceneTest, ArrivalFillsFromTheHeldLevel) {
  GLevelCompletedScene* scene = showResults();
  ASSERT_NE(scene, nullptr);
  // Without a level the file's texts stay.
  arrive(scene);
  EXPECT_TRUE(scene->getGreetingText()->getText().empty());
  EXPECT_EQ(scene->getMoneyCounter()->getEndValue(), 100);

  // 100 + 20 + 29 + 30 - 40 + 5 = 144, between the 100 and 200 targets, so one star.
  auto level = finishedLevel("100;20;29;30;-40;5");
  ASSERT_EQ(level->getStars(), 1);
  scene->setLevelScene(level.get());
  // A transition-begin event aimed at another scene is not handled and fills nothing.
  yvo::CEventNodeSceneTransitionBegin other(nullptr, nullptr, true);
  EXPECT_FALSE(scene->onEvent(&other));
  EXPECT_TRUE(scene->getGreetingText()->getText().empty());
  arrive(scene);
  // Total 144. Clients are checkout plus boost, 100 + 5 = 105. Colors are color match plus chain
  // plus swap, 20 + 29 + 30 = 79. Lost stays -40.
  EXPECT_EQ(scene->getMoneyCounter()->getEndValue(), 144);
  EXPECT_EQ(scene->getMoneyClientsCounter()->getEndValue(), 105);
  EXPECT_EQ(scene->getMoneyColorsCounter()->getEndValue(), 79);
  EXPECT_EQ(scene->getMoneyLostCounter()->getEndValue(), -40);
  EXPECT_EQ(scene->getSolveTimeCounter()->getEndValue(), 125000);
  EXPECT_EQ(scene->getServedCounter()->getEndValue(), 12);
  EXPECT_EQ(scene->getLostCounter()->getEndValue(), 3);
  EXPECT_EQ(scene->getHeartsText()->getText(), u"1,234");
  EXPECT_EQ(scene->getMoneyChainText()->getText(), u"$29");
  // One star maps to the "Goal" medal.
  EXPECT_EQ(stateOf(child(scene, "Scene")), nameOf("Goal"));
}

TEST_F(GLevelCompletedSceneTest, TheSceneHoldsOneReferenceToItsLevel) {
  GLevelCompletedScene* scene = showResults();
  ASSERT_NE(scene, nullptr);
  auto first = finishedLevel("0;0;0;0;0;0");
  auto second = finishedLevel("0;0;0;0;0;0");
  // The count taken before any handover, so each check below is relative to the test's own
  // references.
  const int32_t before = first->getRefCount();
  scene->setLevelScene(first.get());
  EXPECT_EQ(first->getRefCount(), before + 1);
  // Switching levels releases the old level as it takes the new one.
  scene->setLevelScene(second.get());
  EXPECT_EQ(first->getRefCount(), before);
  EXPECT_EQ(second->getRefCount(), before + 1);
  // Null releases the held level and leaves none.
  scene->setLevelScene(nullptr);
  EXPECT_EQ(second->getRefCount(), before);
  EXPECT_EQ(scene->getLevelScene(), nullptr);
}

TEST_F(GLevelCompletedSceneTest, TheStarIsOnlyHandedOverForAWonLevel) {
  GLevelCompletedScene* scene = showResults();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getStarNode(), nullptr);
  // 10 is below the 100 target, so no stars and no star handover.
  auto lost = finishedLevel("10;0;0;0;0;0");
  scene->setLevelScene(lost.get());
  EXPECT_EQ(scene->getStarNode(), nullptr);
  auto won = finishedLevel("300;0;0;0;0;0");
  ASSERT_EQ(won->getStars(), 3);
  scene->setLevelScene(won.get());
  EXPECT_EQ(scene->getStarNode(), child(child(scene, "Scene"), "Star"));
  // Closes the results scene so the bare variant can be shown on the same stack.
  scene->goBack(0);
  frames(5);

  GLevelCompletedScene* bare = showResults(false);
  ASSERT_NE(bare, nullptr);
  bare->setLevelScene(won.get());
  // The bare file has no "Star", so even a three-star level hands nothing over.
  EXPECT_EQ(bare->getStarNode(), nullptr);
  arrive(bare);  // nothing bound: nothing to fill, and no crash
  // Money of 300 gives three stars, so the bare scene's "Face" still reaches "Master".
  EXPECT_EQ(stateOf(child(bare, "Face")), nameOf("Master"));
}

TEST_F(GLevelCompletedSceneTest, MapAndRestartReturnToTheirScenes) {
  GLevelCompletedScene* scene = showOverTheLevelStack();
  ASSERT_NE(scene, nullptr);
  // Keeps the results scene alive after Restart closes it, so its state can still be read.
  auto keep = yvo::RefPointer<GLevelCompletedScene>::retain(scene);
  // The greeting is a plain text, so a click on it is not handled.
  EXPECT_FALSE(click(scene, scene->getGreetingText()));
  pressOn(scene, "RestartButton");
  EXPECT_EQ(top(), stackScene(1111));
  // The closed results scene is left in the "None" state.
  EXPECT_EQ(stateOf(child(keep.get(), "Scene")), nameOf("None"));
  EXPECT_EQ(stateOf(child(stackScene(1111), "Face")), yvo::SceneNode::stateNavBackTo());

  GLevelCompletedScene* again = showResults();
  ASSERT_NE(again, nullptr);
  pressOn(again, "MapButton");
  EXPECT_EQ(top(), stackScene(1108));
}

TEST_F(GLevelCompletedSceneTest, NextAfterTheLastLevelEndsInTheCreditsOnlyWhenAsked) {
  struct Case {
    const char* what;
    bool flag;
    bool debug;
    int32_t target;
  };
  // Level 43 is the last one; either the flag or debug mode sends Next to the scene with id 1103
  // instead of the map, 1108.
  const Case cases[] = {{"neither", false, false, 1108},
                        {"the flag", true, false, 1103},
                        {"debug mode", false, true, 1103}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a stopped game, no profile file and debug mode off, so earlier cases
    // cannot leak into it.
    stack.clear();
    stop();
    std::filesystem::remove(profileFile());
    GApplication::resetDebugModeForTests();
    startWithPlayer();
    if (c.debug) {
      // Typing this key sequence switches debug mode on, as the assert below confirms.
      for (char16_t key : std::u16string(u"wolfdawn")) {
        yvo::CEventInputKeyUp event(key, key - 32, false, false);
        app_->onEvent(&event);
      }
      ASSERT_TRUE(GApplication::isDebugMode());
    }
    player->setInt("LastCompletedLevelIndex", 43);
    player->setInt("LevelIndex", 43);
    player->setInt("MaxUnlockedLevelIndex", 43);
    player->setBool("ShowFinalCredits", c.flag);
    // Removed again after the profile edits, so a file found later can only have been written by
    // the Next press.
    std::filesystem::remove(profileFile());
    GLevelCompletedScene* scene = showOverTheLevelStack();
    ASSERT_NE(scene, nullptr);
    pressOn(scene, "NextButton");
    EXPECT_EQ(top(), stackScene(c.target));
    // The credits flag is cleared in every case, whichever way Next went.
    EXPECT_FALSE(player->getBool("ShowFinalCredits"));
    // The profile is stored only on the way to the credits.
    EXPECT_EQ(std::filesystem::exists(profileFile()), c.target == 1103);
  }
}

TEST_F(GLevelCompletedSceneTest, AnActsComicFollowsOnlyTheFirstWinOfItsLastLevel) {
  // One comic scene per act after the first, each named so the top scene can be identified.
  writeAsset("scenes/ComicsScene2.zscn", xmlNode("SceneNode", "Comic2"));
  writeAsset("scenes/ComicsScene3.zscn", xmlNode("SceneNode", "Comic3"));
  writeAsset("scenes/ComicsScene4.zscn", xmlNode("SceneNode", "Comic4"));
  struct Case {
    int32_t completed;
    int32_t levelIndex;
    int32_t maxUnlocked;
    bool debug;
    const char* comic;
  };
  // The first three rows, one per act, expect that act's comic. Each other row changes an index or
  // turns on debug mode and expects the comic listed, or none.
  const Case cases[] = {{10, 12, 11, false, "Comic2"}, {21, 23, 22, false, "Comic3"},
                        {32, 34, 33, false, "Comic4"}, {10, 10, 22, false, nullptr},
                        {9, 10, 9, false, nullptr},    {10, 10, 22, true, "Comic2"},
                        {11, 12, 11, true, nullptr}};
  for (const Case& c : cases) {
    // Folds two indices into one trace number, 10 and 12 giving 10012.
    SCOPED_TRACE(c.completed * 1000 + c.levelIndex);
    stack.clear();
    stop();
    std::filesystem::remove(profileFile());
    GApplication::resetDebugModeForTests();
    startWithPlayer();
    if (c.debug) {
      for (char16_t key : std::u16string(u"wolfdawn")) {
        yvo::CEventInputKeyUp event(key, key - 32, false, false);
        app_->onEvent(&event);
      }
    }
    player->setInt("LastCompletedLevelIndex", c.completed);
    player->setInt("LevelIndex", c.levelIndex);
    player->setInt("MaxUnlockedLevelIndex", c.maxUnlocked);
    GLevelCompletedScene* scene = showOverTheLevelStack();
    ASSERT_NE(scene, nullptr);
    pressOn(scene, "NextButton");
    if (c.comic) {
      ASSERT_NE(top(), nullptr);
      EXPECT_EQ(top()->getName(), nameOf(c.comic));
      // The comic is shown over the map, not over the results.
      EXPECT_EQ(top()->getSceneBelow(), stackScene(1108));
    } else {
      EXPECT_EQ(top(), stackScene(1108));
    }
  }
}

TEST_F(GLevelCompletedSceneTest, NextWithoutAMapBelowShowsNoComic) {
  writeAsset("scenes/ComicsScene2.zscn", xmlNode("SceneNode", "Comic2"));
  // The same indices that show "Comic2" in the previous test.
  player->setInt("LastCompletedLevelIndex", 10);
  player->setInt("LevelIndex", 12);
  player->setInt("MaxUnlockedLevelIndex", 11);
  GLevelCompletedScene* scene = showResults();
  ASSERT_NE(scene, nullptr);
  pressOn(scene, "NextButton");
  // With no map on the stack, Next leaves the results scene where it is.
  EXPECT_EQ(top(), scene);
}

// A first win moved "LevelIndex" on to the next level; Replay must load the level just played,
// not the next one without its briefing. The map keeps the level the win moved on to.
TEST_F(GLevelCompletedSceneTest, ReplayAfterAFirstWinReloadsTheLevelJustPlayed) {
  struct Case {
    const char* control;
    int32_t target;
    int32_t levelIndex;
  };
  // Restart sets "LevelIndex" back to the played level, 1. Map keeps 2. Neither changes
  // "MaxUnlockedLevelIndex".
  const Case cases[] = {{"RestartButton", 1111, 1}, {"MapButton", 1108, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    stack.clear();
    // The profile as a first win of level 1 leaves it: moved on to 2 while the unlocked and
    // completed indices still read 1.
    player->setInt("LevelIndex", 2);
    player->setInt("MaxUnlockedLevelIndex", 1);
    player->setInt("LastCompletedLevelIndex", 1);
    GLevelCompletedScene* scene = showOverTheLevelStack();
    ASSERT_NE(scene, nullptr);
    yvo::RefPointer<GGameLevelScene> level = finishedLevel("400;0;0;0;0;0");
    // The played level is identified by its config's index, which Restart writes back to the
    // profile.
    level->getLevelConfig()->levelIndex = 1;
    scene->setLevelScene(level.get());
    pressOn(scene, c.control);
    EXPECT_EQ(top(), stackScene(c.target));
    EXPECT_EQ(player->getInt("LevelIndex"), c.levelIndex);
    EXPECT_EQ(player->getInt("MaxUnlockedLevelIndex"), 1);
  }
}

TEST_F(GLevelCompletedSceneTest, ReplayWithoutALevelLeavesTheProfileAlone) {
  // No level is ever set on the scene, so Restart has no level index to write and the 2 must
  // survive.
  player->setInt("LevelIndex", 2);
  GLevelCompletedScene* scene = showOverTheLevelStack();
  ASSERT_NE(scene, nullptr);
  pressOn(scene, "RestartButton");
  EXPECT_EQ(top(), stackScene(1111));
  EXPECT_EQ(player->getInt("LevelIndex"), 2);
}

}  // namespace results_test
}  // namespace plimova
