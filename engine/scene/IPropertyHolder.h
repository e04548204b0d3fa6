#pragma once

#include "engine/foundation/RefCounted.h"

namespace yvo {

class CPropertyBag;
class CPropertyData;
class String;
class PropertyTable;

// Objects whose properties animations reach by name: nodes, states and actions.
class IPropertyHolder : public virtual RefCounted {
 public:
  ~IPropertyHolder() override = default;

  // The class's table; the base one is empty.
  virtual const PropertyTable& getPropertyTable() const;

  // Through the first row of the holder's table named exactly so; nothing when none is.
  static void setPropertyByName(IPropertyHolder& holder, const String& name,
                                const CPropertyData* value);
};

// The property-bag side of nodes, states and actions: only values that differ from the
// defaults go into a bag, and a bag sets only the values it holds.
class IPropertySerializable {
 public:
  virtual ~IPropertySerializable() = default;
  virtual void getProperties(CPropertyBag& bag) const = 0;
  virtual void setProperties(const CPropertyBag& bag) = 0;
};

}  // namespace yvo
