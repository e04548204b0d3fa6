// clang-format off
// First: its unqualified "testing::" must not meet the engine's own test namespace.
#include "tests/support/OpenGLWindowTest.h"
// clang-format on

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/device/content/CImageTexture.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GBurstGravityNode.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using yvo::BaseNode;
using yvo::RefPointer;
using yvo::SpriteNode;
using yvo::Vector2d;
using yvo::Vector3d;

constexpr uint32_t kRed = 0xFF0000u;
constexpr uint32_t kGreen = 0x00FF00u;
constexpr int32_t kSceneSide = 200;

// Effects drawn by the OpenGL driver into a real window, read back pixel by pixel.
class EffectNodesDisplayTest : public yvo::test::OpenGLWindowTest {
 protected:
  void SetUp() override {
    OpenGLWindowTest::SetUp();
    if (HasFatalFailure()) return;
    red_ = pictureOf(0xFFFF0000u);
    green_ = pictureOf(0xFF00FF00u);
  }

  void TearDown() override {
    rig_.root->destroyChildren();
    rig_.tick();
    rig_.manager.templates.reset();
    templates_.reset();
    red_.reset();
    green_.reset();
    OpenGLWindowTest::TearDown();
  }

  // A 6 x 6 opaque picture of one colour, as the atlas textures of the game are made.
  RefPointer<yvo::CAtlasTexture> pictureOf(uint32_t argb) {
    auto* image = new yvo::CSoftwareImage(yvo::NodeCreationContext(), yvo::A8R8G8B8, 6, 6);
    image->fill(yvo::Color(argb));
    auto texture = RefPointer<yvo::IDriverTexture>::adopt(driver->createTextureFromImage(image));
    image->release();
    auto imageTexture = RefPointer<yvo::CImageTexture>::adopt(
        new yvo::CImageTexture(yvo::NodeCreationContext(), u"picture.png", texture.get()));
    return RefPointer<yvo::CAtlasTexture>::adopt(
        new yvo::CAtlasTexture(yvo::NodeCreationContext(), imageTexture.get(),
                               yvo::FloatRect{0.0f, 0.0f, 1.0f, 1.0f}, Vector2d(), Vector2d()));
  }

  // A sprite of the picture centred on its node's place.
  static SpriteNode* spriteOf(yvo::CAtlasTexture* picture, BaseNode* parent) {
    auto* sprite = new SpriteNode(yvo::NodeCreationContext(), parent, nullptr);
    sprite->setAtlasTexture(picture);
    sprite->setPivotPoint(Vector2d(3.0f, 3.0f));
    sprite->release();
    return sprite;
  }

  void addHeartTemplate() {
    templates_ = RefPointer<yvo::TemplateCollectionNode>::adopt(
        new yvo::TemplateCollectionNode(yvo::NodeCreationContext(), nullptr, nullptr));
    SpriteNode* heart = spriteOf(red_.get(), templates_.get());
    heart->setName(testing::nameId("Heart"));
    templates_->OnLoaded();
    rig_.manager.templates = RefPointer<BaseNode>::retain(templates_.get());
  }

  // One frame of the scene on a black background, left in the back buffer.
  void drawFrame() {
    plainMaterial(driver.get());
    ASSERT_TRUE(driver->beginScene(true, true, yvo::Color(255, 0, 0, 0)));
    driver->enter2DMode();
    yvo::RenderList list;
    rig_.root->collectRenderables(list);
    for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(driver.get(), nullptr);
  }

