/*
 * Tests the window file that exposes a range of a parent file as a file of its own, given a start
 * offset and a length. Seeks clamp into the window instead of failing, and reads stop at the
 * window's end or the parent's end, whichever comes first. Each window keeps its parent alive and
 * reseeks it before reading, so several windows can share one parent. Windows can nest by adding
 * their starts, and a null parent gives an empty window.
 */
#include "engine/device/files/CRangeReadableFile.h"

#include <gtest/gtest.h>

#include "engine/device/files/CMemoryReadableFile.h"

namespace yvo {
namespace {

// A 200-byte parent whose byte at offset i is i.
CMemoryReadableFile* makeParent() {
  uint8_t* block = new uint8_t[200];
  for (int i = 0; i < 200; ++i) block[i] = static_cast<uint8_t>(i);
  return new CMemoryReadableFile(block, 200, u"archive.bin", true);
}

TEST(CRangeReadableFile, SeekClampsIntoTheWindow) {
  CMemoryReadableFile* parent = makeParent();
  // This is window [100, 150) of the parent, so window position p reads parent byte 100+p.
  CRangeReadableFile* range = createRangeReadableFile(u"entry", parent, 100, 50);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->getSize(), 50);
  struct Case {
    int32_t offset;
    bool relative;
    int32_t position;  // starting from 10
  };
  // Every seek starts from 10 and reports success, with the result clamped to 0..50. Relative +20
  // gives 30, +45 gives 50 and -30 gives 0; absolute -5 gives 0 and 80 gives 50.
  const Case cases[] = {{-5, false, 0},        {80, false, 50},     {50, false, 50},
                        {20, true, 30},        {-30, true, 0},      {45, true, 50},
                        {INT32_MAX, true, 50}, {INT32_MIN, true, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(range->seek(10));
    EXPECT_TRUE(range->seek(c.offset, c.relative));
    EXPECT_EQ(range->getPosition(), c.position) << c.offset << " " << c.relative;
  }
  range->release();
  parent->release();
}

TEST(CRangeReadableFile, ReadsStopAtTheWindowsEnd) {
  CMemoryReadableFile* parent = makeParent();
  CRangeReadableFile* range = createRangeReadableFile(u"entry", parent, 100, 50);
  ASSERT_TRUE(range->seek(40));
  uint8_t out[20] = {};
  // From position 40 only 10 bytes remain, which are parent bytes 140 to 149.
  EXPECT_EQ(range->read(out, 20), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], 140 + i) << i;
  EXPECT_EQ(range->getPosition(), 50);
  EXPECT_EQ(range->read(out, 20), 0);
  EXPECT_EQ(range->read(out, -1), 0);
  range->release();
  parent->release();
}

TEST(CRangeReadableFile, KeepsItsParentAliveAndSharesItWithOtherWindows) {
  CMemoryReadableFile* parent = makeParent();
  CRangeReadableFile* first = createRangeReadableFile(u"a", parent, 10, 5);
  CRangeReadableFile* second = createRangeReadableFile(u"b", parent, 150, 5);
  // After this release the parent stays alive only through the windows' references.
  parent->release();  // the windows hold the only references now

  uint8_t a[2], b[2];
  ASSERT_EQ(first->read(a, 2), 2);
  ASSERT_EQ(second->read(b, 2), 2);
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(b[0], 150);
  // Each read seeks the parent first, so alternating windows do not disturb each other.
  ASSERT_EQ(first->read(a, 2), 2);
  ASSERT_EQ(second->read(b, 2), 2);
  EXPECT_EQ(a[0], 12);
  EXPECT_EQ(a[1], 13);
  EXPECT_EQ(b[0], 152);
  EXPECT_EQ(first->getFileName(), u"a");
  first->release();
  second->release();
}

TEST(CRangeReadableFile, WindowPastTheParentsEndReadsWhatExists) {
  CMemoryReadableFile* parent = makeParent();
  CRangeReadableFile* range = createRangeReadableFile(u"entry", parent, 190, 50);
  uint8_t out[50];
  // Window [190, 240) overlaps the 200-byte parent by only 10 bytes. The read returns those, the
  // position advances by 10, and the next read returns nothing.
  EXPECT_EQ(range->read(out, 50), 10);
  EXPECT_EQ(out[9], 199);
  EXPECT_EQ(range->getPosition(), 10);
  EXPECT_EQ(range->read(out, 50), 0);
  range->release();

  // A window starting beyond the parent reads nothing, whatever it claims.
  range = createRangeReadableFile(u"far", parent, 1000, 10);
  EXPECT_EQ(range->read(out, 10), 0);
  range->release();
  parent->release();
}

TEST(CRangeReadableFile, WindowStartingBeforeTheParentReadsNothing) {
  CMemoryReadableFile* archive = makeParent();
  // A window as parent clamps every seek, so only the reader itself can refuse the offset.
  CRangeReadableFile* parent = createRangeReadableFile(u"inner", archive, 50, 100);
  // The size still claims 20, but the read returns nothing and the position stays at 0.
  CRangeReadableFile* range = createRangeReadableFile(u"entry", parent, -10, 20);
  EXPECT_EQ(range->getSize(), 20);
  uint8_t out[20] = {};
  EXPECT_EQ(range->read(out, 20), 0);
  EXPECT_EQ(range->getPosition(), 0);
  // Nested windows add their starts: window offset 3 of [60, 80) in the archive is 63.
  CRangeReadableFile* nested = createRangeReadableFile(u"nested", parent, 10, 20);
  ASSERT_TRUE(nested->seek(3));
  EXPECT_EQ(nested->read(out, 2), 2);
  EXPECT_EQ(out[0], 63);
  EXPECT_EQ(out[1], 64);
  nested->release();
  range->release();
  parent->release();
  archive->release();
}

TEST(CRangeReadableFile, NullParentReadsNothing) {
  // A null parent gives size 0, and a seek succeeds but clamps to 0.
  CRangeReadableFile* range = createRangeReadableFile(u"none", nullptr, 100, 50);
  ASSERT_NE(range, nullptr);
  uint8_t out[4];
  EXPECT_EQ(range->getSize(), 0);
  EXPECT_EQ(range->read(out, 4), 0);
  EXPECT_TRUE(range->seek(10));
  EXPECT_EQ(range->getPosition(), 0);
  range->release();
}

}  // namespace
}  // namespace yvo
