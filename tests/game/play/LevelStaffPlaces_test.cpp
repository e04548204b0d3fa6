// The harbour gym's exercise bikes and the velvet hall's massage tables, each with the worker
// the shop hires for them, played by the level bot on the day they come to the club: clients
// wish for them, the worker serves them, and every service is paid into the client's purse.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/scene/ControlNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/LevelBot.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {
namespace staffplaces {

using testing::LevelBot;
using testing::LevelBotStyle;
using testing::LevelHarness;

constexpr uint32_t kDayLimitMs = 900000;
// How often the test looks at the places while the bot plays.
constexpr uint32_t kLookMs = 100;

struct Club {
  int32_t level;
  const char* line;
  const char* staff;
  const char* places[2];
  const char* resource;
};

const Club kClubs[] = {
    {17, "Fitness", "Coach1", {"FitnessPlace1", "FitnessPlace2"}, "Fitness"},
    {28, "Masseur", "Masseur1", {"MassageTable1", "MassageTable2"}, "Massage"},
};

int32_t name(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

struct PlacesRun {
  bool started = false;
  bool finished = false;
  bool hired = false;
  int32_t stars = 0;
  float money = 0.0f;
  float targets[3] = {};
  // Clients whose staff part the worker gave, and whom Velna served there.
  int32_t byWorker = 0;
  int32_t byHero = 0;
  // Orders finished at the places, and those of them that added the resource's pay.
  int32_t finished_orders = 0;
  int32_t paid = 0;
};

PlacesRun play(const Club& club, bool hire, const LevelBotStyle& style) {
  PlacesRun run;
  LevelHarness harness(YVO_ASSETS_DIR);
  // The day's outcome is what is read: one frame in four is drawn.
  harness.drawOneFrameIn(4);
  // A player who bought every offer of the act so far, the worker or not.
  harness.setBoughtAll(true);
  if (!hire) harness.setBought({{club.line, "None"}});
  if (!harness.start(club.level)) {
    ADD_FAILURE() << harness.getError();
    return run;
  }
  run.started = true;
  GGameLevelScene* level = harness.getLevel();
  GStaffNode* worker = level->findStaff(name(club.line));
  run.hired = worker != nullptr;
  std::set<GLocationNode*> places;
  for (GLocationNode* location : level->getLocations()) {
    if (location->getName() == name(club.places[0]) || location->getName() == name(club.places[1]))
      places.insert(location);
  }
  const ResourceConfig* resource =
      level->getObjectConfigurations()->findResource(name(club.resource));
  if (places.size() != 2 || !resource) {
    ADD_FAILURE() << "level " << club.level << " lacks its places or " << club.resource;
    return run;
  }
  // Clients at work on a place (by node name): their purse before the order is paid.
  std::map<int32_t, float> working;
  std::set<int32_t> byWorker;
  std::set<int32_t> byHero;
  LevelBot bot(harness, style);
  for (uint32_t until = kLookMs; !harness.isResultPosted() && until < kDayLimitMs;
       until += kLookMs) {
    bot.play(until);
    std::map<int32_t, GClientNode*> present;
    yvo::ControlNode* characters = level->getCharactersNode();
    for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
      if (auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i)))
        present[client->getName()] = client;
    }
    for (GLocationNode* place : places) {
      for (GClientNode* client : place->getClients()) {
        const int32_t state = client->getState();
        if (state == kClientServedByStaff && client->getWorker()) {
          if (client->getWorker() == worker) byWorker.insert(client->getName());
          if (client->getWorker() == level->getHero()) byHero.insert(client->getName());
        }
        if (state == kClientSelfServing && !working.count(client->getName()))
          working[client->getName()] = client->getPurse();
      }
    }
    // An order is over once its client has stopped serving herself on the place.
    for (auto it = working.begin(); it != working.end();) {
      auto found = present.find(it->first);
      GClientNode* client = found == present.end() ? nullptr : found->second;
      if (client && client->getState() == kClientSelfServing &&
          places.count(client->getLocation())) {
        ++it;
        continue;
      }
      ++run.finished_orders;
      if (client && client->getPurse() >= it->second + resource->moneyBoost) ++run.paid;
      it = working.erase(it);
    }
  }
  run.finished = harness.isResultPosted();
  run.stars = level->getStars();
  run.money = level->getMoney(GGameLevelScene::kMoneySlotCount);
  for (int32_t k = 0; k < 3; ++k) {
    run.targets[k] = k == 0   ? level->getLevelConfig()->targetMoney
                     : k == 1 ? level->getLevelConfig()->targetExpertMoney
                              : level->getLevelConfig()->targetMasterMoney;
  }
  run.byWorker = static_cast<int32_t>(byWorker.size());
  run.byHero = static_cast<int32_t>(byHero.size());
  std::printf(
      "level %d %-11s worker %d: money %.0f of %.0f/%.0f/%.0f, stars %d, clients %d "
      "served %d lost, %d orders (%d paid), worker served %d, Velna %d\n",
      club.level, style.name.c_str(), hire ? 1 : 0, run.money, run.targets[0], run.targets[1],
      run.targets[2], run.stars, level->getServedClients(), level->getLostClients(),
      run.finished_orders, run.paid, run.byWorker, run.byHero);
  return run;
}

class LevelStaffPlaces : public ::testing::TestWithParam<Club> {};

// Each day brings four to six clients who wish for the places.
constexpr int32_t kFewestOrders = 4;

TEST_P(LevelStaffPlaces, TheHiredWorkerServesEveryClientOfThePlacesAndEachPays) {
  const PlacesRun run = play(GetParam(), true, LevelBotStyle::wellPlayed());
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.hired);
  EXPECT_TRUE(run.finished);
  EXPECT_GE(run.byWorker, kFewestOrders);
  EXPECT_EQ(run.byHero, 0);
  EXPECT_GE(run.finished_orders, kFewestOrders);
  EXPECT_EQ(run.paid, run.finished_orders);
  EXPECT_GE(run.stars, 2) << run.money << " of " << run.targets[1];
}

// Before the worker is hired, Velna serves the places herself and their clients still pay.
TEST_P(LevelStaffPlaces, WithoutTheWorkerVelnaServesThePlaces) {
  const PlacesRun run = play(GetParam(), false, LevelBotStyle::wellPlayed());
  ASSERT_TRUE(run.started);
  EXPECT_FALSE(run.hired);
  EXPECT_TRUE(run.finished);
  EXPECT_GE(run.byHero, kFewestOrders);
  EXPECT_GE(run.finished_orders, kFewestOrders);
  EXPECT_EQ(run.paid, run.finished_orders);
  EXPECT_GE(run.stars, 1) << run.money << " of " << run.targets[0];
}

TEST_P(LevelStaffPlaces, ACarelessDayWithTheWorkerReachesBronzeButNotGold) {
  const PlacesRun run = play(GetParam(), true, LevelBotStyle::careless());
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.finished);
  EXPECT_GE(run.byWorker, 1);
  EXPECT_EQ(run.paid, run.finished_orders);
  EXPECT_GE(run.stars, 1) << run.money << " of " << run.targets[0];
  EXPECT_LT(run.stars, 3) << run.money << " of " << run.targets[2];
}

INSTANTIATE_TEST_SUITE_P(Clubs, LevelStaffPlaces, ::testing::ValuesIn(kClubs),
                         [](const ::testing::TestParamInfo<Club>& info) {
                           return std::string(info.param.resource);
                         });

}  // namespace staffplaces
}  // namespace
}  // namespace plimova
