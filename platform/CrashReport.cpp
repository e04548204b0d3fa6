/*
 * Crash handling for POSIX systems. installCrashHandler routes five fatal signals to onSignal,
 * which runs on an alternate stack, arms an alarm watchdog, fills in a CrashInfo and calls the
 * registered callback. If the callback returns, the signal is raised again with its default
 * action, and failing that the process exits with 128 plus the signal number. writeCrashReport
 * writes a header, a backtrace and optionally the memory map, using fixed buffers and raw system
 * calls. The remaining helpers give the program path (with an override), ignore broken pipes, and
 * ask a question through a hook or stderr.
 */
#include "platform/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace yvo {
namespace platform {
namespace {

constexpr int kCaughtSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The alternate stack lets the handler run even when the crash was a stack overflow.
constexpr size_t kAlternateStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;
// Far beyond what writing a report takes, even on a loaded machine.
constexpr unsigned kReportSeconds = 10;

// The handler may run on any thread, so these pointers are stored and loaded atomically.
std::atomic<CrashCallback> g_callback{nullptr};
std::atomic<CrashQuestionHook> g_question{nullptr};
// A fixed array lets the path be read during a crash without any allocation. An empty first
// character means no override is set.
char g_programPathOverride[4096];
// The watchdog handler receives only SIGALRM, so it reads the crash signal from here.
std::atomic<int> g_crashSignal{0};

// Collects text in a fixed buffer and writes it out in pieces: no allocation, no stdio.
class SafeWriter {
 public:
  explicit SafeWriter(int fd) : m_fd(fd) {}
  ~SafeWriter() { flush(); }

  SafeWriter& text(const char* value) {
    for (; *value != '\0'; ++value) put(*value);
    return *this;
  }
  SafeWriter& decimal(int64_t value) {
    char digits[24];
    int count = 0;
    // Negating in unsigned arithmetic also works for the most negative value; -5 gives a magnitude
    // of 5.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) put('-');
    while (count > 0) put(digits[--count]);
    return *this;
  }
  SafeWriter& hex(uint64_t value) {
    text("0x");
    // Always 16 hex digits, e.g. 255 is written as 0x00000000000000ff.
    for (int shift = 60; shift >= 0; shift -= 4) put("0123456789abcdef"[(value >> shift) & 0xF]);
    return *this;
  }
  bool flush() {
    size_t done = 0;
    // Partial writes continue from where they stopped, and writes interrupted by a signal are
    // retried.
    while (done < m_used) {
      const ssize_t written = ::write(m_fd, m_buffer + done, m_used - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        m_failed = true;
        m_error = errno;
        break;
      }
      done += static_cast<size_t>(written);
    }
    // The buffer is emptied even after a failure, so later text cannot overrun it. A failure stays
    // reported until the writer is destroyed.
    m_used = 0;
    return !m_failed;
  }
  bool failed() const { return m_failed; }
  int error() const { return m_error; }

 private:
  void put(char c) {
    // A full buffer is flushed before the next character goes in.
    if (m_used == sizeof m_buffer) flush();
    m_buffer[m_used++] = c;
  }

  int m_fd;
  char m_buffer[512];
  size_t m_used = 0;
  bool m_failed = false;
  int m_error = 0;
};

void onReportTimeout(int) {
  // The process exits with the crash signal's code, not the alarm's.
  endCrashedProcess(g_crashSignal.load());
}

// The report may never finish: the unwinder takes locks that the crashed thread itself may hold
// (a JIT registering its code's unwind tables). The crash still ends the process, with its code.
void armReportWatchdog(int signal) {
  // The signal is stored before the alarm is armed, so the timeout handler always finds it.
  g_crashSignal.store(signal);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onReportTimeout;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(SIGALRM, &action, nullptr);
  ::alarm(kReportSeconds);
}

void onSignal(int signal, siginfo_t* details, void*) {
  armReportWatchdog(signal);
  CrashInfo info;
  info.signal = signal;
  // A sent signal (si_code <= 0) carries the sender, not a faulting address.
  if (details != nullptr && details->si_code > 0 && signal != SIGABRT)
    info.address = reinterpret_cast<uintptr_t>(details->si_addr);
  // The callback is loaded once, so the handler uses one consistent value.
  const CrashCallback callback = g_callback.load();
  if (callback != nullptr) callback(info);
  // The callback gave the crash back: end as the signal itself would.
  struct sigaction fallback;
  std::memset(&fallback, 0, sizeof fallback);
  // Restoring the default action lets the re-raised signal end the process the way that signal
  // normally does.
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  // The signal is blocked while its own handler runs, so it is unblocked here for raise to deliver
  // it at once.
  sigset_t pending;
  ::sigemptyset(&pending);
  ::sigaddset(&pending, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &pending, nullptr);
  ::raise(signal);
  // This is reached only if raise returns; the exit code still reports the signal.
  endCrashedProcess(signal);
}

bool copyMemoryMap(int fd, int& error) {
  const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return true;  // no map to add is not a failed report
  char buffer[1024];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(maps, buffer, sizeof buffer);
    // A read interrupted by a signal is retried. End of file or an error ends the copy without
    // failing the report.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    ssize_t done = 0;
    while (done < got) {
      // Partial writes continue from where they stopped; a failed write keeps its errno for the
      // caller.
      const ssize_t written = ::write(fd, buffer + done, static_cast<size_t>(got - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        ok = false;
        error = errno;
        break;
      }
      done += written;
    }
    if (!ok) break;
  }
  ::close(maps);
  return ok;
}

}  // namespace

bool installCrashHandler(CrashCallback callback) {
  g_callback.store(callback);
  // backtrace loads its unwinder on first use, which allocates: do it now, not in the crash.
  void* frames[2];
  ::backtrace(frames, 2);

  // Allocated once and never freed, because the kernel keeps using it for these handlers. Calling
  // installCrashHandler again reuses the same stack.
  static char* alternateStack = new char[kAlternateStackSize];
  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = alternateStack;
  stack.ss_size = kAlternateStackSize;
  // If sigaltstack fails, the handlers are still installed, but the result reports false.
  bool ok = ::sigaltstack(&stack, nullptr) == 0;

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = onSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  ::sigemptyset(&action.sa_mask);
  // Other fatal signals wait while one is handled, so one report is written at a time per thread.
  for (int signal : kCaughtSignals) ::sigaddset(&action.sa_mask, signal);
  // Every sigaction is attempted, since the call comes before the &&. One failure makes the result
  // false.
  for (int signal : kCaughtSignals) ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
  return ok;
}

bool ignoreBrokenPipes() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_IGN;
  ::sigemptyset(&action.sa_mask);
  // With SIGPIPE ignored, writing to a closed pipe returns an error instead of ending the process.
  return ::sigaction(SIGPIPE, &action, nullptr) == 0;
}

