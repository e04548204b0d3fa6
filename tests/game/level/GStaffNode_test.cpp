/*
 * Tests the staff node through a rig. StaffRig builds a level with places, staff, clients and
 * resources, and its recording doubles keep the cues, offers, services and icon animations they
 * see. Each test queues visits with queueLocation, then moves the staff with walkOut, tick or
 * visitPlaces. It then checks the visit queue, the staff state, the hands, the path and those
 * recordings. Table-driven tests build a fresh rig for every row, so no row sees another row's
 * places, staff or cues. Places, configs and hand contents are set before visits are queued,
 * because queueing can start a walk or decide the visit order at once.
 */
#include "game/level/GStaffNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/SoundNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "tests/game/level/StaffTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::RecordingHeroine;
using testing::RecordingWorker;
using testing::ServedClient;
using testing::StaffPlace;
using testing::StaffRig;

// Checks a freshly bound worker. addWorker was given 3, and the worker has 3 hands and 3 carried
// icons. The progress icon exists but starts hidden.
TEST(StaffNodeTest, IsAWalkingCharacterWithAHandPerCarriedIcon) {
  StaffRig club;
  RecordingWorker* worker =
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur1"), 3, 0, 0);
  // Each listed kind must match, and the streamed value names the failing kind in the test output.
  for (int32_t kind : {1150, 1147, 1146, 5, 0}) EXPECT_TRUE(worker->isKindOf(kind)) << kind;
  // A kind outside the list must be rejected, so isKindOf is not a blanket yes.
  EXPECT_FALSE(worker->isKindOf(1149));
  EXPECT_EQ(worker->getClassName(), yvo::WString(u"GStaffNode"));
  EXPECT_EQ(worker->getHands().size(), 3u);
  EXPECT_EQ(worker->getCarriedIcons().size(), 3u);
  ASSERT_NE(worker->getProgressIcon(), nullptr);
  EXPECT_FALSE(worker->getProgressIcon()->isVisible());
  // Bound to the level: idle, standing, empty-handed, and walking at the configured speed.
  EXPECT_EQ(worker->getStaffState(), kStaffIdle);
  // The speed is compared exactly, so any scaling applied while binding would fail here.
  EXPECT_EQ(worker->getVelocity(), 1000.0f);
  // With every hand empty, the first free hand is index 0.
  EXPECT_EQ(worker->findFreeHand(), 0);
}

// The order of four visits after queueing: fetches are paired ahead of the services only when
// both hands are free and exactly four visits are queued.
TEST(StaffNodeTest, TwoFetchesArePairedAheadOfTwoServices) {
  // One queued visit: a place name and the action passed straight to queueLocation.
  struct Visit {
    const char* place;
    int32_t action;
  };
  // One row: a label for the failure output, an optional item put in hand 1 before queueing, the
  // visits in queueing order, and the expected order of places actually visited.
  struct Case {
    const char* what;
    const char* inHand;
    std::vector<Visit> visits;
    std::vector<std::string> order;
  };
  // Only the first two rows are reordered: Water, PadA, Towel, PadB becomes Water, Towel, PadA,
  // PadB. The pairs are water and towel, or the same place twice. The rows that keep their order
  // each break one condition: a hand already taken, three visits, Shop with Water, or a fetch
  // where the second service should be.
  const Case cases[] = {
      {"water, A, towel, B",
       nullptr,
       {{"Water", 2}, {"PadA", 1}, {"Towel", 2}, {"PadB", 1}},
       {"Water", "Towel", "PadA", "PadB"}},
      {"the same place twice",
       nullptr,
       {{"Shop", 2}, {"PadA", 1}, {"Shop", 2}, {"PadB", 1}},
       {"Shop", "Shop", "PadA", "PadB"}},
      {"an item in hand",
       "Water",
       {{"Water", 2}, {"PadA", 1}, {"Towel", 2}, {"PadB", 1}},
       {"Water", "PadA", "Towel", "PadB"}},
      {"three visits",
       nullptr,
       {{"Water", 2}, {"PadA", 1}, {"Towel", 2}},
       {"Water", "PadA", "Towel"}},
      {"different places that are not water or towel",
       nullptr,
       {{"Shop", 2}, {"PadA", 1}, {"Water", 2}, {"PadB", 1}},
       {"Shop", "PadA", "Water", "PadB"}},
      {"a service where a fetch belongs",
       nullptr,
       {{"Water", 2}, {"PadA", 2}, {"Towel", 2}, {"PadB", 1}},
       {"Water", "PadA", "Towel", "PadB"}},
  };
  // A new rig per row keeps places, cues and the heroine independent between rows.
  for (const Case& row : cases) {
    StaffRig club;
    // All places lie along y = 0, so the expected order depends only on the queue logic and never
    // on distance.
    club.addPlace("Water", 100, 0)->stock({"Water"});
    club.addPlace("Towel", 200, 0)->stock({"Towel"});
    club.addPlace("Shop", 300, 0)->stock({"Shake"});
    club.addPlace("PadA", 400, 0);
    club.addPlace("PadB", 500, 0);
    RecordingHeroine* hero = club.addHeroine(0, 500);
    // With hand 1 taken, only one hand is free, which is the condition the "an item in hand" row
    // tests.
    if (row.inHand) hero->getHands()[1] = levelName(row.inHand);
    for (const Visit& visit : row.visits) {
      auto* place = static_cast<GLocationNode*>(
          club.rig.locations->findChildByName(levelName(visit.place), 1));
      // Only action 1 gets a client name. Every other action is queued with -1, meaning no client.
      hero->queueLocation(place, visit.action == 1 ? levelName("SomeClient") : -1, visit.action);
    }
    // visitPlaces returns the names of the places in the order the heroine reached them.
    EXPECT_EQ(club.visitPlaces(hero), row.order) << row.what;
  }
}

