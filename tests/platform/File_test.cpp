/*
 * Tests File's open modes, reads, writes, seeks, flush and sync on files in a temporary folder,
 * and how it finds files under another case or separator. Write truncates or creates, Append
 * creates and writes at the end, and Read and ReadWrite need an existing file. A File that is not
 * open answers with 0, -1 or false. Lookup folds ASCII case only: an exact name wins, otherwise
 * the byte-smallest matching name is used, and a new file keeps the spelling given.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "tests/platform/TempFolder.h"

namespace yvo {
namespace platform {
namespace {

std::string readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFileText(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_temp.valid()); }
  TempFolder m_temp;
};

TEST_F(FileTest, WritesThenReadsBack) {
  File file;
  ASSERT_TRUE(file.open(m_temp.wide(u"data.bin"), FileMode::Write));
  EXPECT_EQ(file.write("hello world", 11), 11u);
  EXPECT_EQ(file.tell(), 11);
  EXPECT_EQ(file.size(), 11);
  file.close();
  EXPECT_FALSE(file.isOpen());

  ASSERT_TRUE(file.open(m_temp.wide(u"data.bin"), FileMode::Read));
  EXPECT_EQ(file.size(), 11);
  char buffer[32] = {};
  EXPECT_EQ(file.read(buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  // Seeking -3 from the end of 11 bytes lands at 8, leaving "rld"; the next read at the end
  // returns 0.
  ASSERT_TRUE(file.seek(-3, SeekOrigin::End));
  EXPECT_EQ(file.tell(), 8);
  EXPECT_EQ(file.read(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "rld");
  EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);
  // 1 from the start plus 2 from there gives 3, and a negative absolute position is refused.
  ASSERT_TRUE(file.seek(1, SeekOrigin::Begin));
  ASSERT_TRUE(file.seek(2, SeekOrigin::Current));
  EXPECT_EQ(file.tell(), 3);
  EXPECT_FALSE(file.seek(-1, SeekOrigin::Begin));
  // A read-only file takes no writes.
  EXPECT_EQ(file.write("x", 1), 0u);
}

TEST_F(FileTest, WriteTruncatesAndAppendAdds) {
  writeFileText(m_temp.path() + "/log.txt", "old content");
  File file;
  ASSERT_TRUE(file.open(m_temp.wide(u"log.txt"), FileMode::Write));
  // Opening for Write empties the 11-byte file at once.
  EXPECT_EQ(file.size(), 0);
  file.write("ab", 2);
  file.close();
  ASSERT_TRUE(file.open(m_temp.wide(u"log.txt"), FileMode::Append));
  // Appending writes at the end even after a seek to the start.
  file.seek(0, SeekOrigin::Begin);
  file.write("cd", 2);
  file.close();
  EXPECT_EQ(readFileText(m_temp.path() + "/log.txt"), "abcd");

  // Append creates a missing file.
  ASSERT_TRUE(file.open(m_temp.wide(u"new.txt"), FileMode::Append));
  file.write("x", 1);
  file.close();
  EXPECT_EQ(readFileText(m_temp.path() + "/new.txt"), "x");
}

TEST_F(FileTest, ReadWriteKeepsContentAndSwitchesDirection) {
  writeFileText(m_temp.path() + "/rw.bin", "0123456789");
  File file;
  ASSERT_TRUE(file.open(m_temp.wide(u"rw.bin"), FileMode::ReadWrite));
  EXPECT_EQ(file.size(), 10);
  char buffer[4] = {};
  // After reading 2 bytes, the write of "ab" overwrites bytes 2-3, and the next read continues at
  // 4 with "45".
  EXPECT_EQ(file.read(buffer, 2), 2u);
  EXPECT_EQ(file.write("ab", 2), 2u);
  EXPECT_EQ(file.read(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "45");
  EXPECT_TRUE(file.flush());
  EXPECT_TRUE(file.sync());
  file.close();
  EXPECT_EQ(readFileText(m_temp.path() + "/rw.bin"), "01ab456789");
}

TEST_F(FileTest, MissingOrInvalidPathsFail) {
  File file;
  EXPECT_FALSE(file.open(u"", FileMode::Read));
  EXPECT_FALSE(file.open(m_temp.wide(u"missing.txt"), FileMode::Read));
  EXPECT_FALSE(file.open(m_temp.wide(u"missing.txt"), FileMode::ReadWrite));
  EXPECT_FALSE(file.open(m_temp.wide(u"no/such/folder.txt"), FileMode::Write));
  // A zero unit would cut the name short at the system boundary.
  EXPECT_FALSE(file.open(m_temp.wide(std::u16string(u"a\0b", 3)), FileMode::Write));
  EXPECT_FALSE(exists(m_temp.wide(u"a")));
  // A folder is not a file.
  EXPECT_FALSE(file.open(m_temp.wide(), FileMode::Read));
  EXPECT_FALSE(file.isOpen());

  // Every call on a File that failed to open fails, and tell and size return -1.
  char buffer[4];
  EXPECT_EQ(file.read(buffer, 4), 0u);
  EXPECT_EQ(file.write("x", 1), 0u);
  EXPECT_FALSE(file.seek(0, SeekOrigin::Begin));
  EXPECT_EQ(file.tell(), -1);
  EXPECT_EQ(file.size(), -1);
  EXPECT_FALSE(file.flush());
}

TEST_F(FileTest, FindsFilesWithOtherCaseAndEitherSeparator) {
  ASSERT_TRUE(createFolders(m_temp.wide(u"Dir\\Sub")));
  File file;
  ASSERT_TRUE(file.open(m_temp.wide(u"Dir\\Sub\\File.txt"), FileMode::Write));
  file.write("abc", 3);
  file.close();
  EXPECT_EQ(readFileText(m_temp.path() + "/Dir/Sub/File.txt"), "abc");

  // All three spellings reach the file written above.
  for (const char16_t* path : {u"dir/sub/file.txt", u"DIR\\SUB/FILE.TXT", u"Dir/Sub/File.txt"}) {
    ASSERT_TRUE(file.open(m_temp.wide(path), FileMode::Read)) << toUtf8(path);
    char buffer[3];
    EXPECT_EQ(file.read(buffer, 3), 3u);
    file.close();
  }

  // Writing through another spelling replaces the existing file instead of adding a twin.
  ASSERT_TRUE(file.open(m_temp.wide(u"DIR/sub/FILE.TXT"), FileMode::Write));
  file.write("xy", 2);
  file.close();
  EXPECT_EQ(readFileText(m_temp.path() + "/Dir/Sub/File.txt"), "xy");
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(listFolder(m_temp.wide(u"Dir/Sub"), entries));
  // A single entry shows the file was replaced, not doubled.
  EXPECT_EQ(entries.size(), 1u);

  // A new file below existing folders keeps its own spelling.
  ASSERT_TRUE(file.open(m_temp.wide(u"dir/sub/New.TXT"), FileMode::Write));
  file.close();
  EXPECT_TRUE(std::filesystem::exists(m_temp.path() + "/Dir/Sub/New.TXT"));
}

// The exact name wins. Without an exact match, the byte-smallest match is used: 'T' (0x54) sorts
// before 't' (0x74).
TEST_F(FileTest, ExactNameWinsAndTwinsResolveToTheSmallestName) {
  writeFileText(m_temp.path() + "/b.TXT", "upper");
  writeFileText(m_temp.path() + "/b.txt", "lower");
  File file;
  char buffer[5];
  ASSERT_TRUE(file.open(m_temp.wide(u"b.txt"), FileMode::Read));
  EXPECT_EQ(file.read(buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 5), "lower");
  file.close();
  ASSERT_TRUE(file.open(m_temp.wide(u"B.Txt"), FileMode::Read));
  EXPECT_EQ(file.read(buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 5), "upper");  // "b.TXT" < "b.txt"
}

// é is not folded to É, so only the spelling with ASCII letters in other case matches.
TEST_F(FileTest, NonAsciiNamesAreNotFolded) {
  writeFileText(m_temp.path() + "/\xC3\xA9t\xC3\xA9.txt", "summer");
  File file;
  EXPECT_TRUE(file.open(m_temp.wide(u"\u00E9T\u00E9.TXT"), FileMode::Read));
  EXPECT_FALSE(file.open(m_temp.wide(u"\u00C9T\u00C9.TXT"), FileMode::Read));
  // A name widened byte by byte from narrow UTF-8 text reaches the same bytes.
  EXPECT_TRUE(file.open(m_temp.wide(u"\xFFC3\xFFA9t\xFFC3\xFFA9.txt"), FileMode::Read));
}

}  // namespace
}  // namespace platform
}  // namespace yvo
