// The end of each act in the real game, in one launch: four players, each seeded at an act's
// last level, play in turn (the menu's Change Player picks the next): the win, the next act's
// comic page by page, and after the game's last level the final credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGameScript.h"

namespace plimova {
namespace act_ends_display {

using yvo::testing::EndToEndScript;
using yvo::testing::ScriptLaunch;
using yvo::testing::ScriptRun;

constexpr int32_t kLevelsPerAct = 11;
constexpr int32_t kActs = 4;
// The players' list shows eight rows of its height.
constexpr float kListRows = 8.0f;
const char* const kPlayers[kActs] = {"Tess", "Mira", "Lou", "Nadia"};

// Act 1 to 4, whose tenth level closes it: 10, 21, 32 and 43. The act's player is the file's
// act-th, listed in that row.
ScriptLaunch actEnd(int32_t act) {
  const int32_t first = (act - 1) * kLevelsPerAct + 1;
  const int32_t level = first + 9;
  const bool credits = act == kActs;
  std::map<std::string, std::string> values = {
      {"PLAYER", kPlayers[act - 1]},
      // The middle of the row, less half of the 2 % square looked at.
      {"ROWY", std::to_string((static_cast<float>(act - 1) + 0.5f) / kListRows - 0.01f)},
      {"SWITCHRUN", act == 1 ? "#" : ""},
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
  return {"act-end-" + std::to_string(act), values, true};
}

TEST(ActEndsTest, EachActsLastLevelWonLeadsToTheNextActAndTheLastToTheCredits) {
  std::vector<EndToEndScript> scripts(kActs);
  std::vector<EndToEndScript*> parts;
  std::vector<ScriptLaunch> launches;
  for (int32_t act = 1; act <= kActs; ++act) {
    parts.push_back(&scripts[act - 1]);
    launches.push_back(actEnd(act));
  }
  const ScriptRun run = yvo::testing::playScripts(parts, "act_ends.e2e", launches);
  ASSERT_TRUE(run.ran) << run.error;
  for (const EndToEndScript& script : scripts) {
    for (const std::string& shot : script.screenshots()) EXPECT_TRUE(std::filesystem::exists(shot));
  }
  for (const std::string& line : run.unexpected) ADD_FAILURE() << line;
}

}  // namespace act_ends_display
}  // namespace plimova
