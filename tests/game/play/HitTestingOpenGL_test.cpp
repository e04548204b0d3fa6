// The headless plays' driver: a frame it does not draw must still leave every shown node where
// a drawn frame would, since the game's hits and the bot read the nodes' absolute transforms.
#include "tests/support/HitTestingOpenGL.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/core/CDeviceParameters.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector3d.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using yvo::BaseNode;
using yvo::RefPointer;
using yvo::Vector3d;
using yvo::testing::newNode;

// A scene whose node lies in a clipped group, inside another clipped group: such groups gather
// their children only when they are drawn.
struct NestedScene {
  NestedScene() {
    outer = newNode(root.get());
    outer->setChildrenClipped(true);
    inner = newNode(outer);
    inner->setChildrenClipped(true);
    leaf = newNode(inner);
  }
  ~NestedScene() {
    for (BaseNode* node : {leaf, inner, outer}) node->release();
  }
  float leafX() const { return leaf->getAbsoluteTransform()[12]; }

  RefPointer<BaseNode> root = RefPointer<BaseNode>::adopt(newNode());
  BaseNode* outer = nullptr;
  BaseNode* inner = nullptr;
  BaseNode* leaf = nullptr;
};

TEST(HitTestingOpenGLTest, OneFrameInEveryBeginsAndTheOthersStillPlaceTheNodes) {
  struct Case {
    uint32_t every;
    std::vector<bool> begins;
  };
  for (const Case& c : {Case{1, {true, true, true, true}}, Case{3, {true, false, false, true}},
                        Case{0, {true, true, true, true}}}) {
    NestedScene scene;
    testing::HitTestingOpenGL driver{yvo::CDeviceParameters()};
    driver.drawOneFrameIn(c.every, [&] { return scene.root.get(); });
    for (size_t frame = 0; frame < c.begins.size(); ++frame) {
      const float x = 10.0f * static_cast<float>(frame + 1);
      scene.leaf->setPosition(Vector3d(x, 0.0f, 0.0f));
      EXPECT_EQ(driver.beginScene(true, true, yvo::Color()), c.begins[frame])
          << "every " << c.every << ", frame " << frame;
      // A frame drawn gathers the scene in the game's drawing, which this driver does not run.
      if (!c.begins[frame]) {
        EXPECT_FLOAT_EQ(scene.leafX(), x) << "frame " << frame;
      }
    }
  }
}

TEST(HitTestingOpenGLTest, WithoutASceneEveryFrameBegins) {
  testing::HitTestingOpenGL driver{yvo::CDeviceParameters()};
  driver.drawOneFrameIn(4, [] { return static_cast<BaseNode*>(nullptr); });
  for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(driver.beginScene(true, true, yvo::Color()));
}

TEST(HitTestingOpenGLTest, AHiddenGroupIsNotGathered) {
  NestedScene scene;
  testing::gatherLikeADrawnFrame(*scene.root);
  scene.outer->setVisible(false);
  scene.leaf->setPosition(Vector3d(30.0f, 0.0f, 0.0f));
  testing::gatherLikeADrawnFrame(*scene.root);
  EXPECT_FLOAT_EQ(scene.leafX(), 0.0f);
  scene.outer->setVisible(true);
  testing::gatherLikeADrawnFrame(*scene.root);
  EXPECT_FLOAT_EQ(scene.leafX(), 30.0f);
}

}  // namespace
}  // namespace plimova
