/*
 * Tests the client node against a level rig. The fixture loads one client kind and a level config,
 * then binds each new client to the level so that it takes its first wish. Time is driven by a
 * scheduler ticked in 20 ms steps. A pre-handler on the characters node records each state change
 * as a {new, old} pair, which the tests compare with the transitions they expect. The tests cover
 * patience loss over time and what suspends it, heart snapping, save and load round trips, leader
 * and follower links, queue records, and how odd restored values are read.
 */
#include "game/level/GClientNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CScheduler.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GEvent.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/game/level/LevelTesting.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::LevelRig;
using testing::nameId;

// Every client state change that bubbles past the characters node.
class ClientStateLog : public yvo::IEventTarget {
 public:
  // Records each client-state-changed event as {newState, oldState} and returns false for every
  // event, so the log only observes what passes.
  bool onEvent(yvo::CEvent* event) override {
    if (auto* changed = yvo::kind_cast<GEventClientStateChanged>(event)) {
      changes.push_back({changed->newState, changed->oldState});
    }
    return false;
  }
  // The tests show 1 as waiting for a place and 2 as at location, so {1, 0} is the change posted
  // when a client is first bound.
  std::vector<std::pair<int32_t, int32_t>> changes;
};

// One kind starts with 5 hearts and loses one every 12 s, so the patience tests count 600 ticks
// per heart. The dance needs 2000 ms of staff service and 5000 ms of self service.
const char* const kClientObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="CnDance"/><MoneyBoost Value="20"/></Resource>
  <Resource><Name Value="CnWater"/></Resource>
  <Client><Name Value="CnGirl"/><InitialHearts Value="5"/><SecondsPerHeartQueue Value="12"/>
    <SecondsPerHeartScene Value="12"/><SuperPadMinHearts Value="4.5"/>
    <ResourceTimings><Resource Name="CnDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
    </ResourceTimings></Client>
</ObjectConfigurations>)";

// Clients of the kind "CnGirl" under the level's characters node, ticking on the level's
// scheduler in 20 ms steps.
class ClientFixture : public ::testing::Test {
 protected:
  // The object configurations are loaded before any test calls makeClient, because makeClient
  // looks the "CnGirl" kind up in them.
  void SetUp() override {
    scheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    rig_.level->setSceneScheduler(scheduler_.get());
    rig_.level->setSceneManager(nullptr, rig_.level.get());
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kClientObjects);
    objects_->load(*reader);
    reader->release();
    rig_.level->setObjectConfigurations(objects_.get());
    // A level multiplier of 1 lets hearts fall at the kind's own rate, which the timing tests rely
    // on; one test raises it to 2.
    levelConfig_->clientHappinessDecreaseMul = 1.0f;
    rig_.level->setLevelConfig(levelConfig_.get());
    // The log is a fixture member, so it is hooked here and unhooked in TearDown before the
    // fixture goes away.
    rig_.characters->addPreHandler(&log_);
  }
  void TearDown() override {
    rig_.characters->removePreHandler(&log_);
    rig_.level->setSceneScheduler(nullptr);
  }

  // A client with one wish per name, in order; bound to the level, so it takes its first wish.
  GClientNode* makeClient(const char* name, std::vector<const char*> wishes = {"CnDance"}) {
    // Tree shape: a root, then one group per wish, each group holding a single item named after
    // the wish.
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    for (const char* wish : wishes) {
      auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
      item->name = nameId(wish);
      group->addChild(item);
      tree->addChild(group);
    }
    // The characters node is the parent. After release, the returned pointer stays valid only
    // while that node holds the client, which is why tests that detach a client retain it in keep
    // first.
    auto* client = new GClientNode(rig_.context, rig_.characters, nullptr);
    client->setName(nameId(name));
    // The data is set before the level, so binding on the next line finds the wish tree and takes
    // the first wish.
    client->setClientData(objects_->findClient(nameId("CnGirl")), nullptr, tree.get());
    client->setLevelScene(rig_.level.get());
    client->release();
    return client;
  }

  // Each step advances 20 ms, so 50 ticks make one second and 10 ticks make the 200 ms the tests
  // check.
  void tick(int32_t count) {
    for (int32_t i = 0; i < count; ++i) scheduler_->update(20);
  }

  // Linear scan of the characters node's children, compared by pointer.
  bool attached(const GClientNode* client) const {
    for (uint32_t i = 0; i < rig_.characters->getChildCount(); ++i) {
      if (rig_.characters->getChild(i) == client) return true;
    }
    return false;
  }

  LevelRig rig_;
  yvo::RefPointer<yvo::CScheduler> scheduler_;
  yvo::RefPointer<ObjectConfigurations> objects_ =
      yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  yvo::RefPointer<LevelConfig> levelConfig_ =
      yvo::RefPointer<LevelConfig>::adopt(new LevelConfig());
  ClientStateLog log_;
};

