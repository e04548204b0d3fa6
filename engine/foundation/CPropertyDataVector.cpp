/*
 * Gives the numeric compound values (two- and three-component vectors and a four-float rect) the
 * property interface. Text goes through the NumberText helpers in both directions. interpolate
 * blends each component on its own along a straight line from the start value to the target's. The
 * vector kinds also accept an easing kind: they look up a curve and apply it per component,
 * passing the start and the change to the target. Every blend writes only out and leaves this
 * value and the target as they are.
 */
#include "engine/foundation/CPropertyDataVector.h"

#include "engine/foundation/NumberText.h"

namespace yvo {

namespace {

// There is no clamping. From 2 to 10, t = 0.25 gives 4, t = 1.5 gives 14 and t = -0.5 gives -2.
float lerp(float start, float end, float t) {
  return start + (end - start) * t;
}

}  // namespace

// ---- vector2d

RefPointer<CPropertyDataVector2d> CPropertyDataVector2d::create(const Vector2d& value) {
  return RefPointer<CPropertyDataVector2d>::adopt(new CPropertyDataVector2d(value));
}

const WString& CPropertyDataVector2d::getTypeName() const {
  static const WString name(u"vector2d");
  return name;
}

const WString& CPropertyDataVector2d::getClassName() const {
  static const WString name(u"CPropertyDataVector2d");
  return name;
}

PropertyPointer CPropertyDataVector2d::clone() const {
  return create(value_);
}

WString CPropertyDataVector2d::toWideString() const {
  return toWString(value_);
}

String CPropertyDataVector2d::toString() const {
  return yvo::toString(value_);
}

void CPropertyDataVector2d::fromString(const String& text) {
  value_ = parseVector2d(text.c_str());
}

void CPropertyDataVector2d::fromWideString(const WString& text) {
  value_ = parseVector2d(text.c_str());
}

bool CPropertyDataVector2d::equals(const CPropertyData& other) const {
  // Exact comparison, unlike vector3d's tolerance, so values that differ only by rounding count as
  // different.
  return sameKind(other) && static_cast<const CPropertyDataVector2d&>(other).value_ == value_;
}

bool CPropertyDataVector2d::interpolateEased(const CPropertyData& target, CPropertyData& out,
                                             float t, EasingKind kind) const {
  if (!sameKind(target, out)) return false;
  const EasingFunction curve = getEasingFunction(static_cast<uint32_t>(kind));
  if (!curve) return false;
  const Vector2d& end = static_cast<const CPropertyDataVector2d&>(target).value_;
  static_cast<CPropertyDataVector2d&>(out).value_ =
      Vector2d(curve(t, value_.x, end.x - value_.x), curve(t, value_.y, end.y - value_.y));
  return true;
}

bool CPropertyDataVector2d::interpolate(const CPropertyData& target, CPropertyData& out,
                                        float t) const {
  if (!sameKind(target, out)) return false;
  const Vector2d& end = static_cast<const CPropertyDataVector2d&>(target).value_;
  // The new vector is built completely before the assignment, so out may be this value or the
  // target.
  static_cast<CPropertyDataVector2d&>(out).value_ =
      Vector2d(lerp(value_.x, end.x, t), lerp(value_.y, end.y, t));
  return true;
}

// ---- vector3d

RefPointer<CPropertyDataVector3d> CPropertyDataVector3d::create(const Vector3d& value) {
  return RefPointer<CPropertyDataVector3d>::adopt(new CPropertyDataVector3d(value));
}

const WString& CPropertyDataVector3d::getTypeName() const {
  static const WString name(u"vector3d");
  return name;
}

const WString& CPropertyDataVector3d::getClassName() const {
  static const WString name(u"CPropertyDataVector3d");
  return name;
}

PropertyPointer CPropertyDataVector3d::clone() const {
  return create(value_);
}

WString CPropertyDataVector3d::toWideString() const {
  return toWString(value_);
}

String CPropertyDataVector3d::toString() const {
  return yvo::toString(value_);
}

void CPropertyDataVector3d::fromString(const String& text) {
  value_ = parseVector3d(text.c_str());
}

void CPropertyDataVector3d::fromWideString(const WString& text) {
  value_ = parseVector3d(text.c_str());
}

bool CPropertyDataVector3d::equals(const CPropertyData& other) const {
  return sameKind(other) &&
         value_.equals(static_cast<const CPropertyDataVector3d&>(other).value_, 1e-6f);
}

bool CPropertyDataVector3d::interpolateEased(const CPropertyData& target, CPropertyData& out,
                                             float t, EasingKind kind) const {
  if (!sameKind(target, out)) return false;
  const EasingFunction curve = getEasingFunction(static_cast<uint32_t>(kind));
  if (!curve) return false;
  const Vector3d& end = static_cast<const CPropertyDataVector3d&>(target).value_;
  // Same pattern as vector2d, over three components, assigned only after all three are computed.
  static_cast<CPropertyDataVector3d&>(out).value_ =
      Vector3d(curve(t, value_.x, end.x - value_.x), curve(t, value_.y, end.y - value_.y),
               curve(t, value_.z, end.z - value_.z));
  return true;
}

bool CPropertyDataVector3d::interpolate(const CPropertyData& target, CPropertyData& out,
                                        float t) const {
  if (!sameKind(target, out)) return false;
  const Vector3d& end = static_cast<const CPropertyDataVector3d&>(target).value_;
  // Each component is lerped separately; t is not clamped, so values outside 0 to 1 extrapolate.
  static_cast<CPropertyDataVector3d&>(out).value_ =
      Vector3d(lerp(value_.x, end.x, t), lerp(value_.y, end.y, t), lerp(value_.z, end.z, t));
  return true;
}

// ---- rect

RefPointer<CPropertyDataRect> CPropertyDataRect::create(float a, float b, float c, float d) {
  return RefPointer<CPropertyDataRect>::adopt(new CPropertyDataRect(a, b, c, d));
}

void CPropertyDataRect::setValues(float a, float b, float c, float d) {
  values_[0] = a;
  values_[1] = b;
  values_[2] = c;
  values_[3] = d;
}

const WString& CPropertyDataRect::getTypeName() const {
  static const WString name(u"rect");
  return name;
}

const WString& CPropertyDataRect::getClassName() const {
  static const WString name(u"CPropertyDataRect");
  return name;
}

PropertyPointer CPropertyDataRect::clone() const {
  return create(values_[0], values_[1], values_[2], values_[3]);
}

WString CPropertyDataRect::toWideString() const {
  return float4ToWString(values_);
}

String CPropertyDataRect::toString() const {
  return float4ToString(values_);
}

void CPropertyDataRect::fromString(const String& text) {
  // parseFloat4 writes into values_ in place, in the order toString writes them.
  parseFloat4(text.c_str(), values_);
}

void CPropertyDataRect::fromWideString(const WString& text) {
  parseFloat4(text.c_str(), values_);
}

bool CPropertyDataRect::equals(const CPropertyData& other) const {
  if (!sameKind(other)) return false;
  const float* o = static_cast<const CPropertyDataRect&>(other).values_;
  for (int i = 0; i < 4; ++i) {
    // Exact per component, like vector2d.
    if (o[i] != values_[i]) return false;
  }
  return true;
}

bool CPropertyDataRect::interpolate(const CPropertyData& target, CPropertyData& out,
                                    float t) const {
  if (!sameKind(target, out)) return false;
  const float* end = static_cast<const CPropertyDataRect&>(target).values_;
  float* result = static_cast<CPropertyDataRect&>(out).values_;
  // For each index, end[i] is read before result[i] is written, so out may alias this value or the
  // target.
  for (int i = 0; i < 4; ++i) result[i] = lerp(values_[i], end[i], t);
  return true;
}

}  // namespace yvo
