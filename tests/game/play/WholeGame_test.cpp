// The whole game played by the bot, headless over the built content: a new player per
// difficulty file and style plays every level in order through the loading scene, the shop and
// the game-play scene, as the game runs them.
// To measure a few days, PLIMOVA_BOT_LEVELS="1-10,12" plays only the levels it lists in each
// run (the shop before a level then has only what the listed days before it earned); unset,
// every level is played.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameBot.h"
#include "tests/support/HeadlessGame.h"

namespace plimova {
namespace {

using testing::GameBot;
using testing::GameDay;
using testing::LevelBotStyle;

// Warnings and errors the game may log on its way through a level without it being a fault
// of the run: none so far. (The null sound driver's "Could not create OpenAL Audio Driver." is
// logged at the start, before any level.)
const std::vector<std::string> kKnownProblems = {};

// What the headless start itself logs: no Direct3D, no sound card and the content read from
// the built folder rather than from its packed archive.
const std::vector<std::string> kStartLines = {
    "ERR: Error, could not load d3d9.dll.",
    "WRN: Could not create DIRECT3D9 Driver. Using OpenGL instead.",
    "ERR: Failed to open the OpenAL \"Generic Software\" audio device",
    "ERR: Failed to open the OpenAL best audio device",
    "ERR: Could not create OpenAL Audio Driver.",
    "ERR: Could not create archive for: ",
};

bool isListed(const std::vector<std::string>& list, const std::string& line) {
  for (const std::string& known : list) {
    if (line.find(known) != std::string::npos) return true;
  }
  return false;
}

struct WholeGame {
  std::vector<std::string> startProblems;
  std::vector<GameDay> days;
};

WholeGame playWholeGame(bool easy, const LevelBotStyle& style) {
  WholeGame played;
  testing::HeadlessGame game;
  if (!game.open()) return played;
  // Forty days a play: drawing every frame was most of the time, and a frame not drawn still
  // brings up to date everything the bot and the days read.
  game.drawOneFrameIn(8);
  played.startProblems = GameBot::problemLines(game.startLog());
  GameBot bot(game.app(), game.clock(), game.windowSystem(), style);
  if (!bot.addPlayer(u"Bot", easy)) {
    ADD_FAILURE() << "no player";
    return played;
  }
  played.days = bot.playGame();
  std::printf("%s", GameBot::table(played.days).c_str());
  return played;
}

struct WholeGameRun {
  bool easy;
  bool wellPlayed;
};

const WholeGame& wholeGame(const WholeGameRun& run) {
  static std::map<int, WholeGame> played;
  const int key = (run.easy ? 2 : 0) + (run.wellPlayed ? 1 : 0);
  auto found = played.find(key);
  if (found != played.end()) return found->second;
  const LevelBotStyle style =
      run.wellPlayed ? LevelBotStyle::wellPlayed() : LevelBotStyle::careless();
  return played[key] = playWholeGame(run.easy, style);
}

const std::vector<GameDay>& gameRun(const WholeGameRun& run) {
  return wholeGame(run).days;
}

std::string dayName(const GameDay& day) {
  return std::to_string((day.level - 1) / 11 + 1) + "." + std::to_string((day.level - 1) % 11 + 1) +
         (day.easy ? " easy " : " standard ") + day.style;
}

void expectEveryLevelEnds(const WholeGameRun& run) {
  const std::vector<GameDay>& days = gameRun(run);
  ASSERT_FALSE(days.empty());
  for (const GameDay& day : days) {
    EXPECT_TRUE(day.error.empty()) << dayName(day) << ": " << day.error;
    EXPECT_TRUE(day.finished) << dayName(day);
  }
}

void expectNoUnknownProblems(const WholeGameRun& run) {
  for (const std::string& line : wholeGame(run).startProblems) {
    EXPECT_TRUE(isListed(kStartLines, line)) << "start: " << line;
  }
  for (const GameDay& day : gameRun(run)) {
    for (const std::string& line : day.problems) {
      EXPECT_TRUE(isListed(kKnownProblems, line)) << dayName(day) << ": " << line;
    }
  }
}

// Day 1.2's medals are set low enough for a new player's slow first tries with the mouse (the
// real-game script wins it); careless play served in arrival order reaches gold there.
bool carelessGoldAllowed(const GameDay& day) {
  return day.easy && day.level == 2;
}

void expectMedals(const WholeGameRun& run, int32_t fewest, int32_t most) {
  for (const GameDay& day : gameRun(run)) {
    const int32_t top = carelessGoldAllowed(day) ? 3 : most;
    EXPECT_GE(day.stars, fewest) << dayName(day) << " made " << day.money << " of "
                                 << day.targets[fewest - 1];
    EXPECT_LE(day.stars, top) << dayName(day) << " made " << day.money << " of " << day.targets[2];
  }
}

void expectGoldEverywhere(const WholeGameRun& run) {
  expectMedals(run, 3, 3);
}

// A careless person plays worse than the careless bot: its days keep 8 % over bronze.
void expectBronzeButNoGold(const WholeGameRun& run) {
  expectMedals(run, 1, 2);
  for (const GameDay& day : gameRun(run)) {
    EXPECT_GE(day.money, 1.08f * day.targets[0])
        << dayName(day) << " made " << day.money << " of " << day.targets[0];
  }
}

// A day restarts when its shop sold an upgrade of act 1 whose tutorial the player has not
// seen: the bot skips the tutorial and the day begins again. No later act runs one.
void expectRestartsAfterNewActOneUpgrades(const WholeGameRun& run) {
  std::set<std::string> seen;
  for (const GameDay& day : gameRun(run)) {
    bool expected = false;
    for (const std::string& type : day.bought) {
      const bool taught = std::filesystem::exists(std::string(YVO_ASSETS_DIR) +
                                                  "/levels/tutorials/" + type + ".xml");
      if (day.level <= 11 && taught && seen.insert(type).second) expected = true;
    }
    EXPECT_EQ(day.restarted, expected) << dayName(day);
  }
  // Act 1 sells them: the run meets at least one.
  EXPECT_FALSE(seen.empty());
}

// One suite per run, so that the four runs go side by side.
constexpr WholeGameRun kStandardWellPlayed{false, true};
constexpr WholeGameRun kStandardCareless{false, false};
constexpr WholeGameRun kEasyWellPlayed{true, true};
constexpr WholeGameRun kEasyCareless{true, false};

TEST(WholeGameStandardWellPlayed, EveryLevelLoadsAndEndsWithItsResult) {
  expectEveryLevelEnds(kStandardWellPlayed);
}
TEST(WholeGameStandardWellPlayed, NoWarningsOrErrorsBeyondTheKnownOnes) {
  expectNoUnknownProblems(kStandardWellPlayed);
}
TEST(WholeGameStandardWellPlayed, ReachesGoldOnEveryLevel) {
  expectGoldEverywhere(kStandardWellPlayed);
}
TEST(WholeGameStandardWellPlayed, RestartsTheDaysOfNewActOneUpgrades) {
  expectRestartsAfterNewActOneUpgrades(kStandardWellPlayed);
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
TEST(WholeGameStandardCareless, RestartsTheDaysOfNewActOneUpgrades) {
  expectRestartsAfterNewActOneUpgrades(kStandardCareless);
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

// Day 4.5 of the standard file alone, played carelessly through the window: the first day of
// the drinks machine's flavour panel, whose button a click takes away while its hover-out is
// still queued. It kept the game from its result; it is kept as the reproduction. It carries in
// drag mode (press, move, release), which the whole-game runs, in click mode, leave out.
TEST(WholeGameStandardCarelessDayFourFive, EndsWithItsResult) {
  testing::HeadlessGame game;
  ASSERT_TRUE(game.open());
  GameBot bot(game.app(), game.clock(), game.windowSystem(), LevelBotStyle::careless());
  ASSERT_TRUE(bot.addPlayer(u"Bot", false, false));
  const std::vector<GameDay> days = bot.playGame({38});
  std::printf("%s", GameBot::table(days).c_str());
  ASSERT_EQ(days.size(), 1u);
  EXPECT_TRUE(days[0].error.empty()) << days[0].error;
  EXPECT_TRUE(days[0].finished);
}

}  // namespace
}  // namespace plimova
