/*
 * Checks the log writer singleton. Records at or above its level go to standard output ending in
 * CR LF. Once a file is open, they also go to a UTF-16 little-endian file that starts with a
 * byte-order mark and a three-line banner, with each record ending in a lone CR. Each fixture test
 * starts with no instance and its own temporary folder. The helpers decode the file and strip the
 * banner, so tests compare only the records. Further tests cover reopening, unopenable paths,
 * destroying and recreating the instance, process exit and use from many threads.
 */
#include "engine/foundation/CLogWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"
#include "platform/FakeClock.h"

namespace yvo {
namespace {

namespace fs = std::filesystem;

// The file's units after the byte-order mark, which must be there.
std::u16string readLogFile(const fs::path& path) {
  // Reads the whole file as raw bytes; a missing file gives an empty string, which fails the size
  // check below.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GE(bytes.size(), 2u);
  if (bytes.size() < 2) return {};
  // FF then FE is the little-endian UTF-16 byte-order mark.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
  EXPECT_EQ(bytes.size() % 2, 0u);
  std::u16string units;
  // Builds each unit low byte first, so the bytes FF FE 41 00 give the single unit 'A'; the bound
  // i + 1 keeps a trailing odd byte out of the result.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return units;
}

// The records after the three-line banner (which must be well formed).
std::u16string recordsOfFile(const fs::path& path) {
  std::u16string units = readLogFile(path);
  std::string narrow;
  // Narrowing keeps one char per unit, with '?' for anything non-ASCII, so the match length in
  // chars equals the number of units to skip.
  for (char16_t u : units) narrow.push_back(u < 0x80 ? static_cast<char>(u) : '?');
  // Dashes, CRs and two-digit date and time fields; match_continuous below requires the banner at
  // the very start.
  static const std::regex banner(
      "\r-{63}\rLogging started, \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\r-{63}\r");
  std::smatch match;
  EXPECT_TRUE(std::regex_search(narrow, match, banner, std::regex_constants::match_continuous))
      << narrow;
  // Without a banner the units are returned whole, so the failing check still shows them.
  if (match.empty()) return units;
  return units.substr(match.length(0));
}

// Every test starts from no instance and writes only below its own temporary folder.
class CLogWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the singleton so the level and open file from an earlier test do not carry over.
    CLogWriter::destroyInstance();
    static std::atomic<int> counter{0};
    // A random value plus a process-wide counter keeps folders apart across runs and between the
    // tests of one run.
    m_dir = fs::temp_directory_path() / ("yvo_log_test_" + std::to_string(std::random_device{}()) +
                                         "_" + std::to_string(counter++));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    // Destroying the writer first closes its file before the folder is removed; removal errors are
    // ignored through ec.
    CLogWriter::destroyInstance();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  WString pathOf(const char* name) const { return WString((m_dir / name).string().c_str()); }

  std::u16string readLog(const char* name) const { return readLogFile(m_dir / name); }
  std::u16string recordsOf(const char* name) const { return recordsOfFile(m_dir / name); }

  fs::path m_dir;
};

TEST_F(CLogWriterTest, FileStartsWithMarkAndBanner) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  // Nothing follows the banner: opening writes only the mark and the banner.
  EXPECT_EQ(recordsOf("a.log"), u"");
}

TEST_F(CLogWriterTest, BannerCarriesTheLocalDateAndTime) {
  platform::FakeClock fake;
  platform::LocalDateTime when;
  when.year = 2007;
  when.month = 3;
  when.day = 9;
  when.hour = 4;
  when.minute = 5;
  when.second = 6;
  // The banner's time comes from the fake clock; the expected text shows month, day and year as
  // two digits each, then hour, minute and second.
  fake.setLocalDateTime(when);
  CLogWriter::getInstance()->open(pathOf("a.log"));
  const std::u16string dashes(63, u'-');
  EXPECT_EQ(readLog("a.log"),
            u"\r" + dashes + u"\rLogging started, 03/09/07 04:05:06\r" + dashes + u"\r");
}

TEST_F(CLogWriterTest, RecordsEndInCarriageReturnAtTheDefaultLevel) {
  CLogWriter* log = CLogWriter::getInstance();
  // The default level is 1, so the level 0 record is dropped, and levels 1, 2 and 3 get the
  // prefixes INF, WRN and ERR.
  EXPECT_EQ(log->getLevel(), 1);
  log->open(pathOf("a.log"));
  log->log("dropped", 0);
  log->log("hello", 1);
  log->log(WString(u"careful"), 2);
  log->log(String("broken"), 3);
  EXPECT_EQ(recordsOf("a.log"), u"INF: hello\rWRN: careful\rERR: broken\r");
}

