/*
 * Tests a node that cuts a pie-shaped sector out of an atlas picture and draws it as a fan of
 * triangles, each running from the picture's centre to a stretch of its rim. The fixture builds
 * one 100 x 100 atlas entry, a recording video driver that logs every driver call, and a fresh
 * node. Setters only mark geometry or colour dirty, and vertices are rebuilt when the node is
 * collected for rendering. Each test therefore sets a picture, angles and colours, then calls
 * collectRenderables before it reads vertices or draws. Property round trips, cloning and factory
 * registration are covered as well.
 */
#include "game/widgets/GSectorSpriteNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/Rect.h"
#include "engine/scene/NodeFactory.h"
#include "game/widgets/SectorNodeClasses.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/RecordingVideoDriver.h"

namespace plimova {
namespace {

using yvo::test::RecordedCall;
using yvo::test::RecordingVideoDriver;

// An atlas picture and what keeps it alive.
struct SectorPicture {
  // Each later member is built on the one before it: the image wraps the driver texture, and the
  // atlas entry cuts a region from the image. Keeping all three in one struct keeps the whole
  // chain referenced for as long as the picture is in use.
  yvo::RefPointer<yvo::IDriverTexture> driverTexture;
  yvo::RefPointer<yvo::CImageTexture> image;
  yvo::RefPointer<yvo::CAtlasTexture> entry;
};

// Builds a fake driver texture of width x height pixels and wraps it as an image. It then cuts an
// atlas entry at the uv rectangle, offset by `before`, with a zero vector as the last entry
// argument. Each object is adopted into a RefPointer straight from new.
SectorPicture makeSectorPicture(int32_t width, int32_t height, yvo::FloatRect uv,
                                yvo::Vector2d before) {
  SectorPicture picture;
  picture.driverTexture = yvo::RefPointer<yvo::IDriverTexture>::adopt(
      new yvo::test::FakeDriverTexture(yvo::A8R8G8B8, width, height));
  picture.image = yvo::RefPointer<yvo::CImageTexture>::adopt(new yvo::CImageTexture(
      yvo::NodeCreationContext(), u"sector.png", picture.driverTexture.get()));
  picture.entry = yvo::RefPointer<yvo::CAtlasTexture>::adopt(new yvo::CAtlasTexture(
      yvo::NodeCreationContext(), picture.image.get(), uv, before, yvo::Vector2d()));
  return picture;
}

// A corner or edge point of the picture: node position and texture point.
struct OutlinePoint {
  // x and y are the point's position in node space, before the node's transform. u and v are its
  // texture coordinates in the whole 200 x 200 texture.
  float x, y, u, v;
};

class GSectorSpriteNodeTest : public ::testing::Test {
 protected:
  // A 100 x 100 square cut from the middle of a 200 x 200 texture, trimmed 10 left, 20 top:
  // the picture spans (10, 20)..(110, 120), its centre (60, 70) at texture point (0.5, 0.5).
  GSectorSpriteNodeTest()
      : square(makeSectorPicture(200, 200, yvo::FloatRect{0.25f, 0.25f, 0.75f, 0.75f},
                                 yvo::Vector2d(10.0f, 20.0f))) {}

  // Going clockwise from the top middle, on the fixture's picture: x runs 10..110 while u runs
  // 0.25..0.75, so the top middle (60, 20) samples u 0.5, v 0.25.
  static constexpr OutlinePoint kTopMiddle{60, 20, 0.5f, 0.25f};
  static constexpr OutlinePoint kTopRight{110, 20, 0.75f, 0.25f};
  static constexpr OutlinePoint kRightMiddle{110, 70, 0.75f, 0.5f};
  static constexpr OutlinePoint kBottomRight{110, 120, 0.75f, 0.75f};
  static constexpr OutlinePoint kBottomLeft{10, 120, 0.25f, 0.75f};
  static constexpr OutlinePoint kLeftMiddle{10, 70, 0.25f, 0.5f};
  static constexpr OutlinePoint kTopLeft{10, 20, 0.25f, 0.25f};

