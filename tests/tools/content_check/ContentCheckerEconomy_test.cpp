// Days whose clients have nothing to pay with.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_economy {

namespace fs = std::filesystem;
using namespace testing;

// Resources that all pay nothing leave every client's purse empty: each level of both levels
// files is refused by number, and nothing else is.
TEST(ContentCheck, LevelsWhoseResourcesPayNothingAreRefused) {
  ContentCopy copy;
  const fs::path file = copy.root / "levels/common/ResourceConfigs.xml";
  std::string text = readFile(file);
  const std::string boost = "<MoneyBoost Value=\"";
  int32_t zeroed = 0;
  for (size_t at = text.find(boost); at != std::string::npos; at = text.find(boost, at + 1)) {
    const size_t value = at + boost.size();
    text.replace(value, text.find('"', value) - value, "0.000000");
    ++zeroed;
  }
  ASSERT_GT(zeroed, 0);
  writeFile(file, text);
  const auto& problems = copy.run().problems();
  std::set<std::string> refused;
  for (const auto& problem : problems) {
    EXPECT_NE(problem.find(": level pays nothing: level "), std::string::npos) << problem;
    refused.insert(problem.substr(0, problem.find(": no resource")));
  }
  for (const char* levels : {"LevelConfigs.xml", "LevelConfigsEasy.xml"}) {
    for (const char* number : {"1", "2", "3"}) {
      const std::string expected =
          std::string("levels/common/") + levels + ":0: level pays nothing: level " + number;
      EXPECT_EQ(refused.count(expected), 1u) << expected;
    }
  }
}

}  // namespace content_checker_economy
}  // namespace plimova
