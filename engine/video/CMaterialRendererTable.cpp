/*
 * Keeps a driver's material renderers in a growable array indexed by material type. Adding at an
 * index first pads the array with renderer-less entries named "null". It then stores a retained
 * reference and a name, taking the built-in name when none is given. Lookups return null outside
 * the array. The first kBuiltInCount types get fixed names from a table, and installPlaceholders
 * fills each of those slots with a renderer that does nothing.
 */
#include "engine/video/CMaterialRendererTable.h"

#include "engine/foundation/CLogWriter.h"

namespace yvo {

namespace {

// Entry i is the name of material type i, so a new built-in type needs its name added here in
// position and kBuiltInCount raised to match.
const char* const kBuiltInNames[CMaterialRendererTable::kBuiltInCount] = {
    "solid",
    "solid_2layer",
    "lightmap",
    "lightmap_add",
    "lightmap_m2",
    "lightmap_m4",
    "lightmap_light",
    "lightmap_light_m2",
    "lightmap_light_m4",
    "detail_map",
    "sphere_map",
    "reflection_2layer",
    "trans_add",
    "trans_alphach",
    "trans_alphach_ref",
    "trans_vertex_alpha",
    "trans_reflection_2layer",
    "normalmap_solid",
    "normalmap_trans_add",
    "normalmap_trans_vertexalpha",
    "parallaxmap_solid",
    "parallaxmap_trans_add",
    "parallaxmap_trans_vertexalpha",
    "onetexture_blend",
    "trans_alphach_vertexalpha",
    "trans_alphach_vertexalpha_add",
};

// Stands in for the renderers of the built-in types in the null driver.
class CPlaceholderMaterialRenderer : public IMaterialRenderer {
 public:
  void OnSetMaterial(const CMaterial&, const CMaterial&, bool,
                     IMaterialRendererServices*) override {}
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override {}
  bool isTransparent() const override { return false; }
  int32_t getRenderCapability() const override { return 0; }
};

}  // namespace

const char* CMaterialRendererTable::getBuiltInName(int32_t materialType) {
  if (materialType < 0 || materialType >= kBuiltInCount) return nullptr;
  return kBuiltInNames[materialType];
}

void CMaterialRendererTable::installPlaceholders() {
  for (int32_t type = 0; type < kBuiltInCount; ++type) {
    // A fresh placeholder for each type; add takes the table's own reference, so the local one is
    // released straight away.
    IMaterialRenderer* placeholder = new CPlaceholderMaterialRenderer();
    add(type, placeholder, nullptr);
    placeholder->release();
  }
}

int32_t CMaterialRendererTable::add(int32_t index, IMaterialRenderer* renderer, const char* name) {
  if (!renderer) return -1;
  if (index < 0) {
    CLogWriter::getInstance()->log("Could not add material renderer: negative material type.", 3);
    return -1;
  }
  // Grows one entry at a time until the index fits. Adding at 30 to a table of 26 appends entries
  // 26 to 30, each named "null", and entry 30 is then filled in below.
  while (entries_.size() < static_cast<uint32_t>(index) + 1) {
    Entry filler;
    filler.name = "null";
    entries_.append(filler);
  }
  Entry& entry = entries_[static_cast<uint32_t>(index)];
  // Re-adding at a built-in index with a null name puts the built-in name back.
  const char* entryName = name ? name : getBuiltInName(index);
  // Past the built-in types an entry given no name keeps the one it has.
  if (entryName) entry.name = entryName;
  // retain takes the table's own reference, so the caller may release its reference afterwards;
  // any renderer already at this index is replaced.
  entry.renderer = RefPointer<IMaterialRenderer>::retain(renderer);
  return index;
}

bool CMaterialRendererTable::contains(int32_t index) const {
  return index >= 0 && static_cast<uint32_t>(index) < entries_.size();
}

IMaterialRenderer* CMaterialRendererTable::getRenderer(int32_t index) const {
  return contains(index) ? entries_[static_cast<uint32_t>(index)].renderer.get() : nullptr;
}

const char* CMaterialRendererTable::getName(int32_t index) const {
  return contains(index) ? entries_[static_cast<uint32_t>(index)].name.c_str() : nullptr;
}

void CMaterialRendererTable::setName(int32_t index, const char* name) {
  // Null names, built-in indices and entries not yet added are ignored without a log; renaming
  // never grows the table.
  if (!name || index < kBuiltInCount || !contains(index)) return;
  entries_[static_cast<uint32_t>(index)].name = name;
}

}  // namespace yvo
