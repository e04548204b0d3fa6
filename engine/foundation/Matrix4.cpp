/*
 * Implements the 4x4 row-major float matrix: construction, orthographic projection, transposition,
 * inversion by cofactors, extraction of scale, identity testing, and transforming points as row
 * vectors. The identityKnown_ flag is copied by assignment, transposition and inversion, and
 * isIdentity sets it after a full check so that later calls return at once. Every comparison with
 * zero or with the identity uses the same absolute tolerance of 1e-6.
 */
#include "engine/foundation/Matrix4.h"

#include <cmath>

namespace yvo {

namespace {

constexpr float kTolerance = 1e-6f;

bool nearZero(float value) {
  return std::fabs(value) <= kTolerance;
}

}  // namespace

Matrix4::Matrix4() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, identityKnown_(true) {}

Matrix4::Matrix4(const float (&elements)[16]) : identityKnown_(false) {
  for (int i = 0; i < 16; ++i) m_[i] = elements[i];
}

const Matrix4& Matrix4::identity() {
  static const Matrix4 kIdentity;
  return kIdentity;
}

// Example: with near 1 and far 11, z is scaled by 0.1 and offset by -0.1, so z = 1 maps to 0 and z
// = 11 maps to 1.
Matrix4 Matrix4::makeOrthographic(float width, float height, float zNear, float zFar) {
  const float elements[16] = {2.0f / width,
                              0,
                              0,
                              0,
                              0,
                              2.0f / height,
                              0,
                              0,
                              0,
                              0,
                              1.0f / (zFar - zNear),
                              0,
                              0,
                              0,
                              zNear / (zNear - zFar),
                              1.0f};
  return Matrix4(elements);
}

Matrix4& Matrix4::operator=(const Matrix4& other) {
  // Without this check a self-assignment would still give the same result; the check only skips
  // the copy.
  if (&other == this) return *this;
  for (int i = 0; i < 16; ++i) m_[i] = other.m_[i];
  identityKnown_ = other.identityKnown_;
  return *this;
}

Matrix4 Matrix4::getTransposed() const {
  // result starts as the identity, but the call below overwrites all sixteen elements and the
  // flag.
  Matrix4 result;
  getTransposed(result);
  return result;
}

void Matrix4::getTransposed(Matrix4& out) const {
  // Transposing in place would overwrite elements before they are read (m_[1] replaced by m_[4]
  // before m_[4] is read back), so the transpose is taken from a copy.
  if (&out == this) {
    Matrix4 copy(*this);
    copy.getTransposed(out);
    return;
  }
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) out.m_[row * 4 + column] = m_[column * 4 + row];
  }
  out.identityKnown_ = identityKnown_;
}

bool Matrix4::getInverse(Matrix4& out) const {
  const float* m = m_;
  // 2x2 minors of the lower two rows and of the upper two rows.
  const float s0 = m[0] * m[5] - m[4] * m[1];
  const float s1 = m[0] * m[6] - m[4] * m[2];
  const float s2 = m[0] * m[7] - m[4] * m[3];
  const float s3 = m[1] * m[6] - m[5] * m[2];
  const float s4 = m[1] * m[7] - m[5] * m[3];
  const float s5 = m[2] * m[7] - m[6] * m[3];
  const float c5 = m[10] * m[15] - m[14] * m[11];
  const float c4 = m[9] * m[15] - m[13] * m[11];
  const float c3 = m[9] * m[14] - m[13] * m[10];
  const float c2 = m[8] * m[15] - m[12] * m[11];
  const float c1 = m[8] * m[14] - m[12] * m[10];
  const float c0 = m[8] * m[13] - m[12] * m[9];

  // Expands the determinant over pairs of 2x2 minors. For the identity only s0 and c5 are nonzero,
  // both 1, so the determinant is 1.
  const float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // The tolerance is absolute, so a uniform scale of 0.005 in x, y and z (determinant 1.25e-7) is
  // also refused.
  if (std::fabs(determinant) <= kTolerance) return false;
  const float inverse = 1.0f / determinant;

  // Adjugate (transposed cofactors) times the reciprocal of the determinant.
  const float adjugate[16] = {
      m[5] * c5 - m[6] * c4 + m[7] * c3,     -m[1] * c5 + m[2] * c4 - m[3] * c3,
      m[13] * s5 - m[14] * s4 + m[15] * s3,  -m[9] * s5 + m[10] * s4 - m[11] * s3,
      -m[4] * c5 + m[6] * c2 - m[7] * c1,    m[0] * c5 - m[2] * c2 + m[3] * c1,
      -m[12] * s5 + m[14] * s2 - m[15] * s1, m[8] * s5 - m[10] * s2 + m[11] * s1,
      m[4] * c4 - m[5] * c2 + m[7] * c0,     -m[0] * c4 + m[1] * c2 - m[3] * c0,
      m[12] * s4 - m[13] * s2 + m[15] * s0,  -m[8] * s4 + m[9] * s2 - m[11] * s0,
      -m[4] * c3 + m[5] * c1 - m[6] * c0,    m[0] * c3 - m[1] * c1 + m[2] * c0,
      -m[12] * s3 + m[13] * s1 - m[14] * s0, m[8] * s3 - m[9] * s1 + m[10] * s0,
  };
  // The adjugate is built completely from m before any element of out is written, so out may be
  // this matrix itself.
  for (int i = 0; i < 16; ++i) out.m_[i] = adjugate[i] * inverse;
  out.identityKnown_ = identityKnown_;
  return true;
}

Vector3d Matrix4::getScale() const {
  const float* m = m_;
  // Example: diag(2, 3, -1) gives (2, 3, -1) here; once any off-diagonal element passes the
  // tolerance, the row lengths below are never negative and a mirror's sign is lost.
  if (nearZero(m[1]) && nearZero(m[2]) && nearZero(m[4]) && nearZero(m[6]) && nearZero(m[8]) &&
      nearZero(m[9])) {
    return Vector3d(m[0], m[5], m[10]);
  }
  return Vector3d(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]),
                  std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]),
                  std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10]));
}

bool Matrix4::isIdentity() const {
  // The flag is set by the default constructor, copies, transposition, inversion and earlier
  // checks; the non-const operator[] clears it.
  if (identityKnown_) return true;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const float expected = row == column ? 1.0f : 0.0f;
      if (std::fabs(m_[row * 4 + column] - expected) > kTolerance) return false;
    }
  }
  // identityKnown_ is mutable, so a const check can record its result for later calls.
  identityKnown_ = true;
  return true;
}

void Matrix4::transformPoint(Vector3d& point) const {
  const float x = point.x;
  const float y = point.y;
  const float z = point.z;
  // Row vector times matrix: column j of the result sums x, y and z times rows 0 to 2, then adds
  // row 3.
  point.x = m_[0] * x + m_[4] * y + m_[8] * z + m_[12];
  point.y = m_[1] * x + m_[5] * y + m_[9] * z + m_[13];
  point.z = m_[2] * x + m_[6] * y + m_[10] * z + m_[14];
}

void Matrix4::transformPoint2d(Vector2d& point) const {
  const float x = point.x;
  const float y = point.y;
  // The same as transformPoint with z = 0, so rows 2 and column 2 take no part.
  point.x = x * m_[0] + y * m_[4] + m_[12];
  point.y = x * m_[1] + y * m_[5] + m_[13];
}

}  // namespace yvo
