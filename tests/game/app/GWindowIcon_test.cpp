/*
 * Reads Windows icon files into top-down 32-bit ARGB pixels, keeping the largest image in the
 * directory. Bitmap images are stored bottom-up and are flipped. When a bitmap's pixels carry no
 * alpha, the AND mask is applied. PNG images are decoded directly. bitmap() and icon() build the
 * file bytes little-endian: a 6-byte header, 16-byte directory entries, then the image data. The
 * tests check refusal of damaged files, fallback from a broken image to the next, and applying the
 * icon to a window.
 */
#include "game/app/GWindowIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/video/CPngImageWriter.h"
#include "platform/FakeWindowSystem.h"
#include "tests/support/ImageTestFiles.h"

namespace plimova {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian: low byte first, as every field of the icon format is stored.
void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A 32-bit bitmap image of an icon: rows bottom-up, then the mask.
Bytes bitmap(int32_t w, int32_t h, const std::vector<uint32_t>& argbTopDown, bool withMask,
             const std::vector<uint8_t>& mask = {}) {
  Bytes b;
  // A 40-byte bitmap info header opens each bitmap image.
  put32(b, 40);
  put32(b, static_cast<uint32_t>(w));
  // Icon bitmaps declare twice the height because the colour rows are followed by the mask rows; a
  // 2x2 image says 4.
  put32(b, static_cast<uint32_t>(h * 2));
  // One plane and 32 bits per pixel.
  put16(b, 1);
  put16(b, 32);
  // The six remaining header fields, 24 bytes, are zero, bringing the header to 40 bytes.
  for (int i = 0; i < 6; ++i) put32(b, 0);
  // Rows go out last row first because bitmaps are stored bottom-up.
  for (int32_t y = h - 1; y >= 0; --y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t p = argbTopDown[static_cast<size_t>(y) * w + x];
      // An ARGB value is written as the bytes B, G, R, A.
      b.push_back(static_cast<uint8_t>(p));
      b.push_back(static_cast<uint8_t>(p >> 8));
      b.push_back(static_cast<uint8_t>(p >> 16));
      b.push_back(static_cast<uint8_t>(p >> 24));
    }
  }
  // The mask goes in as given, so callers must pad each mask row to 4 bytes themselves: a 2-pixel
  // row still takes 4 bytes.
  if (withMask) b.insert(b.end(), mask.begin(), mask.end());
  return b;
}

