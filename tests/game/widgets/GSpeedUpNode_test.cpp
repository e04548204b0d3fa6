/*
 * Tests GSpeedUpNode, a node that on its first draw picks a target angle, a start rotation and a
 * velocity from the shared twister generator. Each tick then moves it through three phases:
 * appearing fades it in while turning from the start rotation toward the target, moving translates
 * it by velocity, and disappearing fades it out while it keeps moving. After that the node leaves
 * both its parent and its scheduler. The rig's draw starts the node and tick advances it. The 30
 * ms tick length follows from the expected values, such as alpha 85 after 30 of 90 ms and a move
 * of velocity times 0.03.
 */
#include "game/widgets/GSpeedUpNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using yvo::BaseNode;
using yvo::RefPointer;
using yvo::Vector2d;
using yvo::Vector3d;

class SpeedUpTest : public ::testing::Test {
 protected:
  // Creates the node inside the rig and sets its three low/high ranges and its three phase lengths
  // in milliseconds, so each test states every input.
  GSpeedUpNode* make(const Vector2d& target, const Vector2d& start, const Vector2d& speed,
                     int32_t appear, int32_t moving, int32_t disappear) {
    auto* node = rig_.make<GSpeedUpNode>();
    node->setTargetAngleRange(target);
    node->setStartAngleRange(start);
    node->setVelocityRange(speed);
    node->setAppearTime(appear);
    node->setMovingTime(moving);
    node->setDisappearTime(disappear);
    return node;
  }

  EffectRig rig_;
};

TEST_F(SpeedUpTest, StartDrawsFromTheTwisterInOrder) {
  GSpeedUpNode* node =
      make(Vector2d(10.0f, 80.0f), Vector2d(5.0f, 25.0f), Vector2d(100.0f, 200.0f), 300, 300, 300);
  node->setTintColor(yvo::Color(0xFF123456u));
  // A copy of the test generator, drawn in the same order the node draws, predicts every value the
  // node picks.
  yvo::CRandom twin = testing::twinOfRandom();
  float target = twin.nextTwisterFloatRange(10.0f, 80.0f);
  // An even draw mirrors the target across the vertical, so a target of 30 becomes 150 and the
  // node flies leftward.
  if ((twin.nextTwister() & 1u) == 0) target = 180.0f - target;
  // The start rotation lies on a randomly chosen side of the target, offset by a draw from the
  // start range.
  const float side = (twin.nextTwister() & 1u) ? 1.0f : -1.0f;
  const float start = target + side * twin.nextTwisterFloatRange(5.0f, 25.0f);
  Vector2d velocity(twin.nextTwisterFloatRange(100.0f, 200.0f), 0.0f);
  // The flight direction uses the target truncated to whole degrees, while the rotation keeps the
  // fraction.
  velocity.rotateDegrees(static_cast<int32_t>(target));

  EXPECT_EQ(node->getPhase(), kSpeedUpIdle);
  rig_.draw();
  EXPECT_EQ(node->getPhase(), kSpeedUpAppearing);
  EXPECT_EQ(node->getPhaseTime(), 0);
  EXPECT_EQ(node->getTargetAngle(), target);
  EXPECT_EQ(node->getStartRotation(), start);
  EXPECT_EQ(node->getVelocity(), velocity);
  EXPECT_EQ(node->getRotation(), Vector3d(0.0f, 0.0f, start));
  // Starting keeps the tint's colour bits but clears alpha, so 0xFF123456 reads back as
  // 0x00123456.
  EXPECT_EQ(node->getTintColor().color, 0x00123456u);
  // Brought up to date at once.
  EXPECT_EQ(node->getAbsoluteColor().getAlpha(), 0u);
  EXPECT_FALSE(node->isTransformDirty());
  // The multiply-with-carry side of the generator is left alone.
  EXPECT_EQ(testing::random().nextUInt(), twin.nextUInt());
  // A second drawing does not start it again.
  const float before = node->getTargetAngle();
  rig_.draw();
  EXPECT_EQ(node->getTargetAngle(), before);
}