TEST(StaffNodeTest, FiveVisitsKeepTheirOrder) {
  StaffRig club;
  StaffPlace* water = club.addPlace("Water", 100, 0);
  water->stock({"Water"});
  StaffPlace* towel = club.addPlace("Towel", 200, 0);
  towel->stock({"Towel"});
  StaffPlace* padA = club.addPlace("PadA", 400, 0);
  StaffPlace* padB = club.addPlace("PadB", 500, 0);
  // This worker has two hands, so pairing would be possible once both are free.
  RecordingWorker* worker =
      club.addWorker<RecordingWorker>("Helper", club.addStaffConfig("Helper1"), 2, 0, 500);
  // The fifth visit is queued after the hand emptied: four visits were never paired, and five
  // are not.
  worker->getHands()[0] = levelName("Shake");
  // Hand 0 holds a Shake while these four are queued, so only one hand is free.
  worker->queueLocation(water, -1, kStaffActionItem);
  worker->queueLocation(padA, levelName("A"), kStaffActionServe);
  worker->queueLocation(towel, -1, kStaffActionItem);
  worker->queueLocation(padB, levelName("B"), kStaffActionServe);
  // The hand empties only after the fourth visit is queued.
  worker->getHands()[0] = -1;
  worker->queueLocation(padB, levelName("C"), kStaffActionServe);
  // The queueing order is kept exactly, including PadB twice.
  EXPECT_EQ(club.visitPlaces(worker),
            (std::vector<std::string>{"Water", "PadA", "Towel", "PadB", "PadB"}));
}

// The worker starts at (0, 100) and the table is at (200, 100), so the route needs no diagonal.
TEST(StaffNodeTest, QueueingWhileIdleWalksToTheStaffMountPointWithoutDiagonals) {
  StaffRig club;
  StaffPlace* place = club.addPlace("Table", 200, 100);
  // The config gives the staff and the heroine different mount offsets, so the test can tell which
  // one the worker uses.
  auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  config->staffMountPoint = yvo::Vector2d(30, 0);
  config->heroMountPoint = yvo::Vector2d(0, 50);
  place->setLocationConfig(config.get());
  RecordingWorker* worker =
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur1"), 1, 0, 100);
  // Queueing while idle starts the walk at once and claims the place for this worker.
  worker->queueLocation(place, -1, kStaffActionItem);
  EXPECT_EQ(worker->getStaffState(), kStaffWalking);
  EXPECT_EQ(worker->getLocation(), place);
  EXPECT_EQ(place->getStaff(), worker);
  ASSERT_GE(worker->getPath().size(), 2u);
  // The path target is the place position plus the staff mount offset: 200 + 30 = 230 and 100 + 0
  // = 100. The hero offset (0, 50) is ignored.
  EXPECT_EQ(worker->getPath()[0].x, 230.0f);
  EXPECT_EQ(worker->getPath()[0].y, 100.0f);
  // A second visit only joins the queue.
  worker->queueLocation(place, -1, kStaffActionItem);
  // The path target is unchanged, so the queued second visit did not restart or reroute the walk.
  EXPECT_EQ(worker->getVisits().size(), 2u);
  EXPECT_EQ(worker->getPath()[0].x, 230.0f);
}

// OnArrived with an empty queue must be harmless for both kinds of staff.
TEST(StaffNodeTest, ArrivingWithNothingQueuedChangesNothing) {
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  RecordingWorker* worker =
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur1"), 1, 0, 0);
  // Both are driven through GStaffNode pointers, so the same calls are checked for the heroine and
  // the worker.
  for (GStaffNode* staff : {static_cast<GStaffNode*>(hero), static_cast<GStaffNode*>(worker)}) {
    staff->OnArrived();
    EXPECT_TRUE(staff->getVisits().empty());
    EXPECT_EQ(staff->getStaffState(), kStaffIdle);
  }
  // Standing the heroine at her place as the level binds her broke no plan.
  EXPECT_EQ(club.cues.starts("HeroLocationsQueueBroken"), 0);
}

