#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GSuperPadNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "tests/support/LevelBot.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelBot;
using testing::LevelBotStyle;
using testing::LevelHarness;

constexpr uint32_t kMachineDayLimitMs = 900000;

struct MachineDay {
  int32_t level;
  const char* place;
  const char* step;
  const char* resource;
  // A machine that comes with a partner: its line and step.
  const char* partner = nullptr;
  const char* partnerStep = nullptr;
  // The medals each style must reach there, in a club fitted out with every offer so far.
  int32_t wellPlayedStars = 1;
  int32_t carelessStars = 0;
};

// The first day of each machine: the pad of the velvet hall, the pier's drinks machine and its
// pair of sandwich machines (their sandwiches S11..S33 are handed over by the heroine).
const MachineDay kDays[] = {
    {30, "SuperPad", "SuperPad1", "SuperDance"},
    {38, "EnergyDrinkMachine", "EnergyDrinkMachine1", "Drink"},
    {40, "SandwichMachine", "SandwichMachine1", "S", "SandwichMachine2", "SandwichMachine2", 3, 1}};

struct MachineRun {
  bool finished = false;
  int32_t stars = 0;
  float money = 0.0f;
  int32_t served = 0;
  int32_t paid = 0;
  bool placeShown = false;
  float targets[3] = {};
};

MachineRun playMachineDay(const MachineDay& day, const LevelBotStyle& style) {
  MachineRun run;
  LevelHarness harness(YVO_ASSETS_DIR);
  // The day's outcome is what is read: one frame in four is drawn.
  harness.drawOneFrameIn(4);
  // The club as a player who bought every offer so far has it: the day's crowd needs all its pads.
  harness.setBoughtAll(true);
  if (!harness.start(day.level)) {
    ADD_FAILURE() << harness.getError();
    return run;
  }
  GGameLevelScene* level = harness.getLevel();
  // The machine is bought in the shop before its first day.
  UpgradesConfiguration* upgrades = harness.getUpgrades();
  if (!upgrades) {
    ADD_FAILURE() << "no upgrades for level " << day.level;
    return run;
  }
  upgrades->setCurrentStep(yvo::NameRegistry::intern(yvo::String(day.place)),
                           yvo::NameRegistry::intern(yvo::String(day.step)));
  if (day.partner) {
    upgrades->setCurrentStep(yvo::NameRegistry::intern(yvo::String(day.partner)),
                             yvo::NameRegistry::intern(yvo::String(day.partnerStep)));
  }
  level->applyUpgrades(upgrades, false);
  int32_t shown = 0;
  for (GLocationNode* location : level->getLocations()) {
    const bool machine =
        location->getName() == yvo::NameRegistry::intern(yvo::String(day.place)) ||
        (day.partner && location->getName() == yvo::NameRegistry::intern(yvo::String(day.partner)));
    if (machine && location->isVisible() && location->getLocationConfig()) ++shown;
  }
  run.placeShown = shown == (day.partner ? 2 : 1);
  LevelBot bot(harness, style);
  run.finished = bot.play(kMachineDayLimitMs);
  run.stars = level->getStars();
  run.money = level->getMoney(GGameLevelScene::kMoneySlotCount);
  run.served = bot.getServed(day.resource);
  run.paid = bot.getServed(day.resource, true);
  run.targets[0] = level->getLevelConfig()->targetMoney;
  run.targets[2] = level->getLevelConfig()->targetMasterMoney;
  std::printf("%d %-12s money %.0f %s served %d paid %d stars %d targets %.0f..%.0f\n", day.level,
              style.name.c_str(), run.money, day.resource, run.served, run.paid, run.stars,
              run.targets[0], run.targets[2]);
  return run;
}

// Played in a club fitted out with every offer so far; the whole-game run asks for the medals
// of a club fitted out as the shop's budget allows.
TEST(LevelMachines, AWellPlayedMachineDayServesItsMachineAndIsPaidForIt) {
  for (const MachineDay& day : kDays) {
    const MachineRun run = playMachineDay(day, LevelBotStyle::wellPlayed());
    EXPECT_TRUE(run.placeShown) << day.level;
    EXPECT_TRUE(run.finished) << day.level;
    EXPECT_GE(run.served, 3) << day.level;
    EXPECT_GE(run.paid, run.served - 1) << day.level;
    EXPECT_GE(run.stars, day.wellPlayedStars) << day.level;
  }
}

TEST(LevelMachines, ACarelessPlayerStillGetsHerMachineOrdersServed) {
  for (const MachineDay& day : kDays) {
    const MachineRun run = playMachineDay(day, LevelBotStyle::careless());
    EXPECT_TRUE(run.finished) << day.level;
    EXPECT_GE(run.paid, 1) << day.level;
    EXPECT_GE(run.stars, day.carelessStars) << day.level;
  }
}

// When the pad's game ends its arrows go and its dancer is taken on: left over her, the arrows
// would take the clicks meant for her, and a dancer waiting at the pad to pay is served like any
// other, even by a player who serves in arrival order.
TEST(LevelMachines, AfterTheSuperPadsGameItsArrowsGoAndItsDancerMovesOn) {
  const MachineDay& day = kDays[0];
  LevelHarness harness(YVO_ASSETS_DIR);
  harness.setBoughtAll(true);
  ASSERT_TRUE(harness.start(day.level)) << harness.getError();
  GSuperPadNode* pad = nullptr;
  for (GLocationNode* location : harness.getLevel()->getLocations()) {
    if (auto* found = yvo::kind_cast<GSuperPadNode>(location)) pad = found;
  }
  ASSERT_NE(pad, nullptr);
  ASSERT_NE(pad->getButtonsPanel(), nullptr);
  LevelBot bot(harness, LevelBotStyle::careless());
  uint32_t until = 0;
  while (pad->getExpected().empty() && until < 120000) bot.play(until += 100);
  ASSERT_FALSE(pad->getExpected().empty()) << "no game on the pad";
  const GClientNode* dancer = pad->getClients()[0];
  while (!pad->getExpected().empty() && until < 180000) bot.play(until += 100);
  bot.play(until += 1000);
  EXPECT_FALSE(pad->getButtonsPanel()->isVisible());
  const uint32_t gameOver = until;
  auto atPad = [&] {
    for (const GClientNode* client : pad->getClients()) {
      if (client == dancer) return true;
    }
    return false;
  };
  while (atPad() && until < gameOver + 60000) bot.play(until += 100);
  EXPECT_FALSE(atPad()) << "the dancer still stands on the pad a minute after her game";
}

}  // namespace
}  // namespace plimova
