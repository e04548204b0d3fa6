// The check as a whole: the built folder and archive pass, an archive it cannot open fails,
// and a later setting's files are held to the rules setting 1's are.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/GContentContract.h"
#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker {

namespace fs = std::filesystem;
using namespace testing;

TEST(ContentCheck, PassesOnTheBuiltFolderAndArchive) {
  EXPECT_EQ(check(YVO_ASSETS_DIR), std::vector<std::string>());
  EXPECT_EQ(check(YVO_ASSETS_ZCA), std::vector<std::string>());
}

TEST(ContentCheck, RefusesAnArchiveUnderAnotherPassword) {
  TempFolder temp;
  std::string bytes = readFile(YVO_ASSETS_ZCA);
  bytes[20] = static_cast<char>(bytes[20] ^ 0x5A);  // the directory no longer deciphers
  fs::copy_file(YVO_ASSETS_ZCA, temp.root / "broken.zca");
  writeFile(temp.root / "broken.zca", bytes);
  const auto problems = check((temp.root / "broken.zca").string());
  EXPECT_FALSE(problems.empty());
}

// A check keeps what each picture gave for its path and bytes, for the checks after it: a picture
// that does not decode is refused again by a later check, with the same lines, and the same path
// with the built bytes is read afresh.
TEST(ContentCheck, PictureThatDoesNotDecodeIsRefusedByEveryCheckThatReadsIt) {
  const std::string picture = "atlases/Characters.png";
  std::vector<std::string> first;
  for (int32_t round = 0; round < 2; ++round) {
    ContentCopy copy;
    writeFile(copy.root / picture, "not a picture");
    const auto& problems = copy.run().problems();
    // The atlas reads no frame of a sheet that does not decode.
    EXPECT_TRUE(hasLine(problems, "atlases:0: atlas frame missing: Ch_Heart_Full"))
        << ::testing::PrintToString(problems);
    if (round == 0) {
      first = problems;
    } else {
      EXPECT_EQ(problems, first);
    }
  }
  ContentCopy whole;
  EXPECT_EQ(whole.run().problems(), std::vector<std::string>());
}

// The second act's copy is whole content: every setting's files pass the rules setting 1's do.
TEST(ContentCheckSettings, SecondActCopyPasses) {
  ContentCopy copy(true);
  EXPECT_EQ(copy.run().problems(), std::vector<std::string>());
}

struct SettingBreak {
  const char* what;
  const char* file;
  const char* find;
  const char* replace;   // null: the file is removed
  const char* expected;  // part of a problem line
};

// The rules of setting 1's files hold for setting 2's, under setting 2's names.
const SettingBreak kSettingBreaks[] = {
    {"a client state missing from setting 2", "levels/setting2/TemplateCollection.zscn",
     "Name=\"MouseOverKill\"", "Name=\"MouseOverGone\"",
     "levels/setting2/TemplateCollection.zscn:0: template state missing"},
    {"a location of setting 2 without the purchase's flourish", "levels/setting2/Level.zscn",
     "<State Name=\"HideBought\">", "<State Name=\"HideBougth\">",
     "levels/setting2/Level.zscn:0: location state missing: DancePad1:HideBought"},
    {"a decor of setting 2 without its preview", "levels/setting2/Level.zscn",
     "<State Name=\"MirrorsShow\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "<State Name=\"MirrorShow\">\r\n\t\t\t\t\t<StartAnimator Type=\"SetProps\">",
     "levels/setting2/Level.zscn:0: background state missing: Bg:MirrorsShow (sold as Up3 at "
     "level 5 of levels/setting2/Upgrades.xml)"},
    {"setting 2's environment icon missing", "scenes/images/GameMenu/ShopIcons/S2Lights.png",
     nullptr, nullptr,
     "levels/setting2/UpgradesEasy.xml:0: shop icon missing: Lights "
     "(scenes/images/GameMenu/ShopIcons/S2Lights.png)"},
    {"setting 2's pad icon missing", "scenes/images/GameMenu/ShopIcons/DancePad1_s2.png", nullptr,
     nullptr,
     "levels/setting2/Upgrades.xml:0: shop icon missing: DancePad1 "
     "(scenes/images/GameMenu/ShopIcons/DancePad1_s2.png)"},
    {"setting 2's walk grid missing", "levels/setting2/wgrid.bin", nullptr, nullptr,
     "levels/setting2/wgrid.bin:0: file missing"},
    {"setting 2's atlas missing", "atlases/Setting2.xml", nullptr, nullptr,
     "atlases/Setting2.xml:0: file missing"},
    {"setting 2's easy upgrades missing", "levels/setting2/UpgradesEasy.xml", nullptr, nullptr,
     "levels/setting2/UpgradesEasy.xml:0: file missing"},
    {"a route of setting 2 through a footprint", "levels/setting2/Level.zscn",
     "Value=\"512.000000;640.000000;", "Value=\"600.000000;470.000000;",
     "levels/setting2/wgrid.bin:0: route through a location footprint: Hero stands in a "
     "footprint"},
};

TEST(ContentCheckSettings, SettingTwoFaultsNameSettingTwoFiles) {
  for (const SettingBreak& broken : kSettingBreaks) {
    ContentCopy copy(true);
    if (broken.replace) {
      ASSERT_TRUE(copy.edit(broken.file, broken.find, broken.replace)) << broken.what;
    } else {
      ASSERT_TRUE(fs::remove(copy.root / broken.file)) << broken.what;
    }
    const auto& problems = copy.run().problems();
    EXPECT_TRUE(hasLine(problems, broken.expected)) << broken.what << "\n"
                                                    << ::testing::PrintToString(problems);
  }
}

// The level finds its walk grid in its setting's folder under the file name the code knows.
TEST(ContentContract, WalkGridPathIsTheSettingFolderAndTheGridFile) {
  EXPECT_EQ(std::string(content::kSettingFolderPrefix) + "1/" + content::kWalkGridFileName,
            content::kWalkGridPath);
  EXPECT_EQ(std::string(content::kSettingFolderPrefix) + "1/Level.zscn", content::kLevelScenePath);
}

// The map's debug digits open a comic by its number: the names the results open must agree.
TEST(ContentContract, ComicScenePathsAreThePrefixAndTheirNumber) {
  int32_t number = 1;
  for (const char* path : content::kComicsScenePaths) {
    EXPECT_EQ(std::string(content::kComicsScenePrefix) + std::to_string(number) + ".zscn", path);
    ++number;
  }
}

}  // namespace content_checker
}  // namespace plimova
