/*
 * Checks SpriteNode through its public behaviour: how an atlas entry, its trim margins, the pivot,
 * the stretch modes, the flips and the wrap type become the four corners and texture coordinates
 * of the sprite's quad, and how that quad is collected, drawn, hit-tested, saved and cloned. Most
 * tests build a throwaway entry with makeAtlas, set values on a fresh sprite, then call refresh so
 * that pending transform and quad updates are applied before expectCorners and expectTextureCoords
 * read the quad. Drawing tests pass a RecordingVideoDriver and compare the recorded call sequence.
 * The SpriteHitTest fixture paints known alpha values into an image-backed texture, so each
 * hit-test point can be traced to one texel.
 */
#include "engine/widgets/SpriteNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataResource.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/Rect.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/RecordingVideoDriver.h"

namespace yvo {
namespace {

using test::FakeDriverTexture;
using test::RecordedCall;
using test::RecordingVideoDriver;

// A driver texture that still holds the image it was made from, fully transparent until a test
// paints texels.
class ImageBackedTexture : public FakeDriverTexture {
 public:
  // The fake and the software image share one size and format, so texel (x, y) of the image that
  // hit tests read through getSourceImage is texel (x, y) of the driver texture.
  ImageBackedTexture(int32_t width, int32_t height)
      : FakeDriverTexture(A8R8G8B8, width, height),
        image_(RefPointer<CSoftwareImage>::adopt(
            new CSoftwareImage(NodeCreationContext(), A8R8G8B8, width, height))) {
    // Because the image starts fully transparent, every texel a test does not paint reads as a
    // miss.
    image_->fill(Color(0u));
  }
  CSoftwareImage* getSourceImage() const override { return image_.get(); }
  void paint(int32_t x, int32_t y, uint32_t argb) {
    // Pixels are row-major with a stride of getWidth() 32-bit words, and callers must keep x in
    // 0..width-1 and y in 0..height-1.
    static_cast<uint32_t*>(image_->getPixels())[y * image_->getWidth() + x] = argb;
  }

 private:
  RefPointer<CSoftwareImage> image_;
};

// Holds every link of the chain so none is freed during a test; members are destroyed in reverse
// order, so the entry goes before the image it points at, and the image before its driver texture.
struct Atlas {
  RefPointer<IDriverTexture> driverTexture;
  RefPointer<CImageTexture> image;
  RefPointer<CAtlasTexture> entry;
};

// An atlas entry on a texture of the given size (a driver texture with a source image when one
// is given).
Atlas makeAtlas(int32_t textureWidth, int32_t textureHeight, FloatRect uv,
                Vector2d before = Vector2d(), Vector2d after = Vector2d(),
                IDriverTexture* withTexture = nullptr) {
  Atlas atlas;
  // withTexture is adopted, so the caller hands over its reference and must not release it;
  // without one, a plain FakeDriverTexture of the given size is made.
  atlas.driverTexture = withTexture ? RefPointer<IDriverTexture>::adopt(withTexture)
                                    : RefPointer<IDriverTexture>::adopt(new FakeDriverTexture(
                                          A8R8G8B8, textureWidth, textureHeight));
  atlas.image = RefPointer<CImageTexture>::adopt(
      new CImageTexture(NodeCreationContext(), u"atlas.png", atlas.driverTexture.get()));
  // uv is a fraction of the texture, so the entry's size in texels is the uv span times the
  // texture size; before and after are the trimmed margins kept around the picture.
  atlas.entry = RefPointer<CAtlasTexture>::adopt(
      new CAtlasTexture(NodeCreationContext(), atlas.image.get(), uv, before, after));
  return atlas;
}

RefPointer<SpriteNode> makeSprite() {
  // adopt takes the new node's initial reference, so the returned pointer is its only owner.
  return RefPointer<SpriteNode>::adopt(new SpriteNode(NodeCreationContext()));
}

// The quad's corners in the order top-left, top-right, bottom-right, bottom-left.
void expectCorners(const SpriteNode& sprite, float left, float top, float right, float bottom) {
  // EXPECT_FLOAT_EQ allows a few units in the last place, so a derived value such as 200 / 64
  // still matches.
  const Vertex2D* v = sprite.getQuad().vertices;
  const float xs[4] = {left, right, right, left};
  const float ys[4] = {top, top, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, xs[i]) << "corner " << i;
    EXPECT_FLOAT_EQ(v[i].y, ys[i]) << "corner " << i;
  }
}

// Corners come in the same order as in expectCorners; a flipped quad is checked by passing the
// swapped pair, for example uLeft 0.3 and uRight 0.1.
void expectTextureCoords(const SpriteNode& sprite, float uLeft, float vTop, float uRight,
                         float vBottom) {
  const Vertex2D* v = sprite.getQuad().vertices;
  const float us[4] = {uLeft, uRight, uRight, uLeft};
  const float vs[4] = {vTop, vTop, vBottom, vBottom};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].u, us[i]) << "corner " << i;
    EXPECT_FLOAT_EQ(v[i].v, vs[i]) << "corner " << i;
  }
}

// The list is discarded: the call runs only for its side effects, which these tests show include
// applying a dirty transform and rebuilding the quad from the current settings.
void refresh(SpriteNode& sprite) {
  RenderList list;
  sprite.collectRenderables(list);
}

