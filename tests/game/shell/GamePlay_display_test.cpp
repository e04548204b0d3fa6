// Level 1 of the real game on a virtual screen: reached through a mounted folder whose main menu
// is the level loading scene, with a player at LevelIndex 1 and no tutorial. Clicks and
// compared regions come from the built scene files and pictures.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace gameplay_display {

using yvo::testing::colourText;
using yvo::testing::DesignRect;
using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;
using yvo::testing::ScreenColor;

constexpr int32_t kTolerance = 12;

class GamePlayDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
    layout_ = std::make_unique<SceneLayout>(RealGame::buildFolder() + "/assets");
    std::string error;
    ASSERT_TRUE(
        script_.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/level_one.e2e", *layout_, error))
        << error;
    game_ = std::make_unique<RealGame>(1024, 768);
    ASSERT_TRUE(game_->hasScreen());
    game_->linkContent(true, true);
    // The extra folder's files win over the content: its main menu is the loading scene.
    const std::string scenes = game_->workFolder() + "/extra/scenes";
    std::filesystem::create_directories(scenes);
    std::filesystem::copy_file(RealGame::buildFolder() + "/assets/scenes/LoadingLevelScene.zscn",
                               scenes + "/MainMenuScene.zscn");
    std::filesystem::create_directories(game_->userDataFolder());
    std::ofstream(game_->userDataFolder() + "/profile.dat", std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters/></CommonProfile>"
           "<Profile Name=\"Tester\" Active=\"true\"><Parameters>"
           "<bool Name=\"WindowsCursor\" Value=\"true\"/><int Name=\"LevelIndex\" Value=\"1\"/>"
           "<bool Name=\"ShowTutorialOn\" Value=\"false\"/></Parameters></Profile></Profiles>\n";
    pid_ = game_->launch({"extra"});
    ASSERT_TRUE(game_->focusGame(20000));
    shots_ = RealGame::buildFolder() + "/e2e/level";
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    if (game_ && pid_ > 0 && game_->waitForExit(pid_, 0) == -1) {
      game_->kill(pid_, SIGKILL);
      game_->waitForExit(pid_, 5000);
    }
    game_.reset();
  }

  // A sprite drawn at (x, y) shows the picture's rectangle, under the tint a card on top
  // leaves the scene in.
  void expectRegion(const std::vector<ScreenColor>& screen, const std::string& picture, float x,
                    float y, int32_t left, int32_t top, int32_t width, int32_t height,
                    const float tint[3]) {
    ScreenColor seen, wanted;
    EXPECT_TRUE(yvo::testing::regionShowsPicture(*game_, *layout_, screen, picture, x, y, left, top,
                                                 width, height, kTolerance, tint, seen, wanted))
        << picture << ": " << colourText(seen) << " against " << colourText(wanted);
  }

  std::unique_ptr<SceneLayout> layout_;
  EndToEndScript script_;
  std::unique_ptr<RealGame> game_;
  pid_t pid_ = -1;
  std::string shots_;
};

