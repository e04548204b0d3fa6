/*
 * Drives the level scene through a test rig to check its day loop. It covers how places are bound
 * to roles, what a reset keeps, when the day closes and posts its result, and how delayed messages
 * and delayed money go out by tick. It also covers how money is credited, counted up and turned
 * into stars, how chain bonuses pay, and how finished clients, wish trees, colours, queue gaps,
 * drops, upgrades and club items behave. Each test builds a fresh LevelSceneRig, usually calling
 * addGroups and adding places before bind. It then feeds the level calls, events or ticks and
 * reads its getters, the events counted by the rig's manager and parent, and the sounds started.
 */
#include <gtest/gtest.h>

#include "engine/audio/CSoundCue.h"
#include "game/level/ResourceConfig.h"
#include "platform/FakeClock.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::LevelSceneRig;
using testing::StandInClient;

// Places added before bind are sorted by name in child order. The first Hero place becomes the
// hero place, and a second Hero place falls in with the queue places, ahead of the Queue one.
// Masseur places form their own list, and bind also points each place back at the level.
TEST(LevelSceneBinding, AppearLocationsTakeTheirRolesInChildOrder) {
  LevelSceneRig rig;
  rig.addGroups();
  auto* hero = rig.addQueuePlace("Hero");
  auto* secondHero = rig.addQueuePlace("Hero");
  auto* masseur = rig.addQueuePlace("Masseur");
  auto* queue = rig.addQueuePlace("Queue");
  rig.bind();
  EXPECT_EQ(rig.level->getHeroPlace(), hero);
  ASSERT_EQ(rig.level->getQueuePlaces().size(), 2u);
  EXPECT_EQ(rig.level->getQueuePlaces()[0], secondHero);
  EXPECT_EQ(rig.level->getQueuePlaces()[1], queue);
  ASSERT_EQ(rig.level->getMasseurPlaces().size(), 1u);
  EXPECT_EQ(rig.level->getMasseurPlaces()[0], masseur);
  EXPECT_EQ(hero->getLevelScene(), rig.level);
}

// resetLevel(true) clears real money and the chain but leaves the waves and one of the two
// delayed-money entries. The restart flag is set by a reset with false and stays set through a
// later reset with true.
TEST(LevelSceneLifeCycle, ResetKeepsWavesAndDelayedMoneyAndMarksRestarts) {
  LevelSceneRig rig;
  rig.addGroups();
  rig.bind();
  rig.level->addDelayedMoney(0, 50, 1000);
  rig.level->addDelayedMoney(1, 7, 0);
  rig.level->getWaves().append(ClientWave());
  rig.level->addChainBonus(levelName("Water"), yvo::Vector3d());
  rig.level->resetLevel(true);
  EXPECT_FALSE(rig.level->isRestarted());
  EXPECT_EQ(rig.level->getRealMoney(1), 0.0f);
  EXPECT_EQ(rig.level->getDelayedMoney().size(), 1u);
  EXPECT_EQ(rig.level->getWaves().size(), 1u);
  EXPECT_EQ(rig.level->getChainType(), -1);
  rig.level->resetLevel(false);
  EXPECT_TRUE(rig.level->isRestarted());
  rig.level->resetLevel(true);
  EXPECT_TRUE(rig.level->isRestarted());
}

TEST(LevelSceneDayLoop, AnEmptyClubClosesOnTheFifthTickAndPostsTheResult) {
  // Runs once with a zero target, which the empty day meets, and once with 100, which it misses;
  // the won flag of the posted result must follow.
  for (float target : {0.0f, 100.0f}) {
    LevelSceneRig rig;
    rig.addGroups();
    rig.bind();
    rig.config->levelTime = 10;
    rig.config->targetMoney = target;
    // With levelTime 10 the first four ticks leave the day open and the fifth closes it.
    for (int32_t tick = 1; tick <= 4; ++tick) {
      rig.tick();
      EXPECT_FALSE(rig.level->isDayOver()) << tick;
    }
    rig.tick();
    EXPECT_TRUE(rig.level->isDayOver());
    EXPECT_EQ(rig.parent.count(GEventDayOver::kTypeId), 1);
    ASSERT_EQ(rig.manager.count(GEventLevelResult::kTypeId), 1);
    // Further ticks after the close must post no second day-over event or result and start no
    // sound again.
    rig.tick(3);
    EXPECT_EQ(rig.parent.count(GEventDayOver::kTypeId), 1);
    EXPECT_EQ(rig.sounds.starts("DayStarted"), 1);
    EXPECT_EQ(rig.sounds.starts("DayOver"), 1);
    EXPECT_EQ(rig.manager.count(GEventLevelResult::kTypeId), 1);
    for (const auto& event : rig.manager.posted) {
      if (auto* result = yvo::kind_cast<GEventLevelResult>(event.get())) {
        EXPECT_EQ(result->won, target == 0.0f) << target;
      }
    }
  }
}