  // A fresh node with no picture, angles 0..360 and a white fill, as KindDefaultsAndMaterial
  // checks.
  yvo::RefPointer<GSectorSpriteNode> makeSectorSprite() {
    return yvo::RefPointer<GSectorSpriteNode>::adopt(
        new GSectorSpriteNode(yvo::NodeCreationContext()));
  }

  // Collects the node for drawing and returns its render entries.
  static yvo::RenderList collectSector(GSectorSpriteNode& n) {
    yvo::RenderList list;
    // Collection is the step that rebuilds dirty geometry. The tests rely on this to read
    // getTriangleVertices after calling it.
    n.collectRenderables(list);
    return list;
  }

  // Each triangle is the centre, then the rim from `from` to `to`.
  static void expectTriangles(const yvo::Array<yvo::Vertex2D>& vertices,
                              const std::vector<std::pair<OutlinePoint, OutlinePoint>>& rims,
                              const OutlinePoint& centre = {60, 70, 0.5f, 0.5f}) {
    // Every rim pair stands for three vertices: centre, start and end. The assert stops the loop
    // below from indexing past the array when the count is wrong.
    ASSERT_EQ(vertices.size(), rims.size() * 3);
    auto expectPoint = [](const yvo::Vertex2D& vertex, const OutlinePoint& p, const char* what,
                          size_t triangle) {
      // Positions are compared to 1e-3 and texture coordinates to 1e-6, which allows for float
      // rounding in the angle arithmetic. z must be exactly 0 because the sector is flat.
      EXPECT_NEAR(vertex.x, p.x, 1e-3f) << what << " of triangle " << triangle;
      EXPECT_NEAR(vertex.y, p.y, 1e-3f) << what << " of triangle " << triangle;
      EXPECT_NEAR(vertex.u, p.u, 1e-6f) << what << " of triangle " << triangle;
      EXPECT_NEAR(vertex.v, p.v, 1e-6f) << what << " of triangle " << triangle;
      EXPECT_EQ(vertex.z, 0.0f);
    };
    for (size_t t = 0; t < rims.size(); ++t) {
      expectPoint(vertices[t * 3], centre, "centre", t);
      expectPoint(vertices[t * 3 + 1], rims[t].first, "start", t);
      expectPoint(vertices[t * 3 + 2], rims[t].second, "end", t);
    }
  }

