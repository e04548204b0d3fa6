/*
 * Tests CZimgImageReader, which reads files laid out as a colour part, an optional alpha part and
 * a 16-byte trailer. The trailer gives the size of the colour part, the alpha and colour encodings
 * (raw, PNG or JPEG), a marker byte, the target colour format, a version and a tag. Files come
 * either from CZimgImageWriter through writeZimg or from zimgFile, which lays out bytes by hand so
 * malformed cases can be built. readZimg runs the reader on an in-memory file and adopts the
 * result, so a null RefPointer means the read failed. quietly returns the captured log, which
 * several tests search for warnings.
 */
#include "engine/video/CZimgImageReader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CZimgImageWriter.h"
#include "engine/video/ImageConversion.h"
#include "engine/video/PixelWords.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

// GCC 12 at -O2 and above reports the library's inlined growth of the vector as a copy out of
// bounds (known false reports; which of the three depends on what else is inlined).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
Bytes rawPart(uint32_t width, uint32_t height, const Bytes& pixels) {
  // The first 8 bytes are width and height as 32-bit words, followed by the pixel bytes;
  // rawPart(1, 1, {1, 2, 3}) is 11 bytes.
  Bytes part(8);
  pixel::store32(part.data(), width);
  pixel::store32(part.data() + 4, height);
  part.insert(part.end(), pixels.begin(), pixels.end());
  return part;
}
#pragma GCC diagnostic pop

Bytes pngPart(const CSoftwareImage* image) {
  return encoded(CPngImageWriter(), image, 0);
}

// A file laid out by hand: colour part, alpha part, trailer.
Bytes zimgFile(const Bytes& color, const Bytes& alpha, uint8_t colorEncoding, uint8_t alphaEncoding,
               ColorFormat target, uint16_t version = 256, uint8_t marker = 0) {
  Bytes file = color;
  file.insert(file.end(), alpha.begin(), alpha.end());
  // The trailer holds the colour size at 0–3, the alpha encoding at 4, the colour encoding at 5,
  // the marker at 6, the target at 8–9, the version at 10–11 and the tag at 12–15. For an 11-byte
  // raw colour part with no alpha, the file is 27 bytes with 11 at offset 0.
  uint8_t trailer[16] = {0, 0, 0, 0, alphaEncoding, colorEncoding, marker, 0,
                         0, 0, 0, 0, 'G',           'M',           'I',    'Z'};
  pixel::store32(trailer, uint32_t(color.size()));
  pixel::store16(trailer + 8, uint32_t(target));
  pixel::store16(trailer + 10, version);
  file.insert(file.end(), trailer, trailer + 16);
  return file;
}

RefPointer<CSoftwareImage> readZimg(const Bytes& bytes) {
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, "test.zimg");
  // adopt takes the reference readImage returns without adding another.
  return RefPointer<CSoftwareImage>::adopt(
      CZimgImageReader().readImage(file.get(), NodeCreationContext()));
}

Bytes writeZimg(const CSoftwareImage* image, ZimgEncoding color, ZimgEncoding alpha,
                ColorFormat target, int32_t quality = 90) {
  return encoded(CZimgImageWriter(color, alpha, target), image, quality);
}

TEST(CZimgImageReader, RecognisesExtensionAndTag) {
  CZimgImageReader reader;
  EXPECT_TRUE(reader.isReadableExtension(WString("zimg")));
  EXPECT_FALSE(reader.isReadableExtension(WString("png")));
  const Bytes file = zimgFile(rawPart(1, 1, {1, 2, 3}), {}, kZimgRaw, kZimgNone, R8G8B8);
  // isReadableFormat looks for the tag at the end of the file. A 3-byte file is too short and a
  // null file is refused.
  EXPECT_TRUE(reader.isReadableFormat(memoryFile(file, "x").get()));
  Bytes untagged = file;
  untagged.back() = 'X';
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(untagged, "x").get()));
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(Bytes{'G', 'M', 'I'}, "x").get()));
  EXPECT_FALSE(reader.isReadableFormat(nullptr));
  // The reader itself does not check the tag.
  EXPECT_TRUE(readZimg(untagged));
}

