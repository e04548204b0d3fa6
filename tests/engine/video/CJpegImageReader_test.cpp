/*
 * Tests the JPEG reader against streams compressed directly by libjpeg, so it is not checked only
 * against the engine's own writer. Cases cover recognition by extension and by the identifier at
 * bytes 6 to 9, decoding colour, grey and progressive files to R8G8B8, and a truncated file
 * yielding the decoded part with a logged fatal error. Other cases check that damaged input ends
 * without a crash and that oversized frame sizes are refused. libjpegFile builds each stream in
 * memory; readJpeg wraps the bytes in a memory file and adopts the image that decodeJpeg returns.
 */
#include "engine/video/CJpegImageReader.h"

#include <gtest/gtest.h>

#include <algorithm>

// jpeglib.h needs FILE and size_t declared before it.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <cstdlib>
#include <string>

#include "engine/video/CJpegImageWriter.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

// A JPEG compressed by libjpeg itself with its memory destination, so the reader is checked
// against streams we did not write.
Bytes libjpegFile(int width, int height, int components, bool progressive,
                  uint8_t (*sample)(int x, int y, int c)) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates and grows the output buffer itself and sets out and size when
  // compression finishes. The buffer is copied and then released with std::free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // in_color_space must be set before jpeg_set_defaults, which chooses its defaults from it.
  jpeg_set_defaults(&info);
  // Quality 95 keeps the decoded samples close enough for the tests' tolerance of 6.
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes row(size_t(width) * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) row[size_t(x * components + c)] = sample(x, y, c);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// A gentle ramp that compresses with little error, for example smooth(2, 1, 1) = 40 + 6 + 2 + 30 =
// 78.
uint8_t smooth(int x, int y, int c) {
  return uint8_t(40 + 3 * x + 2 * y + 30 * c);
}

RefPointer<CSoftwareImage> readJpeg(const Bytes& bytes, const char* name = "test.jpg") {
  RefPointer<CMemoryReadableFile> file = memoryFile(bytes, name);
  return RefPointer<CSoftwareImage>::adopt(
      CJpegImageReader::decodeJpeg(file.get(), NodeCreationContext()));
}

TEST(CJpegImageReader, RecognisesExtensionAndIdentifier) {
  CJpegImageReader reader;
  EXPECT_TRUE(reader.isReadableExtension(WString("jpg")));
  // Only "jpg" is accepted as an extension: neither "jpeg" nor a longer name such as "jpga" is.
  EXPECT_FALSE(reader.isReadableExtension(WString("jpeg")));
  EXPECT_FALSE(reader.isReadableExtension(WString("jpga")));

  Bytes jfif = libjpegFile(4, 4, 3, false, smooth);
  // Bytes 6 to 9 follow the start marker, the APP0 marker and its length, and hold the identifier
  // checked below.
  ASSERT_EQ(std::string(jfif.begin() + 6, jfif.begin() + 10), "JFIF");
  EXPECT_TRUE(reader.isReadableFormat(memoryFile(jfif, "x").get()));
  Bytes reversed = jfif;
  std::copy_n("FIFJ", 4, reversed.begin() + 6);
  // The reversed identifier is accepted as well, while "Exif" and nine zero bytes are not.
  EXPECT_TRUE(reader.isReadableFormat(memoryFile(reversed, "x").get()));
  Bytes exif = jfif;
  std::copy_n("Exif", 4, exif.begin() + 6);
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(exif, "x").get()));
  EXPECT_FALSE(reader.isReadableFormat(memoryFile(Bytes(9, 0), "x").get()));
  EXPECT_FALSE(reader.isReadableFormat(nullptr));
  EXPECT_EQ(reader.readImage(nullptr, NodeCreationContext()), nullptr);
}

