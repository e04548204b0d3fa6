#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

namespace yvo {
namespace testing {

// How a child process ended.
struct ChildEnd {
  bool exited = false;  // ended through exit: `code` holds its code
  int code = -1;
  bool signalled = false;  // killed by a signal: `signal` holds it
  int signal = 0;
};

inline void throwFromHere() {
  throw std::runtime_error("nobody catches this");
}

// Leaving a noexcept function by an exception ends in std::terminate, as an uncaught one does:
// the crash a child's body makes to test the uncaught-exception path.
inline void throwUncaught() noexcept {
  throwFromHere();
}

// Runs `body` in a forked child, so a crash or an exit there leaves the test process alone. A
// body that returns ends the child with code 0, one that throws with 125.
inline ChildEnd runInChild(const std::function<void()>& body) {
  ChildEnd end;
  const pid_t child = ::fork();
  if (child < 0) return end;
  if (child == 0) {
    // Nothing may unwind back into the test framework's copy in the child.
    try {
      body();
    } catch (...) {
      ::_exit(125);
    }
    ::_exit(0);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) return end;
  end.exited = WIFEXITED(status);
  if (end.exited) end.code = WEXITSTATUS(status);
  end.signalled = WIFSIGNALED(status);
  if (end.signalled) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace testing
}  // namespace yvo
