// The built map over the headless game, opened for a new active player "Ann" as the shell opens
// it over its top scene, and run by the game's own frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/content/GContentContract.h"
#include "game/map/GMapScene.h"
#include "tests/support/HeadlessGame.h"

namespace plimova {
namespace testing {

template <typename TestBase = ::testing::Test>
class BuiltMapTest : public TestBase {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.open());
    yvo::CProfileManager* profiles = game_.device()->getProfileManager();
    ASSERT_TRUE(profiles->addProfile(u"Ann"));
    ASSERT_TRUE(profiles->setActiveProfile(profiles->getProfileCount() - 1));
    preparePlayer(*profiles->getActiveProfile());
    ASSERT_NE(ui()->getTopScene(), nullptr);
    map_ = yvo::kind_cast<GMapScene>(ui()->getTopScene()->showModalFromFile(
        yvo::WString(content::kMapScenePath), false, -1, -1));
    ASSERT_NE(map_, nullptr) << game_.startLog();
    frames(50);
  }

  // What the player holds before the map opens.
  virtual void preparePlayer(yvo::CProfile& /*player*/) {}

  yvo::SceneManager* ui() { return game_.app().getUiSceneManager(); }

  // Loop passes of the game, its clock moved by `ms` before each.
  void frames(int32_t count, uint32_t ms = 20) {
    for (int32_t i = 0; i < count; ++i) {
      game_.clock().advanceMs(ms);
      game_.app().runFrame();
    }
  }

  HeadlessGame game_;
  GMapScene* map_ = nullptr;
};

}  // namespace testing
}  // namespace plimova
