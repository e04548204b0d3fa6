/*
 * Exercises node states: named NodeStates hold main, start and end actions, and a node runs one
 * state at a time. setState on a parent waits until each child that has the state has finished
 * before it reports completion. TimedAction stands in for a real action: it logs when it is
 * applied or stopped to the end, adds elapsed time on each scheduler update, and posts its finish
 * once its length is reached. The fixture keeps a root in a FakeScene with a recorder on it, and
 * described turns what was recorded into strings so whole sequences can be compared.
 */
#include "engine/scene/NodeState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/Base.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/IActionFactory.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/SceneTesting.h"

namespace yvo {
namespace {

using testing::EventRecorder;
using testing::FakeScene;
using testing::newNode;

// Runs for a fixed time and then reports its end; notes every time it is moved and applied.
class TimedAction : public Base {
 public:
  // The label is what goes into the log; a null log turns logging off.
  TimedAction(uint32_t length, std::vector<std::string>* log, std::string label)
      : Base(10), length_(length), log_(log), label_(std::move(label)) {}

  const WString& getClassName() const override {
    static const WString* name = new WString(u"Timed");
    return *name;
  }
  // Only a move that applies is logged, so the log shows which actions were set to their values.
  void setTime(float t, bool apply) override {
    time_ = t;
    if (apply && log_) log_->push_back(label_);
  }
  // Logs only the to-end case and leaves the actual stopping to Base::stop.
  void stop(bool toEnd, bool report) override {
    if (toEnd && log_) log_->push_back(label_ + " to end");
    Base::stop(toEnd, report);
  }
  // Returning true keeps the action on the scheduler. Once the summed time reaches its length, it
  // detaches, posts its finish only if still running, and returns false; with a length of 100,
  // updates of 60 and 40 ms finish on the second one.
  bool OnUpdate(uint32_t elapsed) override {
    time_ += static_cast<float>(elapsed);
    if (time_ < static_cast<float>(length_)) return true;
    attach(nullptr);
    // The summed time goes out as the finish time and loops as the flag, which is how a looping
    // finish shows up as "71!" in the jump-back test.
    if (isRunning()) postFinished(static_cast<int32_t>(time_), loops);
    return false;
  }
  // The clone's label gains an apostrophe so the log can tell a clone from its original, for
  // example "Walk'"; copyBaseTo carries over the Base fields.
  RefPointer<Base> clone(BaseNode*, const NodeCreationContext&) const override {
    auto copy = RefPointer<TimedAction>::adopt(new TimedAction(length_, log_, label_ + "'"));
    copyBaseTo(*copy);
    return copy;
  }

  bool loops = false;

 private:
  uint32_t length_;
  float time_ = 0.0f;
  std::vector<std::string>* log_;
  std::string label_;
};

// A state whose main action lasts the given time (none for 0).
NodeState* newState(const char* name, uint32_t length, std::vector<std::string>* log = nullptr) {
  auto* state = new NodeState(testing::nameId(name));
  if (length > 0) {
    auto* action = new TimedAction(length, log, name);
    state->addAction(action);
    action->release();
  }
  return state;
}

// Hands the creation reference to the node; afterwards the state pointer is borrowed.
void giveState(BaseNode* node, NodeState* state) {
  EXPECT_TRUE(node->addState(state));
  state->release();
}

// The ids of the seen events with their state ids, e.g. "76:Show".
std::vector<std::string> described(const EventRecorder& recorder) {
  std::vector<std::string> out;
  for (const EventRecorder::Seen& seen : recorder.events) {
    std::string text = std::to_string(seen.typeId);
    if (seen.stateId != -1) text += ":" + std::string(NameRegistry::getName(seen.stateId).c_str());
    if (seen.flag) text += "!";
    out.push_back(text);
  }
  return out;
}

class NodeStateTest : public ::testing::Test {
 protected:
  // The root joins the fake scene, so children added to it are in the scene as well.
  NodeStateTest() : root_(newNode()) {
    root_->setSceneManager(nullptr, &scene_);
    root_->addPreHandler(&seenByRoot_);
  }
  ~NodeStateTest() override {
    root_->removePreHandler(&seenByRoot_);
    root_->release();
  }

