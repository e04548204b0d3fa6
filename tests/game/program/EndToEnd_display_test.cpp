// The end-to-end script of the real game: a fresh data folder, the built content and OpenAL
// Soft's wave file, steps read from tests/data/e2e/, screenshots kept in build/<preset>/e2e/<run>/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGame.h"
#include "tests/support/RealGameScript.h"

namespace plimova {
namespace e2e_display {

using yvo::testing::EndToEndScript;
using yvo::testing::playScript;
using yvo::testing::RealGame;
using yvo::testing::ScriptRun;

ScriptRun play(EndToEndScript& script, const std::string& name, const std::string& folder,
               bool contentFolder = true) {
  return playScript(script, name, {folder, {}, contentFolder});
}

// One launch covers the whole flow: from the logos through a new player, the options, the
// first comic, the map, level 1 and its result back to the map and the main menu, with no
// content folder beside the game: it reads everything from the archive alone.
TEST(EndToEndScriptTest, FromTheLogosThroughLevelOneBackToTheMapAndTheMenu) {
  EndToEndScript script;
  const ScriptRun run = play(script, "start_to_level.e2e", "flow", false);
  ASSERT_TRUE(run.ran) << run.error;
  for (const std::string& shot : script.screenshots()) EXPECT_TRUE(std::filesystem::exists(shot));
  // The bar was seen part-filled (its steps are checked as they show).
  EXPECT_FALSE(script.barWidths().empty());
  for (const std::string& line : run.unexpected) ADD_FAILURE() << line;
}

// A new player plays from the logos through 1.1 and 1.2, each with its tutorial, buys in the
// first shop and wins 1.3 with it, with the mouse alone in the default click mode, deciding
// each gesture from the bubbles, the lit places and the stock dots on the screen.
void playWholeGame() {
  EndToEndScript script;
  const std::string folder = "whole-game";
  const ScriptRun run = play(script, "whole_game.e2e", folder);
  const auto& player = script.player();
  std::string seen;
  for (const auto& wish : player.wishesSeen())
    seen += " " + wish.first + " " + std::to_string(wish.second);
  std::cout << "Clients placed " << player.placed() << ", payments " << player.payments()
            << ", wishes seen:" << seen << "\n";
  for (const auto& loud : script.loudness())
    std::cout << loud.first << " music " << loud.second << " dBFS\n";
  for (const auto& cue : script.cueScores())
    std::cout << cue.first << " heard, score " << cue.second << "\n";
  // What the player saw and did, beside the screenshots, for a run that passed too.
  std::ofstream(RealGame::buildFolder() + "/e2e/" + folder + "/trace.txt") << player.trace();
  ASSERT_TRUE(run.ran) << run.error << "\n" << player.trace();
  for (const std::string& shot : script.screenshots()) EXPECT_TRUE(std::filesystem::exists(shot));
  // The three days were served: dancers were placed and paid (about forty of each).
  EXPECT_GE(player.placed(), 25);
  EXPECT_GE(player.payments(), 25);
  for (const std::string& line : run.unexpected) ADD_FAILURE() << line;
}

TEST(WholeGamePlayedTest, ANewPlayerPlaysFromTheLogosToOnePointThreeWithTheMouse) {
  playWholeGame();
}

// A player who won 1.1 and 1.2 opens the shop before 1.3 from the map, looks at an offer,
// buys one, plays the level with it and finds it saved; the shop's Map button leads back, and
// the menu's Quit ends the game with no warning logged. All of it through Direct3D 8.
TEST(ShopPlayedTest, APlayerBuysBeforeOnePointThreeWithTheMouse) {
  EndToEndScript script;
  const ScriptRun run = play(script, "shop.e2e", "shop-played");
  ASSERT_TRUE(run.ran) << run.error;
  for (const std::string& shot : script.screenshots()) EXPECT_TRUE(std::filesystem::exists(shot));
  for (const std::string& line : run.unexpected) ADD_FAILURE() << line;
}

// A player who has won all 17 awards opens the awards screen from the menu: every place shows
// its own medallion, and those not yet seen are recorded as seen.
TEST(AwardsScreenPlayedTest, ShowsAllSeventeenMedallionsEachInItsPlace) {
  EndToEndScript script;
  const ScriptRun run = play(script, "awards.e2e", "awards");
  ASSERT_TRUE(run.ran) << run.error;
  for (const std::string& shot : script.screenshots()) EXPECT_TRUE(std::filesystem::exists(shot));
  for (const std::string& line : run.unexpected) ADD_FAILURE() << line;
}

}  // namespace e2e_display
}  // namespace plimova