TEST_F(SpeedUpTest, PhasesFadeInMoveAndFadeOutThenTheNodeLeaves) {
  GSpeedUpNode* node =
      make(Vector2d(0.0f, 0.0f), Vector2d(30.0f, 30.0f), Vector2d(100.0f, 100.0f), 90, 60, 90);
  // The extra reference keeps the node readable after it has left its parent and scheduler.
  RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(node);
  rig_.draw();
  const float target = node->getTargetAngle();
  const float start = node->getStartRotation();
  const float vx = node->getVelocity().x;
  ASSERT_EQ(std::fabs(vx), 100.0f);
  struct Step {
    int32_t phase;
    int32_t time;
    uint32_t alpha;
    float x;  // position x after the tick
  };
  // Each row is the state after one 30 ms tick. Phase 1 is appearing, 2 is moving and 3 is
  // disappearing. The tick that ends a phase resets its time to 0 instead of carrying the
  // remainder over.
  const Step steps[] = {
      {1, 30, 85, 0.0f},                // 30 x 255 / 90
      {1, 60, 170, 0.0f},               // 60 x 255 / 90
      {2, 0, 255, 0.0f},                // appear time reached: turned, no move, time not kept
      {2, 30, 255, vx * 0.03f},         // moving
      {3, 0, 255, 2.0f * vx * 0.03f},   // moving time reached
      {3, 30, 170, 3.0f * vx * 0.03f},  // 255 - 85
      {3, 60, 85, 4.0f * vx * 0.03f},
  };
  for (const Step& s : steps) {
    rig_.tick();
    EXPECT_EQ(node->getPhase(), s.phase);
    EXPECT_EQ(node->getPhaseTime(), s.time);
    EXPECT_EQ(node->getTintColor().getAlpha(), s.alpha);
    EXPECT_NEAR(node->getPosition().x, s.x, 1e-4f);
  }
  // Rotation turned part way in phase 1, then to the target.
  EXPECT_EQ(node->getRotation().z, target);
  EXPECT_NE(start, target);
  // This tick runs the disappear time out: the node still moves a fifth time, then detaches.
  rig_.tick();
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(node->getScheduler(), nullptr);
  EXPECT_NEAR(node->getPosition().x, 5.0f * vx * 0.03f, 1e-4f);  // moved once more
  rig_.tick();
  // After one more tick the scheduler has also let go, so the test's reference is the only one
  // left.
  EXPECT_EQ(watch->getRefCount(), 1);
}

TEST_F(SpeedUpTest, AppearingTurnsInStepsOfTheTime) {
  GSpeedUpNode* node = make(Vector2d(40.0f, 40.0f), Vector2d(20.0f, 20.0f),
                            Vector2d(100.0f, 100.0f), 300, 1000, 1000);
  rig_.draw();
  const float start = node->getStartRotation();
  const float target = node->getTargetAngle();
  rig_.tick();
  EXPECT_EQ(node->getTintColor().getAlpha(), 25u);  // 30 x 255 / 300
  // 30 of 300 ms is a tenth of the time, so the rotation has covered a tenth of the way from start
  // to target.
  EXPECT_FLOAT_EQ(node->getRotation().z, start + (target - start) * 0.1f);
  EXPECT_EQ(node->getPosition(), Vector3d(0.0f, 0.0f, 0.0f));
}

TEST_F(SpeedUpTest, AppearTimeZeroTurnsAndShowsAtTheFirstTickWithoutMoving) {
  GSpeedUpNode* node =
      make(Vector2d(20.0f, 20.0f), Vector2d(10.0f, 10.0f), Vector2d(100.0f, 100.0f), 0, 1000, 1000);
  // With an appear time of 0, the first tick only turns and shows the node, so this position must
  // come through unchanged.
  node->setPosition(Vector3d(5.0f, 6.0f, 0.0f));
  rig_.draw();
  rig_.tick();
  EXPECT_EQ(node->getPhase(), kSpeedUpMoving);
  EXPECT_EQ(node->getTintColor().getAlpha(), 255u);
  EXPECT_EQ(node->getRotation().z, node->getTargetAngle());
  EXPECT_EQ(node->getPosition(), Vector3d(5.0f, 6.0f, 0.0f));
}

TEST_F(SpeedUpTest, DisappearTimeZeroMovesOnceMoreAndLeaves) {
  GSpeedUpNode* node =
      make(Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), Vector2d(100.0f, 100.0f), 0, 30, 0);
  RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(node);
  rig_.draw();
  rig_.tick();  // phase 2
  rig_.tick();  // moves, phase 3
  ASSERT_EQ(node->getPhase(), kSpeedUpDisappearing);
  const float x = node->getPosition().x;
  rig_.tick();
  EXPECT_EQ(node->getParent(), nullptr);
  // Even with a zero disappear time, the leaving tick still moves by 100 x 0.03 = 3 units.
  EXPECT_NEAR(std::fabs(node->getPosition().x - x), 3.0f, 1e-4f);
}

