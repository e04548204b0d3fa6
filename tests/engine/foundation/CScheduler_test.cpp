#include "engine/foundation/CScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/foundation/ITimedCallback.h"

namespace yvo {
namespace {

// Records every call; what it answers and does is up to the test.
class Recorder : public ITimedCallback {
 public:
  explicit Recorder(uint32_t period, bool* destroyed = nullptr)
      : ITimedCallback(period), destroyed_(destroyed) {}
  ~Recorder() override {
    if (destroyed_) *destroyed_ = true;
  }
  bool OnUpdate(uint32_t elapsed) override {
    calls.push_back(elapsed);
    if (action) action();
    return answer;
  }

  std::vector<uint32_t> calls;
  std::function<void()> action;
  bool answer = true;

 private:
  bool* destroyed_;
};

// A callback the test keeps a reference to, released at the end of the test.
struct Held {
  explicit Held(uint32_t period) : callback(new Recorder(period)) {}
  ~Held() { callback->release(); }
  Recorder* operator->() const { return callback; }
  Recorder* callback;
};

struct SchedulerTest : ::testing::Test {
  SchedulerTest() : scheduler(new CScheduler()) {}
  ~SchedulerTest() override { scheduler->release(); }
  CScheduler* scheduler;
};

TEST_F(SchedulerTest, ThirtyMsCallbackOnSixteenAndSeventeenMsUpdatesFiresEverySecondUpdate) {
  Held callback(30);
  scheduler->add(callback.callback);
  const uint32_t steps[] = {16, 17, 16, 17, 17, 16, 17, 17};
  std::vector<size_t> firedAt;
  for (size_t i = 0; i < 8; ++i) {
    const size_t before = callback->calls.size();
    CEventSystemFrameUpdate update(steps[i]);
    EXPECT_FALSE(scheduler->handle(kDispatchSelfThenChildren, &update));
    if (callback->calls.size() != before) firedAt.push_back(i);
  }
  EXPECT_EQ(firedAt, (std::vector<size_t>{1, 3, 5, 7}));
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{33, 33, 33, 34}));
  EXPECT_EQ(scheduler->getCurrentTime(), 133.0f);
}

TEST_F(SchedulerTest, SpeedScalesSchedulerTime) {
  Held callback(30);
  scheduler->setSpeed(0.5f);
  scheduler->add(callback.callback);
  for (uint32_t elapsed : {16u, 17u, 16u, 17u, 16u, 17u, 16u, 17u}) scheduler->update(elapsed);
  EXPECT_EQ(scheduler->getCurrentTime(), 66.0f);
  // Half the pace: every fourth update, with 33 ms of scheduler time each.
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{33, 33}));

  CScheduler* fast = new CScheduler();
  fast->setSpeed(2.0f);
  fast->update(10);
  EXPECT_EQ(fast->getCurrentTime(), 20.0f);
  EXPECT_EQ(fast->getSpeed(), 2.0f);
  fast->release();
}

TEST_F(SchedulerTest, DisabledSchedulerNeitherAdvancesNorFires) {
  Held callback(0);
  scheduler->add(callback.callback);
  scheduler->setEnabled(false);
  EXPECT_FALSE(scheduler->isEnabled());
  scheduler->update(50);
  EXPECT_EQ(scheduler->getCurrentTime(), 0.0f);
  EXPECT_TRUE(callback->calls.empty());

  scheduler->setEnabled(true);
  scheduler->update(50);
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{50}));
}

TEST_F(SchedulerTest, DisabledSchedulerStillDropsCallbacksHeldByNobodyElse) {
  bool destroyed = false;
  Recorder* orphan = new Recorder(0, &destroyed);
  Held kept(0);
  scheduler->add(orphan);
  scheduler->add(kept.callback);
  orphan->release();
  scheduler->setEnabled(false);
  scheduler->update(10);
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(kept->calls.empty());
  EXPECT_EQ(kept->getRefCount(), 2);
}

TEST_F(SchedulerTest, CallbackReturningFalseIsReleasedInTheSameUpdate) {
  Held callback(0);
  callback->answer = false;
  scheduler->add(callback.callback);
  EXPECT_EQ(callback->getRefCount(), 2);
  scheduler->update(5);
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{5}));
  EXPECT_EQ(callback->getRefCount(), 1);
  EXPECT_EQ(callback->getScheduler(), nullptr);
  scheduler->update(5);
  EXPECT_EQ(callback->calls.size(), 1u);
}

