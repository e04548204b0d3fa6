// The whole game played by the bot, headless over the built content: a new player per
// difficulty file and style plays every level in order through the loading scene, the shop and
// the game-play scene, as the game runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/GameBot.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

using testing::GameBot;
using testing::GameDay;
using testing::LevelBotStyle;

// Lines the game logs on its way through every level that are not faults of the run.
const char* const kKnownProblems[] = {""};

bool isKnownProblem(const std::string& line) {
  for (const char* known : kKnownProblems) {
    if (*known && line.find(known) != std::string::npos) return true;
  }
  return false;
}

// The game started on the built content; its menu is a plain scene the bot starts each level
// from, as the map would.
class HeadlessGame : public testing::ShellTest {
 public:
  HeadlessGame() {
    yvo::CYVODeviceWin32::setOpenGLDriverCreator(&testing::createHitTestingOpenGL);
    // No sound card: the game falls back on its null audio driver, whose lack of a streaming
    // thread keeps the fake clock to the frames the bot gives.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    savedDrivers_ = drivers ? drivers : "";
    setenv("ALSOFT_DRIVERS", "none", 1);
    std::filesystem::copy(YVO_ASSETS_DIR, workFolder() + "/assets",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    writeAsset("scenes/MainMenuScene.zscn", testing::mainMenuSceneText());
  }
  ~HeadlessGame() override {
    stop();
    setenv("ALSOFT_DRIVERS", savedDrivers_.c_str(), 1);
  }
  void TestBody() override {}

  std::vector<GameDay> play(bool easy, const LevelBotStyle& style) {
    std::vector<GameDay> days;
    if (!start()) {
      ADD_FAILURE() << "the game does not start\n" << log_;
      return days;
    }
    if (!dynamic_cast<yvo::CNullAudioDriver*>(device()->getAudioDriver())) {
      ADD_FAILURE() << "the game plays on a sound card, whose thread moves the fake clock: run "
                       "each whole-game suite in a process of its own";
      return days;
    }
    if (!runUntilTop(u"SceneNode", 3000)) {
      ADD_FAILURE() << "the intro does not end\n" << log_;
      return days;
    }
    GameBot bot(*app_, clock_, style);
    if (!bot.addPlayer(u"Bot", easy)) {
      ADD_FAILURE() << "no player";
      return days;
    }
    days = bot.playGame();
    std::printf("%s", GameBot::table(days).c_str());
    return days;
  }

 private:
  std::string savedDrivers_;
};

struct Run {
  bool easy;
  bool wellPlayed;
};

const std::vector<GameDay>& gameRun(const Run& run) {
  static std::map<int, std::vector<GameDay>> played;
  const int key = (run.easy ? 2 : 0) + (run.wellPlayed ? 1 : 0);
  auto found = played.find(key);
  if (found != played.end()) return found->second;
  HeadlessGame game;
  const LevelBotStyle style =
      run.wellPlayed ? LevelBotStyle::wellPlayed() : LevelBotStyle::careless();
  return played[key] = game.play(run.easy, style);
}

std::string dayName(const GameDay& day) {
  return std::to_string((day.level - 1) / 11 + 1) + "." + std::to_string((day.level - 1) % 11 + 1) +
         (day.easy ? " easy " : " standard ") + day.style;
}

void expectEveryLevelEnds(const Run& run) {
  const std::vector<GameDay>& days = gameRun(run);
  ASSERT_FALSE(days.empty());
  for (const GameDay& day : days) {
    EXPECT_TRUE(day.error.empty()) << dayName(day) << ": " << day.error;
    EXPECT_TRUE(day.finished) << dayName(day);
  }
}

void expectNoUnknownProblems(const Run& run) {
  for (const GameDay& day : gameRun(run)) {
    for (const std::string& line : day.problems) {
      EXPECT_TRUE(isKnownProblem(line)) << dayName(day) << ": " << line;
    }
  }
}

void expectGoldEverywhere(const Run& run) {
  for (const GameDay& day : gameRun(run)) {
    EXPECT_EQ(day.stars, 3) << dayName(day) << " made " << day.money << " of " << day.targets[2];
  }
}

void expectBronzeButNoGold(const Run& run) {
  for (const GameDay& day : gameRun(run)) {
    EXPECT_GE(day.stars, 1) << dayName(day) << " made " << day.money << " of " << day.targets[0];
    EXPECT_LT(day.stars, 3) << dayName(day) << " made " << day.money << " of " << day.targets[2];
  }
}

// One suite per run, so that the four runs go side by side.
constexpr Run kStandardWellPlayed{false, true};
constexpr Run kStandardCareless{false, false};
constexpr Run kEasyWellPlayed{true, true};
constexpr Run kEasyCareless{true, false};

TEST(WholeGameStandardWellPlayed, EveryLevelLoadsAndEndsWithItsResult) {
  expectEveryLevelEnds(kStandardWellPlayed);
}
TEST(WholeGameStandardWellPlayed, NoWarningsOrErrorsBeyondTheKnownOnes) {
  expectNoUnknownProblems(kStandardWellPlayed);
}
TEST(WholeGameStandardWellPlayed, ReachesGoldOnEveryLevel) {
  expectGoldEverywhere(kStandardWellPlayed);
}

TEST(WholeGameStandardCareless, EveryLevelLoadsAndEndsWithItsResult) {
  expectEveryLevelEnds(kStandardCareless);
}
TEST(WholeGameStandardCareless, NoWarningsOrErrorsBeyondTheKnownOnes) {
  expectNoUnknownProblems(kStandardCareless);
}
TEST(WholeGameStandardCareless, ReachesBronzeButNoGoldOnEveryLevel) {
  expectBronzeButNoGold(kStandardCareless);
}

TEST(WholeGameEasyWellPlayed, EveryLevelLoadsAndEndsWithItsResult) {
  expectEveryLevelEnds(kEasyWellPlayed);
}
TEST(WholeGameEasyWellPlayed, NoWarningsOrErrorsBeyondTheKnownOnes) {
  expectNoUnknownProblems(kEasyWellPlayed);
}
TEST(WholeGameEasyWellPlayed, ReachesGoldOnEveryLevel) {
  expectGoldEverywhere(kEasyWellPlayed);
}

TEST(WholeGameEasyCareless, EveryLevelLoadsAndEndsWithItsResult) {
  expectEveryLevelEnds(kEasyCareless);
}
TEST(WholeGameEasyCareless, NoWarningsOrErrorsBeyondTheKnownOnes) {
  expectNoUnknownProblems(kEasyCareless);
}
TEST(WholeGameEasyCareless, ReachesBronzeButNoGoldOnEveryLevel) {
  expectBronzeButNoGold(kEasyCareless);
}

}  // namespace
}  // namespace plimova
