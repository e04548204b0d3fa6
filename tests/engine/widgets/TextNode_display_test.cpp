#include <gtest/gtest.h>

#include "engine/foundation/Vector3d.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/OpenGLContentTest.h"

namespace yvo {
namespace {

// A font on a 24 x 8 page: "A" a full 8 x 8 block, "B" only its left half, and a blank space,
// so where each glyph lands and what it covers can be read off the screen.
class TextNodeDisplayTest : public test::OpenGLContentTest {
 protected:
  void SetUp() override {
    test::OpenGLContentTest::SetUp();
    if (HasFatalFailure()) return;
    putImage("fonts/Glyphs.png", 24, 8, [](int32_t x, int32_t) {
      return x < 8 || (x >= 8 && x < 12) ? 0xFFFFFFFFu : 0x00FFFFFFu;
    });
    files->put("fonts/Blocks.zfnt",
               "<?xml version=\"1.0\"?>\n<Font Type=\"Bitmap\">"
               "<Texture Filename=\"Glyphs.png\"/>"
               "<c c=\"A\" r=\"0;0;8;8\"/><c c=\"B\" r=\"8;0;16;8\"/><c c=\" \" r=\"16;0;24;8\"/>"
               "</Font>");
    font = loadFont("fonts/Blocks.zfnt");
    ASSERT_NE(font.get(), nullptr);
    node = RefPointer<TextNode>::adopt(new TextNode(NodeCreationContext()));
    node->setFont(font.get());
  }

  void TearDown() override {
    node = nullptr;
    font = nullptr;
    test::OpenGLContentTest::TearDown();
  }

  RefPointer<IFont> font;
  RefPointer<TextNode> node;
};

TEST_F(TextNodeDisplayTest, GlyphsSitSideBySideFromTheNodeInItsColour) {
  node->setPosition(Vector3d(100, 40, 0));
  node->setTintColor(Color(255, 0, 255, 0));
  node->setText(u"AB A");
  drawFrame(node.get(), Color(255, 0, 0, 128));
  struct Probe {
    int32_t x, y;
    uint32_t rgb;
  };
  const Probe probes[] = {
      {100, 40, 0x00FF00}, {107, 47, 0x00FF00},  // "A" fills 100..107 x 40..47
      {99, 44, 0x000080},  {104, 39, 0x000080}, {104, 48, 0x000080},
      {108, 44, 0x00FF00}, {111, 44, 0x00FF00},                       // "B": its left half only
      {113, 44, 0x000080}, {115, 44, 0x000080}, {120, 44, 0x000080},  // the space
      {124, 40, 0x00FF00}, {131, 47, 0x00FF00},                       // the second "A"
      {132, 44, 0x000080},
  };
  for (const Probe& p : probes) EXPECT_EQ(pixelAt(p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST_F(TextNodeDisplayTest, FractionalPositionDrawsOnWholePixelsWithoutBlur) {
  node->setPosition(Vector3d(100.4f, 40.6f, 0));
  node->setText(u"A");
  drawFrame(node.get(), Color(255, 0, 0, 0));
  // Rounded to (100, 41): the block's edges stay sharp.
  EXPECT_EQ(pixelAt(100, 41), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(107, 48), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(99, 44), 0x000000u);
  EXPECT_EQ(pixelAt(108, 44), 0x000000u);
  EXPECT_EQ(pixelAt(104, 40), 0x000000u);
  EXPECT_EQ(pixelAt(104, 49), 0x000000u);
}

TEST_F(TextNodeDisplayTest, SecondLineStartsOneLineHeightLower) {
  node->setPosition(Vector3d(10, 10, 0));
  node->setText(u"A\nBA");
  drawFrame(node.get(), Color(255, 0, 0, 0));
  EXPECT_EQ(pixelAt(14, 14), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(20, 14), 0x000000u);  // nothing after the first line's "A"
  EXPECT_EQ(pixelAt(11, 22), 0xFFFFFFu);  // "B" of the second line, left half
  EXPECT_EQ(pixelAt(16, 22), 0x000000u);  // its empty right half
  EXPECT_EQ(pixelAt(20, 22), 0xFFFFFFu);  // then "A"
  EXPECT_EQ(pixelAt(14, 26), 0x000000u);
}

TEST_F(TextNodeDisplayTest, HalfTransparentTextBlendsOverTheBackground) {
  node->setPosition(Vector3d(10, 10, 0));
  node->setTintColor(Color(128, 255, 255, 255));
  node->setText(u"A");
  drawFrame(node.get(), Color(255, 0, 0, 255));
  expectNear(pixelAt(14, 14), 0x8080FF, 1);
}

TEST_F(TextNodeDisplayTest, ClipRectangleKeepsTheGlyphsInsideIt) {
  node->setPosition(Vector3d(100, 40, 0));
  node->setText(u"AAAA");
  ASSERT_TRUE(driver->beginScene(true, true, Color(255, 0, 0, 0)));
  driver->getQuadBatcher()->begin();
  RenderList list;
  node->collectRenderables(list);
  const Rect clip(104, 42, 120, 46);
  node->draw(driver.get(), &clip);
  EXPECT_EQ(pixelAt(104, 42), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(119, 45), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(103, 44), 0x000000u);
  EXPECT_EQ(pixelAt(120, 44), 0x000000u);
  EXPECT_EQ(pixelAt(110, 41), 0x000000u);
  EXPECT_EQ(pixelAt(110, 46), 0x000000u);
  // The clip planes are off again for whatever is drawn next.
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE3));
}

}  // namespace
}  // namespace yvo
