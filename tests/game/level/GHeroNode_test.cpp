/*
 * Tests for the heroine staff node, driven through a StaffRig that builds places, clients, workers
 * and the heroine, then moves her with queueLocation, walkOut and tick. After each step they read
 * back her recorded animation states, her hands, path and visits, the queue numbers each place was
 * told to show, and how often each sound cue started. Every test, and every row of a case table,
 * builds its own rig, so no state carries from one check to the next. Tests that depend on where
 * she stands call heroTestMountPoints first, so the place has a LocationConfig whose mount points
 * decide her target.
 */
#include "game/level/GHeroNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/LocationConfig.h"
#include "tests/game/level/StaffTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::RecordingHeroine;
using testing::RecordingWorker;
using testing::ServedClient;
using testing::StaffPlace;
using testing::StaffRig;

// A place whose heroine and worker stand at their own mount points.
yvo::RefPointer<LocationConfig> heroTestMountPoints(StaffPlace* place) {
  // The returned pointer is held by each test for its whole body, so the configuration stays
  // referenced while the place works with the raw pointer passed to setLocationConfig.
  auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  // Both mount points are offsets from the place. With the Table at (200, 100), the serving cases
  // expect (200, 150) for her own point and (230, 100) for the worker's point.
  config->heroMountPoint = yvo::Vector2d(0, 50);
  config->staffMountPoint = yvo::Vector2d(30, 0);
  // Both recharge parts last 90. In the cleaning test, three OnUpdate(30) calls end the staff
  // part, and three more end the self part.
  config->staffRechargeTime = 90;
  config->selfRechargeTime = 90;
  place->setLocationConfig(config.get());
  return config;
}

TEST(HeroNodeTest, IsATwoHandedWorkerOfItsOwnKind) {
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  // Every listed kind id must be reported as a kind of the heroine. The id is streamed into the
  // failure message so a failing row can be found.
  for (int32_t kind : {1149, 1150, 1147, 1146, 5, 0}) EXPECT_TRUE(hero->isKindOf(kind)) << kind;
  EXPECT_EQ(hero->getClassName(), yvo::WString(u"GHeroNode"));
  // The cast gives back the same pointer for the heroine, and null both for another node (the
  // characters node) and for null itself.
  EXPECT_EQ(castToGHeroNode(hero), hero);
  EXPECT_EQ(castToGHeroNode(club.rig.characters), nullptr);
  EXPECT_EQ(castToGHeroNode(nullptr), nullptr);
}

// Her walking states by what her hands hold: hand 0 is "R", hand 1 is "L".
TEST(HeroNodeTest, WalksShowWhatHerHandsCarry) {
  // right and left say whether hand 0 or hand 1 holds an item; (dx, dy) is the walk direction;
  // state is the one animation name expected.
  struct Case {
    bool right;
    bool left;
    float dx;
    float dy;
    const char* state;
  };
  // Names are built as direction, then hand suffix. A negative dy is up and a positive dy is down.
  // Hand 1 adds "L" and hand 0 adds "R"; with both hands full it is "LR". For example, {true,
  // true, -1, 1} gives "MoveLeftDownLR".
  const Case cases[] = {
      {false, false, 1, 0, "MoveRight"},     {false, true, -1, 0, "MoveLeftL"},
      {true, false, 0, -1, "MoveUpR"},       {true, true, -1, 1, "MoveLeftDownLR"},
      {true, true, 1, 1, "MoveRightDownLR"}, {false, true, 1, -1, "MoveRightUpL"},
      {false, false, 0, 1, "MoveDown"},
  };
  for (const Case& row : cases) {
    StaffRig club;
    RecordingHeroine* hero = club.addHeroine();
    // -1 marks an empty hand throughout these tests.
    hero->getHands()[0] = row.right ? levelName("Water") : -1;
    hero->getHands()[1] = row.left ? levelName("Towel") : -1;
    // Clears whatever states the setup recorded, so only the animation started by this one call is
    // compared.
    hero->states.clear();
    hero->playMoveAnimation(yvo::Vector2d(row.dx, row.dy));
    EXPECT_EQ(hero->states, std::vector<std::string>{row.state}) << row.state;
    EXPECT_EQ(hero->getMoveState(), levelName(row.state));
    // The same direction again restarts nothing.
    hero->playMoveAnimation(yvo::Vector2d(row.dx, row.dy));
    // The count stays at one: the repeated direction started no second state.
    EXPECT_EQ(hero->states.size(), 1u) << row.state;
  }
}

