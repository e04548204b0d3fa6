#include "game/tutorial/GTutorialWaitActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/GEvent.h"
#include "tests/game/tutorial/TutorialTestRig.h"
#include "tests/support/LevelTesting.h"

namespace plimova {
namespace {

using testing::actionOf;
using testing::offer;

// Time is counted down by the elapsed values given to update. With Time="30", one update of 20
// leaves the action unfinished, and a second of 10 brings it to zero and completes it. A missing,
// zero or negative Time completes it before any update. A single update far larger than the time
// still completes it, and the remaining time then reads at or below zero.
TEST(GTutorialWaitActionsTest, TimedCompletesOnceItsTimeHasRun) {
  struct Case {
    const char* attributes;
    std::vector<uint32_t> updates;
    bool done;
  };
  const Case cases[] = {
      {"Type=\"Timed\"", {}, true},
      {"Type=\"Timed\" Time=\"0\"", {}, true},
      {"Type=\"Timed\" Time=\"-5\"", {}, true},
      {"Type=\"Timed\" Time=\"30\"", {}, false},
      {"Type=\"Timed\" Time=\"30\"", {20}, false},
      {"Type=\"Timed\" Time=\"30\"", {20, 10}, true},
      {"Type=\"Timed\" Time=\"30\"", {4000000000u}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto action = actionOf<GTutorialActionTimed>(c.attributes);
    ASSERT_TRUE(action);
    // The updates are applied in the listed order, and isDone is read only after the last one, so
    // a case checks the sum of its updates.
    for (uint32_t elapsed : c.updates) action->update(elapsed);
    EXPECT_EQ(action->isDone(), c.done);
    if (c.done) {
      EXPECT_LE(action->getRemainingMs(), 0);
    }
  }
}

// A level with a queue place and a pad, a client at each and one walking in.
class StateWorld {
 public:
  // Locations are added before bind and clients after it. Anna's place is the queue, Bob's is the
  // pad and Carl's is null, so Carl stands at no place.
  StateWorld() {
    rig.addGroups();
    queue = rig.addQueuePlace("Queue");
    pad = rig.addLocation("Pad", 100.0f, 100.0f);
    bar = rig.addLocation("Bar", 300.0f, 100.0f);
    rig.bind();
    anna = rig.addClient("Anna", queue);
    bob = rig.addClient("Bob", pad);
    carl = rig.addClient("Carl", nullptr);
    // The scanning cases below rely on these three states and on Bar's state, which each test sets
    // itself.
    anna->setClientState(kClientWaitingForPlace);
    bob->setClientState(kClientAtLocation);
    carl->setClientState(kClientInactive);
  }
  testing::LevelSceneRig rig;
  testing::StandInLocation* queue = nullptr;
  testing::StandInLocation* pad = nullptr;
  testing::StandInLocation* bar = nullptr;
  testing::StandInClient* anna = nullptr;
  testing::StandInClient* bob = nullptr;
  testing::StandInClient* carl = nullptr;
};

// Without Names, any client entering the wanted state completes the action. With Names, only a
// listed client does, and an event with a null client never matches. The row with Bob going to
// state 3 and then 4 shows that a later, different state does not undo completion.
TEST(GTutorialWaitActionsTest, ClientStateChangedWaitsForANamedClientToEnterTheState) {
  StateWorld w;
  struct Step {
    GClientNode* client;
    int32_t newState;
  };
  struct Case {
    const char* attributes;
    std::vector<Step> steps;
    bool done;
  };
  const Case cases[] = {
      {"Type=\"ClientStateChanged\" State=\"3\"", {{w.carl, 3}}, true},
      {"Type=\"ClientStateChanged\" State=\"3\"", {{w.carl, 2}}, false},
      {"Type=\"ClientStateChanged\" State=\"3\" Names=\"Bob\"", {{w.carl, 3}}, false},
      {"Type=\"ClientStateChanged\" State=\"3\" Names=\"Bob\"", {{w.carl, 3}, {w.bob, 3}}, true},
      {"Type=\"ClientStateChanged\" State=\"3\" Names=\"Bob\"", {{nullptr, 3}}, false},
      // Once complete it stays complete.
      {"Type=\"ClientStateChanged\" State=\"3\" Names=\"Bob\"", {{w.bob, 3}, {w.bob, 4}}, true},
      {"Type=\"ClientStateChanged\"", {{w.anna, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto action = actionOf<GTutorialActionClientStateChanged>(c.attributes);
    ASSERT_TRUE(action);
    for (const Step& s : c.steps) {
      // Each offer is expected to return false, so the action never claims the event, even when
      // the event completes it.
      EXPECT_FALSE(offer<GEventClientStateChanged>(*action, s.client, s.newState, 0));
    }
    EXPECT_EQ(action->isDone(), c.done);
  }
}

// CheckCurrent makes setTarget look at the level's current clients, so the action can be done
// before any event arrives. This only works with the exact text "true" ("True" is not taken), with
// at least one name, and with a non-null target. Bob in state 2 passes only in the row that meets
// all three.
TEST(GTutorialWaitActionsTest, ClientStateChangedChecksTheClientsOfTheLevelWhenAsked) {
  StateWorld w;
  struct Case {
    const char* attributes;
    bool withTarget;
    bool done;
  };
  const Case cases[] = {
      {"Names=\"Anna\" State=\"1\" CheckCurrent=\"true\"", true, true},   // at the queue
      {"Names=\"Bob\" State=\"2\" CheckCurrent=\"true\"", true, true},    // at the pad
      {"Names=\"Carl\" State=\"0\" CheckCurrent=\"true\"", true, false},  // at no place
      {"Names=\"Bob\" State=\"1\" CheckCurrent=\"true\"", true, false},
      {"State=\"2\" CheckCurrent=\"true\"", true, false},  // no names: never by the scan
      {"Names=\"Bob\" State=\"2\" CheckCurrent=\"True\"", true, false},
      {"Names=\"Bob\" State=\"2\"", true, false},
      {"Names=\"Bob\" State=\"2\" CheckCurrent=\"true\"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto action = actionOf<GTutorialActionClientStateChanged>(
        std::string("Type=\"ClientStateChanged\" ") + c.attributes);
    ASSERT_TRUE(action);
    // getTarget is checked to confirm that setTarget stores the level, or null, whatever the scan
    // finds.
    action->setTarget(c.withTarget ? w.rig.level : nullptr);
    EXPECT_EQ(action->getTarget(), c.withTarget ? w.rig.level : nullptr);
    EXPECT_EQ(action->isDone(), c.done);
  }
}

TEST(GTutorialWaitActionsTest, LocationStateChangedWaitsForANamedLocationInTheState) {
  StateWorld w;
  // Only Bar is given a state before the scans, so among the scan rows only the one naming Bar
  // expects completion.
  w.bar->setLocationState(kLocationNeedsRecharge);
  struct Case {
    const char* attributes;
    GLocationNode* location;
    int32_t newState;
    bool done;
  };
  // Names holds a semicolon-separated list, so "Pad;Bar" accepts an event from Pad. An event for a
  // location not in the list, an event with the wrong state, or an event with a null location
  // leaves the action unfinished.
  const Case cases[] = {
      {"State=\"3\"", w.pad, 3, true},
      {"State=\"3\" Names=\"Bar\"", w.pad, 3, false},
      {"State=\"3\" Names=\"Pad;Bar\"", w.pad, 3, true},
      {"State=\"3\" Names=\"Pad\"", w.pad, 2, false},
      {"State=\"3\" Names=\"Pad\"", nullptr, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    auto action = actionOf<GTutorialActionLocationStateChanged>(
        std::string("Type=\"LocationStateChanged\" ") + c.attributes);
    ASSERT_TRUE(action);
    // The event's last argument is 1 here, and 0 for the client events above.
    EXPECT_FALSE(offer<GEventLocationStateChanged>(*action, c.location, c.newState, 1));
    EXPECT_EQ(action->isDone(), c.done);
  }

  const Case scans[] = {
      {"State=\"3\" Names=\"Bar\" CheckCurrent=\"true\"", nullptr, 0, true},
      {"State=\"3\" Names=\"Pad\" CheckCurrent=\"true\"", nullptr, 0, false},
      {"State=\"3\" CheckCurrent=\"true\"", nullptr, 0, false},
      {"State=\"3\" Names=\"Bar\"", nullptr, 0, false},
  };
  for (const Case& c : scans) {
    SCOPED_TRACE(c.attributes);
    auto action = actionOf<GTutorialActionLocationStateChanged>(
        std::string("Type=\"LocationStateChanged\" ") + c.attributes);
    ASSERT_TRUE(action);
    // A null target never completes the action, even when CheckCurrent is set. The scan runs only
    // on the second setTarget, the one with the level.
    action->setTarget(nullptr);
    EXPECT_FALSE(action->isDone());
    action->setTarget(w.rig.level);
    EXPECT_EQ(action->isDone(), c.done);
  }
}

}  // namespace
}  // namespace plimova
