/*
 * Tests GP2PMovableNode, which moves from startPoint to endPoint at velocity units a second once
 * it is drawn. It leaves the tree on the tick whose step would pass the end, without taking that
 * step. Each case counts the ticks the node stays in the tree and the place the last of them left
 * it at. One more tick must then remove it in place, drop its scheduler link and leave only the
 * reference that watch holds. Velocity is the only value in the property table, in the saved bag
 * and in a clone.
 */
#include "game/widgets/GP2PMovableNode.h"

#include <gtest/gtest.h>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/scene/IPropertyHolder.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using yvo::BaseNode;
using yvo::RefPointer;
using yvo::Vector3d;

TEST(P2PMovableNodeTest, MovesAtItsSpeedAndLeavesOnTheTickThatPassesTheEnd) {
  struct Case {
    Vector3d start;
    Vector3d end;
    float velocity;
    uint32_t ticks;      // ticks still in the tree
    Vector3d lastPlace;  // where the last of them left it
  };
  // 1000 u/s is 30 per tick, so 3 ticks reach 90 and 120 would pass 100. 2000 u/s is 60 per tick,
  // so 50 - 60 = -10 and 120 would pass the 100 span. The 3D span (0, 30, 40) is 50 long, and 15
  // per tick x 3 gives 45 along (0, 0.6, 0.8).
  const Case cases[] = {
      // The tick that would pass 100 removes it at 90, short of the end.
      {Vector3d(0.0f, 0.0f, 0.0f), Vector3d(100.0f, 0.0f, 0.0f), 1000.0f, 3,
       Vector3d(90.0f, 0.0f, 0.0f)},
      {Vector3d(50.0f, 0.0f, 0.0f), Vector3d(-50.0f, 0.0f, 0.0f), 2000.0f, 1,
       Vector3d(-10.0f, 0.0f, 0.0f)},
      // Three components.
      {Vector3d(10.0f, 10.0f, 10.0f), Vector3d(10.0f, 40.0f, 50.0f), 500.0f, 3,
       Vector3d(10.0f, 10.0f + 45.0f * 0.6f, 10.0f + 45.0f * 0.8f)},
      // Equal ends: gone as soon as it has covered any distance.
      {Vector3d(5.0f, 5.0f, 0.0f), Vector3d(5.0f, 5.0f, 0.0f), 10.0f, 0, Vector3d()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end.x);
    EffectRig rig;
    auto* node = rig.make<GP2PMovableNode>();
    RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(node);
    node->startPoint = c.start;
    node->endPoint = c.end;
    node->velocity = c.velocity;
    rig.tick();
    EXPECT_EQ(node->getElapsedMs(), 0);  // not started before it is drawn
    rig.draw();
    for (uint32_t i = 0; i < c.ticks; ++i) {
      rig.tick();
      ASSERT_EQ(node->getParent(), rig.root.get());
    }
    if (c.ticks > 0) {
      EXPECT_NEAR(node->getPosition().x, c.lastPlace.x, 1e-4f);
      EXPECT_NEAR(node->getPosition().y, c.lastPlace.y, 1e-4f);
      EXPECT_NEAR(node->getPosition().z, c.lastPlace.z, 1e-4f);
    }
    // The removing tick leaves the place as it was.
    const Vector3d before = node->getPosition();
    rig.tick();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getPosition(), before);
    EXPECT_EQ(node->getScheduler(), nullptr);
    EXPECT_EQ(watch->getRefCount(), 1);
  }
}

// Speed 0 with equal ends covers no distance, so it never passes the end; 100 ticks x 30 ms give
// 3000 elapsed ms.
TEST(P2PMovableNodeTest, AtSpeedZeroItStaysAtTheStartForever) {
  EffectRig rig;
  auto* node = rig.make<GP2PMovableNode>();
  node->startPoint = Vector3d(4.0f, 5.0f, 6.0f);
  node->endPoint = Vector3d(4.0f, 5.0f, 6.0f);
  rig.draw();
  rig.tick(100);
  EXPECT_EQ(node->getParent(), rig.root.get());
  EXPECT_EQ(node->getPosition(), Vector3d(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(node->getElapsedMs(), 3000);
  EXPECT_EQ(node->getDistance(), 0.0f);
}

// Setting Velocity by name writes the field, and its table index comes right after BaseNode's own
// entries.
TEST(P2PMovableNodeTest, VelocityIsItsOnlySavedAndCopiedValue) {
  EffectRig rig;
  auto* node = rig.make<GP2PMovableNode>();
  node->startPoint = Vector3d(1.0f, 2.0f, 3.0f);
  node->endPoint = Vector3d(4.0f, 5.0f, 6.0f);
  auto speed = yvo::CPropertyDataFloat::create(75.0f);
  yvo::IPropertyHolder::setPropertyByName(*node, "Velocity", speed.get());
  EXPECT_EQ(node->velocity, 75.0f);
  EXPECT_EQ(node->getPropertyTable().find("Velocity"),
            static_cast<int32_t>(BaseNode::propertyTable().size()));
  // The clone copies velocity only; both points come back as zero vectors.
  auto* copy = static_cast<GP2PMovableNode*>(node->clone(rig.root.get(), nullptr));
  EXPECT_EQ(copy->velocity, 75.0f);
  EXPECT_EQ(copy->startPoint, Vector3d());
  EXPECT_EQ(copy->endPoint, Vector3d());
  EXPECT_EQ(testing::bagTexts(*copy), (std::vector<std::string>{"Velocity=75.000000"}));
  // An int under Velocity sets the field to 0, and a velocity of 0 leaves nothing in the saved
  // bag.
  auto wrong = yvo::CPropertyDataInt::create(75);
  yvo::IPropertyHolder::setPropertyByName(*node, "Velocity", wrong.get());
  EXPECT_EQ(node->velocity, 0.0f);
  EXPECT_TRUE(testing::bagTexts(*node).empty());

  auto loose = RefPointer<GP2PMovableNode>::adopt(new GP2PMovableNode(yvo::NodeCreationContext()));
  yvo::RenderList list;
  // Collecting renderables for a node outside any scene does not schedule it.
  loose->collectRenderables(list);
  EXPECT_EQ(loose->getScheduler(), nullptr);
}

}  // namespace
}  // namespace plimova