  SectorPicture square;
  yvo::RefPointer<RecordingVideoDriver> driver =
      yvo::RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  // Made new for each test, so every test starts with default angles and no picture.
  yvo::RefPointer<GSectorSpriteNode> node = makeSectorSprite();
};

// 1123 is the node's own kind, and it also counts as kind 0 but not as 1122. With no picture the
// diagonal is 0 and the geometry is clean. The material is type 24 with one layer and no lighting,
// shading or depth test.
TEST_F(GSectorSpriteNodeTest, KindDefaultsAndMaterial) {
  EXPECT_EQ(node->getTypeId(), 1123);
  EXPECT_TRUE(node->isKindOf(1123));
  EXPECT_TRUE(node->isKindOf(0));
  EXPECT_FALSE(node->isKindOf(1122));
  EXPECT_EQ(node->getClassName(), yvo::WString(u"GSectorSpriteNode"));
  EXPECT_EQ(node->getTypeName(), yvo::WString(u"GSectorSpriteNode"));
  EXPECT_EQ(node->getFillColor().color, 0xFFFFFFFFu);
  EXPECT_EQ(node->getAngle1(), 0.0f);
  EXPECT_EQ(node->getAngle2(), 360.0f);
  EXPECT_EQ(node->getDiagonalAngle(), 0.0f);
  EXPECT_FALSE(node->isGeometryDirty());
  EXPECT_EQ(node->getAtlasTexture(), nullptr);
  const yvo::CMaterial& material = node->getMaterial();
  EXPECT_EQ(material.materialType, 24);
  EXPECT_EQ(material.usedLayerCount, 1);
  EXPECT_EQ(material.layers[0].wrapMode, 1);
  EXPECT_EQ(material.layers[0].bilinearFilter, 1);
  EXPECT_EQ(material.lighting, 0);
  EXPECT_EQ(material.gouraudShading, 0);
  EXPECT_EQ(material.zBuffer, 0);
  EXPECT_EQ(material.zWriteEnable, 0);
}

// The diagonal is the angle whose tangent is the picture's pixel height over its width. Square:
// 100 x 100 gives 45. Wide: 400 x 0.5 by 100 x 1 is 200 x 100, and atan(100/200) is 26.565. Tall:
// 50 x 100 gives atan(2), which is 63.435. Flat has zero height and gives 0. Entering the u values
// right to left still gives 45.
TEST_F(GSectorSpriteNodeTest, PictureSetsDiagonalTextureAndDirtyGeometry) {
  struct Case {
    const char* label;
    int32_t textureWidth, textureHeight;
    yvo::FloatRect uv;
    float diagonal;
  };
  const Case cases[] = {
      {"square", 200, 200, {0.25f, 0.25f, 0.75f, 0.75f}, 45.0f},
      {"wide", 400, 100, {0.0f, 0.0f, 0.5f, 1.0f}, 26.56505f},  // 200 x 100
      {"tall", 100, 100, {0.0f, 0.0f, 0.5f, 1.0f}, 63.43495f},  // 50 x 100
      {"flat", 100, 100, {0.0f, 0.5f, 1.0f, 0.5f}, 0.0f},
      {"entered right to left", 200, 200, {0.75f, 0.25f, 0.25f, 0.75f}, 45.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SectorPicture picture =
        makeSectorPicture(c.textureWidth, c.textureHeight, c.uv, yvo::Vector2d());
    auto sprite = makeSectorSprite();
    sprite->setAtlasTexture(picture.entry.get());
    EXPECT_NEAR(sprite->getDiagonalAngle(), c.diagonal, 1e-3f);
    EXPECT_TRUE(sprite->isGeometryDirty());
    EXPECT_EQ(sprite->getMaterial().layers[0].texture, picture.driverTexture.get());
    EXPECT_EQ(sprite->getAtlasTexture(), picture.entry.get());
  }
}

// Angles run clockwise from 12 o'clock, so 0 is the top middle and 90 the right middle. The rim is
// broken into triangles at every corner and is interpolated linearly in angle along each edge. For
// example, 22.5 is half of the 45 degrees from the top middle to the top-right corner, giving x =
// 60 + 50/2 = 85 and u = 0.625.
TEST_F(GSectorSpriteNodeTest, SectorTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const OutlinePoint threeQuartersOfTop{85, 20, 0.625f, 0.25f};
  // Angle 30 lies at shifted angle 345: 75 of the top edge's 90 degrees.
  const OutlinePoint at30{10 + 100 * 75.0f / 90.0f, 20, 0.25f + 0.5f * 75.0f / 90.0f, 0.25f};
  const std::vector<std::pair<OutlinePoint, OutlinePoint>> fullTurn = {{kTopMiddle, kTopRight},
                                                                       {kTopRight, kBottomRight},
                                                                       {kBottomRight, kBottomLeft},
                                                                       {kBottomLeft, kTopLeft},
                                                                       {kTopLeft, kTopMiddle}};
  // Past a full turn the fifth triangle takes the whole top edge and the cut stops there.
  std::vector<std::pair<OutlinePoint, OutlinePoint>> beyondTurn = fullTurn;
  // The fifth triangle would end back at the top middle. Past 360 it is stretched to the top-right
  // corner instead, and no sixth triangle is made.
  beyondTurn.back().second = kTopRight;
  struct Case {
    const char* label;
    float angle1, angle2;
    std::vector<std::pair<OutlinePoint, OutlinePoint>> rims;
    // When false, only the bounds checked in the loop are tested, not the exact triangles.
    bool shapeKnown = true;
  };
  const Case cases[] = {
      {"quarter to 3 o'clock", 0, 90, {{kTopMiddle, kTopRight}, {kTopRight, kRightMiddle}}},
      {"full turn", 0, 360, fullTurn},
      {"linear in angle", 0, 22.5f, {{kTopMiddle, threeQuartersOfTop}}},
      {"half from 3 to 9 o'clock",
       90,
       270,
       {{kRightMiddle, kBottomRight}, {kBottomRight, kBottomLeft}, {kBottomLeft, kLeftMiddle}}},
      {"equal angles", 30, 30, {{at30, at30}}},
      {"angle2 below angle1", 90, 10, {}},
      {"negative start", -90, 0, {{kLeftMiddle, kTopLeft}, {kTopLeft, kTopMiddle}}},
      {"start one turn on", 360, 450, {{kTopMiddle, kTopRight}, {kTopRight, kRightMiddle}}},
      {"more than a turn stops at five", 0, 450, beyondTurn},
      {"huge end stops at five", 0, 1e30f, beyondTurn},
      {"huge start", 1e30f, 2e30f, {}, false},
      {"not a number", nan, 90, {}},
      {"infinite end", 0, infinity, {}},
  };
  // One node is reused for every case. Each pair of setAngle calls marks it dirty, so every
  // collection rebuilds it from scratch.
  node->setAtlasTexture(square.entry.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    node->setAngle1(c.angle1);
    node->setAngle2(c.angle2);
    collectSector(*node);
    EXPECT_FALSE(node->isGeometryDirty());
    // For a huge start angle the exact cut is not pinned down. The test only requires that
    // building ends with whole triangles, no more than five, and finite positions.
    if (!c.shapeKnown) {
      // Only that it ends, with at most five whole triangles of finite points.
      EXPECT_LE(node->getTriangleVertices().size(), 15u);
      EXPECT_EQ(node->getTriangleVertices().size() % 3, 0u);
      for (uint32_t i = 0; i < node->getTriangleVertices().size(); ++i) {
        EXPECT_TRUE(std::isfinite(node->getTriangleVertices()[i].x));
        EXPECT_TRUE(std::isfinite(node->getTriangleVertices()[i].y));
      }
      continue;
    }
    expectTriangles(node->getTriangleVertices(), c.rims);
  }
}

// The picture's corners sit at 63.43, 116.57, 243.43 and 296.57 degrees, not at 45-degree steps.
// The right edge spans 63.43..116.57, so its middle is 90, and the bottom edge spans
// 116.57..243.43, so its middle is 180.
TEST_F(GSectorSpriteNodeTest, WidePictureCutsInProportionToEachEdge) {
  // 200 x 100 at the origin: the right edge's middle is at 90 degrees, the bottom's at 180.
  SectorPicture wide = makeSectorPicture(200, 100, {0.0f, 0.0f, 1.0f, 1.0f}, yvo::Vector2d());
  node->setAtlasTexture(wide.entry.get());
  node->setAngle2(180.0f);
  collectSector(*node);
  expectTriangles(node->getTriangleVertices(),
                  {{{100, 0, 0.5f, 0}, {200, 0, 1, 0}},
                   {{200, 0, 1, 0}, {200, 100, 1, 1}},
                   {{200, 100, 1, 1}, {100, 100, 0.5f, 1}}},
                  {100, 50, 0.5f, 0.5f});
  node->setAngle1(90.0f);
  node->setAngle2(135.0f);
  collectSector(*node);
  // The range 90..135 crosses the bottom-right corner at 116.57, so it takes two triangles. The
  // second vertex is the start point, the right middle at y 50.
  ASSERT_EQ(node->getTriangleVertices().size(), 6u);
  EXPECT_NEAR(node->getTriangleVertices()[1].y, 50.0f, 1e-3f);
}

// An unclipped draw sets the material, sets the world transform from the node's position, draws
// and then resets the transform to identity. The vertices are sent in node space, and the matrix's
// translation (elements 12 and 13) moves them to (30, 40).
TEST_F(GSectorSpriteNodeTest, DrawsTrianglesInNodeSpace) {
  node->setAtlasTexture(square.entry.get());
  node->setAngle2(90.0f);
  node->setPosition(yvo::Vector3d(30.0f, 40.0f, 0.0f));
  collectSector(*node);
  driver->clearCalls();
  node->draw(driver.get());
  const auto& calls = driver->getCalls();
  std::vector<int32_t> kinds;
  for (const RecordedCall& call : calls) kinds.push_back(call.kind);
  ASSERT_EQ(kinds,
            std::vector<int32_t>({RecordedCall::kSetMaterial, RecordedCall::kSetTransform,
                                  RecordedCall::kDrawPrimitives, RecordedCall::kSetTransform}));
  EXPECT_EQ(calls[0].material.materialType, 24);
  EXPECT_EQ(calls[0].material.layers[0].texture, square.driverTexture.get());
  EXPECT_EQ(calls[1].index, yvo::kTransformWorld);
  EXPECT_FLOAT_EQ(calls[1].matrix[12], 30.0f);
  EXPECT_FLOAT_EQ(calls[1].matrix[13], 40.0f);
  const RecordedCall& draw = calls[2];
  EXPECT_EQ(draw.primitiveType, 6);
  EXPECT_EQ(draw.vertexType, 0);
  EXPECT_FALSE(draw.hasIndices);
  // The range 0..90 is two triangles, top middle to top-right corner and then down to the right
  // middle, with six vertices and no index buffer.
  EXPECT_EQ(draw.vertexCount, 6u);
  EXPECT_EQ(draw.primitiveCount, 2u);
  ASSERT_EQ(draw.vertices.size(), 6u);
  EXPECT_FLOAT_EQ(draw.vertices[2].x, kTopRight.x);  // untransformed: the matrix places them
  EXPECT_FLOAT_EQ(draw.vertices[5].y, kRightMiddle.y);
  EXPECT_TRUE(calls[3].matrix.isIdentity());
}

// With a clip rectangle, the transform is set to identity first and four clip planes are set and
// enabled in that space. After the draw they are disabled in the same order, 0 to 3.
TEST_F(GSectorSpriteNodeTest, ClippedDrawSetsAndClearsTheFourPlanes) {
  node->setAtlasTexture(square.entry.get());
  collectSector(*node);
  driver->clearCalls();
  const yvo::Rect clip(5, 6, 70, 80);
  node->draw(driver.get(), &clip);
  const auto& calls = driver->getCalls();
  std::vector<int32_t> kinds;
  for (const RecordedCall& call : calls) kinds.push_back(call.kind);
  ASSERT_EQ(
      kinds,
      std::vector<int32_t>(
          {RecordedCall::kSetTransform, RecordedCall::kSetClipPlane, RecordedCall::kSetClipPlane,
           RecordedCall::kSetClipPlane, RecordedCall::kSetClipPlane, RecordedCall::kSetMaterial,
           RecordedCall::kSetTransform, RecordedCall::kDrawPrimitives, RecordedCall::kSetTransform,
           RecordedCall::kEnableClipPlane, RecordedCall::kEnableClipPlane,
           RecordedCall::kEnableClipPlane, RecordedCall::kEnableClipPlane}));
  EXPECT_TRUE(calls[0].matrix.isIdentity());
  // From Rect(5, 6, 70, 80): y >= 6, y <= 80, x >= 5 and x <= 70, each written as a*x + b*y + d >=
  // 0. For example, (10, 20) gives 20 - 6 = 14 for the first plane, so it is inside.
  const float planes[4][4] = {{0, 1, 0, -6}, {0, -1, 0, 80}, {1, 0, 0, -5}, {-1, 0, 0, 70}};
  for (int32_t i = 0; i < 4; ++i) {
    const RecordedCall& call = calls[1 + i];
    EXPECT_EQ(call.index, i);
    EXPECT_TRUE(call.flag);
    EXPECT_EQ(call.plane.a, planes[i][0]);
    EXPECT_EQ(call.plane.b, planes[i][1]);
    EXPECT_EQ(call.plane.c, planes[i][2]);
    EXPECT_EQ(call.plane.d, planes[i][3]);
    EXPECT_EQ(calls[9 + i].index, i);
    EXPECT_FALSE(calls[9 + i].flag);
  }
  // The default full turn draws five triangles.
  EXPECT_EQ(calls[7].primitiveCount, 5u);
  EXPECT_TRUE(calls[8].matrix.isIdentity());
}

// With no picture, or with angle2 below angle1, draw makes no driver calls at all, not even
// setting the material.
TEST_F(GSectorSpriteNodeTest, NothingToDraw) {
  struct Case {
    const char* label;
    bool picture;
    float angle1, angle2;
  };
  const Case cases[] = {
      {"no picture", false, 0, 360},
      {"reversed angles", true, 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto sprite = makeSectorSprite();
    if (c.picture) sprite->setAtlasTexture(square.entry.get());
    sprite->setAngle1(c.angle1);
    sprite->setAngle2(c.angle2);
    collectSector(*sprite);
    driver->clearCalls();
    sprite->draw(driver.get());
    EXPECT_TRUE(driver->getCalls().empty());
  }
  // Triangles kept after the picture is let go are not drawn with a texture it no longer holds.
  node->setAtlasTexture(square.entry.get());
  collectSector(*node);
  node->setAtlasTexture(nullptr);
  // Letting go of the picture does not clear the built vertices. Collection still returns no
  // entry, and draw stays silent.
  EXPECT_EQ(node->getTriangleVertices().size(), 15u);
  EXPECT_TRUE(collectSector(*node).empty());
  driver->clearCalls();
  node->draw(driver.get());
  EXPECT_TRUE(driver->getCalls().empty());
}

// Each vertex colour is the fill colour modulated by the parent's tint, and the tint reaches the
// vertices when the parent is collected.
TEST_F(GSectorSpriteNodeTest, ColourChangeRetintsWithoutRebuilding) {
  auto parent = makeSectorSprite();
  parent->setTintColor(yvo::Color(0xFF8080FFu));
  parent->addChild(node.get());
  node->setAtlasTexture(square.entry.get());
  node->setFillColor(yvo::Color(0x80FFFFFFu));
  collectSector(*parent);
  const yvo::Color first = yvo::Color(0x80FFFFFFu).modulate(yvo::Color(0xFF8080FFu));
  for (uint32_t i = 0; i < node->getTriangleVertices().size(); ++i) {
    EXPECT_EQ(node->getTriangleVertices()[i].color.color, first.color);
  }
  // Without a picture a rebuild could not run: new colours prove the vertices were re-tinted.
  node->setAtlasTexture(nullptr);
  node->setFillColor(yvo::Color(0xFF00FF00u));
  // A colour change marks only colour dirty, never geometry. That is why the 15 vertices below are
  // re-tinted in place rather than rebuilt.
  EXPECT_FALSE(node->isGeometryDirty());
  collectSector(*parent);
  const yvo::Color second = yvo::Color(0xFF00FF00u).modulate(yvo::Color(0xFF8080FFu));
  ASSERT_EQ(node->getTriangleVertices().size(), 15u);
  for (uint32_t i = 0; i < node->getTriangleVertices().size(); ++i) {
    EXPECT_EQ(node->getTriangleVertices()[i].color.color, second.color);
  }
  // A parent's new tint reaches the vertices too.
  parent->setTintColor(yvo::Color(0xFFFFFFFFu));
  collectSector(*parent);
  // A white tint leaves the fill colour unchanged.
  EXPECT_EQ(node->getTriangleVertices()[0].color.color, 0xFF00FF00u);
  parent->removeChild(node.get());
}

// Changing an angle marks the geometry dirty but keeps the old vertices, 15 of them, until the
// next collection rebuilds them to 6 for 0..90.
TEST_F(GSectorSpriteNodeTest, AngleChangeRebuildsAtTheNextCollection) {
  node->setAtlasTexture(square.entry.get());
  collectSector(*node);
  ASSERT_EQ(node->getTriangleVertices().size(), 15u);
  node->setAngle2(90.0f);
  EXPECT_TRUE(node->isGeometryDirty());
  EXPECT_EQ(node->getTriangleVertices().size(), 15u);
  collectSector(*node);
  EXPECT_FALSE(node->isGeometryDirty());
  EXPECT_EQ(node->getTriangleVertices().size(), 6u);
  // Through the property table, as actions set it.
  const yvo::PropertyTable& table = node->getPropertyTable();
  auto angle = yvo::CPropertyDataFloat::create(22.5f);
  // Setting Angle2 through the property table goes through the same dirty marking as the setter.
  // The later FillColor set marks colour dirty instead.
  table.set(*node, table.find("Angle2"), angle.get());
  EXPECT_TRUE(node->isGeometryDirty());
  collectSector(*node);
  expectTriangles(node->getTriangleVertices(), {{kTopMiddle, {85, 20, 0.625f, 0.25f}}});
  auto colour = yvo::CPropertyDataColor::create(yvo::Color(0xFF0000FFu));
  table.set(*node, table.find("FillColor"), colour.get());
  EXPECT_TRUE(node->isColorDirty());
  EXPECT_EQ(node->getFillColor().color, 0xFF0000FFu);
}

// Collection adds one entry per visible node with a picture, its own and then each child's. An
// entry's z is the node's position z, and its texture key is the image's address.
TEST_F(GSectorSpriteNodeTest, RenderEntry) {
  node->setAtlasTexture(square.entry.get());
  node->setPosition(yvo::Vector3d(0.0f, 0.0f, 7.0f));
  auto child = makeSectorSprite();
  child->setAtlasTexture(square.entry.get());
  node->addChild(child.get());
  yvo::RenderList list = collectSector(*node);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].node, node.get());
  EXPECT_EQ(list[0].z, 7.0f);
  EXPECT_EQ(list[0].texture, reinterpret_cast<uintptr_t>(square.image.get()));
  EXPECT_EQ(list[1].node, child.get());
  node->setTintColor(yvo::Color(0x00FFFFFFu));
  list = collectSector(*node);
  // A tint with zero alpha removes the whole subtree from the list, and so does an invisible
  // parent.
  EXPECT_TRUE(list.empty());  // the child takes the transparent tint too
  node->setTintColor(yvo::Color(0xFFFFFFFFu));
  node->setVisible(false);
  EXPECT_TRUE(collectSector(*node).empty());
  node->removeChild(child.get());
}

// getProperties writes a value only when it differs from the default. Angle2 at 360 is left out,
// while 0 is written and reads back as a float 0.
TEST_F(GSectorSpriteNodeTest, PropertiesWriteOnlyWhatDiffers) {
  auto written = [](const GSectorSpriteNode& n) {
    yvo::CPropertyBag bag;
    n.getProperties(bag);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < bag.getCount(); ++i) {
      const std::string name = bag.getEntry(i).name.c_str();
      if (name == "FillColor" || name == "Angle1" || name == "Angle2" || name == "AtlasTexture") {
        names.push_back(name);
      }
    }
    return names;
  };
  EXPECT_TRUE(written(*node).empty());
  node->setAngle2(360.0f);
  EXPECT_TRUE(written(*node).empty());
  node->setAngle2(0.0f);
  EXPECT_EQ(written(*node), std::vector<std::string>({"Angle2"}));
  yvo::CPropertyBag zero;
  node->getProperties(zero);
  const auto* value = yvo::kind_cast<yvo::CPropertyDataFloat>(zero.get("Angle2").get());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->getValue(), 0.0f);