  // A child of the root with the given states, already in the scene.
  BaseNode* child(std::initializer_list<NodeState*> states) {
    BaseNode* node = newNode(root_);
    node->release();
    for (NodeState* state : states) giveState(node, state);
    return node;
  }

  // scene_ is declared first, so it is built before the constructor uses it and is destroyed only
  // after root_ has been released.
  FakeScene scene_;
  BaseNode* root_;
  EventRecorder seenByRoot_;
  std::vector<std::string> log_;
};

// Children finish at 100, 200 and 300 ms. The root's 80 waits for the last of them, then arrives
// once and carries the state id, while each child still reports its own 76.
TEST_F(NodeStateTest, SetStateCompletesOnceWhenTheLastChildFinishes) {
  child({newState("Show", 100)});
  child({newState("Show", 200)});
  child({newState("Show", 300)});
  root_->setState(testing::nameId("Show"));
  EXPECT_EQ(described(seenByRoot_), std::vector<std::string>{"78:Show"});
  scene_.run(290);
  EXPECT_TRUE(seenByRoot_.of(80).empty());
  EXPECT_EQ(seenByRoot_.of(76).size(), 2u);
  scene_.run(10);
  ASSERT_EQ(seenByRoot_.of(80).size(), 1u);
  EXPECT_EQ(seenByRoot_.of(80)[0].stateId, testing::nameId("Show"));
  scene_.run(500);
  EXPECT_EQ(seenByRoot_.of(80).size(), 1u);
  EXPECT_EQ(seenByRoot_.of(76).size(), 3u);
}

// A child without the state reports 74 and then 76 at once, so the root completes within the call,
// with the events in child order.
TEST_F(NodeStateTest, SetStateCompletesAtOnceWhenNoChildHasTheState) {
  child({});
  child({newState("Other", 100)});
  root_->setState(testing::nameId("Show"));
  EXPECT_EQ(described(seenByRoot_), (std::vector<std::string>{"78:Show", "74:Show", "76:Show",
                                                              "74:Show", "76:Show", "80:Show"}));
}

// A node with no children has nothing to wait for, so it reports 78 and 80 to itself at once and
// its parent hears nothing.
TEST_F(NodeStateTest, LeafSetStateTellsOnlyItself) {
  BaseNode* leaf = child({newState("Show", 100)});
  EventRecorder seenByLeaf;
  leaf->addPreHandler(&seenByLeaf);
  leaf->setState(testing::nameId("Show"));
  EXPECT_EQ(described(seenByLeaf), (std::vector<std::string>{"78:Show", "80:Show"}));
  EXPECT_TRUE(seenByRoot_.events.empty());
  EXPECT_EQ(leaf->getCurrentState(), nullptr);  // its own state is not started
  leaf->removePreHandler(&seenByLeaf);
}

// With no main action the state ends inside startState: the start action runs, 72 and 73 reach the
// node, and 76 reaches the parent. Yet hasEnded stays false until stop applies the end action.
TEST_F(NodeStateTest, StateWithoutMainActionsEndsDuringStartAndAppliesEndActionsOnStop) {
  NodeState* state = newState("Flash", 0);
  auto* startAction = new TimedAction(0, &log_, "start");
  auto* endAction = new TimedAction(0, &log_, "end");
  state->addStartAction(startAction);
  state->addEndAction(endAction);
  startAction->release();
  endAction->release();
  BaseNode* node = child({state});
  EventRecorder seenByNode;
  node->addPreHandler(&seenByNode);
  node->startState(testing::nameId("Flash"));
  EXPECT_EQ(described(seenByNode), (std::vector<std::string>{"72:Flash", "73:Flash"}));
  EXPECT_EQ(described(seenByRoot_), std::vector<std::string>{"76:Flash"});
  EXPECT_EQ(log_, std::vector<std::string>{"start"});
  EXPECT_FALSE(state->hasEnded());
  state->stop(false);
  state->stop(false);
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "end"}));  // once per run
  EXPECT_EQ(seenByNode.of(73).size(), 1u);  // a state that is not running reports nothing
  node->removePreHandler(&seenByNode);
}

