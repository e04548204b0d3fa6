/*
 * Checks how the level handles events. Picks made while another scene covers the level are
 * deferred until the return from a mini-game, and client state changes start the waves that refer
 * to that client. A request, or a change in what the heroine carries, refreshes client highlights
 * and tints, and a chosen service calls the heroine. CoveredClub and TriggerClub build the shared
 * setups. Each test then sends events straight to onEvent or calls serveAfterDrop, and reads the
 * deferred list, reference counts, sounds, wave countdowns and the heroine's queued visits.
 */
#include <gtest/gtest.h>

#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "game/level/GStaffNode.h"
#include "game/level/LocationConfig.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/LevelTesting.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::LevelSceneRig;
using testing::StandInClient;
using testing::StandInLocation;

// A scene of the kind the mini-games are, to come back from.
class StandInMiniGameScene : public yvo::SceneNode {
  YVO_TYPE(yvo::SceneNode, 1142)

 public:
  using yvo::SceneNode::SceneNode;
};

// A pad that starts its service by itself, a client standing on it and the heroine; the
// level lies under another scene of a real scene manager until `uncover`.
struct CoveredClub {
  // The pad activates by itself so a pick can start service there. The cover scene is made the
  // manager's current scene and the level is pointed at that manager, so the level is not on top.
  CoveredClub() {
    rig.addGroups();
    pad = rig.addLocation("Pad", 100.0f, 100.0f);
    rig.bind();
    auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
    config->autoActivation = true;
    pad->setLocationConfig(config.get());
    hero = rig.addHero();
    client = rig.addClient("C", pad);
    client->setClientState(kClientAtLocation);
    cover = scenes.scene("Cover", 0);
    scenes.manager->setScene(cover);
    rig.level->setSceneManager(scenes.manager.get(), rig.level);
    miniGame = yvo::RefPointer<StandInMiniGameScene>::adopt(
        new StandInMiniGameScene(rig.context, nullptr, nullptr));
  }
  // Points the level back at the rig's own manager before the scene rig goes, since the level
  // keeps the pointer it was given.
  ~CoveredClub() { rig.level->setSceneManager(&rig.manager, rig.level); }

  // The end of a transition from the scene back to the level.
  void returnFrom(yvo::SceneNode* from, bool forward) {
    // forward true marks a transition away; the tests expect only a backward end from the
    // mini-game to deliver a deferred pick.
    auto end = yvo::RefPointer<yvo::CEventNodeSceneTransitionEnd>::adopt(
        new yvo::CEventNodeSceneTransitionEnd(from, rig.level, forward));
    EXPECT_TRUE(rig.level->onEvent(end.get()));
  }
  const yvo::Array<StaffVisit>& visits() const { return hero->getVisits(); }

  // Outlives the level, which points at its manager while covered.
  yvo::testing::SceneRig scenes;
  // Declared after scenes, so it is destroyed first.
  LevelSceneRig rig;
  StandInLocation* pad = nullptr;
  GHeroNode* hero = nullptr;
  StandInClient* client = nullptr;
  yvo::SceneNode* cover = nullptr;
  yvo::RefPointer<StandInMiniGameScene> miniGame;
};

TEST(LevelSceneDeferredPicks, APickUnderAnotherSceneWaitsForTheReturnFromAMiniGame) {
  CoveredClub club;
  ASSERT_NE(club.hero, nullptr);
  // The count before the deferral, to show the list holds one extra reference and gives it back.
  const int32_t references = club.client->getRefCount();
  // While covered, serveAfterDrop queues the client instead of picking it: no click sound plays
  // and no visit is queued.
  club.rig.level->serveAfterDrop(club.pad, club.client);
  ASSERT_EQ(club.rig.level->getDeferredPicks().size(), 1u);
  EXPECT_EQ(club.rig.level->getDeferredPicks()[0].get(), club.client);
  EXPECT_EQ(club.client->getRefCount(), references + 1);
  EXPECT_EQ(club.rig.sounds.starts("ClientClick"), 0);
  EXPECT_EQ(club.visits().size(), 0u);

  // Neither a forward transition nor a return from an ordinary scene takes it.
  club.returnFrom(club.miniGame.get(), true);
  club.returnFrom(club.cover, false);
  EXPECT_EQ(club.rig.level->getDeferredPicks().size(), 1u);

  // The return from the mini-game takes the pick: the reference is released, the click plays and
  // the heroine is sent to serve C at the pad.
  club.returnFrom(club.miniGame.get(), false);
  EXPECT_TRUE(club.rig.level->getDeferredPicks().empty());
  EXPECT_EQ(club.client->getRefCount(), references);
  EXPECT_EQ(club.rig.sounds.starts("ClientClick"), 1);
  ASSERT_EQ(club.visits().size(), 1u);
  EXPECT_EQ(club.visits()[0].location, club.pad);
  EXPECT_EQ(club.visits()[0].target, levelName("C"));
  EXPECT_EQ(club.visits()[0].action, kStaffActionServe);
}

