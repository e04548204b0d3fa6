#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace yvo {
namespace platform {

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

// The nice value a priority maps to: Lowest 10, BelowNormal 5, Normal 0, AboveNormal -5,
// Highest -10.
int32_t niceValueOf(ThreadPriority priority);

// One thread of the process. The destructor waits for it, so the owner ends the thread's work
// first. Start, join and destruction belong to the owning thread.
class Thread {
 public:
  Thread();
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs `body` on a new thread at the stored priority. False when a thread was already
  // started (and not joined), when `body` is empty, or when no thread can be created.
  bool start(std::function<void()> body);

  // Stores the priority; a started thread gets it at once, a later start applies it. False when
  // no thread runs or the system refused (raising priority needs privileges): the thread then
  // goes on at its old priority, which is not an error.
  bool setPriority(ThreadPriority priority);
  ThreadPriority getPriority() const;

  // Waits for the thread without a time limit and forgets it; nothing when none was started.
  void join();
  bool isStarted() const;

  // The nice value the system reports for the running thread, or false when it has none.
  bool queryNiceValue(int32_t& nice) const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace platform
}  // namespace yvo