// With the day clock stopped, ticks still credit delayed money (the 5 arrives) but never start or
// end the day. With the clock running but a tutorial active, 50 more ticks still post no result.
TEST(LevelSceneDayLoop, StoppedClockOrTutorialNeverPostsAResult) {
  LevelSceneRig rig;
  rig.addGroups();
  rig.bind();
  rig.config->levelTime = 10;
  rig.level->setDayClockStopped(true);
  rig.level->addDelayedMoney(0, 5, 10);
  rig.tick(20);
  EXPECT_EQ(rig.level->getMoney(0), 5.0f);
  EXPECT_EQ(rig.manager.count(GEventLevelResult::kTypeId), 0);
  // The day never started while its clock stood still.
  EXPECT_EQ(rig.sounds.starts("DayStarted"), 0);
  rig.level->setDayClockStopped(false);
  rig.level->setTutorialActive(true);
  rig.tick(50);
  EXPECT_EQ(rig.manager.count(GEventLevelResult::kTypeId), 0);
}

TEST(LevelSceneDayLoop, DelayedMessagesGoOutInTheirTick) {
  // No groups or bind are needed here; the clock is stopped so only the delayed-message queue acts
  // on each tick.
  LevelSceneRig rig;
  auto first = yvo::RefPointer<GEventStarsChanged>::adopt(new GEventStarsChanged(1));
  auto second = yvo::RefPointer<GEventStarsChanged>::adopt(new GEventStarsChanged(2));
  auto third = yvo::RefPointer<GEventStarsChanged>::adopt(new GEventStarsChanged(3));
  rig.level->setDayClockStopped(true);
  EXPECT_TRUE(rig.level->postDelayedMessage(first.get(), 10));
  EXPECT_TRUE(rig.level->postDelayedMessage(second.get(), 30));
  // Posting an event that is already queued is refused, and the counts below show it is not sent
  // twice.
  EXPECT_FALSE(rig.level->postDelayedMessage(first.get(), 5));
  rig.tick();
  EXPECT_EQ(rig.parent.count(GEventStarsChanged::kTypeId), 1);
  rig.tick();
  EXPECT_EQ(rig.parent.count(GEventStarsChanged::kTypeId), 2);
  // A delay of 0 goes out on the next tick, after which the queue is empty.
  EXPECT_TRUE(rig.level->postDelayedMessage(third.get(), 0));
  rig.tick();
  EXPECT_EQ(rig.parent.count(GEventStarsChanged::kTypeId), 3);
  EXPECT_TRUE(rig.level->getDelayedMessages().empty());
}

// A parent that resets the level while a delayed message is being sent.
// A client whose wish preparation takes the given real time, as a slow wave walk would.
class SlowWishesClient : public StandInClient {
 public:
  using StandInClient::StandInClient;
  // Advances the installed fake clock by delay milliseconds before the base class prepares the
  // wishes, so the level's update measures that much time spent.
  bool prepareWishes(const yvo::Array<int32_t>& items) override {
    yvo::platform::FakeClock::installed()->advanceMs(delay);
    return StandInClient::prepareWishes(items);
  }
  // Set per run: 51 must be logged, 50 must not.
  uint32_t delay = 0;
};

