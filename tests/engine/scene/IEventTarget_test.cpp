/*
 * Tests how an IEventTarget hands one event through a tree of receivers. TreeTarget builds a
 * reference-counted tree in which each parent owns one reference per child, and Tree sets up R{A,
 * B{C}} afresh for each case. Each handler adds its name to a shared Log, and a test compares that
 * log with the expected visiting order. The tests cover each dispatch mode, category masks,
 * stopping at the first handler that reports handled, and pre- and post-handler lists. They also
 * cover receivers or handlers being removed while a walk is under way.
 */
#include "engine/scene/IEventTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace yvo {
namespace {

// Mask with every category bit set, used as the default so that only tests that narrow a mask
// filter anything.
constexpr uint32_t kAll = 0xFFFFFFFFu;

class TestEvent : public CEvent {
  // Gives TestEvent the id 4200 under CEvent; the map row for OnTest is keyed on it, and
  // OtherEvent below derives from it.
  YVO_TYPE(CEvent, 4200)

 public:
  // Defaults to the game category so the mask tests can exclude it by leaving that bit out of a
  // receiver's mask.
  explicit TestEvent(uint32_t category = kEventCategoryGame) : CEvent(category) {}
};

using Log = std::vector<std::string>;

// A plain receiver in a tree: holds one reference per child, records who handled what.
class TreeTarget : public IEventTarget {
 public:
  TreeTarget(std::string name, Log* log, uint32_t mask = kAll) : name_(std::move(name)), log_(log) {
    setCategoryMask(mask);
  }
  // Clears each child's back-pointer before releasing it, so a child still held elsewhere does not
  // later climb to a freed parent.
  ~TreeTarget() override {
    for (uint32_t i = 0; i < children_.size(); ++i) {
      children_[i]->parent_ = nullptr;
      children_[i]->release();
    }
  }

  // The function-local static builds the derived map once, on first call, by chaining
  // IEventTarget's rows and adding one that routes TestEvent to OnTest.
  static const MessageMap& getMessageMap() {
    static const MessageMap* map = MessageMap::derive(
        IEventTarget::getMessageMap(), {YVO_MESSAGE_ENTRY(TreeTarget, TestEvent, OnTest)});
    return *map;
  }
  // handleOwnEvent also runs the pre- and post-handler lists around the map lookup, as the handler
  // tests below show.
  bool onEvent(CEvent* event) override { return handleOwnEvent(getMessageMap(), event); }
  bool sendToParent(int32_t mode, CEvent* event) override {
    // A null parent_ at the root ends a climb.
    return sendToParentTarget(parent_, mode, event);
  }
  bool sendToChildren(int32_t mode, CEvent* event) override {
    return sendToChildList(children_, mode, event);
  }

  // The return value decides whether a walk goes on; action lets a test change the tree or handler
  // lists from inside the walk.
  virtual bool OnTest(TestEvent*) {
    log_->push_back(name_);
    if (action) action();
    return handles;
  }

  // Takes its own reference, so the caller's reference stays separate. Children are appended, and
  // walks offer the last-appended child first (B before A).
  TreeTarget* addChild(TreeTarget* child) {
    child->addRef();
    child->parent_ = this;
    children_.append(child);
    return child;
  }
  // Removes only the first match; an absent child is a no-op. The release may free the child if
  // this list held its last reference.
  void removeChild(TreeTarget* child) {
    for (uint32_t i = 0; i < children_.size(); ++i) {
      if (children_[i] != child) continue;
      children_.erase(i);
      child->parent_ = nullptr;
      child->release();
      return;
    }
  }
  TreeTarget* parent() const { return parent_; }

  std::function<void()> action;
  bool handles = false;

 private:
  std::string name_;
  Log* log_;
  TreeTarget* parent_ = nullptr;
  // Each entry holds one reference, taken in addChild and dropped in removeChild or the
  // destructor.
  Array<TreeTarget*> children_;
};

// R{A, B{C}}; the tree holds the only references below R.
struct Tree {
  Tree() {
    r = new TreeTarget("R", &log);
    a = makeChild(r, "A");
    b = makeChild(r, "B");
    c = makeChild(b, "C");
  }
  // Releasing R frees the whole tree, because each destructor releases its children in turn.
  ~Tree() { r->release(); }
  TreeTarget* makeChild(TreeTarget* parent, const char* name) {
    TreeTarget* child = new TreeTarget(name, &log);
    parent->addChild(child);
    // Drops the creation reference, so the child lives only while its parent lists it, and the
    // returned pointer does not own it.
    child->release();
    return child;
  }

