// The lone level's harness loads a level of any setting with that setting's own files.
#include "tests/support/LevelHarness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"

namespace plimova {
namespace {

namespace fs = std::filesystem;

// The built content with its first level moved to setting 2: the first setting's folder and
// atlas serve, under the second one's names, as the second setting's own.
class SecondSettingContent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "plimova-setting2-XXXXXX").string();
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    root_ = pattern;
    fs::copy(YVO_ASSETS_DIR, root_, fs::copy_options::recursive);
    const std::string levels = root_ + "/levels/common/LevelConfigs.xml";
    std::ifstream in(levels, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::string xml = text.str();
    const std::string first = "<SettingIndex Value=\"1\"/>";
    const size_t at = xml.find(first);
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, first.size(), "<SettingIndex Value=\"2\"/>");
    std::ofstream(levels, std::ios::binary) << xml;
    fs::rename(root_ + "/levels/setting1", root_ + "/levels/setting2");
    fs::rename(root_ + "/atlases/Setting1.xml", root_ + "/atlases/Setting2.xml");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }

  std::string root_;
};

TEST_F(SecondSettingContent, ALevelOfTheSecondSettingDrawsWithThatSettingsAtlas) {
  testing::LevelHarness harness(root_);
  ASSERT_TRUE(harness.start(1)) << harness.getError();
  EXPECT_EQ(harness.getLevel()->getLevelConfig()->settingIndex, 2);
  auto* studio = yvo::kind_cast<yvo::SpriteNode>(
      harness.getLevel()->findChildByName(yvo::NameRegistry::intern(yvo::String("Studio"))));
  ASSERT_NE(studio, nullptr);
  EXPECT_NE(studio->getAtlasTexture(), nullptr);
}

}  // namespace
}  // namespace plimova
