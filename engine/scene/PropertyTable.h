#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/foundation/Array.h"
#include "engine/foundation/CPropertyData.h"
#include "engine/foundation/String.h"

namespace yvo {

class IPropertyHolder;

// Sets one property from a value; a value of another kind, or none, stores the field's zero.
using PropertySetter = void (*)(IPropertyHolder& holder, const CPropertyData* value);
// A new value of the property's kind.
using PropertyGetter = PropertyPointer (*)(const IPropertyHolder& holder);

struct PropertyTableEntry {
  String name;
  PropertySetter setter = nullptr;
  PropertyGetter getter = nullptr;
};

// The per-class list through which actions read and write properties by name. A class's table
// is a copy of its base class's rows followed by its own; rows never move once built, since
// actions keep row indexes.
//
//   const PropertyTable& CMyNode::getPropertyTable() const {
//     static const PropertyTable* table = PropertyTable::derive(BaseNode::propertyTable(), {
//         {"Speed", &setSpeed, &getSpeed},
//     });
//     return *table;
//   }
class PropertyTable {
 public:
  PropertyTable() = default;

  // A new table that lives for the whole run: the base's rows, then the given ones.
  static const PropertyTable* derive(const PropertyTable& base,
                                     std::initializer_list<PropertyTableEntry> rows);
  // The empty table of classes without properties.
  static const PropertyTable& empty();

  void insert(const PropertyTableEntry& entry) { entries_.append(entry); }
  void appendAll(const PropertyTable& other);

  // The first row whose name matches exactly (case counts), or -1.
  int32_t find(const String& name) const;
  uint32_t size() const { return entries_.size(); }
  // Null for an index at or beyond the size.
  const PropertyTableEntry* getEntry(int32_t index) const;

  // Through the row at index; nothing (null) for an index outside the table.
  void set(IPropertyHolder& holder, int32_t index, const CPropertyData* value) const;
  PropertyPointer get(const IPropertyHolder& holder, int32_t index) const;

 private:
  Array<PropertyTableEntry> entries_;
};

}  // namespace yvo
