/*
 * Implements property access by name: a derived table copies its base's rows before its own,
 * lookups scan the rows in order, and get and set go through a row's function pointers only when
 * both the row and the pointer exist.
 */
#include "engine/scene/PropertyTable.h"

#include "engine/scene/IPropertyHolder.h"

namespace yvo {

const PropertyTable& IPropertyHolder::getPropertyTable() const {
  return PropertyTable::empty();
}

// An unknown name gives -1, which set turns into doing nothing.
void IPropertyHolder::setPropertyByName(IPropertyHolder& holder, const String& name,
                                        const CPropertyData* value) {
  const PropertyTable& table = holder.getPropertyTable();
  table.set(holder, table.find(name), value);
}

const PropertyTable* PropertyTable::derive(const PropertyTable& base,
                                           std::initializer_list<PropertyTableEntry> rows) {
  // Allocated and never freed; base rows come first, so a base class's row indexes hold in the
  // derived table too.
  auto* table = new PropertyTable();
  table->appendAll(base);
  for (const PropertyTableEntry& row : rows) table->insert(row);
  return table;
}

const PropertyTable& PropertyTable::empty() {
  static const PropertyTable* table = new PropertyTable();
  return *table;
}

void PropertyTable::appendAll(const PropertyTable& other) {
  for (uint32_t i = 0; i < other.entries_.size(); ++i) entries_.append(other.entries_[i]);
}

int32_t PropertyTable::find(const String& name) const {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    // The first exact match wins, so a derived row that reuses a base row's name is never found by
    // name.
    if (entries_[i].name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

const PropertyTableEntry* PropertyTable::getEntry(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<uint32_t>(index)];
}

void PropertyTable::set(IPropertyHolder& holder, int32_t index, const CPropertyData* value) const {
  const PropertyTableEntry* entry = getEntry(index);
  if (entry && entry->setter) entry->setter(holder, value);
}

PropertyPointer PropertyTable::get(const IPropertyHolder& holder, int32_t index) const {
  const PropertyTableEntry* entry = getEntry(index);
  return entry && entry->getter ? entry->getter(holder) : PropertyPointer();
}

}  // namespace yvo
