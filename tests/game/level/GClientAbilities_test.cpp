/*
 * Tests the effects clients have on their neighbour once both stand on paired dance pads: speed
 * from street dancers, talkers that hold a neighbour's order, blockers, heart boosts from a
 * configured list and a sixth heart, plus the indicator calls each effect leaves on the affected
 * client's pad. The fixture loads inline object configurations, adds two pads of the kind in
 * padKind_, rebuilds the level's pad pairs and gives the level a scene scheduler that tick
 * advances in 20 ms steps. Clients are put down with enterLocation followed by placeOnDancePad,
 * and taking a client off with enterLocation(nullptr) must undo what it applied. A derived fixture
 * makes the pads another kind to check which effects need the dance floor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CScheduler.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientWishList.h"
#include "game/level/GClientNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::levelName;

// AbGirl serves AbSnack by itself over 100000 ms, so it stays self-serving for a whole test.
// AbTalker waits TalksWaitTime 3000 ms before talking to an AbGirl at 4 s per heart; 3000 / 20 ms
// per tick is the 150 ticks the talker tests count to. HipHop and Tecktonik carry nothing else
// here and are found by their kind names.
const char* const kAbilityObjects = R"(<ObjectConfigurations>
  <Resource><Name Value="AbDance"/></Resource>
  <Resource><Name Value="AbSnack"/></Resource>
  <Client><Name Value="AbGirl"/><SecondsPerHeartQueue Value="1000"/>
    <SecondsPerHeartScene Value="1000"/>
    <ResourceTimings><Resource Name="AbDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
      <Resource Name="AbSnack" ServedByStaffTime="0" ServedBySelfTime="100000"/></ResourceTimings>
  </Client>
  <Client><Name Value="AbTalker"/><SecondsPerHeartScene Value="1000"/>
    <ResourceTimings><Resource Name="AbDance" ServedByStaffTime="2000" ServedBySelfTime="5000"/>
    </ResourceTimings>
    <TalkActions TalksWaitTime="3000"><Client Client="AbGirl" SecondsPerHeart="4" Stop="1"/>
    </TalkActions></Client>
  <Client><Name Value="AbUrban"/><CanDiscardNeigbhoursAbilities Value="1"/>
    <SecondsPerHeartScene Value="1000"/></Client>
  <Client><Name Value="HipHop"/><SecondsPerHeartScene Value="1000"/></Client>
  <Client><Name Value="Tecktonik"/><SecondsPerHeartScene Value="1000"/></Client>
</ObjectConfigurations>)";

// The vectors hold a reference to each config and client for the test's life, since
// setLocationConfig and setClientData are handed raw pointers.
class ClientAbilityTest : public ::testing::Test {
 protected:
  // Objects load before the groups and pads are built, and both pads exist before bind and
  // rebuildPadPairs run. The scheduler is set on the level before any client is made, because talk
  // waits advance only through it.
  void SetUp() override {
    yvo::IXmlStreamReader* reader = yvo::testing::readerOnFirstElement(kAbilityObjects);
    rig_.objects->load(*reader);
    reader->release();
    rig_.addGroups();
    // Both pads lie at y 200, the first at x 100 and the second at x 300.
    padA_ = addPad("DancePad1", 100.0f);
    padB_ = addPad("DancePad2", 300.0f);
    rig_.bind();
    rig_.level->rebuildPadPairs();
    // adopt takes the single reference of the new scheduler, so scheduler_ alone owns it.
    scheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    rig_.level->setSceneScheduler(scheduler_.get());
    rig_.level->setSceneManager(&rig_.manager, rig_.level);
  }
  // The level's pointer is cleared before scheduler_ releases the scheduler with the fixture.
  void TearDown() override { rig_.level->setSceneScheduler(nullptr); }

  // Each pad gets its own config named after padKind_ rather than the pad node, so with the
  // default both pads count as DancePad1 and a fixture constructor can change the kind of every
  // pad at once. Both resources are offered so any client here finds its wish.
  testing::StandInLocation* addPad(const char* name, float x) {
    testing::StandInLocation* pad = rig_.addLocation(name, x, 200.0f);
    auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
    config->name = levelName(padKind_);
    for (const char* offered : {"AbDance", "AbSnack"}) {
      ProvidedResource provided;
      provided.resource = levelName(offered);
      config->providedResources.append(provided);
    }
    pad->setLocationConfig(config.get());
    configs_.push_back(config);
    return pad;
  }

  // The wish tree is three levels deep, a root holding one group holding a single item named wish;
  // keep_ retains the client so it survives leaving a pad.
  GClientNode* makeClient(const char* name, ClientConfig* config, const char* wish) {
    auto tree = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto group = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    auto item = yvo::RefPointer<ClientWishList>::adopt(new ClientWishList());
    item->name = levelName(wish);
    group->addChild(item);
    tree->addChild(group);
    GClientNode* client = rig_.add<GClientNode>(rig_.characters, name);
    client->setClientData(config, nullptr, tree.get());
    client->setLevelScene(rig_.level);
    keep_.push_back(yvo::RefPointer<GClientNode>::retain(client));
    return client;
  }
  // Looks the kind up in the loaded object configurations; the default wish AbDance is offered by
  // every pad.
  GClientNode* makeClient(const char* name, const char* kind, const char* wish = "AbDance") {
    return makeClient(name, rig_.objects->findClient(levelName(kind)), wish);
  }
  // A street dancer whose neighbours are served at the given speed.
  GClientNode* makeDancer(const char* name, float multiplier) {
    // Built in code rather than from the XML so each test can choose the multiplier; the name
    // StreetDancer is also the text of its indicator calls.
    auto config = yvo::RefPointer<ClientConfig>::adopt(new ClientConfig());
    config->name = levelName("StreetDancer");
    config->secondsPerHeartScene = 1000.0f;
    config->neigbhoursServMul = multiplier;
    dancerConfigs_.push_back(config);
    return makeClient(name, config.get(), "AbDance");
  }
  // Entering alone is not enough: the abilities tested here are applied through placeOnDancePad.
  void place(GClientNode* client, GLocationNode* pad) {
    client->enterLocation(pad);
    client->placeOnDancePad(pad);
  }
  // Each update is 20 ms, so 150 calls make the 3000 ms talk wait and 50 calls make one second.
  void tick(int32_t count) {
    for (int32_t i = 0; i < count; ++i) scheduler_->update(20);
  }

  const char* padKind_ = "DancePad1";
  testing::LevelSceneRig rig_;
  testing::StandInLocation* padA_ = nullptr;
  testing::StandInLocation* padB_ = nullptr;
  std::vector<yvo::RefPointer<LocationConfig>> configs_;
  std::vector<yvo::RefPointer<ClientConfig>> dancerConfigs_;
  std::vector<yvo::RefPointer<GClientNode>> keep_;
  yvo::RefPointer<yvo::CScheduler> scheduler_;
};

TEST_F(ClientAbilityTest, StreetDancersSpeedUpTheirNeighbourByTheLatestStrongest) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  EXPECT_EQ(girl->getServingSpeed(), 1.0f);
  GClientNode* slow = makeDancer("AbSlow", 1.5f);
  place(slow, padB_);
  EXPECT_EQ(girl->getServingSpeed(), 1.5f);
  GClientNode* fast = makeDancer("AbFast", 2.0f);
  place(fast, padB_);
  EXPECT_EQ(girl->getServingSpeed(), 2.0f);
  fast->enterLocation(nullptr);
  EXPECT_EQ(girl->getServingSpeed(), 1.5f);
  slow->enterLocation(nullptr);
  EXPECT_EQ(girl->getServingSpeed(), 1.0f);
}

// The order is reversed: a client placed after the dancer still takes its multiplier.
TEST_F(ClientAbilityTest, ADancerPlacedNextToAnotherTakesItsSpeedToo) {
  GClientNode* dancer = makeDancer("AbDancer", 1.5f);
  place(dancer, padB_);
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  EXPECT_EQ(girl->getServingSpeed(), 1.5f);
}

// 149 ticks are 2980 ms, short of the 3000 ms wait, and the 150th tick reaches it. The girl gets a
// talk rate of 4 from the talker's entry and goes on hold one tick later.
TEST_F(ClientAbilityTest, ATalkerStartsAfterItsWaitHoldsItsNeighbourAndStopsAtItsNextState) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  ASSERT_EQ(girl->getState(), kClientSelfServing);
  GClientNode* talker = makeClient("AbT", "AbTalker");
  place(talker, padB_);
  ASSERT_EQ(talker->getState(), kClientAtLocation);
  tick(149);
  EXPECT_FALSE(talker->isTalking());
  tick(1);
  EXPECT_TRUE(talker->isTalking());
  EXPECT_EQ(girl->getTalkers().size(), 1u);
  EXPECT_EQ(girl->getTalkRate(), 4.0f);
  tick(1);
  EXPECT_EQ(girl->getState(), kClientOrderOnHold);
  // Held, it loses a heart every 4 s.
  const float hearts = girl->getHearts();
  // 50 ticks are 1000 ms, so at one heart per 4 s the girl loses 0.25.
  tick(50);
  EXPECT_NEAR(girl->getHearts(), hearts - 0.25f, 1e-4f);
  // callWorker moves the talker to its next state, which ends the talk, empties the girl's talkers
  // and resets her rate at once; she resumes self-serving on the next tick.
  talker->callWorker(nullptr);
  EXPECT_FALSE(talker->isTalking());
  EXPECT_TRUE(girl->getTalkers().empty());
  EXPECT_EQ(girl->getTalkRate(), 0.0f);
  tick(1);
  EXPECT_EQ(girl->getState(), kClientSelfServing);
}

// AbUrban, placed beside the talker, becomes its one blocker. 200 ticks are 4000 ms, past the
// wait, yet no talk starts; after the blocker leaves a single tick is enough, so the time already
// waited is kept.
TEST_F(ClientAbilityTest, ABlockedTalkerWaitsForItsLastBlockerToLeave) {
  GClientNode* talker = makeClient("AbT", "AbTalker");
  place(talker, padB_);
  GClientNode* urban = makeClient("AbU", "AbUrban");
  place(urban, padA_);
  EXPECT_EQ(talker->getBlockers().size(), 1u);
  tick(200);
  EXPECT_FALSE(talker->isTalking());
  urban->enterLocation(nullptr);
  EXPECT_TRUE(talker->getBlockers().empty());
  tick(1);
  EXPECT_TRUE(talker->isTalking());
}

// HipHop gives AbGirl one heart with probability 1, and five rounds check that no draw misses. The
// girl is lowered by two hearts first to leave room for the gain, and both clients leave at the
// end of each round so the next round starts on empty pads.
TEST_F(ClientAbilityTest, APlaceBoostOfProbabilityOneAlwaysGivesItsHearts) {
  rig_.config->nextClientPlaceBoosts =
      yvo::RefPointer<NextClientPlaceBoostList>::adopt(new NextClientPlaceBoostList());
  NextClientPlaceBoost boost;
  boost.name1 = levelName("HipHop");
  boost.name2.append(levelName("AbGirl"));
  boost.hearts2 = 1.0f;
  boost.probability = 1.0f;
  rig_.config->nextClientPlaceBoosts->entries.append(boost);
  for (int32_t round = 0; round < 5; ++round) {
    GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
    girl->addHearts(-2.0f);
    place(girl, padA_);
    const float before = girl->getHearts();
    GClientNode* hipHop = makeClient("AbH", "HipHop");
    place(hipHop, padB_);
    EXPECT_EQ(girl->getHearts(), before + 1.0f) << round;
    girl->enterLocation(nullptr);
    hipHop->enterLocation(nullptr);
  }
}

// Only the neighbour of a Tecktonik gets the sixth heart; the Tecktonik itself keeps 5, and a
// client placed beside it later gets 6 too.
TEST_F(ClientAbilityTest, ATecktonikNeighbourOpensASixthHeart) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  EXPECT_EQ(girl->getHeartCapacity(), 5);
  GClientNode* tecktonik = makeClient("AbK", "Tecktonik");
  place(tecktonik, padB_);
  EXPECT_EQ(girl->getHeartCapacity(), 6);
  EXPECT_EQ(tecktonik->getHeartCapacity(), 5);
  // A client placed later next to the dancer opens its own.
  GClientNode* late = makeClient("AbL", "AbGirl", "AbSnack");
  place(late, padA_);
  EXPECT_EQ(late->getHeartCapacity(), 6);
}

// Place indicators show on the place of the client an ability acts on.

using IndicatorCalls = std::vector<std::string>;

// The indicator is shown once while any street dancer is beside the girl, not again for the second
// dancer, and hidden only when the last one leaves.
TEST_F(ClientAbilityTest, SpeedInfluencesShowStreetDancerWhileAnyIsLeft) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  GClientNode* slow = makeDancer("AbSlow", 1.5f);
  place(slow, padB_);
  GClientNode* fast = makeDancer("AbFast", 2.0f);
  place(fast, padB_);
  EXPECT_EQ(padA_->displayCalls, IndicatorCalls{"show StreetDancer"});
  fast->enterLocation(nullptr);
  EXPECT_EQ(padA_->displayCalls, IndicatorCalls{"show StreetDancer"});
  slow->enterLocation(nullptr);
  EXPECT_EQ(padA_->displayCalls, (IndicatorCalls{"show StreetDancer", "hide StreetDancer"}));
}

// Nothing shows before the 150th tick starts the talk; ending the talk through callWorker hides
// Waver at once.
TEST_F(ClientAbilityTest, TalkInfluencesShowWaverUntilTheTalkEnds) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  GClientNode* talker = makeClient("AbT", "AbTalker");
  place(talker, padB_);
  tick(149);
  EXPECT_TRUE(padA_->displayCalls.empty());
  tick(1);
  EXPECT_EQ(padA_->displayCalls, IndicatorCalls{"show Waver"});
  talker->callWorker(nullptr);
  EXPECT_EQ(padA_->displayCalls, (IndicatorCalls{"show Waver", "hide Waver"}));
  // The talker's own place shows nothing of it.
  EXPECT_TRUE(padB_->displayCalls.empty());
}

// Both heart links show the sender's kind name on the girl's pad: HipHop through the boost list
// and Tecktonik through its sixth heart. The pad's calls are cleared each round so each row is
// checked alone.
TEST_F(ClientAbilityTest, HeartLinksShowTheirSendersKindUntilTheSenderLeaves) {
  rig_.config->nextClientPlaceBoosts =
      yvo::RefPointer<NextClientPlaceBoostList>::adopt(new NextClientPlaceBoostList());
  NextClientPlaceBoost boost;
  boost.name1 = levelName("HipHop");
  boost.name2.append(levelName("AbGirl"));
  boost.hearts2 = 1.0f;
  boost.probability = 1.0f;
  rig_.config->nextClientPlaceBoosts->entries.append(boost);
  struct Row {
    const char* kind;
  };
  for (const Row& row : {Row{"HipHop"}, Row{"Tecktonik"}}) {
    padA_->displayCalls.clear();
    GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
    girl->addHearts(-2.0f);
    place(girl, padA_);
    GClientNode* sender = makeClient("AbS", row.kind);
    place(sender, padB_);
    const std::string kind = row.kind;
    EXPECT_EQ(padA_->displayCalls, IndicatorCalls{"show " + kind}) << kind;
    sender->enterLocation(nullptr);
    EXPECT_EQ(padA_->displayCalls, (IndicatorCalls{"show " + kind, "hide " + kind})) << kind;
    girl->enterLocation(nullptr);
  }
}

// With the Tecktonik placed first, the indicator still goes to the joining client's pad and not to
// the Tecktonik's.
TEST_F(ClientAbilityTest, AClientJoiningATecktonikShowsItAtItsOwnPlace) {
  GClientNode* tecktonik = makeClient("AbK", "Tecktonik");
  place(tecktonik, padB_);
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  EXPECT_EQ(padA_->displayCalls, IndicatorCalls{"show Tecktonik"});
  EXPECT_TRUE(padB_->displayCalls.empty());
}

// Leaving padA_ for padB_ records a hide of every indicator and then a remove on the old pad, and
// nothing on the new one.
TEST_F(ClientAbilityTest, TheOldPlaceHidesItsIndicatorsBeforeTheClientLeavesIt) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  girl->enterLocation(padB_);
  EXPECT_EQ(padA_->displayCalls, (IndicatorCalls{"hide all", "remove"}));
  EXPECT_TRUE(padB_->displayCalls.empty());
}

// Re-entering the same pad drops the dancer's effect though the dancer is still there: speed
// returns to 1.0 and the indicator is hidden.
TEST_F(ClientAbilityTest, EnteringTheSamePlaceAgainTakesDownTheIndicatorsItsListsHeld) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  GClientNode* dancer = makeDancer("AbD", 1.5f);
  place(dancer, padB_);
  ASSERT_EQ(girl->getServingSpeed(), 1.5f);
  // As when its next wish is served at the same place: the lists are emptied.
  girl->enterLocation(padA_);
  EXPECT_EQ(girl->getServingSpeed(), 1.0f);
  EXPECT_EQ(padA_->displayCalls, (IndicatorCalls{"show StreetDancer", "hide StreetDancer"}));
}

class ClientAbilityElsewhereTest : public ClientAbilityTest {
 protected:
  // The constructor runs before SetUp, so addPad already names every pad FitnessPlace1.
  ClientAbilityElsewhereTest() { padKind_ = "FitnessPlace1"; }
};

// Off the dance floor, a Tecktonik, an AbUrban and a street dancer beside the girl leave her
// capacity at 5, her blockers empty and her speed at 1.0.
TEST_F(ClientAbilityElsewhereTest, PlacingOffTheDanceFloorAppliesNoAbility) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  GClientNode* tecktonik = makeClient("AbK", "Tecktonik");
  place(tecktonik, padB_);
  GClientNode* urban = makeClient("AbU", "AbUrban");
  place(urban, padB_);
  GClientNode* dancer = makeDancer("AbD", 1.5f);
  place(dancer, padB_);
  EXPECT_EQ(girl->getHeartCapacity(), 5);
  EXPECT_TRUE(girl->getBlockers().empty());
  EXPECT_EQ(girl->getServingSpeed(), 1.0f);
}

// Talking does not need a dance pad: after 150 ticks, the 3000 ms wait, the talker holds the girl
// here as well.
TEST_F(ClientAbilityElsewhereTest, TalkingWorksAtAnyConfiguredPlace) {
  GClientNode* girl = makeClient("AbA", "AbGirl", "AbSnack");
  place(girl, padA_);
  GClientNode* talker = makeClient("AbT", "AbTalker");
  place(talker, padB_);
  tick(150);
  EXPECT_TRUE(talker->isTalking());
  EXPECT_EQ(girl->getTalkers().size(), 1u);
}

}  // namespace
}  // namespace plimova
