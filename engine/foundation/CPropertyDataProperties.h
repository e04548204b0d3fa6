#pragma once

#include "engine/foundation/CPropertyData.h"

namespace yvo {

class CPropertyBag;

// "properties": a nested bag, or none. It has no text form and does not blend; a clone owns
// a deep copy of the bag.
class CPropertyDataProperties : public CPropertyData {
  YVO_TYPE(CPropertyData, 12)

 public:
  CPropertyDataProperties();
  explicit CPropertyDataProperties(CPropertyBag* bag);
  ~CPropertyDataProperties() override;
  // Holds the bag (one more reference); null makes a value without a bag.
  static RefPointer<CPropertyDataProperties> create(CPropertyBag* bag);

  CPropertyBag* getValue() const { return bag_.get(); }
  void setValue(CPropertyBag* bag);

  const WString& getTypeName() const override;
  const WString& getClassName() const override;
  PropertyPointer clone() const override;
  WString toWideString() const override;
  String toString() const override;
  void fromString(const String& text) override;
  // The same bag object.
  bool equals(const CPropertyData& other) const override;
  bool interpolate(const CPropertyData& target, CPropertyData& out, float t) const override;

  // Reads the element into the held bag, first making an empty bag without a context when
  // there is none: resources named in a nested bag read from a file load nothing.
  void readXml(IXmlStreamReader& reader) override;
  // Nothing without a bag; otherwise a "properties" element around the bag's entries.
  void writeXml(IXmlStreamWriter& writer, const String& name) const override;

 private:
  RefPointer<CPropertyBag> bag_;
};

}  // namespace yvo
