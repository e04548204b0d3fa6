#include "engine/foundation/ITimedCallback.h"

#include <gtest/gtest.h>

#include "engine/foundation/CScheduler.h"

namespace yvo {
namespace {

class Counter : public ITimedCallback {
 public:
  explicit Counter(uint32_t period) : ITimedCallback(period) {}
  bool OnUpdate(uint32_t) override {
    ++calls;
    return true;
  }
  int calls = 0;
};

TEST(ITimedCallbackTest, AttachMovesBetweenSchedulers) {
  CScheduler* first = new CScheduler();
  CScheduler* second = new CScheduler();
  Counter* callback = new Counter(0);
  EXPECT_EQ(callback->getPeriod(), 0u);
  callback->setPeriod(5);
  EXPECT_EQ(callback->getPeriod(), 5u);

  callback->attach(first);
  EXPECT_EQ(callback->getScheduler(), first);
  EXPECT_EQ(callback->getRefCount(), 2);
  callback->attach(first);  // already there: no second entry
  EXPECT_EQ(callback->getRefCount(), 2);

  callback->attach(second);
  EXPECT_EQ(callback->getScheduler(), second);
  EXPECT_EQ(callback->getRefCount(), 2);
  first->update(10);
  second->update(10);
  EXPECT_EQ(callback->calls, 1);

  callback->attach(nullptr);
  EXPECT_EQ(callback->getScheduler(), nullptr);
  EXPECT_EQ(callback->getRefCount(), 1);
  callback->release();
  first->release();
  second->release();
}

TEST(ITimedCallbackTest, AttachSurvivesTheOldSchedulerHoldingTheOnlyReference) {
  CScheduler* first = new CScheduler();
  CScheduler* second = new CScheduler();
  Counter* callback = new Counter(0);
  callback->attach(first);
  callback->release();  // first holds the only reference now
  callback->attach(second);
  EXPECT_EQ(callback->getScheduler(), second);
  EXPECT_EQ(callback->getRefCount(), 1);
  first->release();
  second->release();  // releases the callback too
}

TEST(ITimedCallbackTest, DestroyedWhileLinkedLeavesItsScheduler) {
  // An owner that ends its callback part directly, not through the count: the scheduler
  // must not keep a pointer to it.
  CScheduler* scheduler = new CScheduler();
  Counter kept(0);
  scheduler->add(&kept);
  {
    Counter gone(0);
    scheduler->add(&gone);
    EXPECT_EQ(gone.getRefCount(), 2);
  }
  scheduler->update(10);  // would touch the destroyed callback under the sanitizer
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(kept.getRefCount(), 2);
  scheduler->remove(&kept);
  EXPECT_EQ(kept.getRefCount(), 1);
  scheduler->release();
}

// Moves itself to another scheduler from its own call and says it is done with the old one.
class Mover : public ITimedCallback {
 public:
  explicit Mover(IScheduler* target) : ITimedCallback(0), target_(target) {}
  bool OnUpdate(uint32_t) override {
    ++calls;
    if (target_) attach(target_);
    target_ = nullptr;
    return getScheduler() != nullptr && calls > 1;
  }
  int calls = 0;

 private:
  IScheduler* target_;
};

TEST(ITimedCallbackTest, MovingItselfAndAnsweringFalseKeepsTheNewLink) {
  CScheduler* first = new CScheduler();
  CScheduler* second = new CScheduler();
  Mover* mover = new Mover(second);
  mover->attach(first);
  first->update(10);
  EXPECT_EQ(mover->getScheduler(), second);
  EXPECT_EQ(mover->getRefCount(), 2);  // the test's and the second scheduler's
  second->update(10);
  first->update(10);
  EXPECT_EQ(mover->calls, 2);
  mover->release();
  second->release();
  first->release();
}

// An owner that detaches its callback part from its destructor, as nodes do.
class Owner : public Counter {
 public:
  explicit Owner(bool* destroyed) : Counter(0), destroyed_(destroyed) {}
  ~Owner() override {
    attach(nullptr);
    *destroyed_ = true;
  }

 private:
  bool* destroyed_;
};

TEST(ITimedCallbackTest, OwnerDroppedByTheSchedulerDetachesSafely) {
  CScheduler* scheduler = new CScheduler();
  bool destroyed = false;
  Owner* owner = new Owner(&destroyed);
  owner->attach(scheduler);
  owner->release();
  scheduler->update(1);  // held only by the scheduler: released after the pass
  EXPECT_TRUE(destroyed);
  scheduler->release();
}

}  // namespace
}  // namespace yvo
