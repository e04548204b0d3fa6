// clang-format off
// First: its unqualified "testing::" must not meet the game's own test namespace.
#include "tests/support/OpenGLWindowTest.h"
// clang-format on

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/device/content/CImageTexture.h"
#include "engine/foundation/OSClock.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "platform/FakeClock.h"
#include "tests/game/tutorial/TutorialTestRig.h"

namespace plimova {
namespace {

using yvo::RefPointer;
using yvo::Vector3d;

constexpr uint32_t kBackground = 0x000040u;
constexpr uint32_t kPanel = 0x00FF00u;
constexpr uint32_t kArrow = 0xFF0000u;
// The 1024 x 768 design area drawn into the 800 x 600 window.
constexpr float kDesignScale = 800.0f / 1024.0f;

// A two-hint tutorial drawn by the OpenGL driver into a real window: the window's panel stands
// at the hint's position, the arrow where the hint points, and the panel moves on once the
// first hint's timer has run on the stepped clock.
class TutorialDisplayTest : public yvo::test::OpenGLWindowTest {
 protected:
  void SetUp() override {
    OpenGLWindowTest::SetUp();
    if (HasFatalFailure()) return;
    stage_.root->setScale(Vector3d(kDesignScale, kDesignScale, 1.0f));
    green_ = pictureOf(0xFF00FF00u);
    red_ = pictureOf(0xFFFF0000u);
    spriteOf(green_.get(),
             stage_.collection->findTemplate(testing::tutorialName("TutorialWindow")));
    spriteOf(red_.get(), stage_.collection->findTemplate(testing::tutorialName("TutorialArrow")));
  }

  void TearDown() override {
    stage_.controller = nullptr;
    stage_.root->destroyChildren();
    stage_.collection->destroyChildren();
    green_ = nullptr;
    red_ = nullptr;
    OpenGLWindowTest::TearDown();
  }

  // A 40 x 40 opaque picture of one colour, made as the game's atlas textures are.
  RefPointer<yvo::CAtlasTexture> pictureOf(uint32_t argb) {
    auto* image = new yvo::CSoftwareImage(yvo::NodeCreationContext(), yvo::A8R8G8B8, 40, 40);
    image->fill(yvo::Color(argb));
    auto texture = RefPointer<yvo::IDriverTexture>::adopt(driver->createTextureFromImage(image));
    image->release();
    auto imageTexture = RefPointer<yvo::CImageTexture>::adopt(
        new yvo::CImageTexture(yvo::NodeCreationContext(), u"picture.png", texture.get()));
    return RefPointer<yvo::CAtlasTexture>::adopt(new yvo::CAtlasTexture(
        yvo::NodeCreationContext(), imageTexture.get(), yvo::FloatRect{0.0f, 0.0f, 1.0f, 1.0f},
        yvo::Vector2d(), yvo::Vector2d()));
  }

  static void spriteOf(yvo::CAtlasTexture* picture, yvo::BaseNode* parent) {
    ASSERT_NE(parent, nullptr);
    auto* sprite = new yvo::SpriteNode(yvo::NodeCreationContext(), parent, nullptr);
    sprite->setAtlasTexture(picture);
    sprite->release();
  }

  // One frame as the scene manager draws it, left in the back buffer.
  void drawFrame() {
    ASSERT_TRUE(driver->beginScene(true, true, yvo::Color(0xFF000000u | kBackground)));
    yvo::RenderList list;
    stage_.root->collectRenderables(list);
    yvo::CQuadBatcher* batcher = driver->getQuadBatcher();
    batcher->flush();
    batcher->begin();
    for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(driver.get(), nullptr);
    batcher->flush();
  }

  // Each of red, green and blue within a few steps.
  static void expectNear(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift <= 16; shift += 8) {
      EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 8)
          << std::hex << "actual " << actual << " expected " << expected;
    }
  }

  // The window pixel under a design point.
  static uint32_t designPixel(float x, float y) {
    return pixelAt(static_cast<int32_t>(x * kDesignScale), static_cast<int32_t>(y * kDesignScale));
  }

  // One tick of the scene on the stepped clock.
  bool tick(GTutorialController& controller, uint32_t period) {
    const uint32_t before = clock_.now();
    fakeClock_.advanceMs(period);
    return controller.update(clock_.now() - before);
  }

  yvo::platform::FakeClock fakeClock_{1000};
  yvo::OSClock clock_;
  testing::TutorialStage stage_;
  RefPointer<yvo::CAtlasTexture> green_;
  RefPointer<yvo::CAtlasTexture> red_;
};

TEST_F(TutorialDisplayTest, ThePanelFollowsTheHintsAndTheArrowPoints) {
  GTutorialController& controller = stage_.make(
      "<Tutorial><Hint><Text Value=\"first\"/><Position Value=\"300, 200\"/>"
      "<Arrows><Arrow Position=\"600, 400\"></Arrow></Arrows>"
      "<Actions><Action Type=\"Timed\" Time=\"10\"></Action></Actions></Hint>"
      "<Hint><Text Value=\"second\"/><Position Value=\"100, 500\"/></Hint></Tutorial>");
  controller.restart();
  drawFrame();
  expectNear(designPixel(320.0f, 220.0f), kPanel);
  expectNear(designPixel(620.0f, 420.0f), kArrow);
  EXPECT_EQ(designPixel(120.0f, 520.0f), kBackground);
  EXPECT_EQ(designPixel(700.0f, 100.0f), kBackground);

  EXPECT_TRUE(tick(controller, 6));
  EXPECT_EQ(controller.getHintIndex(), 0);
  EXPECT_TRUE(tick(controller, 6));
  EXPECT_EQ(controller.getHintIndex(), 1);
  drawFrame();
  expectNear(designPixel(120.0f, 520.0f), kPanel);
  EXPECT_EQ(designPixel(320.0f, 220.0f), kBackground);
  // The first hint's arrow has gone with its hint.
  EXPECT_EQ(designPixel(620.0f, 420.0f), kBackground);
}

}  // namespace

}  // namespace plimova
