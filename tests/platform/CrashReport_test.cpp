/*
 * Tests the crash report writer and the crash handler. writeCrashReport truncates or creates the
 * file and writes the signal with its name, the fault address as 16 hex digits and a backtrace,
 * adding the memory map only in the full form. It returns a failure kind together with the system
 * error. The handler tests crash inside a child process from runInChild so that the test program
 * survives. The callback sends what it saw back through a pipe and exits with code 3, so the
 * parent can tell the callback ran from exit codes 1 (no handler installed) or 2 (the crash did
 * not stop the child).
 */
#include "platform/CrashReport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace yvo {
namespace platform {
namespace {

// Reads the whole file in binary; a missing file gives an empty string.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CrashReport, WritesSignalAddressAndBacktraceReplacingAnOldFile) {
  TempFolder folder;
  ASSERT_TRUE(folder.valid());
  const std::string path = folder.path() + "/game.1000.dmp";
  {
    std::ofstream old(path);
    // The old file is far longer than any report, so an overwrite without truncation would leave
    // old text behind.
    for (int i = 0; i < 2000; ++i) old << "OLD REPORT\n";
  }

  CrashInfo info;
  info.signal = SIGSEGV;
  info.address = 0xDEADBEEF;
  int32_t error = -1;
  ASSERT_EQ(writeCrashReport(path.c_str(), info, false, error), CrashReportResult::Written);
  EXPECT_EQ(error, 0);
  const std::string report = readText(path);
  EXPECT_EQ(report.find("OLD REPORT"), std::string::npos) << "the old file was not replaced";
  EXPECT_NE(report.find("Signal: 11 (SIGSEGV)\n"), std::string::npos) << report;
  // The address is written zero-padded to 16 hex digits.
  EXPECT_NE(report.find("Address: 0x00000000deadbeef\n"), std::string::npos) << report;
  const size_t backtrace = report.find("Backtrace:\n");
  ASSERT_NE(backtrace, std::string::npos) << report;
  // At least this test's own frame follows the heading.
  EXPECT_GT(report.size(), backtrace + std::strlen("Backtrace:\n") + 10) << report;
  // The short form has no memory map.
  EXPECT_EQ(report.find("Memory map:"), std::string::npos);
}

TEST(CrashReport, TheFullFormAddsTheMemoryMap) {
  TempFolder folder;
  const std::string path = folder.path() + "/full.dmp";
  CrashInfo info;
  info.signal = SIGBUS;
  int32_t error = 0;
  ASSERT_EQ(writeCrashReport(path.c_str(), info, true, error), CrashReportResult::Written);
  const std::string report = readText(path);
  EXPECT_NE(report.find("Signal: 7 (SIGBUS)\n"), std::string::npos);
  const size_t map = report.find("Memory map:\n");
  ASSERT_NE(map, std::string::npos);
  // The process's mappings include its stack, so "[stack]" appears after the map heading.
  EXPECT_NE(report.find("[stack]", map), std::string::npos);
}

TEST(CrashReport, FailuresCarryTheSystemError) {
  TempFolder folder;
  CrashInfo info;
  info.signal = SIGSEGV;
  int32_t error = 0;
  const std::string missing = folder.path() + "/missing/game.dmp";
  // A missing folder makes creation fail, and the error is ENOENT.
  EXPECT_EQ(writeCrashReport(missing.c_str(), info, false, error), CrashReportResult::CreateFailed);
  EXPECT_EQ(error, ENOENT);
  // /dev/full opens but takes no bytes.
  EXPECT_EQ(writeCrashReport("/dev/full", info, false, error), CrashReportResult::WriteFailed);
  EXPECT_EQ(error, ENOSPC);
}

TEST(CrashReport, SignalNames) {
  const struct {
    int32_t signal;
    const char* name;
  } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
               {SIGILL, "SIGILL"},   {SIGABRT, "SIGABRT"}, {SIGUSR1, "signal"}};
  // A signal without a name of its own gets the generic "signal".
  for (const auto& c : cases) EXPECT_STREQ(signalName(c.signal), c.name) << c.signal;
}

TEST(CrashReport, TheProgramPathIsTheRunningProgramUnlessOverridden) {
  char path[4096];
  ASSERT_TRUE(getProgramPath(path, sizeof path));
  EXPECT_NE(std::string(path).find("test_platform"), std::string::npos) << path;
  char tiny[4];
  // A 4-byte buffer cannot hold the path, so the call reports false.
  EXPECT_FALSE(getProgramPath(tiny, sizeof tiny));

  setProgramPathOverride("/games/play/game");
  ASSERT_TRUE(getProgramPath(path, sizeof path));
  EXPECT_STREQ(path, "/games/play/game");
  // The override must fit as well.
  EXPECT_FALSE(getProgramPath(tiny, sizeof tiny));
  setProgramPathOverride(nullptr);
  ASSERT_TRUE(getProgramPath(path, sizeof path));
  // Clearing the override returns to the running program's path.
  EXPECT_STRNE(path, "/games/play/game");
}

