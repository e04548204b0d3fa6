/*
 * Tests GSplineMovableNode. setPath places the node on the first key, waits delayMs, and then
 * moves it over durationMs along a cubic Hermite curve to the second key, optionally rotating
 * along the tangent. The second key may follow another node's place. On landing, the node plays
 * its child's "SelfDestruct" state, and when that state completes the node removes itself from its
 * parent. The fixture puts each flight under a holder with one child that has such a state, and
 * every rig tick is 30 ms.
 */
#include "game/widgets/GSplineMovableNode.h"

#include <gtest/gtest.h>

#include "engine/scene/CEventNode.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using yvo::Array;
using yvo::BaseNode;
using yvo::RefPointer;
using yvo::Vector2d;
using yvo::Vector3d;

// Builds a two-key path; only the second key can follow a node.
Array<SplineKey> path(const Vector2d& p0, const Vector2d& t0, const Vector2d& p1,
                      const Vector2d& t1, BaseNode* follow = nullptr) {
  Array<SplineKey> keys;
  keys.append(SplineKey{p0, t0, nullptr});
  keys.append(SplineKey{p1, t1, follow});
  return keys;
}

class SplineTest : public ::testing::Test {
 protected:
  // A flight under a holder, with a child that plays "SelfDestruct" for the given time.
  GSplineMovableNode* makeFlight(int32_t delay, int32_t duration, uint32_t selfDestruct = 90) {
    holder_ = rig_.make<BaseNode>();
    auto* node = rig_.make<GSplineMovableNode>(holder_);
    // The child is created with the flight as its parent, and release drops the creator's
    // reference so that only the parent holds it.
    auto* look = new BaseNode(yvo::NodeCreationContext(), node, nullptr);
    testing::giveState(look, "SelfDestruct", selfDestruct);
    look->release();
    node->delayMs = delay;
    node->durationMs = duration;
    return node;
  }

  EffectRig rig_;
  BaseNode* holder_ = nullptr;
};