TEST_F(SchedulerTest, CallbackHeldOnlyBySchedulerIsDroppedAfterItsUpdate) {
  bool destroyed = false;
  Recorder* callback = new Recorder(20, &destroyed);
  scheduler->add(callback);
  callback->release();
  EXPECT_FALSE(destroyed);
  // Even a callback that is not due goes, and one that is due is called first.
  scheduler->update(5);
  EXPECT_TRUE(destroyed);

  destroyed = false;
  callback = new Recorder(0, &destroyed);
  bool called = false;
  callback->action = [&called] { called = true; };
  scheduler->add(callback);
  callback->release();
  scheduler->update(5);
  EXPECT_TRUE(called);
  EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, FirstFireIsMeasuredFromTheTimeOfAdding) {
  scheduler->update(100);
  Held callback(20);
  scheduler->add(callback.callback);
  for (uint32_t elapsed : {10u, 9u, 1u, 25u}) scheduler->update(elapsed);
  // 110 and 119 are too early; 120 fires with 20 since 100; 145 is 25 after 120.
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{20, 25}));
}

TEST_F(SchedulerTest, PeriodZeroFiresOnEveryUpdateAndNeverCatchesUp) {
  Held every(0);
  Held slow(20);
  scheduler->add(every.callback);
  scheduler->add(slow.callback);
  for (int i = 0; i < 3; ++i) scheduler->update(50);
  EXPECT_EQ(every->calls, (std::vector<uint32_t>{50, 50, 50}));
  EXPECT_EQ(slow->calls, (std::vector<uint32_t>{50, 50, 50}));
  scheduler->update(0);
  EXPECT_EQ(every->calls.back(), 0u);
  EXPECT_EQ(slow->calls.size(), 3u);
}

TEST_F(SchedulerTest, CallbacksFireInRegistrationOrderAndRemovalMovesTheLastForward) {
  std::vector<int> order;
  Held a(0), b(0), c(0);
  a->action = [&order] { order.push_back(1); };
  b->action = [&order] { order.push_back(2); };
  c->action = [&order] { order.push_back(3); };
  scheduler->add(a.callback);
  scheduler->add(b.callback);
  scheduler->add(c.callback);
  scheduler->update(1);
  scheduler->remove(a.callback);
  EXPECT_EQ(a->getRefCount(), 1);
  scheduler->update(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 3, 2}));
}

TEST_F(SchedulerTest, AddingTwiceKeepsOneEntryAndNullIsIgnored) {
  // A second entry would call the callback twice per update.
  Held callback(0);
  scheduler->add(callback.callback);
  scheduler->add(callback.callback);
  scheduler->add(nullptr);
  scheduler->remove(nullptr);
  EXPECT_EQ(callback->getRefCount(), 2);
  scheduler->update(1);
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{1}));
  scheduler->remove(callback.callback);
  EXPECT_EQ(callback->getRefCount(), 1);
  EXPECT_EQ(callback->getScheduler(), nullptr);
  scheduler->update(1);
  EXPECT_EQ(callback->calls.size(), 1u);
}

TEST_F(SchedulerTest, RemovingFromASchedulerItIsNotOnLeavesItRunningWhereItIs) {
  Held callback(0);
  CScheduler* other = new CScheduler();
  other->add(callback.callback);
  scheduler->remove(callback.callback);
  EXPECT_EQ(callback->getScheduler(), other);
  EXPECT_EQ(callback->getRefCount(), 2);
  other->update(3);
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{3}));
  // Nor does it make the other scheduler take it twice.
  other->add(callback.callback);
  other->update(4);
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{3, 4}));
  other->release();
}

