// The end-to-end script of the real game: a fresh data folder, the built content and OpenAL
// Soft's wave file, steps read from tests/data/e2e/, screenshots kept in build/<preset>/e2e/.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGame.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
namespace e2e_display {

using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;

// Lines a healthy start may log at warning or error level: the engine's Direct3D fallback and
// OpenAL Soft not knowing the device name the driver asks for first.
bool documented(const std::string& line, const std::string& missingArchive) {
  return line == "WRN: Could not create DIRECT3D9 Driver. Using OpenGL instead." ||
         line == "ERR: Failed to open the OpenAL \"Generic Software\" audio device" ||
         line == missingArchive;
}

// One launch covers the whole flow: from the logos through a new player, the options, the
// first comic, the map, level 1 and its result back to the map and the main menu.
TEST(EndToEndScriptTest, FromTheLogosThroughLevelOneBackToTheMapAndTheMenu) {
  ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  EndToEndScript script;
  std::string error;
  ASSERT_TRUE(
      script.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/start_to_level.e2e", layout, error))
      << error;

  RealGame game(1024, 768);
  ASSERT_TRUE(game.hasScreen());
  game.linkContent(true, true);
  const std::string shots = RealGame::buildFolder() + "/e2e";
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  const pid_t pid = game.launch();
  ASSERT_TRUE(game.focusGame(20000));
  const bool ran = script.run(game, shots, error);
  if (!ran) game.saveScreen(shots + "/failed.png");
  const std::vector<std::string> lines = game.logLines();
  game.kill(pid, SIGKILL);
  game.waitForExit(pid, 5000);
  ASSERT_TRUE(ran) << error;

  for (const std::string& shot : script.screenshots()) EXPECT_TRUE(std::filesystem::exists(shot));
  // The bar was seen part-filled (its steps are checked as they show).
  EXPECT_FALSE(script.barWidths().empty());
  const std::string archive = "ERR: Could not create archive for: " + game.workFolder() + "/";
  for (const std::string& line : lines) {
    if (line.compare(0, 5, "WRN: ") != 0 && line.compare(0, 5, "ERR: ") != 0) continue;
    EXPECT_TRUE(documented(line, line.compare(0, archive.size(), archive) == 0 ? line : ""))
        << line;
  }
}

// A new player plays 1.1 through its tutorial and then 1.2 with the mouse alone, reading the
// wishes from the screen, and wins both.
TEST(LevelsPlayedTest, ANewPlayerWinsOnePointOneAndOnePointTwoWithTheMouse) {
  ASSERT_TRUE(std::filesystem::exists(RealGame::buildFolder() + "/plimova"));
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  EndToEndScript script;
  std::string error;
  ASSERT_TRUE(
      script.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/levels_one_and_two.e2e", layout, error))
      << error;

  RealGame game(1024, 768);
  ASSERT_TRUE(game.hasScreen());
  game.linkContent(true, true);
  const std::string shots = RealGame::buildFolder() + "/e2e/levels";
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  const pid_t pid = game.launch();
  ASSERT_TRUE(game.focusGame(20000));
  const bool ran = script.run(game, shots, error);
  if (!ran) game.saveScreen(shots + "/failed.png");
  const std::vector<std::string> lines = game.logLines();
  game.kill(pid, SIGKILL);
  game.waitForExit(pid, 5000);

  const auto& player = script.player();
  std::string seen;
  for (const auto& wish : player.wishesSeen())
    seen += " " + wish.first + " " + std::to_string(wish.second);
  std::cout << "Clients placed " << player.placed() << ", payments " << player.payments()
            << ", wishes seen:" << seen << "\n";
  for (const auto& loud : script.loudness())
    std::cout << loud.first << " music " << loud.second << " dBFS\n";
  ASSERT_TRUE(ran) << error << "\n" << player.trace();
  // Both days were served: dancers were placed, paid, and asked for more than the dance.
  EXPECT_GE(player.placed(), 10);
  EXPECT_GE(player.payments(), 10);
  EXPECT_GE(player.wishesSeen().count("CheckOut"), 1u);
  const std::string archive = "ERR: Could not create archive for: " + game.workFolder() + "/";
  for (const std::string& line : lines) {
    if (line.compare(0, 5, "WRN: ") != 0 && line.compare(0, 5, "ERR: ") != 0) continue;
    EXPECT_TRUE(documented(line, line.compare(0, archive.size(), archive) == 0 ? line : ""))
        << line;
  }
}

}  // namespace e2e_display
}  // namespace plimova
