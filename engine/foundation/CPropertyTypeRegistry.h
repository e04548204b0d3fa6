#pragma once

#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"

namespace yvo {

class CContentManager;

// Makes an empty value of one kind; the resource kinds keep the content manager as their
// context, the others ignore it.
using PropertyCreator = PropertyPointer (*)(CContentManager* context);

// Turns the keyword of an XML element into an empty value of that kind while a bag is read.
// Keywords are case-sensitive. The engine services own the one registry.
class CPropertyTypeRegistry : public RefCounted {
 public:
  // Registers the fifteen kinds of the engine.
  CPropertyTypeRegistry();
  CPropertyTypeRegistry(const CPropertyTypeRegistry&) = delete;
  CPropertyTypeRegistry& operator=(const CPropertyTypeRegistry&) = delete;

  // A keyword already registered keeps its first creator.
  void registerType(const WString& keyword, PropertyCreator creator);
  // A new value, or null for a keyword never registered.
  PropertyPointer create(const WString& keyword, CContentManager* context) const;

 private:
  Map<WString, PropertyCreator> creators_;
};

}  // namespace yvo
