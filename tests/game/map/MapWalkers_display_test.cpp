// clang-format off
// First: its unqualified "testing::" must not meet the engine's own test namespace.
#include "tests/support/OpenGLWindowTest.h"
// clang-format on

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/content/CImageTexture.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/map/GPedestrianNode.h"
#include "tests/game/map/MapPathTestRig.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using yvo::RefPointer;
using yvo::Vector2d;

// The layer is the 400 x 300 band that whiteInRow reads back, and the path and the expected
// positions below lie inside it.
constexpr int32_t kLayerWidth = 400;
constexpr int32_t kLayerHeight = 300;
// A pixel counts as white when its red, green and blue bytes are all 0xFF; alpha is ignored.
constexpr uint32_t kWhite = 0xFFFFFFu;

// A pedestrian drawn by the OpenGL driver into a real window while it walks its path.
class MapWalkersDisplayTest : public yvo::test::OpenGLWindowTest {
 protected:
  // Destroys the rig's nodes and ticks once so their removal goes through, then drops square_,
  // which holds a texture the driver made, before the base class tears the window down.
  void TearDown() override {
    rig_.root->destroyChildren();
    rig_.tick();
    square_.reset();
    OpenGLWindowTest::TearDown();
  }

  // An 8 x 8 opaque white picture.
  RefPointer<yvo::CAtlasTexture> squarePicture() {
    // An 8 x 8 image makes the drawn square exactly 8 pixels wide in a row, which the test checks.
    auto* image = new yvo::CSoftwareImage(yvo::NodeCreationContext(), yvo::A8R8G8B8, 8, 8);
    image->fill(yvo::Color(0xFFFFFFFFu));
    auto texture = RefPointer<yvo::IDriverTexture>::adopt(driver->createTextureFromImage(image));
    // The texture has been made from the image, so the test's own reference to the image is
    // dropped; adopt takes over each new object's creating reference.
    image->release();
    auto imageTexture = RefPointer<yvo::CImageTexture>::adopt(
        new yvo::CImageTexture(yvo::NodeCreationContext(), u"square.png", texture.get()));
    return RefPointer<yvo::CAtlasTexture>::adopt(
        new yvo::CAtlasTexture(yvo::NodeCreationContext(), imageTexture.get(),
                               yvo::FloatRect{0.0f, 0.0f, 1.0f, 1.0f}, Vector2d(), Vector2d()));
  }

  void drawFrame() {
    plainMaterial(driver.get());
    // Clears to a colour that is not white, so only the drawn square can match kWhite; a failed
    // ASSERT ends drawFrame early.
    ASSERT_TRUE(driver->beginScene(true, true, yvo::Color(255, 0, 0, 0)));
    driver->enter2DMode();
    yvo::RenderList list;
    rig_.root->collectRenderables(list);
    for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(driver.get(), nullptr);
  }

  // The x of every white pixel of the layer's row y.
  static std::vector<int32_t> whiteInRow(int32_t y) {
    std::vector<uint8_t> rgba(size_t(kLayerWidth) * kLayerHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows upward from the bottom; starting at 600 - kLayerHeight reads the band just
    // under row 600, and the flip below turns it into top-down layer rows.
    glReadPixels(0, 600 - kLayerHeight, kLayerWidth, kLayerHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    std::vector<int32_t> found;
    // Layer row y is buffer row kLayerHeight - 1 - y: y 150 reads buffer row 149.
    const int32_t row = kLayerHeight - 1 - y;
    for (int32_t x = 0; x < kLayerWidth; ++x) {
      const uint8_t* p = &rgba[(size_t(row) * kLayerWidth + x) * 4];
      if (((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]) == kWhite) found.push_back(x);
    }
    return found;
  }

  testing::EffectRig rig_;
  RefPointer<yvo::CAtlasTexture> square_;
};

TEST_F(MapWalkersDisplayTest, APedestrianWalksItsPathAndLeaves) {
  square_ = squarePicture();
  auto* walker = rig_.make<GPedestrianNode>();
  auto* body = new yvo::SpriteNode(yvo::NodeCreationContext(), walker, nullptr);
  body->setName(testing::nameId("Body"));
  body->setAtlasTexture(square_.get());
  // A pivot at the middle of the 8 x 8 picture puts the square's centre on the walker's position.
  body->setPivotPoint(Vector2d(4.0f, 4.0f));
  body->release();
  walker->OnLoaded();
  // At speed 100 the path from x 20 to x 380, 360 long, takes 3600 ms.
  walker->speed = 100.0f;
  auto path = testing::pathThrough({{20.0f, 150.0f}, {380.0f, 150.0f}});
  walker->start(path.get(), -1, false, false);

  drawFrame();
  rig_.tick(67);  // 2010 ms
  drawFrame();
  const std::vector<int32_t> square = whiteInRow(150);
  ASSERT_EQ(square.size(), 8u);
  // The centre is measured at pixel edges: white pixels 216 to 223 give (216 + 223 + 1) / 2 = 220,
  // and the tolerance allows 4 either way.
  const float centre = static_cast<float>(square.front() + square.back() + 1) / 2.0f;
  EXPECT_NEAR(centre, 220.0f, 3.0f + 1.0f);
  EXPECT_EQ(square.back() - square.front(), 7);

  rig_.tick(67);  // 4020 ms: the walk ended at 3600 ms
  drawFrame();
  // Past the end of the walk nothing white is drawn and the pedestrian has left the root.
  EXPECT_TRUE(whiteInRow(150).empty());
  EXPECT_EQ(rig_.root->getChildCount(), 0u);
}

}  // namespace
}  // namespace plimova
