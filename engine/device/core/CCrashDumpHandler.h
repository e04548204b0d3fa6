#pragma once

#include <atomic>
#include <cstdint>

#include "platform/CrashReport.h"

namespace yvo {

// Catches what nothing else caught (fatal signals, uncaught exceptions), offers to write a crash
// report beside the program, writes it and ends the process. Everything it does after the crash
// is safe inside a signal handler: fixed buffers, no allocation, no locks of the engine.
class CCrashDumpHandler {
 public:
  static constexpr uint32_t kMaxPathLength = 4096;

  CCrashDumpHandler();
  ~CCrashDumpHandler();
  CCrashDumpHandler(const CCrashDumpHandler&) = delete;
  CCrashDumpHandler& operator=(const CCrashDumpHandler&) = delete;

  // The first call in the process makes this the process's handler with the two values; later
  // calls, on any handler, do nothing. `askUser` asks before writing and shows failures;
  // `fullMemory` 1 adds the process's memory map to the report.
  void install(bool askUser, int32_t fullMemory);
  static CCrashDumpHandler* getInstalled();

  // The signal callback: hands the crash to the installed handler.
  static void crashFilter(const platform::CrashInfo& info);
  // Never returns: the process ends with or without a report.
  [[noreturn]] void handleException(const platform::CrashInfo& info);

  // Reads the program's folder and file name and returns the report's file name for now.
  const char* buildDumpFileName();
  // "<folder><file>.<seconds>.dmp" into `out`, cut to fit.
  static void formatDumpFileName(const char* folder, const char* file, int32_t seconds, char* out,
                                 uint32_t size);
  // Splits after the last separator ('/' or '\\'); the folder keeps it.
  static void splitProgramPath(const char* path, char* folder, char* file, uint32_t size);

  // The question and the failure messages, as shown to the user.
  static void formatQuestion(const char* dumpFileName, char* out, uint32_t size);
  static void formatCreateFailure(const char* dumpFileName, int32_t error, char* out,
                                  uint32_t size);
  static void formatSaveFailure(const char* dumpFileName, int32_t error, char* out, uint32_t size);

 private:
  void enterLock();

  platform::CrashInfo m_exception;
  char m_dumpFileName[kMaxPathLength];
  char m_programFolder[kMaxPathLength];
  char m_programFile[kMaxPathLength];
  bool m_askUser = false;
  int32_t m_fullMemory = 0;
  // Thread id of the crash being written, 0 when none: one report at a time.
  std::atomic<int32_t> m_writer{0};
};

}  // namespace yvo
