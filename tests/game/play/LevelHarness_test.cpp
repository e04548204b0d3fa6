// The lone level's harness loads a level of any setting with that setting's own files.
#include "tests/support/LevelHarness.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace plimova