TEST_F(CLogWriterTest, LevelThreshold) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  // A value above 3 leaves the level unchanged, as the getLevel check shows.
  log->setLevel(4);  // ignored
  EXPECT_EQ(log->getLevel(), 1);
  log->setLevel(0);
  log->log("debug", 0);
  // At level 3 only level 3 records pass, so info is dropped.
  log->setLevel(3);
  log->log("info", 1);
  log->log("error", 3);
  EXPECT_EQ(recordsOf("a.log"), u"DBG: debug\rERR: error\r");
}

TEST_F(CLogWriterTest, LevelOutsideThePrefixTableIsDropped) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  log->setLevel(0);
  ::testing::internal::CaptureStdout();
  // Even at level 0, levels with no prefix (above 3 or negative) produce neither a console line
  // nor a file record.
  log->log("four", 4);
  log->log("huge", 1000000);
  log->log(WString(u"wide"), 7);
  log->log("negative", -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(recordsOf("a.log"), u"");
}

TEST_F(CLogWriterTest, TextIsWrittenLiterally) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  ::testing::internal::CaptureStdout();
  // The text is not used as a format string; percent signs pass through unchanged.
  log->log("100% %s %n", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "INF: 100% %s %n\r\n");
  EXPECT_EQ(recordsOf("a.log"), u"INF: 100% %s %n\r");
}

TEST_F(CLogWriterTest, NarrowBytesWidenToTheSameValue) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  ::testing::internal::CaptureStdout();
  // Each narrow byte becomes the unit with the same value: E9 becomes U+00E9, which the console
  // prints as C3 A9.
  log->log("caf\xE9", 1);
  log->log(String("\xFF"), 1);
  // The console copy is UTF-8 of the widened units.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "INF: caf\xC3\xA9\r\nINF: \xC3\xBF\r\n");
  EXPECT_EQ(recordsOf("a.log"), u"INF: caf\u00E9\rINF: \u00FF\r");
}

TEST_F(CLogWriterTest, WideTextReachesTheFileUnitByUnit) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  ::testing::internal::CaptureStdout();
  // The emoji is a surrogate pair: the file keeps its two units, while the console joins them into
  // one four-byte UTF-8 sequence.
  log->log(WString(u"\u20AC \U0001F600"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "INF: \xE2\x82\xAC \xF0\x9F\x98\x80\r\n");
  EXPECT_EQ(recordsOf("a.log"), u"INF: \u20AC \U0001F600\r");
}

TEST_F(CLogWriterTest, RecordsBeforeOpenReachOnlyTheConsole) {
  CLogWriter* log = CLogWriter::getInstance();
  ::testing::internal::CaptureStdout();
  // With no file open, the record reaches only standard output and never the file opened later.
  log->log("early", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "INF: early\r\n");
  log->open(pathOf("a.log"));
  log->log("late", 1);
  EXPECT_EQ(recordsOf("a.log"), u"INF: late\r");
}

TEST_F(CLogWriterTest, SecondOpenClosesTheFirstFile) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  log->log("first", 1);
  // Reopening closes a.log, which keeps its first record; later records go only to b.log.
  log->open(pathOf("b.log"));
  log->log("second", 1);
  EXPECT_EQ(recordsOf("a.log"), u"INF: first\r");
  EXPECT_EQ(recordsOf("b.log"), u"INF: second\r");
}

TEST_F(CLogWriterTest, OpenTruncatesAnExistingFile) {
  {
    // The existing longer file must be replaced, not appended to, or the mark check in readLogFile
    // would fail.
    std::ofstream old(m_dir / "a.log", std::ios::binary);
    old << std::string(5000, 'x');
  }
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  log->log("fresh", 1);
  EXPECT_EQ(recordsOf("a.log"), u"INF: fresh\r");
}

TEST_F(CLogWriterTest, UnopenableFileLeavesConsoleLogging) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  log->log("kept", 1);
  // A folder that does not exist: the first file is closed and no new one appears.
  log->open(WString((m_dir / "missing" / "b.log").string().c_str()));
  ::testing::internal::CaptureStdout();
  // After the failed open, records reach only the console; the missing folder is not created and
  // a.log keeps its one record.
  log->log("console only", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "INF: console only\r\n");
  EXPECT_FALSE(fs::exists(m_dir / "missing"));
  EXPECT_EQ(recordsOf("a.log"), u"INF: kept\r");
}