  Log log;
  TreeTarget* r;
  TreeTarget* a;
  TreeTarget* b;
  TreeTarget* c;
};

// Children go last-first and depth-first. SelfThenChildren from R visits R, then B and its subtree
// C, then A. ChildrenThenSelf is the reverse, post-order. Modes 5 and -1 visit nobody.
TEST(IEventTargetTest, DispatchModesVisitTheTreeInTheirOrder) {
  struct Case {
    const char* start;
    int32_t mode;
    Log expected;
  };
  const Case cases[] = {
      {"R", kDispatchSelf, {"R"}},
      {"R", kDispatchSelfThenChildren, {"R", "B", "C", "A"}},
      {"R", kDispatchChildrenThenSelf, {"C", "B", "A", "R"}},
      {"C", kDispatchSelfThenParent, {"C", "B", "R"}},
      {"C", kDispatchParentThenSelf, {"R", "B", "C"}},
      {"B", kDispatchSelfThenChildren, {"B", "C"}},
      {"B", kDispatchParentThenSelf, {"R", "B"}},
      {"R", 5, {}},
      {"R", -1, {}},
  };
  for (const Case& test : cases) {
    Tree tree;
    // Any start other than R or B selects C.
    TreeTarget* start = test.start[0] == 'R' ? tree.r : test.start[0] == 'B' ? tree.b : tree.c;
    TestEvent event;
    // No handler reports handled here, so handle answers false after the full walk.
    EXPECT_FALSE(start->handle(test.mode, &event)) << test.start << " mode " << test.mode;
    EXPECT_EQ(tree.log, test.expected) << test.start << " mode " << test.mode;
  }
}

// B's mask leaves out the game bit. From R, the walk skips B together with C. From C, the climb
// stops at B, so R is never reached in either order.
TEST(IEventTargetTest, CategoryMaskSkipsSubtreeOrEndsClimb) {
  struct Case {
    const char* start;
    int32_t mode;
    Log expected;
  };
  // B does not take game events: its subtree is skipped, climbs stop below it.
  const Case cases[] = {
      {"R", kDispatchSelfThenChildren, {"R", "A"}},
      {"R", kDispatchChildrenThenSelf, {"A", "R"}},
      {"C", kDispatchSelfThenParent, {"C"}},
      {"C", kDispatchParentThenSelf, {"C"}},
  };
  for (const Case& test : cases) {
    Tree tree;
    tree.b->setCategoryMask(kEventCategoryMouse | kEventCategoryNode);
    TreeTarget* start = test.start[0] == 'R' ? tree.r : tree.c;
    TestEvent event(kEventCategoryGame);
    EXPECT_FALSE(start->handle(test.mode, &event));
    EXPECT_EQ(tree.log, test.expected) << test.start << " mode " << test.mode;
  }

  TestEvent mouse(kEventCategoryMouse);
  Tree tree;
  // TreeTarget's default mask accepts the mouse event; a mask of 0 accepts nothing.
  EXPECT_TRUE(tree.r->accepts(&mouse));
  tree.r->setCategoryMask(0);
  EXPECT_FALSE(tree.r->accepts(&mouse));
}

// A true answer ends the walk at once. ChildrenThenSelf from R stops at B before A and R are
// offered, and ParentThenSelf from C stops at B before C.
TEST(IEventTargetTest, FirstHandlerThatHandlesEndsTheWalk) {
  struct Case {
    const char* start;
    int32_t mode;
    Log expected;
  };
  // B reports the event handled.
  const Case cases[] = {
      {"R", kDispatchSelfThenChildren, {"R", "B"}},
      {"R", kDispatchChildrenThenSelf, {"C", "B"}},
      {"C", kDispatchSelfThenParent, {"C", "B"}},
      {"C", kDispatchParentThenSelf, {"R", "B"}},
      {"B", kDispatchSelf, {"B"}},
  };
  for (const Case& test : cases) {
    Tree tree;
    tree.b->handles = true;
    TreeTarget* start = test.start[0] == 'R' ? tree.r : test.start[0] == 'B' ? tree.b : tree.c;
    TestEvent event;
    EXPECT_TRUE(start->handle(test.mode, &event)) << test.start << " mode " << test.mode;
    EXPECT_EQ(tree.log, test.expected) << test.start << " mode " << test.mode;
  }
}

// A receiver that overrides nothing answers false in every mode 0 to 4, and the base map has no
// rows.
TEST(IEventTargetTest, BaseOperationsAnswerFalse) {
  class Plain : public IEventTarget {};
  Plain plain;
  plain.setCategoryMask(kAll);
  TestEvent event;
  for (int32_t mode = 0; mode <= 4; ++mode) EXPECT_FALSE(plain.handle(mode, &event));
  EXPECT_EQ(IEventTarget::getMessageMap().size(), 0u);
}

// Children being removed while they are offered an event.
TEST(IEventTargetTest, HandlerRemovingChildrenDuringWalkVisitsEachRemainingChildOnce) {
  struct Case {
    const char* name;
    std::function<void(Tree&, TreeTarget* d)> removeFromC;
    Log expected;
  };
  // R{A, B, C, D}: the walk goes D, C, B, A; C's handler detaches children.
  const Case cases[] = {
      {"itself", [](Tree& t, TreeTarget*) { t.r->removeChild(t.c); }, {"D", "C", "B", "A"}},
      {"itself and B",
       [](Tree& t, TreeTarget*) {
         t.r->removeChild(t.c);
         t.r->removeChild(t.b);
       },
       {"D", "C", "A"}},
      {"not yet visited A", [](Tree& t, TreeTarget*) { t.r->removeChild(t.a); }, {"D", "C", "B"}},
      {"visited D", [](Tree& t, TreeTarget* d) { t.r->removeChild(d); }, {"D", "C", "B", "A"}},
      {"all",
       [](Tree& t, TreeTarget* d) {
         t.r->removeChild(t.a);
         t.r->removeChild(t.b);
         t.r->removeChild(t.c);
         t.r->removeChild(d);
       },
       {"D", "C"}},
  };
  for (const Case& test : cases) {
    Tree tree;
    // Flatten to R{A, B, C, D} with C directly under R.
    tree.c->addRef();
    tree.b->removeChild(tree.c);
    tree.r->addChild(tree.c);
    tree.c->release();
    // D is appended last, so the walk over R's children runs D, C, B, A.
    TreeTarget* d = tree.makeChild(tree.r, "D");
    // test is captured by reference; the loop variable outlives the walk.
    tree.c->action = [&tree, d, &test] { test.removeFromC(tree, d); };
    TestEvent event;
    // Called directly on the child list, so R itself is not offered. Children removed before their
    // turn are skipped, the rest are each visited once, and removing already visited ones changes
    // nothing.
    EXPECT_FALSE(tree.r->sendToChildren(kDispatchSelf, &event)) << test.name;
    EXPECT_EQ(tree.log, test.expected) << test.name;
  }
}

TEST(IEventTargetTest, HandlerRemovingTheSenderDoesNotFreeItMidWalk) {
  Log log;
  TreeTarget* holder = new TreeTarget("H", &log);
  TreeTarget* sender = new TreeTarget("S", &log);
  holder->addChild(sender);
  // The holder's list now holds the sender's only reference.
  sender->release();  // only the holder keeps the sender
  TreeTarget* first = new TreeTarget("1", &log);
  TreeTarget* second = new TreeTarget("2", &log);
  sender->addChild(first);
  sender->addChild(second);
  first->release();
  second->release();
  // Dropping the sender from the holder would free it while it is still walking its own children.
  // The walk is still expected to go on to "1".
  second->action = [holder, sender] { holder->removeChild(sender); };

  TestEvent event;
  EXPECT_FALSE(sender->handle(kDispatchSelfThenChildren, &event));
  EXPECT_EQ(log, (Log{"S", "2", "1"}));
  // Frees the holder and, through it, whatever still remains of the tree.
  holder->release();
}

// SelfThenParent from C: C's handler detaches B, so the climb ends with C. ParentThenSelf: the
// removal happens after R or B has been visited, yet B and C are still offered in turn.
TEST(IEventTargetTest, HandlerRemovingAnAncestorDuringAClimbKeepsItSafe) {
  struct Case {
    int32_t mode;
    char remover;  // whose handler detaches B from R, freeing B and with it C
    Log expected;
  };
  // The receivers being handled live on until their handling is over; a climb ends where
  // the parent went away.
  const Case cases[] = {
      {kDispatchSelfThenParent, 'C', {"C"}},
      {kDispatchParentThenSelf, 'R', {"R", "B", "C"}},
      {kDispatchParentThenSelf, 'B', {"R", "B", "C"}},
  };
  for (const Case& test : cases) {
    Tree tree;
    TreeTarget* remover = test.remover == 'C' ? tree.c : test.remover == 'B' ? tree.b : tree.r;
    remover->action = [&tree] { tree.r->removeChild(tree.b); };
    TestEvent event;
    EXPECT_FALSE(tree.c->handle(test.mode, &event));
    EXPECT_EQ(tree.log, test.expected) << "mode " << test.mode << " remover " << test.remover;
  }
}

// A receiver class that maps an event its base does not know.
class OtherEvent : public TestEvent {
  // A new id, 4201, derived from TestEvent; TreeTarget's map has no row for it.
  YVO_TYPE(TestEvent, 4201)
};

class OtherTarget : public TreeTarget {
 public:
  using TreeTarget::TreeTarget;
  static const MessageMap& getMessageMap() {
    static const MessageMap* map = MessageMap::derive(
        TreeTarget::getMessageMap(), {YVO_MESSAGE_ENTRY(OtherTarget, OtherEvent, OnOther)});
    return *map;
  }
  bool onEvent(CEvent* event) override { return handleOwnEvent(getMessageMap(), event); }
  bool OnOther(OtherEvent*) { return true; }
};

// The root runs no handler, so the log stays empty and kDispatchSelf answers false. Going on to
// the children reaches O, whose OnOther reports handled without logging.
TEST(IEventTargetTest, EventWithoutAnEntryInTheMapStillTravels) {
  Log log;
  TreeTarget* root = new TreeTarget("R", &log);
  OtherTarget* child = new OtherTarget("O", &log);
  root->addChild(child);
  child->release();
  // The root's map has no row for 4201 (its row 4200 is a kind of it, not the id).
  OtherEvent event;
  EXPECT_FALSE(root->handle(kDispatchSelf, &event));
  EXPECT_TRUE(root->handle(kDispatchSelfThenChildren, &event));
  EXPECT_TRUE(log.empty());
  root->release();
}

// Children held through RefPointers walk the same way.
class CountedParent : public IEventTarget {
 public:
  // Accepts every category, so the mask never stops the walk over its children.
  CountedParent() { setCategoryMask(kAll); }
  bool sendToChildren(int32_t mode, CEvent* event) override {
    return sendToChildList(children, mode, event);
  }
  // RefPointer entries own their targets; adopt takes over the reference from new, so erasing an
  // entry frees that target.
  Array<RefPointer<TreeTarget>> children;
};

TEST(IEventTargetTest, RefPointerChildListSurvivesRemovalDuringWalk) {
  Log log;
  CountedParent parent;
  for (const char* name : {"A", "B", "C"}) {
    parent.children.append(RefPointer<TreeTarget>::adopt(new TreeTarget(name, &log)));
  }
  // C drops itself and B: both are freed at once, the walk goes on with A.
  parent.children[2]->action = [&parent] {
    parent.children.erase(2);
    parent.children.erase(1);
  };
  TestEvent event;
  EXPECT_FALSE(parent.sendToChildren(kDispatchSelf, &event));
  EXPECT_EQ(log, (Log{"C", "A"}));
}

// Stands in as a pre- or post-handler: it logs its name, runs action, and answers with the fixed
// handles_.
class Watcher : public IEventTarget {
 public:
  Watcher(std::string name, Log* log, bool handles = false)
      : name_(std::move(name)), log_(log), handles_(handles) {}
  bool onEvent(CEvent*) override {
    log_->push_back(name_);
    if (action) action();
    return handles_;
  }
  std::function<void()> action;

