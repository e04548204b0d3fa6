/*
 * Wraps std::thread with a priority applied as a Linux nice value. The owner and the running
 * thread share State through a pointer. Its mutex orders the thread's recording of its kernel id
 * against setPriority and queryNiceValue, so a priority stored before the thread runs is applied
 * by the thread itself, and one set later is applied at once.
 */
#include "platform/Thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

namespace yvo {
namespace platform {
namespace {

// On Linux a thread's nice value is set through its kernel thread id.
bool renice(pid_t tid, ThreadPriority priority) {
  return ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceValueOf(priority)) == 0;
}

}  // namespace

struct Thread::State {
  std::mutex mutex;
  std::thread thread;
  ThreadPriority priority = ThreadPriority::Normal;
  pid_t tid = 0;  // known once the thread runs; cleared when its body has returned
};

int32_t niceValueOf(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Lowest:
      return 10;
    case ThreadPriority::BelowNormal:
      return 5;
    case ThreadPriority::Normal:
      return 0;
    case ThreadPriority::AboveNormal:
      return -5;
    case ThreadPriority::Highest:
      return -10;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

Thread::Thread() : m_state(new State) {}

Thread::~Thread() {
  // Joining here, before m_state is freed, keeps the raw State pointer held by the thread valid.
  join();
}

bool Thread::start(std::function<void()> body) {
  // A joined thread is no longer joinable, so start may be called again after join.
  if (!body || m_state->thread.joinable()) return false;
  State* state = m_state.get();
  try {
    m_state->thread = std::thread([state, body = std::move(body)]() {
      {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->tid = static_cast<pid_t>(::syscall(SYS_gettid));
        // A refused change is ignored, and the thread runs at its inherited priority.
        if (state->priority != ThreadPriority::Normal) renice(state->tid, state->priority);
      }
      body();
      std::lock_guard<std::mutex> guard(state->mutex);
      // Cleared once the body returns, so an id the kernel may hand to another thread is never
      // reniced or queried.
      state->tid = 0;
    });
  } catch (const std::system_error&) {
    // std::thread throws this when the system cannot create the thread.
    return false;
  }
  return true;
}

bool Thread::setPriority(ThreadPriority priority) {
  std::lock_guard<std::mutex> guard(m_state->mutex);
  m_state->priority = priority;
  return m_state->tid != 0 && renice(m_state->tid, priority);
}

ThreadPriority Thread::getPriority() const {
  std::lock_guard<std::mutex> guard(m_state->mutex);
  return m_state->priority;
}

void Thread::join() {
  if (m_state->thread.joinable()) m_state->thread.join();
}

bool Thread::isStarted() const {
  return m_state->thread.joinable();
}

bool Thread::queryNiceValue(int32_t& nice) const {
  std::lock_guard<std::mutex> guard(m_state->mutex);
  if (m_state->tid == 0) return false;
  errno = 0;
  const int value = ::getpriority(PRIO_PROCESS, static_cast<id_t>(m_state->tid));
  // -1 is also a valid nice value, so only a set errno marks failure.
  if (value == -1 && errno != 0) return false;
  nice = value;
  return true;
}

}  // namespace platform
}  // namespace yvo