// The bar is stocked and clean, so a recharge visit there has nothing to do and fails.
TEST(StaffNodeTest, ARechargeVisitToAFullCleanPlaceBreaksThePlan) {
  StaffRig club;
  StaffPlace* bar = club.addPlace("Bar", 0, 0);
  bar->stock({"Water"});
  StaffPlace* pad = club.addPlace("Pad", 300, 0);
  RecordingHeroine* hero = club.addHeroine(0, 100);
  hero->queueLocation(bar, -1, kStaffActionRecharge);
  hero->queueLocation(pad, -1, kStaffActionItem);
  // The results are thrown away, so later checks see only the indexes recorded during the walk.
  bar->takeQueueIndexes();
  pad->takeQueueIndexes();
  // The failure at the bar clears the whole queue, including the pad visit behind it.
  StaffRig::walkOut(hero);
  EXPECT_TRUE(hero->getVisits().empty());
  // The break cue starts exactly once for the whole plan, not once per dropped visit.
  EXPECT_EQ(club.cues.starts("HeroLocationsQueueBroken"), 1);
  EXPECT_EQ(bar->getState(), kLocationReady);
  // After the break, each place records the single index 0.
  EXPECT_EQ(bar->takeQueueIndexes(), std::vector<int32_t>{0});
  EXPECT_EQ(pad->takeQueueIndexes(), std::vector<int32_t>{0});
  // The visit is over all the same: she stands idle, and the next click sets off at once.
  EXPECT_EQ(hero->getStaffState(), kStaffIdle);
  hero->queueLocation(pad, -1, kStaffActionItem);
  EXPECT_EQ(hero->getStaffState(), kStaffWalking);
  // The pad has no location config, so the path target is its bare position x = 300.
  EXPECT_EQ(hero->getPath()[0].x, 300.0f);
}

// A worker at a place with a client to serve, by the client's state.
TEST(StaffNodeTest, ServingByTheClientsState) {
  // The four results a serving visit can have, each checked by its own case below.
  enum Outcome { kServed, kHandedOver, kCheckedOut, kRefused };
  struct Case {
    const char* what;
    int32_t state;
    bool calledThisWorker;
    const char* wanted;
    const char* inHand;
    Outcome outcome;
  };
  // Served needs the call to have gone to this worker and the wanted service to be one the worker
  // gives. Hand-overs happen for a client wanting or awaiting the carried item, whoever it called.
  // Checkout happens regardless of hands.
  const Case cases[] = {
      {"waiting for this worker", kClientWaitingForStaff, true, "Massage", nullptr, kServed},
      {"waiting for another worker", kClientWaitingForStaff, false, "Massage", nullptr, kRefused},
      {"waiting for what the worker does not give", kClientWaitingForStaff, true, "Water", nullptr,
       kRefused},
      {"wanting the item in hand", kClientWantsItem, false, "Water", "Water", kHandedOver},
      {"waiting for the item in hand", kClientItemPending, false, "Water", "Water", kHandedOver},
      {"checking out", kClientCheckingOut, false, "Massage", nullptr, kCheckedOut},
      {"leaving", kClientLeaving, true, "Massage", "Water", kRefused},
  };
  for (const Case& row : cases) {
    StaffRig club;
    // The animation name lets the served case check that the worker's last state is Knead.
    club.resource("Massage")->actionAnimationName = levelName("Knead");
    StaffPlace* table = club.addPlace("Table", 0, 0);
    table->stock({"Massage"});
    auto* masseur = club.addWorker<RecordingWorker>(
        "Masseur", club.addStaffConfig("Masseur1", {"Massage"}), 1, 0, 0);
    ServedClient* client = club.addClient("Guest", table, row.state);
    client->wanted = club.resource(row.wanted);
    client->accepts = levelName(row.wanted);
    // With a 0.5 bonus, the served case expects hearts to record 0.0 and then 0.5.
    client->setOrderHeartsBonus(0.5f);
    if (row.calledThisWorker) client->callWorker(masseur);
    if (row.inHand) masseur->getHands()[0] = levelName(row.inHand);
    masseur->queueLocation(table, client->getName(), kStaffActionServe);
    // A snapshot of item changes, so the hand-over case can require exactly one more.
    const int32_t changes = club.itemsChanged();
    StaffRig::walkOut(masseur);
    switch (row.outcome) {
      case kServed:
        EXPECT_EQ(client->services, 1) << row.what;
        EXPECT_EQ(client->hearts, std::vector<float>({0.0f, 0.5f})) << row.what;
        EXPECT_EQ(masseur->getStaffState(), kStaffWorking) << row.what;
        EXPECT_EQ(masseur->states.back(), "Knead") << row.what;
        // The visit stays until the client releases the worker.
        EXPECT_EQ(masseur->getVisits().size(), 1u) << row.what;
        break;
      case kHandedOver:
        EXPECT_EQ(client->offered, std::vector<std::string>{"Water"}) << row.what;
        if (row.state == kClientWantsItem) {
          // The client first calls the worker that brings its item.
          EXPECT_EQ(client->getWorkerToCall(), masseur) << row.what;
        }
        // The handed item leaves hand 0, which is set back to -1 (empty).
        EXPECT_EQ(masseur->getHands()[0], -1) << row.what;
        EXPECT_EQ(club.itemsChanged(), changes + 1) << row.what;
        EXPECT_TRUE(masseur->getVisits().empty()) << row.what;
        EXPECT_EQ(masseur->getStaffState(), kStaffIdle) << row.what;
        break;
      case kCheckedOut:
        EXPECT_EQ(client->checkOuts, 1) << row.what;
        EXPECT_TRUE(masseur->getVisits().empty()) << row.what;
        EXPECT_EQ(masseur->getStaffState(), kStaffIdle) << row.what;
        break;
      case kRefused:
        EXPECT_EQ(client->services, 0) << row.what;
        EXPECT_EQ(client->checkOuts, 0) << row.what;
        EXPECT_TRUE(masseur->getVisits().empty()) << row.what;
        EXPECT_NE(masseur->getStaffState(), kStaffWorking) << row.what;
        // Called for what this worker does not give, she waits for a click again; a call of
        // another worker stands.
        EXPECT_EQ(client->getState(), row.state == kClientWaitingForStaff && row.calledThisWorker
                                          ? kClientAtLocation
                                          : row.state)
            << row.what;
        break;
    }
  }
}

