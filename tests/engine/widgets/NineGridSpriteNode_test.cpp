/*
 * Tests a sprite node that splits an atlas entry into nine quads. The corners keep the pixel size
 * given by two insets, while the edges and the middle stretch over the node's bounds. Helpers
 * build a fake driver texture, an image on it and an atlas entry covering part of it, then a node
 * that is sized and collected once; expectGrid checks every quad corner against four edge values
 * per axis. A recording video driver shows that draw refreshes the quads from the current
 * transform, tint and image driver texture, and hands them to the quad batcher without drawing.
 * Other tests cover hit testing, property table and bag round trips, values of the wrong kind, and
 * clone reference counts.
 */
#include "engine/widgets/NineGridSpriteNode.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/Rect.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::FakeDriverTexture;
using test::RecordedCall;
using test::RecordingVideoDriver;

// Holds all three levels so the fake texture and the image live as long as the entry: the entry
// refers to the image, and the image to the driver texture.
struct GridAtlas {
  RefPointer<IDriverTexture> driverTexture;
  RefPointer<CImageTexture> image;
  RefPointer<CAtlasTexture> entry;
};

// An entry covering the given part of a texture of the given size; margins that the grid must
// ignore.
GridAtlas makeGridAtlas(int32_t width, int32_t height, FloatRect uv) {
  GridAtlas atlas;
  atlas.driverTexture =
      RefPointer<IDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, width, height));
  atlas.image = RefPointer<CImageTexture>::adopt(
      new CImageTexture(NodeCreationContext(), u"panel.png", atlas.driverTexture.get()));
  // The expected u and v values in the tests come from uv and the texture size alone, with no
  // trace of the two 3, 3 vectors.
  atlas.entry = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
      NodeCreationContext(), atlas.image.get(), uv, Vector2d(3.0f, 3.0f), Vector2d(3.0f, 3.0f)));
  return atlas;
}

RefPointer<NineGridSpriteNode> makeGrid(CAtlasTexture* texture, float width, float height) {
  // The node is collected once into a throwaway list before it is returned, so tests call
  // buildQuads or draw on a node that has been through collection.
  auto grid = RefPointer<NineGridSpriteNode>::adopt(new NineGridSpriteNode(NodeCreationContext()));
  grid->setAtlasTexture(texture);
  grid->setBounds(Vector3d(width, height, 0.0f));
  RenderList list;
  grid->collectRenderables(list);
  return grid;
}

// Quad 3r + c spans columns c..c+1 and rows r..r+1 of the given edges.
void expectGrid(const NineGridSpriteNode& grid, const float* xs, const float* ys, const float* us,
                const float* vs) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const Vertex2D* v = grid.getQuad(3 * r + c).vertices;
      // Corners 0 to 3 run top left, top right, bottom right, bottom left when y grows downward.
      // For example, quad 4 spans xs[1]..xs[2] and ys[1]..ys[2].
      const int columns[4] = {c, c + 1, c + 1, c};
      const int rows[4] = {r, r, r + 1, r + 1};
      for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(::testing::Message() << "quad " << 3 * r + c << " corner " << k);
        EXPECT_FLOAT_EQ(v[k].x, xs[columns[k]]);
        EXPECT_FLOAT_EQ(v[k].y, ys[rows[k]]);
        EXPECT_FLOAT_EQ(v[k].u, us[columns[k]]);
        EXPECT_FLOAT_EQ(v[k].v, vs[rows[k]]);
        // Every vertex lies flat at z 0.
        EXPECT_EQ(v[k].z, 0.0f);
      }
    }
  }
}

TEST(NineGridSpriteNodeTest, IsKindFourWithTenPixelInsets) {
  auto grid = RefPointer<NineGridSpriteNode>::adopt(new NineGridSpriteNode(NodeCreationContext()));
  EXPECT_EQ(grid->getTypeId(), 4);
  EXPECT_TRUE(grid->isKindOf(4));
  EXPECT_TRUE(grid->isKindOf(0));
  EXPECT_FALSE(grid->isKindOf(3));
  EXPECT_EQ(String(grid->getClassName().c_str()), "NineGridSpriteNode");
  // Both insets default to 10 by 10.
  EXPECT_EQ(grid->getTopLeftDelta(), Vector2d(10.0f, 10.0f));
  EXPECT_EQ(grid->getBottomRightDelta(), Vector2d(10.0f, 10.0f));
  const CMaterial& m = grid->getMaterial();
  EXPECT_EQ(m.materialType, 24);
  EXPECT_EQ(m.getUsedLayers(), 1);
  EXPECT_EQ(m.layers[0].wrapMode, 1);
  EXPECT_EQ(m.layers[0].bilinearFilter, 1);
  EXPECT_EQ(m.gouraudShading, 0);
  EXPECT_EQ(m.lighting, 0);
  EXPECT_EQ(m.zBuffer, 0);
  EXPECT_EQ(m.zWriteEnable, 0);

  const PropertyTable& table = grid->getPropertyTable();
  const uint32_t base = BaseNode::propertyTable().size();
  // The node adds exactly three properties after the base node's, in this order; the bag test
  // relies on the same order.
  ASSERT_EQ(table.size(), base + 3);
  EXPECT_EQ(table.getEntry(base)->name, "AtlasTexture");
  EXPECT_EQ(table.getEntry(base + 1)->name, "TopLeftDelta");
  EXPECT_EQ(table.getEntry(base + 2)->name, "BottomRightDelta");
}

