/*
 * Default behaviour shared by the value kinds, plus free readers that accept a null value. The
 * base text, XML and eased-blend methods fall back on each kind's own fromString, toWideString,
 * getTypeName and interpolate, so a kind that overrides only those still reads and writes a
 * "Value" attribute. The free readers use kind_cast and give zero, false, empty text or a default
 * vector when the value is null or of another kind.
 */
#include "engine/foundation/CPropertyData.h"

#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/NameRegistry.h"

namespace yvo {

void CPropertyData::fromWideString(const WString& text) {
  // Narrows by building a String from the wide characters; the colour kinds override this and
  // parse the wide text directly.
  fromString(String(text.c_str()));
}

bool CPropertyData::interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                                     EasingKind) const {
  // The easing kind is dropped here, so the blend is linear; the int and float kinds override this
  // to use the curve.
  return interpolate(target, out, t);
}

void CPropertyData::prepareInterpolation(const CPropertyData&) {}

void CPropertyData::readXml(IXmlStreamReader& reader) {
  fromWideString(reader.attributeText(u"Value"));
}

void CPropertyData::writeXml(IXmlStreamWriter& writer, const String& name) const {
  const WString wideName(name.c_str());
  const WString text = toWideString();
  // Passing true makes the element self-closing, with the keyword as its name and the entry name
  // and text as attributes.
  writer.openTagWithPairs(getTypeName().c_str(), true, u"Name", wideName.c_str(), u"Value",
                          text.c_str());
}

PropertyPointer clonePropertyValue(const CPropertyData* value) {
  return value ? value->clone() : PropertyPointer();
}

String getPropertyText(const CPropertyData* value) {
  return value ? value->toString() : String::emptyString();
}

WString getPropertyWideText(const CPropertyData* value) {
  return value ? value->toWideString() : WString::emptyString();
}

int32_t getPropertyNameId(const CPropertyData* value) {
  // The id comes from the value's text, so values of different kinds with the same text get the
  // same id.
  return NameRegistry::intern(getPropertyText(value));
}

Vector3d getPropertyVector3d(const CPropertyData* value) {
  const auto* vector = kind_cast<CPropertyDataVector3d>(value);
  return vector ? vector->getValue() : Vector3d();
}

bool getPropertyBool(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataBool>(value);
  // The && makes a null or other-kind value read as false without calling getValue.
  return data && data->getValue();
}

int32_t getPropertyInt(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataInt>(value);
  return data ? data->getValue() : 0;
}

float getPropertyFloat(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataFloat>(value);
  return data ? data->getValue() : 0.0f;
}

Vector2d getPropertyVector2d(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataVector2d>(value);
  return data ? data->getValue() : Vector2d();
}

Array<WString> getPropertyStringWArray(const CPropertyData* value) {
  const auto* array = kind_cast<CPropertyDataStringWArray>(value);
  return array ? array->getValue() : Array<WString>();
}

}  // namespace yvo
