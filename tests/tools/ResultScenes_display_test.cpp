#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/GContentContract.h"
#include "tests/tools/SceneShotRig.h"

namespace plimova {
// Named: the display tests of this folder share one unity file.
namespace result_scenes {

using testing::SceneShotRig;

// Colours of the kit: a button's face in its normal look, and the panel's face.
constexpr uint32_t kGreenFace = 0x3FAE5A;
constexpr uint32_t kBlueFace = 0x3E7BD6;
constexpr uint32_t kOrangeFace = 0xF08A2C;
constexpr uint32_t kPanelFace = 0xF6EBD9;

struct ResultProbe {
  const char* node;  // under "Scene", "/" between levels
  uint32_t colour;
};

struct ResultShown {
  const char* file;
  const char* picture;  // kept beside the level's preview
  std::vector<ResultProbe> buttons;
  const char* panel;  // the panel whose face stands behind the scene's body text; null: none
  // Nodes the scene's own code shows as it runs (a comic's pages and texts), shown here.
  std::vector<const char*> reveal;
};

// The level result, awards, comic, credits and help drawn by the OpenGL driver as their scene
// manager shows them.
class ResultScenesDisplayTest : public ::testing::TestWithParam<ResultShown> {
 protected:
  void SetUp() override { rig.open({content::kMainMenuAtlasPath, content::kMapAtlasPath}); }

  SceneShotRig rig;
};

TEST_P(ResultScenesDisplayTest, ButtonsShowTheirFacesAndTextsStandOnThePanel) {
  const ResultShown& shown = GetParam();
  auto loaded = rig.load(yvo::BaseNode::kContentType, shown.file);
  auto* scene = yvo::kind_cast<yvo::SceneNode>(dynamic_cast<yvo::BaseNode*>(loaded.get()));
  ASSERT_NE(scene, nullptr);
  yvo::BaseNode* root = SceneShotRig::findPath(scene, "Scene");
  ASSERT_NE(root, nullptr);
  for (const char* path : shown.reveal) {
    yvo::BaseNode* node = SceneShotRig::findPath(root, path);
    ASSERT_NE(node, nullptr) << path;
    node->setVisible(true);
  }
  rig.show(scene);
  auto frame = rig.shoot(shown.picture);
  ASSERT_TRUE(frame);

  for (const ResultProbe& probe : shown.buttons) {
    SCOPED_TRACE(probe.node);
    yvo::BaseNode* button = SceneShotRig::findPath(root, probe.node);
    ASSERT_NE(button, nullptr);
    // Left of the label, half-way down: the face in its normal look.
    const yvo::Vector3d corner = SceneShotRig::cornerOf(button);
    const yvo::Color pixel =
        frame->getPixel(static_cast<uint32_t>(corner.x + 12.0f),
                        static_cast<uint32_t>(corner.y + button->getBounds().y / 2));
    EXPECT_LE(SceneShotRig::distance(pixel, probe.colour), 24) << std::hex << pixel.color;
  }
  if (shown.panel) {
    yvo::BaseNode* panel = SceneShotRig::findPath(root, shown.panel);
    ASSERT_NE(panel, nullptr);
    const yvo::Vector3d corner = SceneShotRig::cornerOf(panel);
    const yvo::Color pixel =
        frame->getPixel(static_cast<uint32_t>(corner.x + 16.0f),
                        static_cast<uint32_t>(corner.y + panel->getBounds().y / 2));
    EXPECT_LE(SceneShotRig::distance(pixel, kPanelFace), 12) << std::hex << pixel.color;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ResultScenesDisplayTest,
    ::testing::Values(
        ResultShown{
            content::kLevelCompletedScenePath,
            "LevelCompleted",
            {{"MapButton", kBlueFace}, {"RestartButton", kOrangeFace}, {"NextButton", kGreenFace}},
            "Panel",
            {}},
        ResultShown{
            content::kNewAwardScenePath, "NewAward", {{"BackButton", kGreenFace}}, "Panel", {}},
        ResultShown{content::kAwardsScenePath, "Awards", {{"BackButton", kGreenFace}}, "Panel", {}},
        // The finished strip, with a text of each kind.
        ResultShown{content::kComicsScene1Path,
                    "Comics1",
                    {{"NextButton", kGreenFace}},
                    nullptr,
                    {"Parts/Page1", "Parts/Page2", "Parts/Page3", "Parts/Page4",
                     "Parts/Page1/Bg/TextBgShowAtStart", "Parts/Page1/Bg/TextBg",
                     "Parts/Page3/Bg/TextBgNoDisappear", "Parts/Page4/Bg/TextBg"}},
        ResultShown{
            content::kCreditsScenePath, "Credits", {{"BackButton", kGreenFace}}, "Panel", {}},
        ResultShown{content::kHelpScenePath,
                    "Help",
                    // "ButtonPrev" is hidden on the first page.
                    {{"ButtonNext", kBlueFace},
                     {"BackButton", kGreenFace},
                     {"TabScene/Tab4Button", kBlueFace}},
                    "Panel",
                    {}}));

}  // namespace result_scenes
}  // namespace plimova
