/*
 * Checks the tutorial's click actions by offering them single events and reading back whether each
 * event was held back, whether the action is done and its skip count. ClickWorld builds a small
 * level with named places, clients, controls and lists. The Send factories each wrap one event in
 * a function of the action and that world, and runCases replays a table of such steps on a fresh
 * world and a fresh action per case. TutorialOverClub instead runs a whole tutorial controller as
 * a pre-handler of a level, feeds it mouse events through the level, and reads the held client and
 * the shown hint after a tick.
 */
#include "game/tutorial/GTutorialClickActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/scene/IEventTarget.h"
#include "engine/widgets/ListNode.h"
#include "game/level/GEvent.h"
#include "tests/game/tutorial/TutorialTestRig.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::offer;

// Named nodes of every sort a click can land on: plain controls, a list, the shop's list,
// and clients standing at locations of a small level.
class ClickWorld {
 public:
  // Places go in before rig.bind() and clients and controls after it, the same order
  // TutorialOverClub keeps.
  ClickWorld() {
    rig.addGroups();
    pad = rig.addLocation("Pad", 100.0f, 100.0f);
    bar = rig.addLocation("Bar", 300.0f, 100.0f);
    // Empty never gets a client, so it stands for a place with nobody on it.
    empty = rig.addLocation("Empty", 500.0f, 100.0f);
    rig.bind();
    anna = rig.addClient("Anna", pad);
    bob = rig.addClient("Bob", bar);
    // Carl is added with no place, so a pick of him can never match a Locations filter.
    carl = rig.addClient("Carl", nullptr);
    ok = rig.add(rig.level, "OkButton");
    other = rig.add(rig.level, "OtherButton");
    // UpgradesList is the Name the ListItemPress cases look for; OtherList is the list that must
    // not count.
    list = rig.add<yvo::ListNode>(rig.level, "UpgradesList");
    otherList = rig.add<yvo::ListNode>(rig.level, "OtherList");
  }

  // The node pointers stay null until the constructor fills them; runCases builds a new world for
  // each case, so no state carries over.
  testing::LevelSceneRig rig;
  GLocationNode* pad = nullptr;
  GLocationNode* bar = nullptr;
  GLocationNode* empty = nullptr;
  GClientNode* anna = nullptr;
  GClientNode* bob = nullptr;
  GClientNode* carl = nullptr;
  yvo::ControlNode* ok = nullptr;
  yvo::ControlNode* other = nullptr;
  yvo::ListNode* list = nullptr;
  yvo::ListNode* otherList = nullptr;
};

using Send = std::function<bool(GTutorialAction&, ClickWorld&)>;

// MouseClick completes on any left press, so the position is arbitrary.
Send mouseDown() {
  return [](GTutorialAction& a, ClickWorld&) {
    return offer<yvo::CEventInputMouseLeftDown>(a, 10, 10);
  };
}
// Takes a member of type BaseNode*; the tables only ever pass nullptr, which sends a node click
// carrying no node.
Send clicked(yvo::BaseNode* ClickWorld::*node) {
  return [node](GTutorialAction& a, ClickWorld& w) {
    return offer<yvo::CEventNodeClicked>(a, node ? w.*node : nullptr);
  };
}
// A template, so one factory can take control, client and place members alike, each cast to the
// BaseNode* the event carries.
template <typename Node>
Send finished(Node* ClickWorld::*node) {
  return [node](GTutorialAction& a, ClickWorld& w) {
    return offer<yvo::CEventNodeClickFinishedNotify>(a, static_cast<yvo::BaseNode*>(w.*node));
  };
}
// Kept apart from finished() because a null member pointer leaves the template's Node type
// undeducible.
Send finishedNull() {
  return [](GTutorialAction& a, ClickWorld&) {
    return offer<yvo::CEventNodeClickFinishedNotify>(a, static_cast<yvo::BaseNode*>(nullptr));
  };
}
// The index is passed through unchecked, so cases can send negative or large items.
Send listItem(yvo::ListNode* ClickWorld::*list, int32_t item) {
  return [list, item](GTutorialAction& a, ClickWorld& w) {
    return offer<yvo::CEventListItemClicked>(a, w.*list, item);
  };
}
// The shop event carries only an index; the cases show that it counts as an item of the list named
// ItemsList.
Send shopItem(int32_t item) {
  return [item](GTutorialAction& a, ClickWorld&) { return offer<GEventShopItemClicked>(a, item); };
}
// The same client goes in as both client arguments of the event.
Send picked(GClientNode* ClickWorld::*client) {
  return [client](GTutorialAction& a, ClickWorld& w) {
    return offer<GEventClientPicked>(a, w.*client, w.*client, true);
  };
}
Send objectClicked(GLocationNode* ClickWorld::*location) {
  return [location](GTutorialAction& a, ClickWorld& w) {
    return offer<GEventObjectClicked>(a, static_cast<yvo::BaseNode*>(w.*location), false);
  };
}
// Unlike objectClicked(), this one sends the event's flag as true.
Send objectClickedNull() {
  return [](GTutorialAction& a, ClickWorld&) {
    return offer<GEventObjectClicked>(a, static_cast<yvo::BaseNode*>(nullptr), true);
  };
}

