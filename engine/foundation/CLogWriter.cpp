/*
 * Keeps one process-wide writer, created on first use under the singleton lock and released by an
 * exit handler. Each record gets a level prefix and a carriage return, goes to the standard output
 * as UTF-8 with a line feed added, and then, under the writer's own lock, is appended to the open
 * file as little-endian UTF-16, flushed after every write. The level threshold is atomic, so it is
 * read without taking either lock.
 */
#include "engine/foundation/CLogWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/CCriticalSection.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/TextConversion.h"

namespace yvo {

namespace {

std::atomic<CLogWriter*> s_instance{nullptr};
// True from the exit handler's registration until it runs. It is only touched under the singleton
// lock, so each instance created after a release registers exactly one new handler.
bool s_exitReleasePending = false;

const char16_t* const kPrefixes[] = {u"DBG: ", u"INF: ", u"WRN: ", u"ERR: "};
constexpr int32_t kLevelCount = 4;

// The flag is cleared before the release, so a writer created after this point registers its own
// exit release.
void releaseAtExit() {
  {
    CriticalSectionGuard guard(getSingletonLock());
    s_exitReleasePending = false;
  }
  CLogWriter::destroyInstance();
}

void appendUnits(std::u16string& out, const char16_t* text) {
  if (text) out.append(text);
}

// Only the last two decimal digits are written: 7 gives "07" and 123 gives "23".
void appendTwoDigitUnits(std::u16string& out, int value) {
  out.push_back(static_cast<char16_t>(u'0' + (value / 10) % 10));
  out.push_back(static_cast<char16_t>(u'0' + value % 10));
}

// Two lines of 63 dashes around "Logging started, " and the month, day, two-digit year and time,
// each separated by a carriage return.
std::u16string buildBanner() {
  const std::u16string dashes(63, u'-');
  platform::LocalDateTime now = platform::localDateTime();
  std::u16string text = u"\r" + dashes + u"\rLogging started, ";
  appendTwoDigitUnits(text, now.month);
  text.push_back(u'/');
  appendTwoDigitUnits(text, now.day);
  text.push_back(u'/');
  appendTwoDigitUnits(text, now.year % 100);
  text.push_back(u' ');
  appendTwoDigitUnits(text, now.hour);
  text.push_back(u':');
  appendTwoDigitUnits(text, now.minute);
  text.push_back(u':');
  appendTwoDigitUnits(text, now.second);
  text += u"\r" + dashes + u"\r";
  return text;
}

// Little-endian units, independent of the machine's byte order.
void writeUnits(platform::File& file, const char16_t* units, size_t count) {
  std::string bytes;
  bytes.resize(count * 2);
  for (size_t i = 0; i < count; ++i) {
    bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  file.write(bytes.data(), bytes.size());
  file.flush();
}

}  // namespace

// The first load runs without the lock and serves every call once an instance exists. The second
// load, made under the lock, catches an instance that another thread created in between. create()
// publishes the instance through the constructor, so it is visible before the lock is released.
CLogWriter* CLogWriter::getInstance() {
  CLogWriter* instance = s_instance.load(std::memory_order_acquire);
  if (instance) return instance;
  CriticalSectionGuard guard(getSingletonLock());
  instance = s_instance.load(std::memory_order_acquire);
  if (!instance) {
    instance = create();
    if (!s_exitReleasePending) {
      s_exitReleasePending = true;
      std::atexit(releaseAtExit);
    }
  }
  return instance;
}

// The pointer is cleared even when other references keep the writer alive, so the next getInstance
// creates a fresh writer.
void CLogWriter::destroyInstance() {
  CriticalSectionGuard guard(getSingletonLock());
  CLogWriter* instance = s_instance.load(std::memory_order_acquire);
  if (!instance) return;
  instance->release();
  s_instance.store(nullptr, std::memory_order_release);
}

CLogWriter* CLogWriter::create() {
  return new CLogWriter;
}

// The default threshold is info, so debug records are dropped until setLevel(0).
CLogWriter::CLogWriter() : m_level(kLogInfo), m_lock(new CCriticalSection) {
  s_instance.store(this, std::memory_order_release);
}

// The exchange clears the instance pointer only while it still names this writer, so a newer
// instance is left in place.
CLogWriter::~CLogWriter() {
  {
    CriticalSectionGuard guard(*m_lock);
    closeFile();
  }
  m_lock->release();
  CLogWriter* self = this;
  s_instance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void CLogWriter::closeFile() {
  if (m_file) m_file->close();
  m_file.reset();
}

// The old file is closed first, so a failed open leaves the writer with no file. The mark 0xFEFF
// is written as the bytes FF FE.
void CLogWriter::open(const WString& path) {
  CriticalSectionGuard guard(*m_lock);
  closeFile();
  std::unique_ptr<platform::File> file(new platform::File);
  if (!file->open(std::u16string_view(path.c_str(), path.size()), platform::FileMode::Write)) {
    return;
  }
  const char16_t bom = 0xFEFF;
  writeUnits(*file, &bom, 1);
  std::u16string banner = buildBanner();
  writeUnits(*file, banner.data(), banner.size());
  m_file = std::move(file);
}

void CLogWriter::setLevel(int32_t level) {
  // Only the upper bound is checked, so a negative value is stored.
  if (level < kLevelCount) m_level.store(level, std::memory_order_relaxed);
}

void CLogWriter::log(const WString& text, int32_t level) {
  write(text.c_str(), text.size(), level);
}

void CLogWriter::log(const String& text, int32_t level) {
  log(text.c_str(), level);
}

// The level is checked before widening, so dropped records cost no conversion.
void CLogWriter::log(const char* text, int32_t level) {
  if (level < getLevel() || level < 0 || level >= kLevelCount) return;
  std::u16string wide;
  if (text) {
    size_t length = std::strlen(text);
    wide.resize(length);
    for (size_t i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  }
  write(wide.data(), static_cast<uint32_t>(wide.size()), level);
}

void CLogWriter::write(const char16_t* text, uint32_t length, int32_t level) {
  // The prefix table has four entries: any other level would read past it.
  if (level < getLevel() || level < 0 || level >= kLevelCount) return;
  std::u16string record;
  appendUnits(record, kPrefixes[level]);
  if (text) record.append(text, length);
  record.push_back(u'\r');

  // The console write happens outside the writer's lock; only the file write below is serialized.
  std::string console = platform::toUtf8(record);
  console.push_back('\n');
  std::fwrite(console.data(), 1, console.size(), stdout);
  std::fflush(stdout);

  CriticalSectionGuard guard(*m_lock);
  if (m_file) writeUnits(*m_file, record.data(), record.size());
}

void logLine(const char* text, int32_t level) {
  CLogWriter::getInstance()->log(text, level);
}

void logLine(const std::string& text, int32_t level) {
  CLogWriter::getInstance()->log(text.c_str(), level);
}

void logError(const char* text) {
  CLogWriter::getInstance()->log(text, kLogError);
}

void logError(const WString& text) {
  CLogWriter::getInstance()->log(text, kLogError);
}

}  // namespace yvo
