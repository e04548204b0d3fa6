// Rules read from the XML as written: states that must end and loop instead.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/ContentCopy.h"
#include "tests/tools/content_check/LoopingNavTo.h"

namespace plimova {
namespace content_checker_xml {

using namespace testing;

// The broken-copy table finds the file; these two rules also name the state and its line.
TEST(ContentCheck, LoopingGoodByeAndAwaitedSetPropsAreNamedByRule) {
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("levels/setting1/TemplateCollection.zscn",
                        "<KeyFrame t=\"320\" i=\"0\" Value0=\"0;0;1\" Value1=\"0;0;0\"/>",
                        "<KeyFrame t=\"320\" g=\"0\" i=\"0\" Value0=\"0;0;1\" Value1=\"0;0;0\"/>"));
  const auto& problems = copy.run().problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(std::regex_search(
      problems[0], std::regex(R"(:[1-9][0-9]*: leaving animation loops: state GoodBye)")))
      << problems[0];
}

TEST(ContentCheck, TransitionThatNeverEndsNamesTheSceneTheNodeAndTheState) {
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("scenes/MainMenuScene.zscn", kNewGameButtonEnd, kLoopingNavTo));
  const auto& problems = copy.run().problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "scenes/MainMenuScene.zscn:343: transition never ends: node NewGameButton, state NavTo "
            "has a looping key frame");
}

}  // namespace content_checker_xml
}  // namespace plimova