// consumed is the expected return of offer(): true when the action holds the event back, false
// when it lets it through.
struct Step {
  Send send;
  bool consumed;
};

// attributes is read as the action's XML attributes; done and skipCount are checked only after the
// last step.
struct Case {
  const char* label;
  std::string attributes;
  std::vector<Step> steps;
  bool done;
  int32_t skipCount;
};

// A failed ASSERT_TRUE returns from runCases itself, so a case whose action cannot be built also
// skips every later case in the table.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClickWorld world;
    auto action = testing::actionOf<GTutorialAction>(c.attributes);
    ASSERT_TRUE(action);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // A failure names the step's index, and SCOPED_TRACE adds the case's label.
      EXPECT_EQ(c.steps[i].send(*action, world), c.steps[i].consumed) << "step " << i;
    }
    EXPECT_EQ(action->isDone(), c.done);
    EXPECT_EQ(action->getSkipCount(), c.skipCount);
  }
}

// A case with no steps shows that SkipCount is read from the attributes and that nothing completes
// without an event; in the others the completing event is itself held back.
TEST(GTutorialClickActionsTest, MouseClickConsumesTheClickThatCompletesIt) {
  using W = ClickWorld;
  runCases({
      {"nothing yet", "Type=\"MouseClick\" SkipCount=\"3\"", {}, false, 3},
      {"mouse down", "Type=\"MouseClick\"", {{mouseDown(), true}}, true, 0},
      {"button", "Type=\"MouseClick\"", {{finished(&W::ok), true}}, true, 0},
      {"list item", "Type=\"MouseClick\"", {{listItem(&W::list, 2), true}}, true, 0},
      {"other events pass",
       "Type=\"MouseClick\"",
       {{clicked(nullptr), false}, {picked(&W::anna), false}, {shopItem(1), false}},
       false,
       0},
  });
}

// The names list uses "; " and holds a name ("Extra") that matches no node, which does not stop
// OkButton from matching. A node click with no node and a finished click on another control are
// held back, and only the finished click on OkButton passes and completes the action.
TEST(GTutorialClickActionsTest, ControlPressLetsOnlyTheNamedControlsThrough) {
  using W = ClickWorld;
  runCases({
      {"named press then click",
       "Type=\"ControlPress\" Names=\"OkButton; Extra\"",
       {{clicked(nullptr), true}, {finished(&W::other), true}, {finished(&W::ok), false}},
       true,
       0},
      {"list items are held back",
       "Type=\"ControlPress\" Names=\"UpgradesList\"",
       {{listItem(&W::list, 0), true}},
       false,
       0},
      {"without names every button click is held back and nothing completes",
       "Type=\"ControlPress\"",
       {{finished(&W::ok), true}, {finished(&W::other), true}, {finishedNull(), true}},
       false,
       0},
      {"a click without node is held back",
       "Type=\"ControlPress\" Names=\"OkButton\"",
       {{finishedNull(), true}},
       false,
       0},
      {"game events pass", "Type=\"ControlPress\"", {{picked(&W::anna), false}}, false, 0},
  });
}

// A plain node click on the named control passes but does not complete; completion needs the
// click-finished notification.
TEST(GTutorialClickActionsTest, ControlPressPassesANodeClickOnANamedControl) {
  ClickWorld world;
  auto action = testing::actionOf<GTutorialAction>("Type=\"ControlPress\" Names=\"OkButton\"");
  EXPECT_FALSE(offer<yvo::CEventNodeClicked>(*action, static_cast<yvo::BaseNode*>(world.ok)));
  EXPECT_TRUE(offer<yvo::CEventNodeClicked>(*action, static_cast<yvo::BaseNode*>(world.other)));
  EXPECT_FALSE(action->isDone());
}

