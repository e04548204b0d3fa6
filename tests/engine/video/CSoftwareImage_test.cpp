/*
 * Tests CSoftwareImage, an image whose pixels sit in one block in memory, across its colour
 * formats. It covers per-format sizes and masks, pixel reads converted to 32-bit ARGB, fill, the
 * constructors that copy, adopt or allocate a block or convert another image, the size limit, and
 * copying into caller blocks at the same or a scaled size. Each image here is made with new and
 * freed with release(). GuardedImage and the 16-bit word helpers let tests read raw little-endian
 * bytes and check that nothing past the pixel block is written.
 */
#include "engine/video/CSoftwareImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace yvo {
namespace {

using Bytes = std::vector<uint8_t>;

// Shared by every image below; no test depends on its contents.
const NodeCreationContext kEmptyContext{};

// An image over a caller's buffer that it neither copies nor frees, so a test can look at the
// bytes around the pixel block.
struct GuardedImage {
  // The buffer is width × height × bytes per pixel plus kGuard bytes, all 0xEE; A1R5G5B5 at 3x3
  // gives 18 + 8 = 26. The trailing true, false use the buffer in place and leave freeing it to
  // the vector. bytes is declared before image, so it is built first.
  GuardedImage(ColorFormat format, int32_t width, int32_t height)
      : bytes(size_t(width) * height * (getColorFormatBits(format) / 8) + kGuard, 0xEE),
        image(new CSoftwareImage(kEmptyContext, format, width, height, bytes.data(), true, false)) {
  }
  // The destructor body runs before the members are destroyed, so the image is released while the
  // vector still holds its buffer.
  ~GuardedImage() { image->release(); }
  // Only the kGuard bytes past the pixel block are checked.
  bool guardIntact() const {
    for (size_t i = bytes.size() - kGuard; i < bytes.size(); ++i)
      if (bytes[i] != 0xEE) return false;
    return true;
  }
  static constexpr size_t kGuard = 8;
  Bytes bytes;
  CSoftwareImage* image;
};

// Stores v as a little-endian 16-bit pixel. index counts across rows, which holds only for 2-byte
// formats with no row padding.
void setWord16(CSoftwareImage* image, int32_t index, uint32_t v) {
  uint8_t* p = static_cast<uint8_t*>(image->getPixels()) + index * 2;
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

uint32_t word16(const CSoftwareImage* image, int32_t index) {
  const uint8_t* p = static_cast<const uint8_t*>(image->getPixels()) + index * 2;
  return p[0] | (p[1] << 8);
}

// Rows carry no padding: the pitch is width × bytes per pixel, e.g. 5 × 3 = 15 for R8G8B8, and the
// data size for 5x3 is 15 × 3 = 45.
TEST(CSoftwareImage, FormatDataPerFormat) {
  struct Case {
    ColorFormat format;
    int32_t bits;
    uint32_t alpha, red, green, blue;
  };
  const Case cases[] = {
      {A1R5G5B5, 16, 0x8000, 0x7C00, 0x3E0, 0x1F},
      {A4R4G4B4, 16, 0xF000, 0xF00, 0xF0, 0xF},
      {R5G6B5, 16, 0, 0xF800, 0x7E0, 0x1F},
      {R8G8B8, 24, 0, 0xFF0000, 0xFF00, 0xFF},
      {A8R8G8B8, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF},
  };
  for (const Case& c : cases) {
    CSoftwareImage* image = new CSoftwareImage(kEmptyContext, c.format, 5, 3);
    EXPECT_EQ(image->getBitsPerPixel(), c.bits) << c.format;
    EXPECT_EQ(image->getBytesPerPixel(), c.bits / 8) << c.format;
    EXPECT_EQ(image->getPitch(), 5 * c.bits / 8) << c.format;
    EXPECT_EQ(image->getImageDataSize(), uint32_t(15 * c.bits / 8)) << c.format;
    EXPECT_EQ(image->getAlphaMask(), c.alpha) << c.format;
    EXPECT_EQ(image->getRedMask(), c.red) << c.format;
    EXPECT_EQ(image->getGreenMask(), c.green) << c.format;
    EXPECT_EQ(image->getBlueMask(), c.blue) << c.format;
    EXPECT_NE(image->getPixels(), nullptr);
    // The type code is the same constant for every format, and clone gives nullptr for each of
    // them.
    EXPECT_EQ(image->getTypeCode(), 1734438249u);
    EXPECT_EQ(image->clone(), nullptr);
    image->release();
  }
}

// Bytes are little-endian words. R5G6B5 widens by shifting left only (31 → 0xF8, 63 → 0xFC), while
// A1R5G5B5 gives 31 → 0xFF and 1 → 0x08. A4R4G4B4 0x1234 shifts each nibble up to give 0x10203040.
// R8G8B8 bytes lie red, green, blue in memory.
TEST(CSoftwareImage, GetPixelConvertsEachFormat) {
  struct Case {
    ColorFormat format;
    Bytes pixel;
    uint32_t expected;
  };
  const Case cases[] = {
      {R5G6B5, {0xFF, 0xFF}, 0xFFF8FCF8},       {A1R5G5B5, {0xFF, 0xFF}, 0xFFFFFFFF},
      {A1R5G5B5, {0x01, 0x7C}, 0x00FF0008},  // alpha clear, red 31, blue 1
      {A4R4G4B4, {0xFF, 0xFF}, 0xF0F0F0F0},     {A4R4G4B4, {0x34, 0x12}, 0x10203040},
      {R8G8B8, {0x11, 0x22, 0x33}, 0xFF112233}, {A8R8G8B8, {0x33, 0x22, 0x11, 0x80}, 0x80112233},
  };
  for (const Case& c : cases) {
    Bytes block = c.pixel;
    // The false, true arguments copy the block into one the image owns, so the local vector can
    // go.
    CSoftwareImage* image =
        new CSoftwareImage(kEmptyContext, c.format, 1, 1, block.data(), false, true);
    EXPECT_EQ(image->getPixel(0, 0).color, c.expected) << c.format;
    image->release();
  }
}

TEST(CSoftwareImage, GetPixelOutsideIsZero) {
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, A8R8G8B8, 3, 2);
  image->fill(Color(0xFFFFFFFF));
  // (2, 1) is the last pixel of a 3x2 image; every coordinate past it, including -1 wrapped to
  // unsigned, reads as 0.
  EXPECT_EQ(image->getPixel(2, 1).color, 0xFFFFFFFFu);
  EXPECT_EQ(image->getPixel(uint32_t(-1), 0).color, 0u);
  EXPECT_EQ(image->getPixel(0, uint32_t(-1)).color, 0u);
  EXPECT_EQ(image->getPixel(3, 0).color, 0u);
  EXPECT_EQ(image->getPixel(0, 2).color, 0u);
  EXPECT_EQ(image->getPixel(1000, 1000).color, 0u);
  image->release();
}

// Worked cases. A1R5G5B5 0x80FF0000 has alpha ≥ 0x80 and red 0xFF >> 3 = 31, giving 0x8000 |
// 0x7C00 = 0xFC00. R5G6B5 0xFF88440F gives red 0x88 >> 3 = 0x11, green 0x44 >> 2 = 0x11 and blue
// 0x0F >> 3 = 1.
TEST(CSoftwareImage, FillWritesEveryPixelAndNothingBeyond) {
  struct Case {
    ColorFormat format;
    int32_t width, height;
    uint32_t color;
    uint32_t expectedWord;
  };
  const Case cases[] = {
      {A1R5G5B5, 1, 1, 0xFFFFFFFF, 0xFFFF},  // a single pixel: no whole word to write
      {A1R5G5B5, 3, 1, 0x80FF0000, 0xFC00},
      {A1R5G5B5, 3, 3, 0x7F0000FF, 0x001F},
      {A4R4G4B4, 5, 1, 0xA1B2C3D4, 0xABCD},
      {R5G6B5, 1, 3, 0x00FFFFFF, 0xFFFF},
      {R5G6B5, 2, 2, 0xFF88440F, (0x11 << 11) | (0x11 << 5) | 0x01},
  };
  for (const Case& c : cases) {
    GuardedImage g(c.format, c.width, c.height);
    g.image->fill(Color(c.color));
    for (int32_t i = 0; i < c.width * c.height; ++i)
      EXPECT_EQ(word16(g.image, i), c.expectedWord) << c.format << " pixel " << i;
    EXPECT_TRUE(g.guardIntact()) << c.format << " " << c.width << "x" << c.height;
  }

  // word16 covers only 16-bit formats, so this 32-bit case is checked through getPixel.
  GuardedImage argb(A8R8G8B8, 3, 1);
  argb.image->fill(Color(0x80112233));
  for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(argb.image->getPixel(x, 0).color, 0x80112233u);
  EXPECT_TRUE(argb.guardIntact());
}

TEST(CSoftwareImage, FillOfOneByOneA1R5G5B5SetsThePixel) {
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, A1R5G5B5, 1, 1);
  // Zeroing first shows that the single-pixel fill really writes. 0xFC00 then reads back with red
  // 31 widened to 0xFF.
  setWord16(image, 0, 0);
  image->fill(Color(0xFFFF0000));
  EXPECT_EQ(word16(image, 0), 0xFC00u);
  EXPECT_EQ(image->getPixel(0, 0).color, 0xFFFF0000u);
  image->release();
}