TEST(LevelSceneDeferredPicks, OnTopTheClientIsPickedAtOnce) {
  CoveredClub club;
  // Back on the rig's manager the level is on top, so the pick happens at once and nothing is
  // deferred.
  club.rig.level->setSceneManager(&club.rig.manager, club.rig.level);
  club.rig.level->serveAfterDrop(club.pad, club.client);
  EXPECT_TRUE(club.rig.level->getDeferredPicks().empty());
  EXPECT_EQ(club.rig.sounds.starts("ClientClick"), 1);
  EXPECT_EQ(club.visits().size(), 1u);
}

TEST(LevelSceneDeferredPicks, AClientThatMovedOnOrLeftIsDroppedUnpicked) {
  struct Row {
    const char* what;
    int32_t stateOnReturn;
    bool removed;
    bool picked;
  };
  // On return the client is picked only while at its pad or wanting an item. Being served, leaving
  // or being gone from the level drops it unpicked, and in every row the list ends empty.
  const Row rows[] = {
      {"still at its pad", kClientAtLocation, false, true},
      {"wants an item", kClientWantsItem, false, true},
      {"being served", kClientServedByStaff, false, false},
      {"leaving", kClientLeaving, false, false},
      {"gone from the level", kClientAtLocation, true, false},
  };
  for (const Row& row : rows) {
    CoveredClub club;
    club.rig.level->serveAfterDrop(club.pad, club.client);
    ASSERT_EQ(club.rig.level->getDeferredPicks().size(), 1u) << row.what;
    club.client->setClientState(row.stateOnReturn);
    if (row.removed) {
      // Removing it from the pad and from its parent takes it out of the level.
      club.pad->removeClient(club.client);
      club.client->setParent(nullptr);
    }
    club.returnFrom(club.miniGame.get(), false);
    EXPECT_TRUE(club.rig.level->getDeferredPicks().empty()) << row.what;
    EXPECT_EQ(club.rig.sounds.starts("ClientClick"), row.picked ? 1 : 0) << row.what;
  }
}

TEST(LevelSceneDeferredPicks, EachReturnTakesOnePickAndAResetDropsTheRest) {
  CoveredClub club;
  StandInClient* second = club.rig.addClient("D", club.pad);
  second->setClientState(kClientAtLocation);
  // With two deferred picks, one return takes the first queued and leaves the second;
  // resetLevel(true) then clears the rest.
  club.rig.level->serveAfterDrop(club.pad, club.client);
  club.rig.level->serveAfterDrop(club.pad, second);
  ASSERT_EQ(club.rig.level->getDeferredPicks().size(), 2u);
  club.returnFrom(club.miniGame.get(), false);
  ASSERT_EQ(club.rig.level->getDeferredPicks().size(), 1u);
  EXPECT_EQ(club.rig.level->getDeferredPicks()[0].get(), second);

  club.rig.level->resetLevel(true);
  EXPECT_TRUE(club.rig.level->getDeferredPicks().empty());
}