// A completing item click passes while others are held back. With Items "1, -2;x3", item 2 is held
// back but -2 and 3 both complete the action. Shop items count only when Name is "ItemsList".
TEST(GTutorialClickActionsTest, ListItemPressCompletesOnAnAllowedItemOfItsList) {
  using W = ClickWorld;
  runCases({
      {"empty items: any item of the list",
       "Type=\"ListItemPress\" Name=\"UpgradesList\"",
       {{listItem(&W::otherList, 0), true}, {listItem(&W::list, 7), false}},
       true,
       0},
      {"listed items only",
       "Type=\"ListItemPress\" Name=\"UpgradesList\" Items=\"1, -2;x3\"",
       {{listItem(&W::list, 2), true}, {listItem(&W::list, -2), false}},
       true,
       0},
      {"third listed item",
       "Type=\"ListItemPress\" Name=\"UpgradesList\" Items=\"1, -2;x3\"",
       {{listItem(&W::list, 3), false}},
       true,
       0},
      {"buttons are held back",
       "Type=\"ListItemPress\" Name=\"UpgradesList\"",
       {{finished(&W::ok), true}, {clicked(nullptr), true}},
       false,
       0},
      {"shop items count for the shop's list",
       "Type=\"ListItemPress\" Name=\"ItemsList\" Items=\"4\"",
       {{shopItem(3), true}, {shopItem(4), false}},
       true,
       0},
      {"shop items do not count for another list",
       "Type=\"ListItemPress\" Name=\"UpgradesList\"",
       {{shopItem(0), true}},
       false,
       0},
  });
}

// Items are split at commas, semicolons and other non-digit characters such as the "x" in "x3".
// 2.9 becomes 2 and -0.5 becomes 0 (toward zero), and values beyond int32 clamp to INT32_MAX or
// INT32_MIN. Without a Name attribute the list name reads -1.
TEST(GTutorialClickActionsTest, ListItemPressReadsItemsAsTruncatedSaturatedNumbers) {
  struct Case {
    const char* items;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"1, -2;x3", {1, -2, 3}},
      {"2.9;-0.5", {2, 0}},
      {"99999999999", {INT32_MAX}},
      {"-99999999999", {INT32_MIN}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    auto action = testing::actionOf<GTutorialActionListItemPress>(
        std::string("Type=\"ListItemPress\" Items=\"") + c.items + "\"");
    ASSERT_TRUE(action);
    EXPECT_EQ(std::vector<int32_t>(action->getItems().begin(), action->getItems().end()),
              c.expected);
    EXPECT_EQ(action->getListName(), -1);
  }
}

// NamesSkipCount "2" gives an entry only for the first name. A pick of Anna takes that entry, so
// the skip count becomes 2, while Bob, the second name, has no entry and keeps SkipCount 7.
TEST(GTutorialClickActionsTest, ClientClickLetsTheNamedClientsAndPlacesThrough) {
  using W = ClickWorld;
  const std::string names =
      "Type=\"ClientClick\" SkipCount=\"7\" Names=\"Anna;Bob;Carl\" NamesSkipCount=\"2\"";
  runCases({
      {"another client is held back", names, {{picked(&W::carl), false}}, true, 7},
      {"a client not named is held back",
       "Type=\"ClientClick\" Names=\"Bob\"",
       {{picked(&W::anna), true}},
       false,
       0},
      {"the first name's entry decides the skip count",
       names,
       {{picked(&W::anna), false}},
       true,
       2},
      {"a name past the entries keeps the action's skip count",
       names,
       {{picked(&W::bob), false}},
       true,
       7},
      {"a client at a named location",
       "Type=\"ClientClick\" Locations=\"Bar\"",
       {{picked(&W::anna), true}, {picked(&W::bob), false}},
       true,
       0},
      {"done is never cleared: any later pick passes",
       "Type=\"ClientClick\" Names=\"Bob\"",
       {{picked(&W::bob), false}, {picked(&W::anna), false}},
       true,
       0},
      {"location clicks are always held back",
       "Type=\"ClientClick\" Names=\"Bob\" Locations=\"Bar\"",
       {{picked(&W::bob), false}, {objectClicked(&W::bar), true}, {objectClickedNull(), true}},
       true,
       0},
  });
}

