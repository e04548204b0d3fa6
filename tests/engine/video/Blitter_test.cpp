/*
 * Tests blitImage and findBlitRoutine on CSoftwareImage pixels. Format conversion is checked on
 * one-pixel images filled with raw bytes. The routine table is checked by counting which format
 * pairs have a copy routine. Placement is checked by copying a 3 x 3 source into a 4 x 4
 * destination while the source rectangle, clip rectangle and position vary, including rectangles
 * past the images and values at the 32-bit limits. blitImage returns 1 when it copied and 0 when
 * no routine exists or nothing is left after clipping; in that case the destination is untouched.
 */
#include "engine/video/Blitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/video/CSoftwareImage.h"

namespace yvo {
namespace {

using Bytes = std::vector<uint8_t>;

// One default creation context shared by every image built here.
const NodeCreationContext kNoContext{};

// Builds an image and fills it from bytes; getImageDataSize() bytes are copied, so bytes must hold
// at least that many.
CSoftwareImage* imageOf(ColorFormat format, int32_t width, int32_t height, const Bytes& bytes) {
  CSoftwareImage* image = new CSoftwareImage(kNoContext, format, width, height);
  std::memcpy(image->getPixels(), bytes.data(), image->getImageDataSize());
  return image;
}

// Copies the image's whole pixel buffer out, so that results compare as byte vectors in memory
// order.
Bytes bytesOf(const CSoftwareImage* image) {
  const uint8_t* p = static_cast<const uint8_t*>(image->getPixels());
  return Bytes(p, p + image->getImageDataSize());
}

TEST(Blitter, CopyTableRows) {
  struct Case {
    const char* name;
    ColorFormat from;
    Bytes source;
    ColorFormat to;
    Bytes expected;
  };
  // Each case converts a single pixel; source and expected bytes are listed in memory order.
  const Case cases[] = {
      {"same format", A4R4G4B4, {0x34, 0x12}, A4R4G4B4, {0x34, 0x12}},
      {"1555 from 8888",
       A8R8G8B8,
       {0x0F, 0x44, 0x88, 0x80},
       A1R5G5B5,
       {0x01, 0x80 | (0x11 << 2) | (0x08 >> 3)}},
      {"1555 from 888", R8G8B8, {0x00, 0x00, 0x00}, A1R5G5B5, {0x00, 0x80}},
      {"1555 from 565", R5G6B5, {0xFF, 0xFF}, A1R5G5B5, {0xFF, 0xFF}},
      // red 0x11, green 0x2B (top five 0x15), blue 0x05
      {"1555 from 565 channels", R5G6B5, {0x65, 0x8D}, A1R5G5B5, {0xA5, 0xC6}},
      {"1555 from 888 channels", R8G8B8, {0x88, 0x44, 0x0F}, A1R5G5B5, {0x01, 0xC5}},
      {"565 from 888", R8G8B8, {0xFF, 0x04, 0x08}, R5G6B5, {0x21, 0xF8}},
      {"4444 from 8888", A8R8G8B8, {0xD4, 0xC3, 0xB2, 0xA1}, A4R4G4B4, {0xCD, 0xAB}},
      {"8888 from 1555 replicated", A1R5G5B5, {0xFF, 0x7F}, A8R8G8B8, {0xFF, 0xFF, 0xFF, 0x00}},
      {"8888 from 4444 shifted", A4R4G4B4, {0xFF, 0xFF}, A8R8G8B8, {0xF0, 0xF0, 0xF0, 0xF0}},
      {"8888 from 888", R8G8B8, {0x11, 0x22, 0x33}, A8R8G8B8, {0x33, 0x22, 0x11, 0xFF}},
      // Unlike convertPixels, the blitter replicates the top bits here: 31 becomes 255.
      {"888 from 1555 replicated", A1R5G5B5, {0xFF, 0xFF}, R8G8B8, {0xFF, 0xFF, 0xFF}},
      {"888 from 8888", A8R8G8B8, {0x33, 0x22, 0x11, 0x80}, R8G8B8, {0x11, 0x22, 0x33}},
  };
  for (const Case& c : cases) {
    CSoftwareImage* source = imageOf(c.from, 1, 1, c.source);
    CSoftwareImage* destination = new CSoftwareImage(kNoContext, c.to, 1, 1);
    // A null source rectangle, clip and position copy the whole source to the destination's
    // corner, so each 1 x 1 case copies one pixel and returns 1.
    EXPECT_EQ(blitImage(nullptr, kBlitCopy, destination, nullptr, nullptr, source, Color(0)), 1)
        << c.name;
    EXPECT_EQ(bytesOf(destination), c.expected) << c.name;
    destination->release();
    source->release();
  }
}

TEST(Blitter, PairsWithoutRoutine) {
  // Five formats give 25 ordered pairs, and 15 of them have a routine; the checks below name pairs
  // without one, and mode 1 has none even for a same-format pair.
  const ColorFormat formats[] = {A1R5G5B5, A4R4G4B4, R5G6B5, R8G8B8, A8R8G8B8};
  int32_t routines = 0;
  for (ColorFormat to : formats)
    for (ColorFormat from : formats)
      if (findBlitRoutine(kBlitCopy, to, from)) ++routines;
  EXPECT_EQ(routines, 15);  // five same-format copies and ten conversions
  EXPECT_EQ(findBlitRoutine(kBlitCopy, R5G6B5, A8R8G8B8), nullptr);
  EXPECT_EQ(findBlitRoutine(kBlitCopy, A8R8G8B8, R5G6B5), nullptr);
  EXPECT_EQ(findBlitRoutine(kBlitCopy, A4R4G4B4, R8G8B8), nullptr);
  EXPECT_EQ(findBlitRoutine(1, A8R8G8B8, A8R8G8B8), nullptr);

  CSoftwareImage* source = imageOf(A8R8G8B8, 1, 1, {1, 2, 3, 4});
  CSoftwareImage* destination = imageOf(R5G6B5, 1, 1, {0xEE, 0xEE});
  // With no routine for this pair blitImage returns 0 and writes nothing, so the 0xEE bytes stay.
  EXPECT_EQ(blitImage(nullptr, kBlitCopy, destination, nullptr, nullptr, source, Color(0)), 0);
  EXPECT_EQ(bytesOf(destination), (Bytes{0xEE, 0xEE}));
  destination->release();
  source->release();
}

// A 3 x 3 R8G8B8 source whose pixel i holds the bytes (i, i, i), over a 4 x 4 destination.
class BlitPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    Bytes pixels;
    // Pixel i, counted from 1 row by row, holds i in all three bytes, so grid() shows which source
    // pixel landed where, and 0 marks an untouched pixel.
    for (uint8_t i = 1; i <= 9; ++i) pixels.insert(pixels.end(), {i, i, i});
    source = imageOf(R8G8B8, 3, 3, pixels);
    destination = imageOf(R8G8B8, 4, 4, Bytes(48, 0));
  }
  void TearDown() override {
    source->release();
    destination->release();
  }
  // The first byte of each destination pixel, row by row.
  Bytes grid() const {
    // Keeps one byte of every three, giving 16 values for the 4 x 4 destination.
    Bytes out;
    const Bytes all = bytesOf(destination);
    for (size_t i = 0; i < all.size(); i += 3) out.push_back(all[i]);
    return out;
  }
  CSoftwareImage* source = nullptr;
  CSoftwareImage* destination = nullptr;
};

