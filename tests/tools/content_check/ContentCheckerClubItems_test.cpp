// The looks of the club items the shop sells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_club_items {

using namespace testing;

// A boombox whose look has no hearts would still cheer its client, but no heart would fly:
// each model of the built clubs that sells one is named.
TEST(ContentCheckLevels, BoomboxWithoutItsHeartsIsNamed) {
  ContentCopy copy;
  for (const char* setting : {"2", "4"}) {
    ASSERT_TRUE(copy.edit(std::string("levels/setting") + setting + "/TemplateCollection.zscn",
                          "\"GBoomboxHeartsEffectNode\"", "\"BaseNode\"", true));
  }
  const auto& problems = copy.run().problems();
  for (const char* expected :
       {"levels/setting2/TemplateCollection.zscn:0: boombox without its hearts: Boombox1 (sold "
        "as Boombox at level 15 of levels/setting2/Upgrades.xml) has no child Hearts of class "
        "GBoomboxHeartsEffectNode",
        "levels/setting4/TemplateCollection.zscn:0: boombox without its hearts: Boombox2 (sold "
        "as Boombox at level 42 of levels/setting4/Upgrades.xml) has no child Hearts of class "
        "GBoomboxHeartsEffectNode"}) {
    EXPECT_TRUE(hasLine(problems, expected)) << expected << "\n"
                                             << ::testing::PrintToString(problems);
  }
}

// A note image the queue box's effect picks at random and cannot load keeps the note it had:
// each of the twelve must be there.
TEST(ContentCheckLevels, QueueBoxNoteImageMissingIsNamed) {
  ContentCopy copy;
  const std::string note = "levels/common/Locations/QueueBox/MusicParticles/Green/Particle04.png";
  ASSERT_TRUE(std::filesystem::remove(copy.root / note));
  const auto& problems = copy.run().problems();
  EXPECT_TRUE(hasLine(problems, note + ":0: file missing: " + note))
      << ::testing::PrintToString(problems);
}

}  // namespace content_checker_club_items
}  // namespace plimova
