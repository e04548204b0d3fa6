/*
 * Tests the reader for a container made of a 12-byte header, a colour JPEG and a grey JPEG. The
 * header holds "AGPJ", a 32-bit version, and the offset at which the alpha stream starts. The
 * reader decodes both streams and merges the grey values into the alpha channel of an A8R8G8B8
 * image. Only isReadableFormat checks the magic; readImage reads the header from the file's start
 * wherever the file stands. A bad version, offset or colour stream gives no image, while a missing
 * or undecodable alpha stream gives an opaque one. Alpha of another size is merged only where both
 * images have pixels.
 */
#include "engine/video/CJpgaImageReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/video/CJpegImageWriter.h"
#include "engine/video/CJpgaImageWriter.h"
#include "engine/video/PixelWords.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

Bytes jpegOf(const CSoftwareImage* image) {
  return encoded(CJpegImageWriter(), image, 95);
}

// A uniform grey R8G8B8 image.
RefPointer<CSoftwareImage> greyImage(int32_t width, int32_t height, uint8_t value) {
  RefPointer<CSoftwareImage> image = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), R8G8B8, width, height));
  // The fill covers the whole pixel buffer, so every channel of every pixel holds value.
  std::memset(image->getPixels(), value, image->getImageDataSize());
  return image;
}

// GCC 12 at -O2 and above reports the library's inlined growth of the vector as a copy out of
// bounds (known false reports; which of the three depends on what else is inlined).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
Bytes jpgaFile(const Bytes& color, const Bytes& alpha, uint32_t version = 256) {
  Bytes file = {'A', 'G', 'P', 'J', 0, 0, 0, 0, 0, 0, 0, 0};
  // The version goes at offset 4; the default 256 is the only value the tests accept.
  pixel::store32(file.data() + 4, version);
  // The alpha stream starts right after the header and the colour stream, for example at 12 + 500
  // = 512 for a 500-byte colour stream.
  pixel::store32(file.data() + 8, uint32_t(12 + color.size()));
  file.insert(file.end(), color.begin(), color.end());
  file.insert(file.end(), alpha.begin(), alpha.end());
  return file;
}
#pragma GCC diagnostic pop

RefPointer<CSoftwareImage> readJpga(const Bytes& bytes) {
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, "test.jpga");
  return RefPointer<CSoftwareImage>::adopt(
      CJpgaImageReader().readImage(file.get(), NodeCreationContext()));
}

TEST(CJpgaImageReader, RecognisesExtensionAndMagic) {
  CJpgaImageReader reader;
  EXPECT_TRUE(reader.isReadableExtension(WString("jpga")));
  EXPECT_FALSE(reader.isReadableExtension(WString("jpg")));
  EXPECT_TRUE(reader.isReadableFormat(memoryFile(jpgaFile({}, {}), "x").get()));
  // Three bytes are too short to hold the magic, and the same letters in another order do not
  // match.
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(Bytes{'A', 'G', 'P'}, "x").get()));
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(Bytes{'J', 'P', 'G', 'A'}, "x").get()));
  EXPECT_FALSE(reader.isReadableFormat(nullptr));
  EXPECT_EQ(reader.readImage(nullptr, NodeCreationContext()), nullptr);
}

TEST(CJpgaImageReader, RoundTripsThroughTheWriter) {
  // Smooth colours and a smooth alpha ramp survive the two JPEG streams closely.
  RefPointer<CSoftwareImage> image = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 32, 16));
  uint8_t* p = static_cast<uint8_t*>(image->getPixels());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x, p += 4) {
      p[0] = uint8_t(50 + x);
      p[1] = uint8_t(80 + 2 * y);
      p[2] = uint8_t(150 - x);
      // The last byte of each pixel ramps as 4x + 2y, peaking at 124 + 30 = 154.
      p[3] = uint8_t(4 * x + 2 * y);
    }
  RefPointer<CVirtualFile> file = writeFile("out.jpga");
  ASSERT_TRUE(CJpgaImageWriter().writeImage(file.get(), image.get(), 95));
  RefPointer<CSoftwareImage> loaded = readJpga(contents(file.get()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->getColorFormat(), A8R8G8B8);
  EXPECT_EQ(loaded->getWidth(), 32);
  EXPECT_EQ(loaded->getHeight(), 16);
  // Both channels pass through a JPEG stream at quality 95, so a tolerance of 6 covers both
  // losses.
  EXPECT_LE(maxChannelDifference(image.get(), loaded.get()), 6);
}

TEST(CJpgaImageReader, GreyAlphaBecomesTheAlphaChannel) {
  RefPointer<CSoftwareImage> loaded =
      readJpga(jpgaFile(jpegOf(gradientImage(8, 8).get()), jpegOf(greyImage(8, 8, 0x60).get())));
  ASSERT_TRUE(loaded);
  for (uint32_t i = 0; i < 64; ++i) {
    const int32_t alpha = int32_t(loaded->getPixel(i % 8, i / 8).getAlpha());
    EXPECT_LE(std::abs(alpha - 0x60), 2) << i;
  }
}