TEST_F(BlitPlacement, PartlyOutsideCopiesTheOverlap) {
  // At (-1, 2) source column 0 falls left of the image and source row 2 falls below row 3, so only
  // pixels 2, 3, 5 and 6 land, in destination rows 2 and 3, columns 0 and 1.
  const PixelPosition position{-1, 2};
  EXPECT_EQ(blitImage(nullptr, kBlitCopy, destination, nullptr, &position, source, Color(0)), 1);
  EXPECT_EQ(grid(), (Bytes{0, 0, 0, 0,  //
                           0, 0, 0, 0,  //
                           2, 3, 0, 0,  //
                           5, 6, 0, 0}));
}

TEST_F(BlitPlacement, ClipAndSourceRectangle) {
  // Right and bottom are exclusive, so (1, 1, 3, 3) is a 2 x 2 block; placed at (1, 1) it would
  // cover columns 1 and 2, but the clip's right edge of 2 keeps only column 1, leaving 5 and 8.
  const Rect part(1, 1, 3, 3);  // pixels 5, 6, 8, 9
  const Rect clip(0, 0, 2, 4);
  const PixelPosition position{1, 1};
  EXPECT_EQ(blitImage(&part, kBlitCopy, destination, &clip, &position, source, Color(0)), 1);
  EXPECT_EQ(grid(), (Bytes{0, 0, 0, 0,  //
                           0, 5, 0, 0,  //
                           0, 8, 0, 0,  //
                           0, 0, 0, 0}));
}

