/*
 * Tests how PointEmitter fills a particle array. Each test seeds the shared generator, copies it
 * just before OnUpdate and replays the copy to predict every draw, which pins down both the values
 * and the order of the draws. The emission interval is 1000 ms divided by the drawn rate. The
 * number of particles is the elapsed time divided by that interval, truncated, and the remainder
 * stays as accumulated time. Ranges whose two ends are equal consume no draw, and several tests
 * rely on this to line the replay up.
 */
#include "engine/widgets/PointEmitter.h"

#include <gtest/gtest.h>

#include "engine/foundation/SineTable.h"
#include "tests/support/EmitterTesting.h"

namespace yvo {
namespace {

using testing::reservedParticles;
using testing::seededSharedRandom;

// Every value of a new particle comes from the shared generator in a fixed order: the
// radius, the whole degree, the lifetime, the velocities, accelerations, angle and angular
// velocity; colours and scale are fixed by the recipe.
TEST(PointEmitterTest, ParticleTakesItsDrawsInOrder) {
  CRandom& shared = seededSharedRandom(77);
  PointEmitter emitter{NodeCreationContext()};
  emitter.setPpsRange(Vector2d(10, 20));
  emitter.setLifeTimeRange(Vector2d(500, 1500));
  emitter.setRadiusRange(Vector2d(5, 10));
  EmitterParticleSettings& s = emitter.getSettings();
  s.velocityXRange = Vector2d(-10, 10);
  s.velocityYRange = Vector2d(0, 30);
  s.accelerationXRange = Vector2d(1, 2);
  s.accelerationYRange = Vector2d(-5, -4);
  s.angleRange = Vector2d(0, 360);
  s.angVelocityRange = Vector2d(-90, 90);
  s.colorStart = Color(0xFF336699u);
  s.colorEnd = Color(0x00FFFFFFu);
  s.scaleRange = Vector2d(2, 0.5f);
  s.colorVariation = 0.9f;   // read but not used by this emitter
  s.scaleVariation = 0.75f;  // likewise
  emitter.setOrigin(Vector2d(100, 200));
  auto particles = reservedParticles(40);
  emitter.setParticleArray(&particles);

  // The copy must be taken after all setup and just before the update, so that its sequence starts
  // exactly where the emitter's draws start.
  CRandom replay = shared;
  ASSERT_TRUE(emitter.OnUpdate(1000));

  // The rate is drawn once per update, before any particle. For example, a rate of 12.5 gives an
  // interval of 80 ms, 12 particles and 40 ms left over.
  const float rate = replay.nextFloatRange(10, 20);
  const float interval = 1000.0f / rate;
  const uint32_t due = static_cast<uint32_t>(1000.0f / interval);
  ASSERT_GT(due, 0u);
  ASSERT_EQ(particles.size(), due);
  EXPECT_FLOAT_EQ(emitter.getAccumulatedTime(), 1000.0f - interval * due);
  for (uint32_t i = 0; i < due; ++i) {
    SCOPED_TRACE(i);
    const Particle& p = particles[i];
    const float radius = replay.nextFloatRange(5, 10);
    // The direction is a whole degree taken from an unsigned draw, not a float, so it indexes the
    // sine table directly.
    const uint32_t degrees = replay.nextUInt() % 360u;
    const uint32_t lifetime = static_cast<uint32_t>(replay.nextFloatRange(500, 1500));
    const float life = lifetime * 0.001f;
    // Adding 90 degrees to the index makes the sine table serve as a cosine for x.
    EXPECT_EQ(p.position.x, 100 + radius * sineTable[(degrees + 90) % 360]);
    EXPECT_EQ(p.position.y, 200 + radius * sineTable[degrees]);
    EXPECT_EQ(p.lifetime, lifetime);
    EXPECT_EQ(p.age, 0u);
    EXPECT_EQ(p.velocity.x, replay.nextFloatRange(-10, 10));
    EXPECT_EQ(p.velocity.y, replay.nextFloatRange(0, 30));
    EXPECT_EQ(p.acceleration.x, replay.nextFloatRange(1, 2));
    EXPECT_EQ(p.acceleration.y, replay.nextFloatRange(-5, -4));
    EXPECT_EQ(p.angle, replay.nextFloatRange(0, 360));
    EXPECT_EQ(p.angularVelocity, replay.nextFloatRange(-90, 90));
    EXPECT_EQ(p.angularAcceleration, 0.0f);
    // The top byte of the packed colour is alpha, so 0xFF336699 starts opaque with red 0x33, green
    // 0x66 and blue 0x99.
    EXPECT_FLOAT_EQ(p.color.r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(p.color.g, 0x66 / 255.0f);
    EXPECT_FLOAT_EQ(p.color.b, 0x99 / 255.0f);
    EXPECT_EQ(p.color.a, 1.0f);
    // Each rate is the change from start to end divided by the lifetime in seconds. With a
    // lifetime of 1000 ms, alpha falls by 1 per second and scale by 1.5 per second, from 2 to 0.5.
    EXPECT_FLOAT_EQ(p.colorRate.r, (1.0f - 0x33 / 255.0f) / life);
    EXPECT_FLOAT_EQ(p.colorRate.b, (1.0f - 0x99 / 255.0f) / life);
    EXPECT_FLOAT_EQ(p.colorRate.a, -1.0f / life);
    EXPECT_EQ(p.scale, 2.0f);
    EXPECT_FLOAT_EQ(p.scaleRate, -1.5f / life);
  }
  // Nothing else was drawn.
  EXPECT_EQ(shared.nextUInt(), replay.nextUInt());
}

TEST(PointEmitterTest, ZeroRadiusPutsParticlesOnTheOriginWithoutDrawingAnAngle) {
  CRandom& shared = seededSharedRandom(5);
  PointEmitter emitter{NodeCreationContext()};
  emitter.setPpsRange(Vector2d(100, 100));  // no draw for the rate either
  emitter.setLifeTimeRange(Vector2d(1000, 1000));
  emitter.setOrigin(Vector2d(-3.5f, 12));
  auto particles = reservedParticles(10);
  emitter.setParticleArray(&particles);
  CRandom replay = shared;
  // At 100 per second the interval is 10 ms, so 30 ms yields exactly three particles and leaves no
  // remainder.
  ASSERT_TRUE(emitter.OnUpdate(30));
  ASSERT_EQ(particles.size(), 3u);
  for (const Particle& p : particles) {
    EXPECT_EQ(p.position, Vector2d(-3.5f, 12));
    EXPECT_EQ(p.lifetime, 1000u);
    EXPECT_EQ(p.velocity, Vector2d(0, 0));
    EXPECT_EQ(p.scale, 1.0f);
    EXPECT_EQ(p.scaleRate, 0.0f);
    EXPECT_EQ(p.colorRate.a, 0.0f);
  }
  // Every range is empty, so the generator did not move at all.
  EXPECT_EQ(shared.nextUInt(), replay.nextUInt());
}

TEST(PointEmitterTest, WholeDegreesOfTheSineTable) {
  // With a fixed radius the only draw per particle is the degree; the offset is the table's.
  CRandom& shared = seededSharedRandom(9);
  PointEmitter emitter{NodeCreationContext()};
  emitter.setPpsRange(Vector2d(1000, 1000));
  emitter.setLifeTimeRange(Vector2d(10, 10));
  emitter.setRadiusRange(Vector2d(2, 2));
  auto particles = reservedParticles(64);
  emitter.setParticleArray(&particles);
  CRandom replay = shared;
  // At 1000 per second each millisecond yields one particle, so 64 ms fills all 64 reserved slots.
  ASSERT_TRUE(emitter.OnUpdate(64));
  ASSERT_EQ(particles.size(), 64u);
  for (const Particle& p : particles) {
    const uint32_t d = replay.nextUInt() % 360u;
    EXPECT_EQ(p.position, Vector2d(2 * sineTable[(d + 90) % 360], 2 * sineTable[d]));
    // The squared length is compared with the squared radius, 4, within a small tolerance for the
    // table's values.
    EXPECT_NEAR(p.position.x * p.position.x + p.position.y * p.position.y, 4.0f, 1e-4f);
  }
}

// A particle without a life is removed before it is drawn; its rates stay finite instead
// of dividing by zero.
TEST(PointEmitterTest, ZeroLifetimeGivesNoRates) {
  seededSharedRandom();
  PointEmitter emitter{NodeCreationContext()};
  emitter.setLifeTimeRange(Vector2d(0, 0.9f));  // truncated toward zero
  // A colour end and a scale range that differ from their starts would give nonzero rates if a
  // zero lifetime were used as a divisor.
  emitter.getSettings().colorEnd = Color(0u);
  emitter.getSettings().scaleRange = Vector2d(1, 3);
  auto particles = reservedParticles(4);
  emitter.setParticleArray(&particles);
  ASSERT_TRUE(emitter.OnUpdate(100));
  ASSERT_EQ(particles.size(), 1u);
  const Particle& p = particles[0];
  EXPECT_EQ(p.lifetime, 0u);
  EXPECT_EQ(p.scaleRate, 0.0f);
  EXPECT_EQ(p.colorRate.r, 0.0f);
  EXPECT_EQ(p.colorRate.a, 0.0f);
  EXPECT_EQ(p.scale, 1.0f);
}

// Clones of one prototype run apart, each from no pending time, one after the other on
// the same generator.
TEST(PointEmitterTest, ClonesShareTheGeneratorButNotTheirTime) {
  CRandom& shared = seededSharedRandom(31);
  auto prototype = RefPointer<PointEmitter>::adopt(new PointEmitter(NodeCreationContext()));
  prototype->setPpsRange(Vector2d(10, 10));
  prototype->setLifeTimeRange(Vector2d(100, 900));
  prototype->setRadiusRange(Vector2d(0, 50));
  auto first = RefPointer<IContent>::adopt(prototype->clone());
  auto second = RefPointer<IContent>::adopt(prototype->clone());
  // clone hands back an IContent, so the pointer is cast down to BaseEmitter first and then to
  // PointEmitter.
  auto* a = static_cast<PointEmitter*>(static_cast<BaseEmitter*>(first.get()));
  auto* b = static_cast<PointEmitter*>(static_cast<BaseEmitter*>(second.get()));
  auto particlesA = reservedParticles(4);
  auto particlesB = reservedParticles(4);
  a->setParticleArray(&particlesA);
  b->setParticleArray(&particlesB);

  // With an interval of 100 ms, neither 60 nor 30 ms is enough to emit, so the whole elapsed time
  // stays pending in each clone.
  ASSERT_TRUE(a->OnUpdate(60));
  ASSERT_TRUE(b->OnUpdate(30));
  EXPECT_EQ(a->getAccumulatedTime(), 60.0f);
  EXPECT_EQ(b->getAccumulatedTime(), 30.0f);
  CRandom replay = shared;
  // Each clone now reaches 100 ms and emits one particle. Because a is updated first, it draws its
  // radius, degree and lifetime before b draws its own.
  ASSERT_TRUE(a->OnUpdate(40));
  ASSERT_TRUE(b->OnUpdate(70));
  ASSERT_EQ(particlesA.size(), 1u);
  ASSERT_EQ(particlesB.size(), 1u);
  const float radiusA = replay.nextFloatRange(0, 50);
  // The replay skips the degree, and the position is instead checked by its squared distance from
  // the origin.
  replay.nextUInt();
  const uint32_t lifeA = static_cast<uint32_t>(replay.nextFloatRange(100, 900));
  const float radiusB = replay.nextFloatRange(0, 50);
  replay.nextUInt();
  const uint32_t lifeB = static_cast<uint32_t>(replay.nextFloatRange(100, 900));
  EXPECT_EQ(particlesA[0].lifetime, lifeA);
  EXPECT_EQ(particlesB[0].lifetime, lifeB);
  EXPECT_NEAR(particlesA[0].position.x * particlesA[0].position.x +
                  particlesA[0].position.y * particlesA[0].position.y,
              radiusA * radiusA, 1e-2f);
  EXPECT_NEAR(particlesB[0].position.x * particlesB[0].position.x +
                  particlesB[0].position.y * particlesB[0].position.y,
              radiusB * radiusB, 1e-2f);
}

}  // namespace
}  // namespace yvo