TEST(HeroNodeTest, CarriedIconsShowTheirBackOnUpwardWalks) {
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  hero->getHands()[0] = levelName("Water");
  // dy of -1 is an upward walk, so the carried item's icon plays its "R" variant.
  hero->playMoveAnimation(yvo::Vector2d(1, -1));
  EXPECT_EQ(club.icon(hero, 0)->started.back(), "WaterIconR");
  // A level walk switches the icon back to its "N" variant. The empty hand 1 has no texture at
  // all.
  hero->playMoveAnimation(yvo::Vector2d(-1, 0));
  EXPECT_EQ(club.icon(hero, 0)->started.back(), "WaterIconN");
  EXPECT_EQ(club.icon(hero, 1)->getAtlasTexture(), nullptr);
}

TEST(HeroNodeTest, HerVisitsAreNumberedOnTheirPlaces) {
  StaffRig club;
  StaffPlace* a = club.addPlace("A", 0, 0);
  a->stock({"Water"});
  StaffPlace* b = club.addPlace("B", 300, 0);
  b->stock({"Towel"});
  RecordingHeroine* hero = club.addHeroine(0, 0);
  // A is at her own position (0, 0), so this visit completes on the next tick without any walk.
  hero->queueLocation(a, -1, kStaffActionItem);
  // Standing still, she sets off at once.
  EXPECT_EQ(hero->getStaffState(), kStaffWalking);
  // takeQueueIndexes returns, and forgets, every index the place was told since the last call: a
  // clear (0), then her visit number 1.
  EXPECT_EQ(a->takeQueueIndexes(), (std::vector<int32_t>{0, 1}));
  hero->queueLocation(b, -1, kStaffActionItem);
  // Drains both places so the next expectations see only what the third queueLocation sends.
  a->takeQueueIndexes();
  b->takeQueueIndexes();
  hero->queueLocation(a, -1, kStaffActionItem);
  // Every display is cleared, then A shows 1 and 3 and B 2.
  EXPECT_EQ(a->takeQueueIndexes(), (std::vector<int32_t>{0, 0, 1, 3}));
  EXPECT_EQ(b->takeQueueIndexes(), (std::vector<int32_t>{0, 2}));
  // Her first visit done, the rest renumber: B 1, A 2.
  StaffRig::tick(hero);
  EXPECT_EQ(hero->getHands()[0], levelName("Water"));
  EXPECT_EQ(a->takeQueueIndexes(), (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(b->takeQueueIndexes(), (std::vector<int32_t>{0, 1}));
  // Visits still remain, so she is not heading home.
  EXPECT_FALSE(hero->isReturningHome());
}

TEST(HeroNodeTest, DroppingTheLastOfTwoVisitsToOnePlaceClearsItsDisplay) {
  StaffRig club;
  StaffPlace* a = club.addPlace("A", 300, 0);
  RecordingHeroine* hero = club.addHeroine(0, 0);
  hero->queueLocation(a, -1, kStaffActionItem);
  hero->queueLocation(a, -1, kStaffActionItem);
  a->takeQueueIndexes();
  // Drops the second visit to A. A is cleared (0) and, having no visit left after the current one,
  // is shown nothing more.
  hero->dropLastQueued();
  EXPECT_EQ(a->takeQueueIndexes(), std::vector<int32_t>{0});
  EXPECT_EQ(hero->getVisits().size(), 1u);
  // The visit she walks to stays.
  hero->dropLastQueued();
  // This drop removes nothing, so A is told nothing at all.
  EXPECT_TRUE(a->takeQueueIndexes().empty());
  EXPECT_EQ(hero->getVisits().size(), 1u);
}

// Where she walks to serve a client at a place: the worker's place when she serves the client
// herself, her own when a worker stands there or the client does not wait for service.
TEST(HeroNodeTest, SheServesFromTheWorkersPlaceUnlessAWorkerStandsThere) {
  // clientState is set on the client before she is sent; workerThere puts a worker at the table;
  // target says whether the client's name goes with the visit (otherwise -1). x and y give the
  // first point of her path.
  struct Case {
    const char* what;
    int32_t clientState;
    bool workerThere;
    bool target;
    float x;
    float y;
  };
  // The Table is at (200, 100). Serving a client herself, she goes to the worker's mount point
  // (230, 100). Otherwise she goes to her own mount point (200, 150).
  const Case cases[] = {
      {"client waiting for staff", kClientWaitingForStaff, false, true, 230, 100},
      {"client being served", kClientServedByStaff, false, true, 230, 100},
      {"a worker at the place", kClientWaitingForStaff, true, true, 200, 150},
      {"client at the place only", kClientAtLocation, false, true, 200, 150},
      {"no client named", kClientWaitingForStaff, false, false, 200, 150},
  };
  for (const Case& row : cases) {
    StaffRig club;
    StaffPlace* table = club.addPlace("Table", 200, 100);
    auto config = heroTestMountPoints(table);
    ServedClient* client = club.addClient("Guest", table, row.clientState);
    if (row.workerThere) {
      // A separate worker set at the table, which sends her to her own point.
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur1"), 1, 0, 0)
          ->setLocation(table);
    }
    RecordingHeroine* hero = club.addHeroine(0, 0);
    hero->queueLocation(table, row.target ? client->getName() : -1, kStaffActionServe);
    // Asserted, not expected, so the path[0] reads below never index an empty path.
    ASSERT_GE(hero->getPath().size(), 2u) << row.what;
    EXPECT_EQ(hero->getPath()[0].x, row.x) << row.what;
    EXPECT_EQ(hero->getPath()[0].y, row.y) << row.what;
    // Whichever point she walks to, the table records her as its hero, and each row starts the
    // steps cue exactly once.
    EXPECT_EQ(table->getHero(), hero) << row.what;
    EXPECT_EQ(club.cues.starts("HeroSteps"), 1) << row.what;
  }
}

TEST(HeroNodeTest, StepsSoundOnlyWhenSheHasSomewhereToGo) {
  StaffRig club;
  StaffPlace* here = club.addPlace("Here", 0, 0);
  RecordingHeroine* hero = club.addHeroine(0, 0);
  // Place and heroine are both at (0, 0): with nowhere to walk, no steps cue starts.
  hero->queueLocation(here, -1, kStaffActionItem);
  EXPECT_EQ(club.cues.starts("HeroSteps"), 0);
}

TEST(HeroNodeTest, ReleasedWithAnEmptyQueueSheWalksBackToHerPlaceAndFinishes) {
  StaffRig club;
  StaffPlace* table = club.addPlace("Table", 200, 100);
  auto config = heroTestMountPoints(table);
  table->stock({"Massage"});
  RecordingHeroine* hero = club.addHeroine(200, 100);
  // Gives the configuration added last the Massage resource, which is what the client wants, so
  // the serve visit can proceed.
  club.configs.back()->providedResources.append(ProvidedResource());
  club.configs.back()->providedResources[0].resource = levelName("Massage");
  ServedClient* client = club.addClient("Guest", table, kClientWaitingForStaff);
  client->wanted = club.resource("Massage");
  // The client names her as the worker to call before the serve visit is queued.
  client->callWorker(hero);
  hero->queueLocation(table, client->getName(), kStaffActionServe);
  StaffRig::walkOut(hero);
  ASSERT_EQ(hero->getStaffState(), kStaffWorking);
  // walkOut ran her to the end of the path: she works at the worker's point, x 200 + 30.
  EXPECT_EQ(hero->getPosition().x, 230.0f);
  // The plan was dropped during the service: released, she walks to her own place.
  hero->clearQueue();
  hero->releaseClient(client);
  EXPECT_TRUE(hero->isRepositioning());
  ASSERT_GE(hero->getPath().size(), 2u);
  EXPECT_EQ(hero->getPath()[0].x, 200.0f);
  EXPECT_EQ(hero->getPath()[0].y, 150.0f);
  hero->states.clear();
  // The states are cleared just before this walk, so the two Stands below come only from this walk
  // and its ending.
  StaffRig::walkOut(hero);
  EXPECT_FALSE(hero->isRepositioning());
  EXPECT_EQ(hero->getPosition().y, 150.0f);
  // The walk ended by finishing the visit, which stands her idle once more after the walk's
  // own stand.
  EXPECT_EQ(hero->getStaffState(), kStaffIdle);
  EXPECT_EQ(hero->states, (std::vector<std::string>{"Stand", "Stand"}));
  // Over the whole test the broken-queue cue has started exactly once.
  EXPECT_EQ(club.cues.starts("HeroLocationsQueueBroken"), 1);
}

// A place clicked while she walks back after a release is a visit like any other.
TEST(HeroNodeTest, AVisitQueuedWhileSheWalksBackIsDone) {
  StaffRig club;
  StaffPlace* table = club.addPlace("Table", 200, 100);
  auto config = heroTestMountPoints(table);
  table->stock({"Massage"});
  StaffPlace* bar = club.addPlace("Bar", 200, 300);
  bar->stock({"Water"});
  // She starts on the worker's mount point (230, 100), so walkOut brings her straight to working.
  RecordingHeroine* hero = club.addHeroine(230, 100);
  club.configs.back()->providedResources.append(ProvidedResource());
  club.configs.back()->providedResources[0].resource = levelName("Massage");
  ServedClient* client = club.addClient("Guest", table, kClientWaitingForStaff);
  client->wanted = club.resource("Massage");
  client->callWorker(hero);
  hero->queueLocation(table, client->getName(), kStaffActionServe);
  StaffRig::walkOut(hero);
  ASSERT_EQ(hero->getStaffState(), kStaffWorking);
  hero->clearQueue();
  hero->releaseClient(client);
  ASSERT_TRUE(hero->isRepositioning());
  // One tick into the walk back, then a new click.
  StaffRig::tick(hero);
  hero->queueLocation(bar, -1, kStaffActionItem);
  // The queued Bar visit replaces the walk home, and her path now leads to the Bar's y of 300.
  EXPECT_FALSE(hero->isRepositioning());
  EXPECT_EQ(hero->getPath()[0].y, 300.0f);
  StaffRig::walkOut(hero);
  EXPECT_EQ(hero->getHands()[0], levelName("Water"));
  // After walkOut she holds Water and has no visits left.
  EXPECT_TRUE(hero->getVisits().empty());
}

TEST(HeroNodeTest, ReleasedWithTheCurrentVisitQueuedSheStays) {
  StaffRig club;
  StaffPlace* table = club.addPlace("Table", 200, 100);
  auto config = heroTestMountPoints(table);
  table->stock({"Massage"});
  StaffPlace* next = club.addPlace("Next", 0, 0);
  RecordingHeroine* hero = club.addHeroine(230, 100);
  club.configs.back()->providedResources.append(ProvidedResource());
  club.configs.back()->providedResources[0].resource = levelName("Massage");
  ServedClient* client = club.addClient("Guest", table, kClientWaitingForStaff);
  client->wanted = club.resource("Massage");
  client->callWorker(hero);
  hero->queueLocation(table, client->getName(), kStaffActionServe);
  StaffRig::walkOut(hero);
  ASSERT_EQ(hero->getStaffState(), kStaffWorking);
  // Queued while she works, so the release below has a visit to go on to.
  hero->queueLocation(next, -1, kStaffActionItem);
  hero->releaseClient(client);
  EXPECT_FALSE(hero->isRepositioning());
  // The visit is done and she goes on to the next one.
  EXPECT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(hero->getPath()[0].x, 0.0f);
  EXPECT_EQ(hero->getPath()[0].y, 0.0f);
}

// The player clicked a client who wants an item she does not carry, then a client to serve: the
// first arrival breaks her plan. The second client, whom she no longer plans to visit, waits for
// a click again and is served once she is called once more; so is a client whose visit the
// player takes back.
TEST(HeroNodeTest, AClientLeftOutOfHerBrokenPlanWaitsForAClickAgain) {
  // Runs once with the plan broken by arriving at Pad, and once with the player taking back the
  // last visit. Both runs must end in the same client states.
  for (bool broken : {true, false}) {
    StaffRig club;
    StaffPlace* pad = club.addPlace("Pad", 0, 100);
    StaffPlace* table = club.addPlace("Table", 0, 300);
    table->stock({"Massage"});
    RecordingHeroine* hero = club.addHeroine(0, 0);
    club.configs.back()->providedResources.append(ProvidedResource());
    club.configs.back()->providedResources[0].resource = levelName("Massage");
    // The Thirsty client wants Water, which she does not carry, so arriving at Pad cannot fulfil
    // that visit.
    ServedClient* thirsty = club.addClient("Thirsty", pad, kClientWantsItem);
    thirsty->wanted = club.resource("Water");
    ServedClient* guest = club.addClient("Guest", table, kClientWaitingForStaff);
    guest->wanted = club.resource("Massage");
    guest->callWorker(hero);
    hero->queueLocation(pad, thirsty->getName(), kStaffActionServe);
    hero->queueLocation(table, guest->getName(), kStaffActionServe);
    if (broken) {
      StaffRig::walkOut(hero);
      EXPECT_EQ(club.cues.starts("HeroLocationsQueueBroken"), 1);
    } else {
      hero->dropLastQueued();
    }
    // In both runs, the Guest goes back to waiting at its place with no worker to call. The
    // Thirsty client keeps wanting its item.
    EXPECT_EQ(guest->getState(), kClientAtLocation) << broken;
    EXPECT_EQ(guest->getWorkerToCall(), nullptr) << broken;
    EXPECT_EQ(thirsty->getState(), kClientWantsItem) << broken;
    // Finishes whatever walk remains. The Guest is then called and queued again, and must be
    // served exactly once.
    StaffRig::walkOut(hero);
    guest->callWorker(hero);
    hero->queueLocation(table, guest->getName(), kStaffActionServe);
    StaffRig::walkOut(hero);
    EXPECT_EQ(guest->services, 1) << broken;
  }
}

// A client whose service restarted with her as its worker waits for the visit that puts her
// place first; should her plan break before it, the client waits for a click again.
TEST(HeroNodeTest, AClientServedNowIsCalledOffWhenHerPlanBreaks) {
  StaffRig club;
  StaffPlace* empty = club.addPlace("Empty", 0, 100);
  StaffPlace* pad = club.addPlace("Pad", 0, 300);
  RecordingHeroine* hero = club.addHeroine(0, 0);
  ServedClient* dancer = club.addClient("Dancer", pad, kClientServedByStaff);
  dancer->beginStaffService(hero);
  // After the service began with her as its worker, the client is put back to waiting for staff.
  dancer->setClientState(kClientWaitingForStaff);
  // A serve visit whose target names no client at Empty, so it stays queued ahead of the dancer's.
  hero->queueLocation(empty, levelName("Gone"), kStaffActionServe);
  hero->serveClientNow(dancer);
  // serveClientNow added the dancer's Pad visit next to the Empty one, giving two visits.
  ASSERT_EQ(hero->getVisits().size(), 2u);
  // Breaking the plan before the Pad visit is reached releases the dancer: it waits at its place
  // with no worker.
  hero->clearQueue();
  EXPECT_EQ(dancer->getState(), kClientAtLocation);
  EXPECT_EQ(dancer->getWorker(), nullptr);
}

TEST(HeroNodeTest, AClientCallingForHerNowPutsItsPlaceFirst) {
  StaffRig club;
  StaffPlace* pad = club.addPlace("Pad", 100, 0);
  StaffPlace* bar = club.addPlace("Bar", 300, 0);
  RecordingHeroine* hero = club.addHeroine(0, 0);
  ServedClient* client = club.addClient("Dancer", pad, kClientWaitingForStaff);
  hero->queueLocation(bar, -1, kStaffActionItem);
  // Goes before the queued Bar visit as a Come visit with no target. Pad is renumbered 1 and Bar
  // 2.
  hero->serveClientNow(client);
  ASSERT_EQ(hero->getVisits().size(), 2u);
  EXPECT_EQ(hero->getVisits()[0].location, pad);
  EXPECT_EQ(hero->getVisits()[0].action, kStaffActionCome);
  EXPECT_EQ(hero->getVisits()[0].target, -1);
  EXPECT_EQ(pad->takeQueueIndexes().back(), 1);
  EXPECT_EQ(bar->takeQueueIndexes().back(), 2);
}

TEST(HeroNodeTest, AResetWorkAnimationReleasesHer) {
  StaffRig club;
  StaffPlace* pad = club.addPlace("Pad", 0, 0);
  RecordingHeroine* hero = club.addHeroine(0, 100);
  hero->queueLocation(pad, -1, kStaffActionItem);
  // Forced into working at Pad, so the reset acts on a visit in progress.
  hero->setStaffState(kStaffWorking);
  // The reset ends her work: the visit list empties and she stands idle.
  hero->resetWorkAnimation();
  EXPECT_TRUE(hero->getVisits().empty());
  EXPECT_EQ(hero->getStaffState(), kStaffIdle);
}

TEST(HeroNodeTest, StandVariantsFollowHerHands) {
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  // Three stand variants, so each name is "StandLR" plus a digit from 1 to 3. Twenty draws check
  // that no other digit appears.
  club.configs.back()->standAnimationsCount = 3;
  hero->getHands()[0] = levelName("Water");
  hero->getHands()[1] = levelName("Towel");
  for (int32_t i = 0; i < 20; ++i) {
    hero->playStandAnimation();
    const std::string state = hero->states.back();
    ASSERT_EQ(state.size(), 8u) << state;
    EXPECT_EQ(state.substr(0, 7), "StandLR");
    EXPECT_TRUE(state[7] >= '1' && state[7] <= '3') << state;
  }
  // Only hand 1 is left full, so the prefix drops to "StandL".
  hero->getHands()[0] = -1;
  hero->playStandAnimation();
  EXPECT_EQ(hero->states.back().substr(0, 6), "StandL");
  // Idle and standing, the first variant comes at the first tick.
  hero->states.clear();
  // A countdown of 0 makes the first tick play a stand variant. The countdown is then reset to a
  // value from 8000 to 12000.
  hero->setIdleCountdown(0);
  StaffRig::tick(hero);
  ASSERT_FALSE(hero->states.empty());
  EXPECT_EQ(hero->states.back().substr(0, 6), "StandL");
  EXPECT_GE(hero->getIdleCountdown(), 8000);
  EXPECT_LE(hero->getIdleCountdown(), 12000);
}

// The decision on cleaning: the heroine sent to a dirty place starts its recharge; at the end
// of her part she carries the garbage off when a hand is free.
TEST(HeroNodeTest, CleaningADirtyPlaceCarriesGarbageWhenAHandIsFree) {
  struct Case {
    bool handFree;
  };
  // Runs once with hand 1 free and once with it holding Water. Hand 0 holds a Towel in both.
  for (const Case row : {Case{true}, Case{false}}) {
    StaffRig club;
    StaffPlace* pad = club.addPlace("Pad", 0, 0);
    auto config = heroTestMountPoints(pad);
    pad->stock({"Water"});
    pad->setDirty(true);
    // Dirty and needing recharge, so the recharge visit starts the place's staff part when she
    // arrives.
    pad->setStateDirectly(kLocationNeedsRecharge);
    RecordingHeroine* hero = club.addHeroine(0, 50);
    hero->getHands()[0] = levelName("Towel");
    if (!row.handFree) hero->getHands()[1] = levelName("Water");
    hero->queueLocation(pad, -1, kStaffActionRecharge);
    StaffRig::walkOut(hero);
    ASSERT_EQ(hero->getStaffState(), kStaffWorking) << row.handFree;
    ASSERT_EQ(pad->getState(), kLocationStaffRecharging);
    // 3 × 30 = 90, the staffRechargeTime, which ends the staff part and hands over to self
    // recharging.
    for (int32_t i = 0; i < 3; ++i) pad->OnUpdate(30);
    EXPECT_EQ(pad->getState(), kLocationSelfRecharging);
    if (row.handFree) {
      // The garbage goes into the free hand 1. The level starts a Garbage chain of one, and the
      // icon plays its "N" variant.
      EXPECT_EQ(hero->getHands()[1], levelName("Garbage"));
      EXPECT_EQ(club.rig.level->getChainType(), levelName("Garbage"));
      EXPECT_EQ(club.rig.level->getChainSize(), 1);
      EXPECT_EQ(club.icon(hero, 1)->started.back(), "GarbageIconN");
    } else {
      EXPECT_EQ(hero->getHands()[1], levelName("Water"));
      // With both hands full, the Water stays put and no chain starts (-1).
      EXPECT_EQ(club.rig.level->getChainType(), -1);
    }
    // Either way the visit is over.
    EXPECT_TRUE(hero->getVisits().empty());
    EXPECT_EQ(hero->getStaffState(), kStaffIdle);
    // Another 90 of self recharge readies the place and clears its dirt.
    for (int32_t i = 0; i < 3; ++i) pad->OnUpdate(30);
    EXPECT_EQ(pad->getState(), kLocationReady);
    EXPECT_FALSE(pad->isDirty());
  }
}

TEST(HeroNodeTest, SheHandsGarbageToTheBinBeforeAnythingElse) {
  StaffRig club;
  StaffPlace* bin = club.addPlace("Bin", 0, 0);
  // The bin accepts both items she carries, yet the first visit hands over only the Garbage.
  bin->acceptedItems = {"Water", "Garbage"};
  RecordingHeroine* hero = club.addHeroine(0, 0);
  hero->getHands()[0] = levelName("Water");
  hero->getHands()[1] = levelName("Garbage");
  const int32_t changes = club.itemsChanged();
  hero->queueLocation(bin, -1, kStaffActionItem);
  StaffRig::walkOut(hero);
  EXPECT_EQ(bin->given, std::vector<std::string>{"Garbage"});
  EXPECT_EQ(hero->getHands()[0], levelName("Water"));
  EXPECT_EQ(hero->getHands()[1], -1);
  // The single handover raises the items-changed count by exactly one.
  EXPECT_EQ(club.itemsChanged(), changes + 1);
  // The next visit to the bin hands over the Water she still holds.
  hero->queueLocation(bin, -1, kStaffActionItem);
  StaffRig::walkOut(hero);
  EXPECT_EQ(bin->given, (std::vector<std::string>{"Garbage", "Water"}));
  EXPECT_EQ(hero->getHands()[0], -1);
}

TEST(HeroNodeTest, AnItemThePlaceTurnsDownStaysInHand) {
  StaffRig club;
  StaffPlace* bin = club.addPlace("Bin", 0, 0);
  bin->acceptedItems = {"Garbage"};
  // The bin lists Garbage as accepted but refuses items, so her Garbage stays in hand 0 while the
  // visit still ends.
  bin->refusesItems = true;
  RecordingHeroine* hero = club.addHeroine(0, 0);
  hero->getHands()[0] = levelName("Garbage");
  hero->queueLocation(bin, -1, kStaffActionItem);
  StaffRig::walkOut(hero);
  EXPECT_EQ(hero->getHands()[0], levelName("Garbage"));
  EXPECT_TRUE(hero->getVisits().empty());
}

}  // namespace
}  // namespace plimova