// Both main actions are applied at position 0 when the state starts. The running count drops from
// 2 to 1 when the 100 ms action ends, and only when the 200 ms one ends do the end actions run and
// the parent hear 76.
TEST_F(NodeStateTest, EndActionsRunWhenTheLastMainActionEnds) {
  NodeState* state = newState("Show", 100, &log_);
  auto* second = new TimedAction(200, &log_, "second");
  auto* endAction = new TimedAction(0, &log_, "end");
  state->addAction(second);
  state->addEndAction(endAction);
  second->release();
  endAction->release();
  BaseNode* node = child({state});
  node->startState(testing::nameId("Show"));
  EXPECT_EQ(state->getRunningCount(), 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"Show", "second"}));  // moved to 0 and applied
  scene_.run(100);
  EXPECT_EQ(state->getRunningCount(), 1);
  EXPECT_TRUE(seenByRoot_.events.empty());
  scene_.run(100);
  EXPECT_EQ(log_.back(), "end");
  EXPECT_TRUE(state->hasEnded());
  EXPECT_EQ(described(seenByRoot_), std::vector<std::string>{"76:Show"});
  EXPECT_EQ(node->getCurrentState(), state);  // a finished state stays current
}

// A looping finish ends the run without end actions: the node sees 72, the flagged 71 and 73, the
// log holds only the main action, and hasEnded stays false.
TEST_F(NodeStateTest, AJumpBackReportsTheEndWithoutEndActions) {
  NodeState* state = new NodeState(testing::nameId("Loop"));
  auto* looping = new TimedAction(50, &log_, "loop");
  looping->loops = true;
  auto* endAction = new TimedAction(0, &log_, "end");
  state->addAction(looping);
  state->addEndAction(endAction);
  looping->release();
  endAction->release();
  BaseNode* node = child({state});
  EventRecorder seenByNode;
  node->addPreHandler(&seenByNode);
  node->startState(testing::nameId("Loop"));
  scene_.run(50);
  EXPECT_EQ(described(seenByNode), (std::vector<std::string>{"72:Loop", "71!", "73:Loop"}));
  EXPECT_EQ(log_, std::vector<std::string>{"loop"});
  EXPECT_FALSE(state->hasEnded());
  node->removePreHandler(&seenByNode);
}

// When Enter ends, its next state Idle starts by itself and later reports under its own name, not
// Enter's.
TEST_F(NodeStateTest, NextStateStartsAndReportsUnderItsOwnName) {
  NodeState* first = newState("Enter", 100);
  first->setNextState(testing::nameId("Idle"));
  BaseNode* node = child({first, newState("Idle", 50)});
  node->startState(testing::nameId("Enter"));
  scene_.run(100);
  EXPECT_EQ(described(seenByRoot_), std::vector<std::string>{"76:Enter"});
  ASSERT_NE(node->getCurrentState(), nullptr);
  EXPECT_EQ(node->getCurrentState()->getNameId(), testing::nameId("Idle"));
  scene_.run(50);
  EXPECT_EQ(described(seenByRoot_), (std::vector<std::string>{"76:Enter", "76:Idle"}));
}