TEST(CJpegImageReader, LoadsColourGreyAndProgressiveFiles) {
  struct Case {
    const char* name;
    int components;
    bool progressive;
  };
  // Grey input is also expanded to R8G8B8, with the single channel copied into all three.
  const Case cases[] = {{"colour", 3, false}, {"grey", 1, false}, {"progressive", 3, true}};
  for (const Case& c : cases) {
    RefPointer<CSoftwareImage> image =
        readJpeg(libjpegFile(21, 13, c.components, c.progressive, smooth));
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->getColorFormat(), R8G8B8) << c.name;
    EXPECT_EQ(image->getWidth(), 21) << c.name;
    EXPECT_EQ(image->getHeight(), 13) << c.name;
    int32_t worst = 0;
    const uint8_t* p = static_cast<const uint8_t*>(image->getPixels());
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 21; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          // A grey file has one sample per pixel, so every output channel is compared with channel
          // 0.
          const int expected = smooth(x, y, c.components == 1 ? 0 : ch);
          worst = std::max(worst, std::abs(int(p[(y * 21 + x) * 3 + ch]) - expected));
        }
    EXPECT_LE(worst, 6) << c.name;
    if (c.components == 1) {
      for (int i = 0; i < 21 * 13; ++i) {
        EXPECT_EQ(p[i * 3], p[i * 3 + 1]);
        EXPECT_EQ(p[i * 3], p[i * 3 + 2]);
      }
    }
  }
}

TEST(CJpegImageReader, TruncatedFileGivesTheDecodedPartWithAWarning) {
  const Bytes jpeg = libjpegFile(64, 64, 3, false, smooth);
  // Cutting at two thirds of a 64 x 64 stream leaves the top of the image decodable.
  const Bytes cut(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 2 / 3));
  RefPointer<CSoftwareImage> image;
  const std::string log = quietly([&] { image = readJpeg(cut); });
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getWidth(), 64);
  EXPECT_EQ(image->getHeight(), 64);
  // The image keeps its full declared size although the stream ends early, and the fatal error is
  // logged.
  EXPECT_NE(log.find("ERR: JPEG FATAL ERROR: "), std::string::npos) << log;
  // The top rows came from the file.
  EXPECT_LE(std::abs(int(static_cast<const uint8_t*>(image->getPixels())[0]) - smooth(0, 0, 0)), 6);
}

TEST(CJpegImageReader, EveryTruncationOrCorruptionEndsWithoutCrashing) {
  const Bytes jpeg = libjpegFile(24, 16, 3, true, smooth);
  // Only the absence of a crash is checked here, over every fifth length.
  for (size_t length = 0; length < jpeg.size(); length += 5) {
    quietly([&] { readJpeg(Bytes(jpeg.begin(), jpeg.begin() + long(length))); });
  }
  // Starting at 2 keeps the start marker intact, so each damaged byte lies inside the stream.
  for (size_t i = 2; i < jpeg.size(); i += 3) {
    Bytes damaged = jpeg;
    damaged[i] ^= 0xA5;
    quietly([&] { readJpeg(damaged); });
  }
  // A header cut short fails with the library's message.
  const std::string log =
      quietly([&] { EXPECT_FALSE(readJpeg(Bytes(jpeg.begin(), jpeg.begin() + 30))); });
  EXPECT_NE(log.find("JPEG FATAL ERROR: "), std::string::npos) << log;
  quietly([&] { EXPECT_FALSE(readJpeg(Bytes())); });
}

TEST(CJpegImageReader, RefusesImagesBeyondTheSizeLimit) {
  Bytes jpeg = libjpegFile(8, 8, 3, false, smooth);
  // Patch the frame header (SOF0: FF C0, length, precision, height, width) to 20000 x 8.
  size_t sof = 2;
  while (sof + 9 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0)) ++sof;
  ASSERT_LT(sof + 9, jpeg.size());
  jpeg[sof + 7] = uint8_t(20000 >> 8);
  jpeg[sof + 8] = uint8_t(20000 & 0xFF);
  const std::string log = quietly([&] { EXPECT_FALSE(readJpeg(jpeg, "big.jpg")); });
  // The log gives width x height, here the patched width 20000 by the real height 8.
  EXPECT_NE(log.find("Image size not supported: 20000x8 in big.jpg"), std::string::npos) << log;
}

}  // namespace
}  // namespace yvo
