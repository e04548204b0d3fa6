/*
 * Tests a recursive lock: the holding thread may take it again, and another thread gets it only
 * after as many unlocks as locks. The second test nests the lock in two threads around a separate
 * read and write of a shared counter, which would lose increments if both threads were ever inside
 * at once.
 */
#include "platform/RecursiveLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace yvo {
namespace platform {
namespace {

TEST(RecursiveLockTest, HolderReentersAndOthersWaitForTheLastUnlock) {
  RecursiveLock lock;
  lock.lock();
  EXPECT_TRUE(lock.tryLock());  // the holder again
  lock.lock();

  // Tries from a new thread, since on the holding thread tryLock succeeds by reentry.
  auto otherTries = [&lock] {
    bool got = false;
    std::thread other([&] {
      got = lock.tryLock();
      if (got) lock.unlock();
    });
    other.join();
    return got;
  };
  EXPECT_FALSE(otherTries());
  lock.unlock();
  lock.unlock();
  EXPECT_FALSE(otherTries());  // still held once
  lock.unlock();
  EXPECT_TRUE(otherTries());
}

TEST(RecursiveLockTest, KeepsCountsConsistentAcrossThreads) {
  RecursiveLock lock;
  int64_t total = 0;
  std::atomic<bool> go{false};
  auto work = [&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 2000; ++i) {
      std::lock_guard<RecursiveLock> outer(lock);
      std::lock_guard<RecursiveLock> inner(lock);
      const int64_t seen = total;
      total = seen + 1;
    }
  };
  std::thread a(work);
  std::thread b(work);
  go = true;
  a.join();
  b.join();
  EXPECT_EQ(total, 4000);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