TEST_F(SplineTest, DelaysCountFromSetPathAndMovingStartsAtZeroAfterTheWait) {
  struct Case {
    int32_t delay;
    uint32_t stillTicks;  // ticks after which the node has not moved yet
  };
  // A delay of 0 or less starts moving inside setPath. Delays of 60 and 50 both need two 30 ms
  // ticks to run out, and a delay of 1 needs one.
  const Case cases[] = {{0, 0}, {-5, 0}, {60, 2}, {50, 2}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    GSplineMovableNode* node = makeFlight(c.delay, 300);
    node->setPosition(Vector3d(9.0f, 9.0f, 4.0f));
    node->setPath(path(Vector2d(10.0f, 20.0f), Vector2d(0.0f, 0.0f), Vector2d(310.0f, 20.0f),
                       Vector2d(0.0f, 0.0f)));
    // setPath jumps straight to the first key and sets depth to 0, discarding the earlier
    // position.
    EXPECT_EQ(node->getPosition(), Vector3d(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(node->getPhase(),
              c.delay <= 0 ? GSplineMovableNode::kMoving : GSplineMovableNode::kWaiting);
    rig_.tick(c.stillTicks);
    EXPECT_EQ(node->getPosition(), Vector3d(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(node->getPhase(), GSplineMovableNode::kMoving);
    // The tick that ends the wait does not count toward elapsed time, so the motion starts from t
    // = 0.
    EXPECT_EQ(node->getElapsedMs(), 0);
    rig_.tick();
    EXPECT_EQ(node->getElapsedMs(), 30);
    // t = 0.1 from the first key with zero tangents: 3 t^2 - 2 t^3 of the way.
    EXPECT_FLOAT_EQ(node->getPosition().x, 10.0f + 300.0f * (3.0f * 0.01f - 2.0f * 0.001f));
  }
}

TEST_F(SplineTest, TheHermiteCurveAtHalfWay) {
  GSplineMovableNode* node = makeFlight(0, 60);
  const Vector2d p0(0.0f, 0.0f), t0(40.0f, 80.0f), p1(100.0f, 50.0f), t1(-20.0f, 16.0f);
  node->setPath(path(p0, t0, p1, t1));
  // One 30 ms tick of a 60 ms flight gives t = 0.5.
  rig_.tick();
  // h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125.
  EXPECT_FLOAT_EQ(node->getPosition().x, 0.5f * 100.0f + 0.125f * 40.0f - 0.125f * -20.0f);
  EXPECT_FLOAT_EQ(node->getPosition().y, 0.5f * 50.0f + 0.125f * 80.0f - 0.125f * 16.0f);
  EXPECT_EQ(node->getRotation().z, 0.0f);  // not aligned
}

TEST_F(SplineTest, TheTickThatReachesTheDurationLandsOnTheSecondKeyAndSelfDestructEndsIt) {
  const int32_t durations[] = {90, 100};
  for (int32_t duration : durations) {
    SCOPED_TRACE(duration);
    GSplineMovableNode* node = makeFlight(0, duration, 60);
    RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(node);
    BaseNode* holder = holder_;
    node->setPath(path(Vector2d(0.0f, 0.0f), Vector2d(500.0f, 0.0f), Vector2d(77.5f, -3.25f),
                       Vector2d(12.0f, 0.0f)));
    // This is the ceiling of the duration over 30 ms: 90 needs 3 ticks and 100 needs 4, with the
    // last one landing.
    const uint32_t ticks = static_cast<uint32_t>((duration + 29) / 30);
    rig_.tick(ticks - 1);
    EXPECT_EQ(node->getPhase(), GSplineMovableNode::kMoving);
    EXPECT_NE(node->getPosition(), Vector3d(77.5f, -3.25f, 0.0f));
    rig_.tick();
    EXPECT_EQ(node->getPhase(), GSplineMovableNode::kIdle);
    // The landing tick places the node exactly on the second key rather than on a curve value.
    EXPECT_EQ(node->getPosition(), Vector3d(77.5f, -3.25f, 0.0f));
    ASSERT_NE(node->getChild(0)->getCurrentState(), nullptr);
    EXPECT_EQ(node->getChild(0)->getCurrentState()->getNameId(), nameId("SelfDestruct"));
    EXPECT_EQ(node->getParent(), holder);
    rig_.tick();  // still playing, and idle at the end point
    EXPECT_EQ(node->getPosition(), Vector3d(77.5f, -3.25f, 0.0f));
    EXPECT_EQ(node->getParent(), holder);
    // The 60 ms SelfDestruct state completes in these ticks, and its completion detaches the node
    // from the holder.
    rig_.tick(2);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(holder->getChildCount(), 0u);
    // Once nobody but its scheduler holds it, the node goes with its next tick.
    RefPointer<BaseNode> look = RefPointer<BaseNode>::retain(node->getChild(0));
    watch.reset();
    rig_.tick();
    EXPECT_EQ(look->getParent(), nullptr);
    // The test's own pointer is now the child's only reference.
    EXPECT_EQ(look->getRefCount(), 1);
  }
}

TEST_F(SplineTest, ADurationOfZeroOrLessLandsAtTheFirstMovingTick) {
  const int32_t durations[] = {0, -10};
  for (int32_t duration : durations) {
    SCOPED_TRACE(duration);
    // A 30 ms delay makes the first tick the wait; the next tick lands at once because the
    // duration is not positive.
    GSplineMovableNode* node = makeFlight(30, duration);
    node->alignToPath = true;
    node->setPath(path(Vector2d(1.0f, 2.0f), Vector2d(0.0f, 0.0f), Vector2d(50.0f, 60.0f),
                       Vector2d(0.0f, -5.0f)));
    rig_.tick();  // the wait
    EXPECT_EQ(node->getPosition(), Vector3d(1.0f, 2.0f, 0.0f));
    rig_.tick();
    EXPECT_EQ(node->getPosition(), Vector3d(50.0f, 60.0f, 0.0f));
    EXPECT_EQ(node->getPhase(), GSplineMovableNode::kIdle);
    // The rotation is the tangent angle plus 90 with no wrap, so an upward tangent (270) gives 360
    // rather than 0.
    EXPECT_EQ(node->getRotation().z, 270.0f + 90.0f);  // the second key's tangent points up
    EXPECT_EQ(node->getChild(0)->getCurrentState()->getNameId(), nameId("SelfDestruct"));
  }
}

TEST_F(SplineTest, AligningTurnsAlongTheTangent) {
  struct Case {
    Vector2d t0;
    Vector2d t1;
    Vector2d p1;
    float rotation;
  };
  // Each row expects the tangent angle plus 90: right gives 90, down 180 and left 270, while a
  // zero tangent gives 180.
  const Case cases[] = {
      {Vector2d(100.0f, 0.0f), Vector2d(100.0f, 0.0f), Vector2d(100.0f, 0.0f), 90.0f},  // right
      {Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), 180.0f},     // no tangent
      {Vector2d(0.0f, 50.0f), Vector2d(0.0f, 50.0f), Vector2d(0.0f, 50.0f), 180.0f},  // down
      {Vector2d(-10.0f, 0.0f), Vector2d(-10.0f, 0.0f), Vector2d(-10.0f, 0.0f), 270.0f},  // left
  };
  for (const Case& c : cases) {
    GSplineMovableNode* node = makeFlight(0, 90);
    node->alignToPath = true;
    node->setPath(path(Vector2d(0.0f, 0.0f), c.t0, c.p1, c.t1));
    rig_.tick();
    EXPECT_FLOAT_EQ(node->getRotation().z, c.rotation);
    // Landing on the third tick of 90 ms uses the second key's tangent, which equals the first
    // here, so the rotation holds.
    rig_.tick(2);  // landing: the second key's tangent
    EXPECT_FLOAT_EQ(node->getRotation().z, c.rotation);
  }
}

TEST_F(SplineTest, TheSecondKeyFollowsItsNodeOnEveryMovingTick) {
  BaseNode* star = rig_.make<BaseNode>();
  star->setPosition(Vector3d(200.0f, 100.0f, 0.0f));
  star->setPivotPoint(Vector2d(5.0f, 6.0f));
  GSplineMovableNode* node = makeFlight(0, 60);
  node->setPath(path(Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), Vector2d(-1.0f, -1.0f),
                     Vector2d(0.0f, 0.0f), star));
  rig_.tick();
  // The translation of its absolute transform plus its pivot point.
  const yvo::Matrix4 placed = star->getAbsoluteTransform();
  // The followed node is read on each moving tick as its absolute translation (matrix elements 12
  // and 13) plus its pivot, which replaces the key's (-1, -1).
  EXPECT_EQ(node->getKeys()[1].position, Vector2d(placed[12] + 5.0f, placed[13] + 6.0f));
  star->setPosition(Vector3d(300.0f, 0.0f, 0.0f));
  rig_.tick();
  const yvo::Matrix4 moved = star->getAbsoluteTransform();
  // The landing tick at 60 ms reads the followed node's new place.
  EXPECT_EQ(node->getPosition(), Vector3d(moved[12] + 5.0f, moved[13] + 6.0f, 0.0f));
  EXPECT_NE(moved[12], placed[12]);
}

TEST_F(SplineTest, AFollowedNodeThatLeavesEarlyIsStillThereToReadFrom) {
  BaseNode* star = rig_.make<BaseNode>();
  star->setPosition(Vector3d(40.0f, 30.0f, 0.0f));
  GSplineMovableNode* node = makeFlight(0, 60);
  node->setPath(path(Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f),
                     Vector2d(0.0f, 0.0f), star));
  // The flight's own reference keeps the removed node alive, so its last place (40, 30) can still
  // be read.
  rig_.root->removeChild(star);  // its last reference outside the flight
  rig_.tick(2);
  EXPECT_EQ(node->getPosition(), Vector3d(40.0f, 30.0f, 0.0f));
}

TEST_F(SplineTest, PathsOfFewerThanTwoKeysAndNodesOutsideAScene) {
  GSplineMovableNode* node = makeFlight(0, 60);
  node->setPosition(Vector3d(3.0f, 4.0f, 5.0f));
  Array<SplineKey> one;
  one.append(SplineKey{Vector2d(1.0f, 1.0f), Vector2d(), nullptr});
  // A single key cannot make a curve, so setPath leaves the node idle, unscheduled and where it
  // was.
  node->setPath(one);
  EXPECT_EQ(node->getPhase(), GSplineMovableNode::kIdle);
  EXPECT_EQ(node->getScheduler(), nullptr);
  EXPECT_EQ(node->getPosition(), Vector3d(3.0f, 4.0f, 5.0f));

  auto loose =
      RefPointer<GSplineMovableNode>::adopt(new GSplineMovableNode(yvo::NodeCreationContext()));
  loose->setPath(path(Vector2d(7.0f, 8.0f), Vector2d(), Vector2d(1.0f, 1.0f), Vector2d()));
  EXPECT_EQ(loose->getPosition(), Vector3d(7.0f, 8.0f, 0.0f));
  EXPECT_EQ(loose->getScheduler(), nullptr);
}

TEST_F(SplineTest, WithoutChildrenSelfDestructCompletesAtOnceAndTheNodeLeavesInItsOwnTick) {
  holder_ = rig_.make<BaseNode>();
  auto* node = rig_.make<GSplineMovableNode>(holder_);
  node->durationMs = 30;
  // With no child to play SelfDestruct, the state completes at once, and the node leaves the
  // holder in its landing tick.
  node->setPath(path(Vector2d(), Vector2d(), Vector2d(4.0f, 4.0f), Vector2d()));
  rig_.tick();
  EXPECT_EQ(holder_->getChildCount(), 0u);
  // The later ticks must run correctly after the node has already gone.
  rig_.tick(2);
}

TEST_F(SplineTest, OtherCompletedStatesAreLeftToTheParentAndCopiesTakeOnlyTheNodePart) {
  GSplineMovableNode* node = makeFlight(0, 60);
  // A completion of some other state is not handled: onEvent returns false and the node stays
  // under its holder.
  yvo::CEventNodeStateComplete other(node, nameId("Hide"));
  EXPECT_FALSE(node->onEvent(&other));
  EXPECT_EQ(node->getParent(), holder_);

  node->delayMs = 100;
  node->durationMs = 500;
  node->alignToPath = true;
  node->setPath(path(Vector2d(2.0f, 3.0f), Vector2d(), Vector2d(), Vector2d()));
  // The clone copies node data such as the position and the child, but its flight fields start
  // from the defaults: no delay, 1000 ms, no aligning, idle and unscheduled.
  auto* copy = static_cast<GSplineMovableNode*>(node->clone(holder_, nullptr));
  EXPECT_EQ(copy->getPosition(), Vector3d(2.0f, 3.0f, 0.0f));
  EXPECT_EQ(copy->delayMs, 0);
  EXPECT_EQ(copy->durationMs, 1000);
  EXPECT_FALSE(copy->alignToPath);
  EXPECT_EQ(copy->getPhase(), GSplineMovableNode::kIdle);
  EXPECT_EQ(copy->getScheduler(), nullptr);
  EXPECT_EQ(copy->getChildCount(), 1u);
}

}  // namespace
}  // namespace plimova
