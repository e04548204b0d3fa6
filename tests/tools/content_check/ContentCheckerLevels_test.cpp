// The levels files: their order and settings, upgrade lines, targets, card texts and what
// the clubs supply.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_levels {

namespace fs = std::filesystem;
using namespace testing;

// One broken case: the text edit made to one content file and the fragment the checker must then
// report. The flag secondAct is handed to the ContentCopy constructor, and every is the last
// argument of edit.
struct LevelBreak {
  const char* what;
  bool secondAct;
  const char* file;
  const char* find;
  const char* replace;
  const char* expected;  // part of a problem line
  bool every = false;    // every occurrence is replaced
};

// Entries whose expected text starts with ": " leave out the file, so only the rule and its level
// are matched. The other entries name the file as well.
const LevelBreak kLevelBreaks[] = {
    {"a setting the game does not have", false, "levels/common/LevelConfigs.xml",
     "<SettingIndex Value=\"1\"/>", "<SettingIndex Value=\"5\"/>",
     ": setting index out of range: level 1 has SettingIndex 5; the game has settings 1 to 4"},
    {"a level element missing shifts the next one", false, "levels/common/LevelConfigsEasy.xml",
     "<LevelIndex Value=\"2\"/>", "<LevelIndex Value=\"3\"/>",
     ": level out of place: element 2 holds LevelIndex 3, so level 2 and every later one play "
     "the wrong day"},
    {"a second-act level in the first act's setting", true, "levels/common/LevelConfigs.xml",
     "<SettingIndex Value=\"2\"/>", "<SettingIndex Value=\"1\"/>",
     "level out of place: level 12 belongs to act 2 but has SettingIndex 1"},
    {"a place without its upgrade line", false, "levels/setting1/Upgrades.xml",
     "<U Name=\"RecycleBin\" Type=\"RecycleBin1\" Price=\"0\" Required=\"1\"/>", "",
     "levels/setting1/Upgrades.xml:0: upgrade line missing: RecycleBin of "
     "levels/setting1/Level.zscn has no line"},
    {"no heroine line", false, "levels/setting1/UpgradesEasy.xml", "<U Name=\"Hero\"",
     "<U Name=\"Heroine\"",
     "levels/setting1/UpgradesEasy.xml:0: upgrade line missing: Hero (the heroine)", true},
    {"a heroine who cannot take the checkout", false, "levels/common/StaffConfigs.xml",
     "<Resource Name=\"CheckOut\" InitialAmount=\"-1\" "
     "MaxAmount=\"1\"/>\r\n\t\t</ProvidedResources>"
     "\r\n\t</Staff>\r\n\t<Staff>\r\n\t\t<Name Value=\"Hero3\"/>",
     "</ProvidedResources>\r\n\t</Staff>\r\n\t<Staff>\r\n\t\t<Name Value=\"Hero3\"/>",
     "levels/setting1/Upgrades.xml:0: heroine without the checkout: Hero2 (sold as Hero at level "
     "5) does not provide CheckOut"},
    {"a checkout that is no checkout", false, "levels/common/ResourceConfigs.xml",
     "<ItemType Value=\"6\"/>", "<ItemType Value=\"1\"/>",
     "levels/common/ResourceConfigs.xml:0: checkout of another item type: CheckOut has ItemType "
     "1, not 6"},
    {"a second-act level without its briefing", true, "strings/Dictionary.xml",
     "<s n=\"Briefing2.1\">", "<s n=\"Briefing2.0\">",
     "strings/Dictionary.xml:0: dictionary key missing: Briefing2.1 (the briefing of level 12 of "
     "levels/common/LevelConfigs.xml)"},
    {"a model without its walk area", false, "levels/setting1/wgrid.bin", "WaterBar3", "WaterBar9",
     "levels/setting1/wgrid.bin:0: walk area missing: WaterBar3 (sold as WaterBar at level 6 of "
     "levels/setting1/Upgrades.xml)"},
};

// Each entry gets a fresh ContentCopy, so one entry's edit never shows up in another entry's run.
TEST(ContentCheckLevels, EachFaultNamesItsLevelOrSettingAndRule) {
  for (const LevelBreak& broken : kLevelBreaks) {
    ContentCopy copy(broken.secondAct);
    // An edit whose find text is absent stops the whole test here, with the entry's label, before
    // any later entry runs.
    ASSERT_TRUE(copy.edit(broken.file, broken.find, broken.replace, broken.every)) << broken.what;
    const auto& problems = copy.run().problems();
    // The problems are matched through hasLine against the fragment in expected. On failure the
    // whole list is printed.
    EXPECT_TRUE(hasLine(problems, broken.expected)) << broken.what << "\n"
                                                    << ::testing::PrintToString(problems);
  }
}