TEST(SpriteNodeTest, IsKindThreeWithTheWidgetMaterial) {
  auto sprite = makeSprite();
  // The type id and kinds are checked as plain numbers; castToSpriteNode returns null for a plain
  // BaseNode and for a null input.
  EXPECT_EQ(sprite->getTypeId(), 3);
  EXPECT_TRUE(sprite->isKindOf(3));
  EXPECT_TRUE(sprite->isKindOf(0));
  EXPECT_FALSE(sprite->isKindOf(4));
  EXPECT_EQ(String(sprite->getClassName().c_str()), "SpriteNode");
  EXPECT_EQ(castToSpriteNode(sprite.get()), sprite.get());
  auto plain = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  EXPECT_EQ(castToSpriteNode(plain.get()), nullptr);
  EXPECT_EQ(castToSpriteNode(nullptr), nullptr);

  // These are the defaults a sprite starts with: one texture layer, no lighting and no depth
  // buffer, with stretch modes and blend type 0.
  const CMaterial& m = sprite->getMaterial();
  EXPECT_EQ(m.materialType, 24);
  EXPECT_EQ(m.getUsedLayers(), 1);
  EXPECT_EQ(m.layers[0].wrapMode, 1);
  EXPECT_EQ(m.layers[0].bilinearFilter, 1);
  EXPECT_EQ(m.layers[0].trilinearFilter, 0);
  EXPECT_EQ(m.layers[0].anisotropicFilter, 0);
  EXPECT_EQ(m.gouraudShading, 0);
  EXPECT_EQ(m.lighting, 0);
  EXPECT_EQ(m.zBuffer, 0);
  EXPECT_EQ(m.zWriteEnable, 0);
  EXPECT_EQ(sprite->getImageStretchX(), 0);
  EXPECT_EQ(sprite->getImageStretchY(), 0);
  EXPECT_EQ(sprite->getBlendType(), 0);
  // The quad points at the node's own material, which is why the clone test checks the same link
  // to the clone's own copy.
  EXPECT_EQ(sprite->getQuad().material, &sprite->getMaterial());
}

TEST(SpriteNodeTest, TheRowsFollowTheBaseRowsInOrder) {
  auto sprite = makeSprite();
  const PropertyTable& table = sprite->getPropertyTable();
  // Sprite rows are appended after every BaseNode row, so their indices start at the base table's
  // size.
  const uint32_t base = BaseNode::propertyTable().size();
  const char* names[] = {"ImageStretchX", "ImageStretchY", "ImagePivotPoint", "WrapType",
                         "FlipX",         "FlipY",         "BlendType",       "AtlasTexture"};
  ASSERT_EQ(table.size(), base + 8);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(table.getEntry(base + i)->name, names[i]);
}

TEST(SpriteNodeTest, ATrimmedEntryKeepsItsMarginsAroundThePicture) {
  // A 64 x 32 entry trimmed by (4, 2) on each side, on a 256 x 128 texture.
  Atlas atlas =
      makeAtlas(256, 128, {0.25f, 0.5f, 0.5f, 0.75f}, Vector2d(4.0f, 2.0f), Vector2d(4.0f, 2.0f));
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  refresh(*sprite);
  // The entry spans 0.25 of 256 = 64 texels across and 0.25 of 128 = 32 down; with no pivot, the
  // before margin (4, 2) shifts it to 4..68 by 2..34.
  expectCorners(*sprite, 4.0f, 2.0f, 68.0f, 34.0f);
  expectTextureCoords(*sprite, 0.25f, 0.5f, 0.5f, 0.75f);
  // Every corner gets depth 1 and the white default colour.
  for (const Vertex2D& v : sprite->getQuad().vertices) {
    EXPECT_EQ(v.z, 1.0f);
    EXPECT_EQ(v.color, Color(0xFFFFFFFFu));
  }

  // Placed and tinted under a parent: screen coordinates and the absolute colour.
  auto parent = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  parent->addChild(sprite.get());
  parent->setPosition(Vector3d(100.0f, 50.0f, 0.0f));
  parent->setTintColor(Color(0x80FFFFFFu));
  // A pivot equal to the before margin puts the picture's top-left exactly at the parent's
  // position, so it spans 100..164 by 50..82.
  sprite->setImagePivotPoint(Vector2d(4.0f, 2.0f));
  RenderList list;
  parent->collectRenderables(list);
  expectCorners(*sprite, 100.0f, 50.0f, 164.0f, 82.0f);
  // The vertex colour is the absolute tint inherited from the parent, not the sprite's own white.
  EXPECT_EQ(sprite->getQuad().vertices[2].color, Color(0x80FFFFFFu));
}

