/*
 * Exercises the level's pointer input through its scene's children-then-self dispatch. A waiting
 * client is picked by press or click, follows the pointer while previewing the pad under it, and
 * is dropped on a pad that serves it, swapped with another client, given a pad pair or put back.
 * In drag mode a release drops and a release elsewhere puts back; in click mode a finished click
 * drops and the right button puts back. A PickWatcher pre-handler records the pick and place-click
 * events the level posts to itself and can hold picks back. Further tests cover where the heroine
 * is sent, pausing, and following the mode held in the player's profile.
 */
#include <gtest/gtest.h>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/scene/CEventNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::levelName;
using testing::LevelSceneRig;
using testing::StandInClient;
using testing::StandInLocation;

// Input reaches a scene as its scene manager hands it on: the scene's send-to-children step,
// where the level filters it, then the scene itself.
template <typename Event>
bool deliverMouse(yvo::BaseNode* node, int32_t x, int32_t y) {
  // The reference pointer owns the new event. handle passes it to the children first, then the
  // node itself, and its result tells whether the level took it.
  auto event = yvo::RefPointer<Event>::adopt(new Event(x, y));
  return node->handle(yvo::kDispatchChildrenThenSelf, event.get());
}
bool sendMouseDown(yvo::BaseNode* node, int32_t x, int32_t y) {
  return deliverMouse<yvo::CEventInputMouseLeftDown>(node, x, y);
}
bool sendMouseMove(yvo::BaseNode* node, int32_t x, int32_t y) {
  return deliverMouse<yvo::CEventInputMouseMove>(node, x, y);
}
bool sendMouseUp(yvo::BaseNode* node, int32_t x, int32_t y) {
  return deliverMouse<yvo::CEventInputMouseLeftUp>(node, x, y);
}
bool sendRightDown(yvo::BaseNode* node, int32_t x, int32_t y) {
  return deliverMouse<yvo::CEventInputMouseRightDown>(node, x, y);
}

// A club with a queue place at (600, 100), pads A (100, 100) and B (300, 100) of 80 x 40, and
// the heroine. Clients are 40 x 80 boxes.
struct InputClub {
  // Only the queue place is moved, to (600, 100); the pads take their positions from addLocation.
  // The day clock is stopped so that only input changes the club.
  explicit InputClub(bool clickMode) {
    rig.addGroups();
    queue = rig.addQueuePlace();
    queue->setPosition(yvo::Vector3d(600.0f, 100.0f, 0.0f));
    padA = rig.addLocation("A", 100.0f, 100.0f);
    padB = rig.addLocation("B", 300.0f, 100.0f);
    for (StandInLocation* pad : {padA, padB}) pad->setBounds(yvo::Vector3d(80.0f, 40.0f, 0.0f));
    rig.bind();
    hero = rig.addHero();
    rig.level->setDragViaClick(clickMode);
    rig.level->setDayClockStopped(true);
  }
  // Puts a 40 x 80 client on the place's mount point in the waiting-for-place state, the state
  // these tests pick from.
  StandInClient* waitingAt(const char* name, GLocationNode* place) {
    StandInClient* client = rig.addClient(name, place);
    client->setBounds(yvo::Vector3d(40.0f, 80.0f, 0.0f));
    client->placeAtClientMountPoint(place);
    client->setClientState(kClientWaitingForPlace);
    return client;
  }
  const yvo::Array<StaffVisit>& visits() const { return hero->getVisits(); }

  LevelSceneRig rig;
  StandInLocation* queue = nullptr;
  StandInLocation* padA = nullptr;
  StandInLocation* padB = nullptr;
  GHeroNode* hero = nullptr;
};

// A press at (110, 120) lands on the client standing at (100, 100). It becomes held, stops taking
// hits, is disabled along with the characters group, and the click sound plays. A move of 3 by 2
// stays a click and leaves it in place; the release puts it back on pad A and sends the heroine to
// serve it.
TEST(LevelSceneInputDrag, ASmallMoveStaysAClickAndSendsTheHeroineToThePad) {
  InputClub club(false);
  ASSERT_NE(club.hero, nullptr);
  StandInClient* client = club.waitingAt("C", club.padA);
  EXPECT_TRUE(sendMouseDown(club.rig.level, 110, 120));
  ASSERT_EQ(club.rig.level->getHeldClient(), client);
  EXPECT_FALSE(client->canBeHit());
  EXPECT_FALSE(client->getEnabled());
  EXPECT_FALSE(club.rig.characters->getEnabled());
  EXPECT_EQ(club.rig.sounds.starts("ClientClick"), 1);

  sendMouseMove(club.rig.level, 113, 122);
  EXPECT_EQ(client->getPosition().x, 100.0f);
  EXPECT_EQ(client->getPosition().y, 100.0f);
  EXPECT_TRUE(sendMouseUp(club.rig.level, 113, 122));
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  EXPECT_EQ(client->getLocation(), club.padA);
  EXPECT_TRUE(client->canBeHit());
  EXPECT_TRUE(client->getEnabled());
  EXPECT_TRUE(club.rig.characters->getEnabled());
  ASSERT_EQ(club.visits().size(), 1u);
  EXPECT_EQ(club.visits()[0].location, club.padA);
  EXPECT_EQ(club.visits()[0].target, levelName("C"));
  EXPECT_EQ(club.visits()[0].action, kStaffActionServe);
}

