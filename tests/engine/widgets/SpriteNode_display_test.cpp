/*
 * Draws sprite scenes into an OpenGL test context and reads back pixels to check blending, tint
 * alpha and clipping. The fixture keeps a root node per test; addSprite writes a solid 8 x 8
 * image, loads it as an atlas texture and hangs a sprite, stretched if a size is given, under a
 * parent. blended predicts a channel of the sprite material's blending, so expected colours are
 * computed rather than written out. Each test draws a frame over a black clear colour and compares
 * pixels within a tolerance of 1 where blending rounds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/Vector3d.h"
#include "engine/widgets/SpriteNode.h"
#include "tests/support/OpenGLContentTest.h"

namespace yvo {
namespace {

class SpriteNodeDisplayTest : public test::OpenGLContentTest {
 protected:
  void SetUp() override {
    test::OpenGLContentTest::SetUp();
    // A failed base setup leaves no context, so the root is not made.
    if (HasFatalFailure()) return;
    root = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  }

  void TearDown() override {
    // The scene is released before the base fixture's own teardown runs.
    root = nullptr;
    test::OpenGLContentTest::TearDown();
  }

  // A sprite of a solid image under the parent, at the position; stretched to the size when
  // one is given.
  SpriteNode* addSprite(BaseNode* parent, const char* path, uint32_t argb, Vector3d position,
                        Vector3d stretchTo = Vector3d(0, 0, 0)) {
    // Every texel gets the same colour, whatever its coordinates.
    putImage(path, 8, 8, [argb](int32_t, int32_t) { return argb; });
    RefPointer<CAtlasTexture> atlas = loadAtlas(path);
    EXPECT_NE(atlas.get(), nullptr);
    auto* sprite = new SpriteNode(NodeCreationContext(), parent, nullptr);
    sprite->setPosition(position);
    if (stretchTo.x > 0) {
      sprite->setBounds(stretchTo);
      sprite->setImageStretchX(1);
      sprite->setImageStretchY(1);
      // Clamped to the edge texels: the default clamp filters in the border colour at the
      // sides of a stretched image.
      sprite->setWrapType(2);
    }
    sprite->setAtlasTexture(atlas.get());
    sprite->release();
    return sprite;
  }

  // What the blending of the sprite material gives for one channel.
  static uint32_t blended(uint32_t source, uint32_t destination, uint32_t alpha) {
    const double a = alpha / 255.0;
    // E.g. source 0x40 over 255 at alpha 0x80: 64 x 0.502 + 255 x 0.498 is about 159.1, giving
    // 159.
    return uint32_t(std::lround(source * a + destination * (1.0 - a)));
  }

  RefPointer<BaseNode> root;
};

TEST_F(SpriteNodeDisplayTest, HalfTransparentSpriteBlendsOverEachBackgroundItCovers) {
  addSprite(root.get(), "Red.png", 0xFFFF0000u, Vector3d(0, 0, 0), Vector3d(400, 600, 0));
  addSprite(root.get(), "Blue.png", 0xFF0000FFu, Vector3d(400, 0, 0), Vector3d(400, 600, 0));
  const uint32_t r = 0x40, g = 0xC0, b = 0x20, a = 0x80;
  // The glass sprite covers x 396 to 403 and y 100 to 107, four pixels over the red half and four
  // over the blue.
  addSprite(root.get(), "Glass.png", (a << 24) | (r << 16) | (g << 8) | b, Vector3d(396, 100, 0));
  drawFrame(root.get(), Color(255, 0, 0, 0));

  const uint32_t overRed = (blended(r, 255, a) << 16) | (blended(g, 0, a) << 8) | blended(b, 0, a);
  const uint32_t overBlue = (blended(r, 0, a) << 16) | (blended(g, 0, a) << 8) | blended(b, 255, a);
  for (int32_t y : {100, 103, 107}) {
    expectNear(pixelAt(396, y), overRed, 1);
    expectNear(pixelAt(399, y), overRed, 1);
    expectNear(pixelAt(400, y), overBlue, 1);
    expectNear(pixelAt(403, y), overBlue, 1);
  }
  // Only its 8 x 8 pixels.
  EXPECT_EQ(pixelAt(395, 104), 0xFF0000u);
  EXPECT_EQ(pixelAt(404, 104), 0x0000FFu);
  EXPECT_EQ(pixelAt(398, 99), 0xFF0000u);
  EXPECT_EQ(pixelAt(401, 108), 0x0000FFu);
}

TEST_F(SpriteNodeDisplayTest, TintAlphaFadesAnOpaqueSprite) {
  addSprite(root.get(), "Blue.png", 0xFF0000FFu, Vector3d(0, 0, 0), Vector3d(800, 600, 0));
  SpriteNode* white = addSprite(root.get(), "White.png", 0xFFFFFFFFu, Vector3d(50, 50, 0));
  white->setTintColor(Color(0x40, 255, 255, 255));
  drawFrame(root.get(), Color(255, 0, 0, 0));
  // A quarter alpha gives 0x40 for red and green; blue stays 255 because white and the blue
  // background both have 255 there.
  const uint32_t c = blended(255, 0, 0x40);
  expectNear(pixelAt(54, 54), (c << 16) | (c << 8) | blended(255, 255, 0x40), 1);
}

TEST_F(SpriteNodeDisplayTest, ClippedGroupShowsNothingOfItsChildOutsideItsBounds) {
  auto* group = new BaseNode(NodeCreationContext(), root.get(), nullptr);
  group->setPosition(Vector3d(200, 200, 0));
  group->setBounds(Vector3d(50, 40, 0));
  // The group covers x 200 to 249 and y 200 to 239 in screen space.
  group->setChildrenClipped(true);
  group->release();
  addSprite(group, "Green.png", 0xFF00FF00u, Vector3d(-25, -25, 0), Vector3d(100, 100, 0));
  drawFrame(root.get(), Color(255, 0, 0, 0));
  EXPECT_EQ(pixelAt(200, 200), 0x00FF00u);
  EXPECT_EQ(pixelAt(249, 239), 0x00FF00u);
  EXPECT_EQ(pixelAt(225, 220), 0x00FF00u);
  // The child reaches from 175 to 275 but the group ends at its bounds.
  EXPECT_EQ(pixelAt(199, 220), 0x000000u);
  EXPECT_EQ(pixelAt(180, 220), 0x000000u);
  EXPECT_EQ(pixelAt(250, 220), 0x000000u);
  EXPECT_EQ(pixelAt(270, 220), 0x000000u);
  EXPECT_EQ(pixelAt(225, 199), 0x000000u);
  EXPECT_EQ(pixelAt(225, 240), 0x000000u);
  // Clipping must switch the scissor test off again once the group is drawn.
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(SpriteNodeDisplayTest, ClipRectangleCutsTheSpriteAndIsLiftedAfterwards) {
  SpriteNode* sprite =
      addSprite(root.get(), "Green.png", 0xFF00FF00u, Vector3d(100, 100, 0), Vector3d(64, 64, 0));
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 0, 0, 0)));
  driver->getQuadBatcher()->begin();
  RenderList list;
  // Collects as a frame does before the sprite is drawn by hand.
  root->collectRenderables(list);
  const Rect clip(110, 120, 130, 150);
  // Right and bottom are exclusive: 129 and 149 are drawn, 130 and 150 are not.
  sprite->draw(driver.get(), &clip);
  EXPECT_EQ(pixelAt(110, 120), 0x00FF00u);
  EXPECT_EQ(pixelAt(129, 149), 0x00FF00u);
  EXPECT_EQ(pixelAt(109, 130), 0x000000u);
  EXPECT_EQ(pixelAt(130, 130), 0x000000u);
  EXPECT_EQ(pixelAt(120, 119), 0x000000u);
  EXPECT_EQ(pixelAt(120, 150), 0x000000u);
  EXPECT_EQ(pixelAt(160, 160), 0x000000u);
  // Drawn again without a clip, the whole sprite shows.
  sprite->draw(driver.get(), nullptr);
  EXPECT_EQ(pixelAt(100, 100), 0x00FF00u);
  EXPECT_EQ(pixelAt(163, 163), 0x00FF00u);
}

}  // namespace
}  // namespace yvo
