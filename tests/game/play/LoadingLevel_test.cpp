// The level loading scene over the built content of the first club: the real level, its
// setting, upgrades and configurations, and the built in-game menu's restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GInGameMenuScene.h"
#include "game/play/GLoadingLevelScene.h"
#include "game/program/GameClassRegistry.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

int32_t builtName(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

class LoadingBuiltLevelTest : public testing::ShellTest {
 protected:
  LoadingBuiltLevelTest() {
    // Recursive with overwrite, so a work folder already holding assets is refreshed.
    std::filesystem::copy(YVO_ASSETS_DIR, workFolder() + "/assets",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The test opens the loading scene itself, from a scene that stays put.
    writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>");
    const std::string scenes = workFolder() + "/assets/scenes/";
    if (!std::filesystem::exists(scenes + "LoadingLevelScene.zscn")) {
      writeAsset("scenes/LoadingLevelScene.zscn",
                 "<SceneNode Type=\"GLoadingLevelScene\"><SceneNode Type=\"ControlNode\">"
                 "<Properties><string Name=\"Name\" Value=\"Scene\"/></Properties>"
                 "</SceneNode></SceneNode>");
    }
    if (!std::filesystem::exists(scenes + "GamePlayScene.zscn")) {
      writeAsset("scenes/GamePlayScene.zscn",
                 "<SceneNode Type=\"GGamePlayScene\"><SceneNode Type=\"ControlNode\">"
                 "<Properties><string Name=\"Name\" Value=\"Scene\"/></Properties>"
                 "</SceneNode></SceneNode>");
    }
  }
  ~LoadingBuiltLevelTest() override { stop(); }

  // The profile with LevelIndex and the tutorial switched off is set up before the loading scene
  // is shown, and showing it is the last step. The scene below it is remembered so tests can see
  // the loading scene return to it.
  void startAtLevel(int32_t levelIndex) {
    ASSERT_TRUE(start()) << log_;
    registerGameClasses(*yvo::CEngineServices::getInstance()->getNodeFactory(),
                        getLoadedGameClasses());
    yvo::CProfileManager* profiles = device()->getProfileManager();
    ASSERT_TRUE(profiles->addProfile(u"Tester"));
    ASSERT_TRUE(profiles->setActiveProfile(0));
    profiles->getActiveProfile()->setInt("LevelIndex", levelIndex);
    profiles->getActiveProfile()->setBool("ShowTutorialOn", false);
    below_ = top();
    yvo::SceneNode* shown =
        below_->showModalFromFile(u"scenes/LoadingLevelScene.zscn", false, -1, -1);
    loading_ = yvo::kind_cast<GLoadingLevelScene>(shown);
    ASSERT_NE(loading_, nullptr);
  }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }

  // Steps one frame at a time for at most 300 frames and returns null if the play scene never
  // reaches the top.
  GGamePlayScene* runUntilPlay() {
    for (int32_t i = 0; i < 300 && !yvo::kind_cast<GGamePlayScene>(top()); ++i) frames(1);
    return yvo::kind_cast<GGamePlayScene>(top());
  }

  yvo::SceneNode* below_ = nullptr;
  GLoadingLevelScene* loading_ = nullptr;
};

TEST_F(LoadingBuiltLevelTest, TheFirstLevelLoadsIntoTheGamePlayScene) {
  startAtLevel(1);
  // The log offset taken before loading lets the later check see only messages logged since then.
  const size_t logged = log_.size();
  GGamePlayScene* play = runUntilPlay();
  ASSERT_NE(play, nullptr) << log_;
  GGameLevelScene* level = loading_->getLevelScene();
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->getLevelConfig(), nullptr);
  EXPECT_EQ(level->getLevelConfig()->levelIndex, 1);
  EXPECT_EQ(loading_->getSettingIndex(), 1);
  EXPECT_EQ(app_->getWorldSceneManager()->getTopScene(), level);
  // A fresh load keeps one atlas, ends at kFreshStepCount steps and reports a completed weight of
  // 65.
  EXPECT_EQ(loading_->getKeptAtlasCount(), 1u);
  EXPECT_GT(level->getWaves().size(), 0u);
  EXPECT_EQ(loading_->getStepIndex(), GLoadingLevelScene::kFreshStepCount);
  EXPECT_EQ(loading_->getCompletedWeight(), 65.0f);
  frames(50);
  EXPECT_EQ(log_.find("ERR", logged), std::string::npos) << log_.substr(logged);
}

TEST_F(LoadingBuiltLevelTest, TheBuiltMenusRestartReloadsTheSameLevel) {
  startAtLevel(1);
  GGamePlayScene* first = runUntilPlay();
  ASSERT_NE(first, nullptr) << log_;
  GGameLevelScene* level = loading_->getLevelScene();
  frames(20);
  auto* menu = yvo::kind_cast<GInGameMenuScene>(
      top()->showModalFromFile(u"scenes/InGameMenuScene.zscn", true, -1, -1));
  ASSERT_NE(menu, nullptr);
  frames(50);
  yvo::BaseNode* restart = menu->findChildByName(builtName("RestartButton"));
  ASSERT_NE(restart, nullptr);
  // The restart button's click-finished event goes straight to the menu, which brings the loading
  // scene back to the top.
  yvo::CEventNodeClickFinishedNotify click(restart);
  EXPECT_TRUE(menu->onEvent(&click));
  EXPECT_EQ(top(), loading_);
  GGamePlayScene* second = runUntilPlay();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(loading_->isReturning());
  // A restart runs as a return with a completed weight of 90, reusing the same level scene and
  // marking it restarted.
  EXPECT_EQ(loading_->getCompletedWeight(), 90.0f);
  EXPECT_EQ(loading_->getLevelScene(), level);
  EXPECT_TRUE(level->isRestarted());
  EXPECT_EQ(app_->getWorldSceneManager()->getTopScene(), level);
}

TEST_F(LoadingBuiltLevelTest, ALevelBeyondTheBuiltListGoesBack) {
  // Level 44 lies beyond the built list, so the loading scene falls back to the scene below within
  // 50 frames without taking any step.
  startAtLevel(44);
  for (int32_t i = 0; i < 50 && top() != below_; ++i) frames(1);
  EXPECT_EQ(top(), below_);
  EXPECT_EQ(loading_->getStepIndex(), 0u);
}

}  // namespace
}  // namespace plimova
