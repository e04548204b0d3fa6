/*
 * Builds images and in-memory files for image tests: a gradient converted to any colour format, a
 * PNG painted pixel by pixel, byte copies of pixels and of file contents, the largest per-channel
 * gap between two images, and what an action prints. encoded writes through any IImageWriter into
 * a virtual file and reads it back with contents, which is how paintedPng turns its image into a
 * string.
 */
#include "tests/support/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/video/CPngImageWriter.h"
#include "engine/video/IImageWriter.h"
#include "engine/video/ImageConversion.h"

namespace yvo {
namespace testing_images {

RefPointer<CSoftwareImage> gradientImage(int32_t width, int32_t height, ColorFormat format) {
  RefPointer<CSoftwareImage> argb = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width, height));
  uint8_t* p = static_cast<uint8_t*>(argb->getPixels());
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x, p += 4) {
      // Each byte wraps modulo 256, so the gradient needs no size limit: at x = 9 the last byte is
      // 255 - 270 = -15, stored as 241.
      p[0] = uint8_t(x + y);
      p[1] = uint8_t(20 * y);
      p[2] = uint8_t(10 * x);
      p[3] = uint8_t(255 - 30 * x);
    }
  return convertImage(argb.get(), format);
}

Bytes pixelBytes(const CSoftwareImage* image) {
  const uint8_t* p = static_cast<const uint8_t*>(image->getPixels());
  return Bytes(p, p + image->getImageDataSize());
}

RefPointer<CMemoryReadableFile> memoryFile(const Bytes& bytes, const char* name) {
  // One byte more than the data, so an empty Bytes still gets a block to hand over.
  uint8_t* block = new uint8_t[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return RefPointer<CMemoryReadableFile>::adopt(
      new CMemoryReadableFile(block, int32_t(bytes.size()), WString(name), true));
}

RefPointer<CVirtualFile> writeFile(const char* name) {
  return RefPointer<CVirtualFile>::adopt(new CVirtualFile(WString(name), 4096));
}

Bytes contents(CVirtualFile* file) {
  Bytes bytes(size_t(file->getSize()));
  // Rewinds first, since the position may be at the end after writing.
  file->seek(0, false);
  if (!bytes.empty()) file->read(bytes.data(), int32_t(bytes.size()));
  return bytes;
}

Bytes encoded(const IImageWriter& writer, const CSoftwareImage* image, int32_t quality) {
  RefPointer<CVirtualFile> file = writeFile("encoded");
  // A refused write only marks the test failed; whatever the file holds is still returned.
  EXPECT_TRUE(writer.writeImage(file.get(), image, quality));
  return contents(file.get());
}

std::string paintedPng(int32_t width, int32_t height,
                       const std::function<uint32_t(int32_t, int32_t)>& paint) {
  auto image = RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width, height));
  for (int32_t y = 0; y < height; ++y) {
    // Rows are found by the pitch, which may exceed width times four.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->getPixels()) +
                                            y * image->getPitch());
    for (int32_t x = 0; x < width; ++x) row[x] = paint(x, y);
  }
  const Bytes png = encoded(CPngImageWriter(), image.get());
  return std::string(png.begin(), png.end());
}

int32_t maxChannelDifference(const CSoftwareImage* a, const CSoftwareImage* b) {
  int32_t worst = 0;
  // Walks a's size, so b must be at least as large.
  for (int32_t y = 0; y < a->getHeight(); ++y)
    for (int32_t x = 0; x < a->getWidth(); ++x) {
      const uint32_t ca = a->getPixel(uint32_t(x), uint32_t(y)).color;
      const uint32_t cb = b->getPixel(uint32_t(x), uint32_t(y)).color;
      // Compares the four bytes of the colour apart: bytes 0x10 and 0x30 give d = -32, so worst
      // becomes 32.
      for (int shift = 0; shift < 32; shift += 8) {
        const int32_t d = int32_t((ca >> shift) & 0xFF) - int32_t((cb >> shift) & 0xFF);
        if (d > worst) worst = d;
        if (-d > worst) worst = -d;
      }
    }
  return worst;
}

std::string quietly(const std::function<void()>& action) {
  ::testing::internal::CaptureStdout();
  action();
  return ::testing::internal::GetCapturedStdout();
}

}  // namespace testing_images
}  // namespace yvo
