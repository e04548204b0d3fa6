#include "engine/device/content/CContentProcessorAtlasTexture.h"

#include <gtest/gtest.h>

#include "engine/device/content/CImageTexture.h"
#include "engine/video/CPngImageWriter.h"
#include "engine/widgets/CAtlasTexture.h"
#include "tests/support/ContentProcessorTesting.h"
#include "tests/support/ImageTestFiles.h"

namespace yvo {
namespace {

using testing::ProcessorsWorld;

std::string pngText(int32_t width, int32_t height) {
  const auto bytes = testing_images::encoded(CPngImageWriter(),
                                             testing_images::gradientImage(width, height).get());
  return std::string(bytes.begin(), bytes.end());
}

// An image file named as an atlas texture covers the used corner of its driver texture.
TEST(AtlasTextureProcessorTest, AnImageFileBecomesAWholeImageAtlasTexture) {
  ProcessorsWorld world;
  world.files->put("sprites/walk0012.png", pngText(6, 3));
  auto atlas = world.load<CAtlasTexture>(kContentTypeAtlasTexture, "sprites/walk0012.png");
  ASSERT_TRUE(atlas);
  ASSERT_NE(nullptr, atlas->getImageTexture());
  ASSERT_EQ(1u, world.video->made.size());
  EXPECT_EQ(world.video->made[0], atlas->getImageTexture()->getDriverTexture());
  // 6 x 3 on an 8 x 4 texture.
  FloatRect expected;
  expected.right = 0.75f;
  expected.bottom = 0.75f;
  EXPECT_EQ(expected, atlas->getUVRect());
  EXPECT_EQ(Vector2d(0, 0), atlas->getBefore());
  EXPECT_EQ(Vector2d(0, 0), atlas->getAfter());
  EXPECT_EQ("sprites/walk", testing::narrowText(atlas->getNamePrefix()));
  EXPECT_EQ(12, atlas->getFrameNumber());
  EXPECT_EQ(".png", testing::narrowText(atlas->getNameSuffix()));
  // The image texture is cached under the same file, held by the cache and the atlas only.
  EXPECT_EQ(2, atlas->getImageTexture()->getRefCount());
  EXPECT_FALSE(world.content->save(kContentTypeAtlasTexture, atlas.get(), u"out.png", nullptr));
}

TEST(AtlasTextureProcessorTest, NothingWhenTheImageTextureCannotBeMade) {
  ProcessorsWorld world;
  world.files->put("a.png", pngText(4, 4));
  world.video->failTextures = true;
  EXPECT_FALSE(world.load<CAtlasTexture>(kContentTypeAtlasTexture, "a.png"));
  EXPECT_FALSE(world.load<CAtlasTexture>(kContentTypeAtlasTexture, "missing.png"));
}

// After the driver went, the cached image texture has no driver texture: an atlas texture
// asked for meanwhile is not cut from it.
TEST(AtlasTextureProcessorTest, NothingFromACachedImageTextureWithoutItsDriverTexture) {
  ProcessorsWorld world;
  world.files->put("a.png", pngText(4, 4));
  world.files->put("b.png", pngText(4, 4));
  auto image = world.load<CImageTexture>(kContentTypeImageTexture, "b.png");
  ASSERT_TRUE(image);
  CEventDeviceVideoDriverRelease release;
  world.deviceSends(&release);
  ASSERT_EQ(nullptr, image->getDriverTexture());
  EXPECT_FALSE(world.load<CAtlasTexture>(kContentTypeAtlasTexture, "b.png"));
}

}  // namespace
}  // namespace yvo
