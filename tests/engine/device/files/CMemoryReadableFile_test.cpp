/*
 * Tests the memory file that serves both reading and writing over a fixed block. Reads and writes
 * stop at the block's end and never grow it, seeks outside the block fail without moving the
 * position, and non-positive counts do nothing. The ownership flag decides whether the file frees
 * the block, and a null block is an empty file.
 */
#include "engine/device/files/CMemoryReadableFile.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

// A file of ten bytes 0..9 over a block it owns.
CMemoryReadableFile* makeTenByteFile() {
  uint8_t* block = new uint8_t[10];
  for (int i = 0; i < 10; ++i) block[i] = static_cast<uint8_t>(i);
  return new CMemoryReadableFile(block, 10, u"ten.bin", true);
}

TEST(CMemoryReadableFile, ReadAndWriteStopAtTheEndOfTheBlock) {
  CMemoryReadableFile* file = makeTenByteFile();
  // From offset 8 only two of the five requested bytes remain. The position ends at the size, 10,
  // and a further read returns 0.
  ASSERT_TRUE(file->seek(8));
  uint8_t out[5] = {};
  EXPECT_EQ(file->read(out, 5), 2);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ(file->getPosition(), 10);
  EXPECT_EQ(file->read(out, 5), 0);

  ASSERT_TRUE(file->seek(8));
  const uint8_t in[5] = {50, 51, 52, 53, 54};
  // Writing is capped the same way: bytes 8 and 9 become 50 and 51, and the size stays 10.
  EXPECT_EQ(file->write(in, 5), 2);
  EXPECT_EQ(file->getSize(), 10);
  ASSERT_TRUE(file->seek(7));
  uint8_t tail[3] = {};
  EXPECT_EQ(file->read(tail, 3), 3);
  EXPECT_EQ(tail[0], 7);
  EXPECT_EQ(tail[1], 50);
  EXPECT_EQ(tail[2], 51);
  EXPECT_EQ(file->getFileName(), u"ten.bin");
  file->release();
}

TEST(CMemoryReadableFile, SeekAcceptsTheEndAndRefusesOutsideWithoutMoving) {
  CMemoryReadableFile* file = makeTenByteFile();
  struct Case {
    int32_t offset;
    bool relative;
    bool ok;
    int32_t position;  // after the call, starting from 4
  };
  // From 4, the end position 10 is valid. Relative +6 reaches 10, while +7 and -5 fall outside.
  // The extreme int32 offsets must be refused as well, and every failure leaves the position at 4.
  const Case cases[] = {
      {10, false, true, 10},       {11, false, false, 4}, {-1, false, false, 4},
      {0, false, true, 0},         {6, true, true, 10},   {7, true, false, 4},
      {-4, true, true, 0},         {-5, true, false, 4},  {INT32_MAX, true, false, 4},
      {INT32_MIN, true, false, 4},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(file->seek(4));
    EXPECT_EQ(file->seek(c.offset, c.relative), c.ok) << c.offset << " " << c.relative;
    EXPECT_EQ(file->getPosition(), c.position) << c.offset << " " << c.relative;
  }
  file->release();
}

TEST(CMemoryReadableFile, NegativeAndZeroCountsMoveNothing) {
  CMemoryReadableFile* file = makeTenByteFile();
  uint8_t out[4] = {};
  EXPECT_EQ(file->read(out, 0), 0);
  EXPECT_EQ(file->read(out, -3), 0);
  EXPECT_EQ(file->write(out, -3), 0);
  EXPECT_EQ(file->getPosition(), 0);
  file->release();
}

TEST(CMemoryReadableFile, BorrowedBlockIsLeftToItsOwner) {
  uint8_t block[4] = {1, 2, 3, 4};
  // false leaves the stack block with its owner, and writes land directly in it, as block[0] shows
  // after the release.
  IWritableFile* writable = new CMemoryReadableFile(block, 4, u"borrowed", false);
  const uint8_t in[2] = {9, 9};
  EXPECT_EQ(writable->write(in, 2), 2);
  // One object with one count, whichever face releases it.
  writable->release();
  EXPECT_EQ(block[0], 9);
  EXPECT_EQ(block[2], 3);
}

TEST(CMemoryReadableFile, NullBlockIsAnEmptyFile) {
  // A null block gives size 0 whatever size is passed, so reads and writes return 0 and any seek
  // past 0 fails.
  CMemoryReadableFile file(nullptr, 100, u"none", false);
  uint8_t out[4];
  EXPECT_EQ(file.getSize(), 0);
  EXPECT_EQ(file.read(out, 4), 0);
  EXPECT_EQ(file.write(out, 4), 0);
  EXPECT_FALSE(file.seek(1));
}

}  // namespace
}  // namespace yvo