TEST(SpriteNodeTest, StretchModesPlaceTheQuadAgainstTheBounds) {
  // Entry 64 x 32 at u 0.25..0.5, v 0.5..0.75 of 256 x 128, margins (4, 2) / (6, 3), pivot (1, 1).
  struct Case {
    const char* what;
    int32_t stretchX;
    int32_t stretchY;
    Vector3d bounds;
    float left, top, right, bottom;
    float uL, vT, uR, vB;
    Vector3d boundsAfter;
  };
  // Traced with pivot (1, 1): left 4 - 1 = 3 and top 2 - 1 = 1. Natural size adds 64 x 32, giving
  // 67 and 33. Mode 1 ends at the bounds less the after margin, 200 - 6 = 194 and 100 - 3 = 97.
  // Mode 2 keeps the natural corners and resizes the node to 64 x 32. Mode 3 clips at 35 x 17,
  // keeping 32 of 64 texels and 16 of 32 rows, so the far uv shrinks in proportion. The unknown
  // modes 9 and -1 act as mode 0.
  const Case cases[] = {
      {"natural", 0, 0, Vector3d(200, 100, 0), 3, 1, 67, 33, 0.25f, 0.5f, 0.5f, 0.75f,
       Vector3d(200, 100, 0)},
      {"stretch to the node: from bx - px to the size less the after margin", 1, 1,
       Vector3d(200, 100, 0), 3, 1, 194, 97, 0.25f, 0.5f, 0.5f, 0.75f, Vector3d(200, 100, 0)},
      {"the node takes the content size", 2, 2, Vector3d(200, 100, 0), 3, 1, 67, 33, 0.25f, 0.5f,
       0.5f, 0.75f, Vector3d(64, 32, 0)},
      {"crop: cut at the right and bottom edges, not squeezed", 3, 3, Vector3d(35, 17, 0), 3, 1, 35,
       17, 0.25f, 0.5f, 0.25f + 0.25f * 32.0f / 64.0f, 0.5f + 0.25f * 16.0f / 32.0f,
       Vector3d(35, 17, 0)},
      {"a mode of its own is natural size", 9, -1, Vector3d(200, 100, 0), 3, 1, 67, 33, 0.25f, 0.5f,
       0.5f, 0.75f, Vector3d(200, 100, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh atlas and sprite for each case keep one mode's change of bounds from leaking into
    // the next case.
    Atlas atlas =
        makeAtlas(256, 128, {0.25f, 0.5f, 0.5f, 0.75f}, Vector2d(4.0f, 2.0f), Vector2d(6.0f, 3.0f));
    auto sprite = makeSprite();
    sprite->setBounds(c.bounds);
    sprite->setImagePivotPoint(Vector2d(1.0f, 1.0f));
    sprite->setImageStretchX(c.stretchX);
    sprite->setImageStretchY(c.stretchY);
    sprite->setAtlasTexture(atlas.entry.get());
    refresh(*sprite);
    expectCorners(*sprite, c.left, c.top, c.right, c.bottom);
    expectTextureCoords(*sprite, c.uL, c.vT, c.uR, c.vB);
    // The comparison is exact; only mode 2 is expected to rewrite the bounds.
    EXPECT_TRUE(sprite->getBounds().equals(c.boundsAfter, 0.0f));
  }
}

TEST(SpriteNodeTest, CropCutsAPictureThatStartsLeftOfTheNode) {
  Atlas atlas = makeAtlas(100, 100, {0.0f, 0.0f, 0.5f, 0.5f});
  auto sprite = makeSprite();
  sprite->setBounds(Vector3d(30.0f, 100.0f, 0.0f));
  // Pivot 10 puts the 50-texel picture at x -10..40 inside a node 30 wide; only X is cropped, so Y
  // keeps its natural 0..50.
  sprite->setImagePivotPoint(Vector2d(10.0f, 0.0f));
  sprite->setImageStretchX(3);
  sprite->setAtlasTexture(atlas.entry.get());
  refresh(*sprite);
  // From -10..40 to 0..30: ten texels cut on the left and ten on the right.
  expectCorners(*sprite, 0.0f, 0.0f, 30.0f, 50.0f);
  // One texel of this 100-wide texture is 0.01 in u, so u runs from 10/100 = 0.1 to 40/100 = 0.4.
  expectTextureCoords(*sprite, 0.1f, 0.0f, 0.4f, 0.5f);
}

TEST(SpriteNodeTest, TheNodeTakesTheContentSizeAtEveryRebuild) {
  Atlas atlas =
      makeAtlas(128, 128, {0.0f, 0.0f, 0.5f, 0.25f}, Vector2d(5.0f, 5.0f), Vector2d(5.0f, 5.0f));
  auto sprite = makeSprite();
  sprite->setImageStretchX(2);
  sprite->setAtlasTexture(atlas.entry.get());
  // Mode 2 sets the width as soon as the texture arrives: 0.5 of 128 = 64, the picture alone
  // without its 5-texel margins. Y has no mode, so the height keeps 100.
  EXPECT_EQ(sprite->getBounds().x, 64.0f);
  EXPECT_EQ(sprite->getBounds().y, 100.0f);
  // A width set by hand is overwritten at the next collect, while the height set with it stays.
  sprite->setBounds(Vector3d(300.0f, 40.0f, 0.0f));
  refresh(*sprite);
  EXPECT_EQ(sprite->getBounds().x, 64.0f);
  EXPECT_EQ(sprite->getBounds().y, 40.0f);
  // Once the size holds, collecting leaves the transform clean.
  refresh(*sprite);
  EXPECT_FALSE(sprite->isTransformDirty());
}

TEST(SpriteNodeTest, AStretchedWholeTextureRepeatsOnlyWhenItsWrapRepeats) {
  struct Case {
    int32_t wrap;
    FloatRect uv;
    float uRight;
  };
  // A 64-texel texture stretched to 200 repeats 200 / 64 = 3.125 times only with wrap 0 and uv
  // covering the whole texture; with wrap 1 or 4, or with uv covering half the texture, the u
  // range stays the entry's own.
  const Case cases[] = {
      {0, {0.0f, 0.0f, 1.0f, 1.0f}, 200.0f / 64.0f},
      {1, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
      {4, {0.0f, 0.0f, 1.0f, 1.0f}, 1.0f},
      {0, {0.0f, 0.0f, 0.5f, 1.0f}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    Atlas atlas = makeAtlas(64, 16, c.uv);
    auto sprite = makeSprite();
    sprite->setBounds(Vector3d(200.0f, 16.0f, 0.0f));
    sprite->setWrapType(c.wrap);
    sprite->setImageStretchX(1);
    sprite->setAtlasTexture(atlas.entry.get());
    // There is no refresh here: setting the texture builds the quad at once, with the wrap and
    // stretch set before it already applied, so mode 1 fills the whole 200 x 16.
    expectCorners(*sprite, 0.0f, 0.0f, 200.0f, 16.0f);
    expectTextureCoords(*sprite, 0.0f, 0.0f, c.uRight, 1.0f);
  }
}

TEST(SpriteNodeTest, FlipsSwapTextureCoordinatesButNotTheMargins) {
  Atlas atlas =
      makeAtlas(100, 100, {0.1f, 0.2f, 0.3f, 0.6f}, Vector2d(3.0f, 1.0f), Vector2d(7.0f, 9.0f));
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  sprite->setFlipX(true);
  sprite->setFlipY(true);
  // Flips alone wait for the next rebuild.
  expectTextureCoords(*sprite, 0.1f, 0.2f, 0.3f, 0.6f);
  // rebuildQuad applies the flips without a collect; u and v swap ends while the corners stay
  // where they were.
  sprite->rebuildQuad();
  expectCorners(*sprite, 3.0f, 1.0f, 23.0f, 41.0f);
  expectTextureCoords(*sprite, 0.3f, 0.6f, 0.1f, 0.2f);
}

TEST(SpriteNodeTest, APivotChangeShowsAtTheNextTransformUpdate) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  refresh(*sprite);
  sprite->setImagePivotPoint(Vector2d(16.0f, 32.0f));
  // The quad still shows the old placement, because the pivot change has only marked the transform
  // dirty.
  expectCorners(*sprite, 0.0f, 0.0f, 32.0f, 32.0f);
  EXPECT_TRUE(sprite->isTransformDirty());
  refresh(*sprite);
  // Pivot (16, 32) moves the 32 x 32 picture left and up by those amounts, so its bottom centre
  // sits at the node's origin.
  expectCorners(*sprite, -16.0f, -32.0f, 16.0f, 0.0f);
}

TEST(SpriteNodeTest, BlendAndWrapTypesKeepToTheirRanges) {
  struct BlendCase {
    int32_t given;
    int32_t stored;
    int32_t renderer;
  };
  // Each sprite first gets blend 1, so a stored 0 shows that an invalid value resets the blend
  // type instead of keeping the previous one; the material type follows the stored value, 24 for 0
  // and 25 for 1.
  const BlendCase blends[] = {{0, 0, 24}, {1, 1, 25}, {7, 0, 24}, {-1, 0, 24}, {2, 0, 24}};
  for (const BlendCase& c : blends) {
    auto sprite = makeSprite();
    sprite->setBlendType(1);
    sprite->setBlendType(c.given);
    EXPECT_EQ(sprite->getBlendType(), c.stored) << c.given;
    EXPECT_EQ(sprite->getMaterial().materialType, c.renderer) << c.given;
  }
  struct WrapCase {
    int32_t given;
    int32_t stored;
  };
  // Values 0..4 are kept as given; 5 and -1 leave 3, which is also the value set just before them.
  const WrapCase wraps[] = {{0, 0}, {2, 2}, {4, 4}, {5, 3}, {-1, 3}};
  for (const WrapCase& c : wraps) {
    auto sprite = makeSprite();
    sprite->setWrapType(3);
    sprite->setWrapType(c.given);
    EXPECT_EQ(sprite->getWrapType(), c.stored) << c.given;
  }
}

TEST(SpriteNodeTest, AnAdditiveSpriteOutOfRangeDrawsWithTheBlendingRenderer) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  CPropertyBag bag;
  // 7 is out of range for BlendType, so reading the bag stores 0 and the draw uses material type
  // 24.
  bag.addInt("BlendType", 7);
  sprite->setProperties(bag);
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  sprite->draw(driver.get());
  // callsOf filters the recorded calls by kind; a single sprite is expected to change the material
  // exactly once.
  auto materials = driver->callsOf(RecordedCall::kSetMaterial);
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->material.materialType, 24);
  EXPECT_EQ(sprite->getBlendType(), 0);
}

// A new video driver gives every image a new driver texture and frees the old one: the sprite
// must draw with the image's current texture, never the one it saw when its texture was set.
TEST(SpriteNodeTest, DrawsWithTheImagesCurrentDriverTextureAfterADriverChange) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  auto replacement = RefPointer<IDriverTexture>::adopt(new FakeDriverTexture(A8R8G8B8, 32, 32));
  // After this the image points at the replacement, and the test no longer keeps the old texture
  // alive.
  atlas.image->setDriverTexture(replacement.get());
  atlas.driverTexture.reset();
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  sprite->draw(driver.get());
  auto materials = driver->callsOf(RecordedCall::kSetMaterial);
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->material.layers[0].texture, replacement.get());
}

