/*
 * Tests the life cycle of CWorkerThread: the default run calling its stored function, a second
 * start refused while running, priority kinds stored before start and applied at start or at once,
 * a last release that waits for the thread, and a logged failure when no thread can be created.
 * GatedThread overrides run and blocks on a Gate, so the main thread can inspect a thread it knows
 * is running and then choose when it ends. Each gated test opens the gate before joining,
 * otherwise the join would wait forever.
 */
#include "engine/device/core/CWorkerThread.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/foundation/CLogWriter.h"
#include "platform/Thread.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace yvo {
namespace {

// A gate the main thread opens; the worker waits at it, so the test decides when `run` ends.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  // Set only by openUp; the worker's wait checks it as a predicate, so an openUp that comes before
  // the wait is not lost.
  bool open = false;
  // Set by the worker on arrival, so waitEntered can confirm that run has begun before the test
  // probes the thread.
  bool entered = false;

  void waitOpen() {
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    // One condition variable serves both directions, so notify_all wakes a main thread blocked in
    // waitEntered even when no one is waiting to open.
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
  }
  void waitEntered() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return entered; });
  }
  void openUp() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
};

class GatedThread : public CWorkerThread {
 public:
  explicit GatedThread(Gate& gate) : m_gate(gate) {}
  // Counted inside run, so the tests can tell how many times the thread body ran across several
  // starts.
  std::atomic<int> runs{0};

 protected:
  void run() override {
    ++runs;
    m_gate.waitOpen();
  }

 private:
  Gate& m_gate;
};

TEST(CWorkerThread, TheDefaultRunCallsTheFunctionWithItsData) {
  int seen = 0;
  CWorkerThread* thread =
      new CWorkerThread([](void* data) { *static_cast<int*>(data) = 7; }, &seen);
  // A new object starts with one reference, which the release at the end of this block gives up.
  EXPECT_EQ(thread->getRefCount(), 1);
  EXPECT_FALSE(thread->isStarted());
  ASSERT_TRUE(thread->start());
  thread->join();
  EXPECT_EQ(seen, 7);
  // After join the thread is forgotten, so isStarted reads false again.
  EXPECT_FALSE(thread->isStarted());
  thread->release();

  // Without a function the default run does nothing.
  CWorkerThread empty;
  EXPECT_TRUE(empty.start());
  empty.join();
}

TEST(CWorkerThread, ASecondStartFailsAndLeavesTheFirstThreadRunning) {
  Gate gate;
  GatedThread thread(gate);
  ASSERT_TRUE(thread.start());
  // Waiting until run is entered makes sure the second start meets a live thread rather than
  // racing the first one's creation.
  gate.waitEntered();
  EXPECT_FALSE(thread.start());
  EXPECT_TRUE(thread.isStarted());
  // The refused start launched no second run.
  EXPECT_EQ(thread.runs.load(), 1);
  gate.openUp();
  thread.join();
  EXPECT_EQ(thread.runs.load(), 1);

  // Joining forgets the thread, so the object can run again.
  EXPECT_TRUE(thread.start());
  thread.join();
  EXPECT_EQ(thread.runs.load(), 2);
}

TEST(CWorkerThread, PriorityKindsAreAppliedAtStartOrAtOnce) {
  const struct {
    int32_t kind;
    platform::ThreadPriority priority;
  } cases[] = {{1, platform::ThreadPriority::Lowest},
               {0, platform::ThreadPriority::Normal},
               {7, platform::ThreadPriority::Normal},
               {-1, platform::ThreadPriority::Normal}};
  for (const auto& c : cases) {
    Gate gate;
    GatedThread thread(gate);
    // Without a thread the kind is only stored.
    EXPECT_FALSE(thread.setPriority(c.kind)) << c.kind;
    EXPECT_EQ(thread.getPriorityKind(), c.kind);
    ASSERT_TRUE(thread.start());
    gate.waitEntered();
    int32_t nice = 99;
    // Read while the worker is parked at the gate, so the nice value shows what start applied from
    // the stored kind.
    ASSERT_TRUE(thread.queryNiceValue(nice));
    EXPECT_EQ(nice, platform::niceValueOf(c.priority)) << c.kind;
    gate.openUp();
    thread.join();
  }

  // A running thread is lowered at once.
  Gate gate;
  GatedThread thread(gate);
  ASSERT_TRUE(thread.start());
  gate.waitEntered();
  // This time setPriority returns true because a thread exists, unlike the store-only calls above.
  EXPECT_TRUE(thread.setPriority(CWorkerThread::kPriorityLowest));
  int32_t nice = 99;
  ASSERT_TRUE(thread.queryNiceValue(nice));
  EXPECT_EQ(nice, platform::niceValueOf(platform::ThreadPriority::Lowest));
  gate.openUp();
}

TEST(CWorkerThread, TheLastReleaseWaitsForTheThread) {
  struct Work {
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
  } work;
  CWorkerThread* thread = new CWorkerThread(
      [](void* data) {
        Work* work = static_cast<Work*>(data);
        while (!work->go.load()) std::this_thread::yield();
        work->done = true;
      },
      &work);
  ASSERT_TRUE(thread->start());
  // The flag is set from another thread while release is pending, so release can only return after
  // the function has finished.
  std::thread opener([&work] { work.go = true; });
  EXPECT_TRUE(thread->release());
  // done is already true when release returns, which shows the last release joined the thread.
  EXPECT_TRUE(work.done.load());
  opener.join();

  // Joining without a thread is harmless.
  CWorkerThread idle;
  idle.join();
  EXPECT_FALSE(idle.isStarted());
}

TEST(CWorkerThread, AThreadThatCannotBeCreatedIsLoggedAndNotStarted) {
  platform::TempFolder folder;
  ASSERT_TRUE(folder.valid());
  const std::string output = folder.path() + "/stdout.txt";
  // In a child allowed no more processes of its user; root is exempt, so it becomes nobody.
  const testing::ChildEnd end = testing::runInChild([&output] {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(10);
    if (::getuid() == 0 && ::setuid(65534) != 0) ::_exit(11);
    const rlimit none = {0, 0};
    // A zero process limit makes creating the thread fail for this non-root user.
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(12);
    CWorkerThread thread([](void*) {}, nullptr);
    const bool started = thread.start();
    const bool running = thread.isStarted();
    // _exit skips stdio cleanup, so stdout is flushed first or the logged line would never reach
    // the file.
    std::fflush(stdout);
    ::_exit(started ? 20 : running ? 21 : 0);
  });
  // Codes 11 and 12 mean the child could not drop root or set the limit, so the failure cannot be
  // staged here.
  if (end.exited && (end.code == 11 || end.code == 12))
    GTEST_SKIP() << "this system lets no test limit the number of threads";
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.code, 0);
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  // The log line carries its level prefix and ends in a carriage return and line feed.
  EXPECT_EQ(text.str(), "ERR: Failed to create thread.\r\n");
}

}  // namespace
}  // namespace yvo