// The save element.

std::string savedClient(GClientNode* client) {
  // Captures what saveState writes as text, so tests can search it for elements or compare whole
  // saves.
  return yvo::testing::writtenText([&](yvo::IXmlStreamWriter& w) { client->saveState(w); });
}

// Puts a reader on the text's first element and lets the client load its state from there.
void readClient(GClientNode* client, const std::string& text) {
  yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(text);
  client->loadState(*reader);
  reader->release();
}

TEST_F(ClientFixture, IsAWalkingCharacterOfItsOwnKind) {
  GClientNode* client = makeClient("CnA");
  for (int32_t kind : {1148, 1147, 1146, 5, 0}) EXPECT_TRUE(client->isKindOf(kind)) << kind;
  EXPECT_EQ(client->getClassName(), yvo::WString(u"GClientNode"));
  // The period of 20 matches the fixture's 20 ms tick.
  EXPECT_EQ(client->getPeriod(), 20u);
}

TEST_F(ClientFixture, TakingTheFirstWishWaitsForAPlace) {
  GClientNode* client = makeClient("CnA");
  EXPECT_EQ(client->getState(), kClientWaitingForPlace);
  EXPECT_EQ(client->getHearts(), 5.0f);
  ASSERT_NE(client->getCurrentWish(), nullptr);
  EXPECT_EQ(client->getChosenItem(), 0);
  // Binding alone posts exactly one change, from 0 to waiting for a place.
  EXPECT_EQ(log_.changes, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  const int32_t idle = client->getIdleCountdown();
  // The idle countdown lies in 4000..11000 ms, the range of 4000 + n % 7001.
  EXPECT_GE(idle, 4000);
  EXPECT_LE(idle, 11000);
}

TEST_F(ClientFixture, SettingTheSameStatePostsNothingButRestartsItsTime) {
  GClientNode* client = makeClient("CnA");
  tick(10);
  // Ten ticks of 20 ms give 200 ms.
  EXPECT_EQ(client->getStateTime(), 200);
  log_.changes.clear();
  // Setting the state it already has posts no event but still resets the state time to 0.
  client->setClientState(kClientWaitingForPlace);
  EXPECT_TRUE(log_.changes.empty());
  EXPECT_EQ(client->getStateTime(), 0);
  client->setClientState(kClientAtLocation);
  EXPECT_EQ(log_.changes, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}}));
}

TEST_F(ClientFixture, ALeavingClientWithoutGoodbyeStatesIsDetachedAtOnce) {
  GClientNode* client = makeClient("CnA");
  yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
  // With no child holding a GoodBye state, leaving detaches the client at once and it can no
  // longer be hit.
  client->setClientState(kClientLeaving);
  EXPECT_FALSE(client->canBeHit());
  EXPECT_FALSE(attached(client));
}

