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
    auto texture = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(context));
    EXPECT_EQ(String(texture->getNamePrefix().c_str()), c.prefix) << String(c.path).c_str();
    EXPECT_EQ(texture->getFrameNumber(), c.frame) << String(c.path).c_str();
    EXPECT_EQ(String(texture->getNameSuffix().c_str()), c.suffix) << String(c.path).c_str();
  }
}

TEST(CAtlasTextureTest, IsSharedContentOfTypeAtex) {
  NodeCreationContext context;
  context.init(nullptr, u"x0001.png");
  auto texture = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(context));
  EXPECT_EQ(texture->getTypeCode(), 2019914849u);
  EXPECT_EQ(texture->getContentFlags(), IContent::kShared);
  EXPECT_EQ(texture->getCreationContext().pathId, context.pathId);
}

}  // namespace
}  // namespace yvo
