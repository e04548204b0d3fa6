#include <gtest/gtest.h>

#include "game/content/GContentContract.h"
#include "tests/tools/PreviewShots.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace play_scenes {

using testing::SceneShotRig;
using testing::Shot;

// The play flow's scenes drawn by the OpenGL driver as their scene manager shows them, with
// the game's classes registered as the game registers them once loaded.
class PlayScenesDisplayTest : public ::testing::TestWithParam<Shot> {
 protected:
  void SetUp() override {
    SceneShotRig::registerAllGameClasses();
    rig.open({content::kMainMenuAtlasPath});
  }

  SceneShotRig rig;
};

TEST_P(PlayScenesDisplayTest, KeyPixelsShowTheirColours) {
  rig.check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayScenesDisplayTest, ::testing::ValuesIn(testing::playShots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           return std::string(info.param.picture);
                         });

}  // namespace play_scenes
}  // namespace plimova
