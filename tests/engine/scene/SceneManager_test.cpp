/*
 * Tests SceneManager. One group covers how setScene, pushScene, popToScene and showMessageBox link
 * scenes through below-links and attach them with their own schedulers registered on the device.
 * It also covers how each scene's navigation states end its transition records and how input is
 * held back while any record names the scene. A second group covers the posted-event queue:
 * flushEvents or the scheduler's tick delivers it in order, entries of destroyed receivers or
 * managers are dropped, and marked scenes are removed only when a flush ends. A SceneRig supplies
 * the manager, device and main scheduler, while logs and probe nodes record what each node hears,
 * how deliveries are ordered and in what order scenes are drawn.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/MessageBoxNode.h"
#include "tests/support/RecordingVideoDriver.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::EventRecorder;
using testing::nameId;
using testing::SceneRig;
using testing::statesOf;

// SceneEventLog keeps every type id from kActivated through kBoxResult, so the scene events it
// reports are those whose ids fall in that span.
constexpr int32_t kActivated = CEventNodeSceneActivated::kTypeId;
constexpr int32_t kTransition = CEventNodeSceneTransition::kTypeId;
constexpr int32_t kTransitionEnd = CEventNodeSceneTransitionEnd::kTypeId;
constexpr int32_t kTransitionBegin = CEventNodeSceneTransitionBegin::kTypeId;
constexpr int32_t kBoxResult = CEventNodeMessageBoxResult::kTypeId;
constexpr int32_t kStateBegin = CEventNodeStateBegin::kTypeId;
constexpr int32_t kStateComplete = CEventNodeStateComplete::kTypeId;
constexpr int32_t kMouseMove = CEventInputMouseMove::kTypeId;
constexpr int32_t kMouseDown = CEventInputMouseLeftDown::kTypeId;

// Keeps every event that reaches its own handling, with the fields of the scene events.
class SceneEventLog : public IEventTarget {
 public:
  // One recorded event; fields its kind does not carry keep their defaults: null scenes, false and
  // -1.
  struct Seen {
    int32_t typeId;
    SceneNode* from = nullptr;
    SceneNode* to = nullptr;
    bool forward = false;
    int32_t value = -1;  // the message box result, or the pointer's x
    int32_t y = -1;
  };

  // Returns false in every case, so logging as a pre-handler never marks an event handled.
  bool onEvent(CEvent* event) override {
    // Only the pointer and scene events; visual states of the controls are not of interest.
    const int32_t type = event->getTypeId();
    // Apart from the two pointer kinds, only type ids inside the kActivated to kBoxResult span are
    // kept; everything else is dropped unrecorded.
    if (type != kMouseMove && type != kMouseDown && (type < kActivated || type > kBoxResult)) {
      return false;
    }
    Seen seen{type};
    // kind_cast yields null for other kinds, so each block fills only the fields its own event
    // carries.
    if (auto* e = kind_cast<CEventNodeSceneTransition>(event)) {
      seen.from = e->fromScene;
      seen.to = e->toScene;
      seen.forward = e->forward;
    }
    if (auto* e = kind_cast<CEventNodeMessageBoxResult>(event)) seen.value = e->result;
    if (auto* e = kind_cast<CEventInputMouse>(event)) {
      seen.value = e->x;
      seen.y = e->y;
    }
    events.push_back(seen);
    return false;
  }
  // Type ids in arrival order, so a whole sequence can be compared at once.
  std::vector<int32_t> ids() const {
    std::vector<int32_t> result;
    for (const Seen& seen : events) result.push_back(seen.typeId);
    return result;
  }
  std::vector<Seen> of(int32_t typeId) const {
    std::vector<Seen> result;
    for (const Seen& seen : events) {
      if (seen.typeId == typeId) result.push_back(seen);
    }
    return result;
  }

  std::vector<Seen> events;
};

// The navigation states a scene was asked to play, in order.
std::vector<int32_t> navStates(const EventRecorder& recorder) {
  // Keeps only the four navigation states, ignoring any other state a watched node begins.
  std::vector<int32_t> played;
  for (int32_t state : statesOf(recorder, kStateBegin)) {
    if (state == SceneNode::stateNavTo() || state == SceneNode::stateNavFrom() ||
        state == SceneNode::stateNavBackTo() || state == SceneNode::stateNavBackFrom()) {
      played.push_back(state);
    }
  }
  return played;
}

// Dispatches to the manager itself and then to its children; the result tells whether a node
// handled the event.
bool sendInput(SceneManager& manager, CEvent* event) {
  return manager.sendToChildren(kDispatchSelfThenChildren, event);
}

bool mouseDown(SceneManager& manager) {
  // adopt takes the event's starting reference, so the event is released when down goes out of
  // scope.
  auto down = RefPointer<CEventInputMouseLeftDown>::adopt(new CEventInputMouseLeftDown(1, 1));
  return sendInput(manager, down.get());
}

class SceneManagerTest : public ::testing::Test {
 protected:
  // A deque keeps each log at a fixed address as more are added, which matters because the scene
  // holds a pointer to it as a pre-handler.
  SceneEventLog& log(SceneNode* scene) {
    logs_.emplace_back();
    scene->addPreHandler(&logs_.back());
    return logs_.back();
  }
  // A scene shown with setScene whose arrival has ended.
  SceneNode* shown(const char* name, uint32_t length = 50) {
    // Runs 20 past the state length so the arrival surely ends; e.g. the default 50 runs 70.
    SceneNode* scene = rig_.scene(name, length);
    EXPECT_TRUE(rig_.manager->setScene(scene));
    rig_.run(length + 20);
    EXPECT_FALSE(rig_.manager->isInTransition(scene));
    return scene;
  }
  // The chain bottom, middle, top with every transition ended.
  void stack(SceneNode*& a, SceneNode*& b, SceneNode*& c) {
    a = shown("A");
    b = rig_.scene("B");
    c = rig_.scene("C");
    // Each push is followed by 70 of time, and the final count check asserts that every record has
    // ended before a test goes on.
    ASSERT_TRUE(rig_.manager->pushScene(a, b, -1, -1, true));
    rig_.run(70);
    ASSERT_TRUE(rig_.manager->pushScene(b, c, -1, -1, true));
    rig_.run(70);
    ASSERT_EQ(rig_.manager->getTransitionCount(), 0u);
  }

  std::deque<SceneEventLog> logs_;
  // Declared after logs_, so the rig and its scenes are destroyed before the logs they point to.
  SceneRig rig_;
};

TEST_F(SceneManagerTest, IsANodeOfItsOwnKindThatTakesInputAndNodeEvents) {
  SceneManager& manager = *rig_.manager;
  // The manager reports type 22 and is also of kind 0, but not of kind 5.
  EXPECT_EQ(manager.getTypeId(), 22);
  EXPECT_TRUE(manager.isKindOf(22));
  EXPECT_TRUE(manager.isKindOf(0));
  EXPECT_FALSE(manager.isKindOf(5));
  EXPECT_EQ(manager.getClassName(), WString(u"SceneManager"));
  EXPECT_EQ(manager.getTypeName(), WString(u"SceneManager"));
  EXPECT_EQ(manager.getCategoryMask(), BaseNode::kCategoryMask | 0x2Cu);
  EXPECT_EQ(manager.getPeriod(), 0u);
  EXPECT_EQ(manager.asSceneManager(), &manager);

  // No properties of its own: nothing is written, even for changed base values.
  manager.setVisible(false);
  CPropertyBag bag;
  manager.getProperties(bag);
  EXPECT_EQ(bag.getCount(), 0u);

  // The clone keeps the manager's type id; adopt takes the clone's starting reference.
  auto copy = RefPointer<BaseNode>::adopt(manager.clone(nullptr, nullptr));
  EXPECT_EQ(copy->getTypeId(), 22);
}

TEST_F(SceneManagerTest, SetSceneAttachesTheSceneWithItsOwnSchedulerAndPlaysNavTo) {
  SceneNode* scene = rig_.scene("Menu");
  SceneEventLog& seen = log(scene);
  EventRecorder& states = rig_.watch(scene);
  ASSERT_TRUE(rig_.manager->setScene(scene));

  EXPECT_EQ(scene->getParent(), rig_.manager.get());
  EXPECT_EQ(scene->getSceneManager(), rig_.manager.get());
  EXPECT_EQ(scene->getChild(0)->getScene(), scene);
  EXPECT_EQ(rig_.manager->getTopScene(), scene);
  ASSERT_NE(scene->getSceneScheduler(), nullptr);
  EXPECT_EQ(rig_.manager->findSceneScheduler(scene), scene->getSceneScheduler());
  EXPECT_EQ(rig_.manager->getCurrentSceneScheduler(), scene->getSceneScheduler());
  // The device holds exactly one handler: the scene's scheduler, paired with 1000.
  ASSERT_EQ(rig_.device.handlers.size(), 1u);
  EXPECT_EQ(rig_.device.handlers[0].first, scene->getSceneScheduler());
  EXPECT_EQ(rig_.device.handlers[0].second, 1000);

  // Arrival order is activation, then the transition, then its beginning; the beginning names no
  // from-scene because nothing was shown before.
  EXPECT_EQ(seen.ids(), (std::vector<int32_t>{kActivated, kTransition, kTransitionBegin}));
  const auto begin = seen.of(kTransitionBegin);
  EXPECT_EQ(begin[0].from, nullptr);
  EXPECT_EQ(begin[0].to, scene);
  EXPECT_TRUE(begin[0].forward);
  EXPECT_EQ(statesOf(states, kStateBegin), std::vector<int32_t>{SceneNode::stateNavTo()});

  // While the arrival record exists, a press is not handled and the scene's log gets no press.
  EXPECT_TRUE(rig_.manager->isInTransition(scene));
  EXPECT_FALSE(mouseDown(*rig_.manager));
  // Running past the arrival state removes the record and focuses the scene, after which the next
  // press reaches it.
  rig_.run(60);
  EXPECT_FALSE(rig_.manager->isInTransition(scene));
  EXPECT_TRUE(scene->isFocused());
  const auto end = seen.of(kTransitionEnd);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0].to, scene);
  EXPECT_TRUE(end[0].forward);
  EXPECT_EQ(seen.of(kMouseDown).size(), 0u);
  mouseDown(*rig_.manager);
  EXPECT_EQ(seen.of(kMouseDown).size(), 1u);
}

TEST_F(SceneManagerTest, SetSceneToNullMarksEverySceneAndLeavesNoTopScene) {
  SceneNode* a = shown("A");
  SceneNode* b = rig_.scene("B");
  // B is pushed without a below scene, which adds one record without changing the top scene.
  ASSERT_TRUE(rig_.manager->pushScene(nullptr, b, -1, -1, true));
  SceneEventLog& seenA = log(a);
  CScheduler* schedulerA = a->getSceneScheduler();

  // Clearing also drops B's pending record, so no transition remains and no scene is on top.
  ASSERT_TRUE(rig_.manager->setScene(nullptr));
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
  EXPECT_EQ(rig_.manager->getTopScene(), nullptr);
  EXPECT_TRUE(rig_.manager->isMarkedForRemoval(a));
  EXPECT_TRUE(rig_.manager->isMarkedForRemoval(b));
  // Leaving scenes only hear that they go; they play nothing.
  EXPECT_EQ(seenA.ids(), (std::vector<int32_t>{kTransition, kTransitionBegin}));
  // events[1] is the begin event: it goes from A to nothing and counts as forward.
  EXPECT_EQ(seenA.events[1].from, a);
  EXPECT_EQ(seenA.events[1].to, nullptr);
  EXPECT_TRUE(seenA.events[1].forward);
  // With no top scene, a press is not handled.
  EXPECT_FALSE(mouseDown(*rig_.manager));

  // Still attached until the next flush ends.
  EXPECT_EQ(a->getParent(), rig_.manager.get());
  // Marked scenes are removed only at the end of a flush; then A's scheduler is unregistered and
  // no scheduler is found or current.
  rig_.manager->flushEvents(0);
  EXPECT_EQ(rig_.manager->getChildCount(), 0u);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_FALSE(rig_.device.isRegistered(schedulerA));
  EXPECT_EQ(rig_.manager->findSceneScheduler(a), nullptr);
  EXPECT_EQ(rig_.manager->getCurrentSceneScheduler(), nullptr);
  EXPECT_TRUE(rig_.device.handlers.empty());
}

TEST_F(SceneManagerTest, RefusedOperationsChangeNothing) {
  SceneNode* a = rig_.scene("A");
  ASSERT_TRUE(rig_.manager->setScene(a));
  SceneNode* b = rig_.scene("B");
  SceneNode* stranger = rig_.scene("Stranger");
  const uint32_t children = rig_.manager->getChildCount();

  // A is arriving, so every operation naming it as the scene to show or leave is refused.
  EXPECT_FALSE(rig_.manager->setScene(a));
  EXPECT_FALSE(rig_.manager->pushScene(nullptr, a, -1, -1, true));
  // A null scene to push is refused as well, whatever the scene below it.
  EXPECT_FALSE(rig_.manager->pushScene(b, nullptr, -1, -1, true));
  EXPECT_FALSE(rig_.manager->popToScene(a, b));
  EXPECT_EQ(rig_.manager->showMessageBox(a, nameId("Box"), {}, u"", u""), nullptr);

  // The refused calls leave no trace: same children, only A's record, A still on top and not
  // marked.
  EXPECT_EQ(rig_.manager->getChildCount(), children);
  EXPECT_EQ(rig_.manager->getTransitionCount(), 1u);
  EXPECT_EQ(rig_.manager->getTopScene(), a);
  EXPECT_FALSE(rig_.manager->isMarkedForRemoval(a));

  rig_.run(60);
  // A target that is not below the from-scene.
  EXPECT_FALSE(rig_.manager->popToScene(a, stranger));
  // A scene cannot be popped to itself, and a null scene at either end is refused.
  EXPECT_FALSE(rig_.manager->popToScene(a, a));
  EXPECT_FALSE(rig_.manager->popToScene(nullptr, a));
  EXPECT_FALSE(rig_.manager->popToScene(a, nullptr));
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
  EXPECT_EQ(rig_.manager->getTopScene(), a);
}

TEST_F(SceneManagerTest, PushedSceneAndTheSceneBelowStayInTransitionUntilBothStatesEnd) {
  SceneNode* a = shown("A");
  SceneNode* b = rig_.scene("B", 30);
  // A's leaving state lasts longer than B's arrival.
  a->getChild(0)->releaseStates();
  testing::giveTimedState(a->getChild(0), SceneNode::stateNavFrom(), 60);
  SceneEventLog& seenA = log(a);
  SceneEventLog& seenB = log(b);
  EventRecorder& statesA = rig_.watch(a);
  EventRecorder& statesB = rig_.watch(b);
  // The pointer position is set before the push so that the move event on arrival can be checked
  // against it.
  rig_.device.pointer().moveTo(7, 9);

  ASSERT_TRUE(rig_.manager->pushScene(a, b, -1, -1, true));
  EXPECT_EQ(b->getParent(), rig_.manager.get());
  EXPECT_EQ(rig_.manager->getChild(1), b);
  EXPECT_EQ(b->getSceneBelow(), a);
  EXPECT_EQ(rig_.manager->getTopScene(), b);
  // Two records: B arriving and A leaving.
  EXPECT_EQ(rig_.manager->getTransitionCount(), 2u);
  EXPECT_EQ(seenA.ids(), (std::vector<int32_t>{kTransition, kTransitionBegin}));
  EXPECT_EQ(seenB.ids(), (std::vector<int32_t>{kActivated, kTransition, kTransitionBegin}));
  EXPECT_EQ(navStates(statesA), std::vector<int32_t>{SceneNode::stateNavFrom()});
  EXPECT_EQ(navStates(statesB), std::vector<int32_t>{SceneNode::stateNavTo()});
  EXPECT_EQ(seenB.events[1].from, a);
  EXPECT_EQ(seenB.events[1].to, b);

  rig_.run(40);
  // B has arrived, but A is still leaving: one record is left and it names both.
  EXPECT_EQ(rig_.manager->getTransitionCount(), 1u);
  EXPECT_TRUE(rig_.manager->isInTransition(a));
  EXPECT_TRUE(rig_.manager->isInTransition(b));
  EXPECT_TRUE(b->isFocused());
  // On arrival the scene gets one move event at the pointer's current position, x 7 and y 9.
  const auto moves = seenB.of(kMouseMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].value, 7);
  EXPECT_EQ(moves[0].y, 9);
  ASSERT_EQ(seenB.of(kTransitionEnd).size(), 1u);
  EXPECT_EQ(seenB.of(kTransitionEnd)[0].from, a);
  // B has arrived and is focused, but the record naming A and B still holds input back: the press
  // is unhandled and B logs none.
  EXPECT_FALSE(mouseDown(*rig_.manager));
  EXPECT_EQ(seenB.of(kMouseDown).size(), 0u);

  // At 80, A's 60-long leaving has ended, so the last record closes; from then on presses reach B
  // and not A.
  rig_.run(40);
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
  ASSERT_EQ(seenA.of(kTransitionEnd).size(), 1u);
  EXPECT_EQ(seenA.of(kTransitionEnd)[0].to, b);
  EXPECT_TRUE(seenA.of(kTransitionEnd)[0].forward);
  mouseDown(*rig_.manager);
  EXPECT_EQ(seenB.of(kMouseDown).size(), 1u);
  EXPECT_EQ(seenA.of(kMouseDown).size(), 0u);
}

TEST_F(SceneManagerTest, NoPointerMeansNoMoveEventOnArrival) {
  // A zero-length state lets a single flush end the arrival; the pointer was never moved here, so
  // no move event follows.
  SceneNode* a = rig_.scene("A", 0);
  SceneEventLog& seen = log(a);
  ASSERT_TRUE(rig_.manager->setScene(a));
  rig_.manager->flushEvents(0);
  EXPECT_EQ(seen.of(kTransitionEnd).size(), 1u);
  EXPECT_EQ(seen.of(kMouseMove).size(), 0u);
}

TEST_F(SceneManagerTest, KeptBelowSceneIsHiddenAndPausedWithEverySceneUnderItOrLeftVisible) {
  const struct { bool keepVisible; } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keepVisible);
    SceneRig rig;
    // Zero-length states end inside the calls themselves, so no time needs to run before the
    // checks.
    SceneNode* a = rig.scene("A", 0);
    SceneNode* b = rig.scene("B", 0);
    SceneNode* c2 = rig.scene("C", 0);
    ASSERT_TRUE(rig.manager->setScene(a));
    ASSERT_TRUE(rig.manager->pushScene(a, b, -1, -1, true));
    a->setVisible(false);  // the further-down scene keeps whatever it has
    // With keepVisible false, B is hidden and both B's and A's schedulers are disabled; A's
    // visibility, set by hand, is left as it was. With true, everything stays visible and enabled.
    ASSERT_TRUE(rig.manager->pushScene(b, c2, -1, -1, c.keepVisible));
    EXPECT_EQ(rig.manager->getTransitionCount(), 0u);
    EXPECT_EQ(b->isVisible(), c.keepVisible);
    EXPECT_EQ(b->getSceneScheduler()->isEnabled(), c.keepVisible);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getSceneScheduler()->isEnabled(), c.keepVisible);
    EXPECT_TRUE(c2->isVisible());
  }
}

TEST_F(SceneManagerTest, PushWithoutBelowAppendsTheSceneAndKeepsTheTopScene) {
  SceneNode* a = shown("A");
  SceneNode* b = rig_.scene("B");
  // Without a below scene, B is appended as a child and gets its own record, but A stays on top.
  ASSERT_TRUE(rig_.manager->pushScene(nullptr, b, -1, -1, false));
  EXPECT_EQ(rig_.manager->getChildCount(), 2u);
  EXPECT_EQ(rig_.manager->getChild(1), b);
  EXPECT_EQ(b->getSceneBelow(), nullptr);
  EXPECT_EQ(rig_.manager->getTopScene(), a);
  EXPECT_EQ(rig_.manager->getTransitionCount(), 1u);

  // Into an empty manager it is the only child.
  SceneRig rig;
  SceneNode* only = rig.scene("Only");
  ASSERT_TRUE(rig.manager->pushScene(nullptr, only, -1, -1, false));
  EXPECT_EQ(rig.manager->getChildCount(), 1u);
  // Even as the only scene, a scene pushed with no below scene does not become the top.
  EXPECT_EQ(rig.manager->getTopScene(), nullptr);
}

TEST_F(SceneManagerTest, PushedSceneGoesRightAfterTheSceneBelowAndNotOntoItself) {
  SceneNode *a, *b, *c;
  stack(a, b, c);
  EXPECT_EQ(rig_.manager->getChild(0), a);
  EXPECT_EQ(rig_.manager->getChild(1), b);
  EXPECT_EQ(rig_.manager->getChild(2), c);

  // A scene already in the stack under the top cannot be laid over it again: its below-link
  // would point at itself through the chain.
  EXPECT_FALSE(rig_.manager->pushScene(c, c, -1, -1, true));
  EXPECT_FALSE(rig_.manager->pushScene(c, a, -1, -1, true));
  // After the refusals every below-link and record count is as before.
  EXPECT_EQ(c->getSceneBelow(), b);
  EXPECT_EQ(a->getSceneBelow(), nullptr);
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
}

TEST_F(SceneManagerTest, PushOverASceneStillArrivingStopsItsStateAndFinishesItsRecords) {
  SceneNode* a = shown("A");
  // B's 500-long arrival is still running at 20 when C is pushed over it.
  SceneNode* b = rig_.scene("B", 500);
  SceneNode* c = rig_.scene("C", 30);
  ASSERT_TRUE(rig_.manager->pushScene(a, b, -1, -1, true));
  rig_.run(20);
  ASSERT_TRUE(rig_.manager->isInTransition(b));
  // C is refused only for itself: pushing over B interrupts B's arrival and A's leaving.
  ASSERT_TRUE(rig_.manager->pushScene(b, c, -1, -1, true));
  // Pushing over B ends A's leaving record; the two records left are C's arrival and B's leaving,
  // which names C.
  EXPECT_FALSE(rig_.manager->isInTransition(a));
  EXPECT_EQ(rig_.manager->getTransitionCount(), 2u);
  EXPECT_EQ(rig_.manager->findTransition(b).toScene, c);
  // 520 outlasts every state started, so both records end with C on top.
  rig_.run(520);
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
  EXPECT_EQ(rig_.manager->getTopScene(), c);
}

TEST_F(SceneManagerTest, PopSkipsTheScenesBetweenAndRemovesTheLeavingSceneWhenItsStateEnds) {
  SceneNode *a, *b, *c;
  stack(a, b, c);
  // A is hidden and paused by hand so the pop can be seen to show and re-enable it.
  a->setVisible(false);
  a->getSceneScheduler()->setEnabled(false);
  SceneEventLog& seenA = log(a);
  SceneEventLog& seenB = log(b);
  SceneEventLog& seenC = log(c);
  EventRecorder& statesA = rig_.watch(a);
  EventRecorder& statesB = rig_.watch(b);
  EventRecorder& statesC = rig_.watch(c);

  // Popping from C to A marks B, which hears nothing and plays nothing. C's below-link now points
  // at A, and A is on top at once. C plays nav-back-from and A plays nav-back-to, and both events
  // count as backward.
  ASSERT_TRUE(rig_.manager->popToScene(c, a));
  EXPECT_TRUE(rig_.manager->isMarkedForRemoval(b));
  EXPECT_FALSE(rig_.manager->isMarkedForRemoval(c));
  EXPECT_EQ(c->getSceneBelow(), a);
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(a->getSceneScheduler()->isEnabled());
  EXPECT_EQ(rig_.manager->getTopScene(), a);
  EXPECT_TRUE(seenB.events.empty());
  EXPECT_EQ(seenC.ids(), (std::vector<int32_t>{kTransition, kTransitionBegin}));
  EXPECT_EQ(seenA.ids(), (std::vector<int32_t>{kTransition, kTransitionBegin}));
  EXPECT_EQ(navStates(statesC), std::vector<int32_t>{SceneNode::stateNavBackFrom()});
  EXPECT_EQ(navStates(statesA), std::vector<int32_t>{SceneNode::stateNavBackTo()});
  EXPECT_TRUE(navStates(statesB).empty());
  EXPECT_FALSE(seenC.events[0].forward);
  EXPECT_EQ(seenC.events[0].from, c);
  EXPECT_EQ(seenC.events[0].to, a);

  // B goes at the end of the next flush; C only once its leaving state has ended.
  rig_.run(10);
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(c->getParent(), rig_.manager.get());
  // After 70 in total, C's leaving state has ended: C is detached, one child is left, and the
  // device is back to one handler.
  rig_.run(60);
  EXPECT_EQ(c->getParent(), nullptr);
  EXPECT_EQ(rig_.manager->getChildCount(), 1u);
  ASSERT_EQ(seenC.of(kTransitionEnd).size(), 1u);
  EXPECT_FALSE(seenC.of(kTransitionEnd)[0].forward);
  ASSERT_EQ(seenA.of(kTransitionEnd).size(), 1u);
  EXPECT_TRUE(a->isFocused());
  EXPECT_EQ(rig_.device.handlers.size(), 1u);
}

TEST_F(SceneManagerTest, CompletionOfAnotherStateOrAnotherManagersSceneIsIgnored) {
  SceneNode* a = rig_.scene("A", 50);
  ASSERT_TRUE(rig_.manager->setScene(a));
  // A wrong state on the scene, the right state on a child, and a null node: none of them ends A's
  // arrival, and each call returns false.
  const struct {
    BaseNode* node;
    int32_t stateId;
  } cases[] = {{a, SceneNode::stateNavFrom()},
               {a->getChild(0), SceneNode::stateNavTo()},
               {nullptr, SceneNode::stateNavTo()}};
  for (const auto& c : cases) {
    auto complete =
        RefPointer<CEventNodeStateComplete>::adopt(new CEventNodeStateComplete(c.node, c.stateId));
    EXPECT_FALSE(rig_.manager->OnStateComplete(complete.get()));
    EXPECT_TRUE(rig_.manager->isInTransition(a));
  }
  SceneRig other;
  SceneNode* foreign = other.scene("Foreign", 0);
  // The foreign scene is bound to the other manager, so its completion is ignored here.
  foreign->setSceneManager(other.manager.get(), foreign);
  auto complete = RefPointer<CEventNodeStateComplete>::adopt(
      new CEventNodeStateComplete(foreign, SceneNode::stateNavTo()));
  EXPECT_FALSE(rig_.manager->OnStateComplete(complete.get()));
  auto arrived = RefPointer<CEventNodeStateComplete>::adopt(
      new CEventNodeStateComplete(a, SceneNode::stateNavTo()));
  // Only the scene's own nav-to completion ends the record, and even that returns false, so the
  // event is not consumed.
  EXPECT_FALSE(rig_.manager->OnStateComplete(arrived.get()));
  EXPECT_FALSE(rig_.manager->isInTransition(a));
}

// A collection holding one template "Box" of 40 x 20.
RefPointer<TemplateCollectionNode> boxTemplates() {
  // Each child node is created under the node above it and then released, dropping the creating
  // reference; OnLoaded runs once the tree is built.
  auto collection = RefPointer<TemplateCollectionNode>::adopt(
      new TemplateCollectionNode(NodeCreationContext(), nullptr, nullptr));
  auto* box = new ControlNode(NodeCreationContext(), collection.get(), nullptr);
  box->setName(nameId("Box"));
  box->setBounds(Vector3d(40.0f, 20.0f, 0.0f));
  auto* button = new BaseNode(NodeCreationContext(), box, nullptr);
  button->setName(nameId("Button"));
  button->release();
  box->release();
  collection->OnLoaded();
  return collection;
}

TEST_F(SceneManagerTest, MessageBoxIsCentredOverItsOwnerWhichHearsOnlyTheResult) {
  SceneNode* owner = shown("Owner");
  owner->setPosition(Vector3d(10.0f, 20.0f, -5.0f));
  owner->setBounds(Vector3d(200.0f, 100.0f, 0.0f));
  auto templates = boxTemplates();
  rig_.manager->setTemplateCollection(templates.get());
  SceneEventLog& seenOwner = log(owner);
  EventRecorder& ownerStates = rig_.watch(owner);

  Array<WString> buttons;
  buttons.append(u"Yes");
  buttons.append(u"No");
  MessageBoxNode* box =
      rig_.manager->showMessageBox(owner, nameId("Box"), buttons, u"Title", u"Body");
  ASSERT_NE(box, nullptr);
  // The returned box carries a single reference, held by the manager; the test retains its own
  // below.
  EXPECT_EQ(box->getRefCount(), 1);
  auto heldBox = RefPointer<MessageBoxNode>::retain(box);
  EXPECT_EQ(box->getParent(), rig_.manager.get());
  EXPECT_EQ(rig_.manager->getChild(1), box);
  EXPECT_EQ(box->getSceneBelow(), owner);
  EXPECT_EQ(rig_.manager->getTopScene(), box);
  // The box is centred on its owner: x = 10 + (200 - 40) / 2 = 90, y = 20 + (100 - 20) / 2 = 60,
  // and z is copied as -5.
  EXPECT_EQ(box->getPosition(), Vector3d(90.0f, 60.0f, -5.0f));
  EXPECT_EQ(box->getBounds(), Vector3d(40.0f, 20.0f, 0.0f));
  EXPECT_EQ(box->getTemplateName(), nameId("Box"));
  EXPECT_EQ(box->getTitleText(), WString(u"Title"));
  EXPECT_EQ(box->getBodyText(), WString(u"Body"));
  ASSERT_EQ(box->getButtonTexts().size(), 2u);
  // Activation built its content from the template.
  ASSERT_NE(box->getTemplateRoot(), nullptr);
  EXPECT_EQ(box->getTemplateRoot()->getChildCount(), 1u);
  ASSERT_NE(box->getSceneScheduler(), nullptr);
  EXPECT_TRUE(rig_.device.isRegistered(box->getSceneScheduler()));

  // One flush ends the box's arrival; the owner stays visible under it.
  rig_.manager->flushEvents(0);
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
  EXPECT_TRUE(box->isFocused());
  EXPECT_TRUE(owner->isVisible());

  box->setResult(1);
  // Going back with result 1 puts the owner on top at once with no record. After the flush the box
  // is detached and only heldBox's reference is left. The owner hears the result 1 and none of the
  // transition events or navigation states.
  ASSERT_TRUE(box->goBack(0, SceneNode::stateNavBackFrom(), SceneNode::stateNavBackTo()));
  EXPECT_EQ(rig_.manager->getTopScene(), owner);
  EXPECT_EQ(rig_.manager->getTransitionCount(), 0u);
  rig_.manager->flushEvents(0);
  EXPECT_EQ(box->getParent(), nullptr);
  EXPECT_EQ(heldBox->getRefCount(), 1);
  const auto results = seenOwner.of(kBoxResult);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].value, 1);
  for (int32_t id : {kTransition, kTransitionEnd, kTransitionBegin}) {
    EXPECT_EQ(seenOwner.of(id).size(), 0u) << id;
  }
  EXPECT_TRUE(navStates(ownerStates).empty());
}

TEST_F(SceneManagerTest, MessageBoxNeedsACollectionATemplateAndAnOwner) {
  SceneNode* owner = shown("Owner");
  // Refused with no collection, with a template name the collection lacks, and with no owner; no
  // child is added.
  EXPECT_EQ(rig_.manager->showMessageBox(owner, nameId("Box"), {}, u"", u""), nullptr);
  auto templates = boxTemplates();
  rig_.manager->setTemplateCollection(templates.get());
  EXPECT_EQ(rig_.manager->showMessageBox(owner, nameId("Missing"), {}, u"", u""), nullptr);
  EXPECT_EQ(rig_.manager->showMessageBox(nullptr, nameId("Box"), {}, u"", u""), nullptr);
  EXPECT_EQ(rig_.manager->getChildCount(), 1u);
  EXPECT_EQ(rig_.manager->getTopScene(), owner);
}

// Notes the order of delivery and posts more events from the handler of one of them.
class QueueProbe : public BaseNode {
 public:
  QueueProbe() : BaseNode(NodeCreationContext(), nullptr, nullptr) {}
  bool onEvent(CEvent* event) override {
    auto* value = kind_cast<CEventNodeMessageBoxResult>(event);
    if (!value) return false;
    order.push_back(value->result);
    if (value->result == 'A') {
      // Posting from inside the handler while 'A' is being delivered.
      for (int32_t posted : {'C', 'D'}) post(posted);
    }
    if (onDelivery) onDelivery(value->result);
    return true;
  }
  void post(int32_t value) {
    auto event =
        RefPointer<CEventNodeMessageBoxResult>::adopt(new CEventNodeMessageBoxResult(value));
    manager->postEvent(this, kDispatchSelf, event.get());
  }

  SceneManager* manager = nullptr;
  std::string order;
  std::function<void(int32_t)> onDelivery;
};

// Trace: A and B are queued. Delivering A posts C and then D, which are delivered before B, latest
// posted first, so the order reads "ADCB".
TEST_F(SceneManagerTest, QueueDeliversInPostingOrderAndHandlerPostsRightAfterTheHandler) {
  auto probe = RefPointer<QueueProbe>::adopt(new QueueProbe());
  probe->manager = rig_.manager.get();
  probe->post('A');
  probe->post('B');
  EXPECT_EQ(rig_.manager->getQueuedEventCount(), 2u);
  EXPECT_TRUE(rig_.manager->flushEvents(0));
  EXPECT_EQ(probe->order, "ADCB");
  EXPECT_EQ(rig_.manager->getQueuedEventCount(), 0u);

  // The scheduler's tick flushes too.
  probe->post('B');
  // A tick of the main scheduler also flushes the queue.
  rig_.main->update(0);
  EXPECT_EQ(probe->order, "ADCBB");
}

// A receiver that notes, in a log that outlives it, each event delivered to it and its end.
class DyingReceiver : public BaseNode {
 public:
  DyingReceiver(std::string* log, char label)
      : BaseNode(NodeCreationContext(), nullptr, nullptr), log_(log), label_(label) {}
  // Destruction is logged as "~" plus the label, in a log owned by the test.
  ~DyingReceiver() override { *log_ += std::string("~") + label_; }
  bool onEvent(CEvent* event) override {
    if (!kind_cast<CEventNodeMessageBoxResult>(event)) return false;
    *log_ += label_;
    if (onDelivery) onDelivery();
    return true;
  }
  void postTo(SceneManager& manager) {
    auto event = RefPointer<CEventNodeMessageBoxResult>::adopt(new CEventNodeMessageBoxResult(0));
    manager.postEvent(this, kDispatchSelf, event.get());
  }

  std::function<void()> onDelivery;

 private:
  std::string* log_;
  char label_;
};

TEST_F(SceneManagerTest, ADestroyedReceiverTakesItsQueuedEventsAlong) {
  std::string log;
  auto kept = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'K'));
  auto dying = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'D'));
  kept->postTo(*rig_.manager);
  dying->postTo(*rig_.manager);
  kept->postTo(*rig_.manager);
  dying->postTo(*rig_.manager);
  EXPECT_EQ(dying->getQueuedEventCount(), 2u);
  EXPECT_EQ(kept->getQueuedEventCount(), 2u);

  // Dropping the last reference destroys D at once ("~D") and removes both of its entries, so only
  // K's two entries remain and are delivered as "KK".
  dying = RefPointer<DyingReceiver>();
  EXPECT_EQ(rig_.manager->getQueuedEventCount(), 2u);
  rig_.manager->flushEvents(0);
  EXPECT_EQ(log, "~DKK");
  EXPECT_EQ(kept->getQueuedEventCount(), 0u);
}

// A handler that destroys a receiver whose entry comes later in the same flush, or one
// posted during the flush, or the receiver whose event is being delivered.
TEST_F(SceneManagerTest, AReceiverDestroyedDuringAFlushMissesItsLaterEvents) {
  const struct {
    const char* what;
    bool postDuringFlush;
    const char* expected;
  } rows[] = {
      {"entry already waiting", false, "A~BC"},
      {"entry posted by the handler", true, "A~BC"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string log;
    auto a = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'A'));
    auto b = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'B'));
    auto c = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'C'));
    SceneManager& manager = *rig_.manager;
    // A's handler drops the last reference to B, logging "~B" before C is delivered; in the second
    // row B's entry is posted first and is dropped just the same.
    a->onDelivery = [&] {
      if (row.postDuringFlush) b->postTo(manager);
      b = RefPointer<DyingReceiver>();
    };
    a->postTo(manager);
    if (!row.postDuringFlush) b->postTo(manager);
    c->postTo(manager);
    manager.flushEvents(0);
    EXPECT_EQ(log, row.expected);
    EXPECT_EQ(manager.getQueuedEventCount(), 0u);
  }

  // The receiver being served goes away in its own handler: its next entry is dropped.
  std::string log;
  auto self = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'S'));
  DyingReceiver* raw = self.get();
  // The only reference is dropped inside the receiver's own handler; raw stays usable for posting
  // because self is reset only then.
  raw->onDelivery = [&] { self = RefPointer<DyingReceiver>(); };
  raw->postTo(*rig_.manager);
  raw->postTo(*rig_.manager);
  rig_.manager->flushEvents(0);
  EXPECT_EQ(log, "S~S");
  EXPECT_EQ(rig_.manager->getQueuedEventCount(), 0u);
}

TEST_F(SceneManagerTest, AReceiverQueuedInTwoManagersLeavesBothQueues) {
  std::string log;
  SceneRig other;
  auto dying = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'D'));
  dying->postTo(*rig_.manager);
  dying->postTo(*other.manager);
  // Destroying the receiver empties its entries from both managers before either flushes; only
  // "~D" is logged.
  dying = RefPointer<DyingReceiver>();
  EXPECT_EQ(rig_.manager->getQueuedEventCount(), 0u);
  EXPECT_EQ(other.manager->getQueuedEventCount(), 0u);
  rig_.manager->flushEvents(0);
  other.manager->flushEvents(0);
  EXPECT_EQ(log, "~D");
}

TEST_F(SceneManagerTest, ADestroyedManagerForgetsItsReceiversEntries) {
  std::string log;
  auto receiver = RefPointer<DyingReceiver>::adopt(new DyingReceiver(&log, 'R'));
  {
    SceneRig rig;
    receiver->postTo(*rig.manager);
    receiver->postTo(*rig_.manager);
    EXPECT_EQ(receiver->getQueuedEventCount(), 2u);
    // The scheduler holds the flush callback and so the manager; detaching it lets the reset below
    // destroy the manager.
    rig.manager->setScheduler(nullptr);
    rig.manager = RefPointer<SceneManager>();
  }
  // The destroyed manager's entry is gone from the receiver's count, and the other manager still
  // delivers its own.
  EXPECT_EQ(receiver->getQueuedEventCount(), 1u);
  rig_.manager->flushEvents(0);
  EXPECT_EQ(log, "R");
  receiver = RefPointer<DyingReceiver>();
  EXPECT_EQ(log, "R~R");
}

TEST_F(SceneManagerTest, ScenesRemovedDuringAFlushStayAttachedUntilTheQueueIsEmpty) {
  SceneNode* a = shown("A");
  auto probe = RefPointer<QueueProbe>::adopt(new QueueProbe());
  probe->manager = rig_.manager.get();
  std::vector<bool> attached;
  // Setting no scene during A's delivery marks scene A. It stays attached through all four
  // deliveries (A, D, C, B) and is detached only once the queue is empty.
  probe->onDelivery = [&](int32_t value) {
    if (value == 'A') rig_.manager->setScene(nullptr);
    attached.push_back(a->getParent() == rig_.manager.get());
  };
  probe->post('A');
  probe->post('B');
  rig_.manager->flushEvents(0);
  EXPECT_EQ(attached, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(SceneManagerTest, WithoutASchedulerPostedEventsWaitAndMarkedScenesStay) {
  SceneNode* a = shown("A");
  rig_.manager->setScheduler(nullptr);
  EXPECT_EQ(rig_.manager->ITimedCallback::getScheduler(), nullptr);
  rig_.manager->setScene(nullptr);
  auto probe = RefPointer<QueueProbe>::adopt(new QueueProbe());
  probe->manager = rig_.manager.get();
  probe->post('B');
  // With no scheduler, the main tick neither delivers the posted event nor removes the marked
  // scene.
  rig_.main->update(10);
  EXPECT_EQ(probe->order, "");
  EXPECT_EQ(a->getParent(), rig_.manager.get());

  auto other = RefPointer<CScheduler>::adopt(new CScheduler());
  // Giving the manager a new scheduler lets that scheduler's tick do both.
  rig_.manager->setScheduler(other.get());
  other->update(0);
  EXPECT_EQ(probe->order, "B");
  EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(SceneManagerTest, DestroyedManagerDropsQueuedEventsAndGivesBackSchedulers) {
  auto probe = RefPointer<QueueProbe>::adopt(new QueueProbe());
  {
    SceneRig rig;
    SceneNode* a = rig.scene("A");
    rig.manager->setScene(a);
    probe->manager = rig.manager.get();
    probe->post('A');
    EXPECT_EQ(rig.device.handlers.size(), 1u);
    // The scheduler holds the flush callback, so it holds the manager too.
    rig.manager->setScheduler(nullptr);
    RefPointer<SceneNode> scene = RefPointer<SceneNode>::retain(a);
    rig.scenes.clear();
    // The manager's destruction unregisters its scenes' schedulers, detaches A so that only the
    // test's reference remains, and drops the queued 'A' undelivered.
    rig.manager = RefPointer<SceneManager>();
    EXPECT_TRUE(rig.device.handlers.empty());
    EXPECT_EQ(scene->getParent(), nullptr);
    EXPECT_EQ(scene->getRefCount(), 1);
  }
  EXPECT_EQ(probe->order, "");
}

// A node that notes when it is drawn.
class DrawProbe : public SceneNode {
 public:
  DrawProbe(std::vector<std::string>* log, const char* label, float z)
      : SceneNode(NodeCreationContext(), nullptr, nullptr), log_(log), label_(label) {
    setPosition(Vector3d(0.0f, 0.0f, z));
  }
  // Appends one entry for itself when visible, refreshing a stale absolute transform first.
  void collectRenderables(RenderList& list) override {
    if (!isVisible()) return;
    if (isTransformDirty()) updateAbsoluteTransform();
    list.append(RenderEntry{this, getAbsoluteTransform()[14], 0});
  }
  void draw(IVideoDriver*, const Rect*) override { log_->push_back(label_); }

 private:
  std::vector<std::string>* log_;
  std::string label_;
};

// With sorting on, the scenes draw as 1, 2, 0 for equal and for differing depths alike; with it
// off, they draw in child order. A second draw gives the same order.
TEST_F(SceneManagerTest, DrawsScenesInHeapSortOrderWhenSortingAndChildOrderOtherwise) {
  const struct {
    bool sort;
    std::vector<float> depths;
    std::vector<std::string> drawn;
  } cases[] = {
      {true, {0.0f, 0.0f, 0.0f}, {"1", "2", "0"}},
      {false, {0.0f, 0.0f, 0.0f}, {"0", "1", "2"}},
      {true, {5.0f, -1.0f, 2.0f}, {"1", "2", "0"}},
      {false, {5.0f, -1.0f, 2.0f}, {"0", "1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sort);
    SceneRig rig;
    rig.manager->setSortByDepth(c.sort);
    std::vector<std::string> drawn;
    for (uint32_t i = 0; i < c.depths.size(); ++i) {
      auto* scene = new DrawProbe(&drawn, std::to_string(i).c_str(), c.depths[i]);
      rig.manager->pushScene(nullptr, scene, -1, -1, true);
      scene->release();
    }
    auto driver =
        RefPointer<test::RecordingVideoDriver>::adopt(test::RecordingVideoDriver::create());
    rig.manager->draw(driver.get());
    EXPECT_EQ(drawn, c.drawn);
    drawn.clear();
    rig.manager->draw(driver.get());
    EXPECT_EQ(drawn, c.drawn);
  }
  SceneRig rig;
  // An empty manager is drawn with a null driver and is expected to return.
  rig.manager->draw(nullptr);
}

TEST_F(SceneManagerTest, InsideAnotherTreeTheManagerIsOneEntryAtItsDepth) {
  SceneNode* a = shown("A");
  // The manager is one render entry at its own depth, -4000, with texture 0; hidden, it adds none.
  rig_.manager->setPosition(Vector3d(0.0f, 0.0f, -4000.0f));
  RenderList list;
  rig_.manager->collectRenderables(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, rig_.manager.get());
  EXPECT_EQ(list[0].z, -4000.0f);
  EXPECT_EQ(list[0].texture, 0u);
  rig_.manager->setVisible(false);
  RenderList none;
  rig_.manager->collectRenderables(none);
  EXPECT_TRUE(none.empty());
  EXPECT_NE(a, nullptr);
}

TEST_F(SceneManagerTest, NonInputEventsGoToEveryChildThatTakesThemUntilOneHandlesThem) {
  SceneNode* a = shown("A");
  SceneNode* b = rig_.scene("B", 0);
  rig_.manager->pushScene(nullptr, b, -1, -1, true);
  SceneEventLog& seenA = log(a);
  SceneEventLog& seenB = log(b);
  auto result = RefPointer<CEventNodeMessageBoxResult>::adopt(new CEventNodeMessageBoxResult(3));
  // A non-input event reaches both scenes; nobody handles it, so the call returns false.
  EXPECT_FALSE(rig_.manager->sendToChildren(kDispatchSelf, result.get()));
  EXPECT_EQ(seenA.of(kBoxResult).size(), 1u);
  EXPECT_EQ(seenB.of(kBoxResult).size(), 1u);

  // Inside another manager's tree, scene activation and template changes stop at the manager.
  SceneRig outer;
  SceneNode* host = outer.scene("Host", 0);
  outer.manager->setScene(host);
  // The manager is nested under the outer manager's host scene; an activation event sent into it
  // stops there, and A hears nothing.
  host->addChild(rig_.manager.get());
  rig_.manager->setSceneManager(outer.manager.get(), host);
  auto activated = RefPointer<CEventNodeSceneActivated>::adopt(
      new CEventNodeSceneActivated(outer.manager.get()));
  seenA.events.clear();
  EXPECT_FALSE(rig_.manager->sendToChildren(kDispatchSelf, activated.get()));
  EXPECT_TRUE(seenA.events.empty());
  // Detached again before the rigs are destroyed.
  host->removeChild(rig_.manager.get());
}

// The scenes take their time from their schedulers and are drawn by draw(): the frame events
// stop at the manager, while the window's other system events still reach every scene.
TEST_F(SceneManagerTest, FrameEventsStopAtTheManagerOtherSystemEventsReachTheScenes) {
  // Records every type id unfiltered, unlike SceneEventLog.
  struct TypeLog : IEventTarget {
    bool onEvent(CEvent* event) override {
      types.push_back(event->getTypeId());
      return false;
    }
    std::vector<int32_t> types;
  };
  SceneNode* a = shown("A");
  TypeLog seen;
  a->addPreHandler(&seen);
  const RefPointer<CEvent> events[] = {
      RefPointer<CEvent>::adopt(new CEventSystemFrameUpdate(20)),
      RefPointer<CEvent>::adopt(new CEventSystemFrameRender()),
      RefPointer<CEvent>::adopt(new CEventSystemWindowActivate(true)),
  };
  for (const RefPointer<CEvent>& event : events) {
    EXPECT_FALSE(rig_.manager->sendToChildren(kDispatchSelfThenChildren, event.get()));
  }
  // Of the three events, only the window activation reached scene A.
  EXPECT_EQ(seen.types, std::vector<int32_t>{CEventSystemWindowActivate::kTypeId});
  a->removePreHandler(&seen);
}

TEST_F(SceneManagerTest, ClimbingEventsEndAtATopLevelManagerAsHandled) {
  auto event = RefPointer<CEventNodeMessageBoxResult>::adopt(new CEventNodeMessageBoxResult(0));
  // With no parent, a climbing event ends at the manager and counts as handled; under a parent
  // that does not handle it, the result is false.
  EXPECT_TRUE(rig_.manager->sendToParent(kDispatchSelfThenParent, event.get()));
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  parent->addChild(rig_.manager.get());
  EXPECT_FALSE(rig_.manager->sendToParent(kDispatchSelfThenParent, event.get()));
  parent->removeChild(rig_.manager.get());
}

TEST_F(SceneManagerTest, NewTemplateCollectionReachesEveryNodeChildrenFirst) {
  SceneNode* a = shown("A");
  EventRecorder& scene = rig_.watch(a);
  EventRecorder& body = rig_.watch(a->getChild(0));
  auto templates = boxTemplates();
  // The manager retains the collection (count 2) and sends one templates-changed event each to the
  // scene and to its child.
  rig_.manager->setTemplateCollection(templates.get());
  EXPECT_EQ(rig_.manager->getTemplateCollection(), templates.get());
  EXPECT_EQ(templates->getRefCount(), 2);
  EXPECT_EQ(scene.of(CEventNodeTemplatesChanged::kTypeId).size(), 1u);
  EXPECT_EQ(body.of(CEventNodeTemplatesChanged::kTypeId).size(), 1u);

  // Clearing releases the collection and sends the scene no further event.
  rig_.manager->setTemplateCollection(nullptr);
  EXPECT_EQ(templates->getRefCount(), 1);
  EXPECT_EQ(scene.of(CEventNodeTemplatesChanged::kTypeId).size(), 1u);
}

TEST_F(SceneManagerTest, SchedulerChangesMoveTheFlushCallback) {
  auto other = RefPointer<CScheduler>::adopt(new CScheduler());
  // Both getters report the new scheduler, and the flush callback moves with it: the main tick no
  // longer delivers, but the new scheduler's tick does.
  rig_.manager->setScheduler(other.get());
  EXPECT_EQ(rig_.manager->getScheduler(), other.get());
  EXPECT_EQ(rig_.manager->ITimedCallback::getScheduler(), other.get());
  auto probe = RefPointer<QueueProbe>::adopt(new QueueProbe());
  probe->manager = rig_.manager.get();
  probe->post('B');
  rig_.main->update(10);
  EXPECT_EQ(probe->order, "");
  other->update(10);
  EXPECT_EQ(probe->order, "B");
}

TEST_F(SceneManagerTest, ShowingTheCurrentSceneAgainKeepsIt) {
  SceneNode* a = shown("A");
  // Showing the current scene again succeeds and keeps it attached, on top and with its one
  // registered scheduler.
  ASSERT_TRUE(rig_.manager->setScene(a));
  rig_.run(70);
  EXPECT_EQ(a->getParent(), rig_.manager.get());
  EXPECT_EQ(rig_.manager->getTopScene(), a);
  EXPECT_TRUE(rig_.device.isRegistered(a->getSceneScheduler()));
  EXPECT_EQ(rig_.device.handlers.size(), 1u);
}

}  // namespace
}  // namespace yvo