// States that end during their start chain at once, and a chain stops once a name comes up again.
// Self runs twice, Ping/Pong runs Ping, Pong, Ping, and a chain with no repeat runs through and
// leaves its last state current.
TEST_F(NodeStateTest, NextStatesThatEndAtOnceDoNotChainForever) {
  NodeState* self = newState("Self", 0);
  self->setNextState(testing::nameId("Self"));
  NodeState* ping = newState("Ping", 0);
  ping->setNextState(testing::nameId("Pong"));
  NodeState* pong = newState("Pong", 0);
  pong->setNextState(testing::nameId("Ping"));
  NodeState* chain = newState("ChainA", 0);
  chain->setNextState(testing::nameId("ChainB"));
  BaseNode* node = child({self, ping, pong, chain, newState("ChainB", 0)});
  node->startState(testing::nameId("Self"));
  EXPECT_EQ(described(seenByRoot_), (std::vector<std::string>{"76:Self", "76:Self"}));
  seenByRoot_.events.clear();
  node->startState(testing::nameId("Ping"));
  EXPECT_EQ(described(seenByRoot_), (std::vector<std::string>{"76:Ping", "76:Pong", "76:Ping"}));
  // A chain without a loop runs to its end.
  seenByRoot_.events.clear();
  node->startState(testing::nameId("ChainA"));
  EXPECT_EQ(described(seenByRoot_), (std::vector<std::string>{"76:ChainA", "76:ChainB"}));
  EXPECT_EQ(node->getCurrentState()->getNameId(), testing::nameId("ChainB"));
}

// Consumes the child-finished events it sees.
class Consumer : public IEventTarget {
 public:
  // Returning true for 76 marks that event as handled.
  bool onEvent(CEvent* event) override { return event->getTypeId() == 76; }
};

// Because the parent's handler takes the 76, the next state is never started and Enter stays
// current.
TEST_F(NodeStateTest, NextStateWaitsWhenTheParentConsumesTheEnd) {
  NodeState* first = newState("Enter", 100);
  first->setNextState(testing::nameId("Idle"));
  BaseNode* node = child({first, newState("Idle", 50)});
  Consumer consumer;
  root_->addPreHandler(&consumer);
  node->startState(testing::nameId("Enter"));
  scene_.run(100);
  EXPECT_EQ(node->getCurrentState(), first);
  root_->removePreHandler(&consumer);
}

// Passing a report id makes the events use Custom in place of Walk. Starting Wave cancels Walk
// first: the node gets a flagged 73, the parent hears 76:Custom, and Walk's next state Rest is not
// started. Wave later finishes normally.
TEST_F(NodeStateTest, StartingAnotherStateCancelsTheCurrentOneFirst) {
  NodeState* first = newState("Walk", 300, &log_);
  first->setNextState(testing::nameId("Rest"));
  BaseNode* node = child({first, newState("Rest", 50), newState("Wave", 100)});
  EventRecorder seenByNode;
  node->addPreHandler(&seenByNode);
  node->startState(testing::nameId("Walk"), nullptr, testing::nameId("Custom"));
  scene_.run(100);
  node->startState(testing::nameId("Wave"));
  EXPECT_EQ(described(seenByNode),
            (std::vector<std::string>{"72:Custom", "73:Custom!", "72:Wave"}));
  EXPECT_EQ(described(seenByRoot_), std::vector<std::string>{"76:Custom"});
  EXPECT_EQ(node->getCurrentState()->getNameId(), testing::nameId("Wave"));
  scene_.run(300);
  EXPECT_EQ(described(seenByRoot_), (std::vector<std::string>{"76:Custom", "76:Wave"}));
  node->removePreHandler(&seenByNode);
}

// Maps FocusDisable to NormalDisable and NormalDisable to Normal; -1 ends the chain.
int32_t controlFallback(int32_t stateId) {
  if (stateId == testing::nameId("FocusDisable")) return testing::nameId("NormalDisable");
  if (stateId == testing::nameId("NormalDisable")) return testing::nameId("Normal");
  return -1;
}