// A move of 6 turns the press into a carry. The client sits at the pointer's x and 60 below its y,
// at depth 1000, with no preview over open floor and no pick point kept.
TEST(LevelSceneInputDrag, ALargerMoveCarriesTheClientAndAReleaseElsewherePutsItBack) {
  InputClub club(false);
  StandInClient* client = club.waitingAt("C", club.padA);
  sendMouseDown(club.rig.level, 110, 120);
  EXPECT_TRUE(sendMouseMove(club.rig.level, 116, 120));
  EXPECT_EQ(client->getPosition().x, 116.0f);
  EXPECT_EQ(client->getPosition().y, 180.0f);
  EXPECT_EQ(client->getPosition().z, 1000.0f);
  EXPECT_EQ(client->getPreviewLocation(), nullptr);
  EXPECT_EQ(club.rig.level->getPickPointX(), GGameLevelScene::kNoPickPoint);
  // Moved: releasing over empty floor puts it back without calling the heroine.
  sendMouseUp(club.rig.level, 500, 400);
  EXPECT_EQ(client->getLocation(), club.padA);
  EXPECT_EQ(client->getPosition().x, 100.0f);
  EXPECT_EQ(client->getPosition().y, 100.0f);
  EXPECT_TRUE(club.visits().empty());
}

// After layoutGroup the second client stands 25 right and 14 down from the first at (600, 100). A
// press on it holds the group's first client and makes the pressed one primary. Moving to (500,
// 300) puts the primary at (500, 360) and the first at (475, 346), the same offset back.
TEST(LevelSceneInputDrag, ThePrimaryClientOfAGroupStaysUnderThePointer) {
  InputClub club(false);
  StandInClient* first = club.waitingAt("C1", club.queue);
  StandInClient* second = club.rig.addClient("C2", nullptr);
  second->setBounds(yvo::Vector3d(40.0f, 80.0f, 0.0f));
  second->setClientState(kClientWaitingForPlace);
  ASSERT_TRUE(first->linkNext(second));
  first->layoutGroup();
  // The second client stands at (625, 114): press on it.
  sendMouseDown(club.rig.level, 650, 180);
  ASSERT_EQ(club.rig.level->getHeldClient(), first);
  EXPECT_EQ(club.rig.level->getPrimaryClient(), second);
  sendMouseMove(club.rig.level, 500, 300);
  EXPECT_EQ(first->getPosition().x, 475.0f);
  EXPECT_EQ(first->getPosition().y, 346.0f);
  EXPECT_EQ(second->getPosition().x, 500.0f);
  EXPECT_EQ(second->getPosition().y, 360.0f);
}

// In click mode the press alone picks the client and jumps it to the pointer, at (610, 180) and
// depth 1000. A right click anywhere returns it to the queue at (600, 100) without calling the
// heroine.
TEST(LevelSceneInputClick, TheFirstClickJumpsAndARightClickPutsBack) {
  InputClub club(true);
  StandInClient* client = club.waitingAt("C", club.queue);
  EXPECT_TRUE(sendMouseDown(club.rig.level, 610, 120));
  EXPECT_EQ(client->getPosition().x, 610.0f);
  EXPECT_EQ(client->getPosition().y, 180.0f);
  EXPECT_EQ(client->getPosition().z, 1000.0f);
  // A release does not drop in click mode.
  EXPECT_FALSE(sendMouseUp(club.rig.level, 610, 120));
  EXPECT_EQ(club.rig.level->getHeldClient(), client);
  sendRightDown(club.rig.level, 200, 300);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  EXPECT_EQ(client->getLocation(), club.queue);
  EXPECT_EQ(client->getPosition().x, 600.0f);
  EXPECT_EQ(client->getPosition().y, 100.0f);
  EXPECT_TRUE(club.visits().empty());
}

// The client wants pad B only, so a finished click on pad A leaves it in the queue and pad A
// empty; the place's click sound still plays.
TEST(LevelSceneInputClick, AClickOnAPadThatDoesNotServeTheClientPutsItBack) {
  InputClub club(true);
  StandInClient* client = club.waitingAt("C", club.queue);
  client->wantedPlaces.push_back(club.padB);
  sendMouseDown(club.rig.level, 610, 120);
  auto finished = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
      new yvo::CEventNodeClickFinishedNotify(club.padA));
  EXPECT_TRUE(club.rig.level->OnClickFinishedNotify(finished.get()));
  EXPECT_EQ(client->getLocation(), club.queue);
  EXPECT_EQ(club.padA->getClientCount(), 0);
  EXPECT_EQ(club.rig.sounds.starts("LocationClick"), 1);
}

