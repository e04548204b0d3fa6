/*
 * The int, bool and float property kinds. Each keeps one field, converts through the NumberText
 * helpers and blends only when target and out are of its own kind, writing the result into out.
 * Int and float override the eased blend to pass the start and the change to evaluateEasing. Bool
 * has only a step blend, and its return value reports whether out changed rather than mere
 * success.
 */
#include "engine/foundation/CPropertyDataNumeric.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NumberText.h"

namespace yvo {

// ---- int

RefPointer<CPropertyDataInt> CPropertyDataInt::create(int32_t value) {
  return RefPointer<CPropertyDataInt>::adopt(new CPropertyDataInt(value));
}

const WString& CPropertyDataInt::getTypeName() const {
  static const WString name(u"int");
  return name;
}

const WString& CPropertyDataInt::getClassName() const {
  static const WString name(u"CPropertyDataInt");
  return name;
}

PropertyPointer CPropertyDataInt::clone() const {
  return create(value_);
}

WString CPropertyDataInt::toWideString() const {
  return toWString(value_);
}

String CPropertyDataInt::toString() const {
  return yvo::toString(value_);
}

void CPropertyDataInt::fromString(const String& text) {
  // parseIntProperty reads base-10 text with an optional sign, clamps it to 32 bits and gives 0
  // when there are no digits.
  value_ = parseIntProperty(text.c_str());
}

bool CPropertyDataInt::equals(const CPropertyData& other) const {
  return sameKind(other) && static_cast<const CPropertyDataInt&>(other).value_ == value_;
}

bool CPropertyDataInt::interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                                        EasingKind kind) const {
  if (!sameKind(target, out)) return false;
  const int32_t end = static_cast<const CPropertyDataInt&>(target).value_;
  // From INT32_MIN to INT32_MAX the change is 4294967295, which overflows int32 but fits in 64
  // bits; the float then holds it approximately.
  const float change = static_cast<float>(static_cast<int64_t>(end) - value_);
  // evaluateEasing takes the start and the change, not the end, with the kind passed as its
  // number.
  const float eased =
      evaluateEasing(static_cast<uint32_t>(kind), t, static_cast<float>(value_), change);
  // saturateToInt clamps an eased result that falls outside the 32-bit range.
  static_cast<CPropertyDataInt&>(out).value_ = saturateToInt(eased);
  return true;
}

bool CPropertyDataInt::interpolate(const CPropertyData& target, CPropertyData& out, float t) const {
  if (!sameKind(target, out)) return false;
  const int32_t end = static_cast<const CPropertyDataInt&>(target).value_;
  // The difference of two 32-bit values needs 33 bits; the sum is clamped back to 32.
  const float change = static_cast<float>(static_cast<int64_t>(end) - value_);
  // Truncation goes toward zero: 0 -> 10 at 0.55 gives 5.5, so step 5; 10 -> 0 at 0.55 gives -5.5,
  // so step -5 and a result of 5.
  const double step = std::trunc(static_cast<double>(change * t));
  // The sum is formed in double, so it cannot overflow int32 before the clamp.
  static_cast<CPropertyDataInt&>(out).value_ = saturateToInt(value_ + step);
  return true;
}

// ---- bool

RefPointer<CPropertyDataBool> CPropertyDataBool::create(bool value) {
  return RefPointer<CPropertyDataBool>::adopt(new CPropertyDataBool(value));
}

const WString& CPropertyDataBool::getTypeName() const {
  static const WString name(u"bool");
  return name;
}

const WString& CPropertyDataBool::getClassName() const {
  static const WString name(u"CPropertyDataBool");
  return name;
}

PropertyPointer CPropertyDataBool::clone() const {
  // getValue turns the stored byte back into a bool for create.
  return create(getValue());
}

WString CPropertyDataBool::toWideString() const {
  return WString(value_ ? u"true" : u"false");
}

String CPropertyDataBool::toString() const {
  return String(value_ ? "true" : "false");
}

void CPropertyDataBool::fromString(const String& text) {
  // The comparison is exact and case-sensitive: "True" or "1" read as false.
  value_ = text == "true" ? 1 : 0;
}

bool CPropertyDataBool::equals(const CPropertyData& other) const {
  return sameKind(other) && static_cast<const CPropertyDataBool&>(other).value_ == value_;
}

bool CPropertyDataBool::interpolate(const CPropertyData& target, CPropertyData& out,
                                    float t) const {
  if (!sameKind(target, out)) return false;
  auto& result = static_cast<CPropertyDataBool&>(out);
  // Only t exactly 1.0 takes the target; t = 0.999 and any t above 1 keep the start.
  const uint8_t value = t == 1.0f ? static_cast<const CPropertyDataBool&>(target).value_ : value_;
  const bool changed = result.value_ != value;
  result.value_ = value;
  // False means either a kind mismatch or that out already held the result.
  return changed;
}

// ---- float

RefPointer<CPropertyDataFloat> CPropertyDataFloat::create(float value) {
  return RefPointer<CPropertyDataFloat>::adopt(new CPropertyDataFloat(value));
}

const WString& CPropertyDataFloat::getTypeName() const {
  static const WString name(u"float");
  return name;
}

const WString& CPropertyDataFloat::getClassName() const {
  static const WString name(u"CPropertyDataFloat");
  return name;
}

PropertyPointer CPropertyDataFloat::clone() const {
  return create(value_);
}

WString CPropertyDataFloat::toWideString() const {
  return toWString(value_);
}

String CPropertyDataFloat::toString() const {
  return yvo::toString(value_);
}

void CPropertyDataFloat::fromString(const String& text) {
  parseFloat(text.c_str(), &value_);
}

bool CPropertyDataFloat::equals(const CPropertyData& other) const {
  return sameKind(other) && static_cast<const CPropertyDataFloat&>(other).value_ == value_;
}

bool CPropertyDataFloat::interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                                          EasingKind kind) const {
  if (!sameKind(target, out)) return false;
  // The change is measured from the start: 2.0 -> 5.0 gives 3.0, and evaluateEasing receives start
  // 2.0 and change 3.0.
  const float change = static_cast<const CPropertyDataFloat&>(target).value_ - value_;
  static_cast<CPropertyDataFloat&>(out).value_ =
      evaluateEasing(static_cast<uint32_t>(kind), t, value_, change);
  return true;
}

bool CPropertyDataFloat::interpolate(const CPropertyData& target, CPropertyData& out,
                                     float t) const {
  if (!sameKind(target, out)) return false;
  const float change = static_cast<const CPropertyDataFloat&>(target).value_ - value_;
  // The blend is linear and unclamped: 2.0 -> 5.0 at t = 0.5 gives 3.5, and at t = 2 gives 8.0.
  static_cast<CPropertyDataFloat&>(out).value_ = value_ + change * t;
  return true;
}

}  // namespace yvo