// The node lacks FocusDisable, so the fallback chain is followed to the first state it has.
// NormalDisable runs, but its finish is reported as FocusDisable. When nothing in the chain
// exists, the node reports 74 and then 76 under the asked name.
TEST_F(NodeStateTest, FallbackRunsASubstituteReportedUnderTheAskedName) {
  BaseNode* withSubstitute = child({newState("NormalDisable", 20)});
  withSubstitute->startState(testing::nameId("FocusDisable"), &controlFallback);
  EXPECT_EQ(withSubstitute->getCurrentState()->getNameId(), testing::nameId("NormalDisable"));
  scene_.run(20);
  EXPECT_EQ(described(seenByRoot_), std::vector<std::string>{"76:FocusDisable"});
  // A chain that ends without a state reports the asked name as missing.
  BaseNode* without = child({});
  seenByRoot_.events.clear();
  without->startState(testing::nameId("FocusDisable"), &controlFallback);
  EXPECT_EQ(described(seenByRoot_),
            (std::vector<std::string>{"74:FocusDisable", "76:FocusDisable"}));
}

// A state id of -1 is ignored even with a fallback: no events appear, and the running state is
// left as it was.
TEST_F(NodeStateTest, NoStateIdDoesNothing) {
  BaseNode* node = child({newState("Show", 100)});
  node->startState(testing::nameId("Show"));
  NodeState* current = node->getCurrentState();
  seenByRoot_.events.clear();
  node->startState(-1, &controlFallback, -1);
  EXPECT_TRUE(seenByRoot_.events.empty());
  EXPECT_EQ(node->getCurrentState(), current);
  EXPECT_EQ(current->getRunningCount(), 1);
}

// loose has no scene manager. Its setState still starts the child's state and applies the action,
// but no action stays running, and the only event loose sees is 78.
TEST_F(NodeStateTest, StateOutsideASceneAppliesItsStartButNeverEnds) {
  BaseNode* loose = newNode();
  EventRecorder seenByLoose;
  loose->addPreHandler(&seenByLoose);
  BaseNode* node = newNode(loose);
  node->release();
  giveState(node, newState("Show", 10, &log_));
  loose->setState(testing::nameId("Show"));
  EXPECT_EQ(log_, std::vector<std::string>{"Show"});
  scene_.run(100);
  EXPECT_EQ(described(seenByLoose), std::vector<std::string>{"78:Show"});
  EXPECT_EQ(node->getCurrentState()->getRunningCount(), 0);
  loose->removePreHandler(&seenByLoose);
  loose->release();
}

// A finish event that arrives while the node has no current state is not taken: onEvent returns
// false and no next state starts.
TEST_F(NodeStateTest, FinishedEventsOfOtherStatesAreIgnored) {
  NodeState* first = newState("A", 0);
  first->setNextState(testing::nameId("B"));
  BaseNode* node = child({first, newState("B", 0)});
  auto event = RefPointer<CEventStateFinished>::adopt(
      new CEventStateFinished(first, testing::nameId("A"), false));
  EXPECT_FALSE(node->onEvent(event.get()));  // no current state yet
  EXPECT_TRUE(seenByRoot_.events.empty());
  EXPECT_EQ(node->getCurrentState(), nullptr);
}

// The root takes a child's finish only from a child it is waiting on, for the state it is waiting
// for. A stranger, another state or a null node all return false without completing, and the real
// finish at 100 ms completes exactly once.
TEST_F(NodeStateTest, ChildStateFinishedFromAStrangerOrAnUnwaitedStateIsIgnored) {
  child({newState("Show", 100)});
  root_->setState(testing::nameId("Show"));
  BaseNode* stranger = newNode();
  auto fromStranger = RefPointer<CEventNodeChildStateFinished>::adopt(
      new CEventNodeChildStateFinished(stranger, testing::nameId("Show")));
  auto unwaited = RefPointer<CEventNodeChildStateFinished>::adopt(
      new CEventNodeChildStateFinished(root_->getChild(0), testing::nameId("Hide")));
  auto noNode = RefPointer<CEventNodeChildStateFinished>::adopt(
      new CEventNodeChildStateFinished(nullptr, testing::nameId("Show")));
  for (CEvent* event : {static_cast<CEvent*>(fromStranger.get()),
                        static_cast<CEvent*>(unwaited.get()), static_cast<CEvent*>(noNode.get())}) {
    EXPECT_FALSE(root_->onEvent(event));
  }
  EXPECT_TRUE(seenByRoot_.of(80).empty());
  scene_.run(100);
  EXPECT_EQ(seenByRoot_.of(80).size(), 1u);
  stranger->release();
}