TEST_F(SchedulerTest, AddedElsewhereAndBackBeforeAnUpdateKeepsOneEntry) {
  // Added straight to another scheduler, it leaves an entry here until the next update;
  // adding it back must reuse that entry, not make a second one that runs it twice.
  struct Case {
    const char* name;
    bool removedThere;  // taken off the other scheduler before coming back
  };
  for (const Case& test : {Case{"moved back", false}, Case{"removed there first", true}}) {
    SCOPED_TRACE(test.name);
    CScheduler* s = new CScheduler();
    CScheduler* other = new CScheduler();
    Held callback(0);
    s->add(callback.callback);
    other->add(callback.callback);
    EXPECT_EQ(callback->getScheduler(), other);
    if (test.removedThere) other->remove(callback.callback);
    s->add(callback.callback);
    EXPECT_EQ(callback->getScheduler(), s);
    s->update(10);
    other->update(10);
    EXPECT_EQ(callback->calls, (std::vector<uint32_t>{10}));
    EXPECT_EQ(callback->getRefCount(), 2);
    s->release();
    other->release();
    EXPECT_EQ(callback->getRefCount(), 1);
  }
}

// Changes made by callbacks during a pass.

TEST_F(SchedulerTest, CallbackAddedDuringAPassFiresFromTheNextPass) {
  Held adder(0), added(0);
  adder->action = [&] {
    if (adder->calls.size() == 1) scheduler->add(added.callback);
  };
  scheduler->add(adder.callback);
  scheduler->update(10);
  EXPECT_TRUE(added->calls.empty());
  EXPECT_EQ(added->getScheduler(), scheduler);
  scheduler->update(10);
  EXPECT_EQ(added->calls, (std::vector<uint32_t>{10}));
}

TEST_F(SchedulerTest, RemovalDuringAPassSkipsAndReleasesOnce) {
  Held remover(0), victim(0), self(0);
  remover->action = [&] { scheduler->remove(victim.callback); };
  self->action = [&] { scheduler->remove(self.callback); };
  scheduler->add(remover.callback);
  scheduler->add(victim.callback);
  scheduler->add(self.callback);
  scheduler->update(10);
  EXPECT_TRUE(victim->calls.empty());
  EXPECT_EQ(self->calls.size(), 1u);
  EXPECT_EQ(victim->getRefCount(), 1);
  EXPECT_EQ(self->getRefCount(), 1);
  EXPECT_EQ(remover->getRefCount(), 2);
  scheduler->update(10);
  EXPECT_EQ(self->calls.size(), 1u);
}

TEST_F(SchedulerTest, RemoveAndAddAgainDuringAPassKeepsTheEntryAndItsFireTime) {
  Held callback(20), toggler(0);
  scheduler->add(callback.callback);
  scheduler->add(toggler.callback);
  scheduler->update(15);
  toggler->action = [&] {
    scheduler->remove(callback.callback);
    scheduler->add(callback.callback);
  };
  scheduler->update(10);  // 25: callback fires first, then is removed and re-added
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{25}));
  EXPECT_EQ(callback->getRefCount(), 2);
  EXPECT_EQ(callback->getScheduler(), scheduler);
  toggler->action = nullptr;
  scheduler->update(10);  // 35: only 10 since its last fire
  scheduler->update(10);  // 45
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{25, 20}));
}

TEST_F(SchedulerTest, RemoveAndAddAgainBeforeItsTurnKeepsItsOldFireTime) {
  // The toggler runs first, so the callback's entry is visited after it came back: it is
  // still measured from its last fire, not from the time it was added back.
  Held toggler(0), callback(20);
  scheduler->add(toggler.callback);
  scheduler->add(callback.callback);
  toggler->action = [&] {
    scheduler->remove(callback.callback);
    scheduler->add(callback.callback);
  };
  scheduler->update(15);
  toggler->action = nullptr;
  EXPECT_EQ(callback->getRefCount(), 2);
  scheduler->update(5);  // 20: due since it was added at 0
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{20}));
}

TEST_F(SchedulerTest, CallbackAddedWhileDisablingTheSchedulerJoinsAtTheEndOfThePass) {
  Held disabler(0), added(0);
  disabler->action = [&] {
    scheduler->setEnabled(false);
    scheduler->add(added.callback);
  };
  scheduler->add(disabler.callback);
  scheduler->update(10);
  disabler->action = nullptr;
  EXPECT_EQ(added->getRefCount(), 2);
  scheduler->update(10);  // disabled: nothing fires, the time stays
  EXPECT_TRUE(added->calls.empty());
  EXPECT_EQ(scheduler->getCurrentTime(), 10.0f);
  scheduler->setEnabled(true);
  scheduler->update(10);
  EXPECT_EQ(added->calls, (std::vector<uint32_t>{10}));
  EXPECT_EQ(disabler->calls, (std::vector<uint32_t>{10, 10}));
}

