/*
 * Gives text values (narrow, wide and a list of wide texts) the property interface: type names,
 * cloning, text conversion, comparison and a step-style blend. Narrow and wide forms convert
 * through c_str, so either direction stops at the first zero unit. No text kind blends gradually:
 * interpolate copies the target into out only at t >= 1 and otherwise reports no change. The list
 * kind has no text form and is stored instead through readXml and writeXml, which mirror each
 * other.
 */
#include "engine/foundation/CPropertyDataString.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/NameRegistry.h"

namespace yvo {

// ---- string

RefPointer<CPropertyDataString> CPropertyDataString::create(const String& value) {
  return RefPointer<CPropertyDataString>::adopt(new CPropertyDataString(value));
}

RefPointer<CPropertyDataString> CPropertyDataString::create(int32_t nameId) {
  // Only the registry's text is kept, not the id, so clone and equals see a plain string.
  return create(NameRegistry::getName(nameId));
}

const WString& CPropertyDataString::getTypeName() const {
  static const WString name(u"string");
  return name;
}

const WString& CPropertyDataString::getClassName() const {
  static const WString name(u"CPropertyDataString");
  return name;
}

PropertyPointer CPropertyDataString::clone() const {
  return create(value_);
}

WString CPropertyDataString::toWideString() const {
  // Widened through c_str, so the wide form ends at the first zero byte.
  return WString(value_.c_str());
}

String CPropertyDataString::toString() const {
  return value_;
}

void CPropertyDataString::fromString(const String& text) {
  // Up to the first zero: a wide unit narrowed to zero would otherwise hide the rest of the
  // text from the wide form and the file while it still counted in comparisons.
  value_ = String(text.c_str());
}

bool CPropertyDataString::equals(const CPropertyData& other) const {
  return sameKind(other) && static_cast<const CPropertyDataString&>(other).value_ == value_;
}

bool CPropertyDataString::interpolate(const CPropertyData& target, CPropertyData& out,
                                      float t) const {
  // Example: t = 0.5 returns false with out untouched, while t = 1 copies the target's text. A NaN
  // t also fails the test.
  if (!sameKind(target, out) || !(t >= 1.0f)) return false;
  static_cast<CPropertyDataString&>(out).value_ =
      static_cast<const CPropertyDataString&>(target).value_;
  return true;
}

// ---- stringw

RefPointer<CPropertyDataStringW> CPropertyDataStringW::create(const WString& value) {
  return RefPointer<CPropertyDataStringW>::adopt(new CPropertyDataStringW(value));
}

const WString& CPropertyDataStringW::getTypeName() const {
  static const WString name(u"stringw");
  return name;
}

const WString& CPropertyDataStringW::getClassName() const {
  static const WString name(u"CPropertyDataStringW");
  return name;
}

PropertyPointer CPropertyDataStringW::clone() const {
  return create(value_);
}

WString CPropertyDataStringW::toWideString() const {
  return value_;
}

String CPropertyDataStringW::toString() const {
  return String(value_.c_str());
}

void CPropertyDataStringW::fromString(const String& text) {
  // Narrow text is widened through c_str and stops at its first zero.
  value_ = WString(text.c_str());
}

void CPropertyDataStringW::fromWideString(const WString& text) {
  value_ = text;
}

bool CPropertyDataStringW::equals(const CPropertyData& other) const {
  return sameKind(other) && static_cast<const CPropertyDataStringW&>(other).value_ == value_;
}

bool CPropertyDataStringW::interpolate(const CPropertyData& target, CPropertyData& out,
                                       float t) const {
  // Same switch as the narrow kind: nothing below 1, and a full copy of the target from 1 on.
  if (!sameKind(target, out) || !(t >= 1.0f)) return false;
  static_cast<CPropertyDataStringW&>(out).value_ =
      static_cast<const CPropertyDataStringW&>(target).value_;
  return true;
}

// ---- stringwArray

RefPointer<CPropertyDataStringWArray> CPropertyDataStringWArray::create(
    const Array<WString>& value) {
  return RefPointer<CPropertyDataStringWArray>::adopt(new CPropertyDataStringWArray(value));
}

const WString& CPropertyDataStringWArray::getTypeName() const {
  static const WString name(u"stringwArray");
  return name;
}

const WString& CPropertyDataStringWArray::getClassName() const {
  static const WString name(u"CPropertyDataStringWArray");
  return name;
}

PropertyPointer CPropertyDataStringWArray::clone() const {
  return create(value_);
}

WString CPropertyDataStringWArray::toWideString() const {
  return WString::emptyString();
}

String CPropertyDataStringWArray::toString() const {
  return String::emptyString();
}

void CPropertyDataStringWArray::fromString(const String&) {}

bool CPropertyDataStringWArray::equals(const CPropertyData& other) const {
  if (!sameKind(other)) return false;
  const Array<WString>& o = static_cast<const CPropertyDataStringWArray&>(other).value_;
  // Lists of different lengths differ. Otherwise order matters, so the same texts in another order
  // compare unequal.
  if (o.size() != value_.size()) return false;
  for (uint32_t i = 0; i < o.size(); ++i) {
    if (o[i] != value_[i]) return false;
  }
  return true;
}

bool CPropertyDataStringWArray::interpolate(const CPropertyData& target, CPropertyData& out,
                                            float t) const {
  // The whole list is replaced at t >= 1, never merged entry by entry.
  if (!sameKind(target, out) || !(t >= 1.0f)) return false;
  static_cast<CPropertyDataStringWArray&>(out).value_ =
      static_cast<const CPropertyDataStringWArray&>(target).value_;
  return true;
}

void CPropertyDataStringWArray::readXml(IXmlStreamReader& reader) {
  value_.clear();
  // A self-closing element holds no texts, so the cleared list is the result.
  if (reader.isSelfClosing()) return;
  while (reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    // The first attribute is taken by position, not by name. writeXml writes Value as the only
    // attribute, so the two agree.
    if (kind == XmlNodeKind::Element && reader.tagName() == u"stringw") {
      value_.append(reader.attributeTextAt(0));
    } else if (kind == XmlNodeKind::ElementEnd && reader.tagName() == u"stringwArray") {
      return;
    }
  }
}

void CPropertyDataStringWArray::writeXml(IXmlStreamWriter& writer, const String& name) const {
  const WString wideName(name.c_str());
  // Opened as a container with the property name, so the texts can follow as children.
  writer.openTagWithPairs(getTypeName().c_str(), false, u"Name", wideName.c_str());
  writer.emitNewline();
  for (const WString& text : value_) {
    // Each text becomes a self-closing child carrying it as its only attribute, which readXml
    // reads back by position.
    writer.openTagWithPairs(u"stringw", true, u"Value", text.c_str());
    writer.emitNewline();
  }
  writer.closeTag(getTypeName().c_str());
}

}  // namespace yvo
