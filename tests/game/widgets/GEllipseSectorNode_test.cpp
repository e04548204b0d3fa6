/*
 * Tests the ellipse sector node, which fills the slice of the ellipse inscribed in its scaled
 * bounds from Angle1 to Angle2 as one triangle fan. The fan holds the centre, then rim points at
 * whole degrees spaced 360 / MaxVerticesCount apart, then the end point. A recording video driver
 * captures what drawing sends, so the tests compare fan vertices with sines of whole degrees and
 * check call order, material and colour. Further tests cover the 4096-step cap and its warning,
 * when the node joins a render list, property bags, clones and creation by class name.
 */
#include "game/widgets/GEllipseSectorNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/NodeFactory.h"
#include "game/widgets/SectorNodeClasses.h"
#include "tests/support/RecordingVideoDriver.h"

namespace plimova {
namespace {

using yvo::test::RecordedCall;
using yvo::test::RecordingVideoDriver;

float wholeDegreeSine(int32_t degrees) {
  // Wraps into 0 to 359 for negatives too: −90 gives ((−90 % 360) + 360) % 360 = 270.
  const int32_t d = ((degrees % 360) + 360) % 360;
  return static_cast<float>(std::sin(static_cast<double>(d) * 3.14159265358979323846 / 180.0));
}

class GEllipseSectorNodeTest : public ::testing::Test {
 protected:
  // Collects and draws the node; the fan calls the driver saw.
  std::vector<const RecordedCall*> drawNode(GEllipseSectorNode& node) {
    yvo::RenderList list;
    node.collectRenderables(list);
    // Clearing after the collect leaves only the calls made by draw.
    driver->clearCalls();
    node.draw(driver.get());
    return driver->callsOf(RecordedCall::kDrawPrimitives);
  }

  // The rim point at whole degrees around the centre with the radii.
  static void expectRim(const yvo::Vertex2D& vertex, int32_t degrees, float cx, float cy, float rx,
                        float ry) {
    // Angle 0 is the rim point of least y, and angles turn toward +x: 90 gives (cx + rx, cy).
    EXPECT_FLOAT_EQ(vertex.x, cx + wholeDegreeSine(degrees) * rx) << degrees;
    EXPECT_FLOAT_EQ(vertex.y, cy - wholeDegreeSine(degrees + 90) * ry) << degrees;
  }