TEST(LevelSceneInputDrop, ASingleClientTakesAPadThatServesIt) {
  // In both modes, moving over pad B, which the client wants, previews the client there and snaps
  // its x to the pad's 300. A release (drag mode) or a finished click (click mode) seats it,
  // empties the queue, gives the pad the client's colour 3 and makes the client hittable again.
  for (bool clickMode : {false, true}) {
    InputClub club(clickMode);
    StandInClient* client = club.waitingAt("C", club.queue);
    client->setColor(3);
    client->wantedPlaces.push_back(club.padB);
    sendMouseDown(club.rig.level, 610, 120);
    sendMouseMove(club.rig.level, 320, 120);
    // Over a pad that serves it the client previews its place there.
    EXPECT_EQ(client->getPreviewLocation(), club.padB) << clickMode;
    EXPECT_EQ(client->getPosition().x, 300.0f);
    if (clickMode) {
      auto finished = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
          new yvo::CEventNodeClickFinishedNotify(club.padB));
      club.rig.level->OnClickFinishedNotify(finished.get());
    } else {
      sendMouseUp(club.rig.level, 320, 120);
    }
    EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
    EXPECT_EQ(client->getLocation(), club.padB) << clickMode;
    EXPECT_EQ(club.queue->getClientCount(), 0);
    EXPECT_EQ(club.padB->getColor(), 3);
    EXPECT_TRUE(client->canBeHit());
  }
}

// Each client wants the other's pad, so dropping H on pad B swaps them. The pads take the colours
// of their new clients, both are locked on arrival but neither stays swap locked, and one swap
// money text of 10 is posted.
TEST(LevelSceneInputDrop, ASwapLocksBothPadsAndPaysTheBonus) {
  InputClub club(false);
  club.rig.config->swapBonus = 10.0f;
  StandInClient* held = club.waitingAt("H", club.padA);
  StandInClient* other = club.waitingAt("D", club.padB);
  held->setColor(1);
  other->setColor(2);
  held->wantedPlaces.push_back(club.padB);
  other->wantedPlaces.push_back(club.padA);
  sendMouseDown(club.rig.level, 110, 120);
  sendMouseMove(club.rig.level, 320, 120);
  sendMouseUp(club.rig.level, 320, 120);
  EXPECT_EQ(held->getLocation(), club.padB);
  EXPECT_EQ(other->getLocation(), club.padA);
  EXPECT_EQ(club.padB->getColor(), 1);
  EXPECT_EQ(club.padA->getColor(), 2);
  EXPECT_EQ(club.padA->lockedOnArrival.back(), true);
  EXPECT_EQ(club.padB->lockedOnArrival.back(), true);
  EXPECT_FALSE(club.padA->isSwapLocked());
  EXPECT_FALSE(club.padB->isSwapLocked());
  ASSERT_EQ(club.rig.manager.count(GEventMoneyText::kTypeId), 1);
  for (const auto& event : club.rig.manager.posted) {
    if (auto* text = yvo::kind_cast<GEventMoneyText>(event.get())) {
      EXPECT_EQ(text->amount, 10.0f);
      EXPECT_EQ(text->moneySlot, kMoneySwap);
      EXPECT_TRUE(text->text == yvo::WString(u"%Swap%"));
      EXPECT_EQ(text->position.x, 295.0f);
      EXPECT_EQ(text->position.y, -40.0f);
    }
  }
}

TEST(LevelSceneInputDrop, NoSwapWhenEitherClientDoesNotWantTheOtherPad) {
  // In run 0, H does not want pad B; in run 1, D does not want pad A. Either refusal leaves both
  // where they were and pays nothing.
  for (int32_t refusing = 0; refusing < 2; ++refusing) {
    InputClub club(false);
    StandInClient* held = club.waitingAt("H", club.padA);
    StandInClient* other = club.waitingAt("D", club.padB);
    if (refusing != 0) held->wantedPlaces.push_back(club.padB);
    if (refusing != 1) other->wantedPlaces.push_back(club.padA);
    sendMouseDown(club.rig.level, 110, 120);
    sendMouseMove(club.rig.level, 320, 120);
    sendMouseUp(club.rig.level, 320, 120);
    EXPECT_EQ(held->getLocation(), club.padA) << refusing;
    EXPECT_EQ(other->getLocation(), club.padB) << refusing;
    EXPECT_EQ(club.rig.manager.count(GEventMoneyText::kTypeId), 0);
  }
}

// Two pads side by side as a pair, and a group of the given size waiting in the queue.
struct PairClub : InputClub {
  // addPadPair joins A and B. The group's clients all want both pads and are linked in order, the
  // first placed in the queue.
  explicit PairClub(int32_t size) : InputClub(false) {
    rig.level->addPadPair(levelName("A"), levelName("B"));
    StandInClient* last = nullptr;
    for (int32_t i = 0; i < size; ++i) {
      const std::string name = "G" + std::to_string(i);
      StandInClient* client =
          i == 0 ? waitingAt(name.c_str(), queue) : rig.addClient(name.c_str(), nullptr);
      client->setBounds(yvo::Vector3d(40.0f, 80.0f, 0.0f));
      client->setClientState(kClientWaitingForPlace);
      client->wantedPlaces = {padA, padB};
      if (last) last->linkNext(client);
      last = client;
      group.push_back(client);
    }
    group[0]->layoutGroup();
  }
  std::vector<StandInClient*> group;
};