TEST(LevelSceneDayLoop, AWaveWalkSlowerThanFiftyMillisecondsIsLogged) {
  // 51 is over the 50 ms limit and must appear in the timing log line; exactly 50 must leave no
  // timing line at all.
  for (uint32_t delay : {51u, 50u}) {
    // The fake clock starts at 1000 and is the one advanceMs moves; it and the device are made
    // before the rig so the level runs against them.
    yvo::platform::FakeClock clock(1000);
    yvo::testing::FakeDevice device(nullptr);
    LevelSceneRig rig;
    rig.addGroups();
    rig.addQueuePlace();
    rig.bind();
    rig.config->levelTime = 1000;
    ClientsQueueEntry entry;
    // A queue entry at time 20 and a matching wave let startWaves schedule the client, who waits
    // for a place, so within three ticks the wave spawns and the slow prepareWishes runs.
    entry.time = 20;
    entry.members.append(ClientsQueueMember());
    rig.config->clientsQueue.append(entry);
    rig.level->getWaves().append(ClientWave());
    auto client = yvo::RefPointer<SlowWishesClient>::adopt(
        new SlowWishesClient(rig.context, nullptr, &rig.manager));
    client->setName(levelName("1"));
    client->setClientState(kClientWaitingForPlace);
    client->delay = delay;
    // The client joins wave 0 by reference, so the wave walk finds it there.
    rig.level->getWaves()[0].clientNodes.append(yvo::RefPointer<GClientNode>(client));
    rig.level->startWaves();

    ::testing::internal::CaptureStdout();
    rig.tick(3);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The wave must spawn in both runs, so the timing line is the only difference between them.
    ASSERT_TRUE(rig.level->getWaves()[0].spawned) << delay;
    const bool logged =
        out.find("INF: GGameLevelScene::OnUpdate() time: 51\r\n") != std::string::npos;
    EXPECT_EQ(logged, delay == 51) << out;
    if (delay == 50) {
      EXPECT_EQ(out.find("OnUpdate() time"), std::string::npos) << out;
    }
  }
}

class ResettingParent : public yvo::IEventTarget {
 public:
  // Resets the level on every event it sees and lets the event go on, so a reset lands in the
  // middle of the level's delayed-message send.
  bool onEvent(yvo::CEvent*) override {
    ++seen;
    level->resetLevel(true);
    return false;
  }
  GGameLevelScene* level = nullptr;
  int32_t seen = 0;
};

TEST(LevelSceneDayLoop, AResetDuringADelayedSendIsSafe) {
  LevelSceneRig rig;
  ResettingParent resetter;
  resetter.level = rig.level;
  rig.parentNode->addPreHandler(&resetter);
  rig.level->setDayClockStopped(true);
  for (int32_t i = 0; i < 3; ++i) {
    auto event = yvo::RefPointer<GEventStarsChanged>::adopt(new GEventStarsChanged(i));
    rig.level->postDelayedMessage(event.get(), 0);
  }
  // Three messages with delay 0 are due on this tick. The reset after the first clears the rest,
  // so the resetter sees one and the queue ends empty.
  rig.tick();
  EXPECT_EQ(resetter.seen, 1);
  EXPECT_TRUE(rig.level->getDelayedMessages().empty());
}

// 2.9 is credited as 2 and -2.9 as -2, cut toward zero, and 1e20 is held at the largest int32,
// 2147483647. Slot 6 and delayed money for slot -1 are passed too, and the checks below read only
// slots 0, 4 and 5.
TEST(LevelSceneMoney, AmountsAreCreditedInWholeUnitsAndSlotsAreChecked) {
  LevelSceneRig rig;
  rig.level->addMoney(2.9f, kMoneyCheckout, yvo::Vector3d(), yvo::WString());
  rig.level->addMoney(-2.9f, kMoneyRecycle, yvo::Vector3d(), yvo::WString());
  rig.level->addMoney(1e20f, kMoneyBoost, yvo::Vector3d(), yvo::WString());
  rig.level->addMoney(5.0f, 6, yvo::Vector3d(), yvo::WString());
  rig.level->addDelayedMoney(-1, 5, 0);
  EXPECT_EQ(rig.level->getRealMoney(0), 2.0f);
  EXPECT_EQ(rig.level->getRealMoney(4), -2.0f);
  EXPECT_EQ(rig.level->getRealMoney(5), 2147483647.0f);
}