  yvo::RefPointer<RecordingVideoDriver> driver =
      yvo::RefPointer<RecordingVideoDriver>::adopt(RecordingVideoDriver::create());
  yvo::RefPointer<GEllipseSectorNode> node = yvo::RefPointer<GEllipseSectorNode>::adopt(
      new GEllipseSectorNode(yvo::NodeCreationContext()));
};

TEST_F(GEllipseSectorNodeTest, KindAndDefaults) {
  EXPECT_EQ(node->getTypeId(), 1122);
  EXPECT_TRUE(node->isKindOf(1122));
  EXPECT_TRUE(node->isKindOf(0));
  EXPECT_EQ(node->getClassName(), yvo::WString(u"GEllipseSectorNode"));
  EXPECT_EQ(node->getFillColor().color, 0xFFFFFFFFu);
  EXPECT_EQ(node->getAngle1(), 0);
  EXPECT_EQ(node->getAngle2(), 360);
  EXPECT_EQ(node->getMaxVerticesCount(), 32);
  EXPECT_EQ(node->getMaterial().materialType, 15);
  EXPECT_EQ(node->getMaterial().lighting, 0);
  EXPECT_EQ(node->getMaterial().gouraudShading, 0);
  EXPECT_EQ(node->getMaterial().zBuffer, 0);
  EXPECT_EQ(node->getMaterial().zWriteEnable, 0);
}

TEST_F(GEllipseSectorNodeTest, FanTable) {
  struct Case {
    const char* label;
    int32_t angle1, angle2, steps;
    std::vector<int32_t> rim;  // degrees of the rim points, the end point last
    bool drawn;
  };
  // With 32 steps each step is 360 / 32 = 11.25 degrees, truncated per point: 3 × 11.25 = 33.75
  // gives 33, so a quarter has 8 rim steps and then the end point.
  const Case cases[] = {
      {"quarter", 0, 90, 32, {0, 11, 22, 33, 45, 56, 67, 78, 90}, true},
      {"equal angles", 45, 45, 32, {45}, false},
      {"diamond", 0, 360, 4, {0, 90, 180, 270, 360}, true},
      {"full turn", 0, 360, 32, {}, true},
      {"no steps", 0, 360, 0, {360}, false},
      {"negative steps", 0, 360, -4, {360}, false},
      {"angle2 below angle1", 90, 10, 32, {10}, false},
  };
  // Bounds of 100 × 100 put the centre at (50, 50) with both radii 50.
  node->setBounds(yvo::Vector3d(100.0f, 100.0f, 0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    node->setAngle1(c.angle1);
    node->setAngle2(c.angle2);
    node->setMaxVerticesCount(c.steps);
    const auto draws = drawNode(*node);
    const auto& fan = node->getFanVertices();
    // A full turn at 32 steps is checked by size: 32 rim points and a closing point that repeats
    // the first.
    if (c.rim.empty()) {
      EXPECT_EQ(fan.size(), 34u);
      EXPECT_FLOAT_EQ(fan[33].x, fan[1].x);
      EXPECT_FLOAT_EQ(fan[33].y, fan[1].y);
    } else {
      ASSERT_EQ(fan.size(), c.rim.size() + 1);
      for (size_t i = 0; i < c.rim.size(); ++i) expectRim(fan[i + 1], c.rim[i], 50, 50, 50, 50);
    }
    EXPECT_FLOAT_EQ(fan[0].x, 50.0f);
    EXPECT_FLOAT_EQ(fan[0].y, 50.0f);
    // A fan of only the centre and the end point holds no triangle, so no draw call is made.
    ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(draws[0]->primitiveType, 5);
      EXPECT_EQ(draws[0]->vertexType, 0);
      EXPECT_FALSE(draws[0]->hasIndices);
      EXPECT_EQ(draws[0]->vertexCount, fan.size());
      // A fan of n vertices holds n − 2 triangles.
      EXPECT_EQ(draws[0]->primitiveCount, fan.size() - 2);
    }
  }
}

// A huge count from a scene file would build millions of vertices at every draw.
TEST_F(GEllipseSectorNodeTest, AHugeCountIsDrawnWithTheMostStepsAndWarnedOnce) {
  struct Case {
    int32_t count;
    uint32_t fanSize;  // centre, rim points, end point
    bool warned;
  };
  // 4096 is the most steps drawn: the centre, 4096 rim points and the end point make 4098
  // vertices; only counts above 4096 warn.
  const Case cases[] = {
      {4096, 4098, false},
      {4097, 4098, true},
      {1000000, 4098, true},
      {2147483647, 4098, true},
  };
  node->setBounds(yvo::Vector3d(100.0f, 100.0f, 0.0f));
  node->setName(yvo::NameRegistry::intern(yvo::String("Timer")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    yvo::CPropertyBag bag;
    bag.addInt("MaxVerticesCount", c.count);
    ::testing::internal::CaptureStdout();
    node->setProperties(bag);
    // Two draws with one expected line show the warning is not repeated at each draw.
    drawNode(*node);
    drawNode(*node);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(node->getMaxVerticesCount(), c.count);  // kept for the file as it was
    const auto& fan = node->getFanVertices();
    ASSERT_EQ(fan.size(), c.fanSize);
    // Even when capped, the last vertex is at the end angle, 360.
    expectRim(fan[fan.size() - 1], 360, 50, 50, 50, 50);
    const std::string line = "WRN: GEllipseSectorNode \"Timer\": MaxVerticesCount " +
                             std::to_string(c.count) +
                             " is more than 4096; the sector is drawn with 4096\r\n";
    EXPECT_EQ(out, c.warned ? line : std::string());
    // Each case then starts from a count under the cap.
    node->setMaxVerticesCount(32);
  }
}

TEST_F(GEllipseSectorNodeTest, RadiiFollowTheScaledBoundsAroundTheirCentre) {
  // Bounds 200 × 100 scaled by 2 span 400 × 200; from the position (10, 20) the centre is (210,
  // 120) with radii 200 and 100.
  node->setBounds(yvo::Vector3d(200.0f, 100.0f, 0.0f));
  node->setScale(yvo::Vector3d(2.0f, 2.0f, 1.0f));
  node->setPosition(yvo::Vector3d(10.0f, 20.0f, 0.0f));
  node->setMaxVerticesCount(4);
  drawNode(*node);
  const auto& fan = node->getFanVertices();
  ASSERT_EQ(fan.size(), 6u);
  EXPECT_FLOAT_EQ(fan[0].x, 210.0f);
  EXPECT_FLOAT_EQ(fan[0].y, 120.0f);
  const int32_t rim[] = {0, 90, 180, 270, 360};
  for (int32_t i = 0; i < 5; ++i) expectRim(fan[i + 1], rim[i], 210.0f, 120.0f, 200.0f, 100.0f);
}

TEST_F(GEllipseSectorNodeTest, DrawSequenceAndColour) {
  node->setFillColor(yvo::Color(0x80FF8000u));
  node->setTintColor(yvo::Color(0xFF0000FFu));
  node->setMaxVerticesCount(8);
  drawNode(*node);
  const auto& calls = driver->getCalls();
  std::vector<int32_t> kinds;
  for (const RecordedCall& call : calls) kinds.push_back(call.kind);
  EXPECT_EQ(kinds,
            std::vector<int32_t>({RecordedCall::kSetTransform, RecordedCall::kSetMaterial,
                                  RecordedCall::kEnter2DMode, RecordedCall::kDrawPrimitives}));
  EXPECT_EQ(calls[1].material.materialType, 15);
  // Each vertex takes the fill colour modulated by the tint colour.
  for (const yvo::Vertex2D& vertex : calls[3].vertices) {
    EXPECT_EQ(vertex.color.color, yvo::Color(0x80FF8000u).modulate(yvo::Color(0xFF0000FFu)).color);
  }
}

TEST_F(GEllipseSectorNodeTest, CollectsOnlyWhenVisibleAndNotTransparent) {
  yvo::RenderList list;
  node->collectRenderables(list);
  EXPECT_EQ(list.size(), 1u);
  // A tint of zero alpha keeps the node out of the list, as does hiding it.
  node->setTintColor(yvo::Color(0x00FFFFFFu));
  yvo::RenderList none;
  node->collectRenderables(none);
  EXPECT_EQ(none.size(), 0u);
  node->setTintColor(yvo::Color(0xFFFFFFFFu));
  node->setVisible(false);
  node->collectRenderables(none);
  EXPECT_EQ(none.size(), 0u);
}

TEST_F(GEllipseSectorNodeTest, PropertiesRoundTripAndCopy) {
  auto bagNames = [](const GEllipseSectorNode& n) {
    yvo::CPropertyBag bag;
    n.getProperties(bag);
    std::vector<std::string> found;
    for (uint32_t i = 0; i < bag.getCount(); ++i) {
      const std::string name = bag.getEntry(i).name.c_str();
      if (name == "FillColor" || name == "Angle1" || name == "Angle2" ||
          name == "MaxVerticesCount") {
        found.push_back(name);
      }
    }
    return found;
  };
  // Values left at their defaults are not written to the bag.
  EXPECT_TRUE(bagNames(*node).empty());
  node->setFillColor(yvo::Color(0xFF102030u));
  node->setAngle1(-30);
  node->setAngle2(0);
  // A negative count is kept and saved as is.
  node->setMaxVerticesCount(-4);
  EXPECT_EQ(bagNames(*node),
            std::vector<std::string>({"FillColor", "Angle1", "Angle2", "MaxVerticesCount"}));
  yvo::CPropertyBag bag;
  node->getProperties(bag);
  auto copy = yvo::RefPointer<GEllipseSectorNode>::adopt(
      new GEllipseSectorNode(yvo::NodeCreationContext()));
  copy->setProperties(bag);
  EXPECT_EQ(copy->getFillColor().color, 0xFF102030u);
  EXPECT_EQ(copy->getAngle1(), -30);
  EXPECT_EQ(copy->getAngle2(), 0);
  EXPECT_EQ(copy->getMaxVerticesCount(), -4);
  // Clones carry the same values, the negative count included.
  auto cloned = yvo::RefPointer<yvo::BaseNode>::adopt(node->clone(nullptr, nullptr));
  auto* same = yvo::kind_cast<GEllipseSectorNode>(cloned.get());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->getAngle1(), -30);
  EXPECT_EQ(same->getMaxVerticesCount(), -4);
}

TEST_F(GEllipseSectorNodeTest, FactoryMakesItByClassName) {
  yvo::NodeFactory factory;
  // Registration gives the factory the class name to build from.
  EXPECT_TRUE(registerSectorNodeClasses(factory));
  auto made = yvo::RefPointer<yvo::BaseNode>::adopt(
      factory.createNode(u"GEllipseSectorNode", yvo::NodeCreationContext()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getTypeId(), 1122);
}

}  // namespace
}  // namespace plimova
