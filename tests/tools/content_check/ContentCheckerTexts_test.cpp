// The texts the scenes and tutorials show: their keys and their characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_texts {

using namespace testing;

// A "%key%" the dictionary lacks shows as it stands, and a character its node's font lacks as
// the default glyph.
TEST(ContentCheckTexts, ShownKeysAreInTheDictionaryAndTheNodesFont) {
  // One text edit to one file, and the problem line it must produce.
  const struct {
    const char* what;
    const char* file;
    const char* find;
    const char* replace;
    // All parts must occur in one and the same line, in any order; splitting around the line
    // number lets a scene case match whatever line the node sits on, e.g.
    // "scenes/CreditsScene.zscn:" and ": character missing…" both match
    // "scenes/CreditsScene.zscn:57: character missing…".
    std::vector<std::string> expected;  // parts of one problem line
    // Set only for the tutorial case: its find and replace texts go through utf16Bytes before the
    // edit.
    bool utf16;
  } cases[] = {
      {"a scene text naming no key",
       "scenes/MainMenuScene.zscn",
       "%MainMenu_NewGame%",
       "%MainMenu_NewGam%",
       {"scenes/MainMenuScene.zscn:",
        ": dictionary key missing: MainMenu_NewGam (shown by NewGameButton)"},
       false},
      {"a tutorial text naming no key",
       "levels/tutorials/Level1.xml",
       "%Tutorial_L1_Welcome%",
       "%Tutorial_L1_Wellcome%",
       {"levels/tutorials/Level1.xml:0: dictionary key missing: Tutorial_L1_Wellcome (the text "
        "of hint 0)"},
       true},
      {"a title with a character its font lacks",
       "strings/Dictionary.xml",
       "<s n=\"Credits_Title\">Credits</s>",
       "<s n=\"Credits_Title\">Credits \u263A</s>",
       {"scenes/CreditsScene.zscn:",
        ": character missing from its font: Credits_Title has U+263A, which fonts/Title44.zfnt "
        "lacks (shown by Title)"},
       false},
      {"an award text with a character the hint's font lacks",
       "strings/Dictionary.xml",
       "Chain Leader: a chain of 6!</s>",
       "Chain Leader: a chain of 6! \u263A</s>",
       {"scenes/AwardsScene.zscn:0: character missing from its font: AwardAfter_5 has U+263A, "
        "which the font of Scene/HintNode/HintText lacks"},
       false},
  };
  // Each case starts from a fresh copy, so no earlier case's edit is left in the content being
  // checked.
  for (const auto& c : cases) {
    ContentCopy copy;
    // A failed edit stops the test, because checking content the edit never changed would prove
    // nothing.
    ASSERT_TRUE(copy.edit(c.file, c.utf16 ? utf16Bytes(c.find) : c.find,
                          c.utf16 ? utf16Bytes(c.replace) : c.replace))
        << c.what;
    const auto& problems = copy.run().problems();
    // True once any single problem line holds every expected part; parts spread over different
    // lines do not count.
    bool found = false;
    for (const std::string& problem : problems) {
      bool all = true;
      for (const std::string& part : c.expected)
        all = all && problem.find(part) != std::string::npos;
      found = found || all;
    }
    // Prints every problem, so a near miss in wording shows beside the case's description.
    EXPECT_TRUE(found) << c.what << "\n" << ::testing::PrintToString(problems);
  }
}

}  // namespace content_checker_texts
}  // namespace plimova