TEST_F(SpeedUpTest, AZeroTargetRangeFliesRightOrLeftAndAZeroStartRangeStartsTurned) {
  std::set<float> targets;
  // With a zero-width target range the only random choice left is the mirror, so repeated draws
  // should produce both 0 and 180.
  for (int i = 0; i < 30; ++i) {
    GSpeedUpNode* node = make(Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), Vector2d(100.0f, 100.0f),
                              1000, 1000, 1000);
    rig_.draw();
    const float target = node->getTargetAngle();
    targets.insert(target);
    EXPECT_EQ(node->getStartRotation(), target);
    // A target of 0 flies right at +100 and a mirrored 180 flies left at -100, with no vertical
    // part.
    EXPECT_NEAR(node->getVelocity().x, target == 0.0f ? 100.0f : -100.0f, 1e-4f);
    EXPECT_NEAR(node->getVelocity().y, 0.0f, 1e-4f);
  }
  EXPECT_EQ(targets, (std::set<float>{0.0f, 180.0f}));
}

TEST_F(SpeedUpTest, ATargetOfAFractionFliesAtTheWholeDegreeAndTurnsToTheFraction) {
  bool seenRight = false;
  bool seenLeft = false;
  for (int i = 0; i < 30; ++i) {
    GSpeedUpNode* node =
        make(Vector2d(45.9f, 45.9f), Vector2d(0.0f, 0.0f), Vector2d(100.0f, 100.0f), 0, 1000, 1000);
    rig_.draw();
    rig_.tick();
    const float target = node->getTargetAngle();
    // The flight angle comes from the truncated target: 45.9 flies at 45, and the mirrored 134.1
    // flies at 134, while the rotation keeps the exact fraction.
    const float flight = node->getVelocity().getAngle();
    if (target == 45.9f) {
      seenRight = true;
      EXPECT_NEAR(flight, 45.0f, 1e-3f);
    } else {
      seenLeft = true;
      EXPECT_FLOAT_EQ(target, 180.0f - 45.9f);
      EXPECT_NEAR(flight, 134.0f, 1e-3f);
    }
    EXPECT_EQ(node->getRotation().z, target);
  }
  EXPECT_TRUE(seenRight);
  EXPECT_TRUE(seenLeft);
}

TEST_F(SpeedUpTest, DepthFollowsThePlaceWhileMoving) {
  GSpeedUpNode* node =
      make(Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), Vector2d(0.0f, 0.0f), 0, 1000, 1000);
  node->setPosition(Vector3d(100.0f, 50.0f, 7.0f));
  rig_.draw();
  rig_.tick();  // phase 1 ends: no move, depth kept
  EXPECT_EQ(node->getPosition().z, 7.0f);
  rig_.tick();
  // Moving recomputes depth from the position and replaces the 7 set earlier; with zero velocity,
  // x stays at 100.
  EXPECT_FLOAT_EQ(node->getPosition().z, 0.015f);
  EXPECT_EQ(node->getPosition().x, 100.0f);
}

TEST_F(SpeedUpTest, OutsideAShownSceneItDoesNotTick) {
  // This node has no parent and no shown scene.
  auto loose = RefPointer<GSpeedUpNode>::adopt(new GSpeedUpNode(yvo::NodeCreationContext()));
  yvo::RenderList list;
  loose->collectRenderables(list);
  // Collecting renderables still starts it, but with no scene it gets no scheduler, so it never
  // leaves the appearing phase.
  EXPECT_EQ(loose->getPhase(), kSpeedUpAppearing);
  EXPECT_FALSE(loose->getScheduler());
}

TEST_F(SpeedUpTest, ACopyTakesTheSixValues) {
  GSpeedUpNode* node =
      make(Vector2d(1.0f, 2.0f), Vector2d(3.0f, 4.0f), Vector2d(5.0f, 6.0f), 7, 8, 9);
  // A clone copies the six settings but none of the run state, so it starts idle and draws its own
  // values.
  auto* copy = static_cast<GSpeedUpNode*>(node->clone(rig_.root.get(), nullptr));
  EXPECT_EQ(copy->getTargetAngleRange(), Vector2d(1.0f, 2.0f));
  EXPECT_EQ(copy->getStartAngleRange(), Vector2d(3.0f, 4.0f));
  EXPECT_EQ(copy->getVelocityRange(), Vector2d(5.0f, 6.0f));
  EXPECT_EQ(copy->getAppearTime(), 7);
  EXPECT_EQ(copy->getMovingTime(), 8);
  EXPECT_EQ(copy->getDisappearTime(), 9);
  EXPECT_EQ(copy->getPhase(), kSpeedUpIdle);
}

}  // namespace
}  // namespace plimova
