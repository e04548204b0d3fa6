/*
 * Checks Particle on its own: one integration step traced with worked numbers, and the byte offset
 * of every field. A change to either the update order or the member layout fails here first.
 */
#include "engine/widgets/Particle.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

// Velocities change before they move anything: the position takes the new velocity and the
// angle the new angular velocity.
TEST(ParticleTest, StepUsesTheUpdatedVelocities) {
  Particle p;
  p.position = Vector2d(1, 2);
  p.velocity = Vector2d(10, -20);
  p.acceleration = Vector2d(100, 50);
  p.angle = 30;
  p.angularVelocity = 90;
  p.angularAcceleration = 40;
  p.scale = 1;
  p.scaleRate = -0.5f;
  p.color = Colorf(1, 0.5f, 0, 1);
  p.colorRate = Colorf(-1, 0.5f, 2, -0.25f);
  p.age = 70;
  p.lifetime = 900;

  // Half a second: velocity (10,-20) plus (100,50)*0.5 gives (60,5), then position (1,2) plus
  // (60,5)*0.5 gives (31,4.5). The angle goes 30 plus 110*0.5 to 85, and alpha goes 1 minus
  // 0.25*0.5 to 0.875.
  p.step(0.5f);
  EXPECT_EQ(p.velocity, Vector2d(60, 5));
  EXPECT_EQ(p.position, Vector2d(31, 4.5f));
  EXPECT_EQ(p.acceleration, Vector2d(100, 50));
  EXPECT_EQ(p.angularVelocity, 110.0f);
  EXPECT_EQ(p.angle, 85.0f);
  EXPECT_EQ(p.angularAcceleration, 40.0f);
  EXPECT_EQ(p.scale, 0.75f);
  EXPECT_EQ(p.color.r, 0.5f);
  EXPECT_EQ(p.color.g, 0.75f);
  EXPECT_EQ(p.color.b, 1.0f);
  EXPECT_EQ(p.color.a, 0.875f);
  // Age and lifetime are the owner's.
  EXPECT_EQ(p.age, 70u);
  EXPECT_EQ(p.lifetime, 900u);
}

// Offsets step by 8 for each Vector2d, 4 for each float and 16 for each Colorf, so any new, moved
// or padded member shifts every later expectation.
TEST(ParticleTest, FieldsLieInTheirFixedOrder) {
  Particle p;
  const auto* base = reinterpret_cast<const char*>(&p);
  // Byte distance of a field's address from the start of the particle.
  auto at = [base](const void* field) { return static_cast<const char*>(field) - base; };
  EXPECT_EQ(at(&p.position.x), 0);
  EXPECT_EQ(at(&p.velocity.x), 8);
  EXPECT_EQ(at(&p.acceleration.x), 16);
  EXPECT_EQ(at(&p.angle), 24);
  EXPECT_EQ(at(&p.angularVelocity), 28);
  EXPECT_EQ(at(&p.angularAcceleration), 32);
  EXPECT_EQ(at(&p.scale), 36);
  EXPECT_EQ(at(&p.scaleRate), 40);
  EXPECT_EQ(at(&p.color.r), 44);
  EXPECT_EQ(at(&p.color.a), 56);
  EXPECT_EQ(at(&p.colorRate.r), 60);
  EXPECT_EQ(at(&p.age), 76);
  EXPECT_EQ(at(&p.lifetime), 80);
}

}  // namespace
}  // namespace yvo