TEST(CSoftwareImage, FillLeavesR8G8B8Alone) {
  GuardedImage g(R8G8B8, 2, 2);
  // The 12 bytes are the 2x2 R8G8B8 pixels; fill must leave all of them at 0x42.
  std::memset(g.bytes.data(), 0x42, 12);
  g.image->fill(Color(0xFFFFFFFF));
  EXPECT_EQ(Bytes(g.bytes.begin(), g.bytes.begin() + 12), Bytes(12, 0x42));
}

TEST(CSoftwareImage, CopyingConstructorKeepsItsOwnBlock) {
  Bytes block = {1, 2, 3, 4, 5, 6};
  CSoftwareImage* copy = new CSoftwareImage(kEmptyContext, R8G8B8, 2, 1, block.data(), false, true);
  // A copied block has its own address, so the later write to block[0] does not show through.
  EXPECT_NE(copy->getPixels(), block.data());
  block[0] = 99;
  EXPECT_EQ(copy->getPixel(0, 0).color, 0xFF010203u);
  EXPECT_TRUE(copy->ownsPixels());
  copy->release();

  uint8_t* owned = new uint8_t[4]{0x33, 0x22, 0x11, 0xFF};
  // The true, true arguments take the block as it is and make the image responsible for freeing
  // it.
  CSoftwareImage* adopted = new CSoftwareImage(kEmptyContext, A8R8G8B8, 1, 1, owned, true, true);
  EXPECT_EQ(adopted->getPixels(), owned);
  adopted->release();  // frees the block; the leak checker would report it otherwise
}

