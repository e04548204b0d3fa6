#pragma once

#include <cstdint>

#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"

namespace yvo {

// 4x4 float matrix stored row by row, points as row vectors: elements 12 to 14 hold
// the translation. A flag caches "known to be the identity"; writing through the
// non-const element access clears it.
class Matrix4 {
 public:
  // The identity.
  Matrix4();
  // Sixteen elements row by row; nothing is known about them.
  explicit Matrix4(const float (&elements)[16]);

  // The shared identity, built on first use.
  static const Matrix4& identity();

  // Orthographic projection: x scaled by 2 / width, y by 2 / height, z mapped by
  // 1 / (far - near) with the offset near / (near - far).
  static Matrix4 makeOrthographic(float width, float height, float zNear, float zFar);

  Matrix4(const Matrix4& other) = default;
  Matrix4& operator=(const Matrix4& other);

  float& operator[](int index) {
    identityKnown_ = false;
    return m_[index];
  }
  float operator[](int index) const { return m_[index]; }
  const float* data() const { return m_; }

  Matrix4 getTransposed() const;
  void getTransposed(Matrix4& out) const;

  // The inverse by cofactors into out. False, with out untouched, when |det| <= 1e-6.
  bool getInverse(Matrix4& out) const;

  // The scale of the upper 3x3 part: the diagonal itself (signs kept) when there is no
  // rotation or shear, else the lengths of the first three rows.
  Vector3d getScale() const;

  // True when flagged, or when every element is within 1e-6 of the identity's (which
  // then sets the flag).
  bool isIdentity() const;

  // The point times the matrix; the fourth column is ignored (no division).
  void transformPoint(Vector3d& point) const;
  // The same for (x, y, 0), keeping x and y.
  void transformPoint2d(Vector2d& point) const;

 private:
  float m_[16];
  mutable bool identityKnown_;
};

}  // namespace yvo