// 1000 at 400 per second takes 2.5 s, which is 125 calls of 20 ms at 8 per call. Each call that
// moves the counter returns true and posts one money-changed event, and the 126th finds nothing
// left.
TEST(LevelSceneMoney, CounterRunsAtFourHundredPerSecond) {
  LevelSceneRig rig;
  rig.level->addDelayedMoney(0, 1000, 0);
  for (int32_t tick = 1; tick <= 125; ++tick) {
    EXPECT_TRUE(rig.level->updateMoneyCounter(20)) << tick;
  }
  EXPECT_EQ(rig.level->getMoney(0), 1000.0f);
  EXPECT_FALSE(rig.level->updateMoneyCounter(20));
  EXPECT_EQ(rig.manager.count(GEventMoneyChanged::kTypeId), 125);

  rig.level->addDelayedMoney(1, 5, 0);
  // A 1 ms step would move 0.4 and shows nothing yet; the next 20 ms step would move 8 but stops
  // at the 5 owed.
  rig.level->updateMoneyCounter(1);
  EXPECT_EQ(rig.level->getMoney(1), 0.0f);
  rig.level->updateMoneyCounter(20);
  EXPECT_EQ(rig.level->getMoney(1), 5.0f);
}

// Ten 20 ms steps move up to 80, enough for both counters to reach 10 and -50. Slot 6 and slot -1
// must read 0 although 10 + -50 = -40. Stars need at least each target's money, so 99.5 gives 0,
// 200 gives 2 and 300 gives 3.
TEST(LevelSceneMoney, SumIgnoresNegativeTotalsAndStarsFollowTargets) {
  LevelSceneRig rig;
  rig.config->targetMoney = 100.0f;
  rig.config->targetExpertMoney = 200.0f;
  rig.config->targetMasterMoney = 300.0f;
  rig.level->addDelayedMoney(0, 10, 0);
  rig.level->addDelayedMoney(4, -50, 0);
  for (int32_t i = 0; i < 10; ++i) rig.level->updateMoneyCounter(20);
  EXPECT_EQ(rig.level->getMoney(6), 0.0f);
  EXPECT_EQ(rig.level->getMoney(-1), 0.0f);
  EXPECT_EQ(rig.level->getMoney(4), -50.0f);
  EXPECT_EQ(rig.level->starsForMoney(200.0f), 2);
  EXPECT_EQ(rig.level->starsForMoney(99.5f), 0);
  EXPECT_EQ(rig.level->starsForMoney(300.0f), 3);
}

// Each step subtracts from every entry's delay and credits those below zero: 10 - 20 = -10 goes
// now, while 20 - 20 = 0 waits one more step. The return is true while entries remain, and each
// credit posts an event and plays Money2.
TEST(LevelSceneMoney, DelayedEntriesWaitUntilTheirTimeIsBelowZero) {
  LevelSceneRig rig;
  rig.level->addDelayedMoney(0, 3, 10);
  rig.level->addDelayedMoney(1, 4, 20);
  EXPECT_TRUE(rig.level->updateDelayedMoney(20));
  EXPECT_EQ(rig.level->getRealMoney(0), 3.0f);
  EXPECT_EQ(rig.level->getRealMoney(1), 0.0f);
  EXPECT_FALSE(rig.level->updateDelayedMoney(20));
  EXPECT_EQ(rig.level->getRealMoney(1), 4.0f);
  EXPECT_EQ(rig.manager.count(GEventDelayedMoneyCredited::kTypeId), 2);
  EXPECT_EQ(rig.sounds.starts("Money2"), 2);
}

// With a bonus of 10 for Money, the first service of the key pays nothing, the second 20 and the
// third 30, each as a chain money text. unlockAll lets the awards through, and each of the six
// granted must post an unlocked event. A different key restarts the chain at size 1.
TEST(LevelSceneMoney, ChainsPayFromTheSecondServiceOfAKey) {
  LevelSceneRig rig;
  rig.shell.unlockAll = true;
  rig.config->chainBonuses = yvo::RefPointer<ChainBonusMap>::adopt(new ChainBonusMap());
  ChainBonus bonus;
  bonus.name = levelName("Money");
  bonus.money = 10.0f;
  rig.config->chainBonuses->entries.findOrInsert(bonus.name, bonus);
  const int32_t money = levelName("Money");
  rig.level->addChainBonus(money, yvo::Vector3d());
  rig.level->addChainBonus(money, yvo::Vector3d());
  rig.level->addChainBonus(money, yvo::Vector3d());
  std::vector<float> amounts;
  for (const auto& event : rig.manager.posted) {
    if (auto* text = yvo::kind_cast<GEventMoneyText>(event.get())) {
      amounts.push_back(text->amount);
      EXPECT_EQ(text->moneySlot, kMoneyChain);
    }
  }
  EXPECT_EQ(amounts, (std::vector<float>{20.0f, 30.0f}));
  ASSERT_EQ(rig.shell.awards.size(), 6u);
  EXPECT_EQ(rig.shell.awards[0].index, 3);
  EXPECT_EQ(rig.shell.awards[2].index, 5);
  EXPECT_EQ(rig.shell.awards[5].value, 3);
  EXPECT_EQ(rig.parent.count(GEventAwardUnlocked::kTypeId), 6);
  rig.level->addChainBonus(levelName("Other"), yvo::Vector3d());
  EXPECT_EQ(rig.level->getChainSize(), 1);
}

