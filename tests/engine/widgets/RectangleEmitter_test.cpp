/*
 * Tests that the rectangle emitter places each particle in the frame between an inner and an outer
 * rectangle around its origin. A copy of the seeded shared generator is replayed to predict every
 * draw the emitter makes. At the end, comparing the next draw of the shared generator with that of
 * the replay checks that the emitter took exactly as many draws as predicted.
 */
#include "engine/widgets/RectangleEmitter.h"

#include <gtest/gtest.h>

#include "tests/support/EmitterTesting.h"

namespace yvo {
namespace {

using testing::reservedParticles;
using testing::seededSharedRandom;

// The side is drawn first, then x and y from that side's band, the lifetime, the motion
// and last the start scale.
TEST(RectangleEmitterTest, EachSideDrawsFromItsBand) {
  CRandom& shared = seededSharedRandom(4242);
  RectangleEmitter emitter{NodeCreationContext()};
  // 1000 particles per second over the 200 ms update gives the 200 particles checked below.
  emitter.setPpsRange(Vector2d(1000, 1000));
  emitter.setLifeTimeRange(Vector2d(400, 400));
  emitter.setXRange(Vector2d(10, 40));
  emitter.setYRange(Vector2d(5, 20));
  emitter.getSettings().velocityXRange = Vector2d(1, 3);
  emitter.getSettings().scaleRange = Vector2d(2, 4);
  emitter.getSettings().scaleVariation = 0.5f;
  emitter.setOrigin(Vector2d(500, 300));
  auto particles = reservedParticles(200);
  emitter.setParticleArray(&particles);

  // The copy starts at the same state as the generator the emitter uses.
  CRandom replay = shared;
  ASSERT_TRUE(emitter.OnUpdate(200));
  ASSERT_EQ(particles.size(), 200u);
  bool seen[4] = {false, false, false, false};
  for (const Particle& p : particles) {
    // The replay takes no draw for the lifetime, whose range holds the single value 400.
    const uint32_t side = replay.nextUInt() % 4u;
    seen[side] = true;
    SCOPED_TRACE(side);
    // Sides 0 and 2 span the whole outer width, in the band above or below the inner height. Sides
    // 1 and 3 span the whole outer height, right or left of the inner width.
    const struct {
      float xlo, xhi, ylo, yhi;
    } band[4] = {{-40, 40, 5, 20}, {10, 40, -20, 20}, {-40, 40, -5, -20}, {-10, -40, -20, 20}};
    const float x = replay.nextFloatRange(band[side].xlo, band[side].xhi);
    const float y = replay.nextFloatRange(band[side].ylo, band[side].yhi);
    EXPECT_EQ(p.position, Vector2d(500 + x, 300 + y));
    const float dx = p.position.x - 500;
    const float dy = p.position.y - 300;
    // Between the inner and the outer rectangle.
    EXPECT_LE(std::abs(dx), 40.0f);
    EXPECT_LE(std::abs(dy), 20.0f);
    EXPECT_TRUE(std::abs(dx) >= 10.0f || std::abs(dy) >= 5.0f);
    EXPECT_EQ(p.lifetime, 400u);
    EXPECT_EQ(p.velocity.x, replay.nextFloatRange(1, 3));
    // A start scale of 2 with variation 0.5 is drawn from 1.5 to 2.5.
    const float scale = replay.nextFloatRange(1.5f, 2.5f);
    EXPECT_EQ(p.scale, scale);
    // The rate brings the scale to 4 over the 0.4 s lifetime; for example, a start of 2 gives (4 −
    // 2) / 0.4 = 5 per second.
    EXPECT_FLOAT_EQ(p.scaleRate, (4 - scale) / 0.4f);
  }
  // 200 draws are expected to hit every side at least once.
  for (bool s : seen) EXPECT_TRUE(s);
  EXPECT_EQ(shared.nextUInt(), replay.nextUInt());
}

TEST(RectangleEmitterTest, EmptyRangesStillDrawTheSideButNoOffset) {
  CRandom& shared = seededSharedRandom(8);
  RectangleEmitter emitter{NodeCreationContext()};
  emitter.setPpsRange(Vector2d(100, 100));
  emitter.setLifeTimeRange(Vector2d(250, 250));
  emitter.setOrigin(Vector2d(7, -9));
  auto particles = reservedParticles(8);
  emitter.setParticleArray(&particles);
  CRandom replay = shared;
  ASSERT_TRUE(emitter.OnUpdate(50));
  // 100 per second over 50 ms gives 5 particles.
  ASSERT_EQ(particles.size(), 5u);
  for (const Particle& p : particles) {
    EXPECT_EQ(p.position, Vector2d(7, -9));
    EXPECT_EQ(p.scale, 1.0f);
    EXPECT_EQ(p.scaleRate, 0.0f);
  }
  // One step of the generator per particle: the side.
  for (int i = 0; i < 5; ++i) replay.nextUInt();
  EXPECT_EQ(shared.nextUInt(), replay.nextUInt());
}

}  // namespace
}  // namespace yvo
