#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/Base.h"

namespace yvo {

// Sets the values of its bag on the target's properties of the same names, all at once,
// whenever it is moved in time with its values applied.
class SetProps : public Base {
  YVO_TYPE(Base, 2)

 public:
  static constexpr uint32_t kPeriod = 1;

  SetProps();

  const WString& getClassName() const override;
  void setTarget(BaseNode* target) override;
  // The time itself plays no part.
  void setTime(float t, bool apply) override;

  // The bag's entries are the children of the action's element.
  bool readFromXml(IXmlStreamReader& reader, const NodeCreationContext& context,
                   const WString& elementName) override;
  void writeToXml(IXmlStreamWriter& writer, const WString& elementName) const override;
  RefPointer<Base> clone(BaseNode* target, const NodeCreationContext& context) const override;

  CPropertyBag& getBag() const { return *bag_; }
  // The table row each bag entry is bound to, -1 for none.
  int32_t getPropertyIndex(uint32_t entry) const;

 private:
  void bindProperties();

  RefPointer<CPropertyBag> bag_;
  Array<int32_t> propertyMap_;
};

}  // namespace yvo