// The worker starts serving a client who called it, so the pie and the release can be driven
// directly.
TEST(StaffNodeTest, TheClientsProgressShowsOnThePieAndTheReleaseFinishesTheVisit) {
  StaffRig club;
  StaffPlace* table = club.addPlace("Table", 0, 0);
  table->stock({"Massage"});
  auto* masseur = club.addWorker<RecordingWorker>(
      "Masseur", club.addStaffConfig("Masseur1", {"Massage"}), 1, 0, 0);
  ServedClient* client = club.addClient("Guest", table, kClientWaitingForStaff);
  client->wanted = club.resource("Massage");
  client->callWorker(masseur);
  masseur->queueLocation(table, client->getName(), kStaffActionServe);
  StaffRig::walkOut(masseur);
  ASSERT_EQ(masseur->getStaffState(), kStaffWorking);
  // Half the progress fills the pie from 0 to 180 degrees, half of 360.
  masseur->showProgress(0.5f);
  auto* pie = static_cast<GSectorSpriteNode*>(
      masseur->getProgressIcon()->findChildByName(levelName("ActionProgress1"), 1));
  EXPECT_TRUE(masseur->getProgressIcon()->isVisible());
  EXPECT_EQ(pie->getAngle1(), 0.0f);
  EXPECT_EQ(pie->getAngle2(), 180.0f);
  // 0.2514 × 360 = 90.504, and the expected 91 shows the angle is rounded up to a whole degree.
  masseur->showProgress(0.2514f);
  EXPECT_EQ(pie->getAngle2(), 91.0f);
  // The release hides the pie, ends the serving visit and leaves the worker idle.
  masseur->releaseClient(client);
  EXPECT_FALSE(masseur->getProgressIcon()->isVisible());
  EXPECT_TRUE(masseur->getVisits().empty());
  EXPECT_EQ(masseur->getStaffState(), kStaffIdle);
  // Released again, the worker is no longer working and nothing happens.
  masseur->queueLocation(table, -1, kStaffActionItem);
  masseur->releaseClient(client);
  EXPECT_EQ(masseur->getVisits().size(), 1u);
}

TEST(StaffNodeTest, AWorkingWorkerGoesOnOnceItsClientsAreWaitingOrCheckingOut) {
  StaffRig club;
  StaffPlace* table = club.addPlace("Table", 0, 0);
  table->stock({"Massage"});
  StaffPlace* next = club.addPlace("Next", 0, 200);
  auto* masseur = club.addWorker<RecordingWorker>(
      "Masseur", club.addStaffConfig("Masseur1", {"Massage"}), 1, 0, 0);
  ServedClient* client = club.addClient("Guest", table, kClientWaitingForStaff);
  client->wanted = club.resource("Massage");
  client->callWorker(masseur);
  masseur->queueLocation(table, client->getName(), kStaffActionServe);
  StaffRig::walkOut(masseur);
  ASSERT_EQ(masseur->getStaffState(), kStaffWorking);
  // The serving visit is removed while the worker still works, so the next visit waits on the
  // client, not on the queue.
  masseur->removeVisit(0);
  masseur->queueLocation(next, -1, kStaffActionItem);
  // Three ticks with the client still being served keep the worker at work.
  StaffRig::tick(masseur, 3);
  EXPECT_EQ(masseur->getStaffState(), kStaffWorking);
  // A checkout frees the worker, and the following tick sets off to the next place.
  client->setClientState(kClientCheckingOut);
  StaffRig::tick(masseur);
  EXPECT_EQ(masseur->getStaffState(), kStaffWalking);
  EXPECT_EQ(masseur->getLocation(), next);
}