bool getProgramPath(char* out, size_t size) {
  if (size == 0) return false;
  // An override, once set, takes precedence. If it does not fit into out, out becomes empty and
  // the result is false.
  if (g_programPathOverride[0] != '\0') {
    const size_t length = std::strlen(g_programPathOverride);
    if (length >= size) {
      out[0] = '\0';
      return false;
    }
    std::memcpy(out, g_programPathOverride, length + 1);
    return true;
  }
  // readlink does not add a terminator. A length equal to size may mean the path was cut off, so
  // that case is rejected as well.
  const ssize_t length = ::readlink("/proc/self/exe", out, size);
  if (length <= 0 || static_cast<size_t>(length) >= size) {
    out[0] = '\0';
    return false;
  }
  out[length] = '\0';
  return true;
}

void setProgramPathOverride(const char* path) {
  g_programPathOverride[0] = '\0';
  // A null or too-long path leaves the override cleared by the line before.
  if (path != nullptr && std::strlen(path) < sizeof g_programPathOverride)
    std::memcpy(g_programPathOverride, path, std::strlen(path) + 1);
}

int32_t currentTimeSeconds32() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The seconds are cut to their low 32 bits, so the value wraps instead of saturating.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec)));
}

int32_t currentThreadId() {
  // The kernel's thread id, not the pthread handle.
  return static_cast<int32_t>(::syscall(SYS_gettid));
}

void pauseBriefly() {
  // One millisecond.
  struct timespec pause = {0, 1000000};
  ::nanosleep(&pause, nullptr);
}

const char* signalName(int32_t signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
  }
  // Any signal not listed gets the generic name.
  return "signal";
}

CrashReportResult writeCrashReport(const char* path, const CrashInfo& info, bool withMemoryMap,
                                   int32_t& error) {
  error = 0;
  // An existing report at the path is truncated and overwritten.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
    return CrashReportResult::CreateFailed;
  }
  bool ok;
  int failure = 0;
  {
    // The block makes the writer flush and go away before backtrace_symbols_fd writes straight to
    // fd, which keeps the header ahead of the frames.
    SafeWriter out(fd);
    char program[4096];
    out.text("There was an unexpected error.\n");
    out.text("Signal: ").decimal(info.signal).text(" (").text(signalName(info.signal)).text(")\n");
    out.text("Address: ").hex(info.address).text("\n");
    out.text("Program: ")
        .text(getProgramPath(program, sizeof program) ? program : "(unknown)")
        .text("\n");
    out.text("Thread: ").decimal(currentThreadId()).text("\n");
    out.text("Backtrace:\n");
    ok = out.flush();
    failure = out.error();
  }
  if (ok) {
    void* frames[kMaxFrames];
    // backtrace_symbols_fd writes the frame lines itself and returns nothing, so its output cannot
    // affect ok.
    const int count = ::backtrace(frames, kMaxFrames);
    ::backtrace_symbols_fd(frames, count, fd);
  }
  if (ok && withMemoryMap) {
    SafeWriter out(fd);
    out.text("Memory map:\n");
    ok = out.flush();
    failure = out.error();
    if (ok) ok = copyMemoryMap(fd, failure);
  }
  // EINVAL means the descriptor does not support syncing, and that is not counted as a failure.
  if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
    ok = false;
    failure = errno;
  }
  // The file is always closed. A close error is reported only when nothing failed before it.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok) return CrashReportResult::Written;
  // error stays 0 on success; on failure it holds the errno of the first step that failed.
  error = failure;
  return CrashReportResult::WriteFailed;
}

void setCrashQuestionHook(CrashQuestionHook hook) {
  g_question.store(hook);
}

bool askCrashQuestion(const char* text) {
  const CrashQuestionHook hook = g_question.load();
  // Without a hook, the text is shown on stderr and the answer is yes.
  if (hook != nullptr) return hook(text);
  showCrashMessage(text);
  return true;
}

void showCrashMessage(const char* text) {
  SafeWriter out(STDERR_FILENO);
  out.text(text).text("\n");
}

// Masking keeps the exit code between 128 and 255, e.g. SIGSEGV (11) gives 139.
void endCrashedProcess(int32_t signal) {
  ::_exit(128 + (signal & 0x7F));
}

}  // namespace platform
}  // namespace yvo
