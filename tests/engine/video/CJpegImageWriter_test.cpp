/*
 * Tests the JPEG writer by decoding its output with the reader. Cases cover name matching,
 * round-trip accuracy, quality 0 standing for 75, tiny images whose streams outgrow their pixel
 * data, all colour formats except A4R4G4B4, and failure when the destination cannot hold the
 * stream. writeJpeg encodes through the shared test helper and readWrittenJpeg decodes from a
 * memory file.
 */
#include "engine/video/CJpegImageWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/video/CJpegImageReader.h"
#include "engine/video/ImageConversion.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

Bytes writeJpeg(const CSoftwareImage* image, int32_t quality) {
  return encoded(CJpegImageWriter(), image, quality);
}

RefPointer<CSoftwareImage> readWrittenJpeg(const Bytes& bytes) {
  return RefPointer<CSoftwareImage>::adopt(
      CJpegImageReader::decodeJpeg(memoryFile(bytes, "in.jpg").get(), NodeCreationContext()));
}

// Smooth colours survive JPEG compression closely.
RefPointer<CSoftwareImage> smoothImage(int32_t width, int32_t height) {
  // For 48 x 32 the channels peak at 154, 121 and 198, so no value wraps.
  CSoftwareImage* image = new CSoftwareImage(NodeCreationContext(), R8G8B8, width, height);
  uint8_t* p = static_cast<uint8_t*>(image->getPixels());
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x, p += 3) {
      p[0] = uint8_t(60 + 2 * x);
      p[1] = uint8_t(90 + y);
      p[2] = uint8_t(120 + x + y);
    }
  return RefPointer<CSoftwareImage>::adopt(image);
}

TEST(CJpegImageWriter, AcceptsJpgAndJpegNamesInAnyCase) {
  CJpegImageWriter writer;
  // Matching is on the ".jpg" or ".jpeg" suffix in any case, including after a path. A bare "jpg"
  // or a name with a further suffix is refused.
  for (const char* name : {"a.jpg", "a.jpeg", "A.JPEG", "shots\\b.JpG"})
    EXPECT_TRUE(writer.isWritableExtension(WString(name))) << name;
  for (const char* name : {"a.jpga", "a.png", "jpg", "a.jpg.tmp"})
    EXPECT_FALSE(writer.isWritableExtension(WString(name))) << name;
}

TEST(CJpegImageWriter, RoundTripAtQuality75StaysClose) {
  RefPointer<CSoftwareImage> image = smoothImage(48, 32);
  RefPointer<CSoftwareImage> loaded = readWrittenJpeg(writeJpeg(image.get(), 75));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->getColorFormat(), R8G8B8);
  EXPECT_EQ(loaded->getWidth(), 48);
  EXPECT_EQ(loaded->getHeight(), 32);
  EXPECT_LE(maxChannelDifference(image.get(), loaded.get()), 8);
}

TEST(CJpegImageWriter, QualityZeroMeansSeventyFive) {
  RefPointer<CSoftwareImage> image = gradientImage(20, 12);
  const Bytes at75 = writeJpeg(image.get(), 75);
  // Quality 0 gives byte-for-byte the same stream as 75, while 100 gives a different one.
  EXPECT_EQ(writeJpeg(image.get(), 0), at75);
  EXPECT_NE(writeJpeg(image.get(), 100), at75);
}

TEST(CJpegImageWriter, SmallImagesNeedMoreRoomThanTheirPixels) {
  // A 1 x 1 image has 3 bytes of pixels and a stream of several hundred: the destination grows.
  for (int32_t side : {1, 2, 3, 8}) {
    RefPointer<CSoftwareImage> image = smoothImage(side, side);
    const Bytes bytes = writeJpeg(image.get(), 100);
    // Even a 1 x 1 image yields more than 100 bytes, because the headers and tables dwarf its 3
    // pixel bytes.
    EXPECT_GT(bytes.size(), 100u);
    RefPointer<CSoftwareImage> loaded = readWrittenJpeg(bytes);
    ASSERT_TRUE(loaded) << side;
    EXPECT_EQ(loaded->getWidth(), side);
    EXPECT_LE(maxChannelDifference(image.get(), loaded.get()), 4) << side;
  }
}

TEST(CJpegImageWriter, WritesEveryColourFormatButA4R4G4B4) {
  for (ColorFormat format : {A1R5G5B5, R5G6B5, R8G8B8, A8R8G8B8}) {
    RefPointer<CSoftwareImage> image = convertImage(smoothImage(16, 16).get(), format);
    RefPointer<CSoftwareImage> loaded = readWrittenJpeg(writeJpeg(image.get(), 90));
    ASSERT_TRUE(loaded) << format;
    // Compare with the image as R8G8B8 the writer's way: channels shifted, no replication.
    Bytes expected(16 * 16 * 3);
    // 256 is the pixel count of the 16 x 16 image, converted the same way the writer converts
    // before compressing.
    convertPixels(image->getPixels(), format, 256, expected.data(), R8G8B8);
    int32_t worst = 0;
    const Bytes got = pixelBytes(loaded.get());
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(got[i] - expected[i]));
    EXPECT_LE(worst, 8) << format;
  }
  RefPointer<CVirtualFile> file = writeFile("out.jpg");
  const std::string log = quietly([&] {
    EXPECT_FALSE(
        CJpegImageWriter().writeImage(file.get(), gradientImage(4, 4, A4R4G4B4).get(), 75));
  });
  EXPECT_NE(log.find("Can't write this image format as jpeg: out.jpg"), std::string::npos) << log;
  EXPECT_FALSE(CJpegImageWriter().writeImage(file.get(), nullptr, 75));
  EXPECT_FALSE(CJpegImageWriter().writeImage(nullptr, gradientImage(4, 4).get(), 75));
  // The three refused writes left the file empty.
  EXPECT_EQ(file->getSize(), 0);
}

TEST(CJpegImageWriter, AShortWriteIsAFailure) {
  // The 64-byte memory block cannot hold an 8 x 8 stream, so the writer's output runs short and it
  // reports a write error.
  Bytes block(64, 0);
  RefPointer<CMemoryReadableFile> file = RefPointer<CMemoryReadableFile>::adopt(
      new CMemoryReadableFile(block.data(), int32_t(block.size()), WString("full.jpg"), false));
  const std::string log = quietly([&] {
    EXPECT_FALSE(CJpegImageWriter().writeImage(file.get(), smoothImage(8, 8).get(), 75));
  });
  EXPECT_NE(log.find("Write Error: full.jpg"), std::string::npos) << log;
}

}  // namespace
}  // namespace yvo
