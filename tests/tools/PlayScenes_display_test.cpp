#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "game/content/GContentContract.h"
#include "game/shell/GameClassRegistry.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace play_scenes {

using testing::SceneShotRig;

// Colours of the kit and of the HUD: a button's face in its normal look, the panel's face,
// the HUD panel's face and the loading bar's back.
constexpr uint32_t kGreenFace = 0x3FAE5A;
constexpr uint32_t kBlueFace = 0x3E7BD6;
constexpr uint32_t kPanelFace = 0xF6EBD9;
constexpr uint32_t kHudFace = 0x263252;
constexpr uint32_t kBarBack = 0x24303C;

struct Probe {
  const char* node;  // from the scene's root, "/" between levels
  float dx, dy;      // from the node's top-left corner; a negative dy is half its height
  uint32_t colour;
  int32_t tolerance;
};

struct Shown {
  const char* file;
  const char* picture;  // kept beside the level's preview
  std::vector<Probe> probes;
};

// The play flow's scenes drawn by the OpenGL driver as their scene manager shows them, with
// the game's classes registered as the game registers them once loaded.
class PlayScenesDisplayTest : public ::testing::TestWithParam<Shown> {
 protected:
  void SetUp() override {
    registerGameClasses(*yvo::CEngineServices::getInstance()->getNodeFactory(),
                        getLoadedGameClasses());
    rig.open({content::kMainMenuAtlasPath});
  }

  SceneShotRig rig;
};

TEST_P(PlayScenesDisplayTest, KeyPixelsShowTheirColours) {
  const Shown& shown = GetParam();
  auto loaded = rig.load(yvo::BaseNode::kContentType, shown.file);
  auto* scene = yvo::kind_cast<yvo::SceneNode>(dynamic_cast<yvo::BaseNode*>(loaded.get()));
  ASSERT_NE(scene, nullptr);
  rig.show(scene);
  auto frame = rig.shoot(shown.picture);
  ASSERT_TRUE(frame);

  for (const Probe& probe : shown.probes) {
    SCOPED_TRACE(probe.node);
    yvo::BaseNode* node = SceneShotRig::findPath(scene, probe.node);
    ASSERT_NE(node, nullptr);
    const yvo::Vector3d corner = SceneShotRig::cornerOf(node);
    const float dy = probe.dy < 0.0f ? node->getBounds().y / 2 : probe.dy;
    const yvo::Color pixel = frame->getPixel(static_cast<uint32_t>(corner.x + probe.dx),
                                             static_cast<uint32_t>(corner.y + dy));
    EXPECT_LE(SceneShotRig::distance(pixel, probe.colour), probe.tolerance)
        << std::hex << pixel.color;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PlayScenesDisplayTest,
    ::testing::Values(Shown{content::kLoadingLevelScenePath,
                            "LoadingLevel",
                            {{"Scene/Progress/Back", 200.0f, -1.0f, kBarBack, 16}}},
                      // The HUD panel above the medal bar, the menu button's face.
                      Shown{content::kGamePlayScenePath,
                            "GamePlay",
                            {{"Scene/GameMenu/Panel", 620.0f, 14.0f, kHudFace, 12},
                             {"Scene/GameMenu/MenuButton", 12.0f, -1.0f, kBlueFace, 24}}},
                      Shown{content::kBriefingScenePath,
                            "Briefing",
                            {{"Scene/BackButton", 12.0f, -1.0f, kGreenFace, 24},
                             {"Scene/Panel", 16.0f, -1.0f, kPanelFace, 12}}},
                      Shown{content::kNewClientScenePath,
                            "NewClient",
                            {{"Scene/BackButton", 12.0f, -1.0f, kGreenFace, 24},
                             {"Scene/Panel", 16.0f, -1.0f, kPanelFace, 12}}}));

}  // namespace play_scenes
}  // namespace plimova