TEST(CZimgImageReader, RoundTripsThroughTheWriter) {
  struct Case {
    ZimgEncoding color;
    ZimgEncoding alpha;
    ColorFormat target;
    int32_t tolerance;  // largest channel difference to the image in the target format
  };
  // JPEG colour may differ by up to 24 per channel and JPEG alpha alone by up to 12; every other
  // pair must match the converted image exactly.
  const Case cases[] = {
      {kZimgRaw, kZimgNone, A8R8G8B8, 0},  {kZimgRaw, kZimgNone, R5G6B5, 0},
      {kZimgRaw, kZimgNone, A4R4G4B4, 0},  {kZimgRaw, kZimgNone, A1R5G5B5, 0},
      {kZimgRaw, kZimgRaw, A8R8G8B8, 0},   {kZimgRaw, kZimgPng, A8R8G8B8, 0},
      {kZimgPng, kZimgNone, A8R8G8B8, 0},  {kZimgPng, kZimgPng, A8R8G8B8, 0},
      {kZimgPng, kZimgPng, A1R5G5B5, 0},   {kZimgPng, kZimgPng, A4R4G4B4, 0},
      {kZimgPng, kZimgNone, R8G8B8, 0},    {kZimgJpeg, kZimgJpeg, A8R8G8B8, 24},
      {kZimgJpeg, kZimgPng, A8R8G8B8, 24}, {kZimgPng, kZimgJpeg, A8R8G8B8, 12},
  };
  RefPointer<CSoftwareImage> image = gradientImage(9, 7);
  for (const Case& c : cases) {
    RefPointer<CSoftwareImage> loaded =
        readZimg(writeZimg(image.get(), c.color, c.alpha, c.target));
    const std::string name =
        std::to_string(c.color) + "/" + std::to_string(c.alpha) + "/" + std::to_string(c.target);
    ASSERT_TRUE(loaded) << name;
    EXPECT_EQ(loaded->getColorFormat(), c.target) << name;
    RefPointer<CSoftwareImage> expected = convertImage(image.get(), c.target);
    EXPECT_LE(maxChannelDifference(expected.get(), loaded.get()), c.tolerance) << name;
  }
}

TEST(CZimgImageReader, JpegColourWithoutAlphaIsOpaque) {
  RefPointer<CSoftwareImage> loaded =
      readZimg(writeZimg(gradientImage(8, 8).get(), kZimgJpeg, kZimgNone, A8R8G8B8));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->getColorFormat(), A8R8G8B8);
  // With JPEG colour and no alpha part, every one of the 64 pixels has alpha 255.
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(loaded->getPixel(i % 8, i / 8).getAlpha(), 255u);
}

TEST(CZimgImageReader, TargetsWithoutAlphaIgnoreTheAlphaPart) {
  RefPointer<CSoftwareImage> image = gradientImage(6, 4);
  // A broken alpha part shows that it is not even decoded.
  const Bytes color = pngPart(convertImage(image.get(), R8G8B8).get());
  for (ColorFormat target : {R5G6B5, R8G8B8}) {
    RefPointer<CSoftwareImage> loaded;
    // Decoding the broken part would log "Not really a png: alpha.zimg".
    const std::string log = quietly(
        [&] { loaded = readZimg(zimgFile(color, Bytes(40, 0x77), kZimgPng, kZimgPng, target)); });
    EXPECT_EQ(log, "") << target;
    ASSERT_TRUE(loaded) << target;
    EXPECT_EQ(loaded->getColorFormat(), target);
    EXPECT_EQ(pixelBytes(loaded.get()), pixelBytes(convertImage(image.get(), target).get()))
        << target;
  }
}

