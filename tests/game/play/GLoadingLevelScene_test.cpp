#include "game/play/GLoadingLevelScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/device/content/CContentManager.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GGameShopScene.h"
#include "game/play/GInGameMenuScene.h"
#include "game/program/GameClassRegistry.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

int32_t loadingName(const char* text) {
  // Interns a name so it can be compared with node names and state ids.
  return yvo::NameRegistry::intern(yvo::String(text));
}

// A scene-file node of the type with a name and children.
std::string loadingNode(const std::string& type, const std::string& name,
                        const std::string& children = "", const std::string& extra = "") {
  // The name property is written only when non-empty. `extra` lets a caller add further properties
  // such as bounds.
  std::string text = "<SceneNode Type=\"" + type + "\"><Properties>";
  if (!name.empty()) text += "<string Name=\"Name\" Value=\"" + name + "\"/>";
  return text + extra + "</Properties>" + children + "</SceneNode>";
}

// The running game with an active player, the four settings of fixture content (levels 1 to
// 43, eleven an act) and a stand-in for the scene the loading is opened from.
class GLoadingLevelSceneTest : public testing::ShellTest {
 protected:
  static constexpr uint32_t kLevelCount = 43;

  GLoadingLevelSceneTest() {
    writeAsset("scenes/LogosScene.zscn", loadingNode("SceneNode", "Below"));
    // The progress control is 400 pixels wide, and its "Fill" child's width is what `fillWidth`
    // reads.
    writeAsset("scenes/LoadingLevelScene.zscn",
               loadingNode("GLoadingLevelScene", "",
                           loadingNode("ControlNode", "Scene",
                                       loadingNode("ControlNode", "Progress",
                                                   loadingNode("BaseNode", "Fill"),
                                                   "<vector3d Name=\"Bounds\" "
                                                   "Value=\"400;16;0\"/>"))));
    writeAsset("scenes/GamePlayScene.zscn",
               loadingNode("GGamePlayScene", "", loadingNode("ControlNode", "Scene")));
    writeAsset("scenes/InGameMenuScene.zscn", loadingNode("GInGameMenuScene", ""));
    std::string levels = "<LevelsConfiguration>";
    for (uint32_t i = 1; i <= kLevelCount; ++i) {
      // (i - 1) / 11 + 1 gives setting 1 for levels 1 to 11, 2 for 12 to 22, 3 for 23 to 33 and 4
      // for 34 to 43.
      levels += "<Level><SettingIndex Value=\"" + std::to_string((i - 1) / 11 + 1) +
                "\"/><LevelTime Value=\"100000\"/><TargetMoney Value=\"100\"/></Level>";
    }
    writeAsset("levels/common/LevelConfigs.xml", levels + "</LevelsConfiguration>");
    // The easy list differs in its levels' settings, so the file read can be told.
    writeAsset("levels/common/LevelConfigsEasy.xml",
               "<LevelsConfiguration><Level><SettingIndex Value=\"3\"/></Level>"
               "</LevelsConfiguration>");
    // Each setting folder gets its own template collection, level scene and upgrade line.
    for (int32_t setting = 1; setting <= 4; ++setting) {
      const std::string folder = "levels/setting" + std::to_string(setting) + "/";
      writeAsset(folder + "TemplateCollection.zscn", loadingNode("TemplateCollectionNode", ""));
      writeAsset(folder + "Level.zscn", loadingNode("GGameLevelScene", "Level"));
      // A line with one step per owner the tests tell apart; none of them is free.
      writeAsset(folder + "Upgrades.xml",
                 "<Upgrades><Level Index=\"1\"><Locations><U Name=\"Pad\" Type=\"P0\" "
                 "Price=\"0\"/></Locations></Level><Level Index=\"2\"><Locations><U "
                 "Name=\"Pad\" Type=\"P12\" Price=\"10\"/></Locations></Level><Level "
                 "Index=\"3\"><Locations><U Name=\"Pad\" Type=\"P13\" Price=\"10\"/>"
                 "</Locations></Level><Level Index=\"4\"><Locations><U Name=\"Pad\" "
                 "Type=\"P14\" Price=\"10\"/></Locations></Level></Upgrades>");
    }
  }
  ~GLoadingLevelSceneTest() override {
    // The raw pointer does not own the scene, so it is cleared before the game is stopped.
    loading_ = nullptr;
    stop();
  }