  node->setFillColor(yvo::Color(0xFF102030u));
  node->setAngle1(-12.5f);
  node->setAngle2(200.0f);
  node->setAtlasTexture(square.entry.get());
  EXPECT_EQ(written(*node),
            std::vector<std::string>({"FillColor", "Angle1", "Angle2", "AtlasTexture"}));
  yvo::CPropertyBag bag;
  node->getProperties(bag);
  auto read = makeSectorSprite();
  // Reading the bag back restores every value and also recomputes the diagonal from the picture:
  // 45 for the square. It leaves the geometry dirty until the next collection.
  read->setProperties(bag);
  EXPECT_EQ(read->getFillColor().color, 0xFF102030u);
  EXPECT_EQ(read->getAngle1(), -12.5f);
  EXPECT_EQ(read->getAngle2(), 200.0f);
  EXPECT_EQ(read->getAtlasTexture(), square.entry.get());
  EXPECT_FLOAT_EQ(read->getDiagonalAngle(), 45.0f);
  EXPECT_TRUE(read->isGeometryDirty());

  // Names that are absent leave the values alone; a value of another kind reads as zero.
  yvo::CPropertyBag partial;
  // Angle1 is given as an int, so it reads as 0. Angle2 and AtlasTexture are absent from the bag,
  // so they keep their values.
  partial.addInt("Angle1", 5);
  read->setProperties(partial);
  EXPECT_EQ(read->getAngle1(), 0.0f);
  EXPECT_EQ(read->getAngle2(), 200.0f);
  EXPECT_EQ(read->getAtlasTexture(), square.entry.get());
}