// Click-finished events on clients and places are filtered but never complete a ClientClick, so
// done stays false in every case. Pad passes for Names="Anna" because Anna stands there. For
// Locations="Bar", both Bar and Bob, who stands on it, pass, while Anna is held back.
TEST(GTutorialClickActionsTest, ClientClickFiltersButtonClicksOnClientsAndPlaces) {
  using W = ClickWorld;
  runCases({
      {"a named client",
       "Type=\"ClientClick\" Names=\"Anna\"",
       {{finished(&W::anna), false}},
       false,
       0},
      {"another client",
       "Type=\"ClientClick\" Names=\"Anna\"",
       {{finished(&W::bob), true}},
       false,
       0},
      {"a place whose first client is named",
       "Type=\"ClientClick\" Names=\"Anna\"",
       {{finished(&W::pad), false}, {finished(&W::bar), true}},
       false,
       0},
      {"a named place",
       "Type=\"ClientClick\" Locations=\"Bar\"",
       {{finished(&W::bar), false}, {finished(&W::bob), false}, {finished(&W::anna), true}},
       false,
       0},
      {"an empty place not named",
       "Type=\"ClientClick\" Names=\"Anna\"",
       {{finished(&W::empty), true}},
       false,
       0},
      {"another node or none",
       "Type=\"ClientClick\" Names=\"OkButton\"",
       {{finished(&W::ok), true}, {finishedNull(), true}},
       false,
       0},
  });
}

// Each pick of a named client sets the skip count from that name's entry (Bob gives 4, Anna gives
// 1). A pick of Carl, who is not named, leaves 4 in place.
TEST(GTutorialClickActionsTest, ClientClickStaysCompleteWhenAnotherHasBeenPickedLater) {
  ClickWorld world;
  auto action = testing::actionOf<GTutorialActionClientClick>(
      "Type=\"ClientClick\" Names=\"Anna;Bob\" NamesSkipCount=\"1;4\"");
  EXPECT_FALSE(offer<GEventClientPicked>(*action, world.bob, world.bob, true));
  EXPECT_EQ(action->getSkipCount(), 4);
  // The change of the skip count stays; a later named pick changes it again.
  EXPECT_FALSE(offer<GEventClientPicked>(*action, world.carl, world.carl, true));
  EXPECT_EQ(action->getSkipCount(), 4);
  EXPECT_FALSE(offer<GEventClientPicked>(*action, world.anna, world.anna, true));
  EXPECT_EQ(action->getSkipCount(), 1);
  // A fresh action holds back a pick that carries no client.
  EXPECT_TRUE(offer<GEventClientPicked>(
      *testing::actionOf<GTutorialAction>("Type=\"ClientClick\" Names=\"Anna\""),
      static_cast<GClientNode*>(nullptr), static_cast<GClientNode*>(nullptr), false));
}

// done follows the most recent location click: Pad then Bar ends not done. A click without a node
// is held back only while the action is not done.
TEST(GTutorialClickActionsTest, LocationClickFollowsTheLastLocationClick) {
  using W = ClickWorld;
  runCases({
      {"named location",
       "Type=\"LocationClick\" Names=\"Pad\"",
       {{objectClicked(&W::pad), false}},
       true,
       0},
      {"a later click elsewhere clears the match",
       "Type=\"LocationClick\" Names=\"Pad\"",
       {{objectClicked(&W::pad), false}, {objectClicked(&W::bar), true}},
       false,
       0},
      {"without a node: held back until done",
       "Type=\"LocationClick\" Names=\"Pad\"",
       {{objectClickedNull(), true}, {objectClicked(&W::pad), false}, {objectClickedNull(), false}},
       true,
       0},
      {"no names: any location",
       "Type=\"LocationClick\"",
       {{objectClicked(&W::bar), false}},
       true,
       0},
      {"picks are held back", "Type=\"LocationClick\"", {{picked(&W::anna), true}}, false, 0},
      {"buttons pass only when named",
       "Type=\"LocationClick\" Names=\"OkButton\"",
       {{finished(&W::ok), false}, {finished(&W::other), true}, {finishedNull(), true}},
       false,
       0},
      {"no names: every button is held back",
       "Type=\"LocationClick\"",
       {{finished(&W::ok), true}},
       false,
       0},
  });
}

