#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"
#include "engine/video/IMaterialRenderer.h"

namespace yvo {

// A driver's material renderers by material type, each entry with its name. Entries that only
// fill the gap up to a higher index are named "null" and hold no renderer. The table holds one
// reference to each renderer.
class CMaterialRendererTable {
 public:
  // Material types with a built-in name.
  static constexpr int32_t kBuiltInCount = 26;

  // The built-in name of a material type, or null above the built-in types.
  static const char* getBuiltInName(int32_t materialType);

  // Registers a renderer that changes nothing at each built-in type.
  void installPlaceholders();

  // Puts the renderer at the index, filling the gap before it; a null name takes the built-in
  // name. Returns the index, or -1 for a null renderer or a negative index.
  int32_t add(int32_t index, IMaterialRenderer* renderer, const char* name);
  // Null out of range and for entries without a renderer.
  IMaterialRenderer* getRenderer(int32_t index) const;
  int32_t getCount() const { return static_cast<int32_t>(entries_.size()); }
  // Null out of range.
  const char* getName(int32_t index) const;
  // Renames an existing entry past the built-in types; built-in entries keep their names.
  void setName(int32_t index, const char* name);

 private:
  struct Entry {
    String name;
    RefPointer<IMaterialRenderer> renderer;
  };

  bool contains(int32_t index) const;

  Array<Entry> entries_;
};

}  // namespace yvo