// However a worker gives up the visit a client called it for, she is left waiting for a click,
// not for a worker that is no longer coming; a call of another worker, or a place the worker
// still plans to visit, keeps her waiting.
TEST(StaffNodeTest, AClientWhoseVisitIsGivenUpWaitsForAClickAgain) {
  // The four ways the visit for the guest ends or survives, one per case row.
  enum Drop { kPlanBroken, kLastDropped, kVisitRemoved, kPlaceStillPlanned };
  struct Case {
    const char* what;
    Drop drop;
    int32_t stateAfter;
  };
  const Case cases[] = {
      {"the plan broke at an earlier place", kPlanBroken, kClientAtLocation},
      {"the last visit was dropped", kLastDropped, kClientAtLocation},
      {"the visit was removed", kVisitRemoved, kClientAtLocation},
      {"another visit goes to her place", kPlaceStillPlanned, kClientWaitingForStaff},
  };
  for (const Case& row : cases) {
    StaffRig club;
    // The client the first visit was for has gone: the worker finds nothing to do there.
    StaffPlace* empty = club.addPlace("Empty", 0, 100);
    empty->stock({"Massage"});
    StaffPlace* table = club.addPlace("Table", 0, 300);
    table->stock({"Massage"});
    StaffConfig* masseurs = club.addStaffConfig("Masseur1", {"Massage"});
    auto* masseur = club.addWorker<RecordingWorker>("Masseur", masseurs, 1, 0, 0);
    // A second worker with the same config, called by the neighbour at the same table, checks that
    // only this masseur's calls are undone.
    auto* other = club.addWorker<RecordingWorker>("Other", masseurs, 1, 600, 0);
    ServedClient* guest = club.addClient("Guest", table, kClientWaitingForStaff);
    guest->wanted = club.resource("Massage");
    guest->callWorker(masseur);
    ServedClient* neighbour = club.addClient("Neighbour", table, kClientWaitingForStaff);
    neighbour->callWorker(other);
    // No client named Gone exists, so walking out to this first visit breaks the plan.
    masseur->queueLocation(empty, levelName("Gone"), kStaffActionServe);
    // The extra visit to the table stays queued when the last one is dropped, so the guest keeps
    // waiting.
    if (row.drop == kPlaceStillPlanned) {
      masseur->queueLocation(table, guest->getName(), kStaffActionServe);
    }
    masseur->queueLocation(table, guest->getName(), kStaffActionServe);
    switch (row.drop) {
      case kPlanBroken:
        // The break at Empty clears the table visit too, without reaching the table.
        StaffRig::walkOut(masseur);
        EXPECT_TRUE(masseur->getVisits().empty()) << row.what;
        break;
      case kLastDropped:
      case kPlaceStillPlanned:
        masseur->dropLastQueued();
        break;
      case kVisitRemoved:
        // Index 1 is the table visit, since the visit to Empty sits at index 0.
        masseur->removeVisit(1);
        break;
    }
    EXPECT_EQ(guest->getState(), row.stateAfter) << row.what;
    // Reverting to kClientAtLocation also clears the worker she would call. While she keeps
    // waiting, she still calls the masseur.
    EXPECT_EQ(guest->getWorkerToCall(),
              row.stateAfter == kClientAtLocation ? nullptr : static_cast<GStaffNode*>(masseur))
        << row.what;
    // The neighbour called the other worker and is untouched in every row.
    EXPECT_EQ(neighbour->getState(), kClientWaitingForStaff) << row.what;
    EXPECT_EQ(neighbour->getWorkerToCall(), other) << row.what;
  }
}

// A hand-over ends a visit without the service the client called the worker for.
TEST(StaffNodeTest, AVisitEndedByAHandOverLeavesItsClientWaitingForAClick) {
  StaffRig club;
  ResourceConfig* boost = club.addResource("Smoothie", 1, "SmoothieIcon");
  boost->clientBoostType = 2;
  StaffPlace* table = club.addPlace("Table", 0, 300);
  table->stock({"Massage"});
  auto* masseur = club.addWorker<RecordingWorker>(
      "Masseur", club.addStaffConfig("Masseur1", {"Massage"}), 1, 0, 0);
  ServedClient* guest = club.addClient("Guest", table, kClientWaitingForStaff);
  guest->wanted = club.resource("Massage");
  // The guest accepts the boost the masseur carries, so the visit becomes a hand-over instead of
  // the massage she called for.
  guest->accepts = boost->name;
  guest->callWorker(masseur);
  masseur->getHands()[0] = boost->name;
  masseur->queueLocation(table, guest->getName(), kStaffActionServe);
  StaffRig::walkOut(masseur);
  EXPECT_EQ(guest->offered, std::vector<std::string>{"Smoothie"});
  // No massage happened, and the visit still ended.
  EXPECT_EQ(guest->services, 0);
  EXPECT_TRUE(masseur->getVisits().empty());
  EXPECT_EQ(guest->getState(), kClientAtLocation);
  EXPECT_EQ(guest->getWorkerToCall(), nullptr);
}