// The pair's rectangle reaches each pad's 80 x 40 bounds on every side: x from 100 - 80 = 20 to
// 300 + 80 = 380, and y from 100 - 40 = 60 to 100 + 40 = 140. At (290, 100) pad B is nearer, so
// the held client previews B and its partner A. The release seats them that way, unlinks the group
// and clears the previews.
TEST(LevelSceneInputDrop, APairTakesAPadPairTheHeldClientTheNearerPad) {
  PairClub club(2);
  const PadPair& pair = club.rig.level->getPadPairs()[0];
  EXPECT_EQ(pair.minX, 20.0f);
  EXPECT_EQ(pair.minY, 60.0f);
  EXPECT_EQ(pair.maxX, 380.0f);
  EXPECT_EQ(pair.maxY, 140.0f);
  sendMouseDown(club.rig.level, 610, 120);
  sendMouseMove(club.rig.level, 290, 100);
  EXPECT_EQ(club.rig.level->getCurrentPadPair(), 0);
  EXPECT_EQ(club.group[0]->getPreviewLocation(), club.padB);
  EXPECT_EQ(club.group[1]->getPreviewLocation(), club.padA);
  sendMouseUp(club.rig.level, 290, 100);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  EXPECT_EQ(club.group[0]->getLocation(), club.padB);
  EXPECT_EQ(club.group[1]->getLocation(), club.padA);
  EXPECT_EQ(club.group[0]->getNext(), nullptr);
  EXPECT_EQ(club.group[0]->getPreviewLocation(), nullptr);
  EXPECT_EQ(club.queue->getClientCount(), 0);
}

// At (150, 100) pad A is nearer and goes to the held client. Outside the rectangle the pair is
// cleared and the first client follows the pointer again, at 400 + 60 = 460.
TEST(LevelSceneInputDrop, APointNearTheFirstPadGivesItToTheFirstClient) {
  PairClub club(2);
  sendMouseDown(club.rig.level, 610, 120);
  sendMouseMove(club.rig.level, 150, 100);
  EXPECT_EQ(club.group[0]->getPreviewLocation(), club.padA);
  EXPECT_EQ(club.group[1]->getPreviewLocation(), club.padB);
  // Leaving the rectangle drops the pair; the group follows the pointer again.
  sendMouseMove(club.rig.level, 500, 400);
  EXPECT_EQ(club.rig.level->getCurrentPadPair(), -1);
  EXPECT_EQ(club.group[0]->getPreviewLocation(), nullptr);
  EXPECT_EQ(club.group[0]->getPosition().y, 460.0f);
}

// A group of three gets no pair and no previews, and the release leaves it in the queue.
TEST(LevelSceneInputDrop, AGroupOfThreeNeverTakesAPadPair) {
  PairClub club(3);
  sendMouseDown(club.rig.level, 610, 120);
  sendMouseMove(club.rig.level, 290, 100);
  EXPECT_EQ(club.rig.level->getCurrentPadPair(), -1);
  for (StandInClient* client : club.group) EXPECT_EQ(client->getPreviewLocation(), nullptr);
  sendMouseUp(club.rig.level, 290, 100);
  EXPECT_EQ(club.group[0]->getLocation(), club.queue);
  EXPECT_EQ(club.padA->getClientCount(), 0);
  EXPECT_EQ(club.padB->getClientCount(), 0);
}

// Listed before the level's own handlers, as a running tutorial is: notes each pick and click
// the level hands itself and, when told, holds it back.
class PickWatcher : public yvo::IEventTarget {
 public:
  // A pick is recorded and returns holdPicks, where true takes the event so the level never picks.
  // A place click is only recorded and passed on.
  bool onEvent(yvo::CEvent* event) override {
    if (auto* picked = yvo::kind_cast<GEventClientPicked>(event)) {
      picks.push_back({picked->client, picked->partner, picked->byClick});
      return holdPicks;
    }
    if (auto* clicked = yvo::kind_cast<GEventObjectClicked>(event)) {
      clicks.push_back({clicked->node, clicked->cancel});
      return false;
    }
    return false;
  }
  // One recorded pick: the client named, its partner, and whether a click made it.
  struct Pick {
    GClientNode* client;
    GClientNode* partner;
    bool byClick;
  };
  // One recorded place click: the node clicked, null when there is no place, and whether it
  // cancels.
  struct Click {
    yvo::BaseNode* node;
    bool cancel;
  };
  std::vector<Pick> picks;
  std::vector<Click> clicks;
  // When true, the watcher takes each pick so it never reaches the level's own handler.
  bool holdPicks = false;
};

