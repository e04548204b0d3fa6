// Scene files and the files they include.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_scenes {

namespace fs = std::filesystem;
using namespace testing;

// A scene file included with "File" that is not there is named with the including file and the
// path it resolves to, beside the templates it would have brought.
TEST(ContentCheck, IncludedSceneThatIsMissingIsNamedWithItsIncluder) {
  ContentCopy copy;
  fs::remove(copy.root / "scenes/templates/MapAirplane.zscn");
  const auto& problems = copy.run().problems();
  bool included = false, template_ = false;
  for (const auto& problem : problems) {
    included |=
        std::regex_match(problem, std::regex("scenes/TemplateCollection\\.zscn:[1-9][0-9]*: "
                                             "included scene missing: "
                                             "scenes/templates/MapAirplane\\.zscn"));
    template_ |= problem == "scenes/TemplateCollection.zscn:0: scene node missing: MapAirplane";
  }
  EXPECT_TRUE(included) << (problems.empty() ? "no problem" : problems.front());
  EXPECT_TRUE(template_);
}

}  // namespace content_checker_scenes
}  // namespace plimova
