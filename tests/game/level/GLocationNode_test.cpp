/*
 * Tests for GLocationNode that drive each place through its state machine: binding a
 * configuration, stocking resources, actions, staff and self recharges, dirt, colour chains,
 * clients and hover reactions. Every test builds its level, scheduler, state-change log and cue
 * counter through the LocationRig fixture, adds places and clients to it, then advances a place
 * with LocationRig::tick. Time moves in steps of the place's 30 ms period, so a length in
 * milliseconds maps to a number of ticks. The log's pairs record state changes, and its named
 * states record what the level heard.
 */
#include "game/level/GLocationNode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "game/level/GClientNode.h"
#include "tests/game/level/LocationTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using Change = std::pair<int32_t, int32_t>;

// Fixture that holds one LocationRig per test, so the places, clients and logs never leak between
// tests.
class LocationTest : public ::testing::Test {
 protected:
  // Passing a null config leaves the place unbound, as the inactive-place test relies on.
  GLocationNode* addLocation(const char* name, LocationConfig* config) {
    return rig_.addLocation(name, config);
  }

  // A client in the characters group, not yet on any place.
  template <typename Client = GClientNode>
  Client* addClient(const char* name) {
    return rig_.rig.add<Client>(rig_.rig.characters, name);
  }

  // Reads the current amount of one stock entry; an unlimited entry reads -1.
  static float amount(const GLocationNode* location, uint32_t entry = 0) {
    return location->getStock()[entry].amount;
  }

  // Owns the level, the scheduler, the log and the cues that all helpers and assertions read.
  testing::LocationRig rig_;
};

// A client that notes the reactions and refreshes its place asks of it.
class WatchingClient : public GClientNode {
 public:
  using GClientNode::GClientNode;
  // Records every hover reaction in order, so a test can check both the sequence and whether it
  // was called at all.
  void setMouseOverReaction(bool hovered) override { reactions.push_back(hovered); }
  // Counts refresh requests instead of doing the real work.
  void updatePairWishes() override { ++pairRefreshes; }
  std::vector<bool> reactions;
  int32_t pairRefreshes = 0;
};

// A level of 0 is left out of the written properties, and a level of 3 is written and survives a
// clone. A float-typed "Level" entry is ignored, while an int one is read.
TEST_F(LocationTest, IsAnObjectOfItsOwnKindWithAThirtyMillisecondTickAndALevelProperty) {
  GLocationNode* pad = addLocation("LcPad", nullptr);
  for (int32_t kind : {1151, 1146, 5, 0}) EXPECT_TRUE(pad->isKindOf(kind)) << kind;
  EXPECT_FALSE(pad->isKindOf(1147));
  EXPECT_EQ(pad->getClassName(), yvo::WString(u"GLocationNode"));
  EXPECT_EQ(pad->getPeriod(), 30u);

  yvo::CPropertyBag bag;
  pad->getProperties(bag);
  EXPECT_LT(bag.indexOf("Level"), 0);  // 0 is not written
  pad->setLevel(3);
  yvo::CPropertyBag written;
  pad->getProperties(written);
  ASSERT_GE(written.indexOf("Level"), 0);

  // adopt takes over the reference that clone returns.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(pad->clone(nullptr, nullptr));
  EXPECT_EQ(yvo::kind_cast<GLocationNode>(copy.get())->getLevel(), 3);

  yvo::CPropertyBag wrongKind;
  wrongKind.addFloat("Level", 2.0f);
  pad->setProperties(wrongKind);
  EXPECT_EQ(pad->getLevel(), 0);
  yvo::CPropertyBag level;
  level.addInt("Level", 5);
  pad->setProperties(level);
  EXPECT_EQ(pad->getLevel(), 5);
}

// With no configuration nothing is bound. There is no stock, every mount point and rotation stays
// at zero, no scheduler is set and no change is logged.
TEST_F(LocationTest, WithoutAConfigurationAPlaceStaysInactiveOffTheScheduler) {
  GLocationNode* pad = addLocation("LcPad", nullptr);
  GClientNode* client = addClient("LcA");
  EXPECT_EQ(pad->getState(), kLocationInactive);
  EXPECT_FALSE(pad->canAcceptClient(client));
  EXPECT_EQ(pad->getStock().size(), 0u);
  EXPECT_EQ(pad->getHeroMountPoint().x, 0.0f);
  EXPECT_EQ(pad->getStaffMountPoint().y, 0.0f);
  EXPECT_EQ(pad->getClientMountPoint(client).x, 0.0f);
  EXPECT_EQ(pad->getActionClientRotation(client), 0.0f);
  EXPECT_EQ(pad->yvo::ITimedCallback::getScheduler(), nullptr);
  EXPECT_TRUE(rig_.log.changes.empty());
}

