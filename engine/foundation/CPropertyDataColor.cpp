/*
 * Two colour property kinds: a packed Color held as hex text and a four-float Colorf held as
 * semicolon-joined text. Both parse narrow and wide text themselves instead of going through the
 * base narrowing. Both blend only when target and out are of their own kind, writing into out and
 * leaving this value unchanged. Color hands the blend to Color::interpolate; Colorf blends each
 * channel linearly.
 */
#include "engine/foundation/CPropertyDataColor.h"

#include "engine/foundation/NumberText.h"

namespace yvo {

namespace {

// Fills the array in r, g, b, a order, the same order fromArray reads it back after parseFloat4.
void toArray(const Colorf& color, float values[4]) {
  values[0] = color.r;
  values[1] = color.g;
  values[2] = color.b;
  values[3] = color.a;
}

Colorf fromArray(const float values[4]) {
  return Colorf(values[0], values[1], values[2], values[3]);
}

}  // namespace

// ---- color

RefPointer<CPropertyDataColor> CPropertyDataColor::create(Color value) {
  return RefPointer<CPropertyDataColor>::adopt(new CPropertyDataColor(value));
}

const WString& CPropertyDataColor::getTypeName() const {
  static const WString name(u"color");
  return name;
}

const WString& CPropertyDataColor::getClassName() const {
  static const WString name(u"CPropertyDataColor");
  return name;
}

PropertyPointer CPropertyDataColor::clone() const {
  return create(value_);
}

WString CPropertyDataColor::toWideString() const {
  return toHexWString(value_.color);
}

String CPropertyDataColor::toString() const {
  return toHexString(value_.color);
}

void CPropertyDataColor::fromString(const String& text) {
  value_ = Color(parseHex(text.c_str()));
}

void CPropertyDataColor::fromWideString(const WString& text) {
  value_ = Color(parseHex(text.c_str()));
}

bool CPropertyDataColor::equals(const CPropertyData& other) const {
  // A colorf value never equals a color value, even with the same channels, because sameKind
  // compares type ids first.
  return sameKind(other) && static_cast<const CPropertyDataColor&>(other).value_ == value_;
}

bool CPropertyDataColor::interpolate(const CPropertyData& target, CPropertyData& out,
                                     float t) const {
  if (!sameKind(target, out)) return false;
  const Color end = static_cast<const CPropertyDataColor&>(target).value_;
  // The call is made on the end colour with the start as its argument; per the header the result
  // is the start at t = 0 and the target at t = 1.
  static_cast<CPropertyDataColor&>(out).value_ = end.interpolate(value_, t);
  return true;
}

// ---- colorf

RefPointer<CPropertyDataColorf> CPropertyDataColorf::create(const Colorf& value) {
  return RefPointer<CPropertyDataColorf>::adopt(new CPropertyDataColorf(value));
}

const WString& CPropertyDataColorf::getTypeName() const {
  static const WString name(u"colorf");
  return name;
}

const WString& CPropertyDataColorf::getClassName() const {
  static const WString name(u"CPropertyDataColorf");
  return name;
}

PropertyPointer CPropertyDataColorf::clone() const {
  return create(value_);
}

WString CPropertyDataColorf::toWideString() const {
  float values[4];
  toArray(value_, values);
  return float4ToWString(values);
}

String CPropertyDataColorf::toString() const {
  float values[4];
  toArray(value_, values);
  return float4ToString(values);
}

void CPropertyDataColorf::fromString(const String& text) {
  float values[4];
  parseFloat4(text.c_str(), values);
  value_ = fromArray(values);
}

void CPropertyDataColorf::fromWideString(const WString& text) {
  float values[4];
  parseFloat4(text.c_str(), values);
  value_ = fromArray(values);
}

bool CPropertyDataColorf::equals(const CPropertyData& other) const {
  if (!sameKind(other)) return false;
  const Colorf& o = static_cast<const CPropertyDataColorf&>(other).value_;
  // Each channel is compared exactly as a float, with no tolerance.
  return o.r == value_.r && o.g == value_.g && o.b == value_.b && o.a == value_.a;
}

bool CPropertyDataColorf::interpolate(const CPropertyData& target, CPropertyData& out,
                                      float t) const {
  if (!sameKind(target, out)) return false;
  const Colorf& end = static_cast<const CPropertyDataColorf&>(target).value_;
  // keep weighs the start: at t = 0.25, red from 0.2 to 1.0 gives 0.2 * 0.75 + 1.0 * 0.25 = 0.4. t
  // is not clamped, so a t outside 0 to 1 extrapolates.
  const float keep = 1.0f - t;
  static_cast<CPropertyDataColorf&>(out).value_ =
      Colorf(value_.r * keep + end.r * t, value_.g * keep + end.g * t, value_.b * keep + end.b * t,
             value_.a * keep + end.a * t);
  return true;
}

}  // namespace yvo
