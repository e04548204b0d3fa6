// A test of the real game launched straight into a player's level (the loading scene as main
// menu, the players' file written first), with the built scenes' layout and a folder for its
// screenshots; the game is ended after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace yvo {
namespace testing {

class RealGameAtLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
    layout_ = std::make_unique<SceneLayout>(RealGame::buildFolder() + "/assets");
  }
  void TearDown() override {
    if (game_) endLaunch(*game_, pid_);
    game_.reset();
  }

  // The player's parameters (and the common profile's) as the players' file holds them;
  // screenshots go to build/<preset>/e2e/<shots>/.
  void launch(const std::string& parameters, const std::string& shots,
              const std::string& common = "") {
    game_ = std::make_unique<RealGame>(1024, 768);
    ASSERT_TRUE(game_->hasScreen());
    std::string failure;
    pid_ = launchAtLevel(*game_, parameters, common, &failure);
    ASSERT_GT(pid_, 0) << failure;
    shots_ = RealGame::buildFolder() + "/e2e/" + shots;
    std::filesystem::create_directories(shots_);
  }

  std::unique_ptr<SceneLayout> layout_;
  std::unique_ptr<RealGame> game_;
  pid_t pid_ = -1;
  std::string shots_;
};

}  // namespace testing
}  // namespace yvo