// Targets as written: the reader would lift a silver equal to bronze one above it.
TEST(ContentCheckLevels, TargetsThatDoNotRiseAreRefused) {
  ContentCopy copy;
  const fs::path file = copy.root / "levels/common/LevelConfigs.xml";
  std::string text = readFile(file);
  const size_t level = text.find("<LevelIndex Value=\"2\"/>");
  // Searching from this offset ties every lookup below to level 2. A later level's targets would
  // be used only if level 2 lacked the element.
  ASSERT_NE(level, std::string::npos);
  // The offset skips "<", the element name and ` Value="`, which are 1 + name + 8 characters. For
  // TargetMoney, 11 letters, it lands 20 characters past the '<', on the value's first character.
  auto valueAt = [&text, level](const std::string& element) {
    const size_t at = text.find("<" + element + " Value=\"", level) + element.size() + 9;
    return std::make_pair(at, text.substr(at, text.find('"', at) - at));
  };
  const auto bronze = valueAt("TargetMoney");
  const auto silver = valueAt("TargetExpertMoney");
  const auto gold = valueAt("TargetMasterMoney");
  // Silver now holds bronze's exact text. Gold's offset may shift, but only its string is used
  // after this.
  text.replace(silver.first, silver.second.size(), bronze.second);
  writeFile(file, text);
  // The expected line shows whole numbers, so everything from the '.' on is cut: "1500.000000"
  // gives "1500". A value with no '.' is kept whole.
  const std::string whole = bronze.second.substr(0, bronze.second.find('.'));
  const std::string expected = ": targets do not rise: level 2: bronze " + whole + ", silver " +
                               whole + ", gold " + gold.second.substr(0, gold.second.find('.'));
  const auto& problems = copy.run().problems();
  EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                           << ::testing::PrintToString(problems);
}

// The card of a level's new client shows the kind's name, description and features.
TEST(ContentCheckLevels, NewClientCardTextsAreInTheDictionary) {
  ContentCopy copy;
  const fs::path clients = copy.root / "levels/common/ClientConfigs.xml";
  std::string text = readFile(clients);
  const size_t name = text.find("<Name Value=\"Jogger\"/>");
  ASSERT_NE(name, std::string::npos);
  // The block runs from the tab before <Client> to just past "</Client>\r\n", so the copy is a
  // complete element with its own line break.
  const size_t begin = text.rfind("\t<Client>", name);
  const size_t end = text.find("</Client>", name) + std::strlen("</Client>\r\n");
  std::string runner = text.substr(begin, end - begin);
  // Only the first "Jogger" in the block is renamed. Both names have six letters, so the length 6
  // covers it exactly.
  runner.replace(runner.find("Jogger"), 6, "Runner");
  // Inserting right after the original gives a second, valid client called Runner. The dictionary
  // holds none of its card keys.
  text.insert(end, runner);
  writeFile(clients, text);
  // Level 2 of the easy file now introduces Runner, which is why level 2 of that file is named
  // below.
  ASSERT_TRUE(copy.edit("levels/common/LevelConfigsEasy.xml", "<NewClientName Value=\"Jogger\"/>",
                        "<NewClientName Value=\"Runner\"/>"));
  const auto& problems = copy.run().problems();
  // These are the name, the description (_D) and the features (_F) that the card shows.
  for (const char* key : {"Runner", "Runner_D", "Runner_F"}) {
    const std::string expected = std::string("strings/Dictionary.xml:0: dictionary key missing: ") +
                                 key +
                                 " (the new-client card of level 2 of "
                                 "levels/common/LevelConfigsEasy.xml)";
    EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                             << ::testing::PrintToString(problems);
  }
}