// A pick of a listed client arms the action, and a click on a listed destination while it is armed
// completes it. A pick of another client disarms the action and is held back, while a drop without
// a node disarms it and passes. With no names at all, any pick arms the action and any place
// completes it.
TEST(GTutorialClickActionsTest, TransferClientIsArmedByANamedPickAndDoneOnADestination) {
  using W = ClickWorld;
  const std::string transfer = "Type=\"TransferClient\" ClientNames=\"Anna\" DstLocations=\"Bar\"";
  runCases({
      {"a location click before any pick passes",
       transfer,
       {{objectClicked(&W::bar), false}},
       false,
       0},
      {"named pick then destination",
       transfer,
       {{picked(&W::anna), false},
        {objectClicked(&W::empty), true},
        {objectClicked(&W::bar), false}},
       true,
       0},
      {"a pick of another client disarms and is held back",
       transfer,
       {{picked(&W::anna), false}, {picked(&W::bob), true}, {objectClicked(&W::bar), false}},
       false,
       0},
      {"a drop without node disarms and passes",
       transfer,
       {{picked(&W::anna), false}, {objectClickedNull(), false}, {objectClicked(&W::bar), false}},
       false,
       0},
      {"no names: any client, any place",
       "Type=\"TransferClient\"",
       {{picked(&W::carl), false}, {objectClicked(&W::empty), false}},
       true,
       0},
  });
}

// A wrong destination is held back but leaves the action armed, so a later click on Bar could
// still complete it.
TEST(GTutorialClickActionsTest, TransferClientStaysArmedAfterAWrongDestination) {
  ClickWorld world;
  auto action = testing::actionOf<GTutorialActionTransferClient>(
      "Type=\"TransferClient\" ClientNames=\"Anna\" DstLocations=\"Bar\"");
  EXPECT_FALSE(offer<GEventClientPicked>(*action, world.anna, world.anna, true));
  EXPECT_TRUE(action->isArmed());
  EXPECT_TRUE(offer<GEventObjectClicked>(*action, static_cast<yvo::BaseNode*>(world.pad), false));
  EXPECT_TRUE(action->isArmed());
  EXPECT_FALSE(action->isDone());
}

// A tutorial of one hint with the given actions, run over a club the way the game-play scene
// runs it: listed before the level's own handlers. Anna waits at Pad and Bob at Bar (pads of
// 80 x 40, clients of 40 x 80 standing on their pad's corner); Empty has nobody.
class TutorialOverClub {
 public:
  // Pads are 80 x 40 at x 100, 300 and 500 with y 100, so Pad covers x 100..180. The bounds are
  // set before rig.bind().
  explicit TutorialOverClub(const std::string& actions) {
    rig.addGroups();
    pad = rig.addLocation("Pad", 100.0f, 100.0f);
    bar = rig.addLocation("Bar", 300.0f, 100.0f);
    empty = rig.addLocation("Empty", 500.0f, 100.0f);
    for (GLocationNode* place : {pad, bar, empty}) {
      place->setBounds(yvo::Vector3d(80.0f, 40.0f, 0.0f));
    }
    rig.bind();
    hero = rig.addHero();
    rig.level->setDragViaClick(false);
    rig.level->setDayClockStopped(true);
    anna = waitingAt("Anna", pad);
    bob = waitingAt("Bob", bar);
    // The second hint only marks that the first hint's actions are done: hint index 1 after a tick
    // means completion.
    controller = &stage.make("<Tutorial><Hint><Text Value=\"Go\"/><Actions>" + actions +
                                 "</Actions></Hint><Hint><Text Value=\"Done\"/></Hint></Tutorial>",
                             rig.level);
    // As a pre-handler, the controller sees each event before the level's own handlers and can
    // hold it back from them.
    rig.level->addPreHandler(controller);
    controller->restart();
  }
  // Runs before the members are destroyed, so the controller leaves the level while both the stage
  // and the rig still exist.
  ~TutorialOverClub() { rig.level->removePreHandler(controller); }

