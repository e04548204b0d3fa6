/*
 * Checks the money effect node in an effect rig. Its first draw builds a two-key spline from its
 * own origin to a point set by its grandparent's position, with horizontal tangents whose lengths
 * come from the shared random source, and starts a 2000 ms move along it. Later tests tick the
 * node to the end and see it leave its parent, and show it gets a scheduler once its holder is in
 * a shown scene.
 */
#include "game/widgets/GClientMoneyEffectNode.h"

#include <gtest/gtest.h>

#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using yvo::BaseNode;
using yvo::RefPointer;
using yvo::Vector2d;
using yvo::Vector3d;

class MoneyEffectTest : public ::testing::Test {
 protected:
  EffectRig rig_;
};

TEST_F(MoneyEffectTest, FliesToTheMoneyPlaceSeenFromItsGrandparent) {
  struct Case {
    Vector3d grandparent;
    Vector2d end;
    float side;
  };
  // Each end is (370, 30) less the grandparent's position, e.g. (370 − 100, 30 − 50) = (270, −20);
  // side is +1 only when the end lies right of the origin.
  const Case cases[] = {
      {Vector3d(100.0f, 50.0f, 0.0f), Vector2d(270.0f, -20.0f), 1.0f},
      {Vector3d(370.0f, 0.0f, 0.0f), Vector2d(0.0f, 30.0f), -1.0f},  // E.x of 0 swings left
      {Vector3d(500.0f, 30.0f, 0.0f), Vector2d(-130.0f, 0.0f), -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grandparent.x);
    BaseNode* grandparent = rig_.make<BaseNode>();
    grandparent->setPosition(c.grandparent);
    BaseNode* parent = rig_.make<BaseNode>(grandparent);
    parent->setPosition(Vector3d(11.0f, 12.0f, 0.0f));  // plays no part
    auto* money = rig_.make<GClientMoneyEffectNode>(parent);
    // A copy of the shared random source, so its next two floats predict the tangent lengths the
    // node draws.
    yvo::CRandom twin = testing::twinOfRandom();
    const float u0 = twin.nextFloat() * 200.0f + 300.0f;
    const float u1 = twin.nextFloat() * 200.0f + 300.0f;
    rig_.draw();
    ASSERT_EQ(money->getKeys().size(), 2u);
    EXPECT_EQ(money->getKeys()[0].position, Vector2d(0.0f, 0.0f));
    EXPECT_EQ(money->getKeys()[0].tangent, Vector2d(c.side * u0, 0.0f));
    EXPECT_EQ(money->getKeys()[1].position, c.end);
    EXPECT_EQ(money->getKeys()[1].tangent, Vector2d(c.side * u1, 0.0f));
    EXPECT_GE(u0, 300.0f);
    EXPECT_LE(u1, 500.0f);
    EXPECT_EQ(money->durationMs, 2000);
    EXPECT_TRUE(money->alignToPath);
    EXPECT_EQ(money->getPhase(), GSplineMovableNode::kMoving);
    EXPECT_EQ(money->getPosition(), Vector3d(0.0f, 0.0f, 0.0f));
    // Started once: drawing again draws nothing.
    rig_.draw();
    EXPECT_EQ(money->getKeys()[0].tangent, Vector2d(c.side * u0, 0.0f));
    // The shared source and the twin must agree, so the node took exactly two floats on its first
    // draw and none on the second.
    EXPECT_EQ(testing::random().nextUInt(), twin.nextUInt());
  }
}

TEST_F(MoneyEffectTest, WithoutAGrandparentItFliesToTheOriginWithTangentsPointingLeft) {
  auto* money = rig_.make<GClientMoneyEffectNode>();  // its parent, the root, has no parent
  rig_.draw();
  EXPECT_EQ(money->getKeys()[1].position, Vector2d(0.0f, 0.0f));
  // With no grandparent the end is (0, 0), and an end x of 0 swings the tangents left.
  EXPECT_LT(money->getKeys()[0].tangent.x, 0.0f);
  EXPECT_LT(money->getKeys()[1].tangent.x, 0.0f);
}

TEST_F(MoneyEffectTest, LandsAfterTwoSecondsAndLeavesWithItsSelfDestructState) {
  BaseNode* grandparent = rig_.make<BaseNode>();
  BaseNode* parent = rig_.make<BaseNode>(grandparent);
  auto* money = rig_.make<GClientMoneyEffectNode>(parent);
  RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(money);
  // A child carrying the SelfDestruct state; releasing drops the test's reference and leaves the
  // one its parent holds.
  auto* look = new BaseNode(yvo::NodeCreationContext(), money, nullptr);
  testing::giveState(look, "SelfDestruct", 30);
  look->release();
  rig_.draw();
  rig_.tick(66);  // 1980 ms
  EXPECT_EQ(money->getPhase(), GSplineMovableNode::kMoving);
  EXPECT_NE(money->getPosition(), Vector3d(370.0f, 30.0f, 0.0f));
  // The 67th tick reaches 2010 ms, past the 2000 ms duration; with the grandparent at the origin
  // the end is (370, 30).
  rig_.tick();
  EXPECT_EQ(money->getPosition(), Vector3d(370.0f, 30.0f, 0.0f));
  EXPECT_EQ(money->getRotation().z, 90.0f);  // the second tangent points right
  EXPECT_EQ(money->getParent(), parent);
  rig_.tick();
  EXPECT_EQ(money->getParent(), nullptr);
  EXPECT_EQ(parent->getChildCount(), 0u);
}

TEST_F(MoneyEffectTest, OutsideAShownSceneItWaitsForOne) {
  auto holder =
      RefPointer<BaseNode>::adopt(new BaseNode(yvo::NodeCreationContext(), nullptr, nullptr));
  auto* money = new GClientMoneyEffectNode(yvo::NodeCreationContext(), holder.get(), nullptr);
  money->release();
  yvo::RenderList list;
  holder->collectRenderables(list);
  // Collected under a holder with no scene, the node gets no scheduler; joining the rig's root and
  // being drawn links it.
  EXPECT_EQ(money->getScheduler(), nullptr);
  rig_.root->addChild(holder.get());
  rig_.draw();
  EXPECT_NE(money->getScheduler(), nullptr);
  EXPECT_EQ(money->getTypeId(), 1165);
  EXPECT_TRUE(money->isKindOf(GSplineMovableNode::kTypeId));
}

}  // namespace
}  // namespace plimova
