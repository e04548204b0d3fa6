/*
 * Tests Matrix4, sixteen floats in row-major layout used with row vectors, so translation sits in
 * elements 12 to 14 and a point is multiplied as p * M. The matrix carries an identity flag.
 * identity() returns one shared flagged instance, and isIdentity checks the elements within a
 * tolerance when the flag is not set. Writing through operator[] clears the flag, while
 * assignment, transpose and inverse of the identity leave it set. Local helpers build a rotate,
 * scale and translate matrix and multiply matrices in the same layout, so the inverse can be
 * checked from both sides.
 */
#include "engine/foundation/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace yvo {
namespace {

Matrix4 make(const float (&elements)[16]) {
  return Matrix4(elements);
}

// A rotation about z by the given degrees, then a scale and a translation.
Matrix4 transform(float degrees, float scale, float tx, float ty) {
  // Degrees to radians with pi written to float precision.
  const float r = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(r) * scale;
  const float s = std::sin(r) * scale;
  // Rows one and two hold the scaled rotation, the z row holds only the scale, and row four holds
  // the translation.
  return make({c, s, 0, 0, -s, c, 0, 0, 0, 0, scale, 0, tx, ty, 0, 1});
}

void expectNear(const Matrix4& a, const Matrix4& b, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

Matrix4 product(const Matrix4& a, const Matrix4& b) {
  float out[16];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      // Row-major product: out[row][col] is the sum over k of a[row][k] * b[k][col].
      for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + col];
      out[row * 4 + col] = sum;
    }
  }
  return make(out);
}

TEST(Matrix4Test, IdentityIsSharedAndFlagged) {
  const Matrix4& id = Matrix4::identity();
  EXPECT_EQ(&id, &Matrix4::identity());
  EXPECT_TRUE(id.isIdentity());
  // i % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(id[i], i % 5 == 0 ? 1.0f : 0.0f);
}

TEST(Matrix4Test, IsIdentityTestsWithinTolerance) {
  // A deviation of about 1e-6 on the diagonal still counts as identity, while 2e-6 off the
  // diagonal does not.
  Matrix4 m = make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.000001f});
  EXPECT_TRUE(m.isIdentity());
  EXPECT_FALSE(make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 2e-6f, 0, 1}).isIdentity());
  // A flag once set answers without looking; writing an element clears it.
  Matrix4 flagged;
  // A default-built matrix counts as identity: once element 12 is put back to 0, isIdentity is
  // true again.
  flagged[12] = 5;
  EXPECT_FALSE(flagged.isIdentity());
  flagged[12] = 0;
  EXPECT_TRUE(flagged.isIdentity());
}

TEST(Matrix4Test, AssignmentCopiesTheElementsAndFlag) {
  Matrix4 a = transform(30, 2, 5, 6);
  Matrix4 b;
  b = a;
  expectNear(b, a, 0);
  EXPECT_FALSE(b.isIdentity());
  b = Matrix4::identity();
  EXPECT_TRUE(b.isIdentity());
  Matrix4& same = b;
  // Self-assignment keeps the flag.
  b = same;
  EXPECT_TRUE(b.isIdentity());
}

TEST(Matrix4Test, TransposedSwapsRowsAndColumnsAndKeepsTheFlag) {
  float elements[16];
  for (int i = 0; i < 16; ++i) elements[i] = static_cast<float>(i);
  const Matrix4 m = make(elements);
  Matrix4 out;
  m.getTransposed(out);
  const Matrix4 copy = m.getTransposed();
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(out[row * 4 + col], m[col * 4 + row]);
      EXPECT_EQ(copy[row * 4 + col], m[col * 4 + row]);
    }
  }
  Matrix4 self = m;
  // Transposing into itself must match transposing into a separate matrix, so no element may be
  // overwritten before it is read.
  self.getTransposed(self);
  expectNear(self, out, 0);
  Matrix4 fromIdentity = make(elements);
  // The target held 0..15, so this shows the identity's elements and its flag are both written.
  Matrix4::identity().getTransposed(fromIdentity);
  EXPECT_TRUE(fromIdentity.isIdentity());
}

