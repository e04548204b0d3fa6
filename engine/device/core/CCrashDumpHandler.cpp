/*
 * Writes a crash report file when the process crashes, then ends the process. install makes one
 * handler process-wide through an atomic pointer and hooks crashFilter into the platform. On a
 * crash, handleException takes a per-handler lock, may ask the user, builds a dump name from the
 * program path and the time, and writes the report. Messages are built with TextBuilder into fixed
 * buffers, so the text needs no allocation.
 */
#include "engine/device/core/CCrashDumpHandler.h"

namespace yvo {
namespace {

// Holds the one installed handler, or null. install and the destructor change it only by
// compare-and-swap.
std::atomic<CCrashDumpHandler*> g_installed{nullptr};

// Appends to a fixed buffer, cutting what does not fit; always terminated.
class TextBuilder {
 public:
  TextBuilder(char* out, uint32_t size) : m_out(out), m_size(size) {
    if (m_size > 0) m_out[0] = '\0';
  }
  TextBuilder& text(const char* value) {
    for (; value != nullptr && *value != '\0'; ++value) put(*value);
    return *this;
  }
  TextBuilder& decimal(int32_t value) {
    char digits[12];
    int count = 0;
    // Negating in unsigned arithmetic covers the lowest int32: -2147483648 gives a magnitude of
    // 2147483648 with no overflow.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : value;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    // Digits are stored lowest first, so for -42 the buffer holds 2 then 4. The sign is written
    // first, then the digits in reverse.
    if (value < 0) put('-');
    while (count > 0) put(digits[--count]);
    return *this;
  }

 private:
  void put(char c) {
    // Keeps one byte for the terminator, so with size 0 nothing is ever written.
    if (m_used + 1 >= m_size) return;
    m_out[m_used++] = c;
    m_out[m_used] = '\0';
  }

  char* m_out;
  uint32_t m_size;
  uint32_t m_used = 0;
};

}  // namespace

CCrashDumpHandler::CCrashDumpHandler() {
  m_dumpFileName[0] = '\0';
  m_programFolder[0] = '\0';
  m_programFile[0] = '\0';
}

CCrashDumpHandler::~CCrashDumpHandler() {
  CCrashDumpHandler* self = this;
  // Clears the slot only if it still holds this handler, leaving another handler's installation
  // alone.
  g_installed.compare_exchange_strong(self, nullptr);
}

void CCrashDumpHandler::install(bool askUser, int32_t fullMemory) {
  CCrashDumpHandler* none = nullptr;
  // A second install while any handler is installed does nothing and keeps the first handler's
  // options.
  if (!g_installed.compare_exchange_strong(none, this)) return;
  m_askUser = askUser;
  m_fullMemory = fullMemory;
  platform::installCrashHandler(&CCrashDumpHandler::crashFilter);
}

CCrashDumpHandler* CCrashDumpHandler::getInstalled() {
  return g_installed.load();
}

void CCrashDumpHandler::crashFilter(const platform::CrashInfo& info) {
  CCrashDumpHandler* handler = g_installed.load();
  // Without a handler the crash goes on to the system's default.
  if (handler != nullptr) handler->handleException(info);
}

void CCrashDumpHandler::enterLock() {
  const int32_t self = platform::currentThreadId();
  for (;;) {
    int32_t idle = 0;
    // m_writer is 0 when free and holds the owning thread's id otherwise; on failure, idle
    // receives the current owner.
    if (m_writer.compare_exchange_strong(idle, self)) return;
    // A crash inside the handler itself: the report cannot be finished, end now.
    if (idle == self) platform::endCrashedProcess(m_exception.signal);
    platform::pauseBriefly();
  }
}

void CCrashDumpHandler::handleException(const platform::CrashInfo& info) {
  enterLock();
  m_exception = info;

  char message[kMaxPathLength + 128];
  buildDumpFileName();
  if (m_askUser) {
    formatQuestion(m_dumpFileName, message, sizeof message);
    if (!platform::askCrashQuestion(message)) platform::endCrashedProcess(m_exception.signal);
  }

  int32_t error = 0;
  const platform::CrashReportResult result =
      platform::writeCrashReport(m_dumpFileName, m_exception, m_fullMemory == 1, error);
  if (result == platform::CrashReportResult::Written)
    platform::endCrashedProcess(m_exception.signal);
  // Any result other than success or a create failure is reported as a save failure.
  if (result == platform::CrashReportResult::CreateFailed)
    formatCreateFailure(m_dumpFileName, error, message, sizeof message);
  else
    formatSaveFailure(m_dumpFileName, error, message, sizeof message);
  if (m_askUser) platform::showCrashMessage(message);
  platform::endCrashedProcess(m_exception.signal);
}

const char* CCrashDumpHandler::buildDumpFileName() {
  char path[kMaxPathLength];
  // If the path can't be read, the folder and file from an earlier call are used, or the empty
  // strings set at construction.
  if (platform::getProgramPath(path, sizeof path)) {
    splitProgramPath(path, m_programFolder, m_programFile, kMaxPathLength);
  }
  // Example: folder /opt/app/, file game and 1234 seconds give /opt/app/game.1234.dmp.
  formatDumpFileName(m_programFolder, m_programFile, platform::currentTimeSeconds32(),
                     m_dumpFileName, kMaxPathLength);
  return m_dumpFileName;
}

void CCrashDumpHandler::formatDumpFileName(const char* folder, const char* file, int32_t seconds,
                                           char* out, uint32_t size) {
  TextBuilder(out, size).text(folder).text(file).text(".").decimal(seconds).text(".dmp");
}

void CCrashDumpHandler::splitProgramPath(const char* path, char* folder, char* file,
                                         uint32_t size) {
  uint32_t split = 0;
  for (uint32_t i = 0; path[i] != '\0'; ++i) {
    // split ends just after the last slash or backslash. With no separator it stays 0, so the
    // folder is empty and the whole path becomes the file name.
    if (path[i] == '/' || path[i] == '\\') split = i + 1;
  }
  TextBuilder folderText(folder, size);
  for (uint32_t i = 0; i < split; ++i) {
    const char c[2] = {path[i], '\0'};
    folderText.text(c);
  }
  TextBuilder(file, size).text(path + split);
}

void CCrashDumpHandler::formatQuestion(const char* dumpFileName, char* out, uint32_t size) {
  TextBuilder(out, size)
      .text("There was an unexpected error:\n\nWould you like to create a mini-dump file?\n\n")
      .text(dumpFileName)
      .text(" ");
}

void CCrashDumpHandler::formatCreateFailure(const char* dumpFileName, int32_t error, char* out,
                                            uint32_t size) {
  TextBuilder(out, size)
      .text("Failed to create the mini-dump file '")
      .text(dumpFileName)
      .text("' (error ")
      .decimal(error)
      .text(")");
}

void CCrashDumpHandler::formatSaveFailure(const char* dumpFileName, int32_t error, char* out,
                                          uint32_t size) {
  TextBuilder(out, size)
      .text("Failed to save the mini-dump file to '")
      .text(dumpFileName)
      .text("' (error ")
      .decimal(error)
      .text(")");
}

}  // namespace yvo