// A client finishing with 0 hearts counts as lost and one with 2.1 as served. onEvent returns
// false for the finish, and the level hearts must then read 3.
TEST(LevelSceneHandlers, FinishedClientsCountAsServedOrLost) {
  LevelSceneRig rig;
  rig.addGroups();
  rig.bind();
  StandInClient* lost = rig.addClient("A", nullptr, 0.0f);
  StandInClient* served = rig.addClient("B", nullptr, 2.1f);
  auto finishedLost = yvo::RefPointer<GEventClientFinished>::adopt(new GEventClientFinished(lost));
  auto finishedServed =
      yvo::RefPointer<GEventClientFinished>::adopt(new GEventClientFinished(served));
  EXPECT_FALSE(rig.level->onEvent(finishedLost.get()));
  rig.level->onEvent(finishedServed.get());
  EXPECT_EQ(rig.level->getLostClients(), 1);
  EXPECT_EQ(rig.level->getServedClients(), 1);
  EXPECT_EQ(rig.level->getLevelHearts(), 3.0f);
}

// The award fires only when the completed order leaves the client at exactly 5 hearts; 4.99 posts
// nothing.
TEST(LevelSceneHandlers, AwardThirteenNeedsExactlyFiveHearts) {
  for (float hearts : {5.0f, 4.99f}) {
    LevelSceneRig rig;
    rig.shell.unlockAll = true;
    rig.addGroups();
    rig.bind();
    StandInClient* client = rig.addClient("A", nullptr, hearts);
    auto done = yvo::RefPointer<GEventOrderCompleted>::adopt(new GEventOrderCompleted(client, 1));
    rig.level->onEvent(done.get());
    EXPECT_EQ(rig.parent.count(GEventAwardUnlocked::kTypeId), hearts == 5.0f ? 1 : 0) << hearts;
  }
}

// Three orders with wave indexes 2, 1 and 1. The tree holds one branch per index in ascending
// order, index 1 with two wishes and index 2 with R2, then a final CheckOut node.
TEST(LevelSceneWaves, WishTreesGroupByWaveIndexAndEndWithCheckOut) {
  LevelSceneRig rig;
  const char* names[3] = {"R2", "R1a", "R1b"};
  const int32_t indexes[3] = {2, 1, 1};
  yvo::Array<ClientOrder> orders;
  for (int32_t i = 0; i < 3; ++i) {
    auto resource = yvo::RefPointer<ResourceConfig>::adopt(new ResourceConfig());
    resource->name = levelName(names[i]);
    resource->waveIndex = indexes[i];
    // The table is normally filled by reading the configuration files.
    const_cast<ObjectConfigurations::Table<ResourceConfig>&>(rig.objects->getResources())
        .findOrInsert(resource->name, resource);
    ClientOrder order;
    order.resource = resource->name;
    orders.append(order);
  }
  yvo::RefPointer<ClientWishList> tree = rig.level->buildWishTree(orders);
  ASSERT_EQ(tree->children.size(), 3u);
  EXPECT_EQ(tree->children[0]->children.size(), 2u);
  EXPECT_EQ(tree->children[1]->children.size(), 1u);
  EXPECT_EQ(tree->children[1]->children[0]->name, levelName("R2"));
  EXPECT_EQ(tree->children[2]->name, levelName("CheckOut"));
}

