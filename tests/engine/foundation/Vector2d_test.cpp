/*
 * Pins Vector2d's angle and rotation rules: getAngle gives degrees counted from +x toward +y in
 * [0, 360), and rotateDegrees reduces any int32 angle to one turn and lands quarter turns on exact
 * coordinates. Normalize and setLength must leave a zero vector unchanged.
 */
#include "engine/foundation/Vector2d.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace yvo {
namespace {

TEST(Vector2dTest, GetAngleByQuadrantAndAxis) {
  struct Case {
    float x, y, degrees;
  };
  // With x zero, including -0.0f, the sign of y decides: (0, 5) and even (0, 0) give 90, while (0,
  // -3) and (-0.0f, -1) give 270.
  const Case cases[] = {
      {0, -3, 270}, {-2, 0, 180}, {1, 1, 45}, {-1, -1, 225}, {-1, 1, 135},
      {1, -1, 315}, {0, 5, 90},   {0, 0, 90}, {3, 0, 0},     {-0.0f, -1, 270},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Vector2d(c.x, c.y).getAngle(), c.degrees) << c.x << ", " << c.y;
  }
  EXPECT_NEAR(Vector2d(1.0f, 1.7320508f).getAngle(), 60.0f, 1e-4f);
}

TEST(Vector2dTest, GetAngleStaysBelow360) {
  // 360 - 5.7e-8 rounds to 360 in single precision: the same direction as 0.
  EXPECT_EQ(Vector2d(1.0f, -1e-9f).getAngle(), 0.0f);
  for (int i = 1; i < 2000; ++i) {
    const float f = static_cast<float>(i);
    // y = -1/i³ runs from -1 down to about -1.25e-10, which puts each angle just under 360; none
    // may round up to 360.
    const float angle = Vector2d(1.0f, -1.0f / (f * f * f)).getAngle();
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f) << i;
  }
}

TEST(Vector2dTest, QuarterTurnsAreExact) {
  struct Case {
    int32_t degrees;
    float x, y;
  };
  const Case cases[] = {{90, 0, 1},   {-90, 0, -1}, {180, -1, 0}, {270, 0, -1}, {450, 0, 1},
                        {-270, 0, 1}, {360, 1, 0},  {0, 1, 0},    {-720, 1, 0}, {-180, -1, 0}};
  for (const Case& c : cases) {
    Vector2d v(1, 0);
    v.rotateDegrees(c.degrees);
    EXPECT_EQ(v.x, c.x) << c.degrees;
    EXPECT_EQ(v.y, c.y) << c.degrees;
  }
  Vector2d w(3, -2);
  w.rotateDegrees(90);
  EXPECT_EQ(w, Vector2d(2, 3));
}

TEST(Vector2dTest, AnyAngleIsReducedFirst) {
  struct Case {
    int32_t degrees, same;
  };
  // Each partner is the angle mod 360 taken into [0, 360): 2147483647 leaves 127, -2147483648
  // leaves -128, which is 232, and 719 leaves 359. Results must match bit for bit, so the
  // reduction has to happen before the rotation.
  const Case cases[] = {{450, 90}, {-30, 330}, {INT32_MAX, 127}, {INT32_MIN, 232}, {719, 359}};
  for (const Case& c : cases) {
    Vector2d a(2.0f, -0.5f);
    Vector2d b(2.0f, -0.5f);
    a.rotateDegrees(c.degrees);
    b.rotateDegrees(c.same);
    EXPECT_EQ(a, b) << c.degrees;
  }
  Vector2d v(1, 0);
  v.rotateDegrees(30);
  EXPECT_FLOAT_EQ(v.x, 0.8660254f);
  EXPECT_EQ(v.y, 0.5f);
}

TEST(Vector2dTest, NormalizeAndSetLength) {
  Vector2d v(3, 4);
  v.normalize();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  Vector2d zero;
  zero.normalize();
  EXPECT_EQ(zero, Vector2d(0, 0));

  Vector2d w(-3, 4);
  w.setLength(10);
  EXPECT_FLOAT_EQ(w.x, -6.0f);
  EXPECT_FLOAT_EQ(w.y, 8.0f);
  zero.setLength(5);
  EXPECT_EQ(zero, Vector2d(0, 0));
}

}  // namespace
}  // namespace yvo
