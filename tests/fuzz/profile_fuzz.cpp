// Loads arbitrary bytes as both profile files through a files manager that keeps its files in
// memory, saves the user file, and checks that loading and saving what was saved gives the same
// bytes again: whatever a damaged file held, the next save is stable.
//
// It also judges the players' file with its own small check of well-formedness, over the text
// the XML reader reads: a file it rejects must leave a copy of itself and one log line saying
// where the reading stopped; a file it accepts, and every file the game saved, must be read
// with neither.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CLogWriter.h"
#include "tests/fuzz/MemoryFilesManager.h"

namespace {

using fuzzing::MemoryFilesManager;

const char16_t kUserFile[] = u"user/profile.dat";
const char kDamagedLine[] = "Damaged players' file user/profile.dat: reading stopped at ";

bool isSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// The text the reader reads from these bytes.
std::u16string readerText(const std::string& bytes) {
  uint8_t* block = new uint8_t[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  auto* file = new yvo::CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()),
                                            yvo::WString(u"in"), true);
  auto* reader = new yvo::CXmlStreamReader(file);
  file->release();
  std::u16string text;
  if (reader->text()) text.assign(reader->text(), static_cast<size_t>(reader->textLength()));
  reader->release();
  return text;
}

// Cuts the text into constructs as the reader does. Well-formed here: at least one element, no
// "<" anywhere inside a start tag (its name, its attributes, its values), every tag ended by its
// ">", every end tag naming the element it closes, nothing left open, and nothing beyond what
// the reader reads (256 open elements, 1024 attributes on one).
bool wellFormed(const std::u16string& t) {
  const size_t n = t.size();
  const size_t none = std::u16string::npos;
  std::vector<std::u16string> open;
  bool anyElement = false;
  size_t i = 0;
  for (size_t lt = t.find(u'<', i); lt != none; lt = t.find(u'<', i)) {
    const size_t j = lt + 1;
    const char16_t next = j < n ? t[j] : u'\0';
    if (next == u'!' && j + 1 < n && t[j + 1] == u'[') {
      const size_t close = t.find(u"]]>", n - j > 8 ? j + 8 : n);
      i = close == none ? n : close + 3;
    } else if (next == u'!') {
      int brackets = 1;
      size_t k = j + 1;
      while (k < n && !(t[k] == u'>' && --brackets == 0)) {
        if (t[k] == u'<') ++brackets;
        ++k;
      }
      i = k < n ? k + 1 : n;
    } else if (next == u'?') {
      const size_t close = t.find(u'>', j);
      i = close == none ? n : close + 1;
    } else if (next == u'/') {
      const size_t close = t.find(u'>', j);
      if (close == none) return false;
      if (open.empty() || open.back() != t.substr(j + 1, close - j - 1)) return false;
      open.pop_back();
      i = close + 1;
    } else {
      size_t k = j;
      while (k < n && !isSpace(t[k]) && t[k] != u'>') ++k;
      std::u16string name = t.substr(j, k - j);
      bool selfClosing = false;
      int attributes = 0;
      for (;;) {
        if (k >= n) return false;
        if (isSpace(t[k])) {
          ++k;
          continue;
        }
        if (t[k] == u'>') {
          ++k;
          break;
        }
        if (t[k] == u'/') {
          const size_t close = t.find(u'>', k);
          if (close == none) return false;
          selfClosing = true;
          k = close + 1;
          break;
        }
        while (k < n && !isSpace(t[k]) && t[k] != u'=') ++k;
        if (k >= n) return false;
        size_t quote = k + 1;
        while (quote < n && t[quote] != u'"' && t[quote] != u'\'') ++quote;
        if (quote >= n) return false;
        const size_t close = t.find(t[quote], quote + 1);
        if (close == none || ++attributes > 1024) return false;
        k = close + 1;
      }
      if (t.find(u'<', j) < k) return false;
      if (!name.empty() && name.back() == u'/') {
        name.pop_back();
        selfClosing = true;
      }
      anyElement = true;
      if (!selfClosing) {
        if (open.size() >= 256) return false;
        open.push_back(name);
      }
      i = k;
    }
  }
  return anyElement && open.empty();
}

// The log, sent to a file that every load starts afresh.
const std::string& logPath() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string* path = [] {
    auto* p =
        new std::string((std::filesystem::temp_directory_path() / "profile_fuzz-XXXXXX").string());
    const int fd = mkstemp(&(*p)[0]);
    if (fd >= 0) close(fd);
    std::atexit([] { std::remove(logPath().c_str()); });
    // Thousands of inputs a second would flood the console.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return p;
  }();
  return *path;
}

// How often the damaged-file line was logged since the log was opened.
int damagedLines() {
  std::ifstream in(logPath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(bytes[i + 1] == 0 && bytes[i] != 0 ? bytes[i] : '?');
  }
  int count = 0;
  for (size_t at = text.find(kDamagedLine); at != std::string::npos;
       at = text.find(kDamagedLine, at + 1)) {
    ++count;
  }
  return count;
}

struct Round {
  std::string saved;
  bool copied = false;
  int lines = 0;
};

Round saveAfterLoading(MemoryFilesManager* files) {
  Round round;
  const std::string before = files->store[kUserFile];
  const size_t filesBefore = files->store.size();
  yvo::CLogWriter::getInstance()->open(yvo::WString(logPath().c_str()));
  auto* manager = new yvo::CProfileManager(files, nullptr);
  manager->getPlayerDefaults()->addInt("LevelIndex", 1);
  manager->getCommonDefaults()->addInt("VideoDriver", 2);
  if (!manager->loadAll()) std::abort();
  round.lines = damagedLines();
  const yvo::WString copy = manager->getDamagedCopyPath();
  round.copied = !copy.empty();
  if (round.copied &&
      (files->store.size() != filesBefore + 1 || files->store[fuzzing::key(copy)] != before)) {
    std::fputs("the copy is not the file as it was\n", stderr);
    std::abort();
  }
  if (!round.copied && files->store.size() != filesBefore) std::abort();
  if (!manager->saveUserProfiles()) std::abort();
  if (!manager->saveCommonProfile()) std::abort();
  const int32_t count = manager->getProfileCount();
  for (int32_t i = 0; i < count; ++i) {
    if (manager->getProfile(i)->getName().empty()) std::abort();
    if (manager->findProfile(manager->getProfile(i)->getName()) != manager->getProfile(i)) {
      std::abort();
    }
  }
  manager->release();
  round.saved = files->store[kUserFile] + files->store[u"common/profile.dat"];
  return round;
}

void expectJudged(const Round& round, bool whole, const char* which) {
  if (round.copied == !whole && round.lines == (whole ? 0 : 1)) return;
  std::fprintf(stderr, "%s: the check says %s, the load kept %s and logged %d lines\n", which,
               whole ? "whole" : "damaged", round.copied ? "a copy" : "no copy", round.lines);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  yvo::CLogWriter::getInstance()->setLevel(3);
  auto* files = new MemoryFilesManager();
  const std::string input(reinterpret_cast<const char*>(data), size);
  files->store[kUserFile] = input;
  files->store[u"common/profile.dat"] = input;
  const Round first = saveAfterLoading(files);
  expectJudged(first, wellFormed(readerText(input)), "the input");
  const Round second = saveAfterLoading(files);
  expectJudged(second, true, "the saved file");
  if (first.saved != second.saved) {
    for (char c : first.saved)
      if (c) fputc(c, stderr);
    fputs("\n-----\n", stderr);
    for (char c : second.saved)
      if (c) fputc(c, stderr);
    std::abort();
  }
  files->release();
  return 0;
}