// Waves 1 (arrived, its client watched) and 2 (referring to client 1 with the given actions).
struct TriggerClub {
  // The watched client is made through wave 1 and marked as spawned and arrived, with the shake as
  // its order and the towel as its request. Wave 2 waits 300 and refers to client 1. An empty
  // action name adds no action to that list.
  TriggerClub(const char* startAction, const char* endAction) {
    rig.addGroups();
    rig.addQueuePlace();
    rig.bind();
    rig.config->levelTime = 1000;
    shake = yvo::RefPointer<ResourceConfig>::adopt(new ResourceConfig());
    shake->name = levelName("Shake");
    towel = yvo::RefPointer<ResourceConfig>::adopt(new ResourceConfig());
    towel->name = levelName("Towel");
    ClientsQueueEntry first;
    first.members.append(ClientsQueueMember());
    std::vector<StandInClient*> made;
    rig.addWave(first, &made);
    watched = made[0];
    watched->order = shake.get();
    watched->request = towel.get();
    ClientWave& arrived = rig.level->getWaves()[0];
    arrived.spawned = true;
    arrived.arrivedClients.append(watched);
    ClientsQueueEntry second;
    second.time = 300;
    second.members.append(ClientsQueueMember());
    second.referenceClients.append(1);
    if (*startAction) second.referenceStartActions.append(levelName(startAction));
    if (*endAction) second.referenceEndActions.append(levelName(endAction));
    rig.addWave(second);
  }
  bool changeState(int32_t newState, int32_t oldState) {
    auto event = yvo::RefPointer<GEventClientStateChanged>::adopt(
        new GEventClientStateChanged(watched, newState, oldState));
    return rig.level->onEvent(event.get());
  }
  // The trigger shows as wave 2's countdown being set to its time of 300.
  bool triggered() { return rig.level->getWaves()[1].countdown == 300; }

  LevelSceneRig rig;
  yvo::RefPointer<ResourceConfig> shake;
  yvo::RefPointer<ResourceConfig> towel;
  StandInClient* watched = nullptr;
};

TEST(LevelSceneHandlers, ClientStateChangesRunTheWaveTriggers) {
  struct Row {
    const char* what;
    int32_t newState;
    int32_t oldState;
    const char* startAction;
    const char* endAction;
    bool tutorial;
    bool triggered;
  };
  // A change from served by staff to wanting an item starts the request, and item pending to state
  // 0 ends it. Waiting for a place to being at a location starts the order. The wave triggers only
  // when the configured action names the client's resource for that step, and never while the
  // tutorial runs; onEvent reports every change as handled.
  const Row rows[] = {
      {"asks for an item: request starts", kClientWantsItem, kClientServedByStaff, "Towel", "",
       false, true},
      {"asks for an item: not its end", kClientWantsItem, kClientServedByStaff, "", "Towel", false,
       false},
      {"item handed over: request ends", 0, kClientItemPending, "", "Towel", false, true},
      {"item handed over: not its start", 0, kClientItemPending, "Towel", "", false, false},
      {"left the queue: order starts", kClientAtLocation, kClientWaitingForPlace, "Shake", "",
       false, true},
      {"left the queue: not the request", kClientAtLocation, kClientWaitingForPlace, "Towel", "",
       false, false},
      {"any other change", kClientServedByStaff, kClientAtLocation, "Shake", "", false, false},
      {"tutorial: request starts", kClientWantsItem, kClientServedByStaff, "Towel", "", true,
       false},
      {"tutorial: left the queue", kClientAtLocation, kClientWaitingForPlace, "Shake", "", true,
       false},
  };
  for (const Row& row : rows) {
    TriggerClub club(row.startAction, row.endAction);
    club.rig.level->setTutorialActive(row.tutorial);
    EXPECT_TRUE(club.changeState(row.newState, row.oldState)) << row.what;
    EXPECT_EQ(club.triggered(), row.triggered) << row.what;
  }
}

// Asking for an item highlights what the heroine holds, here the towel; a later unrelated state
// change adds no highlight.
TEST(LevelSceneHandlers, AnItemRequestHighlightsWhatTheHeroineCarries) {
  TriggerClub club("", "");
  GHeroNode* hero = club.rig.addHero();
  ASSERT_NE(hero, nullptr);
  hero->getHands().append(levelName("Towel"));
  club.watched->highlights.clear();
  club.changeState(kClientWantsItem, kClientServedByStaff);
  ASSERT_EQ(club.watched->highlights.size(), 1u);
  EXPECT_EQ(club.watched->highlights[0], std::vector<int32_t>{levelName("Towel")});
  // Only the request itself refreshes the highlight.
  club.changeState(kClientServedByStaff, kClientAtLocation);
  EXPECT_EQ(club.watched->highlights.size(), 1u);
}