TEST(SpriteNodeTest, CollectsOneEntryOnlyWithATextureAndSomeAlpha) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  // An image without a driver texture; an entry cut from it collects like a sprite with no
  // texture.
  auto imageless = RefPointer<CImageTexture>::adopt(
      new CImageTexture(NodeCreationContext(), u"none.png", nullptr));
  auto entryWithoutDriverTexture = RefPointer<CAtlasTexture>::adopt(new CAtlasTexture(
      NodeCreationContext(), imageless.get(), {0, 0, 1, 1}, Vector2d(), Vector2d()));
  struct Case {
    const char* what;
    CAtlasTexture* texture;
    uint32_t tint;
    bool visible;
    size_t entries;  // this node's and its child's
  };
  // entries counts the parent's entry plus the child's: 2 when both draw, 1 when only the child
  // does, and 0 when a parent with zero tint alpha or a hidden parent takes the child with it.
  const Case cases[] = {
      {"textured", atlas.entry.get(), 0xFFFFFFFFu, true, 2},
      {"no texture", nullptr, 0xFFFFFFFFu, true, 1},
      {"no driver texture", entryWithoutDriverTexture.get(), 0xFFFFFFFFu, true, 1},
      {"transparent", atlas.entry.get(), 0x00FFFFFFu, true, 0},
      {"hidden", atlas.entry.get(), 0xFFFFFFFFu, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sprite = makeSprite();
    // Depth 7 lets the test check that the collected entry takes its z from the node's position.
    sprite->setPosition(Vector3d(0.0f, 0.0f, 7.0f));
    sprite->setAtlasTexture(c.texture);
    sprite->setTintColor(Color(c.tint));
    sprite->setVisible(c.visible);
    // A child always opaque, so what the parent hides is visible in the count.
    auto child = RefPointer<SpriteNode>::adopt(new SpriteNode(NodeCreationContext()));
    child->setAtlasTexture(atlas.entry.get());
    child->setTintColor(Color(0xFFFFFFFFu));
    sprite->addChild(child.get());
    RenderList list;
    sprite->collectRenderables(list);
    // A transparent parent hides its child too, since the child's colour is modulated by it.
    ASSERT_EQ(list.size(), c.entries);
    if (c.entries == 2) {
      EXPECT_EQ(list[0].node, sprite.get());
      EXPECT_EQ(list[0].z, 7.0f);
      // The texture key is the CImageTexture's address, not the entry's, so entries cut from one
      // image share the same key.
      EXPECT_EQ(list[0].texture, reinterpret_cast<uintptr_t>(atlas.image.get()));
      EXPECT_EQ(list[1].node, child.get());
    }
  }
}