// Clients of levels 1 to 3 wish towels, which no place provides any more: each level of each
// file is refused, naming the resource; nothing is merely warned.
TEST(ContentCheckLevels, WishNoPlaceProvidesIsRefusedPerLevel) {
  ContentCopy copy;
  // Each MaxAmount stands for a different Towel line. Renaming all of them leaves Towel a wish
  // that no location offers.
  for (const char* shelf : {"MaxAmount=\"6\"", "MaxAmount=\"9\"", "MaxAmount=\"12\""}) {
    ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml",
                          std::string("<Resource Name=\"Towel\" ") + shelf,
                          std::string("<Resource Name=\"Towels\" ") + shelf));
  }
  // One run is kept by reference, so problems and warnings are read from the same check.
  CContentChecker& checker = copy.run();
  for (const char* file : {"LevelConfigs.xml", "LevelConfigsEasy.xml"}) {
    for (const char* level : {"1", "2"}) {
      const std::string expected = std::string("levels/common/") + file +
                                   ":0: wish no location provides: level " + level +
                                   ": Towel is provided by no location of "
                                   "levels/setting1/Level.zscn, so its clients drop it";
      // Each levels file gets its own line per level, since each file is checked on its own.
      EXPECT_TRUE(hasLine(checker.problems(), expected))
          << expected << "\n"
          << ::testing::PrintToString(checker.problems());
    }
  }
  // A refused wish must not be reported a second time as a warning.
  EXPECT_EQ(checker.warnings(), std::vector<std::string>());
}

// When only a shelf sold from level 3 has towels, levels 1 and 2 wish what they cannot buy
// yet: a warning, not a refusal; level 3 can buy it.
TEST(ContentCheckLevels, WishOnlyALaterModelProvidesIsAWarning) {
  ContentCopy copy;
  // Only Upgrades.xml is edited, and UpgradesEasy.xml is left as it is. The test relies on this
  // one edit leaving towels only with the model sold from level 3.
  ASSERT_TRUE(copy.edit("levels/setting1/Upgrades.xml",
                        "<U Name=\"TowelShelf\" Type=\"TowelShelf1\"", "<U Name=\"TowelShelf\""));
  CContentChecker& checker = copy.run();
  EXPECT_FALSE(hasLine(checker.problems(), "wish no location provides"))
      << ::testing::PrintToString(checker.problems());
  // A sale from level 3 makes the wish a warning for level 1 rather than a refusal.
  const std::string expected =
      "levels/common/LevelConfigs.xml:0: wish provided only by a later step: level 1: Towel is "
      "provided only by a model levels/setting1/Upgrades.xml sells from level 3";
  EXPECT_TRUE(hasLine(checker.warnings(), expected))
      << ::testing::PrintToString(checker.warnings());
  // From level 3 the shelf can be bought, so that level must not be warned.
  EXPECT_FALSE(hasLine(checker.warnings(), "level 3:"));
  // The easy file has its own upgrades, untouched here, so it must stay quiet.
  EXPECT_FALSE(hasLine(checker.warnings(), "LevelConfigsEasy.xml")) << "UpgradesEasy sells it";
}

// A pad that gets dirty needs a recycle bin that takes the garbage the heroine collects.
TEST(ContentCheckLevels, DirtNeedsARecycleBinTakingGarbage) {
  // The first block shows that dirt alone is accepted while the bin still takes Garbage. The
  // second block then removes that, so the refusal can come only from the bin.
  const std::string dirty = "<DirtyProbability Value=\"0.300000\"/>";
  {
    ContentCopy copy;
    ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml",
                          "<DirtyProbability Value=\"0.000000\"/>", dirty));
    // No problems at all, so the dirt edit by itself introduces no other fault.
    EXPECT_EQ(copy.run().problems(), std::vector<std::string>());
  }
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml",
                        "<DirtyProbability Value=\"0.000000\"/>", dirty));
  // The first Garbage resource in LocationConfigs.xml becomes Towel, so no bin takes Garbage any
  // more.
  ASSERT_TRUE(copy.edit("levels/common/LocationConfigs.xml", "<Resource Name=\"Garbage\"",
                        "<Resource Name=\"Towel\""));
  const auto& problems = copy.run().problems();
  // Only LevelConfigsEasy.xml is expected here, for levels 1 to 3.
  for (const char* level : {"1", "2", "3"}) {
    const std::string expected = std::string(
                                     "levels/common/LevelConfigsEasy.xml:0: dirt without "
                                     "a recycle bin: level ") +
                                 level +
                                 ": DancePad1 gets dirty, and no recycle bin of "
                                 "levels/setting1/Level.zscn takes Garbage";
    EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                             << ::testing::PrintToString(problems);
  }
}

}  // namespace content_checker_levels
}  // namespace plimova
