/*
 * Tests GHipHopHeartsNode, which places copies of the Heart template on the sum of two ellipses
 * and turns each copy along both. The rig draws or ticks the effect, and the first draw spawns as
 * many objects as ObjectsCountRange gives. testing::twinOfRandom returns a CRandom in the same
 * state as the one the effect uses, so a test can replay the node's draws in the same order and
 * compare every field. A tick lasts 30 ms: two ticks add 6 degrees at 100 degrees a second. Taking
 * a heart hands it out with a velocity and spawns a replacement at the same angle, hiding empties
 * the effect, and a clone copies the settings but no objects.
 */
#include "game/widgets/GHipHopHeartsNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/scene/IPropertyHolder.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::kRadians;
using testing::nameId;
using yvo::BaseNode;
using yvo::Vector2d;


// Every test gets a fresh rig with a Heart template registered and an effect that names that
// template by id.
class HipHopTest : public ::testing::Test {
 protected:
  HipHopTest() {
    rig_.addTemplate("Heart");
    // With no parent given, make places the effect under the rig's root.
    effect_ = rig_.make<GHipHopHeartsNode>();
    effect_->setObjTemplateID(nameId("Heart"));
  }

  EffectRig rig_;
  GHipHopHeartsNode* effect_ = nullptr;
};

// Seven objects with fixed ranges let each field be replayed from the twin, one draw at a time.
TEST_F(HipHopTest, StepIsWholeDegreesAndEveryObjectDrawsInTheGivenOrder) {
  effect_->setObjectsCountRange(Vector2d(7.0f, 7.0f));
  effect_->setEllipse1Size(Vector2d(40.0f, 30.0f));
  effect_->setEllipse2Size(Vector2d(10.0f, 6.0f));
  effect_->setEllipse1Deviation(0.5f);
  effect_->setEllipse2Deviation(0.25f);
  effect_->setAngularVelocity1Range(Vector2d(10.0f, 20.0f));
  effect_->setAngularVelocity2Range(Vector2d(30.0f, 40.0f));
  yvo::CRandom twin = testing::twinOfRandom();
  // The count draw comes first, as nextIntRange(7, 7), so the twin's stream lines up with the
  // effect's.
  ASSERT_EQ(twin.nextIntRange(7, 7), 7);
  // One whole-degree start angle for the first ellipse is shared by all objects; each object then
  // adds the step.
  const float first = static_cast<float>(twin.nextUInt() % 360u);
  rig_.draw();
  ASSERT_EQ(effect_->getObjectCount(), 7u);
  for (uint32_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const TwoEllipseOrbiter& o = effect_->getObject(i);
    // 360 / 7 truncates to a step of 51 whole degrees, so object 6 sits at first + 306 and leaves
    // a 54-degree gap back to the start.
    EXPECT_EQ(o.angle1, first + 51.0f * static_cast<float>(i));  // 360 / 7 = 51
    // For each object the draws come in this order: second angle, four radius factors, a sign bit,
    // then the two speeds; only the second speed takes the sign.
    EXPECT_EQ(o.angle2, static_cast<float>(twin.nextUInt() % 360u));
    // Deviation 0.5 scales the size by a factor in 0.5 to 1.5, so the radius of 40 lands between
    // 20 and 60.
    EXPECT_EQ(o.radius1X, twin.nextFloatRange(0.5f, 1.5f) * 40.0f);
    EXPECT_EQ(o.radius1Y, twin.nextFloatRange(0.5f, 1.5f) * 30.0f);
    // Deviation 0.25 narrows the factor to 0.75 to 1.25.
    EXPECT_EQ(o.radius2X, twin.nextFloatRange(0.75f, 1.25f) * 10.0f);
    EXPECT_EQ(o.radius2Y, twin.nextFloatRange(0.75f, 1.25f) * 6.0f);
    const float sign = (twin.nextUInt() & 1u) ? 1.0f : -1.0f;
    EXPECT_EQ(o.angularVelocity1, twin.nextFloatRange(10.0f, 20.0f));
    EXPECT_EQ(o.angularVelocity2, twin.nextFloatRange(30.0f, 40.0f) * sign);
    // The first place is the sum of the two nominal ellipse points.
    const yvo::Vector3d& p = o.node->getPosition();
    // The place uses the sizes 40;30 and 10;6, not the drawn radii, which only enter the place
    // from the first tick on.
    EXPECT_FLOAT_EQ(p.x,
                    std::cos(o.angle1 * kRadians) * 40.0f + std::cos(o.angle2 * kRadians) * 10.0f);
    EXPECT_FLOAT_EQ(p.y,
                    std::sin(o.angle1 * kRadians) * 30.0f + std::sin(o.angle2 * kRadians) * 6.0f);
    EXPECT_EQ(o.node->getRotation().z, 0.0f);  // not aligned
  }
}