// Binding with an entry whose initial amount is 2 and maximum is 4 stocks 2. It logs one change
// and reports RechargeEnded to the level, and it registers the place on the rig's scheduler.
TEST_F(LocationTest, BindingFillsTheStockAndMakesThePlaceReadyOnTheLevelsScheduler) {
  LocationConfig* bar = rig_.addType("LcBarKind", 1000, 1000, {{"LcWater", 2, 4}});
  GLocationNode* place = addLocation("LcBar", bar);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_EQ(rig_.log.changes, (std::vector<Change>{{0, 1}}));
  EXPECT_TRUE(rig_.log.sawState("RechargeEnded"));
  ASSERT_EQ(place->getStock().size(), 1u);
  EXPECT_EQ(place->getStock()[0].resource, levelName("LcWater"));
  EXPECT_EQ(place->getStock()[0].initialAmount, 2);
  EXPECT_EQ(place->getStock()[0].maximumAmount, 4);
  EXPECT_EQ(amount(place), 2.0f);
  EXPECT_EQ(place->yvo::ITimedCallback::getScheduler(), rig_.scheduler.get());
  // A stock below its maximum may be topped up.
  EXPECT_TRUE(place->needsRecharge());
}

// An entry that starts at 0 needs a recharge right after binding. With staff time 1000 the place
// logs its change and waits for a recharger. With staff time 0 it logs one more change, because it
// starts its own recharge at once.
TEST_F(LocationTest, AResourceThatStartsEmptyAsksForARechargeOrRechargesItself) {
  struct Case {
    int32_t staffTime;
    std::vector<Change> changes;
  };
  const Case cases[] = {{1000, {{0, 1}, {1, 3}}}, {0, {{0, 1}, {1, 3}, {3, 4}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.staffTime);
    rig_.log.changes.clear();
    // Each case gets its own type name, so the two configurations don't collide in the rig.
    const std::string kind = "LcJuiceKind" + std::to_string(c.staffTime);
    LocationConfig* juice = rig_.addType(kind.c_str(), c.staffTime, 500, {{"LcWater", 0, 3}});
    addLocation("LcJuicer", juice);
    EXPECT_EQ(rig_.log.changes, c.changes);
  }
}

// Staff time 0 and self time 1000 with a stock of 1 of 4. Consuming the last unit empties the
// stock, so the whole recharge falls to the self part.
TEST_F(LocationTest, AnEmptyPlaceWithoutStaffTimeRechargesItselfAndIsReadyOnTick34) {
  LocationConfig* bar = rig_.addType("LcBarKind", 0, 1000, {{"LcWater", 1, 4}});
  GLocationNode* place = addLocation("LcBar", bar);
  place->playAction(0);
  ASSERT_EQ(place->getState(), kLocationInUse);
  rig_.log.changes.clear();
  place->startResourceAction(levelName("LcWater"));
  EXPECT_EQ(amount(place), 0.0f);
  EXPECT_EQ(rig_.log.changes, (std::vector<Change>{{2, 3}, {3, 4}}));
  EXPECT_EQ(place->getStaffPart(), 0);
  EXPECT_EQ(place->getSelfPart(), 1000);
  EXPECT_EQ(rig_.cues.starts("LcRecharging"), 1);

  // Each self tick adds 30 / 1000 of the maximum, which is 0.12. After 33 ticks the clock is at
  // 990 ms and the amount is below 4. The 34th tick takes the clock to 1020 ms, past the 1000 ms
  // self part, so the place becomes Ready with exactly 4.
  testing::LocationRig::tick(place, 1);
  EXPECT_EQ(place->getState(), kLocationSelfRecharging);
  EXPECT_EQ(rig_.log.changes.size(), 2u);  // silently
  EXPECT_EQ(amount(place), 0.0f);          // that tick ends the staff part only
  testing::LocationRig::tick(place, 1);
  EXPECT_EQ(amount(place), 30.0f / 1000.0f * 4.0f);
  testing::LocationRig::tick(place, 31);
  EXPECT_EQ(place->getState(), kLocationSelfRecharging);
  EXPECT_LT(amount(place), 4.0f);
  EXPECT_EQ(rig_.cues.starts("LcRecharged"), 0);
  testing::LocationRig::tick(place, 1);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_EQ(rig_.log.changes, (std::vector<Change>{{2, 3}, {3, 4}, {5, 1}}));
  EXPECT_EQ(amount(place), 4.0f);
  EXPECT_EQ(rig_.cues.starts("LcRecharged"), 1);
  EXPECT_TRUE(rig_.log.sawState("RechargeEnded"));
}

// Each part is its configured time scaled by the missing fraction (maximum minus amount, over
// maximum), rounded half up. A nonzero time never drops below 1. With 39 of 40 stocked, 10 ms
// times 1/40 gives 0.25, which would round to 0, so it becomes 1.
TEST_F(LocationTest, ARechargeTakesTheShareOfTheTimesTheStockMisses) {
  struct Case {
    const char* what;
    float amount;
    int32_t maximum;
    int32_t staffTime;
    int32_t selfTime;
    int32_t staffPart;
    int32_t selfPart;
  };
  const Case cases[] = {
      {"three quarters full", 3.0f, 4, 1000, 1000, 250, 250},
      {"rounded half up", 1.0f, 2, 1001, 3, 501, 2},
      {"a configured time never rounds to nothing", 39.0f, 40, 10, 0, 1, 0},
      {"empty", 0.0f, 5, 700, 300, 700, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocationConfig* config =
        rig_.addType(c.what, c.staffTime, c.selfTime, {{"LcWater", 0, c.maximum}});
    config->providedResources[0].initialAmount = c.maximum;
    GLocationNode* place = addLocation("LcShare", config);
    place->getStock()[0].amount = c.amount;
    // A null recharger is allowed here; the share is computed all the same.
    ASSERT_TRUE(place->startStaffRecharge(nullptr));
    EXPECT_EQ(place->getState(), kLocationStaffRecharging);
    EXPECT_EQ(place->getStaffPart(), c.staffPart);
    EXPECT_EQ(place->getSelfPart(), c.selfPart);
  }
}

// The stock is empty, so the staff part is the full 90 ms, which is 3 ticks, and the self part is
// the full 60 ms. The worker collects garbage on the third tick and is released. The state then
// turns self recharging without logging a change, and the place becomes Ready when the clock
// reaches 150 ms.
TEST_F(LocationTest, TheRechargerCollectsGarbageWhenItsPartEndsAndTheRestRunsSilently) {
  LocationConfig* bar = rig_.addType("LcBarKind", 90, 60, {{"LcWater", 0, 2}});
  GLocationNode* place = addLocation("LcBar", bar);
  auto* worker = rig_.rig.add<testing::GarbageWorker>(rig_.rig.characters, "LcWorker");
  ASSERT_EQ(place->getState(), kLocationNeedsRecharge);
  rig_.log.changes.clear();
  ASSERT_TRUE(place->startStaffRecharge(worker));
  EXPECT_EQ(place->getRecharger(), worker);
  EXPECT_TRUE(rig_.log.sawState("Recharging"));
  EXPECT_FALSE(place->startStaffRecharge(worker));  // one recharge at a time
  testing::LocationRig::tick(place, 2);
  EXPECT_TRUE(worker->collectedAt.empty());
  testing::LocationRig::tick(place, 1);
  EXPECT_EQ(worker->collectedAt, (std::vector<GLocationNode*>{place}));
  EXPECT_EQ(worker->sawState, kLocationSelfRecharging);
  EXPECT_EQ(place->getRecharger(), nullptr);
  EXPECT_EQ(place->getState(), kLocationSelfRecharging);
  EXPECT_EQ(place->getStateTime(), 90);  // the clock runs on through both parts
  testing::LocationRig::tick(place, 1);
  EXPECT_EQ(place->getState(), kLocationSelfRecharging);
  testing::LocationRig::tick(place, 1);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_EQ(rig_.log.changes, (std::vector<Change>{{3, 4}, {5, 1}}));
  EXPECT_EQ(worker->collectedAt.size(), 1u);
}

// An entry with amount and maximum of -1 is unlimited. Each resource action ends straight back in
// Ready and leaves -1 in place, and no recharge is ever needed or startable.
TEST_F(LocationTest, AnUnlimitedResourceIsNeverConsumedAndNeverAsksForARecharge) {
  LocationConfig* pad = rig_.addType("LcPadKind", 0, 1000, {{"LcDance", -1, -1}});
  GLocationNode* place = addLocation("LcPad", pad);
  for (int32_t i = 0; i < 5; ++i) {
    place->playAction(0);
    ASSERT_EQ(place->getState(), kLocationInUse);
    place->startResourceAction(levelName("LcDance"));
    EXPECT_EQ(place->getState(), kLocationReady);
  }
  EXPECT_EQ(amount(place), -1.0f);
  EXPECT_FALSE(place->needsRecharge());
  EXPECT_FALSE(place->startStaffRecharge(nullptr));
}

// Resource actions only act while the place is in use. A configured action runs 90 ms, which is 3
// ticks, and consumes one unit only when that time is up. After that the action resource goes back
// to -1.
TEST_F(LocationTest, ActionsRunOnlyFromReadyAndTimedResourceActionsConsumeAtTheirEnd) {
  LocationConfig* shelf = rig_.addType("LcShelfKind", 1000, 1000, {{"LcTowel", 3, 3}});
  GLocationNode* place = addLocation("LcShelf", shelf);
  place->startResourceAction(levelName("LcTowel"));  // not in use: nothing
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_EQ(amount(place), 3.0f);

  place->playAction(0);
  EXPECT_EQ(place->getState(), kLocationInUse);
  EXPECT_TRUE(rig_.log.sawState("Action"));
  EXPECT_EQ(rig_.cues.starts("LcAction"), 1);
  place->playAction(0);  // only from Ready
  EXPECT_EQ(rig_.cues.starts("LcAction"), 1);

  place->startResourceAction(levelName("LcTowel"));
  EXPECT_EQ(place->getState(), kLocationResourceAction);
  EXPECT_EQ(place->getActionResource(), levelName("LcTowel"));
  EXPECT_EQ(place->getActionDuration(), 90);
  testing::LocationRig::tick(place, 2);
  EXPECT_EQ(amount(place), 3.0f);
  testing::LocationRig::tick(place, 1);
  EXPECT_EQ(amount(place), 2.0f);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_EQ(place->getActionResource(), -1);  // no action runs any more
  EXPECT_TRUE(rig_.log.sawState("StopAction"));

  // A resource without a configuration is consumed at once.
  LocationConfig* odd = rig_.addType("LcOddKind", 1000, 1000, {{"LcUnknown", 2, 2}});
  GLocationNode* other = addLocation("LcOdd", odd);
  other->playAction(0);
  other->startResourceAction(levelName("LcUnknown"));
  EXPECT_EQ(other->getState(), kLocationReady);
  EXPECT_EQ(amount(other), 1.0f);
}

// A repeat of the last colour raises the count by one. A change of colour restarts it at 1, and
// neutral (0) always counts 1. For example, blue, blue, blue, red gives 1, 2, 3, 1.
TEST_F(LocationTest, ColourChainsCountClientsOfOneColourInARow) {
  GLocationNode* pad = addLocation("LcPad", rig_.addType("LcPadKind", 0, 0, {}));
  const int32_t blue = 1;
  const int32_t red = 2;
  const int32_t neutral = 0;
  const std::vector<std::pair<int32_t, int32_t>> placed = {
      {blue, 1}, {blue, 2}, {blue, 3}, {red, 1}, {blue, 1}, {blue, 2}, {neutral, 1}, {neutral, 1}};
  for (const auto& step : placed) {
    pad->setColor(step.first);
    EXPECT_EQ(pad->getColorMatchCount(), step.second) << "colour " << step.first;
    EXPECT_EQ(pad->getColor(), step.first);
  }
}

// rollDirt draws from the engine's shared generator. A second generator with the same seed replays
// each draw against the 0.3 probability, so every isDirty result must match it. Over 40 rolls, at
// least one comes out dirty and at least one clean.
TEST_F(LocationTest, DirtFollowsTheSharedTwisterOnlyWhileReadyAndUnlocked) {
  LocationConfig* pad = rig_.addType("LcPadKind", 1000, 1000, {});
  pad->dirtyProbability = 0.3f;
  GLocationNode* place = addLocation("LcPad", pad);
  yvo::CRandom* shared = yvo::CEngineServices::getInstance()->getRandom();
  shared->seed(4242);
  yvo::CRandom expected;
  expected.seed(4242);
  int32_t dirtyRolls = 0;
  for (int32_t i = 0; i < 40; ++i) {
    place->rollDirt();
    const bool dirty = 0.3f > static_cast<float>(expected.nextTwister()) * 2.3283064365386963e-10f;
    ASSERT_EQ(place->isDirty(), dirty) << i;
    dirtyRolls += dirty ? 1 : 0;
  }
  EXPECT_GT(dirtyRolls, 0);
  EXPECT_LT(dirtyRolls, 40);

  // No roll (and no draw) under the swap lock, outside Ready or without a probability.
  const bool before = place->isDirty();
  place->setSwapLock(true);
  place->rollDirt();
  place->setSwapLock(false);
  place->playAction(0);
  place->rollDirt();
  GLocationNode* clean = addLocation("LcClean", rig_.addType("LcCleanKind", 1000, 1000, {}));
  clean->rollDirt();
  EXPECT_EQ(place->isDirty(), before);
  EXPECT_FALSE(clean->isDirty());
  EXPECT_EQ(shared->nextTwister(), expected.nextTwister());
}

// A dirty place changes state only when its client count reaches 0 with the swap lock off. It then
// needs a recharge and reports Dirty rather than WantRecharge. Removing the last client under the
// lock logs nothing.
TEST_F(LocationTest, ADirtyPlaceTurnsDirtyOnlyWhenItsLastClientLeavesAndNeverUnderTheSwapLock) {
  GLocationNode* place = addLocation("LcPad", rig_.addType("LcPadKind", 1000, 1000, {}));
  GClientNode* a = addClient("LcA");
  GClientNode* b = addClient("LcB");
  place->addClient(a);
  place->addClient(b);
  place->setDirty(true);
  rig_.log.changes.clear();
  place->removeClient(a);
  EXPECT_EQ(place->getState(), kLocationReady);
  place->setSwapLock(true);
  place->removeClient(b);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_TRUE(rig_.log.changes.empty());
  place->setSwapLock(false);
  place->addClient(b);
  place->removeClient(b);
  EXPECT_EQ(place->getState(), kLocationNeedsRecharge);
  EXPECT_EQ(rig_.log.changes, (std::vector<Change>{{1, 3}}));
  EXPECT_TRUE(rig_.log.sawState("Dirty"));
  EXPECT_FALSE(rig_.log.sawState("WantRecharge"));
  EXPECT_TRUE(place->needsRecharge());

  // The cleaning recharge ends with a clean place; the level hears of Ready while it is still
  // dirty.
  ASSERT_TRUE(place->startStaffRecharge(nullptr));
  // 34 ticks, or 1020 ms, fall short of the cleaning recharge, and the place is still dirty. After
  // 68 ticks it is Ready and clean.
  testing::LocationRig::tick(place, 34);
  EXPECT_TRUE(place->isDirty());
  testing::LocationRig::tick(place, 34);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_FALSE(place->isDirty());
}

// Removing a client that isn't listed leaves the count alone. Removing a listed one again at count
// 0 changes nothing further, while the first removal to 0 turns the dirty place into
// NeedsRecharge.
TEST_F(LocationTest, RemovingAClientThatIsNotThereStillEmptiesAnEmptyPlace) {
  GLocationNode* place = addLocation("LcPad", rig_.addType("LcPadKind", 1000, 1000, {}));
  GClientNode* a = addClient("LcA");
  GClientNode* stranger = addClient("LcS");
  place->addClient(a);
  // A client already listed is not added again, and addClient returns 0.
  EXPECT_EQ(place->addClient(a), 0);  // listed once
  place->setDirty(true);
  place->removeClient(stranger);
  EXPECT_EQ(place->getClientCount(), 1);
  EXPECT_EQ(place->getState(), kLocationReady);
  place->removeClient(a);
  place->removeClient(a);
  EXPECT_EQ(place->getClientCount(), 0);
  EXPECT_EQ(place->getState(), kLocationNeedsRecharge);
}

// A place accepts a client only if it is Ready, enabled, and either free or already holding that
// same client.
TEST_F(LocationTest, APlaceAcceptsAClientWhenFreeReadyAndEnabledOrWhenItIsItsOwn) {
  GLocationNode* place = addLocation("LcPad", rig_.addType("LcPadKind", 1000, 1000, {}));
  GClientNode* own = addClient("LcOwn");
  GClientNode* other = addClient("LcOther");
  EXPECT_TRUE(place->canAcceptClient(other));
  place->addClient(own);
  // Its next wish may be served where it stands.
  EXPECT_TRUE(place->canAcceptClient(own));
  EXPECT_FALSE(place->canAcceptClient(other));
  place->setEnabled(false);
  EXPECT_FALSE(place->canAcceptClient(own));
  place->setEnabled(true);
  place->playAction(0);
  EXPECT_FALSE(place->canAcceptClient(own));
}

// While the day clock is stopped, OnUpdate keeps the callback alive (returns true) but does not
// advance the state time. Once the place has no parent, OnUpdate returns false.
TEST_F(LocationTest, TheTickWaitsWhileTheDayClockStandsAndLeavesWithoutAParent) {
  GLocationNode* place = addLocation("LcPad", rig_.addType("LcPadKind", 1000, 1000, {}));
  rig_.rig.level->setDayClockStopped(true);
  EXPECT_TRUE(place->OnUpdate(30));
  EXPECT_EQ(place->getStateTime(), 0);
  rig_.rig.level->setDayClockStopped(false);
  EXPECT_TRUE(place->OnUpdate(30));
  EXPECT_EQ(place->getStateTime(), 30);
  auto held = yvo::RefPointer<GLocationNode>::retain(place);
  rig_.rig.locations->removeChild(place);
  EXPECT_FALSE(place->OnUpdate(30));
}

// Binding the place again with setLevelScene resets it to a fresh day. The stock is refilled to 4
// and the place is clean, has no recharger and is Ready. Forty more ticks leave it Ready.
TEST_F(LocationTest, ANewDayForgetsTheRechargeTheDirtAndTheWorkerOfTheDayBefore) {
  LocationConfig* bar = rig_.addType("LcBarKind", 1000, 1000, {{"LcWater", 4, 4}});
  GLocationNode* place = addLocation("LcBar", bar);
  auto* worker = rig_.rig.add<testing::GarbageWorker>(rig_.rig.characters, "LcWorker");
  place->getStock()[0].amount = 1.0f;
  ASSERT_TRUE(place->startStaffRecharge(worker));
  place->setDirty(true);
  // The day ends; the level destroys its workers and binds its places again.
  rig_.rig.characters->removeChild(worker);
  place->setLevelScene(rig_.rig.level);
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_EQ(place->getRecharger(), nullptr);
  EXPECT_FALSE(place->isDirty());
  EXPECT_EQ(amount(place), 4.0f);
  testing::LocationRig::tick(place, 40);
  EXPECT_EQ(place->getState(), kLocationReady);
}

// refillToReady sets each limited entry to its maximum, leaves the unlimited entry at -1, and
// forces the Ready state.
TEST_F(LocationTest, RefillingForTheTutorialFillsEveryLimitedEntryAndMakesThePlaceReady) {
  LocationConfig* bar =
      rig_.addType("LcBarKind", 1000, 1000, {{"LcWater", 0, 3}, {"LcDance", -1, -1}});
  GLocationNode* place = addLocation("LcBar", bar);
  ASSERT_EQ(place->getState(), kLocationNeedsRecharge);
  place->refillToReady();
  EXPECT_EQ(place->getState(), kLocationReady);
  EXPECT_EQ(amount(place, 0), 3.0f);
  EXPECT_EQ(amount(place, 1), -1.0f);
}

// The rig's resource setup marks LcJuice as made from another resource and LcWater as not, and
// that alone decides the result.
TEST_F(LocationTest, APlaceOffersAConversionWhenOneOfItsResourcesIsMadeFromAnother) {
  GLocationNode* juicer =
      addLocation("LcJuicer", rig_.addType("LcJuicerKind", 1000, 1000, {{"LcJuice", 1, 1}}));
  GLocationNode* bar =
      addLocation("LcBar", rig_.addType("LcBarKind", 1000, 1000, {{"LcWater", 1, 1}}));
  EXPECT_TRUE(juicer->offersConversion());
  EXPECT_FALSE(bar->offersConversion());
}

// Hovering the place on and then off sends true and then false to each client that is not hovered
// itself. A hovered client gets no reaction, but every client gets a pair refresh on each change,
// which makes two for each client here.
TEST_F(LocationTest, HoveringThePlaceMakesItsUnhoveredClientsReactAndRefreshTheirPairs) {
  GLocationNode* place = addLocation("LcPad", rig_.addType("LcPadKind", 1000, 1000, {}));
  auto* calm = addClient<WatchingClient>("LcCalm");
  auto* hovered = addClient<WatchingClient>("LcHovered");
  place->addClient(calm);
  place->addClient(hovered);
  hovered->setHovered(true);
  place->setHovered(true);
  place->setHovered(false);
  EXPECT_EQ(calm->reactions, (std::vector<bool>{true, false}));
  EXPECT_TRUE(hovered->reactions.empty());
  EXPECT_EQ(calm->pairRefreshes, 2);
  EXPECT_EQ(hovered->pairRefreshes, 2);
}

}  // namespace
}  // namespace plimova