// Nodes built outside the scene start nothing on setDefaultState. Adding top to root_ then starts
// the defaults, parent before child.
TEST_F(NodeStateTest, JoiningASceneStartsDefaultStatesParentsFirst) {
  BaseNode* top = newNode();
  BaseNode* below = newNode(top);
  giveState(top, newState("Idle", 100, &log_));
  giveState(below, newState("Blink", 100, &log_));
  top->setDefaultState(testing::nameId("Idle"));
  below->setDefaultState(testing::nameId("Blink"));
  EXPECT_TRUE(log_.empty());
  root_->addChild(top);
  EXPECT_EQ(log_, (std::vector<std::string>{"Idle", "Blink"}));
  EXPECT_EQ(top->getCurrentState()->getRunningCount(), 1);
  EXPECT_EQ(below->getCurrentState()->getNameId(), testing::nameId("Blink"));
  below->release();
  top->release();
}

// addState refuses a second state with the same name and refuses null, and an added state gets the
// node as its target. stopState to the end stops the actions but keeps the state current, while
// stopChildStates(false) from the root clears the child's current state. releaseStates empties the
// list.
TEST_F(NodeStateTest, StopVariantsAndStateRegistry) {
  NodeState* walk = newState("Walk", 100, &log_);
  BaseNode* node = child({walk, newState("Wave", 100, &log_)});
  NodeState* duplicate = newState("Walk", 0);
  EXPECT_FALSE(node->addState(duplicate));  // the first of a name stays
  duplicate->release();
  EXPECT_FALSE(node->addState(nullptr));
  EXPECT_EQ(node->getState(testing::nameId("Walk")), walk);
  EXPECT_EQ(walk->getTarget(), node);
  EXPECT_EQ(node->getState(testing::nameId("Missing")), nullptr);
  node->startState(testing::nameId("Walk"));
  log_.clear();
  node->stopState(testing::nameId("Walk"), true);
  EXPECT_EQ(log_, std::vector<std::string>{"Walk to end"});
  EXPECT_EQ(node->getCurrentState(), walk);  // still recorded
  node->startState(testing::nameId("Walk"));
  root_->stopChildStates(false);
  EXPECT_EQ(node->getCurrentState(), nullptr);
  EXPECT_EQ(walk->getRunningCount(), 0);
  node->releaseStates();
  EXPECT_EQ(node->getStateCount(), 0u);
  scene_.run(200);  // nothing left on the scheduler points at the released states
}

// Running the scene after destroyChildren must not reach the destroyed node's action, and no
// finish report arrives.
TEST_F(NodeStateTest, DestroyingANodeTakesItsRunningActionsOffTheScheduler) {
  BaseNode* node = newNode(root_);
  giveState(node, newState("Show", 100, &log_));
  node->startState(testing::nameId("Show"));
  node->release();
  root_->destroyChildren();
  scene_.run(200);
  EXPECT_TRUE(seenByRoot_.events.empty());
}

// No engine event carries id 70; a state hands one on to its node as it is.
class Reserved70 : public CEventNode {
  YVO_TYPE(CEventNode, 70)
};

