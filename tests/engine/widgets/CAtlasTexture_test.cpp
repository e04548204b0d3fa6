/*
 * Checks how an atlas texture made from a creation context splits its path into a name prefix, a
 * frame number and a suffix, and which type code, content flags and path id it reports. It also
 * checks that the full constructor keeps the image texture, UV rectangle and before/after spacing
 * it is given, and that it holds one reference to the image until the texture is destroyed.
 */
#include "engine/widgets/CAtlasTexture.h"

#include <gtest/gtest.h>

#include "engine/foundation/String.h"

namespace yvo {
namespace {

TEST(CAtlasTextureTest, TheNameSplitsIntoPrefixFrameAndSuffix) {
  struct Case {
    const char16_t* path;
    const char* prefix;
    int32_t frame;
    const char* suffix;
  };
  // The suffix starts at the last "." and the digits just before it are the frame. So
  // "sprites/walk0012.png" gives prefix "sprites/walk", frame 12 and suffix ".png". In
  // "a.b/c7.tar.gz" the character before ".gz" is "r", so there is no frame (-1) and the prefix
  // keeps "c7.tar".
  const Case cases[] = {
      {u"sprites/walk0012.png", "sprites/walk", 12, ".png"},
      {u"sprites/logo.png", "sprites/logo", -1, ".png"},
      {u"walk0000.png", "walk", 0, ".png"},
      {u"9.png", "", 9, ".png"},
      {u"a.b/c7.tar.gz", "a.b/c7.tar", -1, ".gz"},
      {u"frames/x0003.", "frames/x", 3, "."},
      // Without a "." (or with only a leading one) the scan stops before the name.
      {u"walk0003", "", -1, ""},
      {u".0003", ".", -1, ""},
      {u"", "", -1, ""},
      // Only nine digits are a frame number: the rest stays in the prefix.
      {u"a12345678901.png", "a12", 345678901, ".png"},
  };
  for (const Case& c : cases) {
    NodeCreationContext context;
    context.init(nullptr, c.path);
    // adopt takes over the reference from new. That is why the image below counts exactly two
    // references: its own and the texture's.
    auto texture = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(context));
    // The path is streamed into each failure message so a failing row names its case.
    EXPECT_EQ(String(texture->getNamePrefix().c_str()), c.prefix) << String(c.path).c_str();
    EXPECT_EQ(texture->getFrameNumber(), c.frame) << String(c.path).c_str();
    EXPECT_EQ(String(texture->getNameSuffix().c_str()), c.suffix) << String(c.path).c_str();
  }
}

TEST(CAtlasTextureTest, IsSharedContentOfTypeAtex) {
  NodeCreationContext context;
  context.init(nullptr, u"x0001.png");
  auto texture = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(context));
  // A fixed type code is expected here.
  EXPECT_EQ(texture->getTypeCode(), 2019914849u);
  EXPECT_EQ(texture->getContentFlags(), IContent::kShared);
  EXPECT_EQ(texture->getCreationContext().pathId, context.pathId);
}

TEST(CAtlasTextureTest, KeepsItsImageTextureWhileItLives) {
  NodeCreationContext context;
  context.init(nullptr, u"ui/icon0002.png");
  auto image = RefPointer<CImageTexture>::adopt(new CImageTexture(context, u"ui.png", nullptr));
  const FloatRect uv{0.25f, 0.5f, 0.75f, 1.0f};
  auto texture = RefPointer<CAtlasTexture>::adopt(
      new CAtlasTexture(context, image.get(), uv, Vector2d(1.0f, 2.0f), Vector2d(3.0f, 4.0f)));
  EXPECT_EQ(2, image->getRefCount());
  EXPECT_EQ(image.get(), texture->getImageTexture());
  EXPECT_EQ(uv, texture->getUVRect());
  EXPECT_EQ(Vector2d(1.0f, 2.0f), texture->getBefore());
  EXPECT_EQ(Vector2d(3.0f, 4.0f), texture->getAfter());
  // The frame still comes from the context path "ui/icon0002.png", not from the image's "ui.png".
  EXPECT_EQ(2, texture->getFrameNumber());
  EXPECT_EQ(String("ui/icon0002.png"), String(texture->getName().c_str()));
  // Dropping the only reference destroys the texture, which must release its hold on the image.
  texture = nullptr;
  EXPECT_EQ(1, image->getRefCount());
}

}  // namespace
}  // namespace yvo