TEST(CrashReport, TheQuestionGoesToTheHookElseIsAnsweredYes) {
  setCrashQuestionHook(nullptr);
  // With no hook installed, the question is answered yes.
  EXPECT_TRUE(askCrashQuestion("write it?"));
  // It is static so that a capture-free lambda, which converts to a plain function pointer, can
  // still write to it.
  static std::string asked;
  setCrashQuestionHook([](const char* text) {
    asked = text;
    return false;
  });
  EXPECT_FALSE(askCrashQuestion("write it?"));
  EXPECT_EQ(asked, "write it?");
  setCrashQuestionHook(nullptr);
}

// The crash callback reports what it got through a pipe and ends the child with code 3.
int g_reportFd = -1;
// _exit skips exit handlers and stream flushing in the crashed child, and code 3 tells the parent
// that the callback ran.
void reportCrash(const CrashInfo& info) {
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%d %lx", info.signal,
                                   static_cast<unsigned long>(info.address));
  (void)!::write(g_reportFd, line, static_cast<size_t>(length));
  ::_exit(3);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
// The volatile 1 KB block is read after the recursive call, so every frame must stay on the stack
// until it runs out.
int overflow(volatile int depth) {
  volatile char block[1024];
  block[0] = static_cast<char>(depth);
  return overflow(depth + 1) + block[0];
}
#pragma GCC diagnostic pop

// The write to a bad address is the point; GCC sees it as outside any object and says so.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
void writeToBadAddress() {
  *reinterpret_cast<volatile int*>(uintptr_t{0x10}) = 1;
}
#pragma GCC diagnostic pop

TEST(CrashHandler, CatchesFatalSignalsWithTheirAddress) {
  // The stack overflow's fault address falls somewhere in the stack, so only its signal is
  // checked.
  const struct {
    const char* what;
    void (*crash)();
    int signal;
    bool knownAddress;
    uintptr_t address;
  } cases[] = {
      {"bad write", writeToBadAddress, SIGSEGV, true, 0x10},
      {"sent signal", [] { ::raise(SIGSEGV); }, SIGSEGV, true, 0},
      {"uncaught exception", [] { yvo::testing::throwUncaught(); }, SIGABRT, true, 0},
      {"stack overflow", [] { overflow(0); }, SIGSEGV, false, 0},
  };
  for (const auto& c : cases) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const testing::ChildEnd end = testing::runInChild([&] {
      ::close(fds[0]);
      g_reportFd = fds[1];
      if (!installCrashHandler(&reportCrash)) ::_exit(1);
      c.crash();
      ::_exit(2);
    });
    ::close(fds[1]);
    char line[64] = {};
    const ssize_t got = ::read(fds[0], line, sizeof line - 1);
    ::close(fds[0]);
    EXPECT_TRUE(end.exited && end.code == 3) << c.what << ": " << end.code << "/" << end.signal;
    ASSERT_GT(got, 0) << c.what;
    int signal = 0;
    unsigned long address = 0;
    ASSERT_EQ(std::sscanf(line, "%d %lx", &signal, &address), 2) << c.what;
    EXPECT_EQ(signal, c.signal) << c.what;
    if (c.knownAddress) {
      EXPECT_EQ(address, c.address) << c.what;
    }
  }
}

TEST(CrashHandler, ACallbackThatReturnsLetsTheSignalEndTheProcess) {
  const testing::ChildEnd end = testing::runInChild([] {
    // A callback that returns hands the signal back, so the child dies by SIGFPE instead of
    // exiting.
    installCrashHandler([](const CrashInfo&) {});
    ::raise(SIGFPE);
    ::_exit(2);
  });
  EXPECT_TRUE(end.signalled);
  EXPECT_EQ(end.signal, SIGFPE);
}

// A report stuck on a lock (here: a callback that never returns) still ends the process, with
// the crash's own code.
TEST(CrashHandler, AReportThatNeverFinishesStillEndsTheProcessWithTheSignalsCode) {
  const testing::ChildEnd end = testing::runInChild([] {
    // This callback never returns, yet the child must still end as an exit with 128 plus the
    // signal number.
    installCrashHandler([](const CrashInfo&) {
      for (;;) ::pause();
    });
    ::raise(SIGSEGV);
    ::_exit(2);
  });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 128 + SIGSEGV);
}

TEST(CrashHandler, EndingAfterACrashExitsWithTheSignalsShellCode) {
  // 128 plus the signal number is the code a shell reports for a process killed by that signal.
  const testing::ChildEnd end = testing::runInChild([] { endCrashedProcess(SIGSEGV); });
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.code, 128 + SIGSEGV);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