TEST(CSoftwareImage, AdoptingNoBlockAllocatesOneItOwns) {
  // Told to adopt a missing block without owning it, the image still needs pixels; the block it
  // makes for itself must be freed with it, or the leak checker reports it.
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, A8R8G8B8, 2, 2, nullptr, true, false);
  ASSERT_NE(image->getPixels(), nullptr);
  EXPECT_TRUE(image->ownsPixels());
  image->fill(Color(0xFF102030));
  EXPECT_EQ(image->getPixel(1, 1).color, 0xFF102030u);
  image->release();
}

TEST(CSoftwareImage, ConvertedCopyTakesSizeAndMarker) {
  CSoftwareImage* source = new CSoftwareImage(kEmptyContext, R8G8B8, 2, 2);
  source->setMarker(true);
  uint8_t* p = static_cast<uint8_t*>(source->getPixels());
  for (int i = 0; i < 12; ++i) p[i] = uint8_t(i * 20);
  CSoftwareImage* copy = new CSoftwareImage(kEmptyContext, A8R8G8B8, source);
  // The converting constructor takes width, height and marker from the source. Pixels compare
  // equal through getPixel, so the R8G8B8 values survive widening to A8R8G8B8.
  EXPECT_EQ(copy->getWidth(), 2);
  EXPECT_EQ(copy->getHeight(), 2);
  EXPECT_EQ(copy->getColorFormat(), A8R8G8B8);
  EXPECT_TRUE(copy->getMarker());
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 2; ++x)
      EXPECT_EQ(copy->getPixel(x, y).color, source->getPixel(x, y).color);
  copy->release();
  source->release();
}