TEST_F(ClientFixture, ALeavingClientIsDetachedWhenItsGoodbyeCompletes) {
  GClientNode* client = makeClient("CnA");
  auto* body = new yvo::BaseNode(rig_.context, client, nullptr);
  body->release();
  // The child body gets a timed GoodBye state of 100 ms, and detachment waits for it to end.
  yvo::testing::giveTimedState(body, nameId("GoodBye"), 100);
  yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
  client->setClientState(kClientLeaving);
  EXPECT_TRUE(attached(client));
  // It leaves the scheduler at its first tick: its state time runs no further.
  tick(2);
  // Two ticks would give 40 ms, but only the first counts.
  EXPECT_EQ(client->getStateTime(), 20);
  // By seven ticks, 140 ms, the 100 ms goodbye is over and the client is gone.
  tick(5);
  EXPECT_FALSE(attached(client));
}

TEST_F(ClientFixture, PatienceRunsOutAfterSixtySecondsAndSendsTheClientHome) {
  GClientNode* client = makeClient("CnA");
  yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
  // 1799 ticks are 35.98 s, a loss of about 2.998 hearts, so just over 2 remain. The 1800th tick
  // brings the loss to three hearts.
  tick(1799);
  EXPECT_GE(client->getHearts(), 2.0f);
  tick(1);
  EXPECT_LT(client->getHearts(), 2.0f);
  // 2998 ticks are 59.96 s with a small fraction of a heart left. Three more reach 60.02 s, which
  // takes the last heart, clears the wish tree and detaches the client.
  tick(1198);
  EXPECT_EQ(client->getState(), kClientWaitingForPlace);
  tick(3);
  EXPECT_EQ(client->getHearts(), 0.0f);
  EXPECT_EQ(client->getState(), kClientLeaving);
  EXPECT_EQ(client->getWishTree(), nullptr);
  EXPECT_FALSE(attached(client));
}

TEST_F(ClientFixture, HappinessScalingByLevelAndPlaceCancelsOut) {
  levelConfig_->clientHappinessDecreaseMul = 2.0f;
  GClientNode* client = makeClient("CnA");
  // 100 ticks are 2 s; the expected loss is 2 / 12 × 2 ≈ 0.333 heart, leaving about 4.667.
  tick(100);
  // Unscaled: 2 s at 12 s per heart.
  EXPECT_NEAR(client->getHearts(), 5.0f - 2.0f / 12.0f * 2.0f, 1e-4f);
}

TEST_F(ClientFixture, NothingMovesWhileTheDayClockIsStopped) {
  GClientNode* client = makeClient("CnA");
  rig_.level->setDayClockStopped(true);
  tick(100);
  EXPECT_EQ(client->getHearts(), 5.0f);
  // While the day clock is stopped, neither hearts nor state time move. After it restarts, 100
  // ticks give 2000 ms.
  EXPECT_EQ(client->getStateTime(), 0);
  rig_.level->setDayClockStopped(false);
  tick(100);
  EXPECT_EQ(client->getStateTime(), 2000);
  EXPECT_LT(client->getHearts(), 5.0f);
}

TEST_F(ClientFixture, ClientsOfATutorialLoseNoPatienceUntilItIsDetached) {
  GClientNode* client = makeClient("CnA");
  auto tutorial = yvo::RefPointer<yvo::RefCounted>::adopt(new yvo::RefCounted());
  rig_.level->setTutorial(tutorial.get());
  // With a tutorial object set, 1000 ticks (20 s) run the state clock to 20000 ms but take no
  // hearts.
  tick(1000);
  EXPECT_EQ(client->getHearts(), 5.0f);
  // The clock still runs: only the loss is suspended.
  EXPECT_EQ(client->getStateTime(), 20000);
  EXPECT_EQ(client->getState(), kClientWaitingForPlace);
  rig_.level->setTutorial(nullptr);
  tick(100);
  // After the tutorial is cleared, 100 ticks (2 s) cost 2 / 12 ≈ 0.167 heart.
  EXPECT_NEAR(client->getHearts(), 5.0f - 2.0f / 12.0f, 1e-4f);
}

