#pragma once

#include <cstddef>
#include <cstdint>

namespace yvo {
namespace platform {

// What the system tells about a fatal signal. `address` is the faulting address, 0 for a signal
// that was sent rather than caused by an instruction (abort, kill).
struct CrashInfo {
  int32_t signal = 0;
  uintptr_t address = 0;
};

// Called on the crashing thread, inside the signal handler: only async-signal-safe work. When it
// returns, the process ends as the signal would have ended it.
using CrashCallback = void (*)(const CrashInfo& info);

// Catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (an uncaught C++ exception aborts) on an
// alternate stack, so a stack overflow of the installing thread is caught too. False when the
// system refused.
bool installCrashHandler(CrashCallback callback);

// Writing to a pipe whose reader has gone (`plimova | head`) fails with an error instead of
// ending the process with SIGPIPE. False when the system refused.
bool ignoreBrokenPipes();

// Everything below may be called from the crash callback.

// The program's full path from /proc/self/exe; false when it cannot be read or does not fit.
bool getProgramPath(char* out, size_t size);
// Tests name another program path, so reports land in a temporary folder; null restores it.
void setProgramPathOverride(const char* path);
// Seconds since 1970, the low 32 bits read as a signed number.
int32_t currentTimeSeconds32();
int32_t currentThreadId();
// Lets the thread wait a millisecond (behind another thread's crash).
void pauseBriefly();
// "SIGSEGV" and the like; "signal" for one outside the caught set.
const char* signalName(int32_t signal);

enum class CrashReportResult { Written, CreateFailed, WriteFailed };
// Writes a plain-text report (signal, address, backtrace of the calling thread and, with
// `withMemoryMap`, the process's memory map) to `path`, replacing any file there. `error` gets
// the system error code of a failure.
CrashReportResult writeCrashReport(const char* path, const CrashInfo& info, bool withMemoryMap,
                                   int32_t& error);

// Asks the crash question. There is no dialog that could wait for an answer in an unattended
// run, so without a hook the text goes to the standard error and the answer is yes.
using CrashQuestionHook = bool (*)(const char* text);
void setCrashQuestionHook(CrashQuestionHook hook);
bool askCrashQuestion(const char* text);
// Shows a crash message on the standard error.
void showCrashMessage(const char* text);

// Ends the process at once with 128 + the signal number, as a shell reports a killed program.
[[noreturn]] void endCrashedProcess(int32_t signal);

}  // namespace platform
}  // namespace yvo
