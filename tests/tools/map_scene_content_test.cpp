#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
// Named: the tests of this folder share unity files.
namespace map_scene_content {

using namespace yvo;

BaseNode* nodeAt(BaseNode* root, const std::string& path) {
  BaseNode* node = root;
  size_t at = 0;
  while (node) {
    const size_t slash = path.find('/', at);
    node =
        node->findChildByName(NameRegistry::intern(String(path.substr(at, slash - at).c_str())), 1);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return node;
}

// The depth the node draws at: the screens are drawn by absolute depth.
float depthOf(BaseNode* root, const std::string& path) {
  BaseNode* node = nodeAt(root, path);
  if (!node) return -1.0f;
  Vector3d origin(0.0f, 0.0f, 0.0f);
  node->getAbsoluteTransform().transformPoint(origin);
  return origin.z;
}

// The hint's panel lies above the map picture, its walker layers and the level buttons: at the
// picture's own depth it drew beneath the map, leaving its texts on the streets.
TEST(MapSceneContent, TheHintPanelDrawsAboveTheMapAndItsButtons) {
  yvo::testing::SceneLayout layout(YVO_ASSETS_DIR);
  BaseNode* map = layout.scene("scenes/MapScene.zscn");
  ASSERT_NE(map, nullptr);
  map->updateAbsoluteTransform();
  const float panel = depthOf(map, "Scene/Hint/Panel");
  for (const char* below : {"Scene/Bg/Picture", "Scene/Bg/Sea", "Scene/Bg/Human", "Scene/Bg/Cars",
                            "Scene/Bg/Birds", "Scene/LevelButtons"}) {
    SCOPED_TRACE(below);
    const float depth = depthOf(map, below);
    ASSERT_GE(depth, 0.0f);
    EXPECT_GT(panel, depth);
  }
}

// Each act button's label shows its district's name: the button itself draws its text only into
// a template, which act buttons have none of.
TEST(MapSceneContent, EveryActButtonLabelsItsDistrict) {
  yvo::testing::SceneLayout layout(YVO_ASSETS_DIR);
  BaseNode* map = layout.scene("scenes/MapScene.zscn");
  ASSERT_NE(map, nullptr);
  for (int32_t i = 1; i <= 4; ++i) {
    const std::string act = "Scene/ActButtons/Act" + std::to_string(i);
    SCOPED_TRACE(act);
    auto* button = kind_cast<ButtonNode>(nodeAt(map, act));
    auto* label = kind_cast<TextNode>(nodeAt(map, act + "/Text"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(),
              WString((u"%Map_District" + std::u16string(1, u'0' + i) + u"%").c_str()));
    EXPECT_EQ(label->getText(), button->getText());
  }
}

}  // namespace map_scene_content
}  // namespace plimova