struct WatchedClub : InputClub {
  // Registers the watcher as a pre-handler so it sees the level's events before the level's own
  // handlers; the destructor unregisters it.
  explicit WatchedClub(bool clickMode) : InputClub(clickMode) {
    rig.level->addPreHandler(&watcher);
  }
  ~WatchedClub() { rig.level->removePreHandler(&watcher); }
  // Sends the level the notice that a click on node finished, the path the click-mode drop and
  // place clicks take.
  bool finishClick(yvo::BaseNode* node) {
    auto finished = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(node));
    return rig.level->OnClickFinishedNotify(finished.get());
  }
  PickWatcher watcher;
};

TEST(LevelSceneInputEvents, APressOnAWaitingClientPostsItsPickWithTheGroupsFirstClient) {
  WatchedClub club(false);
  StandInClient* first = club.waitingAt("C1", club.queue);
  StandInClient* second = club.rig.addClient("C2", nullptr);
  second->setBounds(yvo::Vector3d(40.0f, 80.0f, 0.0f));
  second->setClientState(kClientWaitingForPlace);
  ASSERT_TRUE(first->linkNext(second));
  first->layoutGroup();
  // The second client stands at (625, 114).
  EXPECT_TRUE(sendMouseDown(club.rig.level, 650, 180));
  ASSERT_EQ(club.watcher.picks.size(), 1u);
  EXPECT_EQ(club.watcher.picks[0].client, second);
  EXPECT_EQ(club.watcher.picks[0].partner, first);
  EXPECT_FALSE(club.watcher.picks[0].byClick);
  EXPECT_EQ(club.rig.level->getHeldClient(), first);
  EXPECT_TRUE(club.watcher.clicks.empty());
}

TEST(LevelSceneInputEvents, APressOnAPlacePicksItsWaitingClient) {
  WatchedClub club(false);
  StandInClient* client = club.waitingAt("C", club.padA);
  // Over the pad's box, outside the client's.
  EXPECT_TRUE(sendMouseDown(club.rig.level, 170, 110));
  ASSERT_EQ(club.watcher.picks.size(), 1u);
  EXPECT_EQ(club.watcher.picks[0].client, client);
  EXPECT_EQ(club.watcher.picks[0].partner, client);
  EXPECT_FALSE(club.watcher.picks[0].byClick);
}

TEST(LevelSceneInputEvents, AHeldBackPickLeavesTheClientWhereItIs) {
  WatchedClub club(false);
  club.watcher.holdPicks = true;
  StandInClient* client = club.waitingAt("C", club.padA);
  // The press is the level's all the same: nothing under it gets it.
  EXPECT_TRUE(sendMouseDown(club.rig.level, 110, 120));
  ASSERT_EQ(club.watcher.picks.size(), 1u);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  EXPECT_TRUE(client->canBeHit());
  EXPECT_EQ(club.rig.sounds.starts("ClientClick"), 0);
  EXPECT_TRUE(club.finishClick(client));
  EXPECT_EQ(club.watcher.picks.size(), 2u);
  EXPECT_TRUE(club.visits().empty());
}

// A drop posts a click naming the pad, and a release over the floor posts one with no node and no
// cancel. In click mode a right click posts one with no node and cancel set, and returns false.
// With nothing held, neither a release nor a right click posts anything.
TEST(LevelSceneInputEvents, ReleasesAndRightClicksPostTheClickOnThePlace) {
  {
    WatchedClub club(false);
    StandInClient* client = club.waitingAt("C", club.queue);
    client->wantedPlaces.push_back(club.padB);
    sendMouseDown(club.rig.level, 610, 120);
    sendMouseMove(club.rig.level, 320, 120);
    EXPECT_TRUE(sendMouseUp(club.rig.level, 320, 120));
    ASSERT_EQ(club.watcher.clicks.size(), 1u);
    EXPECT_EQ(club.watcher.clicks[0].node, club.padB);
    EXPECT_FALSE(club.watcher.clicks[0].cancel);
    EXPECT_EQ(client->getLocation(), club.padB);
  }
  {
    WatchedClub club(false);
    club.waitingAt("C", club.queue);
    sendMouseDown(club.rig.level, 610, 120);
    sendMouseMove(club.rig.level, 500, 400);
    sendMouseUp(club.rig.level, 500, 400);
    ASSERT_EQ(club.watcher.clicks.size(), 1u);
    EXPECT_EQ(club.watcher.clicks[0].node, nullptr);
    EXPECT_FALSE(club.watcher.clicks[0].cancel);
    // Nobody held: a release posts nothing.
    sendMouseUp(club.rig.level, 500, 400);
    EXPECT_EQ(club.watcher.clicks.size(), 1u);
  }
  {
    WatchedClub club(true);
    StandInClient* client = club.waitingAt("C", club.queue);
    sendMouseDown(club.rig.level, 610, 120);
    EXPECT_TRUE(club.watcher.clicks.empty());
    EXPECT_FALSE(sendRightDown(club.rig.level, 200, 300));
    ASSERT_EQ(club.watcher.clicks.size(), 1u);
    EXPECT_EQ(club.watcher.clicks[0].node, nullptr);
    EXPECT_TRUE(club.watcher.clicks[0].cancel);
    EXPECT_EQ(client->getLocation(), club.queue);
    // Nobody held: a right click posts nothing.
    sendRightDown(club.rig.level, 200, 300);
    EXPECT_EQ(club.watcher.clicks.size(), 1u);
  }
}

