#pragma once

#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/Color.h"

namespace yvo {

// "color": a packed ARGB colour, written as eight lower-case hexadecimal digits.
class CPropertyDataColor : public CPropertyData {
  YVO_TYPE(CPropertyData, 4)

 public:
  explicit CPropertyDataColor(Color value = Color()) : value_(value) {}
  static RefPointer<CPropertyDataColor> create(Color value);

  Color getValue() const { return value_; }
  void setValue(Color value) { value_ = value; }

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  void fromWideString(const WString& text) override;
  bool equals(const CPropertyData& other) const override;
  // Channels blended and truncated: the start at t = 0, the target at t = 1.
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

 private:
  Color value_;
};

// "colorf": four float components red, green, blue, alpha, written joined by ";".
class CPropertyDataColorf : public CPropertyData {
  YVO_TYPE(CPropertyData, 5)

 public:
  explicit CPropertyDataColorf(const Colorf& value = Colorf()) : value_(value) {}
  static RefPointer<CPropertyDataColorf> create(const Colorf& value);

  const Colorf& getValue() const { return value_; }
  void setValue(const Colorf& value) { value_ = value; }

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
  Colorf value_;
};

}  // namespace yvo