 private:
  std::string name_;
  Log* log_;
  bool handles_;
};

TEST(IEventTargetTest, PreHandlersRunBeforeTheMapAndPostHandlersAfter) {
  Log log;
  TreeTarget node("N", &log);
  Watcher pre1("pre1", &log), pre2("pre2", &log), post1("post1", &log), post2("post2", &log);
  node.addPreHandler(&pre1);
  node.addPreHandler(&pre2);
  node.addPostHandler(&post1);
  node.addPostHandler(&post2);
  TestEvent event;
  EXPECT_FALSE(node.handle(kDispatchSelf, &event));
  // Pre-handlers run in the order added, then the map handler, then the post-handlers in the order
  // added.
  EXPECT_EQ(log, (Log{"pre1", "pre2", "N", "post1", "post2"}));

  // A map handler that handles it hides it from the post-handlers.
  log.clear();
  node.handles = true;
  // When the map handler reports handled, the post-handlers are not run.
  EXPECT_TRUE(node.onEvent(&event));
  EXPECT_EQ(log, (Log{"pre1", "pre2", "N"}));
}

TEST(IEventTargetTest, PreHandlerThatHandlesStopsMapAndPostHandlers) {
  Log log;
  TreeTarget node("N", &log);
  Watcher pre1("pre1", &log, true), pre2("pre2", &log), post("post", &log);
  node.addPreHandler(&pre1);
  node.addPreHandler(&pre2);
  node.addPostHandler(&post);
  TestEvent event;
  EXPECT_TRUE(node.onEvent(&event));
  EXPECT_EQ(log, (Log{"pre1"}));
  // runPreHandlers answers true because pre1 handles; runPostHandlers answers false because post
  // never handles.
  EXPECT_TRUE(node.runPreHandlers(&event));
  EXPECT_FALSE(node.runPostHandlers(&event));
}

TEST(IEventTargetTest, PostHandlerAddedByTheMapWaitsForTheNextEvent) {
  Log log;
  TreeTarget node("N", &log);
  Watcher post("post", &log);
  // A post-handler added during the map step only takes effect from the next event onward.
  node.action = [&node, &post] { node.addPostHandler(&post); };
  TestEvent event;
  EXPECT_FALSE(node.onEvent(&event));
  EXPECT_EQ(log, (Log{"N"}));
}

TEST(IEventTargetTest, DuplicatesAreAskedTwiceAndRemovedOneAtATime) {
  Log log;
  TreeTarget node("N", &log);
  Watcher w("w", &log), other("o", &log);
  node.addPreHandler(&w);
  node.addPreHandler(&other);
  node.addPreHandler(&w);
  node.addPostHandler(&w);
  TestEvent event;
  node.onEvent(&event);
  // w is listed twice as a pre-handler and once as a post-handler, so it is asked three times in
  // all.
  EXPECT_EQ(log, (Log{"w", "o", "w", "N", "w"}));

  log.clear();
  // Removes only one occurrence; the list w, o, w becomes o, w.
  node.removePreHandler(&w);
  node.removePostHandler(&w);
  node.removePostHandler(&w);  // not listed any more: nothing happens
  node.onEvent(&event);
  EXPECT_EQ(log, (Log{"o", "w", "N"}));
}

TEST(IEventTargetTest, HandlersTakingThemselvesOffDuringTheWalkSkipNobody) {
  Log log;
  TreeTarget node("N", &log);
  Watcher first("1", &log), second("2", &log), third("3", &log);
  node.addPreHandler(&first);
  node.addPreHandler(&second);
  node.addPreHandler(&third);
  first.action = [&] { node.removePreHandler(&first); };
  second.action = [&] { node.removePreHandler(&third); };
  TestEvent event;
  node.onEvent(&event);
  // First takes itself off, and second takes off third before third's turn. So third is not asked,
  // and no one is asked twice.
  EXPECT_EQ(log, (Log{"1", "2", "N"}));

  log.clear();
  node.onEvent(&event);
  // Both removals stay in force, so only second is left.
  EXPECT_EQ(log, (Log{"2", "N"}));
}

TEST(IEventTargetTest, HandlerTakingEarlierOnesOffNeitherRepeatsNorSkips) {
  struct Case {
    const char* name;
    bool secondLeavesToo;
  };
  for (const Case& test : {Case{"the first", false}, Case{"the first and itself", true}}) {
    Log log;
    TreeTarget node("N", &log);
    Watcher first("1", &log), second("2", &log), third("3", &log), fourth("4", &log);
    for (Watcher* w : {&first, &second, &third, &fourth}) node.addPostHandler(w);
    // Taking off the already visited first, and optionally second itself, shifts the list, yet 3
    // and 4 are each still asked exactly once.
    second.action = [&] {
      node.removePostHandler(&first);
      if (test.secondLeavesToo) node.removePostHandler(&second);
    };
    TestEvent event;
    node.onEvent(&event);
    EXPECT_EQ(log, (Log{"N", "1", "2", "3", "4"})) << test.name;
  }
}

}  // namespace
}  // namespace yvo
