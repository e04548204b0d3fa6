/*
 * Tests of WalkGridFile's binary read and write. The format is a little-endian header of cell
 * size, width and height, then a count of reserved int32 values, then a count of areas. Each area
 * is a length-prefixed name, an entry count and that many uint32 entries. readInto wraps a byte
 * string in a memory file; written writes to a virtual file and returns its bytes. The tests check
 * round trips, merging of repeated names, and which of kReadWhole, kReadSizeRefused and
 * kReadTruncated each malformed input gives.
 */
#include "game/level/WalkGridFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/RefCounted.h"
#include "tests/game/level/WalkGridBytes.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using Bytes = testing::WalkGridBytes;

WalkGridFile::ReadResult readInto(WalkGridFile& file, const std::string& bytes) {
  // One extra byte, so an empty input still has a block to point at; the memory file is given the
  // real size.
  auto* block = new uint8_t[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  auto input = yvo::RefPointer<yvo::CMemoryReadableFile>::adopt(
      new yvo::CMemoryReadableFile(block, static_cast<int32_t>(bytes.size()), u"wgrid.bin", true));
  return file.read(*input);
}

std::string written(const WalkGridFile& file) {
  auto output = yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"out.bin", 64));
  EXPECT_TRUE(file.write(*output));
  std::string bytes(static_cast<size_t>(output->getSize()), '\0');
  // Rewinds before reading back, since the write moved the position.
  output->seek(0);
  if (!bytes.empty()) output->read(&bytes[0], output->getSize());
  return bytes;
}


std::vector<uint32_t> entriesOf(const WalkGridFile& file, const char* name) {
  const WalkArea* area = file.findArea(yvo::testing::nameId(name));
  // An unknown area gives an empty list, the same as an area with no entries.
  if (!area) return {};
  return std::vector<uint32_t>(area->entries.begin(), area->entries.end());
}

TEST(WalkGridFileTest, AnEmptyListFileGivesItsSizesAndNothingElse) {
  WalkGridFile file;
  // reset fills the header first, so the assertions show that the read replaced the fields.
  file.reset(20, 52, 39);
  EXPECT_EQ(readInto(file, Bytes().header(20, 52, 39).i32(0).i32(0).text),
            WalkGridFile::kReadWhole);
  EXPECT_EQ(file.cellSize, 20);
  EXPECT_EQ(file.width, 52);
  EXPECT_EQ(file.height, 39);
  EXPECT_TRUE(file.reserved.empty());
  EXPECT_TRUE(file.areas.empty());
}

TEST(WalkGridFileTest, WritingWhatWasReadGivesTheSameBytes) {
  // Areas in ascending order of their interned ids, as a written file has them.
  const int32_t first = yvo::testing::nameId("WalkGridFileTest_DancePad");
  const int32_t second = yvo::testing::nameId("WalkGridFileTest_Bar");
  // Written files order areas by id, so the round trip gives identical bytes only if this input
  // already lists the smaller id first.
  ASSERT_LT(uint32_t(first), uint32_t(second));
  const std::string bytes = Bytes()
                                .header(24, 40, 30)
                                .i32(3)
                                .i32(-7)
                                .i32(0)
                                .i32(123456)
                                .i32(2)
                                .name("WalkGridFileTest_DancePad")
                                .i32(2)
                                .i32(WalkArea::makeEntry(-1, 2, 200))
                                .i32(0x00000AFF)
                                .name("WalkGridFileTest_Bar")
                                .i32(0)
                                .text;
  WalkGridFile file;
  ASSERT_EQ(readInto(file, bytes), WalkGridFile::kReadWhole);
  // The reserved values, including -7, and both entries come back unchanged.
  EXPECT_EQ(written(file), bytes);

  WalkGridFile again;
  ASSERT_EQ(readInto(again, written(file)), WalkGridFile::kReadWhole);
  EXPECT_EQ(again.cellSize, 24);
  EXPECT_EQ(again.width, 40);
  EXPECT_EQ(again.height, 30);
  EXPECT_EQ(std::vector<int32_t>(again.reserved.begin(), again.reserved.end()),
            (std::vector<int32_t>{-7, 0, 123456}));
  EXPECT_EQ(entriesOf(again, "WalkGridFileTest_DancePad"),
            (std::vector<uint32_t>{WalkArea::makeEntry(-1, 2, 200), 0x00000AFFu}));
  ASSERT_NE(again.findArea(second), nullptr);
  EXPECT_TRUE(again.findArea(second)->entries.empty());
}