// A client at the pad that has finished choosing calls the heroine to serve it, while one that
// arrived from the queue calls nobody. Leaving from any of three earlier states makes the
// neighbours leave once each.
TEST(LevelSceneHandlers, AChosenServiceCallsTheHeroineAndLeavingLeavesNeighbours) {
  LevelSceneRig rig;
  rig.addGroups();
  StandInLocation* pad = rig.addLocation("Pad", 100.0f, 100.0f);
  rig.bind();
  GHeroNode* hero = rig.addHero();
  ASSERT_NE(hero, nullptr);
  StandInClient* client = rig.addClient("C", pad);
  client->setClientState(kClientAtLocation);
  auto change = [&](int32_t newState, int32_t oldState) {
    auto event = yvo::RefPointer<GEventClientStateChanged>::adopt(
        new GEventClientStateChanged(client, newState, oldState));
    EXPECT_TRUE(rig.level->onEvent(event.get()));
  };
  // Entering the pad left the neighbours once already.
  client->neighbourLeaves = 0;
  // Coming to the pad from the queue is no choice made: nobody is called.
  change(kClientAtLocation, kClientWaitingForPlace);
  EXPECT_EQ(hero->getVisits().size(), 0u);
  change(kClientAtLocation, kClientChoosing);
  ASSERT_EQ(hero->getVisits().size(), 1u);
  EXPECT_EQ(hero->getVisits()[0].location, pad);
  EXPECT_EQ(hero->getVisits()[0].target, levelName("C"));
  EXPECT_EQ(hero->getVisits()[0].action, kStaffActionServe);
  EXPECT_EQ(client->neighbourLeaves, 0);

  for (int32_t old : {kClientAtLocation, kClientWaitingForPlace, kClientItemPending}) {
    change(kClientLeaving, old);
  }
  EXPECT_EQ(client->neighbourLeaves, 3);
}

// The heroine holds a drink and a towel. Only the client at a place with a location config gets
// one highlight and one tint of both items; clients at a bare place or at none get nothing.
TEST(LevelSceneHandlers, StaffItemChangesRefreshClientsAtConfiguredPlacesOnly) {
  LevelSceneRig rig;
  rig.addGroups();
  StandInLocation* configured = rig.addLocation("Bar", 100.0f, 100.0f);
  StandInLocation* bare = rig.addLocation("Bare", 300.0f, 100.0f);
  rig.bind();
  auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  configured->setLocationConfig(config.get());
  GHeroNode* hero = rig.addHero();
  ASSERT_NE(hero, nullptr);
  hero->getHands().append(levelName("Drink"));
  hero->getHands().append(levelName("Towel"));
  StandInClient* atBar = rig.addClient("A", configured);
  StandInClient* atBare = rig.addClient("B", bare);
  StandInClient* nowhere = rig.addClient("C", nullptr);
  // Only what the event refreshes counts.
  for (StandInClient* client : {atBar, atBare, nowhere}) {
    client->highlights.clear();
    client->tints.clear();
  }

  auto event = yvo::RefPointer<GEventStaffItemsChanged>::adopt(new GEventStaffItemsChanged());
  EXPECT_TRUE(rig.level->onEvent(event.get()));
  const std::vector<int32_t> carried = {levelName("Drink"), levelName("Towel")};
  ASSERT_EQ(atBar->highlights.size(), 1u);
  EXPECT_EQ(atBar->highlights[0], carried);
  ASSERT_EQ(atBar->tints.size(), 1u);
  EXPECT_EQ(atBar->tints[0], carried);
  for (StandInClient* skipped : {atBare, nowhere}) {
    EXPECT_TRUE(skipped->highlights.empty());
    EXPECT_TRUE(skipped->tints.empty());
  }
}

// With no heroine, the refresh still runs for the configured place, with an empty item list.
TEST(LevelSceneHandlers, StaffItemChangesWithoutAHeroineRefreshWithEmptyHands) {
  LevelSceneRig rig;
  rig.addGroups();
  StandInLocation* configured = rig.addLocation("Bar", 100.0f, 100.0f);
  rig.bind();
  auto config = yvo::RefPointer<LocationConfig>::adopt(new LocationConfig());
  configured->setLocationConfig(config.get());
  StandInClient* client = rig.addClient("A", configured);
  client->highlights.clear();
  client->tints.clear();
  auto event = yvo::RefPointer<GEventStaffItemsChanged>::adopt(new GEventStaffItemsChanged());
  EXPECT_TRUE(rig.level->onEvent(event.get()));
  ASSERT_EQ(client->highlights.size(), 1u);
  EXPECT_TRUE(client->highlights[0].empty());
  EXPECT_EQ(client->tints.size(), 1u);
}

}  // namespace
}  // namespace plimova