TEST(Matrix4Test, InverseIsRefusedForANearSingularMatrix) {
  const float sentinel[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  // Determinants whose size is at most 1e-6, negative or zero, are refused, and out keeps every
  // sentinel 9. 2e-6 is accepted, and element 0 becomes 1 / 2e-6 = 500000.
  const float determinants[] = {1e-7f, 1e-6f, -1e-6f, 0.0f};
  for (float det : determinants) {
    Matrix4 out = make(sentinel);
    EXPECT_FALSE(make({det, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).getInverse(out)) << det;
    expectNear(out, make(sentinel), 0);
  }
  Matrix4 out = make(sentinel);
  EXPECT_TRUE(make({2e-6f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).getInverse(out));
  EXPECT_FLOAT_EQ(out[0], 500000.0f);
}

TEST(Matrix4Test, InverseUndoesTheTransform) {
  const Matrix4 m = make({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 10, -20, 3, 1});
  Matrix4 inv;
  ASSERT_TRUE(m.getInverse(inv));
  // The diagonal inverts to 0.5, 0.25 and 2. The translation is negated and scaled: -10 * 0.5 =
  // -5, 20 * 0.25 = 5, -3 * 2 = -6. These are compared exactly.
  expectNear(inv, make({0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -5, 5, -6, 1}), 0);
  EXPECT_FALSE(inv.isIdentity());

  const Matrix4 general = make({3, 1, 0, 2, -1, 2, 4, 0, 0, 5, 1, 1, 2, 0, -3, 6});
  ASSERT_TRUE(general.getInverse(inv));
  // Multiplying in both orders gives identity within 1e-5.
  expectNear(product(general, inv), Matrix4::identity(), 1e-5f);
  expectNear(product(inv, general), Matrix4::identity(), 1e-5f);

  Matrix4 fromIdentity = general;
  ASSERT_TRUE(Matrix4::identity().getInverse(fromIdentity));
  EXPECT_TRUE(fromIdentity.isIdentity());

  Matrix4 inPlace = general;
  // An inverse written into its own source must equal the inverse written into a separate matrix.
  ASSERT_TRUE(inPlace.getInverse(inPlace));
  expectNear(inPlace, inv, 0);
}

TEST(Matrix4Test, ScaleOfAPlainAndARotatedMatrix) {
  const Vector3d plain = make({-2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0.5f, 0, 7, 8, 9, 1}).getScale();
  // For the axis-aligned matrix the diagonal comes back as it is, sign included.
  EXPECT_EQ(plain, Vector3d(-2, 3, 0.5f));
  const Vector3d rotated = transform(30, 2, 0, 0).getScale();
  EXPECT_NEAR(rotated.x, 2.0f, 1e-6f);
  EXPECT_NEAR(rotated.y, 2.0f, 1e-6f);
  EXPECT_EQ(rotated.z, 2.0f);
  // With a scale of -2 under rotation, x still comes back as about 2, unlike the -2 kept in the
  // axis-aligned case.
  const Vector3d flipped = transform(30, -2, 0, 0).getScale();
  EXPECT_NEAR(flipped.x, 2.0f, 1e-6f);
}

TEST(Matrix4Test, TransformPointUsesRowVectors) {
  const Matrix4 m = make({2, 0, 0, 7, 0, 3, 0, 7, 0, 0, 4, 7, 10, 20, 30, 7});
  Vector3d p(1, 2, 3);
  m.transformPoint(p);
  // x = 1 * 2 + 10 = 12, y = 2 * 3 + 20 = 26, z = 3 * 4 + 30 = 42; the 7s are never divided
  // through.
  EXPECT_EQ(p, Vector3d(12, 26, 42));  // the fourth column plays no part

  Vector2d q(1, 2);
  m.transformPoint2d(q);
  EXPECT_EQ(q, Vector2d(12, 26));

  const Matrix4 turn = make({0, 1, 0, 0, -1, 0, 0, 0, 5, 5, 1, 0, 100, 200, 0, 1});
  Vector2d r(3, 4);
  // x = 3 * 0 + 4 * (-1) + 100 = 96 and y = 3 * 1 + 4 * 0 + 200 = 203; the 5s in row three are not
  // added.
  turn.transformPoint2d(r);  // the third row is ignored: z is 0
  EXPECT_EQ(r, Vector2d(96, 203));
}

TEST(Matrix4Test, OrthographicProjection) {
  // Elements are 2 / width and 2 / height, 1 / (far - near) = 1 / 20000, and a z offset of -near /
  // (far - near) = 10000 / 20000 = 0.5, all compared exactly.
  const Matrix4 m = Matrix4::makeOrthographic(1024, 768, -10000, 10000);
  const float expected[16] = {2.0f / 1024,  0, 0, 0, 0,    2.0f / 768, 0, 0, 0, 0,
                              1.0f / 20000, 0, 0, 0, 0.5f, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << i;
  EXPECT_FALSE(m.isIdentity());
}

}  // namespace
}  // namespace yvo