TEST(WalkGridFileTest, ANameMetTwiceAddsToOneAreaInAnyOrder) {
  const std::string bytes = Bytes()
                                .header(20, 10, 10)
                                .i32(0)
                                .i32(3)
                                .name("WalkGridFileTest_Twice")
                                .i32(1)
                                .i32(0x101)
                                .name("WalkGridFileTest_Other")
                                .i32(1)
                                .i32(0x202)
                                .name("WalkGridFileTest_Twice")
                                .i32(1)
                                .i32(0x303)
                                .text;
  WalkGridFile file;
  ASSERT_EQ(readInto(file, bytes), WalkGridFile::kReadWhole);
  // The second Twice block appends to the first area instead of making a third area.
  EXPECT_EQ(file.areas.size(), 2u);
  EXPECT_EQ(entriesOf(file, "WalkGridFileTest_Twice"), (std::vector<uint32_t>{0x101, 0x303}));
  EXPECT_EQ(entriesOf(file, "WalkGridFileTest_Other"), (std::vector<uint32_t>{0x202}));
}

TEST(WalkGridFileTest, MissingFieldsKeepTheirValues) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t cellSize;
    int32_t width;
    int32_t height;
  };
  // An empty file or a first field shorter than four bytes leaves the reset values. Once the cell
  // size is read, a missing width or height reads as 0, yet the result is still kReadWhole.
  const Case cases[] = {
      {"empty file", "", 20, 52, 39},
      {"half a cell size", std::string("\x10\x00", 2), 20, 52, 39},
      {"cell size only", Bytes().i32(16).text, 16, 0, 0},
      {"no height", Bytes().i32(16).i32(30).text, 16, 30, 0},
      {"no reserved count", Bytes().header(16, 30, 20).text, 16, 30, 20},
      {"no area count", Bytes().header(16, 30, 20).i32(0).text, 16, 30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkGridFile file;
    file.reset(20, 52, 39);
    EXPECT_EQ(readInto(file, c.bytes), WalkGridFile::kReadWhole);
    EXPECT_EQ(file.cellSize, c.cellSize);
    EXPECT_EQ(file.width, c.width);
    EXPECT_EQ(file.height, c.height);
    EXPECT_TRUE(file.areas.empty());
  }
}

