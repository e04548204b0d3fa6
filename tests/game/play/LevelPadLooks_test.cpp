// How the dance pads of the built first levels look before anyone dances on them: the player
// is told to drag a dancer "onto the blue dance pad", so a pad shows its colour at rest.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ControlNode.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GameNames.h"
#include "game/level/LevelConfig.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelHarness;

std::string text(int32_t id) {
  return yvo::NameRegistry::getName(id).c_str();
}

bool shownOnScreen(const yvo::BaseNode* node) {
  for (; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

// The picture of the location's colour: the colour node itself or the sprite it holds.
yvo::SpriteNode* ringOf(GLocationNode* location) {
  yvo::BaseNode* color = location->getColorNode();
  if (!color) return nullptr;
  if (auto* sprite = yvo::kind_cast<yvo::SpriteNode>(color)) return sprite;
  for (uint32_t i = 0; i < color->getChildCount(); ++i) {
    if (auto* sprite = yvo::kind_cast<yvo::SpriteNode>(color->getChild(i))) return sprite;
  }
  return nullptr;
}

struct Start {
  int32_t level;
  bool tutorial;
};

class LevelPadLooks : public ::testing::TestWithParam<Start> {};

// Through the first seconds of the day, with nobody on a pad yet (the first dancer waits in
// the queue, or the tutorial's welcome holds her back), each pad the level colours draws its
// ring opaque in that colour.
TEST_P(LevelPadLooks, AnEmptyPadDrawsTheColourTheLevelGivesIt) {
  const Start start = GetParam();
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(start.tutorial ? harness.startWithTutorial(start.level, content::kLevel1TutorialPath)
                             : harness.start(start.level))
      << harness.getError();
  GGameLevelScene* level = harness.getLevel();
  const LevelConfig* config = level->getLevelConfig();
  ASSERT_NE(config, nullptr);
  int32_t checked = 0;
  // The blink from no colour to the pad's own is over after half a second.
  for (uint32_t at : {600u, 1200u, 2400u}) {
    harness.run({}, at);
    for (const LevelLocationType& type : config->locationTypes) {
      if (type.color == 0) continue;
      GLocationNode* pad = nullptr;
      for (GLocationNode* location : level->getLocations()) {
        if (location->getName() == type.place) pad = location;
      }
      ASSERT_NE(pad, nullptr) << text(type.place);
      SCOPED_TRACE(text(type.place) + " at " + std::to_string(at) + " ms");
      ASSERT_EQ(pad->getClientCount(), 0);
      EXPECT_EQ(pad->getColor(), type.color);
      yvo::SpriteNode* ring = ringOf(pad);
      ASSERT_NE(ring, nullptr);
      EXPECT_TRUE(shownOnScreen(ring));
      for (const yvo::Vertex2D& corner : ring->getQuad().vertices) {
        EXPECT_EQ(corner.color.color, clientColorValue(type.color));
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 6);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPadLooks,
                         ::testing::Values(Start{1, false}, Start{1, true}, Start{2, false}),
                         [](const ::testing::TestParamInfo<Start>& info) {
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.tutorial ? "WithTutorial" : "");
                         });

}  // namespace
}  // namespace plimova
