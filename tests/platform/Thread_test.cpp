#include "platform/Thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace yvo {
namespace platform {
namespace {

// Holds a started thread until the test lets it finish.
class Gate {
 public:
  void open() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> guard(m_mutex);
    m_changed.wait(guard, [this] { return m_open; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
};

TEST(ThreadTest, RunsTheBodyAndJoins) {
  std::atomic<int> runs{0};
  Thread thread;
  EXPECT_FALSE(thread.isStarted());
  EXPECT_FALSE(thread.start(nullptr));
  ASSERT_TRUE(thread.start([&] { ++runs; }));
  EXPECT_TRUE(thread.isStarted());
  thread.join();
  EXPECT_FALSE(thread.isStarted());
  EXPECT_EQ(runs, 1);
  thread.join();  // nothing left to wait for

  // A joined thread object can run again.
  ASSERT_TRUE(thread.start([&] { ++runs; }));
  thread.join();
  EXPECT_EQ(runs, 2);
}

TEST(ThreadTest, SecondStartFailsWhileTheFirstRuns) {
  Gate gate;
  std::atomic<int> runs{0};
  Thread thread;
  ASSERT_TRUE(thread.start([&] {
    ++runs;
    gate.wait();
  }));
  EXPECT_FALSE(thread.start([&] { runs += 10; }));
  gate.open();
  thread.join();
  EXPECT_EQ(runs, 1);
}

TEST(ThreadTest, DestructorWaitsForTheThread) {
  std::atomic<bool> finished{false};
  {
    Thread thread;
    ASSERT_TRUE(thread.start([&] { finished = true; }));
  }
  EXPECT_TRUE(finished);
}

TEST(ThreadTest, PriorityStoredBeforeStartIsAppliedByTheThread) {
  EXPECT_EQ(niceValueOf(ThreadPriority::Lowest), 10);
  EXPECT_EQ(niceValueOf(ThreadPriority::Normal), 0);
  EXPECT_EQ(niceValueOf(ThreadPriority::Highest), -10);

  Thread thread;
  EXPECT_FALSE(thread.setPriority(ThreadPriority::Lowest));  // no thread yet: only stored
  EXPECT_EQ(thread.getPriority(), ThreadPriority::Lowest);
  Gate gate;
  std::atomic<int> niceInside{-100};
  ASSERT_TRUE(thread.start([&] {
    niceInside = ::getpriority(PRIO_PROCESS, 0);
    gate.wait();
  }));
  while (niceInside == -100) std::this_thread::yield();
  // Lowering always succeeds; the thread may already run at a lower priority.
  const int processNice = ::getpriority(PRIO_PROCESS, 0);
  EXPECT_EQ(niceInside, std::max(10, processNice));
  int32_t reported = 0;
  EXPECT_TRUE(thread.queryNiceValue(reported));
  EXPECT_EQ(reported, niceInside);

  // Raising may be refused without privileges; the thread runs on either way.
  const bool raised = thread.setPriority(ThreadPriority::Highest);
  EXPECT_EQ(thread.getPriority(), ThreadPriority::Highest);
  ASSERT_TRUE(thread.queryNiceValue(reported));
  EXPECT_EQ(reported, raised ? -10 : niceInside.load());
  gate.open();
  thread.join();
  EXPECT_FALSE(thread.queryNiceValue(reported));
}

}  // namespace
}  // namespace platform
}  // namespace yvo