TEST(SpriteNodeTest, DrawsOneFanAfterFlushingTheBatcher) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  sprite->setPosition(Vector3d(10.0f, 20.0f, 0.0f));
  // Position (10, 20) plus the 32 x 32 picture gives x 10 at vertex 0 and y 20 + 32 = 52 at vertex
  // 2.
  refresh(*sprite);
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  // A pending quad of another node is drawn before the sprite.
  CMaterial other;
  BatchQuad pending;
  pending.material = &other;
  // Leaving a quad in the driver's batcher checks that the sprite flushes it first, which records
  // a material change and a draw for the pending quad ahead of the sprite's own.
  driver->getQuadBatcher()->addQuad(pending);
  driver->clearCalls();

  sprite->draw(driver.get());
  const auto& calls = driver->getCalls();
  // Four calls are expected: the flushed batch's material and draw, then the sprite's material and
  // one unindexed draw of its four vertices as two primitives of type 5.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, RecordedCall::kSetMaterial);
  EXPECT_EQ(calls[1].kind, RecordedCall::kDrawPrimitives);
  EXPECT_EQ(calls[2].kind, RecordedCall::kSetMaterial);
  EXPECT_TRUE(calls[2].material == sprite->getMaterial());
  EXPECT_EQ(calls[2].material.layers[0].texture, atlas.driverTexture.get());
  const RecordedCall& fan = calls[3];
  EXPECT_EQ(fan.kind, RecordedCall::kDrawPrimitives);
  EXPECT_EQ(fan.vertexCount, 4u);
  EXPECT_EQ(fan.primitiveCount, 2u);
  EXPECT_FALSE(fan.hasIndices);
  EXPECT_EQ(fan.vertexType, 0);
  EXPECT_EQ(fan.indexType, 0);
  EXPECT_EQ(fan.primitiveType, 5);
  ASSERT_EQ(fan.vertices.size(), 4u);
  EXPECT_EQ(fan.vertices[0].x, 10.0f);
  EXPECT_EQ(fan.vertices[2].y, 52.0f);
}

TEST(SpriteNodeTest, AClipRectangleSetsFourPlanesForOneDraw) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->setTransformMatrix(kTransformWorld, Matrix4());
  Matrix4 moved;
  moved[12] = 5.0f;
  // The world matrix is moved before the draw; the draw is expected to leave the world transform
  // at identity.
  driver->setTransformMatrix(kTransformWorld, moved);
  driver->clearCalls();
  // The planes expected below keep y - 20 >= 0, 220 - y >= 0, x - 10 >= 0 and 110 - x >= 0, as
  // indices 0 to 3 in that order, so the visible area is x 10..110 by y 20..220.
  const Rect clip(10, 20, 110, 220);
  sprite->draw(driver.get(), &clip);

  EXPECT_TRUE(driver->getTransformMatrix(kTransformWorld).isIdentity());
  auto planes = driver->callsOf(RecordedCall::kSetClipPlane);
  ASSERT_EQ(planes.size(), 4u);
  // A point stays where a x + b y + d >= 0: inside the rectangle's four edges.
  const float expected[4][4] = {{0, 1, 0, -20}, {0, -1, 0, 220}, {1, 0, 0, -10}, {-1, 0, 0, 110}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(planes[i]->index, i);
    EXPECT_TRUE(planes[i]->flag);
    EXPECT_EQ(planes[i]->plane.a, expected[i][0]) << i;
    EXPECT_EQ(planes[i]->plane.b, expected[i][1]) << i;
    EXPECT_EQ(planes[i]->plane.c, expected[i][2]) << i;
    EXPECT_EQ(planes[i]->plane.d, expected[i][3]) << i;
  }
  // Each of the four planes is switched off again with a false flag, in the same index order.
  auto disabled = driver->callsOf(RecordedCall::kEnableClipPlane);
  ASSERT_EQ(disabled.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(disabled[i]->index, i);
    EXPECT_FALSE(disabled[i]->flag);
  }
  // The planes are set before the draw and switched off after it.
  const auto& calls = driver->getCalls();
  // The scan leaves draw at the last draw call; the checks after it expect exactly one call
  // between the last plane and the draw, and the disabling of the planes as the final call.
  size_t draw = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].kind == RecordedCall::kDrawPrimitives) draw = i;
  }
  EXPECT_EQ(calls.back().kind, RecordedCall::kEnableClipPlane);
  EXPECT_EQ(calls[draw - 2].kind, RecordedCall::kSetClipPlane);
}

TEST(SpriteNodeTest, WithoutItsTextureTheSpriteNeitherDrawsNorKeepsTheTexture) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  // A count of 2 means the test's atlas and the sprite each hold a reference; clearing the texture
  // releases the sprite's one.
  EXPECT_EQ(atlas.entry->getRefCount(), 2);
  sprite->setAtlasTexture(nullptr);
  EXPECT_EQ(atlas.entry->getRefCount(), 1);
  EXPECT_EQ(sprite->getAtlasTexture(), nullptr);
  // The quad stays as it was; the material no longer names a texture it does not hold.
  expectCorners(*sprite, 0.0f, 0.0f, 32.0f, 32.0f);
  EXPECT_EQ(sprite->getMaterial().layers[0].texture, nullptr);
  auto driver = RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  driver->clearCalls();
  sprite->draw(driver.get());
  EXPECT_EQ(driver->count(RecordedCall::kDrawPrimitives), 0u);
  // With no texture, hitTest misses even at a point inside the old quad.
  EXPECT_FALSE(sprite->hitTest(Vector2d(5.0f, 5.0f)));

  sprite->setAtlasTexture(atlas.entry.get());
  // Destroying the sprite releases the reference it took when the texture was set again, leaving
  // only the atlas's own.
  sprite.reset();
  EXPECT_EQ(atlas.entry->getRefCount(), 1);
}

