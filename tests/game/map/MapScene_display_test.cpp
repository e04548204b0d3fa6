// The map of levels in the real game on a virtual screen, with the built content and a fresh
// data folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace map_display {

using yvo::testing::colourText;
using yvo::testing::DesignRect;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;
using yvo::testing::ScreenColor;

const char kMapScene[] = "scenes/MapScene.zscn";

// Pixels of the design rectangle that differ between two screens.
int32_t changedPixels(const RealGame& game, const std::vector<ScreenColor>& a,
                      const std::vector<ScreenColor>& b, const DesignRect& design) {
  int32_t x = 0, y = 0, width = 0, height = 0;
  yvo::testing::toScreenRect(game, design, x, y, width, height);
  int32_t changed = 0;
  for (int32_t j = std::max(0, y); j < std::min(game.height(), y + height); ++j) {
    for (int32_t i = std::max(0, x); i < std::min(game.width(), x + width); ++i) {
      if (!yvo::testing::closeTo(game.pixel(a, i, j), game.pixel(b, i, j), 12)) ++changed;
    }
  }
  return changed;
}

class MapSceneDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/assets.zca"));
    layout_ = std::make_unique<SceneLayout>(RealGame::buildFolder() + "/assets");
    game_ = std::make_unique<RealGame>(1024, 768);
    ASSERT_TRUE(game_->hasScreen());
  }
  void TearDown() override {
    if (pid_ > 0 && game_->waitForExit(pid_, 0) == -1) {
      game_->kill(pid_, SIGKILL);
      game_->waitForExit(pid_, 5000);
    }
    game_.reset();
  }

  std::unique_ptr<SceneLayout> layout_;
  std::unique_ptr<RealGame> game_;
  pid_t pid_ = -1;
};

// The built archive with a folder over it whose main menu file is the map's, so the intro
// opens the map at once; the test player keeps the system's pointer and has the tutorials off.
TEST_F(MapSceneDisplayTest, PedestriansAndCarsWalkTheMapWhileTheButtonsStandStill) {
  RealGame& game = *game_;
  game.linkContent(false, true);
  std::filesystem::create_directories(game.workFolder() + "/assets/scenes");
  std::filesystem::copy_file(RealGame::buildFolder() + "/assets/scenes/MapScene.zscn",
                             game.workFolder() + "/assets/scenes/MainMenuScene.zscn");
  std::filesystem::create_directories(game.userDataFolder());
  std::ofstream(game.userDataFolder() + "/profile.dat", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters/></CommonProfile>"
         "<Profile Name=\"Ann\" Active=\"true\"><Parameters>"
         "<bool Name=\"WindowsCursor\" Value=\"true\"/><bool Name=\"ShowTutorialOn\" "
         "Value=\"false\"/></Parameters></Profile></Profiles>\n";
  // Where the walkers and cars go: the rectangles of their path files. The row of level
  // buttons: the band of their labels, clear of the scooters' lane just above it.
  DesignRect pedestrians, cars, first, last;
  ASSERT_TRUE(layout_->pathBounds("scenes/MapHumanPaths.xml", pedestrians));
  ASSERT_TRUE(layout_->pathBounds("scenes/MapCarPaths.xml", cars));
  ASSERT_TRUE(layout_->rectOf(kMapScene, "Scene/LevelButtons/Level1", first));
  ASSERT_TRUE(layout_->rectOf(kMapScene, "Scene/LevelButtons/Level10", last));
  const DesignRect labels{first.x, first.y + first.height * 0.33f, last.x + last.width - first.x,
                          first.height * 0.47f};
  // The map is up once button 1.1 shows the current level's face above its label.
  int32_t x = 0, y = 0, width = 0, height = 0;
  yvo::testing::toScreenRect(game, first, x, y, width, height);
  const int32_t keyX = x + width / 2 - 3, keyY = y + height / 5 - 3;
  int32_t faceWidth = 0, faceHeight = 0;
  ScreenColor face;
  const std::string current = "atlases/Map.xml#Map_ButtonCurrent";
  ASSERT_TRUE(layout_->imageSize(current, faceWidth, faceHeight));
  ASSERT_TRUE(layout_->imageMean(current, faceWidth / 2 - 3, faceHeight / 5 - 3, 6, 6, face));

  pid_ = game.launch();
  ASSERT_TRUE(game.focusGame(20000));
  ASSERT_TRUE(game.waitForColor(keyX, keyY, 6, 6, face, 12, 40000))
      << colourText(game.meanColor(keyX, keyY, 6, 6)) << " against " << colourText(face);

  std::vector<ScreenColor> before;
  std::vector<ScreenColor> after;
  bool walking = false;
  const uint64_t until = RealGame::nowMs() + 40000;
  while (!walking && RealGame::nowMs() < until) {
    RealGame::sleepMs(1000);
    if (!game.readScreen(before)) continue;
    RealGame::sleepMs(1000);
    if (!game.readScreen(after)) continue;
    walking = changedPixels(game, before, after, pedestrians) > 20 &&
              changedPixels(game, before, after, cars) > 20 &&
              changedPixels(game, before, after, labels) == 0;
  }
  EXPECT_TRUE(walking);
}

}  // namespace map_display
}  // namespace plimova