TEST(CSoftwareImage, ConvertedCopyWithoutRoutineIsCleared) {
  // R5G6B5 and A8R8G8B8 have no blit routine either way.
  CSoftwareImage* source = new CSoftwareImage(kEmptyContext, A8R8G8B8, 2, 1);
  source->fill(Color(0xFFFFFFFF));
  CSoftwareImage* copy = new CSoftwareImage(kEmptyContext, R5G6B5, source);
  EXPECT_EQ(copy->getWidth(), 2);
  // The copy keeps the source size but its pixels are zero, and converting it back gives zero
  // again.
  EXPECT_EQ(word16(copy, 0), 0u);
  EXPECT_EQ(word16(copy, 1), 0u);
  CSoftwareImage* back = new CSoftwareImage(kEmptyContext, A8R8G8B8, copy);
  EXPECT_EQ(back->getPixel(0, 0).color, 0u);
  back->release();
  copy->release();
  source->release();
}

TEST(CSoftwareImage, ConvertedCopyOfNothingIsEmpty) {
  // A null source gives a 0x0 image with no block. getPixel returns 0 and fill must return without
  // touching memory.
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, A8R8G8B8, nullptr);
  EXPECT_EQ(image->getWidth(), 0);
  EXPECT_EQ(image->getHeight(), 0);
  EXPECT_EQ(image->getPixels(), nullptr);
  EXPECT_EQ(image->getPixel(0, 0).color, 0u);
  image->fill(Color(0xFFFFFFFF));
  image->release();
}

TEST(CSoftwareImage, SizeLimits) {
  // Each side may be 0 through 16384 inclusive and no negative is allowed, whatever the format in
  // these cases.
  EXPECT_TRUE(CSoftwareImage::isSizeAllowed(16384, 16384, A8R8G8B8));
  EXPECT_TRUE(CSoftwareImage::isSizeAllowed(0, 0, R8G8B8));
  EXPECT_FALSE(CSoftwareImage::isSizeAllowed(16385, 1, A1R5G5B5));
  EXPECT_FALSE(CSoftwareImage::isSizeAllowed(1, 16385, A1R5G5B5));
  EXPECT_FALSE(CSoftwareImage::isSizeAllowed(-1, 4, A8R8G8B8));
  EXPECT_FALSE(CSoftwareImage::isSizeAllowed(4, -1, A8R8G8B8));

  // Refused sizes make an empty image without allocating.
  CSoftwareImage* wide = new CSoftwareImage(kEmptyContext, A8R8G8B8, 16385, 2);
  EXPECT_EQ(wide->getWidth(), 0);
  EXPECT_EQ(wide->getHeight(), 0);
  EXPECT_EQ(wide->getPixels(), nullptr);
  wide->release();
  // A negative width is refused the same way and leaves no block.
  CSoftwareImage* negative = new CSoftwareImage(kEmptyContext, R8G8B8, -5, 5);
  EXPECT_EQ(negative->getPixels(), nullptr);
  negative->release();
}

TEST(CSoftwareImage, CopyToSameFormat) {
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, R5G6B5, 2, 2);
  // Words 0x1111 through 0x4444 are stored low byte first, which is the order the packed copy must
  // show.
  for (int i = 0; i < 4; ++i) setWord16(image, i, 0x1111 * (i + 1));

  Bytes packed(8, 0xEE);
  image->copyTo(packed.data(), 2, 2, R5G6B5);
  EXPECT_EQ(packed, (Bytes{0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44}));

  // A wider block: rows land at its pitch, the rest of the block is untouched.
  Bytes wide(3 * 2 * 3, 0xEE);
  // A 3x3 destination with a 6-byte pitch gets row 0 at bytes 0–3 and row 1 at bytes 6–9. copyTo
  // does not scale, so the third column and third row stay 0xEE.
  image->copyTo(wide.data(), 3, 3, R5G6B5);
  EXPECT_EQ(wide, (Bytes{0x11, 0x11, 0x22, 0x22, 0xEE, 0xEE, 0x33, 0x33, 0x44, 0x44, 0xEE, 0xEE,
                         0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));

  // A block one row short or one pixel narrow takes nothing.
  Bytes shorter(8, 0xEE);
  // Each call is too small in one direction, and each is refused whole rather than copied in part.
  image->copyTo(shorter.data(), 4, 1, R5G6B5);
  image->copyTo(shorter.data(), 1, 4, R5G6B5);
  EXPECT_EQ(shorter, Bytes(8, 0xEE));
  image->release();
}