TEST(WalkGridFileTest, SizesOutsideTheStampingRangeRefuseTheFile) {
  // A width or height below 0 or above 127 refuses the file: 128, -1, -5 and 0x7FFFFFFF each fail.
  const int64_t sizes[][2] = {{128, 10}, {10, 128}, {-1, 10}, {10, -5}, {0x7FFFFFFF, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
    WalkGridFile file;
    file.reset(20, 52, 39);
    const std::string bytes = Bytes().i32(8).i32(size[0]).i32(size[1]).i32(1).i32(5).i32(0).text;
    EXPECT_EQ(readInto(file, bytes), WalkGridFile::kReadSizeRefused);
    // A refused file leaves every field as reset set it, including the reserved list that followed
    // the sizes.
    EXPECT_EQ(file.cellSize, 20);
    EXPECT_EQ(file.width, 52);
    EXPECT_EQ(file.height, 39);
    EXPECT_TRUE(file.reserved.empty());
  }
  // Both ends of the range are accepted.
  WalkGridFile file;
  // 0 and 127 are both accepted; a file ending right after the header still reads whole.
  EXPECT_EQ(readInto(file, Bytes().header(20, 127, 0).text), WalkGridFile::kReadWhole);
  EXPECT_EQ(file.width, 127);
}

TEST(WalkGridFileTest, CountsBeyondTheBytesLeftAreATruncatedFile) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int32_t> reserved;
    std::vector<uint32_t> padEntries;
  };
  // Each count or length promises more than the bytes left hold. Reading stops there and keeps
  // what came before: the two reserved values, the one reserved value before the area count,
  // nothing for the name whose length byte exceeds the two bytes after it, and the two pad entries
  // before the 4000000000 count runs out.
  const Case cases[] = {
      {"reserved count of 10^9",
       Bytes().header(20, 8, 6).i32(1000000000).i32(4).i32(5).text,
       {4, 5},
       {}},
      {"area count with no areas",
       Bytes().header(20, 8, 6).i32(1).i32(9).i32(0xFFFFFFFF).text,
       {9},
       {}},
      {"name longer than the rest",
       Bytes().header(20, 8, 6).i32(0).i32(1).text + "\x40" + "ab",
       {},
       {}},
      {"entry count of 4 * 10^9",
       Bytes()
           .header(20, 8, 6)
           .i32(0)
           .i32(2)
           .name("WalkGridFileTest_Pad")
           .i32(4000000000LL)
           .i32(0x111)
           .i32(0x222)
           .text,
       {},
       {0x111, 0x222}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkGridFile file;
    file.reset(20, 52, 39);
    EXPECT_EQ(readInto(file, c.bytes), WalkGridFile::kReadTruncated);
    // The header comes before every bad count, so width and height come from the file.
    EXPECT_EQ(file.width, 8);
    EXPECT_EQ(file.height, 6);
    EXPECT_EQ(std::vector<int32_t>(file.reserved.begin(), file.reserved.end()), c.reserved);
    EXPECT_EQ(entriesOf(file, "WalkGridFileTest_Pad"), c.padEntries);
    // A capacity under 100 shows the reserved list was not sized from the count of 10^9.
    EXPECT_LT(file.reserved.capacity(), 100u);
  }
}

TEST(WalkGridFileTest, AreasMadeEmptyAreWrittenWithNoEntries) {
  WalkGridFile file;
  file.reset(20, 4, 4);
  // findOrCreateArea makes an area with no entries, and such an area is still written.
  file.findOrCreateArea(yvo::testing::nameId("WalkGridFileTest_E1"));
  file.findOrCreateArea(yvo::testing::nameId("WalkGridFileTest_E2"));
  const std::string bytes = written(file);
  WalkGridFile back;
  ASSERT_EQ(readInto(back, bytes), WalkGridFile::kReadWhole);
  EXPECT_EQ(back.areas.size(), 2u);
  // Header, reserved count, area count, then each area: name, K = 0.
  EXPECT_EQ(bytes.size(), 4u * 5 + 2 * (1 + 19 + 4));
  // The last four bytes are the second area's zero entry count.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
}

TEST(WalkGridFileTest, ANameTooLongForItsLengthByteIsCut) {
  const std::string longName(300, 'n');
  WalkGridFile file;
  file.reset(20, 4, 4);
  file.findOrCreateArea(yvo::testing::nameId(longName.c_str())).entries.append(0x42);
  WalkGridFile back;
  ASSERT_EQ(readInto(back, written(file)), WalkGridFile::kReadWhole);
  // The length is a single byte, so the 300-character name is written as its first 255 characters,
  // and reading interns that shorter name.
  EXPECT_EQ(entriesOf(back, std::string(255, 'n').c_str()), (std::vector<uint32_t>{0x42}));
}

TEST(WalkGridFileTest, ResetEmptiesTheListsAndAreas) {
  WalkGridFile file;
  ASSERT_EQ(readInto(file, Bytes().header(20, 8, 6).i32(1).i32(3).i32(1).name("X").i32(0).text),
            WalkGridFile::kReadWhole);
  // reset clears reserved and areas as well as setting the sizes.
  file.reset(20, 52, 39);
  EXPECT_TRUE(file.reserved.empty());
  EXPECT_TRUE(file.areas.empty());
  EXPECT_EQ(file.width, 52);
}

}  // namespace
}  // namespace plimova
