/*
 * Checks the material renderer table. installPlaceholders fills the built-in type slots with named
 * renderers that do nothing, and add registers a renderer at any non-negative type, growing the
 * table with "null" entries to reach it. setName renames only existing entries past the built-in
 * types. A renderer that counts its own lifetime shows that the table takes one reference per
 * entry and gives all of them back when it is destroyed, and the static getBuiltInName gives the
 * same names without a table.
 */
#include "engine/video/CMaterialRendererTable.h"

#include <gtest/gtest.h>

namespace yvo {
namespace {

// Counts its own lifetime so tests can see the table's references.
class LifetimeCountingRenderer : public IMaterialRenderer {
 public:
  explicit LifetimeCountingRenderer(int* alive) : alive_(alive) { ++*alive_; }
  ~LifetimeCountingRenderer() override { --*alive_; }
  void OnSetMaterial(const CMaterial&, const CMaterial&, bool,
                     IMaterialRendererServices*) override {}
  bool OnRender(IMaterialRendererServices*, int32_t) override { return true; }
  void OnUnsetMaterial() override {}
  bool isTransparent() const override { return true; }
  int32_t getRenderCapability() const override { return 0; }

 private:
  int* alive_;
};

TEST(CMaterialRendererTableTest, PlaceholdersCarryTheBuiltInNames) {
  CMaterialRendererTable table;
  table.installPlaceholders();
  // Indexed by material type: entry n is the built-in name of type n, 26 names in all.
  const char* names[] = {"solid",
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
                         "trans_alphach_vertexalpha_add"};
  ASSERT_EQ(table.getCount(), 26);
  for (int32_t type = 0; type < 26; ++type) {
    ASSERT_NE(table.getName(type), nullptr) << type;
    EXPECT_STREQ(table.getName(type), names[type]);
    EXPECT_STREQ(CMaterialRendererTable::getBuiltInName(type), names[type]);
    IMaterialRenderer* renderer = table.getRenderer(type);
    ASSERT_NE(renderer, nullptr) << type;
    EXPECT_TRUE(renderer->OnRender(nullptr, 0));
    // The placeholders report opaque with no render capability, and OnRender accepts a null
    // services pointer.
    EXPECT_FALSE(renderer->isTransparent());
    EXPECT_EQ(renderer->getRenderCapability(), 0);
    // Only the table holds the placeholder.
    EXPECT_EQ(renderer->getRefCount(), 1);
  }
  // Both ends out of range, 26 and -1, give null from the table and from the static name lookup.
  EXPECT_EQ(table.getRenderer(26), nullptr);
  EXPECT_EQ(table.getRenderer(-1), nullptr);
  EXPECT_EQ(table.getName(26), nullptr);
  EXPECT_EQ(table.getName(-1), nullptr);
  EXPECT_EQ(CMaterialRendererTable::getBuiltInName(26), nullptr);
  EXPECT_EQ(CMaterialRendererTable::getBuiltInName(-1), nullptr);
}

TEST(CMaterialRendererTableTest, AddingARendererPastTheEndFillsTheGapWithNullEntries) {
  int alive = 0;
  {
    CMaterialRendererTable table;
    EXPECT_EQ(table.getCount(), 0);
    RefPointer<LifetimeCountingRenderer> renderer =
        RefPointer<LifetimeCountingRenderer>::adopt(new LifetimeCountingRenderer(&alive));
    // With no name given, a built-in type takes its built-in name, as the checks at 0 and 9 show
    // below.
    EXPECT_EQ(table.add(0, renderer.get(), nullptr), 0);
    EXPECT_EQ(table.add(1, renderer.get(), "mine"), 1);
    EXPECT_EQ(table.add(9, renderer.get(), nullptr), 9);
    // One reference held by the RefPointer plus one for each of the three entries added.
    EXPECT_EQ(renderer->getRefCount(), 4);

    // Adding at 9 grew the table from 2 to 10 entries, and entries 2 through 8 exist only to fill
    // the gap.
    ASSERT_EQ(table.getCount(), 10);
    EXPECT_STREQ(table.getName(0), "solid");
    EXPECT_STREQ(table.getName(1), "mine");
    for (int32_t i = 2; i < 9; ++i) {
      EXPECT_STREQ(table.getName(i), "null") << i;
      EXPECT_EQ(table.getRenderer(i), nullptr) << i;
    }
    EXPECT_STREQ(table.getName(9), "detail_map");
    EXPECT_EQ(table.getRenderer(9), renderer.get());

    // A null renderer is refused with -1 and leaves the gap entry as it was.
    EXPECT_EQ(table.add(3, nullptr, "none"), -1);
    EXPECT_STREQ(table.getName(3), "null");

    // Built-in entries keep their names; entries past them that exist can be renamed.
    table.setName(5, "renamed");
    EXPECT_STREQ(table.getName(5), "null");
    // 26 is past the current end of 10 entries, so this rename has nothing to act on and the count
    // does not grow.
    table.setName(26, "shader");
    EXPECT_EQ(table.getCount(), 10);
    EXPECT_EQ(table.add(26, renderer.get(), nullptr), 26);
    EXPECT_STREQ(table.getName(26), "null");
    table.setName(26, "shader");
    EXPECT_STREQ(table.getName(26), "shader");
    // Neither a missing entry nor a null name changes anything: 26 keeps "shader" and the count
    // stays 27.
    table.setName(27, "missing");
    table.setName(26, nullptr);
    EXPECT_STREQ(table.getName(26), "shader");
    EXPECT_EQ(table.getCount(), 27);
    // Registered again without a name, an entry past the built-in types keeps its name.
    EXPECT_EQ(table.add(26, renderer.get(), nullptr), 26);
    EXPECT_STREQ(table.getName(26), "shader");
  }
  // The table let go of every reference it held.
  EXPECT_EQ(alive, 0);
}

TEST(CMaterialRendererTableTest, ANegativeIndexIsRefused) {
  CMaterialRendererTable table;
  table.installPlaceholders();
  int alive = 0;
  RefPointer<LifetimeCountingRenderer> renderer =
      RefPointer<LifetimeCountingRenderer>::adopt(new LifetimeCountingRenderer(&alive));
  ::testing::internal::CaptureStdout();
  // A negative type is refused before the table grows or takes a reference, so the count stays 26
  // and the renderer's only reference is the test's own.
  EXPECT_EQ(table.add(-1, renderer.get(), "x"), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERR: Could not add material renderer: negative material type.\r\n");
  EXPECT_EQ(table.getCount(), 26);
  EXPECT_EQ(renderer->getRefCount(), 1);
}

}  // namespace
}  // namespace yvo
