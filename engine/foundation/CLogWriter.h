#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/foundation/RefCounted.h"

namespace yvo {

class CCriticalSection;
class String;
class WString;

namespace platform {
class File;
}

enum LogLevel : int32_t {
  kLogDebug = 0,
  kLogInfo = 1,
  kLogWarning = 2,
  kLogError = 3,
};

// The process log. Every record goes to the standard output as UTF-8 and, once a file has been
// opened, to a UTF-16LE file that starts with a byte-order mark and a banner. Records in the
// file end in a carriage return only.
class CLogWriter : public RefCounted {
 public:
  // Creates the instance on first use, under the singleton lock, and arranges its release at
  // exit. A call after that release creates a fresh instance.
  static CLogWriter* getInstance();
  static void destroyInstance();
  static CLogWriter* create();

  ~CLogWriter() override;

  // Creates or truncates the file and writes the banner. When the file cannot be created the
  // writer keeps no file and records reach the standard output only.
  void open(const WString& path);
  // Values of 4 and above are ignored; a negative threshold lets every record through, as 0 does.
  void setLevel(int32_t level);
  int32_t getLevel() const { return m_level.load(std::memory_order_relaxed); }

  // Records below the threshold, or with a level outside 0..3, are dropped. Narrow texts are
  // widened byte by byte: each byte becomes the unit of the same value.
  void log(const WString& text, int32_t level);
  void log(const String& text, int32_t level);
  void log(const char* text, int32_t level);

 private:
  CLogWriter();
  void write(const char16_t* text, uint32_t length, int32_t level);
  void closeFile();

  std::atomic<int32_t> m_level;
  std::unique_ptr<platform::File> m_file;
  CCriticalSection* m_lock;
};

// One record through the process writer.
void logLine(const char* text, int32_t level);
void logLine(const std::string& text, int32_t level);
void logError(const char* text);
void logError(const WString& text);

}  // namespace yvo
