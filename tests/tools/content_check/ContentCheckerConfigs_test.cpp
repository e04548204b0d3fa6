// The configurations against the templates and the walk grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_configs {

using namespace testing;

// The card of a level's new client stands a copy of that client's template and plays its
// standing animations: the copy must come from the setting's collection.
TEST(ContentCheck, NewClientCopyNeedsItsTemplateInTheSettingCollection) {
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("levels/common/ClientConfigs.xml", "<TemplateName Value=\"ClientNewbie\"/>",
                        "<TemplateName Value=\"CMEffect\"/>"));
  const auto& problems = copy.run().problems();
  const std::string expected =
      "levels/setting1/TemplateCollection.zscn:0: template state missing: CMEffect:Stand1 (the "
      "new-client copy of NewClientName of level 1)";
  EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
      << ::testing::PrintToString(problems);
}

// A heroine standing in a footprint at the start is reported, not only routes that cross one.
TEST(ContentCheck, HeroPlaceInsideAFootprintIsNamed) {
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("levels/setting1/Level.zscn", "Value=\"512.000000;640.000000;",
                        "Value=\"600.000000;470.000000;"));
  const auto& problems = copy.run().problems();
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems[0],
            "levels/setting1/wgrid.bin:0: route through a location footprint: Hero stands in a "
            "footprint at cell (30, 23)");
}

}  // namespace content_checker_configs
}  // namespace plimova
