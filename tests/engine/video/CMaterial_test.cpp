/*
 * Checks CMaterial's defaults, copying and inequality. Copy and comparison both cover the scalar
 * fields and only the first usedLayerCount layers. Each layer may own a texture matrix that is
 * allocated on demand and duplicated on copy, reusing the target's storage when it already has
 * one, and compared by address rather than by contents. Floats compare by value, while two runs of
 * fields compare as raw bytes whose sizes the class publishes as constants.
 */
#include "engine/video/CMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace yvo {
namespace {

// Builds a matrix whose elements 0 and 5 hold s, so tests can tell a copied matrix from a default
// one by reading those elements.
Matrix4 scaled(float s) {
  Matrix4 m;
  m[0] = s;
  m[5] = s;
  return m;
}

// Turns an integer into a distinct pointer value; the tests only store and compare these pointers
// and never dereference them.
IDriverTexture* fakeTexture(uintptr_t id) {
  return reinterpret_cast<IDriverTexture*>(id);
}

// These values are the baseline that the inequality test below changes one field at a time.
TEST(CMaterialTest, DefaultsAreTheDrawStateOfAPlainOpaqueMaterial) {
  const CMaterial m;
  EXPECT_EQ(m.materialType, 0);
  EXPECT_EQ(m.ambientColor.color, 0xFFFFFFFFu);
  EXPECT_EQ(m.diffuseColor.color, 0xFFFFFFFFu);
  EXPECT_EQ(m.emissiveColor.color, 0x00000000u);
  EXPECT_EQ(m.specularColor.color, 0xFFFFFFFFu);
  EXPECT_EQ(m.shininess, 0.0f);
  EXPECT_EQ(m.materialParam, 0.0f);
  EXPECT_EQ(m.materialParam2, 0.0f);
  EXPECT_EQ(m.thickness, 1.0f);
  // Four layers are in use by default, so a change to layer 3 still counts in comparisons.
  EXPECT_EQ(m.usedLayerCount, 4);
  EXPECT_EQ(m.colorMask, 15);
  EXPECT_EQ(m.colorMaterial, 1);
  EXPECT_EQ(m.wireframe, 0);
  EXPECT_EQ(m.pointCloud, 0);
  EXPECT_EQ(m.gouraudShading, 1);
  EXPECT_EQ(m.lighting, 1);
  EXPECT_EQ(m.zWriteEnable, 1);
  EXPECT_EQ(m.backfaceCulling, 1);
  EXPECT_EQ(m.frontfaceCulling, 0);
  EXPECT_EQ(m.fogEnable, 0);
  EXPECT_EQ(m.normalizeNormals, 0);
  EXPECT_EQ(m.zBuffer, 1);
  EXPECT_EQ(m.antiAliasing, 5);
  for (const MaterialLayer& layer : m.layers) {
    EXPECT_EQ(layer.texture, nullptr);
    EXPECT_FALSE(layer.hasTextureMatrix());
    // A layer without its own matrix still reports one, and that one is the identity.
    EXPECT_TRUE(layer.getTextureMatrix().isIdentity());
    EXPECT_EQ(layer.wrapMode, 0);
    EXPECT_EQ(layer.bilinearFilter, 1);
    EXPECT_EQ(layer.trilinearFilter, 0);
    EXPECT_EQ(layer.anisotropicFilter, 0);
    EXPECT_EQ(layer.lodBias, 0);
  }
}

TEST(CMaterialTest, CopyTakesEveryFieldAndTheUsedLayers) {
  CMaterial source;
  source.materialType = 24;
  source.ambientColor = Color(1u);
  source.diffuseColor = Color(2u);
  source.emissiveColor = Color(3u);
  source.specularColor = Color(4u);
  source.shininess = 5.0f;
  source.materialParam = 6.0f;
  source.materialParam2 = 7.0f;
  source.thickness = 8.0f;
  source.layers[0].texture = fakeTexture(0x100);
  source.layers[0].wrapMode = 2;
  source.layers[0].bilinearFilter = 0;
  source.layers[0].trilinearFilter = 1;
  source.layers[0].anisotropicFilter = 8;
  source.layers[0].lodBias = 3;
  source.layers[1].texture = fakeTexture(0x200);
  source.layers[1].setTextureMatrix(scaled(2.0f));
  source.layers[2].texture = fakeTexture(0x300);
  // Only layers 0 and 1 are in use, so layer 2's texture must not reach the target.
  source.usedLayerCount = 2;
  source.colorMask = 3;
  source.colorMaterial = 5;
  source.wireframe = 1;
  source.pointCloud = 1;
  source.gouraudShading = 0;
  source.lighting = 0;
  source.zWriteEnable = 0;
  source.backfaceCulling = 0;
  source.frontfaceCulling = 1;
  source.fogEnable = 1;
  source.normalizeNormals = 1;
  source.zBuffer = 7;
  source.antiAliasing = 16;

  CMaterial target;
  // Set so the test can tell whether layer 2 was copied over.
  target.layers[2].texture = fakeTexture(0x999);
  target = source;

  EXPECT_EQ(target.materialType, 24);
  EXPECT_EQ(target.ambientColor.color, 1u);
  EXPECT_EQ(target.diffuseColor.color, 2u);
  EXPECT_EQ(target.emissiveColor.color, 3u);
  EXPECT_EQ(target.specularColor.color, 4u);
  EXPECT_EQ(target.shininess, 5.0f);
  EXPECT_EQ(target.materialParam, 6.0f);
  EXPECT_EQ(target.materialParam2, 7.0f);
  EXPECT_EQ(target.thickness, 8.0f);
  EXPECT_EQ(target.layers[0].texture, fakeTexture(0x100));
  EXPECT_EQ(target.layers[0].wrapMode, 2);
  EXPECT_EQ(target.layers[0].bilinearFilter, 0);
  EXPECT_EQ(target.layers[0].trilinearFilter, 1);
  EXPECT_EQ(target.layers[0].anisotropicFilter, 8);
  EXPECT_EQ(target.layers[0].lodBias, 3);
  EXPECT_EQ(target.layers[1].texture, fakeTexture(0x200));
  // Element 0 holds the 2 written through scaled, so the matrix contents came across.
  EXPECT_EQ(target.layers[1].getTextureMatrix()[0], 2.0f);
  // Layers past the source's used count are not copied.
  EXPECT_EQ(target.layers[2].texture, fakeTexture(0x999));
  EXPECT_EQ(target.usedLayerCount, 2);
  EXPECT_EQ(target.colorMask, 3);
  EXPECT_EQ(target.colorMaterial, 5);
  EXPECT_EQ(target.wireframe, 1);
  EXPECT_EQ(target.pointCloud, 1);
  EXPECT_EQ(target.gouraudShading, 0);
  EXPECT_EQ(target.lighting, 0);
  EXPECT_EQ(target.zWriteEnable, 0);
  EXPECT_EQ(target.backfaceCulling, 0);
  EXPECT_EQ(target.frontfaceCulling, 1);
  EXPECT_EQ(target.fogEnable, 1);
  EXPECT_EQ(target.normalizeNormals, 1);
  EXPECT_EQ(target.zBuffer, 7);
  EXPECT_EQ(target.antiAliasing, 16);
  // Equal but for the matrix each of them owns.
  EXPECT_TRUE(target != source);
  target.layers[1].clearTextureMatrix();
  source.layers[1].clearTextureMatrix();
  // Once neither layer 1 owns a matrix, no field differs.
  EXPECT_FALSE(target != source);
}

TEST(CMaterialTest, EachCopyOwnsItsTextureMatrix) {
  CMaterial* source = new CMaterial();
  source->layers[0].setTextureMatrix(scaled(3.0f));

  CMaterial copy(*source);
  ASSERT_TRUE(copy.layers[0].hasTextureMatrix());
  // Different addresses show that the copy constructor allocated its own matrix instead of sharing
  // the source's.
  EXPECT_NE(&copy.layers[0].getTextureMatrix(), &source->layers[0].getTextureMatrix());
  EXPECT_EQ(copy.layers[0].getTextureMatrix()[0], 3.0f);

  // The copy's matrix outlives the source (the sanitizers catch a shared one).
  delete source;
  // Element 5, the second value written by scaled, is read after the source and its matrix are
  // gone.
  EXPECT_EQ(copy.layers[0].getTextureMatrix()[5], 3.0f);
}

TEST(CMaterialTest, CopyReusesDropsOrAllocatesTheTargetMatrix) {
  CMaterial withMatrix;
  withMatrix.layers[0].setTextureMatrix(scaled(4.0f));
  CMaterial withoutMatrix;

  CMaterial target;
  target.layers[0].setTextureMatrix(scaled(9.0f));
  const Matrix4* existing = &target.layers[0].getTextureMatrix();
  target = withMatrix;
  // The target already owned a matrix, so assignment writes into that storage: the address is
  // unchanged and only the contents follow the source.
  EXPECT_EQ(&target.layers[0].getTextureMatrix(), existing);
  EXPECT_EQ(target.layers[0].getTextureMatrix()[0], 4.0f);

  target = withoutMatrix;
  // A source without a matrix makes the target drop its own, and the identity seen afterwards is
  // the no-matrix default.
  EXPECT_FALSE(target.layers[0].hasTextureMatrix());
  EXPECT_TRUE(target.layers[0].getTextureMatrix().isIdentity());

  target = withMatrix;
  EXPECT_TRUE(target.layers[0].hasTextureMatrix());
  // With nothing to reuse, assignment allocates a fresh matrix rather than pointing at the
  // source's.
  EXPECT_NE(&target.layers[0].getTextureMatrix(), &withMatrix.layers[0].getTextureMatrix());
}

TEST(CMaterialTest, CopyOntoItselfChangesNothing) {
  CMaterial m;
  m.materialType = 12;
  m.layers[3].setTextureMatrix(scaled(5.0f));
  const Matrix4* matrix = &m.layers[3].getTextureMatrix();
  CMaterial& self = m;
  // Self-assignment must not free and re-create layer 3's matrix: both its address and the value 5
  // survive.
  m = self;
  EXPECT_EQ(m.materialType, 12);
  EXPECT_EQ(&m.layers[3].getTextureMatrix(), matrix);
  EXPECT_EQ(m.layers[3].getTextureMatrix()[0], 5.0f);
}

TEST(CMaterialTest, AnyFieldOrUsedLayerFieldMakesMaterialsDiffer) {
  // Each lambda moves one field off its default. The last one only gives layer 3 a matrix, which
  // counts as a difference because matrices compare by identity.
  const std::vector<std::function<void(CMaterial&)>> changes = {
      [](CMaterial& m) { m.materialType = 1; },
      [](CMaterial& m) { m.ambientColor = Color(0u); },
      [](CMaterial& m) { m.diffuseColor = Color(0u); },
      [](CMaterial& m) { m.emissiveColor = Color(1u); },
      [](CMaterial& m) { m.specularColor = Color(0u); },
      [](CMaterial& m) { m.shininess = 1.0f; },
      [](CMaterial& m) { m.materialParam = 0.5f; },
      [](CMaterial& m) { m.materialParam2 = 0.5f; },
      [](CMaterial& m) { m.thickness = 2.0f; },
      [](CMaterial& m) { m.usedLayerCount = 3; },
      [](CMaterial& m) { m.colorMask = 0; },
      [](CMaterial& m) { m.colorMaterial = 0; },
      [](CMaterial& m) { m.wireframe = 1; },
      [](CMaterial& m) { m.pointCloud = 1; },
      [](CMaterial& m) { m.gouraudShading = 0; },
      [](CMaterial& m) { m.lighting = 0; },
      [](CMaterial& m) { m.zWriteEnable = 0; },
      [](CMaterial& m) { m.backfaceCulling = 0; },
      [](CMaterial& m) { m.frontfaceCulling = 1; },
      [](CMaterial& m) { m.fogEnable = 1; },
      [](CMaterial& m) { m.normalizeNormals = 1; },
      [](CMaterial& m) { m.zBuffer = 0; },
      [](CMaterial& m) { m.antiAliasing = 0; },
      [](CMaterial& m) { m.layers[3].texture = fakeTexture(0x10); },
      [](CMaterial& m) { m.layers[3].wrapMode = 1; },
      [](CMaterial& m) { m.layers[3].bilinearFilter = 0; },
      [](CMaterial& m) { m.layers[3].trilinearFilter = 1; },
      [](CMaterial& m) { m.layers[3].anisotropicFilter = 2; },
      [](CMaterial& m) { m.layers[3].lodBias = 1; },
      [](CMaterial& m) { m.layers[3].setTextureMatrix(Matrix4()); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    CMaterial base;
    CMaterial changed;
    changes[i](changed);
    // Checked in both orders and through ==, so the operators must agree and be symmetric for
    // every field.
    EXPECT_TRUE(changed != base) << "change " << i;
    EXPECT_TRUE(base != changed) << "change " << i;
    EXPECT_FALSE(changed == base) << "change " << i;
  }
  // Two defaults own no matrices, so they compare equal.
  EXPECT_FALSE(CMaterial() != CMaterial());
}

TEST(CMaterialTest, LayersPastTheUsedCountAreNotCompared) {
  CMaterial a;
  CMaterial b;
  a.usedLayerCount = 1;
  b.usedLayerCount = 1;
  b.layers[1].texture = fakeTexture(0x20);
  b.layers[2].setTextureMatrix(scaled(2.0f));
  // Layer 1's texture and layer 2's matrix lie past the used count of 1 and are ignored, whereas
  // layer 0 lies inside it.
  EXPECT_FALSE(a != b);
  b.layers[0].texture = fakeTexture(0x20);
  EXPECT_TRUE(a != b);
}

TEST(CMaterialTest, MatricesCompareByIdentityNotContents) {
  CMaterial a;
  a.layers[0].setTextureMatrix(scaled(2.0f));
  CMaterial b(a);
  // Equal contents, but each material owns its own matrix: a renderer must be re-bound.
  EXPECT_TRUE(a != b);
  // An object compared with itself shares the matrix address, so it is not different.
  EXPECT_FALSE(a != a);
}

TEST(CMaterialTest, FloatsCompareByValue) {
  CMaterial a;
  CMaterial b;
  a.shininess = 0.0f;
  b.shininess = -0.0f;
  // 0.0 and -0.0 differ in their bits but are equal as floats, which shows these fields are not
  // inside the byte runs.
  EXPECT_FALSE(a != b);
  // NaN equals nothing, not even itself: a material holding one always re-binds.
  a.materialParam = std::nanf("");
  b.materialParam = a.materialParam;
  EXPECT_TRUE(a != b);
  // Even the same object differs from itself once a NaN is stored.
  EXPECT_TRUE(a != a);
}

// If a field is added, removed or moved inside either run, the distance from its first field to
// the end of its last stops matching the constant, and this test fails.
TEST(CMaterialTest, TheRunsComparedAsBytesSpanExactlyTheirFields) {
  const CMaterial m;
  const auto at = [](const void* field) { return reinterpret_cast<const unsigned char*>(field); };
  EXPECT_EQ(static_cast<size_t>(at(&m.specularColor + 1) - at(&m.materialType)),
            CMaterial::kTypeAndColorBytes);
  EXPECT_EQ(static_cast<size_t>(at(&m.antiAliasing + 1) - at(&m.usedLayerCount)),
            CMaterial::kCountAndByteFieldBytes);
}

TEST(CMaterialTest, EachUsedLayerIsCompared) {
  // For every used count, a change to one layer must show exactly when that layer lies below the
  // count. With used 2, for example, a change to layer 0 or 1 makes the materials differ, while a
  // change to layer 2 or 3 does not.
  for (int32_t used = 1; used <= CMaterial::kMaxLayers; ++used) {
    for (int32_t layer = 0; layer < CMaterial::kMaxLayers; ++layer) {
      CMaterial a;
      CMaterial b;
      a.usedLayerCount = used;
      b.usedLayerCount = used;
      b.layers[layer].lodBias = 1;
      EXPECT_EQ(a != b, layer < used) << "used " << used << " layer " << layer;
    }
  }
}

TEST(CMaterialTest, AnOutOfRangeUsedLayerCountStaysWithinTheLayers) {
  CMaterial source;
  // A count above kMaxLayers is stored as given, but copying and comparing still stay within the
  // layers array: layer 3 is copied and the pair compares equal.
  source.usedLayerCount = 9;
  source.layers[3].texture = fakeTexture(0x40);
  CMaterial target;
  target = source;
  EXPECT_EQ(target.usedLayerCount, 9);
  EXPECT_EQ(target.layers[3].texture, fakeTexture(0x40));
  EXPECT_FALSE(target != source);

  source.usedLayerCount = -1;
  target = source;
  // A negative count reads back through getUsedLayers as 0, so no layer is copied or compared.
  EXPECT_EQ(target.getUsedLayers(), 0);
  EXPECT_FALSE(target != source);
}

}  // namespace
}  // namespace yvo
