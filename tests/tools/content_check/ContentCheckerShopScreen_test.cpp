// The shop screen's offers: each kind's icon under its own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_shop_screen {

namespace fs = std::filesystem;
using namespace testing;

// Each kind of offer has its icon under its own name: a pad's carries the setting, an
// environment upgrade's starts with it.
TEST(ContentCheck, ShopIconMissingIsNamedWithItsTypeAndPath) {
  // A setting's own icon is named by its setting's two upgrade files; a shared one by those of
  // every setting that sells its Type.
  const struct {
    const char* icon;
    const char* expected;
    int32_t settings;
  } cases[] = {
      {"S1Lights.png", "shop icon missing: Lights (scenes/images/GameMenu/ShopIcons/S1Lights.png)",
       1},
      {"DancePad1_s1.png",
       "shop icon missing: DancePad1 (scenes/images/GameMenu/ShopIcons/DancePad1_s1.png)", 1},
      {"Hero3.png", "shop icon missing: Hero3 (scenes/images/GameMenu/ShopIcons/Hero3.png)", 4},
  };
  for (const auto& c : cases) {
    ContentCopy copy;
    ASSERT_TRUE(fs::remove(copy.root / "scenes/images/GameMenu/ShopIcons" / c.icon)) << c.icon;
    const auto& problems = copy.run().problems();
    for (int32_t setting = 1; setting <= c.settings; ++setting) {
      const std::string folder = "levels/setting" + std::to_string(setting);
      for (const std::string& file : {folder + "/Upgrades.xml", folder + "/UpgradesEasy.xml"}) {
        const std::string expected = file + ":0: " + c.expected;
        EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
            << expected;
      }
    }
    EXPECT_EQ(problems.size(), 2u * static_cast<size_t>(c.settings)) << c.icon;
  }
}

}  // namespace content_checker_shop_screen
}  // namespace plimova