TEST_F(CLogWriterTest, InstanceIsSharedAndRecreatedAfterDestroy) {
  CLogWriter* first = CLogWriter::getInstance();
  EXPECT_EQ(CLogWriter::getInstance(), first);
  first->setLevel(3);
  first->open(pathOf("a.log"));
  // destroyInstance closes the file and drops the set level, so the next getInstance starts again
  // at level 1 with no file.
  CLogWriter::destroyInstance();
  // The file is closed with the writer; nothing more reaches it.
  CLogWriter* fresh = CLogWriter::getInstance();
  EXPECT_EQ(fresh->getLevel(), 1);
  fresh->log("after", 3);
  // The level 3 record from the fresh writer does not reach a.log.
  EXPECT_EQ(recordsOf("a.log"), u"");
}

// Exit needs a process of its own, which runs this test again from its start: the parent names
// the folder and hands it down in the environment.
TEST(CLogWriterExit, ExitClosesTheFileAndLateRecordsStillWork) {
  // The threadsafe style runs the test binary again for the child, which re-enters this test from
  // its first line.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* const kVariable = "YVO_LOG_EXIT_TEST_DIR";
  // Only the parent chooses the folder. The child inherits the variable, so both use the same path
  // even though their process ids differ.
  if (std::getenv(kVariable) == nullptr) {
    const fs::path chosen =
        fs::temp_directory_path() / ("yvo_log_exit_" + std::to_string(::getpid()));
    ::setenv(kVariable, chosen.string().c_str(), 1);
  }
  const fs::path dir = std::getenv(kVariable);
  // atexit handlers run in reverse order of registration, so the late handler is registered before
  // the first getInstance call inside the block.
  EXPECT_EXIT(
      {
        fs::create_directories(dir);
        // Runs after the writer's own release, like a static destructor that logs late.
        std::atexit([] { CLogWriter::getInstance()->log("after release", 1); });
        CLogWriter::getInstance()->open(WString((dir / "a.log").string().c_str()));
        CLogWriter::getInstance()->log("before exit", 1);
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
  // The child exited with code 3 and the late record did not reach the file, which holds only the
  // record written before exit.
  EXPECT_EQ(recordsOfFile(dir / "a.log"), u"INF: before exit\r");
  ::unsetenv(kVariable);
  // The folder is removed whether or not the checks passed; errors are ignored.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// Eight threads race on the first getInstance, and every one must get the same pointer.
TEST_F(CLogWriterTest, InstanceIsCreatedOnceUnderContention) {
  std::vector<std::thread> threads;
  std::vector<CLogWriter*> seen(8, nullptr);
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] { seen[i] = CLogWriter::getInstance(); });
  }
  for (std::thread& t : threads) t.join();
  for (CLogWriter* w : seen) EXPECT_EQ(w, seen[0]);
}

// Four threads each write 50 records, 200 in all.
TEST_F(CLogWriterTest, RecordsFromManyThreadsStayWhole) {
  CLogWriter* log = CLogWriter::getInstance();
  log->open(pathOf("a.log"));
  ::testing::internal::CaptureStdout();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([log, t] {
      for (int i = 0; i < 50; ++i) log->log(("thread " + std::to_string(t)).c_str(), 1);
    });
  }
  for (std::thread& t : threads) t.join();
  ::testing::internal::GetCapturedStdout();
  // Each record is "INF: thread " (12 units) plus one digit, 13 units in all; a record split or
  // merged by another thread would change its length or prefix.
  std::u16string records = recordsOf("a.log");
  size_t count = 0;
  size_t start = 0;
  for (size_t end; (end = records.find(u'\r', start)) != std::u16string::npos; start = end + 1) {
    std::u16string record = records.substr(start, end - start);
    EXPECT_EQ(record.substr(0, 12), u"INF: thread ");
    EXPECT_EQ(record.size(), 13u);
    ++count;
  }
  // start reaching the end means the file ends on a CR with no partial record left over.
  EXPECT_EQ(start, records.size());
  EXPECT_EQ(count, 200u);
}

}  // namespace
}  // namespace yvo
