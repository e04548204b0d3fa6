// The end of each act in the real game, from a players' file at the act's last level: the win,
// the next act's comic page by page, and after the game's last level the final credits. One
// script serves the four acts; each act is a suite of its own, so that each is run and timed
// apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGameScript.h"

namespace plimova {
namespace act_ends_display {

using yvo::testing::EndToEndScript;
using yvo::testing::ScriptRun;

constexpr int32_t kLevelsPerAct = 11;

// Act 1 to 4, whose tenth level closes it: 10, 21, 32 and 43.
void playActEnd(int32_t act) {
  const int32_t first = (act - 1) * kLevelsPerAct + 1;
  const int32_t level = first + 9;
  const bool credits = act == 4;
  std::map<std::string, std::string> values = {
      {"LEVEL", std::to_string(level)},
      {"PREVIOUS", std::to_string(level - 1)},
      {"BUTTON", "10"},
      // The act's eleventh level is played from the map only: a win moves on to the next act.
      {"NEXT", std::to_string(credits ? level : level + 2)},
      {"NEXTMAX", std::to_string(credits ? level - 1 : level + 1)},
      {"COMIC", std::to_string(credits ? 4 : act + 1)},
      {"COMICRUN", credits ? "#" : ""},
      // Comic 4 has two pages.
      {"PAGE3", credits || act == 3 ? "#" : ""},
      {"CREDITSRUN", credits ? "" : "#"}};
  for (int32_t i = 1; i <= 9; ++i) values["L" + std::to_string(i)] = std::to_string(first + i - 1);
  EndToEndScript script;
  const ScriptRun run = yvo::testing::playScript(script, "act_ends.e2e",
                                                 {"act-end-" + std::to_string(act), values, true});
  ASSERT_TRUE(run.ran) << run.error;
  for (const std::string& shot : script.screenshots()) EXPECT_TRUE(std::filesystem::exists(shot));
  for (const std::string& line : run.unexpected) ADD_FAILURE() << line;
}

TEST(ActOneEndTest, WinningOnePointTenShowsComicTwoAndActTwo) {
  playActEnd(1);
}

TEST(ActTwoEndTest, WinningTwoPointTenShowsComicThreeAndActThree) {
  playActEnd(2);
}

TEST(ActThreeEndTest, WinningThreePointTenShowsComicFourAndActFour) {
  playActEnd(3);
}

TEST(ActFourEndTest, WinningTheLastLevelRunsTheFinalCreditsOnce) {
  playActEnd(4);
}

}  // namespace act_ends_display
}  // namespace plimova
