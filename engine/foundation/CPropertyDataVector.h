/*
 * Declares the vector2d, vector3d and rect property kinds. Each stores its numbers by value and
 * exposes them through getValue or getValues with a matching setter; the CPropertyData overrides
 * are defined in the source file.
 */
#pragma once

#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"

namespace yvo {

// "vector2d": two floats, written joined by ";".
class CPropertyDataVector2d : public CPropertyData {
  YVO_TYPE(CPropertyData, 6)

 public:
  explicit CPropertyDataVector2d(const Vector2d& value = Vector2d()) : value_(value) {}
  static RefPointer<CPropertyDataVector2d> create(const Vector2d& value);

  const Vector2d& getValue() const { return value_; }
  void setValue(const Vector2d& value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  void fromWideString(const WString& text) override;
  // Exact per component, with no tolerance.
  bool equals(const CPropertyData& other) const override;
  // False, out untouched, for a kind that names no curve.
  bool interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                        EasingKind kind) const override;
  // Linear per component with no clamp, so a t outside 0 to 1 extrapolates.
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  Vector2d value_;
};

// "vector3d": three floats; equal within 1e-6 per component.
class CPropertyDataVector3d : public CPropertyData {
  YVO_TYPE(CPropertyData, 7)

 public:
  explicit CPropertyDataVector3d(const Vector3d& value = Vector3d()) : value_(value) {}
  static RefPointer<CPropertyDataVector3d> create(const Vector3d& value);

  const Vector3d& getValue() const { return value_; }
  void setValue(const Vector3d& value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  void fromWideString(const WString& text) override;
  // Tolerant compare, unlike vector2d's exact one.
  bool equals(const CPropertyData& other) const override;
  bool interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                        EasingKind kind) const override;
  // Linear per component with no clamp, like vector2d.
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  Vector3d value_;
};

// "rect": four floats kept, written and read in their order.
class CPropertyDataRect : public CPropertyData {
  YVO_TYPE(CPropertyData, 8)

 public:
  CPropertyDataRect() = default;
  // The four floats are kept in the given order as values_[0] to values_[3].
  CPropertyDataRect(float a, float b, float c, float d) : values_{a, b, c, d} {}
  static RefPointer<CPropertyDataRect> create(float a, float b, float c, float d);

  // Points at the four stored floats; the pointer is valid as long as this value and sees later
  // setValues or fromString changes.
  const float* getValues() const { return values_; }
  void setValues(float a, float b, float c, float d);

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  void fromWideString(const WString& text) override;
  bool equals(const CPropertyData& other) const override;
  // Lerps each of the four floats, unclamped.
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  // A default rect reads as four zeros.
  float values_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace yvo