TEST(CJpgaImageReader, LeavesTheMagicToTheRegistry) {
  // Only the content test looks at the first four bytes; the reader trusts its caller.
  Bytes bytes = jpgaFile(jpegOf(gradientImage(4, 4).get()), jpegOf(greyImage(4, 4, 0x80).get()));
  // Overwriting the magic makes the content test fail, yet readImage still decodes the file.
  std::memcpy(bytes.data(), "XXXX", 4);
  EXPECT_FALSE(CJpgaImageReader().isReadableFormat(memoryFile(bytes, "x").get()));
  RefPointer<CSoftwareImage> loaded = readJpga(bytes);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->getWidth(), 4);
  EXPECT_LE(std::abs(int32_t(loaded->getPixel(1, 1).getAlpha()) - 0x80), 2);
}

TEST(CJpgaImageReader, ReadsTheHeaderFromTheStartWhereverTheFileStands) {
  const Bytes bytes =
      jpgaFile(jpegOf(gradientImage(4, 4).get()), jpegOf(greyImage(4, 4, 0x80).get()));
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, "moved.jpga");
  // The file is left at position 20, not at its start; the reader still finds the header.
  ASSERT_TRUE(file->seek(20, false));
  RefPointer<CSoftwareImage> loaded = RefPointer<CSoftwareImage>::adopt(
      CJpgaImageReader().readImage(file.get(), NodeCreationContext()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->getWidth(), 4);
}

TEST(CJpgaImageReader, BadFilesGiveNothingOrAnOpaqueImage) {
  const Bytes color = jpegOf(gradientImage(8, 8).get());
  const Bytes alpha = jpegOf(greyImage(8, 8, 10).get());
  quietly([&] {
    // Versions 255 and 257, one either side of 256, are both refused.
    EXPECT_FALSE(readJpga(jpgaFile(color, alpha, 255)));
    EXPECT_FALSE(readJpga(jpgaFile(color, alpha, 257)));
    // A 6-byte file is too short for the 12-byte header.
    EXPECT_FALSE(readJpga(Bytes{'A', 'G', 'P', 'J', 0, 1}));
    // 50 bytes of 3 are not a JPEG, so the colour stream cannot be decoded and no image results.
    EXPECT_FALSE(readJpga(jpgaFile(Bytes(50, 3), alpha)));  // undecodable colour
    Bytes offsetPastEnd = jpgaFile(color, alpha);
    // An offset one past the end and an offset of 4, which lies inside the header, are both
    // refused.
    pixel::store32(offsetPastEnd.data() + 8, uint32_t(offsetPastEnd.size() + 1));
    EXPECT_FALSE(readJpga(offsetPastEnd));
    Bytes offsetInHeader = jpgaFile(color, alpha);
    pixel::store32(offsetInHeader.data() + 8, 4);
    EXPECT_FALSE(readJpga(offsetInHeader));
  });

  RefPointer<CSoftwareImage> opaque;
  // 20 bytes of 7 are not a decodable alpha stream, so every pixel keeps alpha 255.
  quietly([&] { opaque = readJpga(jpgaFile(color, Bytes(20, 7))); });
  ASSERT_TRUE(opaque);
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(opaque->getPixel(i % 8, i / 8).getAlpha(), 255u);

  RefPointer<CSoftwareImage> noAlpha;
  // An empty alpha stream also leaves the image opaque.
  quietly([&] { noAlpha = readJpga(jpgaFile(color, {})); });
  ASSERT_TRUE(noAlpha);
  EXPECT_EQ(noAlpha->getPixel(7, 7).getAlpha(), 255u);
}

TEST(CJpgaImageReader, AlphaOfAnotherSizeMergesOnlyWhereBothExist) {
  const Bytes color = jpegOf(gradientImage(8, 8).get());
  RefPointer<CSoftwareImage> small;
  // The 4 x 2 alpha covers x 0 to 3 and y 0 to 1. Pixel (3, 1) takes 0x20, while (4, 1) and (0, 2)
  // lie outside and stay 255.
  quietly([&] { small = readJpga(jpgaFile(color, jpegOf(greyImage(4, 2, 0x20).get()))); });
  ASSERT_TRUE(small);
  EXPECT_LE(std::abs(int32_t(small->getPixel(3, 1).getAlpha()) - 0x20), 2);
  EXPECT_EQ(small->getPixel(4, 1).getAlpha(), 255u);
  EXPECT_EQ(small->getPixel(0, 2).getAlpha(), 255u);

  RefPointer<CSoftwareImage> large;
  // A 40 x 40 alpha does not enlarge the image: it keeps the colour stream's 8 x 8, and (7, 7)
  // still takes the alpha value.
  quietly([&] { large = readJpga(jpgaFile(color, jpegOf(greyImage(40, 40, 0x20).get()))); });
  ASSERT_TRUE(large);
  EXPECT_EQ(large->getWidth(), 8);
  EXPECT_LE(std::abs(int32_t(large->getPixel(7, 7).getAlpha()) - 0x20), 2);
}

}  // namespace
}  // namespace yvo