// Twenty-four objects with one fixed second speed must show both signs, and no other value, in the
// second angular velocity.
TEST_F(HipHopTest, TheSecondEllipseTurnsBothWaysOverASet) {
  effect_->setObjectsCountRange(Vector2d(24.0f, 24.0f));
  effect_->setAngularVelocity2Range(Vector2d(30.0f, 30.0f));
  rig_.draw();
  std::set<float> speeds;
  for (uint32_t i = 0; i < effect_->getObjectCount(); ++i) {
    speeds.insert(effect_->getObject(i).angularVelocity2);
  }
  EXPECT_EQ(speeds, (std::set<float>{-30.0f, 30.0f}));
}

// With alignment the z rotation is angle1 + 90, the tangent of the first ellipse. After two 30 ms
// ticks angle1 grows by 100 x 0.06 = 6 and angle2 by its signed speed x 0.06, and the place now
// uses the drawn radii.
TEST_F(HipHopTest, AligningByTangentTurnsEachObjectAlongTheFirstEllipse) {
  effect_->setObjectsCountRange(Vector2d(3.0f, 3.0f));
  effect_->setAlignedByTangent(true);
  effect_->setAngularVelocity1Range(Vector2d(100.0f, 100.0f));
  effect_->setAngularVelocity2Range(Vector2d(50.0f, 50.0f));
  effect_->setEllipse2Size(Vector2d(5.0f, 5.0f));
  rig_.draw();
  for (uint32_t i = 0; i < 3; ++i) {
    const TwoEllipseOrbiter& o = effect_->getObject(i);
    EXPECT_EQ(o.node->getRotation().z, o.angle1 + 90.0f);
  }
  const float angle1 = effect_->getObject(0).angle1;
  const float angle2 = effect_->getObject(0).angle2;
  const float speed2 = effect_->getObject(0).angularVelocity2;
  rig_.tick(2);
  const TwoEllipseOrbiter& o = effect_->getObject(0);
  EXPECT_NEAR(o.angle1, angle1 + 6.0f, 1e-4f);
  EXPECT_NEAR(o.angle2, angle2 + speed2 * 0.06f, 1e-4f);
  EXPECT_EQ(o.node->getRotation().z, o.angle1 + 90.0f);
  const yvo::Vector3d& p = o.node->getPosition();
  EXPECT_FLOAT_EQ(
      p.x, std::cos(o.angle1 * kRadians) * o.radius1X + std::cos(o.angle2 * kRadians) * o.radius2X);
  EXPECT_FLOAT_EQ(
      p.y, std::sin(o.angle1 * kRadians) * o.radius1Y + std::sin(o.angle2 * kRadians) * o.radius2Y);
}

TEST_F(HipHopTest, TakingAHeartLeavesTheCountAndStartsTheReplacementAtItsAngle) {
  Vector2d velocity(3.0f, 3.0f);
  const float x = 0.0f;
  // With no objects, take returns null and zeroes the velocity it writes back.
  EXPECT_EQ(effect_->takeNearestObject(&x, &velocity), nullptr);
  EXPECT_EQ(velocity, Vector2d(0.0f, 0.0f));
  EXPECT_EQ(effect_->getObjectCount(), 0u);  // nothing is spawned for nothing taken

  effect_->setAngularVelocity1Range(Vector2d(90.0f, 90.0f));
  effect_->setAngularVelocity2Range(Vector2d(45.0f, 45.0f));
  effect_->spawnObjects(2, 0.0f);  // at (50, 0) and (-50, 0); the second ellipse is 0;0
  ASSERT_EQ(effect_->getObjectCount(), 2u);
  BaseNode* first = effect_->getObject(0).node.get();
  const float takenAngle = effect_->getObject(0).angle1;
  EXPECT_EQ(effect_->takeNearestObject(&x, &velocity), first);  // the earlier of two
  // The first angular velocity gives the speed: 50 x 90 x 0.017453292 x 10.
  EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
  // The x part is near 0 because the heart at (50, 0) moves along y.
  EXPECT_NEAR(velocity.y, 785.398f, 0.01f);
  // The count stays 2: the taken heart leaves the list and a replacement is added at index 1,
  // starting at the taken angle1.
  ASSERT_EQ(effect_->getObjectCount(), 2u);
  const TwoEllipseOrbiter& replacement = effect_->getObject(1);
  EXPECT_NE(replacement.node.get(), first);
  EXPECT_EQ(replacement.angle1, takenAngle);
  // The taken node stays a child of the effect, so there are three children while only two objects
  // are tracked.
  EXPECT_EQ(first->getParent(), effect_);
  EXPECT_EQ(effect_->getChildCount(), 3u);
}

