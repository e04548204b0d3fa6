// The first level of each act in the real game: its club shows the act's own picture, and a
// client carried onto a pad dances there. One script serves the four acts, played through the
// OpenGL driver (the other real-game runs draw through Direct3D).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGameAtLevelTest.h"

namespace plimova {
namespace act_opening_display {

using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;

struct Act {
  int32_t level;
  int32_t setting;
  // The node under "Bg" showing the act's picture, its atlas entry, and a point of the picture
  // nothing stands on.
  const char* backdrop;
  const char* picture;
  const char* x;
  const char* y;
  bool newClient;
};

const Act kActs[] = {
    {1, 1, "Studio", "S1_Studio", "0.9", "0.92", true},
    {12, 2, "Studio", "S2_Harbour", "0.9", "0.92", true},
    {23, 3, "Studio", "S3_Hall", "0.9", "0.92", true},
    {34, 4, "Studio", "S4_Pier", "0.9", "0.92", false},
};

class ActOpeningDisplayTest : public yvo::testing::RealGameAtLevelTest,
                              public ::testing::WithParamInterface<Act> {};

TEST_P(ActOpeningDisplayTest, ShowsTheActsClubAndADancer) {
  const Act& act = GetParam();
  const std::map<std::string, std::string> values = {
      {"SETTING", std::to_string(act.setting)},
      {"BACKDROP", act.backdrop},
      {"PICTURE", act.picture},
      {"BX", act.x},
      {"BY", act.y},
      {"CARD", act.newClient ? "click ClientBack" : "pause 10"}};
  EndToEndScript script;
  std::string error;
  ASSERT_TRUE(
      script.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/act_opening.e2e", *layout_, values, error))
      << error;
  launch(
      "<bool Name=\"WindowsCursor\" Value=\"true\"/>"
      "<int Name=\"LevelIndex\" Value=\"" +
          std::to_string(act.level) +
          "\"/>"
          "<bool Name=\"ShowTutorialOn\" Value=\"false\"/>",
      "act" + std::to_string(act.setting), "<int Name=\"VideoDriver\" Value=\"3\"/>");
  ASSERT_TRUE(game_->waitForLog("INF: Using renderer: OpenGL", RealGame::kStartMs));
  EXPECT_TRUE(script.run(*game_, shots_, error)) << error;
  for (const std::string& line :
       yvo::testing::unexpectedErrors(*game_, {"ERR: Could not create archive for: "})) {
    ADD_FAILURE() << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Acts, ActOpeningDisplayTest, ::testing::ValuesIn(kActs),
                         [](const ::testing::TestParamInfo<Act>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace act_opening_display
}  // namespace plimova
