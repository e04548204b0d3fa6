/*
 * Tests the growable memory file built from fixed-size chunks. Its size grows with writes, and a
 * write ending exactly on a chunk boundary already allocates the following chunk. Reads and seeks
 * are limited to the bytes written so far, and a chunk size below one falls back to one-byte
 * chunks.
 */
#include "engine/device/files/CVirtualFile.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

TEST(CVirtualFile, WriteEndingOnAChunkBoundaryAddsTheNextChunk) {
  CVirtualFile file(u"profile.dat", 4);
  EXPECT_EQ(file.getChunkCount(), 0);
  EXPECT_EQ(file.getSize(), 0);
  const uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(file.write(data, 4), 4);
  // Four bytes fill the first 4-byte chunk exactly, and a second, empty chunk is added.
  EXPECT_EQ(file.getChunkCount(), 2);
  EXPECT_EQ(file.getSize(), 4);
  EXPECT_EQ(file.getPosition(), 4);
  EXPECT_EQ(file.write(data, 0), 0);
  EXPECT_EQ(file.getChunkCount(), 2);
}

TEST(CVirtualFile, ReadsAcrossChunkBoundariesInOrder) {
  CVirtualFile file(u"v", 4);
  uint8_t data[10];
  for (int i = 0; i < 10; ++i) data[i] = static_cast<uint8_t>(10 + i);
  EXPECT_EQ(file.write(data, 10), 10);
  EXPECT_EQ(file.getSize(), 10);
  // Ten bytes over 4-byte chunks span three chunks holding 4, 4 and 2 bytes.
  EXPECT_EQ(file.getChunkCount(), 3);

  ASSERT_TRUE(file.seek(2));
  uint8_t out[12] = {};
  // From 2, the eight bytes cross both chunk boundaries and read back as 12 through 19.
  EXPECT_EQ(file.read(out, 8), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], 12 + i) << i;
  EXPECT_EQ(file.read(out, 12), 0);

  ASSERT_TRUE(file.seek(7));
  EXPECT_EQ(file.read(out, 12), 3);
  EXPECT_EQ(out[2], 19);
}

TEST(CVirtualFile, OverwritingTheStartKeepsTheSize) {
  CVirtualFile file(u"v", 4);
  const uint8_t data[10] = {};
  file.write(data, 10);
  ASSERT_TRUE(file.seek(0));
  const uint8_t two[2] = {7, 8};
  EXPECT_EQ(file.write(two, 2), 2);
  EXPECT_EQ(file.getSize(), 10);
  EXPECT_EQ(file.getPosition(), 2);

  // Writing from inside the file past its end grows it to the new end.
  ASSERT_TRUE(file.seek(9));
  EXPECT_EQ(file.write(two, 2), 2);
  // Two bytes at position 9 overwrite the last byte and append one more, so the size becomes 11.
  EXPECT_EQ(file.getSize(), 11);
  ASSERT_TRUE(file.seek(9));
  uint8_t out[2] = {};
  EXPECT_EQ(file.read(out, 2), 2);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 8);
}

TEST(CVirtualFile, SeekIsLimitedByTheWrittenSize) {
  CVirtualFile file(u"v", 8);
  EXPECT_TRUE(file.seek(0));
  // An empty file admits only position 0.
  EXPECT_FALSE(file.seek(1));
  const uint8_t data[5] = {};
  file.write(data, 5);
  EXPECT_TRUE(file.seek(5));
  EXPECT_FALSE(file.seek(6));
  EXPECT_FALSE(file.seek(-1));
  EXPECT_EQ(file.getPosition(), 5);
  // Relative -5 from position 5 reaches 0.
  EXPECT_TRUE(file.seek(-5, true));
  EXPECT_EQ(file.getPosition(), 0);
}

TEST(CVirtualFile, LargeWritesAndUnusableArgumentsAreSafe) {
  // A chunk size below one would divide by zero; such a file uses one-byte chunks.
  CVirtualFile tiny(u"tiny", 0);
  const uint8_t data[3] = {1, 2, 3};
  EXPECT_EQ(tiny.write(data, 3), 3);
  EXPECT_EQ(tiny.getSize(), 3);

  CVirtualFile file(u"v", 65536);
  // Null data and negative counts write nothing and leave the size at 0.
  EXPECT_EQ(file.write(nullptr, 5), 0);
  EXPECT_EQ(file.write(data, -1), 0);
  EXPECT_EQ(file.getSize(), 0);
  EXPECT_EQ(file.read(nullptr, 5), 0);
}

}  // namespace
}  // namespace yvo