TEST(StaffNodeTest, AMasseurWalksHomeAfterItsLastVisitTheHeroineNever) {
  StaffRig club;
  // Queue places named after each worker's type act as their homes. The masseur's is at (600, 400)
  // and the trainer's at (700, 100).
  auto* home = club.rig.addQueuePlace("Masseur");
  home->setPosition(yvo::Vector3d(600, 400, 0));
  auto* gym = club.rig.addQueuePlace("Fitness");
  gym->setPosition(yvo::Vector3d(700, 100, 0));
  StaffPlace* bar = club.addPlace("Bar", 100, 0);
  bar->stock({"Water"});
  auto* masseur =
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur2"), 1, 100, 0);
  auto* trainer =
      club.addWorker<RecordingWorker>("Fitness", club.addStaffConfig("Fitness1"), 1, 100, 0);
  RecordingHeroine* hero = club.addHeroine(100, 0);
  for (GStaffNode* staff : std::vector<GStaffNode*>{masseur, trainer, hero}) {
    staff->queueLocation(bar, -1, kStaffActionItem);
    StaffRig::walkOut(staff, 2);
    // The visit took a water.
    EXPECT_EQ(staff->getHands()[0], levelName("Water"));
  }
  // After its last visit, the masseur heads for its home's position.
  EXPECT_EQ(masseur->getStaffState(), kStaffWalking);
  EXPECT_EQ(masseur->getPath()[0].x, 600.0f);
  EXPECT_EQ(masseur->getPath()[0].y, 400.0f);
  // The trainer heads for the Fitness place, so the home follows the worker's type, not a single
  // shared place.
  EXPECT_EQ(trainer->getPath()[0].x, 700.0f);
  EXPECT_FALSE(masseur->isReturningHome());
  EXPECT_EQ(hero->getStaffState(), kStaffIdle);
  // The heroine has no home walk: she stays idle with no route.
  EXPECT_LT(hero->getPath().size(), 2u);
  // Home, the masseur stays in its walking state until a visit comes.
  StaffRig::walkOut(masseur);
  EXPECT_EQ(masseur->getPosition().x, 600.0f);
  EXPECT_EQ(masseur->getStaffState(), kStaffWalking);
}

TEST(StaffNodeTest, AVisitQueuedOnTheWayHomeStopsTheWalkAtOnce) {
  StaffRig club;
  auto* home = club.rig.addQueuePlace("Masseur");
  home->setPosition(yvo::Vector3d(600, 0, 0));
  StaffPlace* bar = club.addPlace("Bar", 0, 0);
  bar->stock({"Water"});
  StaffPlace* table = club.addPlace("Table", 0, 300);
  auto* masseur =
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur1"), 1, 0, 0);
  masseur->queueLocation(bar, -1, kStaffActionItem);
  // Five ticks after the visit, the masseur is partway home, shown by x > 0.
  StaffRig::walkOut(masseur, 2);
  StaffRig::tick(masseur, 5);
  ASSERT_EQ(masseur->getPath()[0].x, 600.0f);
  const float x = masseur->getPosition().x;
  EXPECT_GT(x, 0.0f);
  // Unlike a second queued visit while already walking to a place, a visit queued on the way home
  // redirects the walk at once.
  masseur->queueLocation(table, -1, kStaffActionItem);
  // Off to the table from where it stood, with the new visit still to do.
  EXPECT_EQ(masseur->getPosition().x, x);
  // The table has no mount config, so the new target is its bare position (0, 300).
  EXPECT_EQ(masseur->getPath()[0].x, 0.0f);
  EXPECT_EQ(masseur->getPath()[0].y, 300.0f);
  // The finished bar visit is gone, and only the new table visit is queued.
  EXPECT_EQ(masseur->getVisits().size(), 1u);
  EXPECT_EQ(masseur->getStaffState(), kStaffWalking);
}