// What a finished click on a client or a place posts, by what is held and what stands there.
TEST(LevelSceneInputEvents, ClicksOnControlsPostPicksAndPlaceClicks) {
  enum Clicked { kClient, kPlaceWithClient, kEmptyPlace, kPlaceWhileHeld, kClientWhileHeld };
  struct Row {
    Clicked clicked;
    bool picks;      // else a place click
    bool itsGroup;   // the partner is the group's first client, not the client itself
    bool placeNode;  // the click names the place, else no node
  };
  // A click on the linked client picks its group with the first client as partner, and a click on
  // the pad with a seated client picks that client alone. A click on an empty pad, or on any pad
  // while holding, posts a place click naming it; a click on a client while holding posts a place
  // click with no node. Every pick here is marked as made by click.
  const Row rows[] = {
      {kClient, true, true, false},
      {kPlaceWithClient, true, false, false},
      {kEmptyPlace, false, false, true},
      {kPlaceWhileHeld, false, false, true},
      {kClientWhileHeld, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.clicked);
    WatchedClub club(true);
    StandInClient* first = club.waitingAt("F", club.queue);
    StandInClient* linked = club.rig.addClient("L", nullptr);
    linked->setClientState(kClientWaitingForPlace);
    ASSERT_TRUE(first->linkNext(linked));
    StandInClient* seated = club.waitingAt("S", club.padA);
    seated->setClientState(kClientAtLocation);
    yvo::BaseNode* node = nullptr;
    switch (row.clicked) {
      case kClient:
        node = linked;
        break;
      case kPlaceWithClient:
        node = club.padA;
        break;
      case kEmptyPlace:
        node = club.padB;
        break;
      case kPlaceWhileHeld:
      case kClientWhileHeld:
        // The press in click mode holds the group's first client; its own pick is cleared so only
        // the finished click's events are counted.
        sendMouseDown(club.rig.level, 610, 120);
        ASSERT_EQ(club.rig.level->getHeldClient(), first);
        club.watcher.picks.clear();
        node = row.clicked == kPlaceWhileHeld ? static_cast<yvo::BaseNode*>(club.padB) : seated;
        break;
    }
    // Each row ends in one finished click on the chosen node.
    club.finishClick(node);
    if (row.picks) {
      ASSERT_EQ(club.watcher.picks.size(), 1u);
      EXPECT_TRUE(club.watcher.clicks.empty());
      const PickWatcher::Pick& pick = club.watcher.picks[0];
      EXPECT_EQ(pick.client, row.itsGroup ? static_cast<GClientNode*>(linked) : seated);
      EXPECT_EQ(pick.partner, row.itsGroup ? static_cast<GClientNode*>(first) : seated);
      EXPECT_TRUE(pick.byClick);
    } else {
      EXPECT_TRUE(club.watcher.picks.empty());
      ASSERT_EQ(club.watcher.clicks.size(), 1u);
      EXPECT_EQ(club.watcher.clicks[0].node, row.placeNode ? club.padB : nullptr);
      EXPECT_FALSE(club.watcher.clicks[0].cancel);
    }
  }
}

// With the heroine queued for pad A, then pad B, and nobody held, a right click removes the last
// visit and is not taken, returning false.
TEST(LevelSceneInputHeroine, RightClickWithNobodyHeldDropsTheLastVisit) {
  InputClub club(false);
  club.hero->queueLocation(club.padA, -1, kStaffActionItem);
  club.hero->queueLocation(club.padB, -1, kStaffActionItem);
  EXPECT_FALSE(sendRightDown(club.rig.level, 500, 400));
  ASSERT_EQ(club.visits().size(), 1u);
  EXPECT_EQ(club.visits()[0].location, club.padA);
}

// While paused, the level ignores the press, refuses the finished click, and keeps the heroine's
// two visits after a right click.
TEST(LevelSceneInputHeroine, AFrozenLevelTakesNoInput) {
  InputClub club(false);
  StandInClient* client = club.waitingAt("C", club.padA);
  club.rig.level->setPaused(1);
  sendMouseDown(club.rig.level, 110, 120);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  auto finished = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
      new yvo::CEventNodeClickFinishedNotify(club.padA));
  EXPECT_FALSE(club.rig.level->OnClickFinishedNotify(finished.get()));
  club.hero->queueLocation(club.padA, -1, kStaffActionItem);
  club.hero->queueLocation(club.padB, -1, kStaffActionItem);
  sendRightDown(club.rig.level, 500, 400);
  EXPECT_EQ(club.visits().size(), 2u);
  EXPECT_EQ(client->getLocation(), club.padA);
}

