#include <gtest/gtest.h>

#include "engine/foundation/Vector3d.h"
#include "engine/widgets/NineGridSpriteNode.h"
#include "tests/support/OpenGLContentTest.h"

namespace yvo {
namespace {

// A 30 x 30 image cut by 10-pixel insets into nine 10 x 10 cells. Each cell has its own colour
// and each corner cell a one-pixel white dot at its outer corner, so stretching a corner would
// move or smear the dot.
uint32_t cellColour(int32_t column, int32_t row) {
  static const uint32_t kColours[3][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                          {0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu},
                                          {0xFF800000u, 0xFF008000u, 0xFF000080u}};
  return kColours[row][column];
}

class NineGridSpriteNodeDisplayTest : public test::OpenGLContentTest {
 protected:
  void SetUp() override {
    test::OpenGLContentTest::SetUp();
    if (HasFatalFailure()) return;
    putImage("Panel.png", 30, 30, [](int32_t x, int32_t y) {
      const bool edgeX = x == 0 || x == 29;
      const bool edgeY = y == 0 || y == 29;
      if (edgeX && edgeY) return 0xFFFFFFFFu;
      return cellColour(x / 10, y / 10);
    });
    atlas = loadAtlas("Panel.png");
    ASSERT_NE(atlas.get(), nullptr);
    node = RefPointer<NineGridSpriteNode>::adopt(new NineGridSpriteNode(NodeCreationContext()));
    node->setAtlasTexture(atlas.get());
  }

  void TearDown() override {
    node = nullptr;
    atlas = nullptr;
    test::OpenGLContentTest::TearDown();
  }

  uint32_t rgb(int32_t column, int32_t row) { return cellColour(column, row) & 0xFFFFFFu; }

  RefPointer<CAtlasTexture> atlas;
  RefPointer<NineGridSpriteNode> node;
};

TEST_F(NineGridSpriteNodeDisplayTest, CornersKeepTheirSizeAndEdgesStretch) {
  node->setPosition(Vector3d(100, 50, 0));
  node->setBounds(Vector3d(200, 80, 0));
  drawFrame(node.get(), Color(255, 0, 0, 0));
  // Columns 100..109, 110..289, 290..299; rows 50..59, 60..119, 120..129. Probes in the
  // stretched parts keep clear of their ends, where filtering mixes neighbouring cells.
  struct Probe {
    int32_t x, y, column, row;
  };
  const Probe probes[] = {
      {102, 52, 0, 0},  {107, 57, 0, 0},  {292, 52, 2, 0},  {297, 57, 2, 0}, {102, 122, 0, 2},
      {107, 127, 0, 2}, {292, 127, 2, 2}, {150, 55, 1, 0},  {250, 55, 1, 0}, {150, 125, 1, 2},
      {250, 125, 1, 2}, {102, 75, 0, 1},  {107, 105, 0, 1}, {295, 75, 2, 1}, {295, 105, 2, 1},
      {150, 70, 1, 1},  {200, 90, 1, 1},  {250, 105, 1, 1},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(pixelAt(p.x, p.y), rgb(p.column, p.row)) << p.x << "," << p.y;
  // The corner dots stay single pixels at the very corners: the corners are not scaled.
  EXPECT_EQ(pixelAt(100, 50), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(101, 50), rgb(0, 0));
  EXPECT_EQ(pixelAt(100, 51), rgb(0, 0));
  EXPECT_EQ(pixelAt(299, 50), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(298, 50), rgb(2, 0));
  EXPECT_EQ(pixelAt(100, 129), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(100, 128), rgb(0, 2));
  EXPECT_EQ(pixelAt(299, 129), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(298, 129), rgb(2, 2));
  // Nothing outside the node.
  EXPECT_EQ(pixelAt(99, 90), 0x000000u);
  EXPECT_EQ(pixelAt(300, 90), 0x000000u);
  EXPECT_EQ(pixelAt(200, 49), 0x000000u);
  EXPECT_EQ(pixelAt(200, 130), 0x000000u);
}

TEST_F(NineGridSpriteNodeDisplayTest, InsetsSetHowMuchOfTheImageEachBorderShowsUnscaled) {
  node->setPosition(Vector3d(10, 10, 0));
  node->setBounds(Vector3d(100, 100, 0));
  node->setTopLeftDelta(Vector2d(20, 20));
  node->setBottomRightDelta(Vector2d(5, 5));
  drawFrame(node.get(), Color(255, 0, 0, 0));
  // The top-left corner is the image's first 20 x 20 texels, one to one: two cells each way.
  EXPECT_EQ(pixelAt(10, 10), 0xFFFFFFu);
  EXPECT_EQ(pixelAt(11, 10), rgb(0, 0));
  EXPECT_EQ(pixelAt(15, 15), rgb(0, 0));
  EXPECT_EQ(pixelAt(25, 15), rgb(1, 0));
  EXPECT_EQ(pixelAt(25, 25), rgb(1, 1));
  // The right column and bottom row are the image's last 5 texels.
  EXPECT_EQ(pixelAt(107, 15), rgb(2, 0));
  EXPECT_EQ(pixelAt(107, 107), rgb(2, 2));
  EXPECT_EQ(pixelAt(109, 109), 0xFFFFFFu);
  // The middle stretches the band between the insets: texels 20 to 25, in the last cells.
  EXPECT_EQ(pixelAt(60, 60), rgb(2, 2));
  EXPECT_EQ(pixelAt(110, 60), 0x000000u);
}

}  // namespace
}  // namespace yvo
