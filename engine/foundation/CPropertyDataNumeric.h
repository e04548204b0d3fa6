/*
 * Declares the int, bool and float property kinds with type ids 1, 2 and 3, the ids that sameKind
 * compares before two values are equated or blended. Each kind wraps a single field with plain get
 * and set accessors and a static create that returns a counted pointer, which clone goes through.
 * Int and float also override the eased blend; bool keeps the base one, which ignores the curve.
 */
#pragma once

#include <cstdint>

#include "engine/foundation/CPropertyData.h"

namespace yvo {

// "int": a signed 32-bit integer.
class CPropertyDataInt : public CPropertyData {
  // Id 1 is what sameKind and kind_cast match on, so it has to differ from the ids of the other
  // kinds.
  YVO_TYPE(CPropertyData, 1)

 public:
  explicit CPropertyDataInt(int32_t value = 0) : value_(value) {}
  static RefPointer<CPropertyDataInt> create(int32_t value);

  int32_t getValue() const { return value_; }
  void setValue(int32_t value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  // Base-10 with optional sign; clamped to 32 bits, 0 without digits.
  void fromString(const String& text) override;
  bool equals(const CPropertyData& other) const override;
  bool interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                        EasingKind kind) const override;
  // Truncates the step toward zero: 0 -> 10 at 0.55 gives 5.
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  // Any int32 value; both blends clamp their results back into this range.
  int32_t value_;
};

// "bool": false or true, written as "false" and "true".
class CPropertyDataBool : public CPropertyData {
  YVO_TYPE(CPropertyData, 2)

 public:
  // The flag is stored as 0 or 1, so equals and the bool blend can compare bytes directly.
  explicit CPropertyDataBool(bool value = false) : value_(value ? 1 : 0) {}
  static RefPointer<CPropertyDataBool> create(bool value);

  bool getValue() const { return value_ != 0; }
  void setValue(bool value) { value_ = value ? 1 : 0; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  // True only for exactly "true".
  void fromString(const String& text) override;
  bool equals(const CPropertyData& other) const override;
  // The target only at t == 1 exactly; true when out changed.
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  // The byte holds only 0 or 1, as set by the constructor, setValue and fromString; interpolate
  // copies it between values as is.
  uint8_t value_;
};

// "float", written with six decimals.
class CPropertyDataFloat : public CPropertyData {
  YVO_TYPE(CPropertyData, 3)

 public:
  explicit CPropertyDataFloat(float value = 0.0f) : value_(value) {}
  static RefPointer<CPropertyDataFloat> create(float value);

  float getValue() const { return value_; }
  void setValue(float value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  bool equals(const CPropertyData& other) const override;
  bool interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                        EasingKind kind) const override;
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  // equals compares this field exactly, with no tolerance.
  float value_;
};

}  // namespace yvo
