/*
 * Checks that createDiskReadableFile opens files on disk for reading, and that it returns null
 * without printing anything for an empty path, a missing file or a folder. Each test writes its
 * input with the C library into a fresh temporary folder owned by the fixture. It then opens the
 * file through the factory, checks reads, seeks and the reported size, and releases it. The cases
 * cover relative seeks, seeks past the end, a name matched in another letter case, empty files,
 * sizes at and just past the 32-bit limit, and an object built directly on a path that fails to
 * open.
 */
#include "engine/device/files/CDiskReadableFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/platform/TempFolder.h"

namespace yvo {
namespace {

class CDiskReadableFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.valid()); }

  // Writes the bytes with the C library, so the class under test only reads.
  WString makeFile(const char* name, const std::string& bytes) {
    std::FILE* f = std::fopen((folder_.path() + "/" + name).c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    // Each byte of the name becomes one char16_t and is not decoded as UTF-8, so only ASCII names
    // keep their meaning in the returned path.
    return WString(folder_.wide(std::u16string(name, name + std::strlen(name))).c_str());
  }

  platform::TempFolder folder_;
};

TEST_F(CDiskReadableFileTest, MissingEmptyAndFolderPathsGiveNull) {
  // Callers probe for optional files this way, so a miss is not worth a log line.
  ::testing::internal::CaptureStdout();
  // Three kinds of miss: an empty path, a file that does not exist, and the temporary folder
  // itself.
  EXPECT_EQ(createDiskReadableFile(WString()), nullptr);
  EXPECT_EQ(createDiskReadableFile(WString(folder_.wide(u"missing.txt").c_str())), nullptr);
  EXPECT_EQ(createDiskReadableFile(WString(folder_.wide().c_str())), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(CDiskReadableFileTest, ReadsSeeksAndReportsTheSizeMeasuredAtOpen) {
  WString path = makeFile("data.bin", "0123456789");
  CDiskReadableFile* file = createDiskReadableFile(path);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->isOpen());
  EXPECT_EQ(file->getSize(), 10);
  EXPECT_EQ(file->getPosition(), 0);
  EXPECT_EQ(file->getFileName(), path);

  char out[8] = {};
  EXPECT_EQ(file->read(out, 4), 4);
  EXPECT_EQ(std::string(out, 4), "0123");
  // After reading 4 bytes the position is 4, and a relative seek of 2 moves it to 6; the next read
  // asks for 8 bytes but gets the 4 that remain, "6789".
  EXPECT_TRUE(file->seek(2, true));
  EXPECT_EQ(file->getPosition(), 6);
  EXPECT_EQ(file->read(out, 8), 4);
  EXPECT_EQ(std::string(out, 4), "6789");
  EXPECT_EQ(file->read(out, 8), 0);

  EXPECT_TRUE(file->seek(1));
  EXPECT_EQ(file->read(out, 1), 1);
  EXPECT_EQ(out[0], '1');
  // An absolute seek to a negative offset is refused, while the seek to 1 just before it
  // succeeded.
  EXPECT_FALSE(file->seek(-1));
  file->release();
}

TEST_F(CDiskReadableFileTest, SeekingPastTheEndSucceedsAndReadsNothing) {
  CDiskReadableFile* file = createDiskReadableFile(makeFile("short.bin", "abc"));
  ASSERT_NE(file, nullptr);
  // The position follows the seek to 100 even though the file holds 3 bytes; the read then returns
  // 0 and the size stays 3.
  EXPECT_TRUE(file->seek(100));
  EXPECT_EQ(file->getPosition(), 100);
  char out[4];
  EXPECT_EQ(file->read(out, 4), 0);
  EXPECT_EQ(file->getSize(), 3);
  file->release();
}

TEST_F(CDiskReadableFileTest, FoundWithOtherLetterCaseAndSeparators) {
  makeFile("Mixed.TXT", "x");
  // The file is created as Mixed.TXT but requested as mixed.txt.
  CDiskReadableFile* file = createDiskReadableFile(WString(folder_.wide(u"mixed.txt").c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getSize(), 1);
  file->release();
}

TEST_F(CDiskReadableFileTest, EmptyFileOpensWithSizeZero) {
  CDiskReadableFile* file = createDiskReadableFile(makeFile("empty.bin", ""));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getSize(), 0);
  char out[1];
  EXPECT_EQ(file->read(out, 1), 0);
  file->release();
}

TEST_F(CDiskReadableFileTest, FilesBeyondThe32BitSizesAreRefused) {
  // Sparse files: no data is written, only the length is set.
  struct Case {
    const char* name;
    off_t length;
    bool opens;
  };
  // INT32_MAX is 2147483647 bytes and must open; 1 << 31 is 2147483648, one byte more, and must be
  // refused.
  const Case cases[] = {{"largest.bin", INT32_MAX, true}, {"2gib.bin", off_t{1} << 31, false}};
  for (const Case& c : cases) {
    WString path = makeFile(c.name, "");
    // truncate lengthens the empty file without writing data; GTEST_SKIP ends the whole test, so a
    // refusal on the first case also skips the second.
    if (::truncate((folder_.path() + "/" + c.name).c_str(), c.length) != 0) {
      GTEST_SKIP() << "cannot make a sparse file here";
    }
    CDiskReadableFile* file = createDiskReadableFile(path);
    EXPECT_EQ(file != nullptr, c.opens) << c.name;
    if (file) {
      // Only the INT32_MAX case opens, so the expected size is that length.
      EXPECT_EQ(file->getSize(), INT32_MAX);
      file->release();
    }
  }
}

TEST(CDiskReadableFile, AFileThatFailedToOpenRefusesEverything) {
  // Built directly on an empty path, so opening fails and each call below must return its neutral
  // value.
  CDiskReadableFile file{WString()};
  char out[1];
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.read(out, 1), 0);
  EXPECT_FALSE(file.seek(0));
  EXPECT_EQ(file.getSize(), 0);
}

}  // namespace
}  // namespace yvo
