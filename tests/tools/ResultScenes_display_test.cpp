#include <gtest/gtest.h>

#include "game/content/GContentContract.h"
#include "tests/tools/PreviewShots.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace result_scenes {

using testing::SceneShotRig;
using testing::Shot;

// The level result, awards, comic, credits and help drawn by the OpenGL driver as their scene
// manager shows them: the buttons' faces and the panel behind the body text.
class ResultScenesDisplayTest : public ::testing::TestWithParam<Shot> {
 protected:
  void SetUp() override {
    // The help pages turn through the help's own code.
    SceneShotRig::registerAllGameClasses();
    rig.open({content::kMainMenuAtlasPath, content::kMapAtlasPath});
  }

  SceneShotRig rig;
};

TEST_P(ResultScenesDisplayTest, ButtonsShowTheirFacesAndTextsStandOnThePanel) {
  rig.check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, ResultScenesDisplayTest,
                         ::testing::ValuesIn(testing::resultShots()),
                         [](const ::testing::TestParamInfo<Shot>& info) {
                           return std::string(info.param.picture);
                         });

}  // namespace result_scenes
}  // namespace plimova