// With three colours in play and colours 1 and 3 used twice each, colour 2 is the least used and
// is chosen; the call with 4 must return 4.
TEST(LevelSceneWaves, ColourGoesToTheLeastUsed) {
  LevelSceneRig rig;
  rig.addGroups();
  rig.bind();
  rig.config->colorsCount = 3;
  const int32_t colours[5] = {1, 1, 2, 3, 3};
  for (int32_t colour : colours) rig.addClient("C", nullptr)->setColor(colour);
  EXPECT_EQ(rig.level->chooseClientColor(0), 2);
  EXPECT_EQ(rig.level->chooseClientColor(4), 4);
}

// Without makeRoom, both clients move one place toward p0; with makeRoom they keep their places.
TEST(LevelSceneWaves, ClosingGapsMovesClientsToTheEntrance) {
  for (bool makeRoom : {false, true}) {
    LevelSceneRig rig;
    rig.addGroups();
    auto* p0 = rig.addQueuePlace();
    auto* p1 = rig.addQueuePlace();
    auto* p2 = rig.addQueuePlace();
    rig.bind();
    StandInClient* a = rig.addClient("A", p1);
    StandInClient* b = rig.addClient("B", p2);
    rig.level->compactQueue(makeRoom);
    EXPECT_EQ(a->getLocation(), makeRoom ? p1 : p0);
    EXPECT_EQ(b->getLocation(), makeRoom ? p2 : p1);
    (void)p2;
  }
}

// Picking a waiting client and then clicking its own pad, which it wants, puts it back there,
// clears the held client and posts no money text.
TEST(LevelSceneInput, DroppingAClientOnItsOwnPlaceIsAPutBackWithoutBonus) {
  LevelSceneRig rig;
  rig.addGroups();
  auto* pad = rig.addLocation("Pad", 100.0f, 100.0f);
  rig.bind();
  StandInClient* client = rig.addClient("A", pad);
  client->setClientState(kClientWaitingForPlace);
  client->wantedPlaces.push_back(pad);
  ASSERT_TRUE(rig.level->OnClientPicked(
      yvo::RefPointer<GEventClientPicked>::adopt(new GEventClientPicked(client, client, false))
          .get()));
  ASSERT_EQ(rig.level->getHeldClient(), client);
  auto drop = yvo::RefPointer<GEventObjectClicked>::adopt(new GEventObjectClicked(pad, false));
  rig.level->OnObjectClicked(drop.get());
  EXPECT_EQ(rig.level->getHeldClient(), nullptr);
  EXPECT_EQ(client->getLocation(), pad);
  EXPECT_EQ(rig.manager.count(GEventMoneyText::kTypeId), 0);
}

// A take with nothing queued gives -1. A massage table queued alongside its masseur is folded into
// the masseur and the repeated table adds nothing, so one take yields Masseur1 and the next -1.
TEST(LevelSceneLayout, UpgradesToIntroduceMergeTheMasseurAndItsTable) {
  LevelSceneRig rig;
  EXPECT_EQ(rig.level->takeUpgradeToIntroduce(), -1);
  rig.level->addUpgradeToIntroduce(levelName("MassageTable1"));
  rig.level->addUpgradeToIntroduce(levelName("Masseur1"));
  rig.level->addUpgradeToIntroduce(levelName("MassageTable1"));
  EXPECT_EQ(rig.level->takeUpgradeToIntroduce(), levelName("Masseur1"));
  EXPECT_EQ(rig.level->takeUpgradeToIntroduce(), -1);
}

// Boosting the neediest client fails in an empty club. Boosting the queue raises the one waiting
// client from 1 to 2 hearts and counts one happy reaction.
TEST(LevelSceneClubItems, BoomboxRefusesAnEmptyClubAndQueueBoxCheersWaitingClients) {
  LevelSceneRig rig;
  rig.addGroups();
  auto* place = rig.addQueuePlace();
  rig.bind();
  EXPECT_FALSE(rig.level->boostNeediestClient(nullptr, 1.0f));
  StandInClient* waiting = rig.addClient("A", place, 1.0f);
  EXPECT_TRUE(rig.level->boostQueue(nullptr, 1.0f));
  EXPECT_EQ(waiting->getHearts(), 2.0f);
  EXPECT_EQ(waiting->happy, 1);
}

}  // namespace
}  // namespace plimova
