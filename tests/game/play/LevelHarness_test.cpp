// The lone level's harness loads a level of any setting with that setting's own files, and
// plays the same day when it draws only some of its frames.
#include "tests/support/LevelHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"

namespace plimova {
namespace {

// The first level of the second act draws with its own setting's atlas: its background is
// the harbour's picture, not the first setting's.
TEST(SecondSettingContent, ALevelOfTheSecondSettingDrawsWithThatSettingsAtlas) {
  testing::LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(12)) << harness.getError();
  EXPECT_EQ(harness.getLevel()->getLevelConfig()->settingIndex, 2);
  auto* backdrop = yvo::kind_cast<yvo::SpriteNode>(
      harness.getLevel()->findChildByName(yvo::NameRegistry::intern(yvo::String("Studio"))));
  ASSERT_NE(backdrop, nullptr);
  ASSERT_NE(backdrop->getAtlasTexture(), nullptr);
  std::string picture;
  for (const char16_t* c = backdrop->getAtlasTexture()->getName().c_str(); *c; ++c) {
    picture.push_back(static_cast<char>(*c));
  }
  EXPECT_EQ(picture, "S2_Harbour");
  // Without the second setting's atlas loaded the entry has no picture behind it.
  EXPECT_NE(backdrop->getAtlasTexture()->getImageTexture(), nullptr);
}

// A scripted day of the first level, its clicks hitting what the frames placed, ends in the
// same saved document and state whether every frame is drawn or only one in three or four:
// the frames not drawn are gathered, which places the nodes the next click hits.
TEST(LevelHarnessFrames, ADayDrawingOneFrameInSomeEndsAsWhenEveryFrameIsDrawn) {
  const std::vector<testing::ScriptInput> inputs = testing::levelScript("serve");
  ASSERT_FALSE(inputs.empty());
  const auto play = [&](uint32_t every, std::string& document) {
    testing::LevelHarness harness(YVO_ASSETS_DIR);
    harness.drawOneFrameIn(every);
    EXPECT_TRUE(harness.start(1)) << harness.getError();
    EXPECT_TRUE(harness.run(inputs, 600000)) << "every " << every;
    document = harness.savedText();
    return harness.stateHash();
  };
  std::string drawn, third, fourth;
  const uint64_t everyFrame = play(1, drawn);
  EXPECT_EQ(play(3, third), everyFrame);
  EXPECT_EQ(play(4, fourth), everyFrame);
  EXPECT_EQ(third, drawn);
  EXPECT_EQ(fourth, drawn);
}

}  // namespace
}  // namespace plimova