TEST_F(SchedulerTest, CallbackThatLeftAndIsAddedBackInTheSamePassKeepsOneEntry) {
  struct Case {
    const char* name;
    // How the callback leaves during the pass, before the re-adder runs.
    std::function<void(CScheduler*, CScheduler* other, Recorder*)> leave;
  };
  const Case cases[] = {
      {"answers false", [](CScheduler*, CScheduler*, Recorder* c) { c->answer = false; }},
      {"removes itself",
       [](CScheduler* s, CScheduler*, Recorder* c) { c->action = [s, c] { s->remove(c); }; }},
      {"moves elsewhere",
       [](CScheduler*, CScheduler* o, Recorder* c) { c->action = [o, c] { c->attach(o); }; }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    CScheduler* s = new CScheduler();
    CScheduler* other = new CScheduler();
    Held callback(20), readder(0);
    s->add(callback.callback);
    s->add(readder.callback);
    s->update(15);
    test.leave(s, other, callback.callback);
    readder->action = [&] { s->add(callback.callback); };
    s->update(10);  // 25: the callback fires, leaves, and is added back
    EXPECT_EQ(callback->getScheduler(), s);
    callback->answer = true;
    callback->action = nullptr;
    readder->action = nullptr;
    other->update(100);
    for (int i = 0; i < 4; ++i) s->update(10);  // 35, 45, 55, 65
    // Once per update at most, counted from the time it was added back.
    EXPECT_EQ(callback->calls, (std::vector<uint32_t>{25, 20, 20}));
    EXPECT_EQ(callback->getRefCount(), 2);
    s->release();
    other->release();
    EXPECT_EQ(callback->getRefCount(), 1);
  }
}

TEST_F(SchedulerTest, CallbackAddedAndRemovedInTheSamePassIsReleasedWhenItEnds) {
  Held actor(0), visitor(0);
  actor->action = [&] {
    scheduler->add(visitor.callback);
    scheduler->remove(visitor.callback);
  };
  scheduler->add(actor.callback);
  scheduler->update(10);
  EXPECT_EQ(visitor->getRefCount(), 1);
  EXPECT_EQ(visitor->getScheduler(), nullptr);
  actor->action = nullptr;
  scheduler->update(10);
  EXPECT_TRUE(visitor->calls.empty());
}

// Dropped at the end of an update, it changes the scheduler from its destructor.
class Meddler : public ITimedCallback {
 public:
  explicit Meddler(std::function<void()> onDestroy) : ITimedCallback(0), onDestroy_(onDestroy) {}
  ~Meddler() override { onDestroy_(); }
  bool OnUpdate(uint32_t) override { return true; }

 private:
  std::function<void()> onDestroy_;
};

TEST_F(SchedulerTest, DestructorsRunByTheEndOfAnUpdateMayChangeTheScheduler) {
  Held leaver(0), removed(0), added(0);
  leaver->answer = false;
  Meddler* meddler = new Meddler([&] {
    scheduler->add(leaver.callback);  // left during the pass
    scheduler->remove(removed.callback);
    scheduler->add(added.callback);
  });
  scheduler->add(meddler);
  scheduler->add(leaver.callback);
  scheduler->add(removed.callback);
  meddler->release();  // the scheduler holds the only reference
  scheduler->update(10);
  EXPECT_EQ(leaver->getScheduler(), scheduler);
  EXPECT_EQ(leaver->getRefCount(), 2);
  EXPECT_EQ(removed->getScheduler(), nullptr);
  EXPECT_EQ(removed->getRefCount(), 1);
  EXPECT_EQ(added->getRefCount(), 2);
  leaver->answer = true;
  scheduler->update(10);
  EXPECT_EQ(leaver->calls, (std::vector<uint32_t>{10, 10}));
  EXPECT_EQ(removed->calls, (std::vector<uint32_t>{10}));
  EXPECT_EQ(added->calls, (std::vector<uint32_t>{10}));
}

TEST_F(SchedulerTest, CallbackMovedToAnotherSchedulerDuringAPassRunsOnlyThere) {
  CScheduler* other = new CScheduler();
  Held mover(0), moved(0);
  mover->action = [&] { moved->attach(other); };
  scheduler->add(mover.callback);
  scheduler->add(moved.callback);
  scheduler->update(10);
  EXPECT_TRUE(moved->calls.empty());
  EXPECT_EQ(moved->getScheduler(), other);
  EXPECT_EQ(moved->getRefCount(), 2);
  other->update(7);
  scheduler->update(10);
  EXPECT_EQ(moved->calls, (std::vector<uint32_t>{7}));
  other->release();
  EXPECT_EQ(moved->getScheduler(), nullptr);
}

TEST_F(SchedulerTest, RemovedOnlyPointerAddedAgainDuringAPassGetsAnEntry) {
  // Removing something never registered leaves a bare pointer on the removal list; adding
  // it in the same pass must register it rather than cancel a removal of nothing.
  Held stranger(0), actor(0);
  actor->action = [&] {
    scheduler->remove(stranger.callback);
    scheduler->add(stranger.callback);
  };
  scheduler->add(actor.callback);
  scheduler->update(10);
  EXPECT_EQ(stranger->getRefCount(), 2);
  scheduler->update(10);
  EXPECT_EQ(stranger->calls, (std::vector<uint32_t>{10}));
}

TEST_F(SchedulerTest, CallbackReleasingTheSchedulerDuringAPassIsSafe) {
  CScheduler* owned = new CScheduler();
  Held first(0), second(0);
  first->action = [&owned] { owned->release(); };
  owned->add(first.callback);
  owned->add(second.callback);
  owned->update(10);
  // The pass finished before the scheduler went; its callbacks were unlinked and released.
  EXPECT_EQ(second->calls.size(), 1u);
  EXPECT_EQ(first->getScheduler(), nullptr);
  EXPECT_EQ(second->getRefCount(), 1);
}

TEST_F(SchedulerTest, UpdateFromInsideAPassIsIgnored) {
  Held nested(0), other(0);
  nested->action = [&] { scheduler->update(1000); };
  scheduler->add(nested.callback);
  scheduler->add(other.callback);
  scheduler->update(10);
  EXPECT_EQ(nested->calls, (std::vector<uint32_t>{10}));
  EXPECT_EQ(other->calls, (std::vector<uint32_t>{10}));
  EXPECT_EQ(scheduler->getCurrentTime(), 10.0f);
}

TEST_F(SchedulerTest, DestroyingTheSchedulerUnlinksAndReleasesEverything) {
  CScheduler* doomed = new CScheduler();
  Held entry(0), pending(0);
  entry->action = [&] { doomed->add(pending.callback); };
  doomed->add(entry.callback);
  // Left in the pending adds by a callback that drops the scheduler mid-pass.
  entry->action = [&] {
    doomed->add(pending.callback);
    doomed->release();
  };
  doomed->update(1);
  EXPECT_EQ(entry->getScheduler(), nullptr);
  EXPECT_EQ(pending->getScheduler(), nullptr);
  EXPECT_EQ(entry->getRefCount(), 1);
  EXPECT_EQ(pending->getRefCount(), 1);
}

TEST_F(SchedulerTest, TakesUpdateEventsAndNothingElse) {
  EXPECT_EQ(scheduler->getCategoryMask(), static_cast<uint32_t>(kEventCategorySystem));
  Held callback(0);
  scheduler->add(callback.callback);
  CEventSystemFrameRender render;
  CEventInputMouseMove move(1, 1);
  EXPECT_FALSE(scheduler->onEvent(&render));
  EXPECT_FALSE(scheduler->accepts(&move));
  EXPECT_TRUE(callback->calls.empty());
  CEventSystemFrameUpdate update(12);
  EXPECT_FALSE(scheduler->onEvent(&update));
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{12}));
  EXPECT_FALSE(scheduler->sendToChildren(kDispatchSelfThenChildren, &update));
  EXPECT_FALSE(scheduler->sendToParent(kDispatchSelfThenParent, &update));
}

TEST_F(SchedulerTest, WholeMillisecondsWrapAsUnsigned) {
  // A negative speed runs the clock backwards: whole milliseconds below zero read as huge
  // unsigned times, so a callback added at 0 fires (with the wrapped difference), not hangs.
  Held callback(30);
  scheduler->add(callback.callback);
  scheduler->setSpeed(-1.0f);
  scheduler->update(40);
  EXPECT_EQ(callback->calls, (std::vector<uint32_t>{0xFFFFFFFFu - 39u}));
}

}  // namespace
}  // namespace yvo