  void startWithPlayer(int32_t levelIndex) {
    ASSERT_TRUE(start()) << log_;
    yvo::NodeFactory& factory = *yvo::CEngineServices::getInstance()->getNodeFactory();
    // Game classes must be registered before any scene file naming them is loaded.
    registerGameClasses(factory, getLoadedGameClasses());
    yvo::CProfileManager* profiles = device()->getProfileManager();
    ASSERT_TRUE(profiles->addProfile(u"Ann"));
    ASSERT_TRUE(profiles->setActiveProfile(0));
    player_ = profiles->getActiveProfile();
    ASSERT_NE(player_, nullptr);
    // The level the loading scene reads. The tutorial is switched off for the player.
    player_->setInt("LevelIndex", levelIndex);
    player_->setBool("ShowTutorialOn", false);
    below_ = app_->getUiSceneManager()->getTopScene();
    ASSERT_NE(below_, nullptr);
  }

  // The loading scene shown over the stand-in; its steps run on the frames that follow.
  GLoadingLevelScene* openLoading() {
    yvo::SceneNode* shown =
        below_->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1);
    loading_ = yvo::kind_cast<GLoadingLevelScene>(shown);
    return loading_;
  }

  // A loading scene loaded but never shown: its steps are called one by one.
  yvo::RefPointer<GLoadingLevelScene> looseLoading(bool returning) {
    yvo::IContent* content = app_->getContentManager()->load(
        yvo::BaseNode::kContentType, u"scenes/LoadingLevelScene.zscn", true);
    // `adopt` takes the reference handed back by `load`, and `held` drops it on return.
    auto held = yvo::RefPointer<yvo::BaseNode>::adopt(static_cast<yvo::BaseNode*>(content));
    auto* scene = yvo::kind_cast<GLoadingLevelScene>(held.get());
    if (!scene) return nullptr;
    // The event's last argument is true for a fresh load and false for a return, which is the
    // value `isReturning` reports.
    yvo::CEventNodeSceneTransitionBegin begin(nullptr, scene, !returning);
    scene->onEvent(&begin);
    // A new reference is taken, so the scene outlives `held`.
    return yvo::RefPointer<GLoadingLevelScene>::retain(scene);
  }

  std::string readAsset(const std::string& relative) const {
    // Reads the file's current bytes so a test can restore it after breaking it.
    std::ifstream in(workFolder() + "/assets/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }
  // The fill's width in pixels, from its bounds.
  float fillWidth() const { return loading_->getFillNode()->getBounds().x; }

  // The type of the upgrade line's current step, by name.
  std::string currentPad() const {
    UpgradeStep* current = nullptr;
    UpgradeStep* next = nullptr;
    // Setting 2's table, which covers levels 12 to 22.
    UpgradesConfiguration* table = app_->getUpgradeTable(2);
    // "none" when the table or the "Pad" line is missing.
    if (!table || !table->getSteps(loadingName("Pad"), current, next)) return "none";
    return yvo::NameRegistry::getName(current->type).c_str();
  }

  yvo::CProfile* player_ = nullptr;
  yvo::SceneNode* below_ = nullptr;
  GLoadingLevelScene* loading_ = nullptr;
};

TEST_F(GLoadingLevelSceneTest, TheTablesWeighSixtyFiveAndNinety) {
  struct Table {
    const GLoadingLevelScene::Step* steps;
    uint32_t count;
    float total;
  };
  for (const Table& t : {Table{GLoadingLevelScene::getFreshSteps(), 7, 65.0f},
                         Table{GLoadingLevelScene::getReturningSteps(), 3, 90.0f}}) {
    float total = 0.0f;
    // Sums the step weights to check each table's total.
    for (uint32_t i = 0; i < t.count; ++i) total += t.steps[i].weight;
    EXPECT_EQ(total, t.total);
  }
  EXPECT_EQ(GLoadingLevelScene::getFreshSteps()[4].run, &GLoadingLevelScene::prepareShop);
  EXPECT_EQ(GLoadingLevelScene::getReturningSteps()[1].run, &GLoadingLevelScene::loadGamePlayScene);
}

TEST_F(GLoadingLevelSceneTest, IsABaseSceneOfItsOwnKind) {
  startWithPlayer(1);
  yvo::RefPointer<GLoadingLevelScene> scene = looseLoading(false);
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->getTypeId(), 1111);
  // Every kind id in the chain must be accepted by `isKindOf`.
  for (int32_t kind : {1111, 1100, 6, 5, 0}) EXPECT_TRUE(scene->isKindOf(kind)) << kind;
  EXPECT_EQ(scene->getClassName(), yvo::WString(u"GLoadingLevelScene"));
  EXPECT_EQ(scene->getTypeName(), yvo::WString(u"GLoadingLevelScene"));
  // The total the progress bar divides by, checked as 100.
  EXPECT_EQ(scene->getTotalWeight(), 100.0f);
  EXPECT_NE(scene->getProgressNode(), nullptr);
  EXPECT_NE(scene->getFillNode(), nullptr);
}

