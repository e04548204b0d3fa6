// The real-game tests read Xvfb's screen file through ScreenFile: its header decides where the
// pixels are and in which byte order, and a file that is not this screen's must not be read.
#include "tests/support/ScreenFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plimova {
namespace screen_file {

using yvo::testing::ScreenColor;
using yvo::testing::ScreenFile;

// The header fields one screen file is written with; the defaults describe a 4 by 3 screen of
// 32-bit pixels in 16-byte lines, the size every ScreenFile in these tests is opened for.
struct Layout {
  uint32_t width = 4;
  uint32_t height = 3;
  uint32_t byteOrder = 0;
  uint32_t bitsPerPixel = 32;
  uint32_t bytesPerLine = 16;
  uint32_t colours = 0;
  // Bytes cut from the file's end.
  size_t cut = 0;
};

void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
  // Writes the most significant byte first, so 104 at offset 0 becomes the bytes 00 00 00 68.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// An XWD file whose pixel (x, y) is red x*10, green y*10, blue 200, with the header's size and
// colour map before the pixels as Xvfb writes them.
std::string writeScreen(const Layout& layout) {
  const uint32_t headerSize = 104;
  // The file holds the header, 12 bytes for each colour-map entry, then the lines. The defaults
  // give 104 + 0 + 16 * 3 = 152 bytes; 24-byte lines with 3 colours give 104 + 36 + 72 = 212.
  std::string bytes(headerSize + layout.colours * 12 + layout.bytesPerLine * layout.height, '\0');
  putBigEndian(bytes, 0, headerSize);
  putBigEndian(bytes, 16, layout.width);
  putBigEndian(bytes, 20, layout.height);
  putBigEndian(bytes, 28, layout.byteOrder);
  putBigEndian(bytes, 44, layout.bitsPerPixel);
  putBigEndian(bytes, 48, layout.bytesPerLine);
  putBigEndian(bytes, 76, layout.colours);
  for (uint32_t y = 0; y < layout.height; ++y) {
    // A line too short for the screen holds what fits of it.
    for (uint32_t x = 0; x < layout.width && x * 4 + 4 <= layout.bytesPerLine; ++x) {
      const size_t at = headerSize + layout.colours * 12 + y * layout.bytesPerLine + x * 4;
      const char red = static_cast<char>(x * 10), green = static_cast<char>(y * 10);
      const char blue = static_cast<char>(200);
      // Either order stores the 32-bit value with red, green and blue in its low three bytes.
      // Order 0 puts blue at the lowest address and leaves the last byte zero; order 1 leaves the
      // first byte zero.
      if (layout.byteOrder == 0) {
        bytes[at] = blue, bytes[at + 1] = green, bytes[at + 2] = red;
      } else {
        bytes[at + 1] = red, bytes[at + 2] = green, bytes[at + 3] = blue;
      }
    }
  }
  // Cutting bytes leaves the file shorter than its header promises.
  bytes.resize(bytes.size() - layout.cut);
  // The name holds only the process id, so each call overwrites the same file; each test removes
  // it when done.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("screen-file-" + std::to_string(::getpid()) + ".xwd"))
                               .string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct ReadCase {
  const char* name;
  Layout layout;
  bool valid;
};

class ScreenFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScreenFileReadTest, ReadsEveryPixelOfAFileOfThisScreenOnly) {
  const ReadCase& c = GetParam();
  const std::string path = writeScreen(c.layout);
  {
    // The reader expects 4 by 3, so a file of any other size must read as invalid; copy is
    // expected to fail exactly when the file is invalid.
    const ScreenFile screen(path, 4, 3);
    ASSERT_EQ(screen.valid(), c.valid);
    std::vector<ScreenColor> pixels;
    EXPECT_EQ(screen.copy(pixels), c.valid);
    if (c.valid) {
      ASSERT_EQ(pixels.size(), 12u);
      for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
          const ScreenColor seen = screen.pixel(x, y);
          // The copy is row by row: pixel (x, y) sits at y * 4 + x.
          const ScreenColor& copied = pixels[static_cast<size_t>(y) * 4 + x];
          EXPECT_EQ(seen.red, x * 10) << x << "," << y;
          EXPECT_EQ(seen.green, y * 10) << x << "," << y;
          EXPECT_EQ(seen.blue, 200) << x << "," << y;
          EXPECT_EQ(copied.red, seen.red);
          EXPECT_EQ(copied.green, seen.green);
          EXPECT_EQ(copied.blue, seen.blue);
        }
      }
    }
  }
  std::remove(path.c_str());
}

// A captureless lambda converts to this function pointer and edits a default Layout.
Layout with(void (*change)(Layout&)) {
  Layout layout;
  change(layout);
  return layout;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScreenFileReadTest,
    ::testing::Values(
        ReadCase{"LeastSignificantFirst", Layout(), true},
        ReadCase{"MostSignificantFirst", with([](Layout& l) { l.byteOrder = 1; }), true},
        ReadCase{"PaddedLinesAndAColourMap",
                 with([](Layout& l) { l.bytesPerLine = 24, l.colours = 3; }), true},
        ReadCase{"AnotherScreenSize", with([](Layout& l) { l.width = 5, l.bytesPerLine = 20; }),
                 false},
        ReadCase{"TwentyFourBitPixels", with([](Layout& l) { l.bitsPerPixel = 24; }), false},
        ReadCase{"LinesShorterThanTheScreen", with([](Layout& l) { l.bytesPerLine = 12; }), false},
        ReadCase{"CutShort", with([](Layout& l) { l.cut = 1; }), false}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ScreenFileTest, AMeanKeepsToTheScreenAndNoFileReadsAsNothing) {
  const std::string path = writeScreen(Layout());
  {
    const ScreenFile screen(path, 4, 3);
    ASSERT_TRUE(screen.valid());
    // Columns 2 and 3 of rows 1 and 2: red 25, green 15.
    const ScreenColor corner = screen.mean(2, 1, 10, 10);
    EXPECT_EQ(corner.red, 25);
    EXPECT_EQ(corner.green, 15);
    EXPECT_EQ(corner.blue, 200);
    // A box starting at column 4 lies wholly off a 4-wide screen and reads red -1.
    EXPECT_EQ(screen.mean(4, 0, 2, 2).red, -1);
  }
  std::remove(path.c_str());
  // The file is gone by now, so this reader is invalid from the start.
  const ScreenFile missing(path, 4, 3);
  EXPECT_FALSE(missing.valid());
  EXPECT_EQ(missing.mean(0, 0, 2, 2).red, -1);
  std::vector<ScreenColor> pixels;
  EXPECT_FALSE(missing.copy(pixels));
}

}  // namespace screen_file
}  // namespace plimova