TEST_F(BlitPlacement, NothingLeftAfterClipping) {
  // Position (4, 0) starts one column past the last; (0, -3) puts all three rows above row 0; the
  // clip (2, 2, 2, 4) has zero width, so each call copies nothing and returns 0.
  const PixelPosition outside{4, 0};
  EXPECT_EQ(blitImage(nullptr, kBlitCopy, destination, nullptr, &outside, source, Color(0)), 0);
  const PixelPosition above{0, -3};
  EXPECT_EQ(blitImage(nullptr, kBlitCopy, destination, nullptr, &above, source, Color(0)), 0);
  const Rect emptyClip(2, 2, 2, 4);
  EXPECT_EQ(blitImage(nullptr, kBlitCopy, destination, &emptyClip, nullptr, source, Color(0)), 0);
  EXPECT_EQ(grid(), Bytes(16, 0));
}

TEST_F(BlitPlacement, RectanglesOutsideTheImagesAreCut) {
  // A source rectangle reaching past the source and a clip reaching past the destination never
  // make the blit touch memory outside either image. The rectangle's corner (-2, -2) lands at
  // the position, so source pixel (0, 0) lands two pixels further.
  const Rect tooLarge(-2, -2, 10, 10);
  const Rect hugeClip(-100, -100, 100, 100);
  // Cut to the source, the rectangle becomes (0, 0, 3, 3) landing at (1, 1), so pixels 1 to 9 fill
  // rows and columns 1 to 3; cut to the destination, the clip removes nothing.
  const PixelPosition position{-1, -1};
  EXPECT_EQ(blitImage(&tooLarge, kBlitCopy, destination, &hugeClip, &position, source, Color(0)),
            1);
  EXPECT_EQ(grid(), (Bytes{0, 0, 0, 0,  //
                           0, 1, 2, 3,  //
                           0, 4, 5, 6,  //
                           0, 7, 8, 9}));
}

TEST_F(BlitPlacement, ExtremeRectanglesAndPositionsNeitherOverflowNorCopy) {
  // Sums of these would overflow 32 bits; every case lies wholly outside an image.
  constexpr int32_t kMin = INT32_MIN;
  constexpr int32_t kMax = INT32_MAX;
  // Each case pairs a rectangle and a position whose sums pass INT32_MAX or INT32_MIN; each must
  // return 0 and leave the grid at zero.
  const struct {
    Rect from;
    PixelPosition at;
  } cases[] = {
      {Rect(kMin, kMin, 3, 3), {0, 0}},
      {Rect(kMin, 0, kMax, 3), {kMax, 0}},
      {Rect(0, 0, kMax, kMax), {kMax, kMax}},
      {Rect(0, 0, 3, 3), {kMin, kMin}},
      {Rect(kMax - 1, kMax - 1, kMax, kMax), {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(blitImage(&c.from, kBlitCopy, destination, nullptr, &c.at, source, Color(0)), 0)
        << c.from.left << " " << c.at.x;
  // The clip spans nearly the whole int32 range, so only the far-left position puts the source
  // outside, and that call returns 0 as well.
  const Rect wideClip(kMin, kMin, kMax, kMax);
  const PixelPosition farLeft{kMin, 0};
  EXPECT_EQ(blitImage(nullptr, kBlitCopy, destination, &wideClip, &farLeft, source, Color(0)), 0);
  EXPECT_EQ(grid(), Bytes(16, 0));
}

TEST_F(BlitPlacement, CopyIntoUsesThePosition) {
  // copyInto puts the source's top-left corner at the given position; at (2, 2) only its top-left
  // 2 x 2 block fits, which is pixels 1, 2, 4 and 5.
  const PixelPosition position{2, 2};
  source->copyInto(destination, &position);
  EXPECT_EQ(grid(), (Bytes{0, 0, 0, 0,  //
                           0, 0, 0, 0,  //
                           0, 0, 1, 2,  //
                           0, 0, 4, 5}));
  // Without a position the source lands at (0, 0) over the top-left 3 x 3, so index 0 gets pixel 1
  // and index 10, which is row 2, column 2, gets pixel 9.
  source->copyInto(destination);
  EXPECT_EQ(grid()[0], 1);
  EXPECT_EQ(grid()[10], 9);
}

}  // namespace
}  // namespace yvo