// Zero and negative counts must start the effect with no objects and no children, without dividing
// 360 by the count.
TEST_F(HipHopTest, ACountOfZeroOrLessSpawnsNothingAndNeverDivides) {
  const float counts[] = {0.0f, -2.0f};
  for (float count : counts) {
    effect_->setObjectsCountRange(Vector2d(count, count));
    // Hiding and ticking resets the effect, so the next draw starts again with the new count.
    effect_->setVisible(false);
    rig_.tick();
    effect_->setVisible(true);
    rig_.draw();
    EXPECT_TRUE(effect_->isRunning());
    EXPECT_EQ(effect_->getObjectCount(), 0u);
    EXPECT_EQ(effect_->getChildCount(), 0u);
  }
}

// The clone copies the alignment, the second ellipse size and the template but no children. It
// starts not running, spawns its own two objects on the next draw, and keeps them when the source
// is hidden and emptied.
TEST_F(HipHopTest, HidingEmptiesAndACopyStartsEmptyWithTheValues) {
  effect_->setObjectsCountRange(Vector2d(2.0f, 2.0f));
  effect_->setAlignedByTangent(true);
  effect_->setEllipse2Size(Vector2d(3.0f, 4.0f));
  rig_.draw();
  // The clone is placed under the rig's root so the next draw reaches it.
  auto* copy = static_cast<GHipHopHeartsNode*>(effect_->clone(rig_.root.get(), nullptr));
  EXPECT_EQ(copy->getChildCount(), 0u);
  EXPECT_TRUE(copy->isAlignedByTangent());
  EXPECT_EQ(copy->getEllipse2Size(), Vector2d(3.0f, 4.0f));
  EXPECT_EQ(copy->getTemplate(), effect_->getTemplate());
  EXPECT_FALSE(copy->isRunning());
  rig_.draw();
  EXPECT_TRUE(copy->isRunning());
  EXPECT_EQ(copy->getObjectCount(), 2u);
  effect_->setVisible(false);
  rig_.tick();
  EXPECT_EQ(effect_->getChildCount(), 0u);
  EXPECT_FALSE(effect_->isRunning());
  EXPECT_EQ(copy->getObjectCount(), 2u);
}

// In the property table the alignment is named AlignByTangent, at index 8 past BaseNode's entries.
// Scene files and property bags use IsAlignedByTangent instead.
TEST_F(HipHopTest, TheAlignmentIsIsAlignedByTangentInFilesAndAlignByTangentInTheTable) {
  const yvo::PropertyTable& table = effect_->getPropertyTable();
  const int32_t base = static_cast<int32_t>(BaseNode::propertyTable().size());
  EXPECT_EQ(table.find("AlignByTangent"), base + 8);
  EXPECT_EQ(table.find("IsAlignedByTangent"), -1);
  auto on = yvo::CPropertyDataBool::create(true);
  yvo::IPropertyHolder::setPropertyByName(*effect_, "AlignByTangent", on.get());
  EXPECT_TRUE(effect_->isAlignedByTangent());
  EXPECT_EQ(testing::ownBagNames(*effect_),
            (std::vector<std::string>{"ObjTemplateID", "IsAlignedByTangent"}));
  yvo::CPropertyBag bag;
  bag.addBool("AlignByTangent", false);
  effect_->setProperties(bag);
  EXPECT_TRUE(effect_->isAlignedByTangent());  // not a scene-file key
  // An int 1 under IsAlignedByTangent clears the flag: a value of the wrong type under the file
  // key is not read as true.
  yvo::CPropertyBag wrong;
  wrong.addInt("IsAlignedByTangent", 1);
  effect_->setProperties(wrong);
  EXPECT_FALSE(effect_->isAlignedByTangent());
}

}  // namespace
}  // namespace plimova
