/*
 * Tests the image processor, which reads files into software images and writes images back through
 * the image loaders and writers. A PNG saved and loaded again must match the original in every
 * channel. A quality value given to save must reach the JPEG writer. A file that no loader takes
 * is logged and gives nothing. Saving content that is not an image writes nothing.
 */
#include "engine/device/content/CContentProcessorImage.h"

#include <gtest/gtest.h>

#include "engine/device/content/CImageTexture.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;

TEST(ImageProcessorTest, ReadsAndWritesImagesThroughTheImageLoaders) {
  ProcessorsWorld world;
  auto original = testing_images::gradientImage(7, 5);
  const auto bytes = testing_images::encoded(CPngImageWriter(), original.get());
  world.files->put("pics/a.png", std::string(bytes.begin(), bytes.end()));

  auto image = world.load<CSoftwareImage>(kContentTypeImage, "pics/a.png");
  ASSERT_TRUE(image);
  // A difference of 0 means every channel of every pixel came back unchanged.
  EXPECT_EQ(0, testing_images::maxChannelDifference(original.get(), image.get()));

  EXPECT_TRUE(world.content->save(kContentTypeImage, image.get(), u"out/b.png", nullptr));
  // The written bytes are stored as a readable file so that the saved image can be loaded again.
  world.files->put("out/b.png", world.files->written("out/b.png"));
  auto again = world.load<CSoftwareImage>(kContentTypeImage, "out/b.png");
  ASSERT_TRUE(again);
  EXPECT_EQ(0, testing_images::maxChannelDifference(original.get(), again.get()));

  // Quality passes through to the writer: a JPEG at quality 5 is smaller than at 95.
  const int32_t low = 5, high = 95;
  ASSERT_TRUE(world.content->save(kContentTypeImage, image.get(), u"out/low.jpg", &low));
  ASSERT_TRUE(world.content->save(kContentTypeImage, image.get(), u"out/high.jpg", &high));
  // The writer follows the .jpg name, and the lower quality gives the smaller file.
  EXPECT_LT(world.files->written("out/low.jpg").size(),
            world.files->written("out/high.jpg").size());
}

TEST(ImageProcessorTest, AFileNoLoaderTakesIsLoggedAndGivesNothing) {
  ProcessorsWorld world;
  world.files->put("pics/bad.png", "GIF89a not really");
  std::string log = testing_images::quietly(
      [&] { EXPECT_FALSE(world.load<CSoftwareImage>(kContentTypeImage, "pics/bad.png")); });
  // The warning names the path that failed.
  EXPECT_NE(std::string::npos, log.find("WRN: Can't load image: pics/bad.png")) << log;
}

TEST(ImageProcessorTest, SavingSomethingElseThanAnImageFails) {
  ProcessorsWorld world;
  auto* processor = world.processors->getProcessor(kContentTypeImage);
  NodeCreationContext context;
  // A texture stands where an image is expected, to make the processor's type check fail.
  auto other = RefPointer<CImageTexture>::adopt(new CImageTexture(context, u"x.png", nullptr));
  auto file = testing_images::writeFile("x.png");
  // Calls the processor directly, past the content manager, with its own file to check.
  EXPECT_FALSE(processor->save(world.content.get(), other.get(), file.get(), nullptr));
  // The failed save leaves the file at size 0.
  EXPECT_EQ(0, file->getSize());
}

}  // namespace
}  // namespace yvo
