// The map of levels in the real game on a virtual screen, with the built content and a fresh
// data folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"

namespace plimova {
namespace {

using yvo::testing::colourText;
using yvo::testing::RealGame;
using yvo::testing::ScreenColor;

// The map's regions on the 1024 x 768 screen (design pixels, 1 : 1): the streets where the
// pedestrians and cars go, and the row of level buttons over the sea.
constexpr int32_t kStreets[4] = {0, 60, 1024, 500};
// Open sea below the coast, and the map picture's colour of it.
constexpr int32_t kOpenSea[4] = {930, 620, 40, 30};
const ScreenColor kSea{0x3C, 0x8D, 0xBC};
// The labels' band, clear of the scooters' path just above it.
constexpr int32_t kButtonRow[4] = {180, 702, 710, 28};

// Pixels of the rectangle that differ between two screens.
int32_t changedPixels(const RealGame& game, const std::vector<ScreenColor>& a,
                      const std::vector<ScreenColor>& b, const int32_t (&r)[4]) {
  int32_t changed = 0;
  for (int32_t y = r[1]; y < r[1] + r[3]; ++y) {
    for (int32_t x = r[0]; x < r[0] + r[2]; ++x) {
      if (!yvo::testing::closeTo(game.pixel(a, x, y), game.pixel(b, x, y), 12)) ++changed;
    }
  }
  return changed;
}

class MapSceneDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/assets.zca"));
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
  pid_ = game.launch();
  ASSERT_TRUE(game.focusGame(20000));
  // The map is up once its open sea shows beside the play button.
  ASSERT_TRUE(
      game.waitForColor(kOpenSea[0], kOpenSea[1], kOpenSea[2], kOpenSea[3], kSea, 12, 40000))
      << colourText(game.meanColor(kOpenSea[0], kOpenSea[1], kOpenSea[2], kOpenSea[3]));

  std::vector<ScreenColor> first;
  std::vector<ScreenColor> second;
  bool walking = false;
  const uint64_t until = RealGame::nowMs() + 40000;
  while (!walking && RealGame::nowMs() < until) {
    RealGame::sleepMs(1000);
    if (!game.readScreen(first)) continue;
    RealGame::sleepMs(1000);
    if (!game.readScreen(second)) continue;
    walking = changedPixels(game, first, second, kStreets) > 20 &&
              changedPixels(game, first, second, kButtonRow) == 0;
  }
  EXPECT_TRUE(walking);
}

}  // namespace
}  // namespace plimova