TEST(CZimgImageReader, ColourPartsReachTargetsTheBlitterHasNoRoutineFor) {
  // An RGBA PNG for an R5G6B5 target and an RGB PNG for an A4R4G4B4 target: the blitter copies
  // neither pair, and the image must not come out blank.
  const struct {
    ColorFormat partFormat;
    ColorFormat target;
  } cases[] = {{A8R8G8B8, R5G6B5}, {R8G8B8, A4R4G4B4}};
  for (const auto& c : cases) {
    RefPointer<CSoftwareImage> part = gradientImage(5, 3, c.partFormat);
    RefPointer<CSoftwareImage> loaded =
        readZimg(zimgFile(pngPart(part.get()), {}, kZimgPng, kZimgNone, c.target));
    ASSERT_TRUE(loaded) << c.target;
    EXPECT_EQ(loaded->getColorFormat(), c.target);
    // The expected image is the part converted to the target and compared byte for byte. Checking
    // colour bits at (4, 2) shows the last pixel was really filled.
    RefPointer<CSoftwareImage> expected = convertImage(part.get(), c.target);
    EXPECT_EQ(pixelBytes(loaded.get()), pixelBytes(expected.get())) << c.target;
    EXPECT_NE(loaded->getPixel(4, 2).color & 0xFFFFFF, 0u) << c.target;
  }
}

TEST(CZimgImageReader, A1R5G5B5TargetSetsAlphaFromHalfWay) {
  // Alpha bytes 0, 127, 128, 255 in a grey R8G8B8 alpha part.
  const Bytes color = rawPart(4, 1, Bytes(8, 0xFF));
  RefPointer<CSoftwareImage> alpha =
      RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(NodeCreationContext(), R8G8B8, 4, 1));
  const uint8_t values[] = {0, 127, 128, 255};
  uint8_t* p = static_cast<uint8_t*>(alpha->getPixels());
  // Equal channels make each alpha pixel grey, so its value is the same whichever channel the
  // merge reads.
  for (int i = 0; i < 4; ++i) p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = values[i];
  RefPointer<CSoftwareImage> loaded =
      readZimg(zimgFile(color, pngPart(alpha.get()), kZimgRaw, kZimgPng, A1R5G5B5));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->getColorFormat(), A1R5G5B5);
  const uint8_t* px = static_cast<const uint8_t*>(loaded->getPixels());
  // Odd bytes are the high bytes of each little-endian word, and 0x80 is the alpha bit. Values 0
  // and 127 clear it while 128 and 255 set it, so the threshold is 128.
  EXPECT_EQ(px[1] & 0x80, 0);
  EXPECT_EQ(px[3] & 0x80, 0);
  EXPECT_EQ(px[5] & 0x80, 0x80);
  EXPECT_EQ(px[7] & 0x80, 0x80);
}

TEST(CZimgImageReader, RawA8R8G8B8IsTakenByteForByte) {
  const Bytes pixels = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
  RefPointer<CSoftwareImage> loaded =
      readZimg(zimgFile(rawPart(2, 1, pixels), {}, kZimgRaw, kZimgNone, A8R8G8B8));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(pixelBytes(loaded.get()), pixels);
  // The raw bytes are kept as they are: 10 20 30 40 reads as the little-endian word 0x40302010.
  EXPECT_EQ(loaded->getPixel(0, 0).color, 0x40302010u);
}

TEST(CZimgImageReader, VersionsAndMarker) {
  const Bytes color = rawPart(1, 1, {1, 2, 3});
  // Versions above 256 (257, 0xFFFF) are refused, while 256 and 0 are read. A nonzero marker byte
  // sets the marker and 0 leaves it clear.
  EXPECT_FALSE(readZimg(zimgFile(color, {}, kZimgRaw, kZimgNone, R8G8B8, 257)));
  EXPECT_FALSE(readZimg(zimgFile(color, {}, kZimgRaw, kZimgNone, R8G8B8, 0xFFFF)));
  RefPointer<CSoftwareImage> v256 = readZimg(zimgFile(color, {}, kZimgRaw, kZimgNone, R8G8B8, 256));
  ASSERT_TRUE(v256);
  EXPECT_FALSE(v256->getMarker());
  RefPointer<CSoftwareImage> v0 = readZimg(zimgFile(color, {}, kZimgRaw, kZimgNone, R8G8B8, 0, 7));
  ASSERT_TRUE(v0);
  EXPECT_TRUE(v0->getMarker());
}

