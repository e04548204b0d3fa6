// The sandwich machines' looks and records, which the pair's panel looks up by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_sandwich {

// A copy of the built content with one text of one file replaced (its first occurrence).
struct SandwichBreak {
  const char* what;
  const char* file;
  const char* find;
  const char* replace;
  const char* expected;  // the start of the problem the check must report
};

constexpr const char* kTemplates = "levels/setting4/TemplateCollection.zscn";

// Each text's first occurrence lies in the main machine's first look, "SandwichMachine1".
const SandwichBreak kBreaks[] = {
    {"the main machine without its wall board, so no pair is made", kTemplates,
     "<string Name=\"Name\" Value=\"Bg\"/>", "<string Name=\"Name\" Value=\"Board\"/>",
     "levels/setting4/TemplateCollection.zscn:0: template child missing: SandwichMachine1/Bg"},
    {"a filling button missing from the panel", kTemplates, "Value=\"Sandwich3R\"",
     "Value=\"Sandwich4R\"",
     "levels/setting4/TemplateCollection.zscn:0: template child missing: "
     "SandwichMachine1/Buttons/Sandwich3R"},
    {"a bread marker that cannot move to its button", kTemplates,
     "<Animator Type=\"KeyFrame\" Name=\"Move\">", "<Animator Type=\"KeyFrame\" Name=\"Slide\">",
     "levels/setting4/TemplateCollection.zscn:0: template action missing: "
     "SandwichMachine1:Cursor/Glass:Sandwich1L:Move"},
    {"the markers' cursor without its reset", kTemplates, "<State Name=\"0\">",
     "<State Name=\"Zero\">",
     "levels/setting4/TemplateCollection.zscn:0: template state missing: "
     "SandwichMachine1:Cursor:0"},
    {"the record of the faster pair missing", "levels/common/LocationConfigs.xml",
     "<Name Value=\"SandwichMachine3\"/>", "<Name Value=\"SandwichMachineFast\"/>",
     "levels/common/LocationConfigs.xml:0: configuration record missing: Location "
     "SandwichMachine3"},
};

class ContentCheckSandwich : public ::testing::TestWithParam<SandwichBreak> {};

TEST_P(ContentCheckSandwich, NamesTheFileAndTheRule) {
  const SandwichBreak& broken = GetParam();
  testing::ContentCopy copy;
  ASSERT_TRUE(copy.edit(broken.file, broken.find, broken.replace)) << broken.what;
  const std::vector<std::string>& problems = copy.run().problems();
  ASSERT_FALSE(problems.empty()) << broken.what;
  bool named = false;
  for (const std::string& problem : problems) named |= problem.rfind(broken.expected, 0) == 0;
  EXPECT_TRUE(named) << broken.what << "; first problem: " << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Copies, ContentCheckSandwich, ::testing::ValuesIn(kBreaks));

}  // namespace content_checker_sandwich
}  // namespace plimova