// An icon file holding the images; `sides` are the directory's sizes (0 means 256).
Bytes icon(const std::vector<Bytes>& images, const std::vector<uint8_t>& sides) {
  Bytes b;
  // Reserved word 0, then type 1, which marks an icon rather than a cursor, then the image count.
  put16(b, 0);
  put16(b, 1);
  put16(b, static_cast<uint32_t>(images.size()));
  // The first image starts after the 6-byte header and one 16-byte entry per image; with two
  // images that is 6 + 32 = 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // Width and height bytes, then colour count 0 and a reserved 0.
    b.push_back(sides[i]);
    b.push_back(sides[i]);
    b.push_back(0);
    b.push_back(0);
    put16(b, 1);
    put16(b, 32);
    // Byte size and file offset of the image; the offset then advances past it for the next entry.
    put32(b, static_cast<uint32_t>(images[i].size()));
    put32(b, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

// The 2x2 image wins over the 1x1 one. Its pixels come back equal to the top-down input, so the
// bottom-up rows were flipped. The zero mask leaves every pixel, the transparent one included, as
// stored.
TEST(GWindowIcon, ReadsTheLargestBitmapTopDown) {
  const std::vector<uint32_t> small(4, 0xFF0000FFu);
  const std::vector<uint32_t> large = {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00000000u};
  const Bytes file =
      icon({bitmap(1, 1, {small[0]}, true, {0, 0, 0, 0}), bitmap(2, 2, large, true, Bytes(8, 0))},
           {1, 2});
  GWindowIcon read;
  ASSERT_TRUE(read.read(file.data(), file.size()));
  EXPECT_EQ(read.getWidth(), 2);
  EXPECT_EQ(read.getHeight(), 2);
  EXPECT_EQ(read.getPixels(), large);
}

// Both pixels have alpha 0, so the mask decides. The top bit 0x80 covers the first pixel and
// clears it to 0, while the unmasked second pixel becomes opaque with alpha FF.
TEST(GWindowIcon, ImagesWithoutAlphaTakeTheMask) {
  const std::vector<uint32_t> pixels = {0x00112233u, 0x00445566u};
  // Mask rows are padded to 32 bits; the first pixel of the row is masked out.
  const Bytes file = icon({bitmap(2, 1, pixels, true, {0x80, 0, 0, 0})}, {2});
  GWindowIcon read;
  ASSERT_TRUE(read.read(file.data(), file.size()));
  EXPECT_EQ(read.getPixels(), (std::vector<uint32_t>{0x00000000u, 0xFF445566u}));
}

TEST(GWindowIcon, ReadsPngImages) {
  auto image = yvo::testing_images::gradientImage(3, 2);
  const auto png = yvo::testing_images::encoded(yvo::CPngImageWriter(), image.get());
  const Bytes file = icon({Bytes(png.begin(), png.end())}, {3});
  GWindowIcon read;
  ASSERT_TRUE(read.read(file.data(), file.size()));
  ASSERT_EQ(read.getWidth(), 3);
  // Row 1, column 2 of a 3-wide image is index 1 * 3 + 2 = 5.
  EXPECT_EQ(read.getPixels()[1 * 3 + 2], image->getPixel(2, 1).color);
}

TEST(GWindowIcon, DamagedFilesAreRefusedAndABrokenImageGivesWayToTheNext) {
  const Bytes good = bitmap(1, 1, {0xFF336699u}, true, {0, 0, 0, 0});
  // The 4x4 bitmap needs 40 + 64 bytes but is cut to 60. Although it is the larger image, reading
  // moves on to the 1x1 one.
  Bytes truncated = bitmap(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu), false);
  truncated.resize(60);
  const Bytes mixed = icon({truncated, good}, {4, 1});
  GWindowIcon read;
  ASSERT_TRUE(read.read(mixed.data(), mixed.size()));
  EXPECT_EQ(read.getPixels(), std::vector<uint32_t>{0xFF336699u});

  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes wrongType = icon({good}, {1});
  // Byte 2 is the low byte of the type field; 2 marks a cursor file.
  wrongType[2] = 2;  // a cursor file
  Bytes pastEnd = icon({good}, {1});
  // Byte 18 is the low byte of the first entry's offset, so the offset becomes 255 while the file
  // is only 22 + 48 = 70 bytes long.
  pastEnd[18] = 0xFF;  // the image starts beyond the file
  Bytes eightBit = icon({good}, {1});
  // The image starts at 6 + 16 = 22, and byte 14 of its header is the bit count, so this declares
  // an 8-bit bitmap.
  eightBit[6 + 16 + 14] = 8;
  // The short directory declares 5 images but holds no entries.
  const Case cases[] = {{"empty", {}},
                        {"short directory", {0, 0, 1, 0, 5, 0}},
                        {"cursor", wrongType},
                        {"offset past the end", pastEnd},
                        {"8-bit image", eightBit}};
  for (const Case& c : cases) {
    GWindowIcon refused;
    EXPECT_FALSE(refused.read(c.bytes.data(), c.bytes.size())) << c.what;
    // A refused read leaves the reader empty: width 0 and no pixels.
    EXPECT_EQ(refused.getWidth(), 0) << c.what;
    EXPECT_TRUE(refused.getPixels().empty()) << c.what;
  }
}

TEST(GWindowIcon, AppliesToTheWindow) {
  yvo::platform::FakeWindowSystem system;
  const Bytes file = icon({bitmap(1, 1, {0xFF336699u}, true, {0, 0, 0, 0})}, {1});
  GWindowIcon read;
  ASSERT_TRUE(read.read(file.data(), file.size()));
  // Window handle 0 is refused even with pixels read, and an empty icon is refused even with a
  // non-zero handle.
  EXPECT_FALSE(read.applyTo(0));
  GWindowIcon none;
  EXPECT_FALSE(none.applyTo(1));
  EXPECT_FALSE(none.readFile(u"/nonexistent/icon.ico"));
}

}  // namespace
}  // namespace plimova