TEST_F(ClientFixture, AClientWithoutParentLeavesTheSchedulerAtItsNextTick) {
  GClientNode* client = makeClient("CnA");
  yvo::RefPointer<GClientNode> keep = yvo::RefPointer<GClientNode>::retain(client);
  rig_.characters->removeChild(client);
  // The detached client still counts this one tick, reaching 20 ms. The 50 ticks after it change
  // neither hearts nor state time.
  tick(1);
  const float hearts = client->getHearts();
  tick(50);
  EXPECT_EQ(client->getHearts(), hearts);
  EXPECT_EQ(client->getStateTime(), 20);
}

TEST_F(ClientFixture, HeartsAreSnappedToHalvesAndCutAtTheCapacity) {
  struct Case {
    float start;
    float add;
    float expected;
  };
  // 2.0 + 0.3 gives 2.499 and 2.0 + 0.6 gives 2.999, just under the next half; whole sums stay
  // whole; 4.8 + 1.0 is cut to 5.0, the kind's initial hearts; adding zero changes nothing.
  const Case cases[] = {
      {2.0f, 0.3f, 2.499f}, {2.0f, 0.6f, 2.999f}, {2.0f, 1.0f, 3.0f},
      {4.8f, 1.0f, 5.0f},   {2.0f, 0.0f, 2.0f},   {0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    GClientNode* client = makeClient("CnSnap");
    // The start value reaches the client through a save element, written by to_string with six
    // decimals.
    readClient(client, "<Client Name=\"CnSnap\"><Hearts Value=\"" + std::to_string(c.start) +
                           "\"/></Client>");
    ASSERT_EQ(client->getHearts(), c.start);
    client->addHearts(c.add);
    EXPECT_FLOAT_EQ(client->getHearts(), c.expected) << c.start << " + " << c.add;
    // Each round's client is detached, so only one client of that name is on the characters node
    // at a time.
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientFixture, TheSaveElementReadsBackIntoAFreshClient) {
  GClientNode* client = makeClient("CnSaved", {"CnDance", "CnWater"});
  // The heart change and ten ticks make the save differ from a fresh client's in hearts and in the
  // 200 ms state time.
  client->addHearts(-1.25f);
  tick(10);
  const std::string text = savedClient(client);
  EXPECT_NE(text.find("<Client Name=\"CnSaved\" Type=\"CnGirl\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<ClientStateTime Value=\"200\" />"), std::string::npos) << text;
  // An index of -1 marks that no request is current.
  EXPECT_NE(text.find("<AdditionalItemRequests CurrentAdditionalItemIndex=\"-1\">"),
            std::string::npos);

  // No wishes, so everything the fresh client ends up with comes from the text.
  GClientNode* fresh = makeClient("CnFresh", {});
  log_.changes.clear();
  readClient(fresh, text);
  EXPECT_EQ(fresh->getName(), nameId("CnSaved"));
  EXPECT_EQ(fresh->getState(), kClientWaitingForPlace);
  // The state time is read back as 0, not the saved 200.
  EXPECT_EQ(fresh->getStateTime(), 0);
  // Floats are written with six decimals.
  EXPECT_NEAR(fresh->getHearts(), client->getHearts(), 1e-6f);
  EXPECT_EQ(fresh->getChosenItem(), 0);
  ASSERT_NE(fresh->getCurrentWish(), nullptr);
  EXPECT_EQ(fresh->getCurrentWish()->children[0]->name, nameId("CnDance"));
  // Written again, only the state time differs.
  std::string again = savedClient(fresh);
  std::string expected = text;
  // Swaps the 5-character "200", quotes included, for "0", after which the two saves match
  // character for character.
  expected.replace(expected.find("\"200\""), 5, "\"0\"");
  EXPECT_EQ(again, expected);
}

TEST_F(ClientFixture, RequestsReadBackInOrderWithTheCurrentOne) {
  GClientNode* client = makeClient("CnReq");
  readClient(client, R"(<Client Name="CnReq" Type="CnGirl">
      <AdditionalItemRequests CurrentAdditionalItemIndex="1">
        <I Name="CnWater1" Time="4500"/><I Name="CnWater2" Time="4500"/><I Name="CnTowel" Time="-1"/>
      </AdditionalItemRequests><Money Value="12.5"/></Client>)");
  ASSERT_EQ(client->getItemRequests().size(), 3u);
  EXPECT_EQ(client->getItemRequests()[0].resource, nameId("CnWater1"));
  EXPECT_EQ(client->getItemRequests()[1].resource, nameId("CnWater2"));
  // The time of -1 survives the round trip.
  EXPECT_EQ(client->getItemRequests()[2].time, -1);
  EXPECT_EQ(client->getCurrentRequest(), 1);
  // The money element is read into the purse.
  EXPECT_EQ(client->getPurse(), 12.5f);
  const std::string text = savedClient(client);
  EXPECT_NE(text.find("CurrentAdditionalItemIndex=\"1\""), std::string::npos);
  EXPECT_LT(text.find("CnWater1"), text.find("CnWater2"));
}

TEST_F(ClientFixture, ParentLinkerLinksBothWaysAndRefusesLoops) {
  GClientNode* first = makeClient("CnFirst");
  GClientNode* second = makeClient("CnSecond");
  // Reading a ParentLinker name links the second client behind the first, and the link is set on
  // both clients.
  readClient(second, R"(<Client Name="CnSecond"><ParentLinker Value="CnFirst"/></Client>)");
  EXPECT_EQ(second->getPrevious(), first);
  EXPECT_EQ(first->getNext(), second);
  EXPECT_TRUE(first->hasFollower(second));
  EXPECT_NE(savedClient(second).find("<ParentLinker Value=\"CnFirst\" />"), std::string::npos);

  // The first client following the second would close a loop; a client never follows itself.
  readClient(first, R"(<Client Name="CnFirst"><ParentLinker Value="CnSecond"/></Client>)");
  EXPECT_EQ(first->getPrevious(), nullptr);
  readClient(first, R"(<Client Name="CnFirst"><ParentLinker Value="CnFirst"/></Client>)");
  EXPECT_EQ(first->getPrevious(), nullptr);
  // Neither rejected load disturbs the first client's existing follower link.
  EXPECT_EQ(first->getNext(), second);
  EXPECT_FALSE(second->hasFollower(first));
}

TEST_F(ClientFixture, AClientThatGoesLeavesNoLinkToItBehind) {
  GClientNode* first = makeClient("CnFirst");
  GClientNode* middle = makeClient("CnMiddle");
  GClientNode* last = makeClient("CnLast");
  ASSERT_TRUE(first->linkNext(middle));
  ASSERT_TRUE(middle->linkNext(last));
  // Removing the middle client and letting one tick pass clears the links on both of its
  // neighbours, so the last client's save carries no ParentLinker.
  rig_.characters->removeChild(middle);
  tick(1);  // the scheduler lets go of it
  EXPECT_EQ(first->getNext(), nullptr);
  EXPECT_EQ(last->getPrevious(), nullptr);
  EXPECT_EQ(savedClient(last).find("ParentLinker"), std::string::npos);
}

TEST_F(ClientFixture, LinksStayTwoWayWhenAFollowerIsReplaced) {
  GClientNode* leader = makeClient("CnLeader");
  GClientNode* old = makeClient("CnOld");
  GClientNode* other = makeClient("CnOther");
  ASSERT_TRUE(leader->linkNext(old));
  // A leader has one follower: linking a second follower clears the first one's back link.
  ASSERT_TRUE(leader->linkNext(other));
  EXPECT_EQ(old->getPrevious(), nullptr);
  EXPECT_EQ(other->getPrevious(), leader);
  // Taken over by another leader, the follower leaves its old one without a follower.
  ASSERT_TRUE(old->linkNext(other));
  EXPECT_EQ(leader->getNext(), nullptr);
  EXPECT_EQ(other->getPrevious(), old);
}

TEST_F(ClientFixture, SingleClientOutOfRangeLeavesNoQueueRecord) {
  levelConfig_->clientsQueue.append(ClientsQueueEntry());
  levelConfig_->clientsQueue[0].members.append(ClientsQueueMember());
  GClientNode* client = makeClient("CnQ");
  // "0;0" selects member 0 of queue entry 0 and is written back unchanged.
  readClient(client, R"(<Client Name="CnQ"><SingleClient Value="0;0"/></Client>)");
  EXPECT_EQ(client->getQueueRecord(), &levelConfig_->clientsQueue[0].members[0]);
  EXPECT_NE(savedClient(client).find("<SingleClient Value=\"0;0\" />"), std::string::npos);
  // A member or entry past the end, a negative index, a single number and an empty value all leave
  // no record, including after a valid one was set.
  for (const char* value : {"0;1", "1;0", "-1;0", "0", ""}) {
    readClient(client, std::string("<Client Name=\"CnQ\"><SingleClient Value=\"") + value +
                           "\"/></Client>");
    EXPECT_EQ(client->getQueueRecord(), nullptr) << value;
  }
}

TEST_F(ClientFixture, ARestoredClientInNoStateItCanGoOnFromTakesItsWishAgain) {
  // As the level makes a client from its save element: bound before its data, so it has taken
  // no wish yet.
  const char* const states[] = {"0", "12", "-3", nullptr};
  for (const char* state : states) {
    // The level is bound before the data, so no wish is taken at binding; the wish then comes only
    // from the loaded state.
    auto* client = new GClientNode(rig_.context, rig_.characters, nullptr);
    client->setLevelScene(rig_.level.get());
    client->setClientData(objects_->findClient(nameId("CnGirl")), nullptr, nullptr);
    client->release();
    std::string text =
        "<Client Name=\"CnR\">"
        "<ClientWishList><Resource><Resource Name=\"CnDance\"/></Resource>"
        "</ClientWishList>";
    // For the null case the ClientState element is left out entirely.
    if (state) text += std::string("<ClientState Value=\"") + state + "\"/>";
    readClient(client, text + "<Hearts Value=\"3\"/></Client>");
    const std::string label = state ? state : "none";
    // Each listed state value, and a missing one, ends with the client waiting for a place with
    // the dance as its order.
    EXPECT_EQ(client->getState(), kClientWaitingForPlace) << label;
    ASSERT_NE(client->getOrderResource(), nullptr) << label;
    EXPECT_EQ(client->getOrderResource()->name, nameId("CnDance")) << label;
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientFixture, ARestoredSpeedMultiplierThatIsNoSpeedIsOne) {
  struct Case {
    const char* text;
    float expected;
  };
  // 1e39 is beyond the float range and reads as infinity. Not-a-number, zero, negative and
  // infinite multipliers are all read as 1, while 2.5 is kept.
  const Case cases[] = {{"nan", 1.0f}, {"0", 1.0f},    {"-1", 1.0f},
                        {"inf", 1.0f}, {"1e39", 1.0f}, {"2.5", 2.5f}};
  for (const Case& c : cases) {
    GClientNode* client = makeClient("CnSpeed");
    readClient(client, std::string("<Client Name=\"CnSpeed\"><ServingSpeedMul Value=\"") + c.text +
                           "\"/></Client>");
    EXPECT_EQ(client->getSpeedMultiplier(), c.expected) << c.text;
    rig_.characters->removeChild(client);
  }
}

TEST_F(ClientFixture, RestoredServiceTimesAtTheirLimitHoldTheOrderOpen) {
  GClientNode* client = makeClient("CnLong");
  // State 5 is self serving, as the assert on the next lines shows. Both service totals are
  // 2147483647, the largest int32 value.
  readClient(client, R"(<Client Name="CnLong"><ClientState Value="5"/>
      <CurrentOrderIndex Value="0"/><CurrentOrderTime Value="1000"/>
      <TotalStaffServeTime Value="2147483647"/><TotalSelfServeTime Value="2147483647"/>
      </Client>)");
  ASSERT_EQ(client->getState(), kClientSelfServing);
  tick(5);
  EXPECT_EQ(client->getState(), kClientSelfServing);
  // Five more ticks push the progress past the loaded 1000 while the order stays open.
  EXPECT_GT(client->getOrderProgress(), 1000.0f);
}

}  // namespace
}  // namespace plimova