TEST(CSoftwareImage, CopyToConvertsAndRefusesSmallBlocks) {
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, R8G8B8, 2, 1);
  uint8_t* p = static_cast<uint8_t*>(image->getPixels());
  const uint8_t pixels[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  std::memcpy(p, pixels, 6);

  Bytes argb(2 * 4 + 4, 0xEE);
  // The pitch of 12 leaves 4 spare bytes after the 8-byte row. R8G8B8 red 0x11, green 0x22, blue
  // 0x33 becomes the bytes 0x33, 0x22, 0x11, 0xFF: blue first, with alpha set opaque.
  image->copyTo(argb.data(), 2, 1, A8R8G8B8, 12);
  EXPECT_EQ(argb, (Bytes{0x33, 0x22, 0x11, 0xFF, 0x66, 0x55, 0x44, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE}));

  Bytes untouched(64, 0xEE);
  image->copyTo(untouched.data(), 1, 1, R8G8B8);     // narrower
  image->copyTo(untouched.data(), 2, 0, R8G8B8);     // no height
  image->copyTo(untouched.data(), 2, 1, R8G8B8, 3);  // pitch shorter than a row
  image->copyTo(untouched.data(), 2, 1, A4R4G4B4);   // no conversion from R8G8B8
  image->copyTo(nullptr, 2, 1, R8G8B8);
  // None of these calls may write a single byte.
  EXPECT_EQ(untouched, Bytes(64, 0xEE));
  image->release();
}

TEST(CSoftwareImage, CopyToScaledSameSizeClearsPadding) {
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, A1R5G5B5, 1, 2);
  setWord16(image, 0, 0x1234);
  setWord16(image, 1, 0x5678);
  Bytes block(8, 0xEE);
  // With a 4-byte pitch for 2-byte rows, a same-size scaled copy zeroes the 2 padding bytes of
  // each row, whereas copyTo leaves padding untouched.
  image->copyToScaled(block.data(), 1, 2, A1R5G5B5, 4);
  EXPECT_EQ(block, (Bytes{0x34, 0x12, 0, 0, 0x78, 0x56, 0, 0}));
  image->release();
}

TEST(CSoftwareImage, CopyToScaledSamplesNearestPixels) {
  // Pixel (x, y) holds blue = x, green = y.
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, A8R8G8B8, 4, 4);
  uint8_t* p = static_cast<uint8_t*>(image->getPixels());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* px = p + y * 16 + x * 4;
      px[0] = uint8_t(x);
      px[1] = uint8_t(y);
      px[2] = 0;
      px[3] = 0xFF;
    }
  Bytes half(2 * 2 * 3, 0);
  // Halving samples every second source pixel from 0, so destination x reads source 2x.
  image->copyToScaled(half.data(), 2, 2, R8G8B8);
  // R8G8B8 bytes are red, green, blue: (0, y, x) for source (0,0), (2,0), (0,2), (2,2).
  EXPECT_EQ(half, (Bytes{0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 2}));

  Bytes doubled(8 * 8 * 4, 0);
  // Doubling repeats each source pixel, so destination (x, y) reads source (x / 2, y / 2).
  image->copyToScaled(doubled.data(), 8, 8, A8R8G8B8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(doubled[(y * 8 + x) * 4 + 0], x / 2);
      EXPECT_EQ(doubled[(y * 8 + x) * 4 + 1], y / 2);
    }
  image->release();
}

TEST(CSoftwareImage, CopyToScaledNeverSamplesPastTheLastRow) {
  // A float step of 3 / 8790 added up 8789 times rounds past 3 rows; sampling must stay inside.
  CSoftwareImage* image = new CSoftwareImage(kEmptyContext, R8G8B8, 3, 3);
  std::memset(image->getPixels(), 0x7F, image->getImageDataSize());
  const int32_t tall = 8790;
  Bytes block(size_t(tall) * 3 * 3, 0);
  image->copyToScaled(block.data(), 3, tall, R8G8B8);
  // The last byte must hold the source value 0x7F, so the final row came from inside the 3x3
  // source.
  EXPECT_EQ(block.back(), 0x7F);
  Bytes wideRow(size_t(tall) * 3, 0);
  // The same holds across one row of 8790 columns.
  image->copyToScaled(wideRow.data(), tall, 1, R8G8B8);
  EXPECT_EQ(wideRow.back(), 0x7F);
  image->release();
}

}  // namespace
}  // namespace yvo
