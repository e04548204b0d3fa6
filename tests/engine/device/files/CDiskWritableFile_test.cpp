/*
 * Checks createDiskWritableFile: its second argument chooses between truncating and appending,
 * seeks let bytes be overwritten in place, and paths that cannot be created give null without any
 * output. Contents are read back from disk only after release, and an object built on an empty
 * path must refuse writes and seeks.
 */
#include "engine/device/files/CDiskWritableFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/platform/TempFolder.h"

namespace yvo {
namespace {

class CDiskWritableFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.valid()); }

  WString path(const char16_t* name) const { return WString(folder_.wide(name).c_str()); }
  std::string contents(const char* name) const {
    std::ifstream in(folder_.path() + "/" + name, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  platform::TempFolder folder_;
};

TEST_F(CDiskWritableFileTest, TruncatesOrAppends) {
  CDiskWritableFile* file = createDiskWritableFile(path(u"out.txt"), false);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->write("hello", 5), 5);
  EXPECT_EQ(file->getPosition(), 5);
  EXPECT_EQ(file->getFileName(), path(u"out.txt"));
  file->release();  // closing flushes
  EXPECT_EQ(contents("out.txt"), "hello");

  // With true the file is appended to, so " world" follows "hello"; the later call with false
  // truncates, leaving only "x".
  file = createDiskWritableFile(path(u"out.txt"), true);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->write(" world", 6), 6);
  file->release();
  EXPECT_EQ(contents("out.txt"), "hello world");

  file = createDiskWritableFile(path(u"out.txt"), false);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->write("x", 1), 1);
  file->release();
  EXPECT_EQ(contents("out.txt"), "x");
}

TEST_F(CDiskWritableFileTest, SeekRewritesInPlace) {
  CDiskWritableFile* file = createDiskWritableFile(path(u"seek.bin"), false);
  ASSERT_NE(file, nullptr);
  file->write("abcdef", 6);
  EXPECT_TRUE(file->seek(2));
  file->write("XY", 2);
  // After seek(2) and a 2-byte write the position is 4; a relative seek of 1 makes it 5.
  EXPECT_TRUE(file->seek(1, true));
  EXPECT_EQ(file->getPosition(), 5);
  EXPECT_FALSE(file->seek(-1));
  file->release();
  // Only bytes 2 and 3 are replaced, and the length stays 6.
  EXPECT_EQ(contents("seek.bin"), "abXYef");
}

TEST_F(CDiskWritableFileTest, UncreatablePathsGiveNull) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(createDiskWritableFile(WString(), false), nullptr);
  // Parent folders that do not exist, and then the temporary folder itself opened for appending.
  EXPECT_EQ(createDiskWritableFile(path(u"no/such/folder/file.txt"), false), nullptr);
  EXPECT_EQ(createDiskWritableFile(WString(folder_.wide().c_str()), true), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  CDiskWritableFile closed{WString(), false};
  EXPECT_EQ(closed.write("x", 1), 0);
  EXPECT_FALSE(closed.seek(0));
}

}  // namespace
}  // namespace yvo
