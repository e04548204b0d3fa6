/*
 * Checks how CPngImageWriter matches file names and how it fails. The failure cases are an
 * unsupported pixel format, null or empty input, and a destination too small for the encoded
 * stream. Each returns false, with the expected log text where one is checked.
 */
#include "engine/video/CPngImageWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/video/CPngImageReader.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using namespace testing_images;

// isWritableExtension receives a whole path and accepts it only when it ends in ".png" in any
// case. A bare "png" with no dot, or text after the extension, is refused.
TEST(CPngImageWriter, AcceptsPngNamesInAnyCase) {
  CPngImageWriter writer;
  EXPECT_TRUE(writer.isWritableExtension(WString("shot.png")));
  EXPECT_TRUE(writer.isWritableExtension(WString("dir/SHOT.PNG")));
  EXPECT_TRUE(writer.isWritableExtension(WString("a.b\\c.Png")));
  EXPECT_FALSE(writer.isWritableExtension(WString("shot.jpg")));
  EXPECT_FALSE(writer.isWritableExtension(WString("png")));
  EXPECT_FALSE(writer.isWritableExtension(WString("shot.png/x")));
  EXPECT_FALSE(writer.isWritableExtension(WString("shot.pngx")));
}

// A4R4G4B4 is refused with a log line. Null image, null file and a 0 × 0 image also return false.
TEST(CPngImageWriter, RefusesWhatItCannotWrite) {
  CPngImageWriter writer;
  RefPointer<CVirtualFile> file = writeFile("out.png");
  const std::string log = quietly(
      [&] { EXPECT_FALSE(writer.writeImage(file.get(), gradientImage(2, 2, A4R4G4B4).get(), 0)); });
  EXPECT_NE(log.find("Can't write this image format as png: out.png"), std::string::npos) << log;
  EXPECT_FALSE(writer.writeImage(file.get(), nullptr, 0));
  EXPECT_FALSE(writer.writeImage(nullptr, gradientImage(2, 2).get(), 0));
  RefPointer<CSoftwareImage> empty =
      RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 0, 0));
  quietly([&] { EXPECT_FALSE(writer.writeImage(file.get(), empty.get(), 0)); });
  // The file is still empty after every refusal, so no call wrote even a partial stream.
  EXPECT_EQ(file->getSize(), 0);
}

TEST(CPngImageWriter, AFullFileFailsWithWriteError) {
  // A fixed memory block of 40 bytes cannot take the whole stream.
  Bytes block(40, 0);
  // The memory file wraps a fixed 40-byte block, so writing the 16 × 16 image overruns it.
  RefPointer<CMemoryReadableFile> file = RefPointer<CMemoryReadableFile>::adopt(
      new CMemoryReadableFile(block.data(), int32_t(block.size()), WString("full.png"), false));
  CPngImageWriter writer;
  const std::string log =
      quietly([&] { EXPECT_FALSE(writer.writeImage(file.get(), gradientImage(16, 16).get(), 0)); });
  // The overrun reaches the writer as libpng's fatal "Write Error", and writeImage returns false.
  EXPECT_NE(log.find("PNG FATAL ERROR: Write Error"), std::string::npos) << log;
}

}  // namespace
}  // namespace yvo