TEST_F(GamePlayDisplayTest, TheBarFillsThenTheClubShowsUnderTheHudWithTheBriefing) {
  std::string error;
  ASSERT_TRUE(script_.run(*game_, shots_, error)) << error;
  EXPECT_GE(script_.barWidths().size(), 2u);

  // The briefing card's panel shows over the level.
  const uint64_t until = RealGame::nowMs() + 15000;
  while (!script_.shows(*game_, "BriefingPanel") && RealGame::nowMs() < until) {
    RealGame::sleepMs(20);
  }
  ASSERT_TRUE(script_.shows(*game_, "BriefingPanel"));
  // Once the card's arrival has dimmed the scenes below it, the HUD panel's band below its
  // texts and the club's floor right of the card, below the bin, show their own pictures
  // under the play scene's "NavFrom" tint.
  float tint[3] = {1.0f, 1.0f, 1.0f};
  ASSERT_TRUE(
      layout_->stateEndTint("scenes/GamePlayScene.zscn", "NavFrom", tint[0], tint[1], tint[2]));
  RealGame::sleepMs(500);
  game_->saveScreen(shots_ + "/level-briefing.png");
  std::vector<ScreenColor> screen;
  ASSERT_TRUE(game_->readScreen(screen));
  DesignRect panel;
  ASSERT_TRUE(layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/Panel", panel));
  expectRegion(screen, "scenes/images/Game/HudPanel.png", panel.x, panel.y, 0, 71, 800, 6, tint);
  DesignRect studio;
  ASSERT_TRUE(layout_->rectOf("levels/setting1/Level.zscn", "Bg/Studio", studio));
  expectRegion(screen, "atlases/Setting1.xml#S1_Studio", studio.x, studio.y, 830, 640, 180, 110,
               tint);

  // No error after start-up (the audio device is the last thing it opens) other than an
  // archive that could not be made of a mounted path.
  for (const std::string& line :
       yvo::testing::unexpectedErrors(*game_, {"ERR: Could not create archive for: "})) {
    ADD_FAILURE() << line;
  }
}

// Steps 2 and 3: the cards close and the day runs; Esc holds it under the in-game menu.
TEST_F(GamePlayDisplayTest, TheCardsCloseAndTheInGameMenuHoldsTheDay) {
  std::string error;
  ASSERT_TRUE(script_.run(*game_, shots_, error)) << error;
  const auto& points = script_.points();
  int32_t x = 0, y = 0;

  // 2. BackButton closes the briefing; the new-client card that follows has the same panel and
  // closes the same way. Then the day runs: the clock's arrow moves.
  DesignRect clientBack;
  ASSERT_TRUE(layout_->rectOf("scenes/GameNewClientScene.zscn", "Scene/BackButton", clientBack));
  for (const DesignRect& back : {points.at("BriefingBack").rect, clientBack}) {
    EndToEndScript::toScreen(*game_, back.centreX(), back.centreY(), x, y);
    const uint64_t shown = RealGame::nowMs() + 10000;
    while (!script_.shows(*game_, "BriefingPanel") && RealGame::nowMs() < shown) {
      RealGame::sleepMs(20);
    }
    game_->click(x, y);
    RealGame::sleepMs(1500);
  }
  const uint64_t until = RealGame::nowMs() + 10000;
  while (script_.shows(*game_, "BriefingPanel") && RealGame::nowMs() < until) {
    RealGame::sleepMs(20);
  }
  ASSERT_FALSE(script_.shows(*game_, "BriefingPanel"));
  DesignRect clock;
  ASSERT_TRUE(layout_->rectOf("scenes/GamePlayScene.zscn", "Scene/GameMenu/Time", clock));
  const int32_t cx = static_cast<int32_t>(clock.x), cy = static_cast<int32_t>(clock.y);
  const ScreenColor before = game_->meanColor(cx, cy, 72, 72);
  RealGame::sleepMs(2000);
  const ScreenColor after = game_->meanColor(cx, cy, 72, 72);
  EXPECT_FALSE(yvo::testing::closeTo(before, after, 0));

  // 3. Esc opens the in-game menu and the clock stands still; Resume continues.
  DesignRect resume;
  ASSERT_TRUE(layout_->rectOf("scenes/InGameMenuScene.zscn", "Scene/ResumeButton", resume));
  game_->key("Escape");
  RealGame::sleepMs(500);
  const ScreenColor held = game_->meanColor(cx, cy, 72, 72);
  RealGame::sleepMs(1000);
  EXPECT_TRUE(yvo::testing::closeTo(held, game_->meanColor(cx, cy, 72, 72), 0));
  game_->saveScreen(shots_ + "/in-game-menu.png");
  EndToEndScript::toScreen(*game_, resume.centreX(), resume.centreY(), x, y);
  game_->click(x, y);
  const ScreenColor resumed = game_->meanColor(cx, cy, 72, 72);
  RealGame::sleepMs(2000);
  EXPECT_FALSE(yvo::testing::closeTo(resumed, game_->meanColor(cx, cy, 72, 72), 0));
}

}  // namespace gameplay_display
}  // namespace plimova