// What the heroine is sent to do at a pad, by what the pad offers.
TEST(LevelSceneInputHeroine, SendingTheHeroineChoosesTheActionInOrder) {
  enum Setup {
    kRecharge,
    kHeroItem,
    kLowStock,
    kClient,
    kLeavingClient,
    kGarbage,
    kCarried,
    kNothing
  };
  struct Row {
    Setup setup;
    bool sent;
    int32_t action;
    bool targetsClient;
  };
  // Each row gives the pad one thing to offer. A recharge state, or stock below its maximum, sends
  // her to recharge. Stock of the towel, which has itemType 1, a garbage slot, or an accepted item
  // she carries sends her with an item. A client at the pad sends her to serve; a leaving client,
  // or nothing at all, sends her nowhere.
  const Row rows[] = {
      {kRecharge, true, kStaffActionRecharge, false},
      {kHeroItem, true, kStaffActionItem, false},
      {kLowStock, true, kStaffActionRecharge, false},
      {kClient, true, kStaffActionServe, true},
      {kLeavingClient, false, 0, false},
      {kGarbage, true, kStaffActionItem, false},
      {kCarried, true, kStaffActionItem, false},
      {kNothing, false, 0, false},
  };
  for (const Row& row : rows) {
    InputClub club(false);
    StandInLocation* pad = club.padA;
    auto towel = yvo::RefPointer<ResourceConfig>::adopt(new ResourceConfig());
    towel->name = levelName("Towel");
    towel->itemType = 1;
    const_cast<ObjectConfigurations::Table<ResourceConfig>&>(club.rig.objects->getResources())
        .findOrInsert(towel->name, towel);
    LocationStockEntry stock;
    switch (row.setup) {
      case kRecharge:
        pad->setLocationState(kLocationNeedsRecharge);
        break;
      case kHeroItem:
        stock.resource = towel->name;
        pad->getStock().append(stock);
        break;
      case kLowStock:
        stock.resource = levelName("Water");
        // 2 of a maximum of 5 is low enough that the row expects a recharge visit.
        stock.maximumAmount = 5;
        stock.amount = 2.0f;
        pad->getStock().append(stock);
        break;
      case kClient:
      case kLeavingClient:
        club.waitingAt("C", pad)->setClientState(row.setup == kClient ? kClientAtLocation
                                                                      : kClientLeaving);
        break;
      case kGarbage:
        pad->acceptedItems.push_back(levelName("Garbage"));
        break;
      case kCarried:
        club.hero->getHands().clear();
        club.hero->getHands().append(levelName("Shake"));
        pad->acceptedItems.push_back(levelName("Shake"));
        break;
      case kNothing:
        break;
    }
    // sendHeroTo reports whether a visit was queued. A serve visit targets the client's name and
    // every other visit targets -1.
    EXPECT_EQ(club.rig.level->sendHeroTo(pad), row.sent) << row.setup;
    if (!row.sent) {
      EXPECT_TRUE(club.visits().empty()) << row.setup;
      continue;
    }
    ASSERT_EQ(club.visits().size(), 1u) << row.setup;
    EXPECT_EQ(club.visits()[0].location, pad);
    EXPECT_EQ(club.visits()[0].action, row.action) << row.setup;
    EXPECT_EQ(club.visits()[0].target, row.targetsClient ? levelName("C") : -1) << row.setup;
    if (row.targetsClient) {
      // The client at the pad called the heroine and now waits for her.
      EXPECT_EQ(club.rig.level->findClient(levelName("C"))->getState(), kClientWaitingForStaff);
    }
  }
}

// Without a heroine in the club, even a pad that accepts garbage gets no visit.
TEST(LevelSceneInputHeroine, NoHeroineNoVisit) {
  LevelSceneRig rig;
  rig.addGroups();
  auto* pad = rig.addLocation("A", 100.0f, 100.0f);
  rig.bind();
  pad->acceptedItems.push_back(levelName("Garbage"));
  EXPECT_FALSE(rig.level->sendHeroTo(pad));
}

