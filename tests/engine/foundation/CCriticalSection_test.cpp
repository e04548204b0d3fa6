#include "engine/foundation/CCriticalSection.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace yvo {
namespace {

TEST(CCriticalSection, OwnerMayEnterAgain) {
  CCriticalSection* section = new CCriticalSection;
  section->enter();
  section->enter();
  section->leave();
  // Still held once: another thread must wait until the last leave.
  bool entered = false;
  std::thread other([&] {
    section->enter();
    entered = true;
    section->leave();
  });
  section->leave();
  other.join();
  EXPECT_TRUE(entered);
  EXPECT_TRUE(section->release());
}

TEST(CCriticalSection, SerialisesThreads) {
  CCriticalSection* section = new CCriticalSection;
  // A plain read-modify-write that loses updates unless the lock keeps threads apart.
  volatile int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        CriticalSectionGuard guard(*section);
        counter = counter + 1;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  section->release();
}

TEST(CCriticalSection, SingletonLockIsOneObject) {
  CCriticalSection* first = &getSingletonLock();
  CCriticalSection* second = nullptr;
  std::thread other([&] { second = &getSingletonLock(); });
  other.join();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace yvo
