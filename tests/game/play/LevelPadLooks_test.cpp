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

// The colour every corner of the sprite is drawn in, 0 when it is not drawn or its corners
// differ.
uint32_t drawnColor(const yvo::SpriteNode* sprite) {
  if (!sprite || !shownOnScreen(sprite)) return 0;
  const uint32_t first = sprite->getQuad().vertices[0].color.color;
  for (const yvo::Vertex2D& corner : sprite->getQuad().vertices) {
    if (corner.color.color != first) return 0;
  }
  return first;
}

GLocationNode* locationNamed(GGameLevelScene* level, const char* name) {
  for (GLocationNode* location : level->getLocations()) {
    if (location->getName() == yvo::NameRegistry::intern(name)) return location;
  }
  return nullptr;
}

// Dancers of one colour in a row on a pad: the count under it wears the ring's colour; a
// dancer of another colour breaks the run, and once the ring has blinked to her colour no count
// of the old colour is left under it. The shelf and the bar, which pay no colour bonus, show no
// count however long their runs.
TEST(LevelPadLooks, ThePadsCountWearsItsRingsColourAndGoesWithABrokenRun) {
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(2)) << harness.getError();
  GGameLevelScene* level = harness.getLevel();
  GLocationNode* pad = locationNamed(level, "DancePad1");
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(pad->getColorMatchIcon(), nullptr);
  auto* dot = yvo::kind_cast<yvo::SpriteNode>(
      pad->getColorMatchIcon()->findChildByName(yvo::NameRegistry::intern("Color"), 1));
  ASSERT_NE(dot, nullptr);
  uint32_t at = 600;
  harness.run({}, at);
  const int32_t first = pad->getColor();
  const int32_t second = first == 2 ? 3 : 2;
  struct Step {
    int32_t color;
    int32_t run;
  };
  for (const Step& step :
       {Step{first, 2}, Step{first, 3}, Step{second, 1}, Step{second, 2}, Step{first, 1}}) {
    pad->setColor(step.color);
    ASSERT_EQ(pad->getColorMatchCount(), step.run);
    // Past the ring's blink and the count's pop.
    at += 800;
    harness.run({}, at);
    SCOPED_TRACE("a run of " + std::to_string(step.run) + " in colour " +
                 std::to_string(step.color));
    const uint32_t ring = drawnColor(ringOf(pad));
    EXPECT_EQ(ring, clientColorValue(step.color));
    if (step.run >= 2) {
      EXPECT_EQ(drawnColor(dot), ring) << "the count is not drawn in the ring's colour";
    } else {
      EXPECT_FALSE(shownOnScreen(dot)) << "a broken run's count stays under the pad";
    }
  }
  for (const char* name : {"TowelShelf", "WaterBar"}) {
    GLocationNode* place = locationNamed(level, name);
    ASSERT_NE(place, nullptr) << name;
    for (int32_t i = 0; i < 3; ++i) place->setColor(1);
    EXPECT_EQ(place->getColorMatchCount(), 3) << name;
    EXPECT_EQ(place->getColorMatchIcon(), nullptr) << name << " counts a run it pays nothing for";
  }
}

}  // namespace
}  // namespace plimova
