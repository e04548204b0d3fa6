/*
 * Checks the debug stats scene: formatStats writes fps unpadded and the step in ms right-aligned
 * in three places after "ms:", and each transition arriving at the scene adds a new stats text as
 * its child.
 */
#include "game/menus/GDebugStatsScene.h"

#include <gtest/gtest.h>

#include "engine/scene/CEventNode.h"
#include "engine/widgets/TextNode.h"

namespace plimova {
namespace {

TEST(GDebugStatsScene, TheStepStandsRightAlignedInThreePlaces) {
  struct Case {
    int32_t fps;
    uint32_t ms;
    const char16_t* text;
  };
  // Right-aligned ms: 7 gives "ms:  7", 45 gives "ms: 45", and 120 fills all three places.
  const Case cases[] = {{60, 7, u"fps: 60\nms:  7"},
                        {59, 45, u"fps: 59\nms: 45"},
                        {12, 120, u"fps: 12\nms:120"},
                        {0, 10, u"fps: 0\nms: 10"},
                        {30, 100, u"fps: 30\nms:100"}};
  for (const Case& c : cases) {
    EXPECT_EQ(GDebugStatsScene::formatStats(c.fps, c.ms), c.text) << c.ms;
  }
}

TEST(GDebugStatsScene, ArrivalMakesAFreshTextEachTime) {
  auto scene =
      yvo::RefPointer<GDebugStatsScene>::adopt(new GDebugStatsScene(yvo::NodeCreationContext()));
  // A transition to another scene is not consumed and makes no text; arriving here does, starting
  // at "0", and arriving again adds a second child.
  yvo::CEventNodeSceneTransitionBegin other(nullptr, nullptr, true);
  EXPECT_FALSE(scene->onEvent(&other));
  EXPECT_EQ(scene->getStatsText(), nullptr);
  yvo::CEventNodeSceneTransitionBegin arriving(nullptr, scene.get(), true);
  EXPECT_TRUE(scene->onEvent(&arriving));
  yvo::TextNode* first = scene->getStatsText();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), scene.get());
  EXPECT_EQ(first->getText(), u"0");
  EXPECT_TRUE(scene->onEvent(&arriving));
  EXPECT_NE(scene->getStatsText(), nullptr);
  EXPECT_EQ(scene->getChildCount(), 2u);
}

}  // namespace
}  // namespace plimova