TEST(NineGridSpriteNodeTest, CornersKeepTheirPixelSizeAndTheMiddleStretches) {
  // A 32 x 32 entry at (32, 0) of a 64 x 64 texture on a node 100 x 40.
  GridAtlas atlas = makeGridAtlas(64, 64, {0.5f, 0.0f, 1.0f, 0.5f});
  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  ASSERT_TRUE(grid->buildQuads());
  // On a width of 100 with 10-pixel insets, the middle column runs from 10 to 90. The entry covers
  // u 0.5..1, and 10 texels is 10 / 64 = 0.15625, so the u edges are 0.5, 0.65625, 0.84375 and 1.
  const float xs[4] = {0, 10, 90, 100};
  const float ys[4] = {0, 10, 30, 40};
  // Ten texels of the corner each way: 10 / 64 of the texture.
  const float us[4] = {0.5f, 0.5f + 10.0f / 64, 1.0f - 10.0f / 64, 1.0f};
  const float vs[4] = {0.0f, 10.0f / 64, 0.5f - 10.0f / 64, 0.5f};
  expectGrid(*grid, xs, ys, us, vs);
  // All nine quads point at the node's own material.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(grid->getQuad(i).material, &grid->getMaterial());
}

TEST(NineGridSpriteNodeTest, ANarrowNodeOverlapsItsSideColumnsAsComputed) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto grid = makeGrid(atlas.entry.get(), 12.0f, 40.0f);
  grid->setTopLeftDelta(Vector2d(8.0f, 5.0f));
  grid->setBottomRightDelta(Vector2d(6.0f, 15.0f));
  ASSERT_TRUE(grid->buildQuads());
  // With insets of 8 and 6 on a width of 12, the right column starts at 12 - 6 = 6, left of where
  // the left column ends at 8. The middle column therefore runs backwards from 8 to 6, with no
  // clamping. In y, the bottom row starts at 40 - 15 = 25.
  const float xs[4] = {0, 8, 6, 12};
  const float ys[4] = {0, 5, 25, 40};
  const float us[4] = {0.0f, 8.0f / 64, 1.0f - 6.0f / 64, 1.0f};
  const float vs[4] = {0.0f, 5.0f / 64, 1.0f - 15.0f / 64, 1.0f};
  expectGrid(*grid, xs, ys, us, vs);
}

TEST(NineGridSpriteNodeTest, QuadsFollowTheTransformAndColourAtEveryDraw) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  parent->addChild(grid.get());
  parent->setPosition(Vector3d(200.0f, 100.0f, 0.0f));
  parent->setScale(Vector3d(2.0f, 1.0f, 1.0f));
  grid->setTintColor(Color(0x80FF0000u));
  RenderList list;
  parent->collectRenderables(list);
  ASSERT_EQ(list.size(), 1u);
  // Collecting from the parent yields one renderable, keyed by the image rather than by the atlas
  // entry.
  EXPECT_EQ(list[0].texture, reinterpret_cast<uintptr_t>(atlas.image.get()));

  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  grid->draw(driver.get());
  const Vertex2D* centre = grid->getQuad(4).vertices;
  // Draw applies the parent transform, scaling x by 2 and then moving by 200, 100. The centre
  // quad's left edge is 200 + 2 * 10 = 220 and its right edge 200 + 2 * 90 = 380; its y values are
  // 100 + 10 and 100 + 30.
  EXPECT_FLOAT_EQ(centre[0].x, 220.0f);
  EXPECT_FLOAT_EQ(centre[0].y, 110.0f);
  EXPECT_FLOAT_EQ(centre[2].x, 380.0f);
  EXPECT_FLOAT_EQ(centre[2].y, 130.0f);
  // The tint becomes the vertex colour.
  EXPECT_EQ(centre[1].color, Color(0x80FF0000u));
}