  testing::StandInClient* waitingAt(const char* name, GLocationNode* place) {
    testing::StandInClient* client = rig.addClient(name, place);
    client->setBounds(yvo::Vector3d(40.0f, 80.0f, 0.0f));
    // Standing on the pad's mount point, Anna covers the point (110, 120) and Bob covers (310,
    // 120).
    client->placeAtClientMountPoint(place);
    client->setClientState(kClientWaitingForPlace);
    return client;
  }
  // The mouse as the level's scene manager hands it on.
  template <typename Event>
  void mouse(int32_t x, int32_t y) {
    // adopt() takes the new event's reference, so the event is released when the pointer goes.
    auto event = yvo::RefPointer<Event>::adopt(new Event(x, y));
    // Children first, then the level, in the order the scene manager dispatches.
    rig.level->handle(yvo::kDispatchChildrenThenSelf, event.get());
  }
  void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    mouse<yvo::CEventInputMouseLeftDown>(fromX, fromY);
    mouse<yvo::CEventInputMouseMove>(toX, toY);
    mouse<yvo::CEventInputMouseLeftUp>(toX, toY);
  }
  // A click on a place finishes as the place tells its parents.
  void clickPlace(GLocationNode* place) {
    auto event = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(place));
    // Starts at the place and climbs to its parents, so the level and its pre-handler see the
    // click.
    place->sendToParent(yvo::kDispatchSelfThenParent, event.get());
  }
  // The hint the tutorial shows after its next tick.
  int32_t hintAfterTick() {
    // A 20 ms tick lets the controller move on from a completed hint.
    controller->update(20);
    return controller->getHintIndex();
  }

  testing::LevelSceneRig rig;
  testing::TutorialStage stage;
  GTutorialController* controller = nullptr;
  GLocationNode* pad = nullptr;
  GLocationNode* bar = nullptr;
  GLocationNode* empty = nullptr;
  GHeroNode* hero = nullptr;
  testing::StandInClient* anna = nullptr;
  testing::StandInClient* bob = nullptr;
};

TEST(GTutorialClickActionsTest, ClientClickInALevelHoldsBackOtherClientsAndEndsOnTheNamedOne) {
  TutorialOverClub club("<Action Type=\"ClientClick\" Names=\"Anna\"/>");
  // (310, 120) lies on Bob, so his pick is held back and the level holds nobody.
  club.mouse<yvo::CEventInputMouseLeftDown>(310, 120);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  EXPECT_EQ(club.hintAfterTick(), 0);
  // (110, 120) lies on Anna; her pick passes, the level holds her, and the action completes.
  club.mouse<yvo::CEventInputMouseLeftDown>(110, 120);
  EXPECT_EQ(club.rig.level->getHeldClient(), club.anna);
  EXPECT_EQ(club.hintAfterTick(), 1);
}

TEST(GTutorialClickActionsTest, LocationClickInALevelEndsOnAClickOnTheNamedPlace) {
  TutorialOverClub club("<Action Type=\"LocationClick\" Names=\"Empty\"/>");
  // Picks are held back while the hint waits for a place.
  club.mouse<yvo::CEventInputMouseLeftDown>(110, 120);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  EXPECT_EQ(club.hintAfterTick(), 0);
  // Completion comes from the click-finished notification on Empty, not from a mouse press.
  club.clickPlace(club.empty);
  EXPECT_EQ(club.hintAfterTick(), 1);
}

TEST(GTutorialClickActionsTest, TransferClientInALevelEndsWhenTheNamedClientReachesItsPlace) {
  TutorialOverClub club(
      "<Action Type=\"TransferClient\" ClientNames=\"Anna\" DstLocations=\"Empty\"/>");
  // Anna may go to both Bar and Empty, so the failed drop on Bar is the tutorial's doing.
  club.anna->wantedPlaces = {club.bar, club.empty};
  club.bob->wantedPlaces = {club.pad};
  // Bob is not the one: his pick is held back.
  club.mouse<yvo::CEventInputMouseLeftDown>(310, 120);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  // Anna is, but a drop on Bar (a swap with Bob) is held back: she stays in hand.
  club.drag(110, 120, 370, 110);
  EXPECT_EQ(club.rig.level->getHeldClient(), club.anna);
  EXPECT_EQ(club.anna->getLocation(), club.pad);
  EXPECT_EQ(club.bob->getLocation(), club.bar);
  EXPECT_EQ(club.hintAfterTick(), 0);
  // The move and release over Empty (x 500..580) finish the transfer that the earlier pick armed.
  club.mouse<yvo::CEventInputMouseMove>(520, 110);
  club.mouse<yvo::CEventInputMouseLeftUp>(520, 110);
  EXPECT_EQ(club.rig.level->getHeldClient(), nullptr);
  EXPECT_EQ(club.anna->getLocation(), club.empty);
  EXPECT_EQ(club.hintAfterTick(), 1);
}

}  // namespace
}  // namespace plimova