TEST(SpriteNodeTest, AColourUpdateReachesTheQuad) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  sprite->setAtlasTexture(atlas.entry.get());
  refresh(*sprite);
  // This tint differs from the default white in every channel, so each channel's path to the
  // vertex colour is checked after the collect.
  sprite->setTintColor(Color(0x40102030u));
  refresh(*sprite);
  for (const Vertex2D& v : sprite->getQuad().vertices) EXPECT_EQ(v.color, Color(0x40102030u));
}

// Hits.

class SpriteHitTest : public ::testing::Test {
 protected:
  // A 16 x 8 entry at texel (8, 4) of a 32 x 16 texture; the picture's left half is opaque,
  // the right half transparent; a texel column of alpha 20 and one of 21 at x 2 and 3.
  void SetUp() override {
    // The fixture keeps a raw pointer only: makeAtlas adopts the texture, so atlas owns it and it
    // lives as long as atlas.
    texture = new ImageBackedTexture(32, 16);
    // Rows 4..11 and columns 8..15 are the entry's top 8 rows and left 8 columns, the picture's
    // opaque half; columns 10 and 11 are picture x 2 and 3.
    for (int y = 4; y < 12; ++y) {
      for (int x = 8; x < 16; ++x) texture->paint(x, y, 0xFF000000u);
      texture->paint(10, y, 0x14000000u);
      texture->paint(11, y, 0x15000000u);
    }
    // uv 0.25..0.75 of a 32 x 16 texture selects texels 8..23 across and 4..11 down: a 16 x 8
    // picture at the node's origin.
    atlas = makeAtlas(32, 16, {0.25f, 0.25f, 0.75f, 0.75f}, Vector2d(), Vector2d(), texture);
    sprite = makeSprite();
    sprite->setAtlasTexture(atlas.entry.get());
    refresh(*sprite);
  }

  ImageBackedTexture* texture = nullptr;
  Atlas atlas;
  RefPointer<SpriteNode> sprite;
};

TEST_F(SpriteHitTest, ReadsTheAlphaOfTheTexelUnderThePoint) {
  struct Case {
    float x, y;
    bool hit;
  };
  // The threshold lies between the painted alphas: 20 at picture x 2 misses and 21 at x 3 hits.
  // The picture covers x 0..16 and y 0..8 with the right and bottom edges excluded, so x 16.0 and
  // y 8.0 miss, and 8.5 and 15.9 fall on the transparent half.
  const Case cases[] = {
      {0.5f, 0.5f, true},   {7.9f, 7.9f, true},   {8.5f, 1.0f, false},
      {15.9f, 7.0f, false}, {2.5f, 3.0f, false},  {3.5f, 3.0f, true},
      {-0.1f, 1.0f, false}, {16.0f, 1.0f, false}, {1.0f, 8.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sprite->hitTest(Vector2d(c.x, c.y)), c.hit) << c.x << ", " << c.y;
  }
}

TEST_F(SpriteHitTest, ATintAlphaOfTwentyOrAnUnhittableNodeNeverHits) {
  const Vector2d opaque(1.0f, 1.0f);
  // Over an opaque texel, a tint alpha of 20 misses and 21 hits, the same boundary as for texel
  // alpha.
  sprite->setTintColor(Color(0x14FFFFFFu));
  EXPECT_FALSE(sprite->hitTest(opaque));
  sprite->setTintColor(Color(0x15FFFFFFu));
  EXPECT_TRUE(sprite->hitTest(opaque));
  // An unhittable node and an invisible node both miss, whatever the alpha.
  sprite->setCanBeHit(false);
  EXPECT_FALSE(sprite->hitTest(opaque));
  sprite->setCanBeHit(true);
  sprite->setVisible(false);
  EXPECT_FALSE(sprite->hitTest(opaque));
}

