/*
 * The property kind that wraps a nested CPropertyBag, held through a counted reference. It has no
 * text form, never blends and compares by bag identity. Cloning and XML work go through the bag
 * itself: the bag reads and writes the entries, while this class writes the surrounding element
 * that carries the entry name.
 */
#include "engine/foundation/CPropertyDataProperties.h"

#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CPropertyBag.h"

namespace yvo {

CPropertyDataProperties::CPropertyDataProperties() = default;

CPropertyDataProperties::CPropertyDataProperties(CPropertyBag* bag)
    : bag_(RefPointer<CPropertyBag>::retain(bag)) {}

CPropertyDataProperties::~CPropertyDataProperties() = default;

RefPointer<CPropertyDataProperties> CPropertyDataProperties::create(CPropertyBag* bag) {
  return RefPointer<CPropertyDataProperties>::adopt(new CPropertyDataProperties(bag));
}

void CPropertyDataProperties::setValue(CPropertyBag* bag) {
  bag_ = RefPointer<CPropertyBag>::retain(bag);
}

const WString& CPropertyDataProperties::getTypeName() const {
  static const WString name(u"properties");
  return name;
}

const WString& CPropertyDataProperties::getClassName() const {
  static const WString name(u"CPropertyDataProperties");
  return name;
}

PropertyPointer CPropertyDataProperties::clone() const {
  auto copy = RefPointer<CPropertyDataProperties>::adopt(new CPropertyDataProperties());
  // The copy gets its own bag through CPropertyBag::clone, so edits to it do not reach this bag; a
  // value without a bag clones to one without a bag.
  if (bag_) copy->bag_ = bag_->clone();
  return copy;
}

WString CPropertyDataProperties::toWideString() const {
  return WString::emptyString();
}

String CPropertyDataProperties::toString() const {
  return String::emptyString();
}

void CPropertyDataProperties::fromString(const String&) {}

bool CPropertyDataProperties::equals(const CPropertyData& other) const {
  // Compares pointers: two distinct bags with equal entries are unequal.
  return sameKind(other) && static_cast<const CPropertyDataProperties&>(other).bag_ == bag_;
}

bool CPropertyDataProperties::interpolate(const CPropertyData&, CPropertyData&, float) const {
  // Always false, so a blend leaves out unchanged.
  return false;
}

void CPropertyDataProperties::readXml(IXmlStreamReader& reader) {
  // An existing bag is reused, and its readXml replaces the content it held.
  if (!bag_) bag_ = RefPointer<CPropertyBag>::adopt(new CPropertyBag(nullptr));
  // The name checked is "properties", the keyword this kind writes, not the bag's default
  // "Properties".
  bag_->readXml(&reader, true, getTypeName());
}

void CPropertyDataProperties::writeXml(IXmlStreamWriter& writer, const String& name) const {
  // A value without a bag writes nothing, not even its name, so the entry is missing when the file
  // is read again.
  if (!bag_) return;
  const WString wideName(name.c_str());
  writer.openTagWithPairs(getTypeName().c_str(), false, u"Name", wideName.c_str());
  writer.emitNewline();
  // The last argument, false, skips the bag's own wrapper element because this method has already
  // opened one; closeTag then ends it.
  bag_->writeXml(&writer, false, getTypeName(), false);
  writer.closeTag(getTypeName().c_str());
}

}  // namespace yvo
