#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyData.h"

namespace yvo {

// "string": 8-bit text. Texts blend by switching to the target at t >= 1.
class CPropertyDataString : public CPropertyData {
  YVO_TYPE(CPropertyData, 9)

 public:
  CPropertyDataString() = default;
  explicit CPropertyDataString(const String& value) : value_(value) {}
  static RefPointer<CPropertyDataString> create(const String& value);
  // The text of an interned name id.
  static RefPointer<CPropertyDataString> create(int32_t nameId);

  const String& getValue() const { return value_; }
  void setValue(const String& value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  bool equals(const CPropertyData& other) const override;
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  String value_;
};

// "stringw": 16-bit text.
class CPropertyDataStringW : public CPropertyData {
  YVO_TYPE(CPropertyData, 10)

 public:
  CPropertyDataStringW() = default;
  explicit CPropertyDataStringW(const WString& value) : value_(value) {}
  static RefPointer<CPropertyDataStringW> create(const WString& value);

  const WString& getValue() const { return value_; }
  void setValue(const WString& value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  void fromWideString(const WString& text) override;
  bool equals(const CPropertyData& other) const override;
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  WString value_;
};

// "stringwArray": a list of 16-bit texts. It has no text form; its XML form is one "stringw"
// child element per text.
class CPropertyDataStringWArray : public CPropertyData {
  YVO_TYPE(CPropertyData, 11)

 public:
  CPropertyDataStringWArray() = default;
  explicit CPropertyDataStringWArray(const Array<WString>& value) : value_(value) {}
  static RefPointer<CPropertyDataStringWArray> create(const Array<WString>& value);

  const Array<WString>& getValue() const { return value_; }
  void setValue(const Array<WString>& value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  // The empty text.
  WString toWideString() const override;
  String toString() const override;
  // Ignored: the list stays as it is.
  void fromString(const String& text) override;
  bool equals(const CPropertyData& other) const override;
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

  // Empties the list, then appends the first attribute of every "stringw" element up to the
  // end of the "stringwArray" element.
  void readXml(IXmlStreamReader& reader) override;
  void writeXml(IXmlStreamWriter& writer, const String& name) const override;

 private:
  Array<WString> value_;
};

}  // namespace yvo