TEST_F(GLoadingLevelSceneTest, OnlyLevelsAfterTheFirstTwoAndNotFirstOfAnActHaveAShop) {
  startWithPlayer(1);
  struct Case {
    int32_t level;
    bool shop;
  };
  // Levels 1 and 2, and the first level of each act after the first (12, 23, 34), have no shop.
  // All others listed do.
  const Case cases[] = {{1, false}, {2, false}, {12, false}, {23, false}, {34, false},
                        {3, true},  {13, true}, {22, true},  {43, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    player_->setInt("LevelIndex", c.level);
    yvo::RefPointer<GLoadingLevelScene> scene = looseLoading(false);
    ASSERT_TRUE(scene->loadConfigurations());
    // Without a shop the step succeeds untouched; with one it needs the shop's scene file,
    // which does not give a shop here.
    EXPECT_EQ(scene->prepareShop(), !c.shop);
    // Neither outcome leaves a prepared scene, since no shop file is found.
    EXPECT_EQ(scene->getPreparedScene(), nullptr);
  }
  // A shop file of another class is no shop either.
  writeAsset("scenes/GameShopScene.zscn", loadingNode("GGamePlayScene", ""));
  player_->setInt("LevelIndex", 3);
  yvo::RefPointer<GLoadingLevelScene> scene = looseLoading(false);
  ASSERT_TRUE(scene->loadConfigurations());
  EXPECT_FALSE(scene->prepareShop());
}

TEST_F(GLoadingLevelSceneTest, OwnedUpgradesComeFromTheLevelBeforeOnlyOnAFreshLoadInsideAnAct) {
  startWithPlayer(14);
  // One locations entry per level, each owning a different step of the "Pad" line.
  player_->setString("Level12Locations", "Pad;P12");
  player_->setString("Level13Locations", "Pad;P13");
  player_->setString("Level14Locations", "Pad;P14");
  struct Case {
    int32_t level;
    bool returning;
    const char* current;
  };
  // Level 14 fresh owns level 13's step, P13. Returning keeps its own, P14. Level 12 opens act 2,
  // so it keeps P12 either way.
  const Case cases[] = {
      {14, true, "P14"}, {14, false, "P13"}, {12, false, "P12"}, {12, true, "P12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.returning ? " returning" : " fresh"));
    player_->setInt("LevelIndex", c.level);
    yvo::RefPointer<GLoadingLevelScene> scene = looseLoading(c.returning);
    ASSERT_EQ(scene->isReturning(), c.returning);
    ASSERT_TRUE(scene->loadConfigurations());
    // Levels 12 and 14 both fall in setting 2.
    EXPECT_EQ(scene->getSettingIndex(), 2);
    EXPECT_EQ(currentPad(), c.current);
  }
}

TEST_F(GLoadingLevelSceneTest, ConfigurationsAreReadAgainForThePlayersLevelAndDifficulty) {
  startWithPlayer(5);
  yvo::RefPointer<GLoadingLevelScene> scene = looseLoading(false);
  ASSERT_TRUE(scene->loadConfigurations());
  // All 43 fixture levels are read.
  EXPECT_EQ(app_->getLevelConfigurations()->levels.size(), kLevelCount);
  ASSERT_NE(scene->getLevelConfig(), nullptr);
  EXPECT_EQ(scene->getLevelConfig()->levelIndex, 5);
  EXPECT_EQ(scene->getSettingIndex(), 1);
  // Read again, not appended.
  ASSERT_TRUE(scene->loadConfigurations());
  EXPECT_EQ(app_->getLevelConfigurations()->levels.size(), kLevelCount);

  // Difficulty 1 reads the easy list, whose one level uses setting 3.
  player_->setInt("PlayerDifficulty", 1);
  player_->setInt("LevelIndex", 1);
  ASSERT_TRUE(scene->loadConfigurations());
  EXPECT_EQ(app_->getLevelConfigurations()->levels.size(), 1u);
  EXPECT_EQ(scene->getSettingIndex(), 3);
}

TEST_F(GLoadingLevelSceneTest, ALevelIndexWithoutAConfigurationFails) {
  startWithPlayer(0);
  // None of these indices has a configuration in the 43-level list.
  for (int32_t level : {0, -1, 44, INT32_MIN}) {
    SCOPED_TRACE(level);
    player_->setInt("LevelIndex", level);
    yvo::RefPointer<GLoadingLevelScene> scene = looseLoading(false);
    EXPECT_FALSE(scene->loadConfigurations());
    EXPECT_EQ(scene->getLevelConfig(), nullptr);
  }
}

TEST_F(GLoadingLevelSceneTest, LevelIndexZeroSendsThePlayerBackAtOnce) {
  startWithPlayer(0);
  const size_t logged = log_.size();
  ASSERT_NE(openLoading(), nullptr);
  // The first step runs once more than 100 ms have gathered.
  for (int32_t i = 0; i < 40 && top() != below_; ++i) frames(1);
  EXPECT_EQ(top(), below_);
  EXPECT_EQ(loading_->getStepIndex(), 0u);
  EXPECT_EQ(loading_->getCompletedWeight(), 0.0f);
  // No callback scheduler is left behind after the failure.
  EXPECT_EQ(loading_->getCallbackScheduler(), nullptr);
  // The level's error line comes first in the log written since the scene opened.
  EXPECT_EQ(log_.substr(logged).find("ERR: Could not load level 0: "), 0u) << log_.substr(logged);
}

// A level that cannot be loaded sends the player back with one line naming the level and why.
TEST_F(GLoadingLevelSceneTest, ALevelThatCannotBeLoadedIsNamedInOneErrorLine) {
  struct Case {
    int32_t level;
    const char* broken;  // a file given a scene of the wrong class, or null
    const char* line;
  };
  // Each case names the level and why it failed: a missing configuration, a shop file that yields
  // no shop, or a broken setting or play scene file.
  const Case cases[] = {
      {0, nullptr, "Could not load level 0: no level configuration has this index"},
      {44, nullptr, "Could not load level 44: no level configuration has this index"},
      {3, nullptr, "Could not load level 3: scenes/GameShopScene.zscn gives no shop"},
      {1, "levels/setting1/TemplateCollection.zscn",
       "Could not load level 1: levels/setting1/TemplateCollection.zscn gives no template "
       "collection"},
      {1, "levels/setting1/Level.zscn",
       "Could not load level 1: levels/setting1/Level.zscn gives no level scene"},
      {2, "scenes/GamePlayScene.zscn",
       "Could not load level 2: scenes/GamePlayScene.zscn gives no play scene"},
  };
  startWithPlayer(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    player_->setInt("LevelIndex", c.level);
    // The good bytes are saved so the file can be restored for the next case.
    const std::string good = c.broken ? readAsset(c.broken) : std::string();
    if (c.broken) writeAsset(c.broken, loadingNode("SceneNode", "WrongClass"));
    // The cache is cleared so the rewritten file is read instead of a cached copy.
    app_->getContentManager()->clear();
    const size_t logged = log_.size();
    ASSERT_NE(openLoading(), nullptr);
    for (int32_t i = 0; i < 200 && top() != below_; ++i) frames(1);
    EXPECT_EQ(top(), below_);
    // This fixture has no mini-game tables, which each level made names in lines of its own.
    const std::string noMiniGame = "ERR: Unable to find configuration for the minigame";
    std::vector<std::string> errors;
    // Collects every "ERR: " line written since `logged`.
    for (size_t at = log_.find("ERR: ", logged); at != std::string::npos;
         at = log_.find("ERR: ", at + 1)) {
      // A line runs up to the next '\r'.
      const std::string line = log_.substr(at, log_.find('\r', at) - at);
      if (line.compare(0, noMiniGame.size(), noMiniGame) != 0) errors.push_back(line);
    }
    // Exactly one error, the expected one.
    EXPECT_EQ(errors, std::vector<std::string>{std::string("ERR: ") + c.line});
    if (c.broken) writeAsset(c.broken, good);
  }
}

TEST_F(GLoadingLevelSceneTest, MissingSettingFilesSendThePlayerBack) {
  struct Case {
    const char* missing;
    uint32_t failingStep;
  };
  // The step index where loading stops for each broken file: templates at 2, the level scene at 3,
  // the play scene at 5.
  const Case cases[] = {{"levels/setting1/TemplateCollection.zscn", 2},
                        {"levels/setting1/Level.zscn", 3},
                        {"scenes/GamePlayScene.zscn", 5}};
  startWithPlayer(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    const std::string good = readAsset(c.missing);
    writeAsset(c.missing, loadingNode("SceneNode", "WrongClass"));
    app_->getContentManager()->clear();
    ASSERT_NE(openLoading(), nullptr);
    for (int32_t i = 0; i < 200 && top() != below_; ++i) frames(1);
    EXPECT_EQ(top(), below_);
    EXPECT_EQ(loading_->getStepIndex(), c.failingStep);
    writeAsset(c.missing, good);
  }
}

TEST_F(GLoadingLevelSceneTest, AStepRunsOnlyOnceMoreThan100MillisecondsHaveGathered) {
  startWithPlayer(1);
  yvo::RefPointer<GLoadingLevelScene> scene = looseLoading(false);
  // 60 + 40 reaches exactly 100, which is not more than 100, so no step runs yet. One more
  // millisecond runs step 0.
  EXPECT_TRUE(scene->runLoadingStep(60));
  EXPECT_TRUE(scene->runLoadingStep(40));
  EXPECT_EQ(scene->getStepIndex(), 0u);
  EXPECT_TRUE(scene->runLoadingStep(1));
  EXPECT_EQ(scene->getStepIndex(), 1u);
  // The first fresh step weighs 5.
  EXPECT_EQ(scene->getCompletedWeight(), 5.0f);
  EXPECT_EQ(scene->getShownProgress(), 5.0f) << "the bar jumps to what is done";
  // A long frame runs one step, not several.
  EXPECT_TRUE(scene->runLoadingStep(5000));
  EXPECT_EQ(scene->getStepIndex(), 2u);
}

TEST_F(GLoadingLevelSceneTest, AFreshLoadFillsTheBarStepByStepAndPushesThePlayScene) {
  startWithPlayer(1);
  ASSERT_NE(openLoading(), nullptr);
  ASSERT_EQ(top(), loading_);
  ASSERT_FALSE(loading_->isReturning());
  EXPECT_EQ(fillWidth(), 0.0f);
  // 5, 15, ..., 65 % of 400 pixels, each rounded to a multiple of 8.
  const float widths[] = {24.0f, 64.0f, 104.0f, 144.0f, 184.0f, 224.0f, 264.0f};
  // Each step after the first adds 10. For example, 5 % of 400 is 20, rounded to 24, and 15 % is
  // 60, rounded to 64.
  for (uint32_t step = 0; step < 7; ++step) {
    SCOPED_TRACE(step);
    // 100 ms runs nothing. The extra 1 ms then runs exactly one step.
    loading_->runLoadingStep(100);
    EXPECT_EQ(loading_->getStepIndex(), step);
    loading_->runLoadingStep(1);
    EXPECT_EQ(loading_->getStepIndex(), step + 1);
    EXPECT_EQ(fillWidth(), widths[step]);
  }
  // The prepared scene has been handed over, so the loading scene no longer holds it.
  EXPECT_EQ(loading_->getPreparedScene(), nullptr);
  auto* play = yvo::kind_cast<GGamePlayScene>(top());
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->getSceneBelow(), loading_);
  GGameLevelScene* level = loading_->getLevelScene();
  ASSERT_NE(level, nullptr);
  // The level scene goes onto the world scene manager, and the templates become that manager's
  // collection.
  EXPECT_EQ(app_->getWorldSceneManager()->getTopScene(), level);
  EXPECT_EQ(level->getLevelConfig(), loading_->getLevelConfig());
  EXPECT_FALSE(level->isRestarted());
  EXPECT_NE(loading_->getTemplates(), nullptr);
  EXPECT_EQ(app_->getWorldSceneManager()->getTemplateCollection(), loading_->getTemplates());
  frames(20);
  EXPECT_FALSE(loading_->isVisible()) << "the loading scene waits hidden below";
}

TEST_F(GLoadingLevelSceneTest, RestartFromTheInGameMenuRunsTheReturningTable) {
  startWithPlayer(1);
  ASSERT_NE(openLoading(), nullptr);
  for (int32_t i = 0; i < 200 && !yvo::kind_cast<GGamePlayScene>(top()); ++i) frames(1);
  auto* firstPlay = yvo::kind_cast<GGamePlayScene>(top());
  ASSERT_NE(firstPlay, nullptr);
  GGameLevelScene* level = loading_->getLevelScene();
  frames(10);

  // Shows the in-game menu over the play scene, where Restart is offered.
  auto* menu = yvo::kind_cast<GInGameMenuScene>(
      top()->showModalFromFile(u"scenes/InGameMenuScene.zscn", true, -1, -1));
  ASSERT_NE(menu, nullptr);
  frames(10);
  auto* restart = new yvo::BaseNode(yvo::NodeCreationContext(), menu, nullptr);
  restart->setName(loadingName("RestartButton"));
  yvo::CEventNodeClickFinishedNotify click(restart);
  EXPECT_TRUE(menu->onEvent(&click));
  restart->release();
  EXPECT_EQ(top(), loading_);
  EXPECT_TRUE(loading_->isReturning());

  // 30, 60 and 90 % of 400 pixels.
  const float widths[] = {120.0f, 240.0f, 360.0f};
  for (uint32_t step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    // 101 ms runs one step per call, so three calls finish the returning table.
    loading_->runLoadingStep(101);
    EXPECT_EQ(loading_->getStepIndex(), step + 1);
    EXPECT_EQ(fillWidth(), widths[step]);
  }
  auto* secondPlay = yvo::kind_cast<GGamePlayScene>(top());
  ASSERT_NE(secondPlay, nullptr);
  EXPECT_NE(secondPlay, firstPlay);
  // Returning reuses the held level rather than loading a new one.
  EXPECT_EQ(loading_->getLevelScene(), level) << "the same level starts again";
  EXPECT_TRUE(level->isRestarted()) << "reset without its intro";
  EXPECT_EQ(app_->getWorldSceneManager()->getTopScene(), level);
  frames(20);
  EXPECT_EQ(top(), secondPlay);
}

TEST_F(GLoadingLevelSceneTest, ShopLevelsOpenTheShopWithTheirLevelAndUpgrades) {
  writeAsset("scenes/GameShopScene.zscn",
             loadingNode("GGameShopScene", "", loadingNode("ControlNode", "Scene")));
  // Level 3 is in act 1 and level 13 in act 2, so each shop gets a different upgrade table.
  for (int32_t levelIndex : {3, 13}) {
    SCOPED_TRACE(levelIndex);
    startWithPlayer(levelIndex);
    ASSERT_NE(openLoading(), nullptr);
    for (int32_t i = 0; i < 200 && !yvo::kind_cast<GGameShopScene>(top()); ++i) frames(1);
    auto* shop = yvo::kind_cast<GGameShopScene>(top());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getSceneBelow(), loading_);
    EXPECT_EQ(shop->getLevelScene(), loading_->getLevelScene());
    ASSERT_NE(shop->getLevelScene(), nullptr);
    EXPECT_EQ(shop->getLevelScene()->getLevelConfig()->levelIndex, levelIndex);
    // The shop gets the upgrade table of the level's setting, (index - 1) / 11 + 1: 1 for level 3,
    // 2 for level 13.
    EXPECT_EQ(shop->getUpgrades(), app_->getUpgradeTable((levelIndex - 1) / 11 + 1));
    EXPECT_EQ(app_->getWorldSceneManager()->getTopScene(), loading_->getLevelScene());
    // Each iteration starts its own game, so the pointer is cleared and the game stopped before
    // the next one.
    loading_ = nullptr;
    stop();
  }
}

}  // namespace
}  // namespace plimova
