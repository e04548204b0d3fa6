/*
 * Tests the image texture processor, which reads an image file, has the world's video driver make
 * a texture from it, and caches the result under the file's creation context. The fixture stores a
 * 5 by 3 and a 16 by 16 PNG. Tests check the made texture and its cache entry, and failure on an
 * undecodable file, on a driver that refuses textures and on the null driver. They also check that
 * saving is refused. Last, they follow cached textures through driver events: a release empties
 * their driver textures, and a created event with a texture-making driver rebuilds them from their
 * files. The rebuilt texture keeps or lets go of its source image as the first one did.
 */
#include "engine/device/content/CContentProcessorImageTexture.h"

#include <gtest/gtest.h>

#include "engine/device/content/CImageTexture.h"
#include "engine/video/CPngImageWriter.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;
using testing::TextureMakingDriver;

std::string texturePngText(int32_t width, int32_t height) {
  const auto bytes = testing_images::encoded(CPngImageWriter(),
                                             testing_images::gradientImage(width, height).get());
  return std::string(bytes.begin(), bytes.end());
}

class ImageTextureProcessorTest : public ::testing::Test {
 protected:
  ImageTextureProcessorTest() {
    world.files->put("img/a.png", texturePngText(5, 3));
    world.files->put("img/b.png", texturePngText(16, 16));
  }

  RefPointer<CImageTexture> texture(const char* path) {
    return world.load<CImageTexture>(kContentTypeImageTexture, path);
  }

  ProcessorsWorld world;
};

TEST_F(ImageTextureProcessorTest, MakesADriverTextureFromTheImageFile) {
  auto a = texture("img/a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ("img/a.png", testing::narrowText(a->getFileName()));
  ASSERT_EQ(1u, world.video->made.size());
  EXPECT_EQ(world.video->made[0], a->getDriverTexture());
  // The driver texture reports the image's own 5 by 3 size.
  EXPECT_EQ(Dimension2d(5, 3), a->getDriverTexture()->getImageSize());
  EXPECT_FALSE(a->keepsSourceImage());
  // A cache lookup by the texture's creation context finds this same object.
  EXPECT_EQ(a.get(), world.content->findCached(kContentTypeImageTexture, a->getCreationContext()));
  // The image texture holds the only reference besides the one in the driver's list.
  EXPECT_EQ(1, a->getDriverTexture()->getRefCount());
}

TEST_F(ImageTextureProcessorTest, GivesNothingWithoutAnImageOrATexture) {
  world.files->put("img/junk.png", "not an image");
  // quietly both silences the log and returns its text, so the warning naming the file can be
  // checked.
  std::string log = testing_images::quietly([&] { EXPECT_FALSE(texture("img/junk.png")); });
  EXPECT_NE(std::string::npos, log.find("WRN: Can't load image: img/junk.png")) << log;

  // The PNG decodes, but the driver now refuses to make the texture.
  world.video->failTextures = true;
  EXPECT_FALSE(texture("img/a.png"));

  // The null driver makes no textures.
  CEventDeviceVideoDriverRelease release;
  // After the release only the null driver is left, so b.png, not loaded before, gives nothing
  // too.
  world.deviceSends(&release);
  EXPECT_FALSE(texture("img/b.png"));
}

TEST_F(ImageTextureProcessorTest, RefusesToSave) {
  auto a = texture("img/a.png");
  ASSERT_TRUE(a);
  EXPECT_FALSE(world.content->save(kContentTypeImageTexture, a.get(), u"out/a.png", nullptr));
}

// Driver textures go with the driver and come back from the image files when a real driver
// comes; the null driver leaves them empty.
TEST_F(ImageTextureProcessorTest, CachedTexturesFollowTheVideoDriver) {
  auto a = texture("img/a.png");
  auto b = texture("img/b.png");
  ASSERT_TRUE(a && b);

  CEventDeviceVideoDriverRelease release;
  world.deviceSends(&release);
  EXPECT_EQ(nullptr, a->getDriverTexture());
  EXPECT_EQ(nullptr, b->getDriverTexture());

  // This driver, built with 0, makes no textures, as its empty made list below shows, so its
  // created event leaves both textures empty.
  auto nullDriver = RefPointer<TextureMakingDriver>::adopt(new TextureMakingDriver(0));
  CEventDeviceVideoDriverCreated createdNull(nullDriver.get());
  world.deviceSends(&createdNull);
  EXPECT_EQ(nullptr, a->getDriverTexture());
  EXPECT_EQ(nullptr, b->getDriverTexture());
  EXPECT_TRUE(nullDriver->made.empty());

  world.deviceSends(&release);
  // The images must come from the files again: b's file is gone.
  world.content->purgeUnused();
  world.files->files.erase("img/b.png");
  // Only a's texture can be rebuilt, because b's file was erased before this driver arrives.
  auto real = RefPointer<TextureMakingDriver>::adopt(new TextureMakingDriver(3));
  CEventDeviceVideoDriverCreated created(real.get());
  // The created event rebuilds every cached texture; quietly keeps the log from b's missing file
  // out of the test output.
  testing_images::quietly([&] { world.deviceSends(&created); });
  ASSERT_EQ(1u, real->made.size());
  EXPECT_EQ(real->made[0], a->getDriverTexture());
  EXPECT_EQ(Dimension2d(5, 3), a->getDriverTexture()->getImageSize());
  // The texture is 8 by 4 while its image stays 5 by 3, so the texture is bigger than the picture
  // it holds.
  EXPECT_EQ(Dimension2d(8, 4), a->getDriverTexture()->getSize());
  EXPECT_EQ(nullptr, b->getDriverTexture());
  // The first texture had let its image go, so the rebuilt one does too.
  EXPECT_EQ(1, real->made[0]->sourceImageReleases);
  // At least two opens of a.png: one for the first load and one for the rebuild.
  EXPECT_GE(world.files->openCount("img/a.png"), 2);
}

TEST_F(ImageTextureProcessorTest, ARebuiltTextureKeepsItsImageWhenTheFirstOneDid) {
  // With keepSources set, the driver keeps source images, and the image texture records that it
  // does.
  world.video->keepSources = true;
  auto a = texture("img/a.png");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->keepsSourceImage());

  CEventDeviceVideoDriverRelease release;
  world.deviceSends(&release);
  auto real = RefPointer<TextureMakingDriver>::adopt(new TextureMakingDriver(3));
  real->keepSources = true;
  CEventDeviceVideoDriverCreated created(real.get());
  world.deviceSends(&created);
  ASSERT_EQ(1u, real->made.size());
  EXPECT_EQ(real->made[0], a->getDriverTexture());
  // No source image was released: the rebuilt texture follows the first one in keeping it.
  EXPECT_EQ(0, real->made[0]->sourceImageReleases);
  EXPECT_NE(nullptr, a->getDriverTexture()->getSourceImage());
}

}  // namespace
}  // namespace yvo