// The carrying gestures of one mode, played the player's way over a club whose mode came from
// the profile: pick, carry over the pad, drop there; then a second client is picked, carried over
// the floor and put back. The other mode's drop and put-back are tried first and must do nothing.
void playCarryingGestures(InputClub& club, bool clickMode, StandInLocation* pad, const char* first,
                          const char* second) {
  SCOPED_TRACE(clickMode ? "click mode" : "drag mode");
  GGameLevelScene* level = club.rig.level;
  // A full click: a press and release over the place, then the finished-click notice sent from the
  // place up through its parents to the level.
  auto clickOn = [level](GLocationNode* place, int32_t x, int32_t y) {
    sendMouseDown(level, x, y);
    sendMouseUp(level, x, y);
    auto finished = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(place));
    place->sendToParent(yvo::kDispatchSelfThenParent, finished.get());
  };
  StandInClient* served = club.waitingAt(first, club.queue);
  served->wantedPlaces.push_back(pad);
  // 20 right of the pad's x, inside its box: 320 for pad B and 120 for pad A.
  const int32_t padX = static_cast<int32_t>(pad->getPosition().x) + 20;
  // Pick: a press (drag mode) or a click (click mode).
  sendMouseDown(level, 610, 120);
  if (clickMode) sendMouseUp(level, 610, 120);
  ASSERT_EQ(level->getHeldClient(), served);
  // Carry: she follows the pointer and previews pad B under it.
  sendMouseMove(level, 450, 300);
  // The carried client sits at the pointer's x and 60 below its y.
  EXPECT_EQ(served->getPosition().x, 450.0f);
  EXPECT_EQ(served->getPosition().y, 360.0f);
  sendMouseMove(level, padX, 120);
  EXPECT_EQ(served->getPreviewLocation(), pad);
  // Drop: a release over the pad (drag mode) or a click on it (click mode).
  if (clickMode) {
    sendMouseUp(level, padX, 120);
    EXPECT_EQ(level->getHeldClient(), served) << "a release does not drop in click mode";
    clickOn(pad, padX, 120);
  } else {
    sendRightDown(level, padX, 120);
    EXPECT_EQ(level->getHeldClient(), served) << "the right button does not cancel a drag";
    sendMouseUp(level, padX, 120);
  }
  EXPECT_EQ(level->getHeldClient(), nullptr);
  EXPECT_EQ(served->getLocation(), pad);

  // The second client takes the queue place the first has left.
  StandInClient* returned = club.waitingAt(second, club.queue);
  returned->wantedPlaces.push_back(pad);
  sendMouseDown(level, 610, 120);
  if (clickMode) sendMouseUp(level, 610, 120);
  ASSERT_EQ(level->getHeldClient(), returned);
  sendMouseMove(level, 500, 400);
  // Put back: a release over the floor (drag mode) or the right button (click mode).
  if (clickMode) {
    sendMouseUp(level, 500, 400);
    EXPECT_EQ(level->getHeldClient(), returned);
    sendRightDown(level, 500, 400);
  } else {
    sendMouseUp(level, 500, 400);
  }
  EXPECT_EQ(level->getHeldClient(), nullptr);
  EXPECT_EQ(returned->getLocation(), club.queue);
  // Put back means its own queue place again, at (600, 100), hittable, with no visit queued.
  EXPECT_EQ(returned->getPosition().x, 600.0f);
  EXPECT_EQ(returned->getPosition().y, 100.0f);
  EXPECT_TRUE(returned->canBeHit());
  EXPECT_TRUE(club.visits().empty());
}

// The level plays in the mode the player's profile holds, and follows a change made in Options
// in the middle of the day.
TEST(LevelSceneInputModes, TheLevelCarriesInTheProfilesModeAndFollowsAChange) {
  struct Row {
    const char* name;
    bool atStart;  // "DragViaClick" when the level starts
    bool changed;  // Options change it mid-level to the other value
  };
  const Row rows[] = {
      {"drag mode", false, false},
      {"click mode", true, false},
      {"drag, then click from Options", false, true},
      {"click, then drag from Options", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The level's own mode is the other one: only the profile can set it right.
    InputClub club(!row.atStart);
    auto player = yvo::RefPointer<yvo::CPropertyBag>::adopt(new yvo::CPropertyBag());
    player->addBool(yvo::String("DragViaClick"), row.atStart);
    // readDragViaClick takes the mode from the profile's DragViaClick value. Calling it again
    // after the value changes switches the mode mid-level, and the next round of gestures must
    // follow the new mode.
    club.rig.level->readDragViaClick(player.get());
    EXPECT_EQ(club.rig.level->isDragViaClick(), row.atStart);
    playCarryingGestures(club, row.atStart, club.padB, "A1", "A2");
    if (!row.changed) continue;
    player->setBool(yvo::String("DragViaClick"), !row.atStart);
    club.rig.level->readDragViaClick(player.get());
    EXPECT_EQ(club.rig.level->isDragViaClick(), !row.atStart);
    playCarryingGestures(club, !row.atStart, club.padA, "B1", "B2");
  }
}

// A null profile leaves the mode as it was, in both modes.
TEST(LevelSceneInputModes, WithoutAProfileTheModeStays) {
  for (bool clickMode : {false, true}) {
    InputClub club(clickMode);
    club.rig.level->readDragViaClick(nullptr);
    EXPECT_EQ(club.rig.level->isDragViaClick(), clickMode);
  }
}

// A client held in click mode when the player turns to drag mode would stay on the pointer
// with no gesture left to drop her: she goes back to her place, and the heroine stays put.
TEST(LevelSceneInputModes, AModeChangeWhileCarryingPutsTheClientBack) {
  for (bool clickMode : {false, true}) {
    SCOPED_TRACE(clickMode);
    InputClub club(clickMode);
    StandInClient* client = club.waitingAt("C", club.padA);
    sendMouseDown(club.rig.level, 110, 120);
    ASSERT_EQ(club.rig.level->getHeldClient(), client);
    // Switching mode while a client is held puts it back on pad A at x 100, makes it hittable,
    // re-enables the characters and sends the heroine nowhere.
    club.rig.level->setDragViaClick(!clickMode);
    EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
    EXPECT_EQ(client->getLocation(), club.padA);
    EXPECT_EQ(client->getPosition().x, 100.0f);
    EXPECT_TRUE(client->canBeHit());
    EXPECT_TRUE(club.rig.characters->getEnabled());
    EXPECT_TRUE(club.visits().empty());
  }
}

}  // namespace
}  // namespace plimova