TEST(CZimgImageReader, MalformedFilesGiveNothing) {
  const Bytes color = rawPart(2, 2, Bytes(12, 9));
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes colorTooLong = zimgFile(color, {}, kZimgRaw, kZimgNone, R8G8B8);
  // Overwrites the colour size in the trailer with 1000, more than the whole file holds.
  pixel::store32(colorTooLong.data() + colorTooLong.size() - 16, 1000);
  const Case cases[] = {
      {"shorter than a trailer", Bytes(15, 0)},
      {"colour part past the trailer", colorTooLong},
      {"unknown colour encoding", zimgFile(color, {}, 4, kZimgNone, R8G8B8)},
      {"no colour encoding", zimgFile(color, {}, 0, kZimgNone, R8G8B8)},
      {"float target", zimgFile(color, {}, kZimgRaw, kZimgNone, R32F)},
      {"undecodable PNG colour", zimgFile(Bytes(30, 1), {}, kZimgPng, kZimgNone, A8R8G8B8)},
      {"empty JPEG colour", zimgFile({}, {}, kZimgJpeg, kZimgNone, R8G8B8)},
  };
  // Every case must give nullptr; quietly keeps their warnings out of the test output.
  for (const Case& c : cases) quietly([&] { EXPECT_FALSE(readZimg(c.file)) << c.name; });
}

TEST(CZimgImageReader, RawPartsMustFitTheirBytes) {
  // A 30-byte file claiming a 16000 x 16000 colour part is refused before any allocation, and
  // so is a part one byte short.
  std::string log = quietly([&] {
    // 16000 × 16000 × 4 bytes are claimed against 6 present. The 2x2 R8G8B8 part below needs 12
    // bytes but has 11.
    EXPECT_FALSE(
        readZimg(zimgFile(rawPart(16000, 16000, Bytes(6, 0)), {}, kZimgRaw, kZimgNone, A8R8G8B8)));
  });
  EXPECT_NE(log.find("WRN: rgb.zimg RAW data size mismatch!"), std::string::npos) << log;
  log = quietly([&] {
    EXPECT_FALSE(readZimg(zimgFile(rawPart(2, 2, Bytes(11, 0)), {}, kZimgRaw, kZimgNone, R8G8B8)));
  });
  EXPECT_NE(log.find("WRN: rgb.zimg RAW data size mismatch!"), std::string::npos) << log;
  log = quietly([&] {
    // 40000 columns is more than the image accepts, and the log says so.
    EXPECT_FALSE(
        readZimg(zimgFile(rawPart(40000, 1, Bytes(6, 0)), {}, kZimgRaw, kZimgNone, R8G8B8)));
  });
  EXPECT_NE(log.find("Image size not supported"), std::string::npos) << log;

  // A short alpha part leaves the image opaque.
  RefPointer<CSoftwareImage> opaque;
  log = quietly([&] {
    // The alpha part holds 2 bytes where 4 are needed, so it is dropped with a warning and the
    // colour pixel keeps its own four bytes, alpha 0x04 included.
    opaque = readZimg(
        zimgFile(rawPart(1, 1, {1, 2, 3, 4}), rawPart(1, 1, {9, 9}), kZimgRaw, kZimgRaw, A8R8G8B8));
  });
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->getPixel(0, 0).color, 0x04030201u);
  EXPECT_NE(log.find("WRN: alpha.zimg RAW data size mismatch!"), std::string::npos) << log;
}