TEST_F(SpriteHitTest, FollowsThePlacementOfTheQuad) {
  // Each case checks an opaque point and a transparent one, in node space.
  struct Case {
    const char* what;
    Vector2d pivot;
    bool flipX;
    int32_t stretchX;
    Vector3d bounds;
    float opaqueX, clearX;
  };
  // Traced: pivot 8 maps node x -7 to texel 1 and node x 1 to texel 9. Flipping maps x to 16 - x,
  // so 15.5 reads texel 0.5 and 0.5 reads 15.5. Stretching 16 texels over 32 halves x, so 15 reads
  // 7.5 and 17 reads 8.5. Cropping with pivot 4 to width 10 keeps node 0..10 as texels 4..14, so
  // 0.5 reads 4.5 and 9.5 reads 13.5.
  const Case cases[] = {
      // The picture spans -8..8: the point left of the origin is its opaque half.
      {"pivot", Vector2d(8.0f, 0.0f), false, 0, Vector3d(100, 100, 0), -7.0f, 1.0f},
      {"flip", Vector2d(), true, 0, Vector3d(100, 100, 0), 15.5f, 0.5f},
      {"flip at the very edge", Vector2d(), true, 0, Vector3d(100, 100, 0), 15.99f, 0.0f},
      {"stretched twice as wide", Vector2d(), false, 1, Vector3d(32, 100, 0), 15.0f, 17.0f},
      {"cropped", Vector2d(4.0f, 0.0f), false, 3, Vector3d(10, 100, 0), 0.5f, 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One sprite is reused for all cases, so each case sets all four values to undo the previous
    // case.
    sprite->setImagePivotPoint(c.pivot);
    sprite->setFlipX(c.flipX);
    sprite->setBounds(c.bounds);
    sprite->setImageStretchX(c.stretchX);
    refresh(*sprite);
    EXPECT_TRUE(sprite->hitTest(Vector2d(c.opaqueX, 1.0f)));
    EXPECT_FALSE(sprite->hitTest(Vector2d(c.clearX, 1.0f)));
  }
}

TEST_F(SpriteHitTest, TrimmedMarginsAreOutsideThePicture) {
  auto other = makeSprite();
  // Same picture through the image-backed texture, with margins.
  auto entry = RefPointer<CAtlasTexture>::adopt(
      new CAtlasTexture(NodeCreationContext(), atlas.image.get(), {0.25f, 0.25f, 0.75f, 0.75f},
                        Vector2d(5.0f, 0.0f), Vector2d(5.0f, 0.0f)));
  // The same 16 x 8 picture with 5-texel margins on both sides of x puts the picture at 5..21 and
  // the after margin at 21..26.
  other->setAtlasTexture(entry.get());
  other->setFlipX(true);
  // When flipped, the texel read is 16 - (x - 5): node x 8 reads texel 13, which is clear, and
  // node x 18 reads texel 3, whose alpha of 21 hits.
  refresh(*other);
  EXPECT_FALSE(other->hitTest(Vector2d(2.0f, 1.0f)));
  EXPECT_FALSE(other->hitTest(Vector2d(8.0f, 1.0f)));   // flipped: the clear half first
  EXPECT_TRUE(other->hitTest(Vector2d(18.0f, 1.0f)));   // the mirrored opaque half
  EXPECT_FALSE(other->hitTest(Vector2d(23.0f, 1.0f)));  // the after margin
}

TEST_F(SpriteHitTest, ATextureThatDroppedItsImageHitsEverywhereOnThePicture) {
  Atlas plain = makeAtlas(32, 16, {0.25f, 0.25f, 0.75f, 0.75f});
  sprite->setAtlasTexture(plain.entry.get());
  refresh(*sprite);
  // makeAtlas's plain texture gives hitTest no image to read, so every point inside the 16-wide
  // picture hits, even 15 over the painted-clear half, while 17 lies outside.
  EXPECT_TRUE(sprite->hitTest(Vector2d(15.0f, 1.0f)));
  EXPECT_FALSE(sprite->hitTest(Vector2d(17.0f, 1.0f)));
}

TEST_F(SpriteHitTest, UsesTheInverseOfTheAbsoluteTransform) {
  sprite->setPosition(Vector3d(100.0f, 200.0f, 0.0f));
  sprite->setScale(Vector3d(2.0f, 2.0f, 1.0f));
  refresh(*sprite);
  // Position (100, 200) and scale 2 put the picture at 100..132 by 200..216: (110, 202) maps back
  // to node (5, 1), which is opaque, and (120, 202) to (10, 1), which is clear; the node-space
  // point (5, 2) lies outside the moved picture.
  EXPECT_TRUE(sprite->hitTest(Vector2d(110.0f, 202.0f)));
  EXPECT_FALSE(sprite->hitTest(Vector2d(120.0f, 202.0f)));
  EXPECT_FALSE(sprite->hitTest(Vector2d(5.0f, 2.0f)));
}

// Bags, copies and clones.

TEST(SpriteNodeTest, WritesOnlyValuesThatDifferFromTheDefaults) {
  Atlas atlas = makeAtlas(32, 32, {0.0f, 0.0f, 1.0f, 1.0f});
  auto sprite = makeSprite();
  CPropertyBag empty;
  sprite->getProperties(empty);
  CPropertyBag baseOnly;
  sprite->BaseNode::getProperties(baseOnly);
  // At the defaults the sprite writes nothing beyond what its BaseNode part writes.
  EXPECT_EQ(empty.getCount(), baseOnly.getCount());

  sprite->setImageStretchX(1);
  sprite->setImageStretchY(3);
  sprite->setImagePivotPoint(Vector2d(2.0f, 3.0f));
  // WrapType 0 is written because the default is 1, as the table test reads back.
  sprite->setWrapType(0);
  sprite->setFlipX(true);
  sprite->setFlipY(true);
  sprite->setBlendType(1);
  sprite->setAtlasTexture(atlas.entry.get());
  CPropertyBag bag;
  sprite->getProperties(bag);
  const char* names[] = {"ImageStretchX", "ImageStretchY", "ImagePivotPoint", "WrapType",
                         "FlipX",         "FlipY",         "BlendType",       "AtlasTexture"};
  // The eight sprite entries come last in the bag, in table order.
  const uint32_t base = bag.getCount() - 8;
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(bag.getEntry(base + i).name, names[i]);
  EXPECT_EQ(bag.getInt("ImageStretchY"), 3);
  EXPECT_EQ(bag.getInt("WrapType"), 0);
  auto texture = kind_cast<CPropertyDataAtlasTexture>(bag.get("AtlasTexture").get());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getValue(), atlas.entry.get());

  // Mode 2 is already in the bounds it produced.
  auto taking = makeSprite();
  taking->setImageStretchX(2);
  taking->setImageStretchY(2);
  CPropertyBag noModes;
  taking->getProperties(noModes);
  // Mode 2 is not written, even though it differs from the default 0.
  EXPECT_EQ(noModes.indexOf("ImageStretchX"), -1);
  EXPECT_EQ(noModes.indexOf("ImageStretchY"), -1);
}

