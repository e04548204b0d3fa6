/*
 * Covers Vector3d's componentwise subtraction and its compound operators, which return the same
 * object. Also covers an equals with a per-component tolerance, and a normalize that leaves
 * vectors with a tiny squared length untouched.
 */
#include "engine/foundation/Vector3d.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

TEST(Vector3dTest, ComponentArithmetic) {
  Vector3d a(1, 2, 3);
  const Vector3d b(0.5f, -1, 4);
  EXPECT_EQ(a - b, Vector3d(0.5f, 3, -1));
  a += b;
  EXPECT_EQ(a, Vector3d(1.5f, 1, 7));
  Vector3d& same = (a -= b);
  EXPECT_EQ(&same, &a);
  EXPECT_EQ(a, Vector3d(1, 2, 3));
}

TEST(Vector3dTest, EqualsIncludesTheTolerance) {
  const Vector3d base(1, 2, 3);
  struct Case {
    Vector3d other;
    float tolerance;
    bool expected;
  };
  // A difference equal to the tolerance still matches, as with 0.5 against 0.5; a difference of
  // 0.5 against a tolerance of 0.25, or 0.6 against 0.5, does not.
  const Case cases[] = {
      {Vector3d(1, 2, 3), 0, true},          {Vector3d(1.5f, 2, 3), 0.5f, true},
      {Vector3d(1, 1.5f, 3.5f), 0.5f, true}, {Vector3d(1, 2, 3.5f), 0.25f, false},
      {Vector3d(0.4f, 2, 3), 0.5f, false},   {Vector3d(1, 2, 3.000001f), 1e-6f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base.equals(c.other, c.tolerance), c.expected)
        << c.other.x << " " << c.other.y << " " << c.other.z;
  }
}

TEST(Vector3dTest, NormalizeLeavesNearZeroVectorsAlone) {
  Vector3d v(0, 3, 4);
  v.normalize();
  EXPECT_FLOAT_EQ(v.y, 0.6f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  EXPECT_EQ(v.x, 0.0f);

  Vector3d tiny(1e-5f, 0, 0);  // squared length 1e-10
  tiny.normalize();
  // Below the cut-off, normalize returns the vector unscaled; the cut-off lies between squared
  // lengths 1e-10 and 1e-6.
  EXPECT_EQ(tiny, Vector3d(1e-5f, 0, 0));

  Vector3d small(1e-3f, 0, 0);  // squared length 1e-6
  small.normalize();
  EXPECT_FLOAT_EQ(small.x, 1.0f);
}

}  // namespace
}  // namespace yvo