TEST(StaffNodeTest, AHeldHandOverPassesTheBoostFirstAndAnEmptyHandOffersNothing) {
  StaffRig club;
  ResourceConfig* boost = club.addResource("Energy", 1, "EnergyIcon");
  boost->clientBoostType = 3;
  StaffPlace* pad = club.addPlace("Pad", 0, 0);
  RecordingHeroine* hero = club.addHeroine(0, 0);
  ServedClient* client = club.addClient("Dancer", pad, kClientSelfServing);
  client->accepts = levelName("Energy");
  // Hand 0 holds a Towel the client does not accept, and hand 1 the Energy it does.
  hero->getHands()[0] = levelName("Towel");
  hero->getHands()[1] = levelName("Energy");
  hero->queueLocation(pad, client->getName(), kStaffActionServe);
  StaffRig::walkOut(hero);
  // Only the accepted Energy is offered, even though it sits in the later hand.
  EXPECT_EQ(client->offered, std::vector<std::string>{"Energy"});
  // The Towel stays in hand 0, and only the hand that gave its item is emptied.
  EXPECT_EQ(hero->getHands()[0], levelName("Towel"));
  EXPECT_EQ(hero->getHands()[1], -1);
  EXPECT_TRUE(hero->getVisits().empty());
  // The hand-over completes the visit, so no plan breaks.
  EXPECT_EQ(club.cues.starts("HeroLocationsQueueBroken"), 0);
}

TEST(StaffNodeTest, ABoomboxThatRefusesMakesHerTakeTheNextStockEntry) {
  StaffRig club;
  StaffPlace* corner = club.addPlace("Corner", 0, 0);
  // The Boombox is listed first, so the heroine reaches Water only after the Boombox is refused.
  corner->stock({"Boombox", "Water"});
  RecordingHeroine* hero = club.addHeroine(0, 0);
  const int32_t changes = club.itemsChanged();
  hero->queueLocation(corner, -1, kStaffActionItem);
  StaffRig::walkOut(hero);
  // Nobody in the club needs the boombox's hearts.
  EXPECT_EQ(hero->getHands()[0], levelName("Water"));
  // One visit takes one item: hand 1 stays empty.
  EXPECT_EQ(hero->getHands()[1], -1);
  EXPECT_EQ(club.cues.starts("ItemTaken"), 1);
  EXPECT_EQ(club.itemsChanged(), changes + 1);
  // Water dropped from 4 to 3 while the Boombox stayed at 4, so only the Water entry was taken
  // from.
  EXPECT_EQ(corner->getStock()[1].amount, 3.0f);
  EXPECT_EQ(corner->getStock()[0].amount, 4.0f);
  // The carried icon for hand 0 started Water's animation after the pickup.
  EXPECT_EQ(club.icon(hero, 0)->started.back(), "WaterIconN");
  // With no free hand nothing is taken and the plan breaks.
  hero->getHands()[1] = levelName("Towel");
  hero->queueLocation(corner, -1, kStaffActionItem);
  StaffRig::walkOut(hero);
  // ItemTaken stays at 1, so nothing was taken on the second visit.
  EXPECT_EQ(club.cues.starts("ItemTaken"), 1);
  EXPECT_EQ(club.cues.starts("HeroLocationsQueueBroken"), 1);
}

// Only hand 1 holds an item, so refreshing must animate icon 1 and leave icon 0 untouched and
// without a texture.
TEST(StaffNodeTest, EmptyHandsClearTheirIcons) {
  StaffRig club;
  RecordingHeroine* hero = club.addHeroine();
  hero->getHands()[1] = levelName("Shake");
  hero->refreshCarriedIcons();
  EXPECT_EQ(club.icon(hero, 1)->started, std::vector<std::string>{"ShakeIconN"});
  EXPECT_TRUE(club.icon(hero, 0)->started.empty());
  EXPECT_EQ(club.icon(hero, 0)->getAtlasTexture(), nullptr);
}

}  // namespace
}  // namespace plimova