// The event is given to the state by a direct onEvent call, and the node's recorder must see
// exactly that one id. Writing a string to row 0 of the state's property table renames the state.
TEST_F(NodeStateTest, StateForwardsEvent70ToItsNode) {
  NodeState* state = newState("Show", 0);
  BaseNode* node = child({state});
  EventRecorder seenByNode;
  node->addPreHandler(&seenByNode);
  EXPECT_EQ(state->getCategoryMask(), 0x1020u);
  CEvent* reserved = new Reserved70();
  state->onEvent(reserved);
  reserved->release();
  EXPECT_EQ(seenByNode.typeIds(), std::vector<int32_t>{70});
  // Its table has one row, the name.
  const PropertyTable& table = state->getPropertyTable();
  ASSERT_EQ(table.size(), 1u);
  table.set(*state, 0, CPropertyDataString::create("Renamed").get());
  EXPECT_EQ(state->getName(), String("Renamed"));
  EXPECT_EQ(table.get(*state, 0)->toString(), String("Renamed"));
  node->removePreHandler(&seenByNode);
}

class FakeActionFactory : public IActionFactory {
 public:
  explicit FakeActionFactory(std::vector<std::string>* log) : log_(log) {}
  // Maps Timed to a 100 ms TimedAction logged as "read", Base to a plain Base, and any other name
  // to null, which the reader treats as an unknown type.
  Base* createAction(const WString& className) const override {
    if (className == WString(u"Timed")) return new TimedAction(100, log_, "read");
    if (className == WString(u"Base")) return new Base();
    return nullptr;
  }

 private:
  std::vector<std::string>* log_;
};

// readStates replaces the node's states, so Old is gone. The first Idle is kept and the second
// dropped, and an unknown action type is skipped with everything inside it, so its inner Timed
// adds nothing. Other is skipped too, DefaultState comes from Properties, and an empty NextState
// reads as -1. Actions that are read get the state as owner and the node as target.
TEST_F(NodeStateTest, ReadingStatesKeepsTheFirstOfANameAndSkipsUnknownActions) {
  const std::string text =
      "<States>\r\n"
      "\t<Properties>\r\n"
      "\t\t<string Name=\"DefaultState\" Value=\"Idle\" />\r\n"
      "\t</Properties>\r\n"
      "\t<State Name=\"Idle\" NextState=\"Wave\">\r\n"
      "\t\t<Animator Type=\"Unknown\" Name=\"x\">\r\n"
      "\t\t\t<Animator Type=\"Timed\" />\r\n"
      "\t\t</Animator>\r\n"
      "\t\t<Animator Type=\"Timed\" Name=\"Move\" />\r\n"
      "\t\t<StartAnimator Type=\"Base\" />\r\n"
      "\t\t<EndAnimator Type=\"Base\" Name=\"Last\" />\r\n"
      "\t\t<Other />\r\n"
      "\t</State>\r\n"
      "\t<State Name=\"Idle\" />\r\n"
      "\t<State Name=\"Wave\" NextState=\"\" />\r\n"
      "</States>\r\n"
      "<After />\r\n";
  BaseNode* node = newNode();
  giveState(node, newState("Old", 0));
  FakeActionFactory factory(&log_);
  CXmlStreamReader* reader = testing::readerOnFirstElement(text);
  EXPECT_TRUE(node->readStates(*reader, &factory));
  EXPECT_TRUE(reader->readNext() && reader->readNext());
  EXPECT_TRUE(reader->tagName() == WString(u"After"));  // stopped at the end tag
  reader->release();
  EXPECT_EQ(node->getStateCount(), 2u);
  EXPECT_EQ(node->getState(testing::nameId("Old")), nullptr);
  EXPECT_EQ(node->getDefaultState(), testing::nameId("Idle"));
  NodeState* idle = node->getState(testing::nameId("Idle"));
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->getNextState(), testing::nameId("Wave"));
  ASSERT_EQ(idle->getActionCount(), 1u);
  EXPECT_EQ(idle->getAction(0)->getName(), testing::nameId("Move"));
  EXPECT_EQ(idle->findAction(testing::nameId("Move")), idle->getAction(0));
  EXPECT_EQ(idle->getAction(1), nullptr);
  EXPECT_EQ(idle->getAction(0)->getOwnerState(), idle);
  EXPECT_EQ(idle->getAction(0)->getTarget(), node);
  EXPECT_EQ(idle->getStartActions().size(), 1u);
  ASSERT_EQ(idle->getEndActions().size(), 1u);
  EXPECT_EQ(idle->getEndActions()[0]->getName(), testing::nameId("Last"));
  EXPECT_EQ(node->getState(testing::nameId("Wave"))->getNextState(), -1);
  node->release();
}