TEST_F(GSectorSpriteNodeTest, CopyAndCloneCarryTheSectorBuilt) {
  node->setAtlasTexture(square.entry.get());
  node->setFillColor(yvo::Color(0xFF204060u));
  node->setAngle2(90.0f);
  // The clone carries the built triangles and their colours as well as the values, so it is clean
  // and drawable without a collection.
  auto cloned = yvo::RefPointer<yvo::BaseNode>::adopt(node->clone(nullptr, nullptr));
  auto* copy = yvo::kind_cast<GSectorSpriteNode>(cloned.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getFillColor().color, 0xFF204060u);
  EXPECT_EQ(copy->getAngle2(), 90.0f);
  EXPECT_EQ(copy->getAtlasTexture(), square.entry.get());
  EXPECT_FALSE(copy->isGeometryDirty());
  expectTriangles(copy->getTriangleVertices(),
                  {{kTopMiddle, kTopRight}, {kTopRight, kRightMiddle}});
  EXPECT_EQ(copy->getTriangleVertices()[0].color.color, 0xFF204060u);

  // From a node of another kind only the base values come over.
  auto plain = yvo::RefPointer<yvo::BaseNode>::adopt(
      new yvo::BaseNode(yvo::NodeCreationContext(), nullptr, nullptr));
  plain->setPosition(yvo::Vector3d(3.0f, 4.0f, 0.0f));
  // From a plain base node only base values such as position are copied. The sector values stay as
  // they were.
  copy->copyFrom(*plain, nullptr);
  EXPECT_EQ(copy->getPosition().x, 3.0f);
  EXPECT_EQ(copy->getAngle2(), 90.0f);
  EXPECT_EQ(copy->getAtlasTexture(), square.entry.get());
}

TEST_F(GSectorSpriteNodeTest, FactoryMakesItByClassName) {
  yvo::NodeFactory factory;
  // Registration must succeed before the factory can build the node from its class name. The node
  // it makes reports kind 1123.
  EXPECT_TRUE(registerSectorNodeClasses(factory));
  auto made = yvo::RefPointer<yvo::BaseNode>::adopt(
      factory.createNode(u"GSectorSpriteNode", yvo::NodeCreationContext()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getTypeId(), 1123);
}

}  // namespace
}  // namespace plimova