  // Every pixel of the scene's square in that colour, top left first.
  static std::vector<Vector2d> pixelsOf(uint32_t colour) {
    std::vector<uint8_t> rgba(size_t(kSceneSide) * kSceneSide * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 600 - kSceneSide, kSceneSide, kSceneSide, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    std::vector<Vector2d> found;
    for (int32_t row = 0; row < kSceneSide; ++row) {
      for (int32_t x = 0; x < kSceneSide; ++x) {
        const uint8_t* p = &rgba[(size_t(row) * kSceneSide + x) * 4];
        const uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        if (rgb == colour) found.push_back(Vector2d(float(x), float(kSceneSide - 1 - row)));
      }
    }
    return found;
  }

  testing::EffectRig rig_;
  RefPointer<yvo::TemplateCollectionNode> templates_;
  RefPointer<yvo::CAtlasTexture> red_;
  RefPointer<yvo::CAtlasTexture> green_;
};

TEST_F(EffectNodesDisplayTest, BoomboxHeartsAreDrawnOnTheirEllipseAndABurstFadesAway) {
  addHeartTemplate();
  auto* effect = rig_.make<GBoomboxHeartsEffectNode>();
  effect->setPosition(Vector3d(100.0f, 100.0f, 0.0f));
  effect->setObjTemplateID(testing::nameId("Heart"));
  effect->setObjectsCountRange(Vector2d(4.0f, 4.0f));
  effect->setEllipseDeviation(0.0f);
  effect->setAngularVelocityRange(Vector2d(0.0f, 0.0f));
  effect->setEllipseSize(Vector2d(50.0f, 50.0f));

  BaseNode* holder = rig_.make<BaseNode>();
  holder->setPosition(Vector3d(170.0f, 20.0f, 0.0f));
  auto* burst = rig_.make<GBurstGravityNode>(holder);
  burst->setLifeTime(300);
  burst->setDisappearTime(300);
  spriteOf(green_.get(), burst);

  drawFrame();  // starts both
  rig_.tick();  // the hearts take their own radii, equal to the ellipse's here
  drawFrame();
  ASSERT_EQ(effect->getObjectCount(), 4u);

  // Each red pixel belongs to one heart, 50 units from the effect's centre; each heart shows.
  const std::vector<Vector2d> red = pixelsOf(kRed);
  std::vector<int> perHeart(4, 0);
  for (const Vector2d& p : red) {
    int owner = -1;
    for (uint32_t i = 0; i < 4; ++i) {
      const Vector3d& place = effect->getObject(i).node->getPosition();
      const float cx = 100.0f + place.x;
      const float cy = 100.0f + place.y;
      if (std::fabs(p.x + 0.5f - cx) <= 3.5f && std::fabs(p.y + 0.5f - cy) <= 3.5f) owner = int(i);
    }
    ASSERT_GE(owner, 0) << "stray red pixel at " << p.x << "," << p.y;
    ++perHeart[size_t(owner)];
  }
  for (uint32_t i = 0; i < 4; ++i) {
    const Vector3d& place = effect->getObject(i).node->getPosition();
    EXPECT_NEAR(std::sqrt(place.x * place.x + place.y * place.y), 50.0f, 1e-3f);
    EXPECT_GE(perHeart[i], 25) << i;  // a 6 x 6 picture, cut by at most a row and a column
    EXPECT_LE(perHeart[i], 49) << i;
  }
  // The burst stands at its parent's origin, nearly opaque after one tick.
  const uint32_t burstPixel = pixelAt(170, 20);
  EXPECT_GT((burstPixel >> 8) & 0xFFu, 200u);
  EXPECT_EQ(burstPixel & 0xFF00FFu, 0u);
  ASSERT_TRUE(driver->endScene());

  rig_.tick(4);  // 150 ms left of 300: about half
  drawFrame();
  const uint32_t half = (pixelAt(170, 20) >> 8) & 0xFFu;
  EXPECT_NEAR(int(half), 128, 3);
  ASSERT_TRUE(driver->endScene());

  rig_.tick(5);  // the life is over
  EXPECT_FALSE(burst->isVisible());
  drawFrame();
  EXPECT_TRUE(pixelsOf(kGreen).empty());
  EXPECT_EQ(pixelAt(170, 20), 0x000000u);
  EXPECT_EQ(pixelsOf(kRed).size(), red.size());  // the hearts stay
  ASSERT_TRUE(driver->endScene());
}

}  // namespace
}  // namespace plimova