TEST(NineGridSpriteNodeTest, DrawHandsNineQuadsToTheBatcherWithoutFlushing) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto first = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  auto second = makeGrid(atlas.entry.get(), 50.0f, 50.0f);
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  const Rect clip(0, 0, 10, 10);
  first->draw(driver.get(), &clip);
  second->draw(driver.get());
  // Even with a clip rect, neither draw issues a draw call or sets a clip plane or scissor. 2
  // grids times 9 quads times 4 vertices gives 72 vertices waiting in the batcher.
  EXPECT_EQ(driver->count(RecordedCall::kDrawPrimitives), 0u);
  EXPECT_EQ(driver->count(RecordedCall::kSetClipPlane), 0u);
  EXPECT_EQ(driver->count(RecordedCall::kSetScissorRect), 0u);
  EXPECT_EQ(driver->getQuadBatcher()->getVertexCount(), 72u);

  // Both panels share one material, so one draw takes all eighteen quads.
  driver->getQuadBatcher()->flush();
  auto draws = driver->callsOf(RecordedCall::kDrawPrimitives);
  ASSERT_EQ(draws.size(), 1u);
  // 36 primitives are two per quad for the 18 quads, issued after a single material change.
  EXPECT_EQ(draws[0]->primitiveCount, 36u);
  auto materials = driver->callsOf(RecordedCall::kSetMaterial);
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->material.layers[0].texture, atlas.driverTexture.get());
}

// A new video driver gives the image a new driver texture and frees the old one.
TEST(NineGridSpriteNodeTest, DrawsWithTheImagesCurrentDriverTextureAfterADriverChange) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  auto replacement = RefPointer<IDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 64, 64));
  atlas.image->setDriverTexture(replacement.get());
  // The image gets a new driver texture and the old reference is dropped, so the material seen at
  // flush must carry the image's current texture.
  atlas.driverTexture.reset();
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  grid->draw(driver.get());
  driver->getQuadBatcher()->flush();
  auto materials = driver->callsOf(RecordedCall::kSetMaterial);
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->material.layers[0].texture, replacement.get());
}

TEST(NineGridSpriteNodeTest, WithoutATextureNothingIsCollectedOrDrawn) {
  auto imageless = RefPointer<CImageTexture>::adopt(
      new CImageTexture(NodeCreationContext(), u"none.png", nullptr));
  auto entry = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
      NodeCreationContext(), imageless.get(), {0, 0, 1, 1}, Vector2d(), Vector2d()));
  // Both a null entry and an entry whose image has no driver texture produce nothing: no
  // renderable, buildQuads false, and no vertices.
  CAtlasTexture* textures[] = {nullptr, entry.get()};
  for (CAtlasTexture* texture : textures) {
    auto grid = makeGrid(texture, 100.0f, 40.0f);
    RenderList list;
    grid->collectRenderables(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(grid->buildQuads());
    auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
    grid->draw(driver.get());
    EXPECT_EQ(driver->getQuadBatcher()->getVertexCount(), 0u);
  }
}

TEST(NineGridSpriteNodeTest, ATableChangeOfAnInsetShowsAtTheNextDraw) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  grid->draw(driver.get());
  const PropertyTable& table = grid->getPropertyTable();
  // A change made through the table does not rebuild the quads at once: quad 0 still ends at x 10
  // until the next draw, then at 20, 4.
  table.set(*grid, table.find("TopLeftDelta"),
            CPropertyDataVector2d::create(Vector2d(20.0f, 4.0f)).get());
  EXPECT_FLOAT_EQ(grid->getQuad(0).vertices[2].x, 10.0f);
  grid->draw(driver.get());
  EXPECT_FLOAT_EQ(grid->getQuad(0).vertices[2].x, 20.0f);
  EXPECT_FLOAT_EQ(grid->getQuad(0).vertices[2].y, 4.0f);
  auto value = table.get(*grid, table.find("TopLeftDelta"));
  EXPECT_EQ(kind_cast<CPropertyDataVector2d>(value.get())->getValue(), Vector2d(20.0f, 4.0f));
}

TEST(NineGridSpriteNodeTest, HitsInsideTheBoundsWithoutReadingTexels) {
  // The fake texture has no source image to read: the hit is by rectangle only.
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  EXPECT_TRUE(grid->hitTest(Vector2d(50.0f, 20.0f)));
  EXPECT_FALSE(grid->hitTest(Vector2d(150.0f, 20.0f)));
  // Hits are by rectangle only. Tint alpha 0x14 misses while 0x15 hits, and setCanBeHit(false)
  // refuses every hit.
  grid->setTintColor(Color(0x14FFFFFFu));
  EXPECT_FALSE(grid->hitTest(Vector2d(50.0f, 20.0f)));
  grid->setTintColor(Color(0x15FFFFFFu));
  EXPECT_TRUE(grid->hitTest(Vector2d(50.0f, 20.0f)));
  grid->setCanBeHit(false);
  EXPECT_FALSE(grid->hitTest(Vector2d(50.0f, 20.0f)));
}

