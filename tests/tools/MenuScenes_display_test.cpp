#include <gtest/gtest.h>

#include "game/content/GContentContract.h"
#include "tests/tools/PreviewShots.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace menu_scenes {

using testing::SceneShotRig;
using testing::Shot;

// The start-up and menu scenes, and the map with its medals, drawn by the OpenGL driver as
// their scene manager shows them, with the game's classes registered: the logo cards' centres,
// the buttons' faces, the panel behind the body text and the medal stars' colours.
class MenuScenesDisplayTest : public ::testing::TestWithParam<Shot> {
 protected:
  void SetUp() override {
    SceneShotRig::registerAllGameClasses();
    rig.open({content::kMainMenuAtlasPath, content::kMapAtlasPath});
  }

  SceneShotRig rig;
};

TEST_P(MenuScenesDisplayTest, KeyPixelsShowTheirColours) {
  rig.check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuScenesDisplayTest, ::testing::ValuesIn(testing::menuShots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           return std::string(info.param.picture);
                         });

}  // namespace menu_scenes
}  // namespace plimova
