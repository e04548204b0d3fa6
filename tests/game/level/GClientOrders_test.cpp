/*
 * Tests how a client goes through its orders at a place. The fixture builds a level scene rig with
 * two places, a worker and a cue board: the pad offers dance, snack and sway, and the bar offers
 * water. Each test binds clients through makeClient, which gives them one single-item group per
 * wish, then drives them with enterLocation, worker calls, received items and 20 ms ticks. Results
 * are read from the client's getters, from the order and state events an OrderLog catches on the
 * characters node, and from money-text events collected off the rig's manager. Several tests seed
 * the shared engine generator and copy it to predict the client's draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEngineServices.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GHeroNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/RecordingSound.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// The cues of the clients, each with a recording sound whose id is its position here.
const char* const kOrderCues[] = {"ClientHeartMinus", "ClientAngryW", "ClientGoneAngryW",
                                  "ClientSadW",       "ClientHappyW", "ClientHeartPlus",
                                  "ClubBefore",       "ClubAction",   "HeroServingStarted"};

// Opens the protected parts a test sets directly.
class OpenClient : public GClientNode {
 public:
  using GClientNode::GClientNode;
  // Writes the protected serving speed directly; one test uses 1.5 to get 30 ms of progress per 20
  // ms tick.
  void setServingSpeed(float speed) { servingSpeed_ = speed; }
  // Writes both fields directly, so a test starts from exact purse and heart values without going
  // through addHearts.
  void setPurseAndHearts(float purse, float hearts) {
    purse_ = purse;
    hearts_ = hearts;
  }
};

// Counts what the clients send up past the characters node.
class OrderLog : public yvo::IEventTarget {
 public:
  // Appends the resource id of each completed order and the new state of each state change, in
  // arrival order. It returns false for every event, so it only observes.
  bool onEvent(yvo::CEvent* event) override {
    if (auto* done = yvo::kind_cast<GEventOrderCompleted>(event))
      completed.push_back(done->resource);
    if (auto* changed = yvo::kind_cast<GEventClientStateChanged>(event)) {
      states.push_back(changed->newState);
    }
    return false;
  }
  std::vector<int32_t> completed;
  std::vector<int32_t> states;
};

const char* const kOrderObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="OrDance"/><MoneyBoost Value="20"/><HeartsBoost Value="0.5"/>
    <AdditionalItems><Item Name="OrWater"/></AdditionalItems></Resource>
  <Resource><Name Value="OrSnack"/><MoneyBoost Value="2.5"/><HeartsBoost Value="1"/></Resource>
  <Resource><Name Value="OrWater"/><MoneyBoost Value="4"/></Resource>
  <Resource><Name Value="OrCheck"/><ItemType Value="6"/></Resource>
  <Resource><Name Value="OrBoost"/><ClientBoostType Value="3"/><ServingSpeedBoost Value="1.5"/>
    <MoneyBoost Value="5"/><HeartsBoost Value="1"/></Resource>
  <Resource><Name Value="FirstAid"/></Resource>
  <Resource><Name Value="SuperDance"/></Resource>
  <Resource><Name Value="CheckOut"/><ItemType Value="6"/></Resource>
  <Resource><Name Value="OrSway"/><ActionAnimationName Value="Dance"/></Resource>
  <Client><Name Value="OrGirl"/><IsMan Value="0"/><SecondsPerHeartQueue Value="12"/>
    <SecondsPerHeartScene Value="1000"/><SuperPadMinHearts Value="4.5"/>
    <ResourceTimings>
      <Resource Name="OrDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
      <Resource Name="OrSnack" ServedByStaffTime="0" ServedBySelfTime="5000"/>
      <Resource Name="OrCheck" ServedByStaffTime="500" ServedBySelfTime="0"/>
      <Resource Name="OrSway" ServedByStaffTime="500" ServedBySelfTime="500"/>
    </ResourceTimings></Client>
</ObjectConfigurations>)";

// Clients tick on the level's scheduler in 20 ms steps. Money texts, awards and cue starts are
// recorded by the rig and the cue board, where the tests read them.
class ClientOrderTest : public ::testing::Test {
 protected:
  // The objects are loaded before the places and clients that look resources up. Both places get
  // their configs before rig_.bind(), and the scheduler and scene manager are set before any
  // client ticks.
  void SetUp() override {
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kOrderObjects);
    rig_.objects->load(*reader);
    reader->release();
    rig_.addGroups();
    pad_ = rig_.addLocation("OrPad", 100.0f, 200.0f);
    padConfig_->name = levelName("OrPadKind");
    // The checkout is the workers' to give, as in the game: no place offers it, so a client
    // whose last wish is the checkout waits for it where it stands.
    for (const char* offered : {"OrDance", "OrSnack", "OrSway"}) {
      ProvidedResource provided;
      provided.resource = levelName(offered);
      padConfig_->providedResources.append(provided);
    }
    // The config belongs to padConfig_, so tests can still change moneyMul before a client enters.
    pad_->setLocationConfig(padConfig_.get());
    bar_ = rig_.addLocation("OrBar", 400.0f, 200.0f);
    barConfig_->name = levelName("OrBarKind");
    ProvidedResource water;
    water.resource = levelName("OrWater");
    barConfig_->providedResources.append(water);
    bar_->setLocationConfig(barConfig_.get());
    rig_.bind();
    scheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    rig_.level->setSceneScheduler(scheduler_.get());
    // The level is the scene of its objects, so they tick on its scheduler.
    rig_.level->setSceneManager(&rig_.manager, rig_.level);
    rig_.level->setCuePlayer(cues_.player);
    rig_.characters->addPreHandler(&log_);
    // The worker is added after the log is hooked.
    worker_ = rig_.add<GStaffNode>(rig_.characters, "OrWorker");
  }
  void TearDown() override {
    rig_.characters->removePreHandler(&log_);
    rig_.level->setSceneScheduler(nullptr);
  }

  // A client of the kind whose wishes are one group per name; bound, it takes the first.
  OpenClient* makeClient(const char* name, std::vector<const char*> wishes) {
    // Tree shape: a root, then one group per wish, each group holding a single item named after
    // the wish.
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    for (const char* wish : wishes) {
      auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      item->name = levelName(wish);
      group->addChild(item);
      tree->addChild(group);
    }
    OpenClient* client = rig_.add<OpenClient>(rig_.characters, name);
    // The data is set before the level, so the bind on the next line makes the client take its
    // first wish.
    client->setClientData(rig_.objects->findClient(levelName("OrGirl")), nullptr, tree.get());
    client->setLevelScene(rig_.level);
    return client;
  }

  void tick(int32_t count) {
    // One step is 20 ms: 50 ticks make a second, so a 5000 ms service is 250 ticks.
    for (int32_t i = 0; i < count; ++i) scheduler_->update(20);
  }

  // The money texts the level sent up, as {slot, amount}.
  std::vector<std::pair<int32_t, float>> moneyTexts() const {
    std::vector<std::pair<int32_t, float>> texts;
    for (const auto& event : rig_.manager.posted) {
      if (auto* money = yvo::kind_cast<GEventMoneyText>(event.get())) {
        texts.push_back({money->moneySlot, money->amount});
      }
    }
    return texts;
  }

  // Each cue gets a recording sound whose id is its position in kOrderCues. starts(name) counts
  // that cue's starts on the board's list, which the tests clear between checks.
  yvo::testing::CueBoard cues_{{std::begin(kOrderCues), std::end(kOrderCues)}};
  testing::LevelSceneRig rig_;
  testing::StandInLocation* pad_ = nullptr;
  testing::StandInLocation* bar_ = nullptr;
  yvo::RefPointer<LocationConfig> padConfig_ =
      yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  yvo::RefPointer<LocationConfig> barConfig_ =
      yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  yvo::RefPointer<yvo::CScheduler> scheduler_;
  OrderLog log_;
  GStaffNode* worker_ = nullptr;
};

TEST_F(ClientOrderTest, AWorkerServesTheStaffPartThenTheClientFinishesAndPays) {
  padConfig_->moneyMul = 1.5f;
  OpenClient* client = makeClient("OrA", {"OrDance", "OrCheck"});
  client->enterLocation(pad_);
  EXPECT_EQ(client->getState(), kClientAtLocation);
  EXPECT_EQ(client->getVisitedCount(), 1);
  // The dance's timings for this kind: 2000 ms staff, 5000 ms self.
  EXPECT_EQ(client->getStaffServiceTime(), 2000);
  EXPECT_EQ(client->getSelfServiceTime(), 5000);
  client->callWorker(worker_);
  EXPECT_EQ(client->getState(), kClientWaitingForStaff);
  client->beginStaffService(worker_);
  EXPECT_EQ(client->getState(), kClientServedByStaff);
  EXPECT_EQ(client->getWorker(), worker_);
  // 2000 ms of staff service is 100 ticks: after 99 the worker still serves, and the 100th hands
  // over to self service and frees the worker.
  tick(99);
  EXPECT_EQ(client->getState(), kClientServedByStaff);
  tick(1);
  EXPECT_EQ(client->getState(), kClientSelfServing);
  EXPECT_EQ(client->getWorker(), nullptr);
  // 5000 ms of self service is 250 ticks. At the 250th tick the order pays 20 × 1.5 = 30 and is
  // logged as completed.
  tick(249);
  EXPECT_EQ(client->getPurse(), 0.0f);
  tick(1);
  EXPECT_EQ(client->getPurse(), 30.0f);
  EXPECT_EQ(log_.completed, (std::vector<int32_t>{levelName("OrDance")}));
  // The next wish is the checkout, which the client can take where it stands.
  EXPECT_EQ(client->getState(), kClientCheckingOut);
}

// A worker that gives up its visit calls the client off: only a client waiting for that worker
// goes back to waiting for a click, and a click's call then works as the first one did.
TEST_F(ClientOrderTest, CallingOffUndoesOnlyTheWorkersOwnCall) {
  GStaffNode* other = rig_.add<GStaffNode>(rig_.characters, "OrOther");
  OpenClient* client = makeClient("OrA", {"OrDance"});
  client->enterLocation(pad_);
  client->callWorker(worker_);
  // A call-off from a worker the client did not call changes nothing.
  client->callOff(other);
  EXPECT_EQ(client->getState(), kClientWaitingForStaff);
  EXPECT_EQ(client->getWorkerToCall(), worker_);
  log_.states.clear();
  client->callOff(worker_);
  EXPECT_EQ(client->getState(), kClientAtLocation);
  EXPECT_EQ(client->getWorkerToCall(), nullptr);
  // The matching call-off posts exactly one state event, back to at location.
  EXPECT_EQ(log_.states, std::vector<int32_t>{kClientAtLocation});
  client->callWorker(other);
  EXPECT_EQ(client->getState(), kClientWaitingForStaff);
  client->beginStaffService(other);
  EXPECT_EQ(client->getState(), kClientServedByStaff);
  // Once served, no call is left to undo.
  client->callOff(other);
  EXPECT_EQ(client->getState(), kClientServedByStaff);
  EXPECT_EQ(client->getWorker(), other);
}

TEST_F(ClientOrderTest, AWishOfTwoItemsTakesThePlacesFirstOfferedOneWhenPlaced) {
  auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
  for (const char* wish : {"OrSnack", "OrDance"}) {
    auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    item->name = levelName(wish);
    group->addChild(item);
  }
  tree->addChild(group);
  OpenClient* client = rig_.add<OpenClient>(rig_.characters, "OrTwo");
  client->setClientData(rig_.objects->findClient(levelName("OrGirl")), nullptr, tree.get());
  client->setLevelScene(rig_.level);
  // Neither is chosen before a place decides.
  EXPECT_EQ(client->getState(), kClientWaitingForPlace);
  // -1 means no item of the group is chosen yet.
  EXPECT_EQ(client->getChosenItem(), -1);
  EXPECT_TRUE(client->wantsServiceAt(pad_));
  client->enterLocation(pad_);
  // The place offers the dance first: a worker is wanted.
  EXPECT_EQ(client->getChosenItem(), 1);
  EXPECT_EQ(client->getState(), kClientAtLocation);
  // 2000 ms is the dance's staff time, confirming the dance was the item taken.
  EXPECT_EQ(client->getStaffServiceTime(), 2000);
}

TEST_F(ClientOrderTest, OrderMoneyIsRoundedFromPlaceMultiplierBoostAndQuality) {
  struct Case {
    float moneyMul;
    const char* resource;
    float purse;
  };
  // 20 × 1.5 = 30; 2.5 × 1 is paid as 3; 2.5 × 2 = 5. The amount is rounded to a whole number, and
  // in the snack case the half goes up.
  const Case cases[] = {{1.5f, "OrDance", 30.0f}, {1.0f, "OrSnack", 3.0f}, {2.0f, "OrSnack", 5.0f}};
  for (const Case& c : cases) {
    padConfig_->moneyMul = c.moneyMul;
    OpenClient* client = makeClient("OrMoney", {c.resource});
    yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
    client->enterLocation(pad_);
    client->completeOrder(levelName(c.resource), client->getChosenItem());
    EXPECT_EQ(client->getPurse(), c.purse) << c.moneyMul << " " << c.resource;
    // The client leaves the place before it is detached; keep holds it through the removal.
    client->enterLocation(nullptr);
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientOrderTest, AStreetDancersSpeedEndsTheSelfServiceSooner) {
  OpenClient* client = makeClient("OrFast", {"OrSnack"});
  yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
  client->enterLocation(pad_);
  ASSERT_EQ(client->getState(), kClientSelfServing);
  client->setServingSpeed(1.5f);
  // 5000 ms of service at 30 ms a tick.
  tick(166);
  EXPECT_EQ(client->getPurse(), 0.0f);
  // The 167th tick reaches 5010 ms, which pays the snack's 2.5 rounded to 3.
  tick(1);
  EXPECT_EQ(client->getPurse(), 3.0f);
  // Its only wish done, it leaves.
  EXPECT_EQ(client->getState(), kClientLeaving);
}

TEST_F(ClientOrderTest, NoStaffTimeServesTheClientAloneAtOnceWithTheBoost) {
  OpenClient* client = makeClient("OrAlone", {"OrSnack"});
  client->setPurseAndHearts(0.0f, 3.0f);
  client->enterLocation(pad_);
  EXPECT_EQ(client->getState(), kClientSelfServing);
  // Starting from 3, the snack's hearts boost of 1 is applied as the self service starts, and the
  // client never passes through at location.
  EXPECT_EQ(client->getHearts(), 4.0f);
  EXPECT_EQ(std::count(log_.states.begin(), log_.states.end(), kClientAtLocation), 0);
}

TEST_F(ClientOrderTest, CheckoutPaysThePurseByTheHeartsIntoTheCheckoutSlot) {
  struct Case {
    float purse;
    float hearts;
    float paid;
  };
  const Case cases[] = {
      {100.0f, 3.0f, 80.0f}, {20.0f, 5.0f, 24.0f}, {20.0f, 4.7f, 20.0f}, {20.0f, 2.2f, 12.0f}};
  for (const Case& c : cases) {
    rig_.manager.posted.clear();
    OpenClient* client = makeClient("OrPay", {"OrCheck"});
    yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
    // A sole checkout wish puts the client straight into checking out as soon as it is bound.
    ASSERT_EQ(client->getState(), kClientCheckingOut);
    client->setPurseAndHearts(c.purse, c.hearts);
    client->checkOut();
    EXPECT_EQ(moneyTexts(), (std::vector<std::pair<int32_t, float>>{{0, c.paid}}))
        << c.purse << " at " << c.hearts;
    EXPECT_EQ(client->getState(), kClientLeaving);
  }
}

TEST_F(ClientOrderTest, CheckoutOutsideItsStatePaysNothing) {
  OpenClient* client = makeClient("OrNoPay", {"OrDance"});
  client->setPurseAndHearts(100.0f, 3.0f);
  // A client still waiting for a place pays nothing at checkout and keeps its state.
  client->checkOut();
  EXPECT_TRUE(moneyTexts().empty());
  EXPECT_EQ(client->getState(), kClientWaitingForPlace);
}

TEST_F(ClientOrderTest, PreparingWishesEmptiesATreeLeftWithOnlyTheCheckout) {
  OpenClient* client = makeClient("OrPrep", {"OrMassage", "CheckOut"});
  yvo::Array<int32_t> offered;
  offered.append(levelName("OrDance"));
  // OrMassage is not among the offered ids, so only the checkout would be left: the call returns
  // false and the tree is emptied.
  EXPECT_FALSE(client->prepareWishes(offered));
  EXPECT_EQ(client->getWishTree()->children.size(), 0u);
  OpenClient* other = makeClient("OrPrep2", {"OrDance", "CheckOut"});
  // With an offered first wish, both groups stay.
  EXPECT_TRUE(other->prepareWishes(offered));
  EXPECT_EQ(other->getWishTree()->children.size(), 2u);
}

TEST_F(ClientOrderTest, PatienceCuesFallOnTheTicksWhereAWholeHeartIsLost) {
  OpenClient* client = makeClient("OrWait", {"OrDance"});
  yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
  std::vector<int32_t> minusTicks;
  int32_t angry = 0;
  int32_t gone = 0;
  for (int32_t t = 1; t <= 3001 && client->getState() != kClientLeaving; ++t) {
    tick(1);
    if (cues_.starts("ClientHeartMinus") != 0) minusTicks.push_back(t);
    angry += cues_.starts("ClientAngryW");
    gone += cues_.starts("ClientGoneAngryW");
    if (cues_.starts("ClientAngryW") != 0) {
      // A heart is 600 ticks (12 s); the angry cue comes only at 1800 ticks, 36 s in.
      EXPECT_EQ(t, 1800);
    }
    // Clearing the start list after each tick makes starts() report only the cues of that tick.
    cues_.content.board->starts.clear();
    cues_.settle();
  }
  // 12 s and 24 s land just above a whole heart in single precision and make no cue.
  ASSERT_FALSE(minusTicks.empty());
  EXPECT_EQ(minusTicks.front(), 2400);
  EXPECT_EQ(angry, 1);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(client->getHearts(), 0.0f);
  EXPECT_EQ(client->getState(), kClientLeaving);
  // Running out of patience counts as one lost client on the level.
  EXPECT_EQ(rig_.level->getLostClients(), 1);
}

TEST_F(ClientOrderTest, ARequestFallsDueAtItsShareOfTheSelfService) {
  ResourceConfig* dance = rig_.objects->findResource(levelName("OrDance"));
  ASSERT_NE(dance, nullptr);
  struct Case {
    int32_t min;
    int32_t max;
    int32_t time;
  };
  // The due time is the dance's 2000 ms staff service plus 50% of its 5000 ms self service: 2000 +
  // 2500 = 4500. A max of 10 below the min of 50 gives the same 4500. -1 for both keeps -1.
  const Case cases[] = {{50, 50, 4500}, {50, 10, 4500}, {-1, -1, -1}};
  for (const Case& c : cases) {
    OpenClient* client = makeClient("OrReq", {"OrDance"});
    yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
    AdditionalItem water;
    water.resource = levelName("OrWater");
    water.timeRangeMin = c.min;
    water.timeRangeMax = c.max;
    // The request is appended to the wish item itself, so it is read when the order is set up on
    // entering the pad.
    client->getCurrentWish()->children[0]->additionalItems.append(water);
    client->enterLocation(pad_);
    ASSERT_EQ(client->getItemRequests().size(), 1u);
    EXPECT_EQ(client->getItemRequests()[0].time, c.time);
    if (c.time == -1) {
      // Due as soon as the order is set up, before anyone is called.
      EXPECT_EQ(client->getState(), kClientWantsItem);
      EXPECT_EQ(client->getCurrentRequest(), 0);
    } else {
      client->callWorker(worker_);
      client->beginStaffService(worker_);
      // The 100 staff ticks plus 124 self ticks make 4480 ms; the 225th tick reaches 4500 and the
      // request falls due.
      tick(224);
      EXPECT_EQ(client->getState(), kClientSelfServing);
      tick(1);
      EXPECT_EQ(client->getState(), kClientWantsItem);
      EXPECT_EQ(client->getRequestedResource()->name, levelName("OrWater"));
      client->callWorker(worker_);
      // Calling a worker for a due request makes the item pending rather than calling for service.
      EXPECT_EQ(client->getState(), kClientItemPending);
      // Handing the item over restarts the service.
      EXPECT_TRUE(client->receiveItem(worker_, levelName("OrWater")));
      EXPECT_EQ(client->getState(), kClientSelfServing);
      EXPECT_TRUE(client->getItemRequests().empty());
      const auto texts = moneyTexts();
      ASSERT_FALSE(texts.empty());
      // The water's money boost of 4 is posted in slot 5.
      EXPECT_EQ(texts.back(), (std::pair<int32_t, float>{5, 4.0f}));
    }
    client->enterLocation(nullptr);
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientOrderTest, AnItemWithoutAResourceIsRefused) {
  OpenClient* client = makeClient("OrRefuse", {"OrDance"});
  client->enterLocation(pad_);
  // Both a name no resource carries and the id -1 are refused.
  EXPECT_FALSE(client->receiveItem(worker_, levelName("OrNothing")));
  EXPECT_FALSE(client->receiveItem(worker_, -1));
}

TEST_F(ClientOrderTest, RequestsOfOneTimeWarnThenRotate) {
  // The rotation time is set on the shared kind before the client is made.
  rig_.objects->findClient(levelName("OrGirl"))->additionalItemsRotationTime = 10000;
  OpenClient* client = makeClient("OrRot", {"OrDance"});
  for (int32_t i = 0; i < 2; ++i) {
    AdditionalItem water;
    water.resource = levelName("OrWater");
    water.timeRangeMin = 50;
    water.timeRangeMax = 50;
    client->getCurrentWish()->children[0]->additionalItems.append(water);
  }
  client->enterLocation(pad_);
  ASSERT_EQ(client->getItemRequests().size(), 2u);
  client->callWorker(worker_);
  client->beginStaffService(worker_);
  tick(225);
  ASSERT_EQ(client->getState(), kClientWantsItem);
  EXPECT_EQ(client->getCurrentRequest(), 0);
  cues_.settle();
  cues_.content.board->starts.clear();
  // Counting from the moment the first request fell due: 325 ticks (6500 ms) bring the warning
  // cue.
  tick(324);
  EXPECT_EQ(cues_.starts("ClubBefore"), 0);
  tick(1);
  EXPECT_EQ(cues_.starts("ClubBefore"), 1);
  tick(174);
  EXPECT_EQ(cues_.starts("ClubAction"), 0);
  EXPECT_EQ(client->getCurrentRequest(), 0);
  // 500 ticks (10000 ms, the rotation time) bring the action cue and move the current request to
  // index 1.
  tick(1);
  EXPECT_EQ(cues_.starts("ClubAction"), 1);
  EXPECT_EQ(client->getCurrentRequest(), 1);
}

TEST_F(ClientOrderTest, ASpeedUpPaysAtOnceAndTheNextVisitFinishesTheOrder) {
  OpenClient* client = makeClient("OrBoosted", {"OrSnack", "OrCheck"});
  client->setPurseAndHearts(0.0f, 3.0f);
  client->enterLocation(pad_);
  ASSERT_EQ(client->getState(), kClientSelfServing);
  rig_.manager.posted.clear();
  EXPECT_TRUE(client->receiveItem(worker_, levelName("OrBoost")));
  EXPECT_TRUE(client->isBoosted());
  EXPECT_EQ(client->getSpeedMultiplier(), 1.5f);
  // 3, the snack's boost at the start of the order, then the speed-up's.
  EXPECT_EQ(client->getHearts(), 5.0f);
  // The speed-up pays its money boost of 5 at once, in slot 5.
  EXPECT_EQ(moneyTexts(), (std::vector<std::pair<int32_t, float>>{{5, 5.0f}}));
  EXPECT_EQ(client->getState(), kClientSelfServing);
  // Finishing completes the snack, and the next wish, OrCheck, puts the client into checking out.
  client->finishBoostedOrder();
  EXPECT_FALSE(client->isBoosted());
  EXPECT_EQ(log_.completed, (std::vector<int32_t>{levelName("OrSnack")}));
  EXPECT_EQ(client->getState(), kClientCheckingOut);
  // Without a boost there is nothing to finish.
  client->finishBoostedOrder();
  EXPECT_EQ(log_.completed.size(), 1u);
}

TEST_F(ClientOrderTest, FirstAidDropsTheWishesUpToTheCheckout) {
  OpenClient* client = makeClient("OrAid", {"OrDance", "OrSnack", "CheckOut"});
  // receiveItem returns false here, yet the first aid still takes effect: the wishes before the
  // checkout are dropped.
  EXPECT_FALSE(client->receiveItem(worker_, levelName("FirstAid")));
  EXPECT_EQ(client->getState(), kClientCheckingOut);
  EXPECT_EQ(client->getOrderResource()->name, levelName("CheckOut"));
}

TEST_F(ClientOrderTest, ADanceIsOneOfThreeDrawnFromTheSharedGenerator) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    OpenClient* client = makeClient("OrSwayer", {"OrSway"});
    yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
    client->enterLocation(pad_);
    client->callWorker(worker_);
    // The generator is seeded after callWorker, so the copy matches its state at the draw made by
    // beginStaffService.
    yvo::CEngineServices::getInstance()->getRandom()->seed(seed);
    // A copy draws what the shared generator will.
    yvo::CRandom expected(*yvo::CEngineServices::getInstance()->getRandom());
    client->beginStaffService(worker_);
    // 1 + n % 3 gives 1, 2 or 3, appended to the sway's animation name.
    const std::string dance = "Dance" + std::to_string(1 + expected.nextUInt() % 3);
    EXPECT_EQ(client->getStartedState(), levelName(dance.c_str())) << seed;
    client->enterLocation(nullptr);
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientOrderTest, TheSadCueSoundsWhenTheTwistersTwoLowBitsAreClear) {
  OpenClient* client = makeClient("OrSad", {"OrDance"});
  // Both generators start from the same seed. Each unhappy reaction is expected to draw one
  // twister value, keeping the two in step.
  yvo::CEngineServices::getInstance()->getRandom()->seed(99);
  yvo::CRandom expected;
  expected.seed(99);
  for (int32_t i = 0; i < 4; ++i) {
    cues_.settle();
    cues_.content.board->starts.clear();
    client->playReaction(false, false);
    // The sad cue sounds only when the drawn value's two low bits are both clear.
    EXPECT_EQ(cues_.starts("ClientSadW"), (expected.nextTwister() & 3u) == 0 ? 1 : 0) << i;
  }
  cues_.settle();
  cues_.content.board->starts.clear();
  client->playReaction(true, false);
  // A happy reaction sounds the happy cue on this call.
  EXPECT_EQ(cues_.starts("ClientHappyW"), 1);
}

TEST_F(ClientOrderTest, WaitingDrawsTheIdleCountdownFromTheSharedGenerator) {
  OpenClient* client = makeClient("OrIdle", {"OrDance"});
  auto* body = rig_.add<yvo::BaseNode>(client, "Body");
  // The body child carries the animation states the waiting client may use.
  yvo::testing::giveTimedState(body, levelName("Stand"), 5000);
  yvo::testing::giveTimedState(body, levelName("Less2Hearts"), 5000);
  for (uint32_t seed : {11u, 12u, 13u}) {
    yvo::CEngineServices::getInstance()->getRandom()->seed(seed);
    // A copy draws what the shared generator will.
    yvo::CRandom expected(*yvo::CEngineServices::getInstance()->getRandom());
    // "At location" plays no animation of its own, so nothing else draws first.
    client->setClientState(kClientAtLocation);
    // The countdown is 4000 + n % 7001, so it lies in 4000..11000 ms.
    EXPECT_EQ(client->getIdleCountdown(), 4000 + static_cast<int32_t>(expected.nextUInt() % 7001));
  }
}

// A place whose colour chain the test sets.
class ChainPlace : public GLocationNode {
 public:
  using GLocationNode::GLocationNode;
  // Writes the protected colour chain count directly.
  void setChain(int32_t count) { colorChain_ = count; }
};

TEST_F(ClientOrderTest, AColourMatchPaysByTheChainAndReportsTheAwards) {
  auto* place = rig_.add<ChainPlace>(rig_.locations, "OrChain");
  auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  config->colorMatchBonus = 10.0f;
  config->colorMatchHeartsBonus = 0.5f;
  place->setLocationConfig(config.get());
  place->setChain(2);
  rig_.shell.unlockAll = true;
  OpenClient* client = makeClient("OrMatch", {"OrDance"});
  client->setPurseAndHearts(0.0f, 3.0f);
  rig_.manager.posted.clear();
  client->enterLocation(place);
  // A chain of 2 pays 10 × 2 = 20 in slot 1, with a text naming the chain.
  EXPECT_EQ(moneyTexts(), (std::vector<std::pair<int32_t, float>>{{1, 20.0f}}));
  for (const auto& event : rig_.manager.posted) {
    if (auto* money = yvo::kind_cast<GEventMoneyText>(event.get())) {
      EXPECT_EQ(money->text, yvo::WString(u"%Color% x2"));
    }
  }
  ASSERT_EQ(rig_.shell.awards.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    // Three awards, at indices 6, 7 and 8, each with the value 2, and each reported to the parent
    // as an unlock event.
    EXPECT_EQ(rig_.shell.awards[i].index, static_cast<int32_t>(6 + i));
    EXPECT_EQ(rig_.shell.awards[i].value, 2);
  }
  EXPECT_EQ(rig_.parent.count(GEventAwardUnlocked::kTypeId), 3);
  // The hearts go from 3 to 3.499 on entering the place.
  EXPECT_EQ(client->getHearts(), 3.499f);
  // A single client of its colour earns nothing.
  rig_.manager.posted.clear();
  place->setChain(1);
  OpenClient* other = makeClient("OrSingle", {"OrDance"});
  other->enterLocation(place);
  // A chain of 1 posts no money text.
  EXPECT_TRUE(moneyTexts().empty());
}

TEST_F(ClientOrderTest, ASuperDanceIsSkippedBelowTheMinimumHearts) {
  struct Case {
    bool record;
    float hearts;
    const char* wanted;
  };
  // The kind's minimum is 4.5; the queue record's, when it has its own, 2.
  const Case cases[] = {{false, 3.0f, "OrDance"},
                        {false, 5.0f, "SuperDance"},
                        {true, 3.0f, "SuperDance"},
                        {true, 1.5f, "OrDance"}};
  for (const Case& c : cases) {
    ClientsQueueMember record;
    record.superPadMinHearts = 2.0f;
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    for (const char* wish : {"SuperDance", "OrDance"}) {
      auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      item->name = levelName(wish);
      group->addChild(item);
      tree->addChild(group);
    }
    OpenClient* client = rig_.add<OpenClient>(rig_.characters, "OrSuper");
    client->setClientData(rig_.objects->findClient(levelName("OrGirl")),
                          c.record ? &record : nullptr, tree.get());
    // The hearts are set before binding, because the choice of wish is made when the level is set.
    client->setPurseAndHearts(0.0f, c.hearts);
    client->setLevelScene(rig_.level);
    EXPECT_EQ(client->getWantedResource()->name, levelName(c.wanted))
        << c.record << " " << c.hearts;
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientOrderTest, HeartsRunningOutDuringAnOrderEndItAndSendTheClientHome) {
  OpenClient* client = makeClient("OrEmpty", {"OrSnack", "OrCheck"});
  yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
  client->enterLocation(pad_);
  ASSERT_EQ(client->getState(), kClientSelfServing);
  // A huge elapsed time in one call drains all hearts while the snack is being served.
  client->updatePatience(10000000, true);
  EXPECT_EQ(client->getHearts(), 0.0f);
  // The order in progress is still logged as completed before the client leaves.
  EXPECT_EQ(log_.completed, (std::vector<int32_t>{levelName("OrSnack")}));
  EXPECT_EQ(client->getState(), kClientLeaving);
  EXPECT_EQ(client->getWishTree(), nullptr);
  EXPECT_EQ(cues_.starts("ClientGoneAngryW"), 1);
  // The client leaves angry and counts as lost.
  EXPECT_EQ(rig_.level->getLostClients(), 1);
}

TEST_F(ClientOrderTest, AClientSavedWhileServedRestoresItsServiceWithoutAStateEvent) {
  GHeroNode* hero = rig_.addHero();
  ASSERT_NE(hero, nullptr);
  OpenClient* client = makeClient("OrServed", {"OrSway", "OrCheck"});
  client->enterLocation(pad_);
  client->callWorker(hero);
  client->beginStaffService(hero);
  // The sway's staff time is 500 ms, and ten ticks give 200 ms of progress, written with six
  // decimals.
  tick(10);
  ASSERT_EQ(client->getState(), kClientServedByStaff);
  const std::string text =
      yvo::testing::writtenText([&](yvo::IXmlStreamWriter& w) { client->saveState(w); });
  EXPECT_NE(text.find("<CurrentOrderTime Value=\"200.000000\" />"), std::string::npos) << text;

  OpenClient* fresh = makeClient("OrFresh", {});
  log_.states.clear();
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(text);
  fresh->loadState(*reader);
  reader->release();
  // Loading a served client sets its state without posting any state event.
  EXPECT_TRUE(log_.states.empty());
  EXPECT_EQ(fresh->getState(), kClientServedByStaff);
  // The worker comes back as the same hero node, found from the save.
  EXPECT_EQ(fresh->getWorker(), hero);
  EXPECT_EQ(fresh->getOrderProgress(), 200.0f);
  EXPECT_EQ(fresh->getStaffServiceTime(), 500);
  const std::string started = yvo::NameRegistry::getName(fresh->getStartedState()).c_str();
  // The restored animation state is one of the Dance states drawn for the sway.
  EXPECT_EQ(started.substr(0, 5), "Dance") << started;
}

TEST_F(ClientOrderTest, TheHeldClientAndItsFollowersLoseNoPatience) {
  testing::StandInLocation* queue = rig_.addQueuePlace("OrQueue");
  rig_.bind();
  OpenClient* first = makeClient("OrHeld", {"OrDance"});
  OpenClient* follower = makeClient("OrFollower", {"OrDance"});
  OpenClient* other = makeClient("OrOther", {"OrDance"});
  ASSERT_TRUE(first->linkNext(follower));
  for (OpenClient* client : {first, follower, other}) {
    client->enterLocation(queue);
    // Entering the queue place leaves each client waiting for a place.
    ASSERT_EQ(client->getState(), kClientWaitingForPlace);
  }
  GEventClientPicked picked(first, first, false);
  // The level handles the pick event itself and holds the first client.
  rig_.level->onEvent(&picked);
  ASSERT_EQ(rig_.level->getHeldClient(), first);
  tick(100);
  EXPECT_EQ(first->getHearts(), 5.0f);
  EXPECT_EQ(follower->getHearts(), 5.0f);
  // Over 100 ticks (2 s) the held client and its linked follower keep 5 hearts, while the unlinked
  // one loses some.
  EXPECT_LT(other->getHearts(), 5.0f);
  // The link is cleared before the fixture tears down.
  first->linkNext(nullptr);
}

}  // namespace
}  // namespace plimova