namespace plimova {
namespace {

// At a converter she swaps the carried item for what the device makes of it, then the
// device's recharge is her work.
TEST(StaffNodeTest, ADeviceConvertsTheCarriedItemIntoItsProduct) {
  struct Case {
    const char* carried;
    const char* product;
  };
  // The base pair Orange to Juice, and the variant pair Orange3 to Juice2.
  for (const Case row : {Case{"Orange", "Juice"}, Case{"Orange3", "Juice2"}}) {
    testing::StaffRig club;
    club.addResource("Orange", 1, "OrangeIcon");
    // Orange3 links to Orange as its unmodified resource.
    club.addResource("Orange3", 1, "Orange3Icon")->unmodifiedResource = levelName("Orange");
    club.addResource("Juice", 1, "JuiceIcon")->convertsFrom = levelName("Orange");
    // A variant made from a variant of what its base is made from.
    ResourceConfig* variant = club.addResource("Juice2", 1, "Juice2Icon");
    variant->unmodifiedResource = levelName("Juice");
    // Juice2's own source is Lemon, so turning Orange3 into Juice2 must go through the unmodified
    // links, Orange3 to Orange and Juice2 to Juice, whose source is Orange.
    variant->convertsFrom = levelName("Lemon");
    testing::StaffPlace* press = club.addPlace("Press", 0, 0);
    auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
    ProvidedResource provided;
    provided.resource = levelName(row.product);
    // The press provides the product at 4 of a maximum 4.
    provided.initialAmount = 4;
    provided.maxAmount = 4;
    config->providedResources.append(provided);
    press->setLocationConfig(config.get());
    press->setLevelScene(club.rig.level);
    // The press accepts the carried item, which is what lets the visit become a conversion.
    press->acceptedItems = {row.carried};
    testing::RecordingHeroine* hero = club.addHeroine(0, 100);
    hero->getHands()[0] = levelName("Towel");
    // The Towel in hand 0 goes first, so the conversion must pick the accepted item from hand 1.
    hero->getHands()[1] = levelName(row.carried);
    hero->queueLocation(press, -1, kStaffActionItem);
    testing::StaffRig::walkOut(hero);
    // The press was given exactly the carried item, once.
    EXPECT_EQ(press->given, std::vector<std::string>{row.carried}) << row.carried;
    EXPECT_EQ(hero->getHands()[0], levelName("Towel")) << row.carried;
    // The product replaces the item in the same hand, and the Towel is kept.
    EXPECT_EQ(hero->getHands()[1], levelName(row.product)) << row.carried;
    EXPECT_EQ(hero->getStaffState(), kStaffWorking) << row.carried;
    // After converting, the heroine works at the press while it recharges, and the press names her
    // as its recharger.
    EXPECT_EQ(press->getState(), kLocationStaffRecharging) << row.carried;
    EXPECT_EQ(press->getRecharger(), hero) << row.carried;
  }
}

TEST(StaffNodeTest, AWorkerSkipsAClientTheHeroineHasTakenOver) {
  testing::StaffRig club;
  testing::StaffPlace* table = club.addPlace("Table", 0, 0);
  testing::StaffPlace* bar = club.addPlace("Bar", 0, 300);
  auto* masseur =
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur1"), 1, 200, 0);
  testing::RecordingHeroine* hero = club.addHeroine(0, 100);
  // The heroine stands at the table, and the client there is already served by staff.
  hero->setLocation(table);
  ServedClient* client = club.addClient("Guest", table, kClientServedByStaff);
  // Working state stops queueLocation from setting off, so both visits queue and the skip is
  // decided by walkToNextLocation.
  masseur->setStaffState(kStaffWorking);
  masseur->queueLocation(table, client->getName(), kStaffActionServe);
  masseur->queueLocation(bar, -1, kStaffActionItem);
  masseur->setStaffState(kStaffIdle);
  masseur->walkToNextLocation();
  // The table visit is skipped and only the Bar is visited.
  EXPECT_EQ(club.visitPlaces(masseur), std::vector<std::string>{"Bar"});
  EXPECT_EQ(masseur->getLocation(), bar);
  // A client still waiting for service is the worker's to serve.
  client->setClientState(kClientWaitingForStaff);
  masseur->queueLocation(table, client->getName(), kStaffActionServe);
  // Index 0 is removed so the table visit queued just before is the one walked to.
  masseur->removeVisit(0);
  masseur->walkToNextLocation();
  EXPECT_EQ(club.visitPlaces(masseur), std::vector<std::string>{"Table"});
  EXPECT_EQ(masseur->getLocation(), table);
}

TEST(StaffNodeTest, TheShopHidesAWorkerItCannotSell) {
  testing::StaffRig club;
  auto* masseur =
      club.addWorker<RecordingWorker>("Masseur", club.addStaffConfig("Masseur1"), 1, 0, 0);
  // A child named Sound lets the test watch what upgrade mode does to the worker's sound.
  auto* sound = new yvo::SoundNode(club.rig.context, masseur, &club.rig.manager);
  sound->setName(levelName("Sound"));
  sound->release();
  masseur->OnLoaded();
  auto none = yvo::RefPointer<UpgradeStep>::adopt(new UpgradeStep());
  auto offered = yvo::RefPointer<UpgradeStep>::adopt(new UpgradeStep());
  offered->type = levelName("Masseur1");
  // The offered step's type matches this worker's config name. The worker stays visible and
  // hover-tracked, and the Sound child is hidden.
  masseur->setUpgradeMode(true, nullptr, none.get(), offered.get());
  EXPECT_FALSE(sound->isVisible());
  EXPECT_TRUE(masseur->isVisible());
  EXPECT_TRUE(masseur->getHoverTrack());
  EXPECT_TRUE(masseur->isUpgradeMode());
  // Leaving upgrade mode shows the Sound child again.
  masseur->setUpgradeMode(false, nullptr, none.get(), offered.get());
  EXPECT_TRUE(sound->isVisible());
  // With no offered step, the worker is hidden, disabled, cannot be hit and loses hover tracking.
  masseur->setUpgradeMode(true, nullptr, none.get(), nullptr);
  EXPECT_FALSE(masseur->isVisible());
  EXPECT_FALSE(masseur->getEnabled());
  EXPECT_FALSE(masseur->canBeHit());
  EXPECT_FALSE(masseur->getHoverTrack());
  // The base overlay was not switched on.
  EXPECT_FALSE(masseur->isUpgradeMode());
}

}  // namespace
}  // namespace plimova
