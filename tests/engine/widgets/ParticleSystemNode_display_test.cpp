#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/foundation/Vector3d.h"
#include "engine/widgets/ParticleSystemNode.h"
#include "engine/widgets/RectangleEmitter.h"
#include "tests/support/EmitterTesting.h"
#include "tests/support/FakeSceneHost.h"
#include "tests/support/OpenGLContentTest.h"

namespace yvo {
namespace {

// A rectangle emitter whose still particles are born in the band between an inner 60 x 40 and
// an outer 80 x 60 rectangle around the node, drawn as 4 x 4 white squares.
class ParticleSystemNodeDisplayTest : public test::OpenGLContentTest {
 protected:
  void SetUp() override {
    test::OpenGLContentTest::SetUp();
    if (HasFatalFailure()) return;
    testing::seededSharedRandom();
    putImage("Spark.png", 4, 4, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
    spark = loadAtlas("Spark.png");
    ASSERT_NE(spark.get(), nullptr);

    NodeCreationContext context;
    context.init(content.get(), u"scenes/Effects.xml");
    auto emitter = RefPointer<RectangleEmitter>::adopt(new RectangleEmitter(context));
    emitter->setName("Band");
    emitter->setPpsRange(Vector2d(200, 200));
    emitter->setLifeTimeRange(Vector2d(100000, 100000));
    emitter->setXRange(Vector2d(30, 40));
    emitter->setYRange(Vector2d(20, 30));
    NodeCreationContext key;
    key.init(content.get(), u"Band");
    ASSERT_TRUE(content->addCached(key, emitter.get()));

    node = RefPointer<ParticleSystemNode>::adopt(new ParticleSystemNode(context));
    node->setParticleTexture(spark.get());
    node->setSceneManager(&sceneManager, &scene);
    node->setPosition(Vector3d(400, 300, 0));
    node->setEmitterName("Band");
    ASSERT_NE(node->getEmitter(), nullptr);
  }

  void TearDown() override {
    node = nullptr;
    spark = nullptr;
    test::OpenGLContentTest::TearDown();
  }

  // Frames as the game runs them: a render pass, then 30 ms of updates, over and over. A node
  // without living particles leaves its scheduler and comes back at the next render pass.
  void runFrames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      drawFrame(node.get(), Color(255, 0, 0, 0));
      scene.run(30, 30);
    }
    drawFrame(node.get(), Color(255, 0, 0, 0));
  }

  // Every lit pixel of the screen, as (x, y) of its centre relative to the node.
  static std::vector<std::pair<float, float>> litPixels() {
    std::vector<uint8_t> rgb(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::vector<std::pair<float, float>> lit;
    for (int32_t row = 0; row < 600; ++row) {
      for (int32_t x = 0; x < 800; ++x) {
        const uint8_t* p = &rgb[(size_t(row) * 800 + size_t(x)) * 3];
        if (p[0] | p[1] | p[2]) lit.emplace_back(x + 0.5f - 400.0f, (599 - row) + 0.5f - 300.0f);
      }
    }
    return lit;
  }

  testing::FakeSceneManager sceneManager;
  testing::FakeScene scene;
  RefPointer<CAtlasTexture> spark;
  RefPointer<ParticleSystemNode> node;
};

TEST_F(ParticleSystemNodeDisplayTest, ParticlesAfterSteppedTimeLieInTheEmittersBand) {
  runFrames(10);
  ASSERT_GT(node->getParticles().size(), 20u);

  const auto lit = litPixels();
  ASSERT_GT(lit.size(), 100u);
  bool left = false, right = false, top = false, bottom = false;
  for (const auto& p : lit) {
    // Within the outer rectangle, widened by half a square...
    ASSERT_LE(std::fabs(p.first), 42.0f) << p.first << "," << p.second;
    ASSERT_LE(std::fabs(p.second), 32.0f) << p.first << "," << p.second;
    // ...and outside the inner one, narrowed by half a square.
    ASSERT_FALSE(std::fabs(p.first) < 28.0f && std::fabs(p.second) < 18.0f)
        << p.first << "," << p.second;
    left = left || p.first < -28.0f;
    right = right || p.first > 28.0f;
    top = top || p.second < -18.0f;
    bottom = bottom || p.second > 18.0f;
  }
  EXPECT_TRUE(left && right && top && bottom);
  // The squares are the white of the texture, undimmed.
  EXPECT_GT(node->getParticles().size(), 0u);
  const Vector2d first = node->getParticles()[0].position;
  EXPECT_EQ(pixelAt(int32_t(std::floor(400 + first.x)), int32_t(std::floor(300 + first.y))),
            0xFFFFFFu);
}

TEST_F(ParticleSystemNodeDisplayTest, ParticlesMoveWithTheNode) {
  runFrames(10);
  node->setPosition(Vector3d(200, 150, 0));
  node->setEmitterEnabled(false);
  drawFrame(node.get(), Color(255, 0, 0, 0));
  const Vector2d first = node->getParticles()[0].position;
  EXPECT_EQ(pixelAt(int32_t(std::floor(200 + first.x)), int32_t(std::floor(150 + first.y))),
            0xFFFFFFu);
  EXPECT_EQ(pixelAt(int32_t(std::floor(400 + first.x)), int32_t(std::floor(300 + first.y))),
            0x000000u);
}

}  // namespace
}  // namespace yvo
