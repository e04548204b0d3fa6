// play-day LEVEL DRIVER [SHOTS]: the built game launched straight into a day (its loading scene
// as main menu) through one video driver on a private X server, and the day played through the
// window by the tests' screen player, a gesture at a person's pace, until its results show.
// What runs beside it measures the game: the game's process id is printed as soon as it
// starts ("game PID"), and what the player did once the day is over ("served N placed M").
// Fails (exit 1, the reason on standard error) when the game does not start, draws through
// another driver than the one asked for, or the day is not played to its results. SHOTS (a
// folder under the game's own temporary one when not given) gets the player's screenshots and
// its trace.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/RealGame.h"
#include "tests/support/RealGameSteps.h"
#include "tests/support/SceneLayout.h"

namespace {

using yvo::testing::EndToEndScript;
using yvo::testing::RealGame;
using yvo::testing::SceneLayout;

constexpr int32_t kLevelsPerAct = 11;
constexpr uint32_t kShopOrClubMs = 300000;

int fail(const std::string& why) {
  std::fprintf(stderr, "play-day: %s\n", why.c_str());
  return 1;
}

bool load(EndToEndScript& script, SceneLayout& layout, int32_t level, int32_t driver, bool shop,
          std::string& error) {
  const std::map<std::string, std::string> values = {
      {"LEVEL", std::to_string(level)},
      {"PREVIOUS", std::to_string(level - 1)},
      {"SETTING", std::to_string((level - 1) / kLevelsPerAct + 1)},
      {"DRIVER", std::to_string(driver)},
      {"SHOPRUN", shop ? "" : "#"}};
  return script.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/busy_day.e2e", layout, values, error);
}

// The log line a driver that could not be made leaves, when the game fell back to OpenGL.
bool fellBack(const RealGame& game) {
  for (const std::string& line : game.logLines()) {
    if (line.find("Driver. Using OpenGL instead.") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) return fail("usage: play-day LEVEL DRIVER [SHOTS]");
  const int32_t level = std::atoi(argv[1]);
  const int32_t driver = std::atoi(argv[2]);
  if (level < 1 || driver < 1 || driver > 3) return fail("no such level or driver");
  if (!std::filesystem::exists(RealGame::buildFolder() + "/plimova"))
    return fail("no game in " + RealGame::buildFolder());
  SceneLayout layout(RealGame::buildFolder() + "/assets");
  EndToEndScript script;
  std::string error;
  if (!load(script, layout, level, driver, false, error)) return fail(error);

  RealGame game(1024, 768);
  if (const ::testing::AssertionResult screen = game.hasScreen(); !screen)
    return fail(screen.message());
  game.captureErrors();
  const std::string shots = argc > 3 ? argv[3] : game.root() + "/shots";
  std::filesystem::create_directories(shots);
  game.linkContent(true, true);
  yvo::testing::mountLoadingAsMainMenu(game);
  if (!script.writeSeededPlayers(game.userDataFolder()))
    return fail("the players' file cannot be written");
  const pid_t pid = game.launch({"extra"});
  if (pid <= 0) return fail("the game cannot be started");
  std::printf("game %d\n", static_cast<int>(pid));
  std::fflush(stdout);
  auto ended = [&game, pid](const std::string& why) {
    yvo::testing::endLaunch(game, pid);
    return fail(why);
  };
  if (const ::testing::AssertionResult focused = game.focusGame(RealGame::kStartMs); !focused)
    return ended("the game's window never came: " + std::string(focused.message()));

  // The shop opens before a day that sells something; the club comes straight otherwise.
  bool shop = false;
  const bool opened = yvo::testing::waitUntil(
      [&] {
        shop = script.shows(game, "ShopContinue") || script.shows(game, "ShopContinueLit");
        return shop || script.shows(game, "HudPanel") || game.waitForExit(pid, 0) != -1;
      },
      kShopOrClubMs);
  if (!opened || game.waitForExit(pid, 0) != -1)
    return ended("neither the shop nor the club showed");
  if (shop) {
    script = EndToEndScript();
    if (!load(script, layout, level, driver, true, error)) return ended(error);
  }
  const bool played = script.run(game, shots, error);
  // What the player saw and did, a line each, for a day that went wrong.
  std::ofstream(shots + "/trace.txt") << script.player().trace();
  if (!played) return ended("the day was not played: " + error);
  if (driver != 3 && fellBack(game)) return ended("the game fell back to OpenGL");
  std::printf("served %d placed %d\n", script.player().payments(), script.player().placed());
  std::fflush(stdout);
  yvo::testing::endLaunch(game, pid);
  return 0;
}
