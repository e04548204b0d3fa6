#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Easing.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/foundation/TypeId.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"

namespace yvo {

class IXmlStreamReader;
class IXmlStreamWriter;

// A typed, shared value that knows its keyword, its text and XML forms and how to blend
// towards another value of its kind. Bags, key frames and property tables handle values
// through this interface without knowing their kind. Kinds answer isKindOf only for their
// own id and 0. Operations that take another value do nothing (false) when it is of
// another kind.
class CPropertyData : public RefCounted {
  YVO_TYPE_ROOT(0)

 public:
  // The keyword, also the name of the value's XML element.
  virtual const WString& getTypeName() const = 0;
  virtual const WString& getClassName() const = 0;
  // A new value of the same kind and content.
  virtual RefPointer<CPropertyData> clone() const = 0;

  virtual WString toWideString() const = 0;
  virtual String toString() const = 0;
  virtual void fromString(const String& text) = 0;
  // Narrows the text and reads it with fromString.
  virtual void fromWideString(const WString& text);

  virtual bool equals(const CPropertyData& other) const = 0;
  // The value between this (the start) and target at t, written into out. The eased form
  // uses the curve only where a kind supports it; by default it is the linear one.
  virtual bool interpolateEased(const CPropertyData& target, CPropertyData& out, float t,
                                EasingKind kind) const;
  virtual bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const = 0;
  // Called once before a run of interpolate calls towards target; by default nothing.
  virtual void prepareInterpolation(const CPropertyData& target);

  // By default reads the text of the current element's "Value" attribute.
  virtual void readXml(IXmlStreamReader& reader);
  // By default one self-closing element named by the keyword, with "Name" and "Value".
  virtual void writeXml(IXmlStreamWriter& writer, const String& name) const;

 protected:
  // Both other values are of this value's kind.
  bool sameKind(const CPropertyData& other) const { return other.getTypeId() == getTypeId(); }
  bool sameKind(const CPropertyData& a, const CPropertyData& b) const {
    return sameKind(a) && sameKind(b);
  }
};

using PropertyPointer = RefPointer<CPropertyData>;

// A clone of the value, or null for null.
PropertyPointer clonePropertyValue(const CPropertyData* value);

// Readers over a value that may be null.
String getPropertyText(const CPropertyData* value);
WString getPropertyWideText(const CPropertyData* value);
int32_t getPropertyNameId(const CPropertyData* value);
Vector3d getPropertyVector3d(const CPropertyData* value);
// A value of another kind than the one asked for, or none, reads as false, zero or (0, 0).
bool getPropertyBool(const CPropertyData* value);
int32_t getPropertyInt(const CPropertyData* value);
float getPropertyFloat(const CPropertyData* value);
Vector2d getPropertyVector2d(const CPropertyData* value);
Array<WString> getPropertyStringWArray(const CPropertyData* value);

}  // namespace yvo