TEST(NineGridSpriteNodeTest, EveryInsetValueIsWrittenAndReadBack) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  // The values include a fraction and a zero component, so exact round trips are checked.
  const Vector2d values[] = {Vector2d(10.0f, 10.0f), Vector2d(0.1f, 0.1f), Vector2d(0.0f, 7.5f)};
  for (const Vector2d& value : values) {
    SCOPED_TRACE(value.x);
    auto grid = makeGrid(nullptr, 100.0f, 40.0f);
    grid->setTopLeftDelta(value);
    grid->setBottomRightDelta(value);
    CPropertyBag bag;
    grid->getProperties(bag);
    // A node without a texture writes no AtlasTexture entry. The restored node starts at 3, 3, so
    // a value that fails to read would show.
    EXPECT_EQ(bag.indexOf("AtlasTexture"), -1);
    auto restored = makeGrid(atlas.entry.get(), 1.0f, 1.0f);
    restored->setTopLeftDelta(Vector2d(3.0f, 3.0f));
    restored->setBottomRightDelta(Vector2d(3.0f, 3.0f));
    restored->setProperties(bag);
    EXPECT_EQ(restored->getTopLeftDelta(), value);
    EXPECT_EQ(restored->getBottomRightDelta(), value);
  }

  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  CPropertyBag bag;
  grid->getProperties(bag);
  // The node's three properties are the last three bag entries. Reading the bag into a fresh node
  // restores the texture and the 100 by 40 bounds as well.
  const uint32_t n = bag.getCount();
  ASSERT_GE(n, 3u);
  EXPECT_EQ(bag.getEntry(n - 3).name, "AtlasTexture");
  EXPECT_EQ(bag.getEntry(n - 2).name, "TopLeftDelta");
  EXPECT_EQ(bag.getEntry(n - 1).name, "BottomRightDelta");
  auto copy = makeGrid(nullptr, 1.0f, 1.0f);
  copy->setProperties(bag);
  EXPECT_EQ(copy->getAtlasTexture(), atlas.entry.get());
  EXPECT_TRUE(copy->getBounds().equals(Vector3d(100.0f, 40.0f, 0.0f), 0.0f));
}

TEST(NineGridSpriteNodeTest, ValuesOfAnotherKindReadAsZeroAndNoTexture) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  CPropertyBag bag;
  bag.addFloat("TopLeftDelta", 4.0f);
  bag.addVector3d("BottomRightDelta", Vector3d(1.0f, 2.0f, 3.0f));
  bag.addString("AtlasTexture", "panel.png");
  // Each value is of a kind the property does not take: a float and a Vector3d for Vector2d
  // insets, and a string for the texture. All of them read as zero or null.
  grid->setProperties(bag);
  EXPECT_EQ(grid->getTopLeftDelta(), Vector2d(0.0f, 0.0f));
  EXPECT_EQ(grid->getBottomRightDelta(), Vector2d(0.0f, 0.0f));
  EXPECT_EQ(grid->getAtlasTexture(), nullptr);
  // A count of 1 means only the atlas struct still holds the entry; the grid released its
  // reference when its texture became null.
  EXPECT_EQ(atlas.entry->getRefCount(), 1);
}

TEST(NineGridSpriteNodeTest, ClonesCarryTheInsetsAndShareTheTexture) {
  GridAtlas atlas = makeGridAtlas(64, 64, {0.0f, 0.0f, 1.0f, 1.0f});
  auto grid = makeGrid(atlas.entry.get(), 100.0f, 40.0f);
  grid->setTopLeftDelta(Vector2d(4.0f, 6.0f));
  grid->setBottomRightDelta(Vector2d(8.0f, 2.0f));
  auto clone = RefPointer<BaseNode>::adopt(grid->clone(nullptr, nullptr));
  auto* copy = kind_cast<NineGridSpriteNode>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getTopLeftDelta(), Vector2d(4.0f, 6.0f));
  EXPECT_EQ(copy->getBottomRightDelta(), Vector2d(8.0f, 2.0f));
  EXPECT_EQ(copy->getAtlasTexture(), atlas.entry.get());
  // The atlas struct, the grid and the clone each hold the entry, and the clone's material already
  // points at the driver texture. Dropping the clone and the grid brings the count back to 1.
  EXPECT_EQ(atlas.entry->getRefCount(), 3);
  EXPECT_EQ(copy->getMaterial().layers[0].texture, atlas.driverTexture.get());
  clone.reset();
  grid.reset();
  EXPECT_EQ(atlas.entry->getRefCount(), 1);
}

}  // namespace
}  // namespace yvo
