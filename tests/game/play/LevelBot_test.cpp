#include "tests/support/LevelBot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelBot;
using testing::LevelBotStyle;
using testing::LevelHarness;

// Far beyond the longest day, so a day that never ends shows as a failure.
constexpr uint32_t kBotDayLimitMs = 900000;

struct DayRun {
  int32_t level = 0;
  bool easy = false;
  std::string style;
  bool finished = false;
  bool won = false;
  int32_t stars = 0;
  float money = 0.0f;
  // Checkout and boosts: what the clients themselves paid.
  float fromClients = 0.0f;
  float colours = 0.0f;
  float chains = 0.0f;
  int32_t served = 0;
  int32_t lost = 0;
  uint32_t dayMs = 0;
  float targets[3] = {};
};

DayRun playWithBot(int32_t levelIndex, bool easy, const LevelBotStyle& style) {
  DayRun run;
  run.level = levelIndex;
  run.easy = easy;
  run.style = style.name;
  LevelHarness harness(YVO_ASSETS_DIR);
  harness.setEasy(easy);
  if (!harness.start(levelIndex)) {
    ADD_FAILURE() << harness.getError();
    return run;
  }
  LevelBot bot(harness, style);
  run.finished = bot.play(kBotDayLimitMs);
  GGameLevelScene* level = harness.getLevel();
  run.won = harness.isWon();
  run.stars = level->getStars();
  run.money = level->getMoney(GGameLevelScene::kMoneySlotCount);
  run.fromClients = level->getMoney(0) + level->getMoney(5);
  run.colours = level->getMoney(1);
  run.chains = level->getMoney(2);
  run.served = level->getServedClients();
  run.lost = level->getLostClients();
  run.dayMs = harness.getTime();
  run.targets[0] = level->getLevelConfig()->targetMoney;
  run.targets[1] = level->getLevelConfig()->targetExpertMoney;
  run.targets[2] = level->getLevelConfig()->targetMasterMoney;
  return run;
}

// Both styles on the first two levels of both difficulty files, played once for all tests.
const std::vector<DayRun>& botRuns() {
  static const std::vector<DayRun> played = [] {
    std::vector<DayRun> all;
    for (int32_t level : {1, 2}) {
      for (bool easy : {true, false}) {
        all.push_back(playWithBot(level, easy, LevelBotStyle::wellPlayed()));
        all.push_back(playWithBot(level, easy, LevelBotStyle::careless()));
      }
    }
    std::printf("%-6s %-9s %-12s %8s %8s %8s %8s %6s %6s %5s %7s %s\n", "level", "file", "style",
                "money", "clients", "colours", "chains", "served", "lost", "stars", "day s",
                "targets");
    for (const DayRun& run : all) {
      std::printf("1.%-4d %-9s %-12s %8.0f %8.0f %8.0f %8.0f %6d %6d %5d %7.1f %.0f/%.0f/%.0f\n",
                  run.level, run.easy ? "easy" : "standard", run.style.c_str(), run.money,
                  run.fromClients, run.colours, run.chains, run.served, run.lost, run.stars,
                  run.dayMs / 1000.0, run.targets[0], run.targets[1], run.targets[2]);
    }
    return all;
  }();
  return played;
}

std::string runName(const DayRun& run) {
  return "1." + std::to_string(run.level) + (run.easy ? " easy " : " standard ") + run.style;
}

TEST(LevelBot, EveryDayEndsWithItsResult) {
  for (const DayRun& run : botRuns()) EXPECT_TRUE(run.finished) << runName(run);
}

TEST(LevelBot, AWellPlayedDayReachesBronzeWithMoneyFromItsClients) {
  for (const DayRun& run : botRuns()) {
    if (run.style != LevelBotStyle::wellPlayed().name) continue;
    EXPECT_TRUE(run.won) << runName(run);
    EXPECT_GE(run.stars, 1) << runName(run);
    EXPECT_GE(run.money, run.targets[0]) << runName(run);
    EXPECT_GT(run.fromClients, 0.0f) << runName(run);
  }
}

// The easy file plays the same first days for four fifths of the targets, and a careless
// player of these short tutorial days earns more than that; she still earns less than a good one.
TEST(LevelBot, ACarelessDayDoesNotReachGold) {
  for (const DayRun& run : botRuns()) {
    if (run.style != LevelBotStyle::careless().name) continue;
    if (!run.easy) {
      EXPECT_LT(run.stars, 3) << runName(run);
      EXPECT_LT(run.money, run.targets[2]) << runName(run);
      continue;
    }
    for (const DayRun& good : botRuns()) {
      if (good.easy && good.level == run.level && good.style == LevelBotStyle::wellPlayed().name) {
        EXPECT_LT(run.money, good.money) << runName(run);
      }
    }
  }
}

// The day lasts about as long as the level says: its clients keep coming until late in it.
// The easy file has the same days.
TEST(LevelBot, TheClientsFillTheDay) {
  for (const DayRun& run : botRuns()) {
    if (run.style != LevelBotStyle::wellPlayed().name) continue;
    const uint32_t dayMs = run.level == 1 ? 150000u : 180000u;
    EXPECT_GE(run.dayMs, dayMs * 3 / 4) << runName(run);
  }
}

TEST(LevelBot, TheHarderFilesBronzeIsNotBelowTheEasierOnes) {
  const std::vector<DayRun>& all = botRuns();
  for (const DayRun& easy : all) {
    if (!easy.easy) continue;
    for (const DayRun& hard : all) {
      if (hard.easy || hard.level != easy.level) continue;
      EXPECT_GE(hard.targets[0], easy.targets[0]) << "1." << easy.level;
    }
  }
}

}  // namespace
}  // namespace plimova