TEST(SpriteNodeTest, ReadsABagAndTreatsValuesOfAnotherKindAsZero) {
  Atlas atlas = makeAtlas(64, 64, {0.0f, 0.0f, 0.5f, 0.5f});
  auto sprite = makeSprite();
  CPropertyBag bag;
  bag.addVector3d("Bounds", Vector3d(90.0f, 50.0f, 0.0f));
  bag.addInt("ImageStretchX", 1);
  bag.addVector2d("ImagePivotPoint", Vector2d(1.0f, 2.0f));
  bag.addInt("WrapType", 4);
  bag.addBool("FlipX", true);
  bag.addInt("BlendType", 1);
  // The bounds 90 x 50 are read before the texture, so with stretch X 1 and pivot (1, 2) the 32 x
  // 32 picture runs from -1 to 90 across and from -2 to 30 down.
  bag.addAtlasTexture("AtlasTexture", atlas.entry.get());
  sprite->setProperties(bag);
  EXPECT_EQ(sprite->getImageStretchX(), 1);
  EXPECT_EQ(sprite->getImagePivotPoint(), Vector2d(1.0f, 2.0f));
  EXPECT_EQ(sprite->getWrapType(), 4);
  EXPECT_TRUE(sprite->getFlipX());
  EXPECT_EQ(sprite->getBlendType(), 1);
  EXPECT_EQ(sprite->getAtlasTexture(), atlas.entry.get());
  // The texture came last, so the quad already stretches over the bounds read first.
  expectCorners(*sprite, -1.0f, -2.0f, 90.0f, 30.0f);

  CPropertyBag ignored;
  ignored.addInt("WrapType", 9);
  // 9 is out of range, so the bag leaves the wrap type at 4.
  sprite->setProperties(ignored);
  EXPECT_EQ(sprite->getWrapType(), 4);

  CPropertyBag wrong;
  wrong.addString("ImageStretchX", "1");
  wrong.addString("WrapType", "2");
  wrong.addInt("FlipX", 1);
  wrong.addFloat("BlendType", 1.0f);
  wrong.addString("AtlasTexture", "atlas.png");
  const int32_t heldBefore = atlas.entry->getRefCount();
  // Each value has the wrong kind and is read as zero: the mode and the types become 0, the flip
  // becomes false and the texture becomes null, which releases the sprite's reference to the
  // entry.
  sprite->setProperties(wrong);
  EXPECT_EQ(sprite->getImageStretchX(), 0);
  EXPECT_EQ(sprite->getWrapType(), 0);
  EXPECT_FALSE(sprite->getFlipX());
  EXPECT_EQ(sprite->getBlendType(), 0);
  EXPECT_EQ(sprite->getAtlasTexture(), nullptr);
  EXPECT_EQ(atlas.entry->getRefCount(), heldBefore - 1);
}

TEST(SpriteNodeTest, TheTableReadsAndWritesEveryRow) {
  Atlas atlas = makeAtlas(64, 64, {0.0f, 0.0f, 0.5f, 0.5f});
  auto sprite = makeSprite();
  const PropertyTable& table = sprite->getPropertyTable();
  // find looks a row up by name; set and get take the node and a property data object of the row's
  // kind.
  table.set(*sprite, table.find("ImageStretchY"), CPropertyDataInt::create(3).get());
  table.set(*sprite, table.find("FlipY"), CPropertyDataBool::create(true).get());
  table.set(*sprite, table.find("AtlasTexture"),
            CPropertyDataAtlasTexture::create(atlas.entry.get()).get());
  EXPECT_EQ(kind_cast<CPropertyDataInt>(table.get(*sprite, table.find("ImageStretchY")).get())
                ->getValue(),
            3);
  EXPECT_TRUE(
      kind_cast<CPropertyDataBool>(table.get(*sprite, table.find("FlipY")).get())->getValue());
  // WrapType was never set, so get returns its default of 1.
  EXPECT_EQ(
      kind_cast<CPropertyDataInt>(table.get(*sprite, table.find("WrapType")).get())->getValue(), 1);
  EXPECT_EQ(
      kind_cast<CPropertyDataAtlasTexture>(table.get(*sprite, table.find("AtlasTexture")).get())
          ->getValue(),
      atlas.entry.get());
}

TEST(SpriteNodeTest, CopiesAndClonesCarryTheSpriteSettings) {
  Atlas atlas =
      makeAtlas(64, 64, {0.0f, 0.0f, 0.5f, 0.5f}, Vector2d(1.0f, 1.0f), Vector2d(1.0f, 1.0f));
  auto source = makeSprite();
  source->setBounds(Vector3d(80.0f, 40.0f, 0.0f));
  source->setImageStretchX(1);
  source->setImageStretchY(3);
  source->setWrapType(2);
  source->setFlipX(true);
  source->setImagePivotPoint(Vector2d(3.0f, 4.0f));
  source->setBlendType(1);
  source->setAtlasTexture(atlas.entry.get());
  // The collect builds the source's quad, so the clone's vertices can be compared with it.
  refresh(*source);

  // The result is adopted, so the test holds the clone's initial reference.
  auto clone = RefPointer<BaseNode>::adopt(source->clone(nullptr, nullptr));
  SpriteNode* copy = castToSpriteNode(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getImageStretchX(), 1);
  EXPECT_EQ(copy->getImageStretchY(), 3);
  EXPECT_EQ(copy->getWrapType(), 2);
  EXPECT_TRUE(copy->getFlipX());
  EXPECT_FALSE(copy->getFlipY());
  EXPECT_EQ(copy->getImagePivotPoint(), Vector2d(3.0f, 4.0f));
  EXPECT_EQ(copy->getBlendType(), 1);
  // Material type 25 follows from the copied blend type 1.
  EXPECT_EQ(copy->getMaterial().materialType, 25);
  EXPECT_EQ(copy->getAtlasTexture(), atlas.entry.get());
  // Three references: the atlas, the source and the clone.
  EXPECT_EQ(atlas.entry->getRefCount(), 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(copy->getQuad().vertices[i].x, source->getQuad().vertices[i].x) << i;
    EXPECT_EQ(copy->getQuad().vertices[i].u, source->getQuad().vertices[i].u) << i;
  }
  // The clone's quad points at its own material, not the source's.
  EXPECT_EQ(copy->getQuad().material, &copy->getMaterial());

  // A plain node copied into a sprite leaves the sprite's own settings.
  auto plain = RefPointer<BaseNode>::adopt(new BaseNode(NodeCreationContext(), nullptr, nullptr));
  plain->setPosition(Vector3d(5.0f, 0.0f, 0.0f));
  // copyFrom with a plain BaseNode copies base state such as the position and leaves the sprite's
  // texture and settings unchanged.
  copy->copyFrom(*plain, nullptr);
  EXPECT_EQ(copy->getAtlasTexture(), atlas.entry.get());
  EXPECT_EQ(copy->getPosition().x, 5.0f);
}

}  // namespace
}  // namespace yvo