// A cut document makes readStates return false while keeping the state and action already read.
TEST_F(NodeStateTest, ReadingACutDocumentFails) {
  BaseNode* node = newNode();
  FakeActionFactory factory(&log_);
  CXmlStreamReader* reader =
      testing::readerOnFirstElement("<States><State Name=\"A\"><Animator Type=\"Timed\" />");
  EXPECT_FALSE(node->readStates(*reader, &factory));
  reader->release();
  ASSERT_NE(node->getState(testing::nameId("A")), nullptr);  // what was read is kept
  EXPECT_EQ(node->getState(testing::nameId("A"))->getActionCount(), 1u);
  node->release();
}

// A node without states writes nothing, not even an empty States element. One Base sits in all
// three lists, so it is written once under each element name, and a state with no actions still
// gets open and close tags.
TEST_F(NodeStateTest, WritingStatesInNameOrder) {
  BaseNode* node = newNode();
  EXPECT_EQ(testing::writtenText([&](IXmlStreamWriter& writer) { node->writeStates(writer); }), "");
  NodeState* second = new NodeState(testing::nameId("WriteZ"));
  NodeState* first = new NodeState(testing::nameId("WriteA"));
  first->setNextState(testing::nameId("WriteZ"));
  auto* action = new Base();
  action->setName(testing::nameId("Step"));
  first->addAction(action);
  first->addStartAction(action);
  first->addEndAction(action);
  action->release();
  giveState(node, second);
  giveState(node, first);
  const std::string written =
      testing::writtenText([&](IXmlStreamWriter& writer) { node->writeStates(writer); });
  // Ids are handed out in order of first use: WriteZ came first.
  EXPECT_EQ(written,
            "<States>\r\n"
            "\t<State Name=\"WriteZ\">\r\n"
            "\t</State>\r\n"
            "\t<State Name=\"WriteA\" NextState=\"WriteZ\">\r\n"
            "\t\t<Animator Type=\"Base\" Name=\"Step\" />\r\n"
            "\t\t<StartAnimator Type=\"Base\" Name=\"Step\" />\r\n"
            "\t\t<EndAnimator Type=\"Base\" Name=\"Step\" />\r\n"
            "\t</State>\r\n"
            "</States>\r\n");
  node->release();
}

// copyStatesTo gives the target a new state for each source state, with cloned actions owned by
// the copy and aimed at the target. Because the target's default is Walk, the copy starts at once,
// as the single log entry from the clone shows; the next state name carries over.
TEST_F(NodeStateTest, CopiedStatesGetClonedActionsAndRestartTheDefault) {
  BaseNode* source = newNode();
  NodeState* walk = newState("Walk", 100, &log_);
  walk->setNextState(testing::nameId("Rest"));
  giveState(source, walk);
  source->startState(testing::nameId("Walk"));
  BaseNode* target = child({newState("Rest", 0)});
  target->setDefaultState(testing::nameId("Walk"));
  log_.clear();
  source->copyStatesTo(*target);
  NodeState* copy = target->getState(testing::nameId("Walk"));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, walk);
  EXPECT_EQ(copy->getNextState(), testing::nameId("Rest"));
  EXPECT_EQ(copy->getTarget(), target);
  ASSERT_EQ(copy->getActionCount(), 1u);
  EXPECT_EQ(copy->getAction(0)->getOwnerState(), copy);
  EXPECT_EQ(copy->getAction(0)->getTarget(), target);
  EXPECT_EQ(target->getCurrentState(), copy);
  EXPECT_EQ(copy->getRunningCount(), 1);
  EXPECT_EQ(log_, std::vector<std::string>{"Walk'"});
  source->release();
}

}  // namespace
}  // namespace yvo