TEST(CZimgImageReader, AlphaOfAnotherSizeMergesOnlyWhereBothExist) {
  // Colour 3 x 2, every pixel 0x00112233 with alpha 0; alpha parts of 2 x 3 and 5 x 1.
  Bytes colorPixels;
  for (int i = 0; i < 6; ++i) colorPixels.insert(colorPixels.end(), {0x33, 0x22, 0x11, 0x00});
  const Bytes color = rawPart(3, 2, colorPixels);
  Bytes tallAlpha;
  // The alpha parts are raw A8R8G8B8 with only the first byte (blue) set, to 100 + i; the merged
  // alpha comes from that byte.
  for (int i = 0; i < 6; ++i) tallAlpha.insert(tallAlpha.end(), {uint8_t(100 + i), 0, 0, 0});
  Bytes wideAlpha;
  for (int i = 0; i < 5; ++i) wideAlpha.insert(wideAlpha.end(), {uint8_t(200 + i), 0, 0, 0});

  RefPointer<CSoftwareImage> tall;
  quietly([&] {
    tall = readZimg(zimgFile(color, rawPart(2, 3, tallAlpha), kZimgRaw, kZimgRaw, A8R8G8B8));
  });
  ASSERT_TRUE(tall);
  // Alpha (x, y) comes from alpha pixel (x, y): row 0 holds 100, 101; row 1 holds 102, 103.
  EXPECT_EQ(tall->getPixel(0, 0).getAlpha(), 100u);
  EXPECT_EQ(tall->getPixel(1, 0).getAlpha(), 101u);
  EXPECT_EQ(tall->getPixel(2, 0).getAlpha(), 0u);
  EXPECT_EQ(tall->getPixel(0, 1).getAlpha(), 102u);
  EXPECT_EQ(tall->getPixel(1, 1).getAlpha(), 103u);
  EXPECT_EQ(tall->getPixel(2, 1).getAlpha(), 0u);

  RefPointer<CSoftwareImage> wide;
  quietly([&] {
    wide = readZimg(zimgFile(color, rawPart(5, 1, wideAlpha), kZimgRaw, kZimgRaw, A8R8G8B8));
  });
  ASSERT_TRUE(wide);
  // The 5x1 part reaches colour (2, 0) with 202, while colour row 1 gets nothing. Colour channels
  // are unchanged.
  EXPECT_EQ(wide->getPixel(2, 0).getAlpha(), 202u);
  EXPECT_EQ(wide->getPixel(0, 1).getAlpha(), 0u);
  EXPECT_EQ(wide->getPixel(0, 0).color & 0xFFFFFF, 0x112233u);

  // A colour part without pixels (0 x 2) has nothing to merge into.
  RefPointer<CSoftwareImage> empty;
  quietly([&] {
    empty = readZimg(
        zimgFile(rawPart(0, 2, {}), rawPart(2, 3, tallAlpha), kZimgRaw, kZimgRaw, A8R8G8B8));
  });
  // A 0x2 colour part still reads as an image, just one without a block.
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getPixels(), nullptr);
}

TEST(CZimgImageReader, AlphaPartsInOtherFormatsAreNotMerged) {
  // With target A1R5G5B5 a raw alpha part is read as A1R5G5B5 and cannot be merged.
  const Bytes color = rawPart(1, 1, {0xFF, 0x7F});  // alpha bit clear
  RefPointer<CSoftwareImage> loaded;
  const std::string log = quietly([&] {
    loaded = readZimg(zimgFile(color, rawPart(1, 1, {0xFF, 0xFF}), kZimgRaw, kZimgRaw, A1R5G5B5));
  });
  ASSERT_TRUE(loaded);
  // The colour keeps its own alpha bit (clear), not the alpha part's set bit.
  EXPECT_EQ(loaded->getPixel(0, 0).getAlpha(), 0u);
  // The warning names why the alpha part was not merged.
  EXPECT_NE(log.find("Conversion from non (A8)R8G8B8 alphaImage is not supported"),
            std::string::npos);
}

}  // namespace
}  // namespace yvo
