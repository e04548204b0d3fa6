/*
 * Exercises the hearts effect, which spawns copies of a named template and moves them round an
 * ellipse. Each test uses a rig that holds a template collection, a scene root, a shared random
 * generator and a tick scheduler. The effect resolves its template from its manager or from
 * template events. It starts on the first draw while visible and stopped: it draws a count from
 * its range, spreads the objects evenly from a random whole degree and gives each object its own
 * radii. Ticks then advance each angle by that object's angular velocity. A twin of the generator
 * replays its draws, so exact values can be compared.
 */
#include "game/widgets/GBoomboxHeartsEffectNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/IPropertyHolder.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::kRadians;
using testing::nameId;
using testing::random;
using yvo::BaseNode;
using yvo::Vector2d;


class BoomboxTest : public ::testing::Test {
 protected:
  // Every test starts with a "Heart" template and one effect under the rig's root that already
  // names it; nothing has been drawn yet.
  BoomboxTest() {
    rig_.addTemplate("Heart");
    effect_ = rig_.make<GBoomboxHeartsEffectNode>();
    effect_->setObjTemplateID(nameId("Heart"));
  }

  // The count range lo;hi and the rest as given; the effect starts on the next drawing.
  void configure(float lo, float hi, const Vector2d& size = Vector2d(50.0f, 50.0f),
                 float deviation = 0.0f, const Vector2d& omega = Vector2d(0.0f, 0.0f)) {
    effect_->setObjectsCountRange(Vector2d(lo, hi));
    effect_->setEllipseSize(size);
    effect_->setEllipseDeviation(deviation);
    effect_->setAngularVelocityRange(omega);
  }

  EffectRig rig_;
  GBoomboxHeartsEffectNode* effect_ = nullptr;
};

TEST_F(BoomboxTest, ResolvesItsTemplateAndStartsWhenFirstDrawn) {
  ASSERT_NE(effect_->getTemplate(), nullptr);
  EXPECT_EQ(effect_->getTemplate()->getName(), nameId("Heart"));
  configure(3.0f, 3.0f);
  EXPECT_FALSE(effect_->isRunning());
  // Drawing is what starts the effect: it draws the count and creates each heart as a ghost child,
  // a visible copy of the hidden template with its single part.
  rig_.draw();
  EXPECT_TRUE(effect_->isRunning());
  ASSERT_EQ(effect_->getObjectCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    BaseNode* heart = effect_->getObject(i).node.get();
    EXPECT_EQ(heart->getParent(), effect_);
    EXPECT_TRUE(testing::isListedChild(effect_, heart));
    EXPECT_TRUE(heart->isGhost());
    EXPECT_TRUE(heart->isVisible());  // the template itself is hidden
    EXPECT_EQ(heart->getChildCount(), 1u);
  }
  // Drawing again while running draws nothing new.
  rig_.draw();
  // A second draw while running spawns no further set, and the number of children still equals the
  // number of objects.
  EXPECT_EQ(effect_->getObjectCount(), 3u);
  EXPECT_EQ(effect_->getChildCount(), 3u);
}

TEST_F(BoomboxTest, ObjectsAreSpreadEvenlyFromAWholeRandomDegree) {
  configure(4.0f, 4.0f);
  // The twin repeats the effect's draws in order: the count comes first, then one nextUInt modulo
  // 360 for the first angle. With four objects the step is 360 / 4 = 90 degrees.
  yvo::CRandom twin = testing::twinOfRandom();
  EXPECT_EQ(twin.nextIntRange(4, 4), 4);  // the count, drawn first
  const float first = static_cast<float>(twin.nextUInt() % 360u);
  rig_.draw();
  ASSERT_EQ(effect_->getObjectCount(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(effect_->getObject(i).angle, first + 90.0f * static_cast<float>(i));
  }
}

TEST_F(BoomboxTest, DeviationSpreadsTheRadiiAroundTheEllipse) {
  struct Case {
    float deviation;
    float low;   // smallest factor of the size
    float high;  // factor of the size that is never reached
  };
  // With deviation d, each radius is the size times a factor drawn in [1 - d, 1 + d). For example,
  // 0.5 on an x size of 40 gives radii from 20 up to, but not including, 60.
  const Case cases[] = {{0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.5f}, {0.1f, 0.9f, 1.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviation);
    // Each case builds its own rig and draws forty objects, so a non-zero deviation has room to
    // show a spread.
    EffectRig rig(5);
    rig.addTemplate("Heart");
    auto* effect = rig.make<GBoomboxHeartsEffectNode>();
    effect->setObjTemplateID(nameId("Heart"));
    effect->setObjectsCountRange(Vector2d(40.0f, 40.0f));
    effect->setEllipseSize(Vector2d(40.0f, 20.0f));
    effect->setEllipseDeviation(c.deviation);
    rig.draw();
    ASSERT_EQ(effect->getObjectCount(), 40u);
    std::set<float> seen;
    for (uint32_t i = 0; i < 40; ++i) {
      const EllipseOrbiter& o = effect->getObject(i);
      if (c.deviation == 0.0f) {
        EXPECT_EQ(o.radiusX, 40.0f);
        EXPECT_EQ(o.radiusY, 20.0f);
      } else {
        EXPECT_GE(o.radiusX, c.low * 40.0f);
        EXPECT_LT(o.radiusX, c.high * 40.0f);
        EXPECT_GE(o.radiusY, c.low * 20.0f);
        EXPECT_LT(o.radiusY, c.high * 20.0f);
        EXPECT_NE(o.radiusX / 40.0f, o.radiusY / 20.0f);  // two independent draws
      }
      seen.insert(o.radiusX);
    }
    // Over forty objects, more than one distinct x radius appears only when the deviation is
    // non-zero.
    EXPECT_EQ(seen.size() > 1, c.deviation != 0.0f);
  }
}

TEST_F(BoomboxTest, CountRangesCutToIntegersAndNeverAskForAWrappedCount) {
  struct Case {
    Vector2d range;
    std::set<uint32_t> counts;  // every count that may appear
    bool allAppear;             // over the seeds each of them shows up
  };
  // The ends are cut to integers before the draw, so 2.9;3.9 gives 2 or 3. When the first end is
  // larger, the first end is used, and any negative result spawns nothing.
  const Case cases[] = {
      {Vector2d(2.9f, 3.9f), {2u, 3u}, true},
      {Vector2d(4.0f, 4.0f), {4u}, true},
      {Vector2d(0.0f, 0.0f), {0u}, true},
      {Vector2d(5.0f, 2.0f), {5u}, true},    // reversed: its minimum
      {Vector2d(-3.0f, -1.0f), {0u}, true},  // negative counts spawn nothing
      {Vector2d(-1.0f, -7.0f), {0u}, true},  // reversed and negative
      {Vector2d(0.0f, 2.0f), {0u, 1u, 2u}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.range.x << ";" << c.range.y);
    std::set<uint32_t> seen;
    EffectRig rig;
    rig.addTemplate("Heart");
    // All forty effects in one rig share the generator, so each draw starts from a new state and
    // every allowed count gets a chance to appear.
    for (uint32_t i = 0; i < 40; ++i) {
      auto* effect = rig.make<GBoomboxHeartsEffectNode>();
      effect->setObjTemplateID(nameId("Heart"));
      effect->setObjectsCountRange(c.range);
      rig.draw();
      EXPECT_TRUE(effect->isRunning());  // even with no object
      // Children and objects stay equal in number even when the count is zero.
      EXPECT_EQ(effect->getChildCount(), effect->getObjectCount());
      seen.insert(effect->getObjectCount());
    }
    for (uint32_t count : seen) EXPECT_EQ(c.counts.count(count), 1u) << count;
    if (c.allAppear) {
      EXPECT_EQ(seen, c.counts);
    }
  }
}

TEST_F(BoomboxTest, AReversedCountRangeDrawsNoNumber) {
  yvo::CRandom twin = testing::twinOfRandom();
  // A reversed range returns its first end without touching the generator, so the next nextUInt
  // still matches the twin's first value.
  EXPECT_EQ(GEllipseEffectNode::drawObjectCount(Vector2d(5.0f, 2.0f)), 5);
  EXPECT_EQ(random().nextUInt(), twin.nextUInt());
  // Equal ends still advance the generator.
  twin = testing::twinOfRandom();
  EXPECT_EQ(GEllipseEffectNode::drawObjectCount(Vector2d(3.0f, 3.0f)), 3);
  // Skipping one value on the twin accounts for the single draw made for equal ends.
  twin.nextUInt();
  EXPECT_EQ(random().nextUInt(), twin.nextUInt());
  // A range drawn within its ends gives what the generator says.
  twin = testing::twinOfRandom();
  // The range 2.9;7.5 becomes nextIntRange(2, 7), with both ends cut to integers.
  EXPECT_EQ(GEllipseEffectNode::drawObjectCount(Vector2d(2.9f, 7.5f)), twin.nextIntRange(2, 7));
}

TEST_F(BoomboxTest, FirstPlaceIsOnTheNominalEllipseAndTicksUseTheOwnRadii) {
  // The size is 50x30, the deviation 0.5 and the speed 90 degrees a second. Each start point uses
  // the nominal size rather than the drawn radii, so it lies exactly on the ellipse.
  configure(3.0f, 3.0f, Vector2d(50.0f, 30.0f), 0.5f, Vector2d(90.0f, 90.0f));
  rig_.draw();
  ASSERT_EQ(effect_->getObjectCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const EllipseOrbiter& o = effect_->getObject(i);
    const yvo::Vector3d& p = o.node->getPosition();
    EXPECT_FLOAT_EQ(p.x, std::cos(o.angle * kRadians) * 50.0f);
    EXPECT_FLOAT_EQ(p.y, std::sin(o.angle * kRadians) * 30.0f);
    EXPECT_NEAR((p.x / 50.0f) * (p.x / 50.0f) + (p.y / 30.0f) * (p.y / 30.0f), 1.0f, 1e-5f);
  }
  const float startAngle = effect_->getObject(0).angle;
  // After ticks, positions follow each object's own radiusX and radiusY. Four 30 ms ticks are 0.12
  // s, and 0.12 x 90 = 10.8 degrees.
  rig_.tick(4);
  for (uint32_t i = 0; i < 3; ++i) {
    const EllipseOrbiter& o = effect_->getObject(i);
    const yvo::Vector3d& p = o.node->getPosition();
    EXPECT_FLOAT_EQ(p.x, std::cos(o.angle * kRadians) * o.radiusX);
    EXPECT_FLOAT_EQ(p.y, std::sin(o.angle * kRadians) * o.radiusY);
    EXPECT_EQ(p.z, 0.0f);
  }
  // 90 degrees a second for four ticks of 30 ms.
  EXPECT_NEAR(effect_->getObject(0).angle, startAngle + 10.8f, 1e-3f);
}

TEST_F(BoomboxTest, TakingTheNearestObject) {
  // Nothing to take.
  Vector2d velocity(7.0f, 7.0f);
  const float x = 0.0f;
  // With no objects the call returns null and clears the velocity passed in, which was (7, 7)
  // before.
  EXPECT_EQ(effect_->takeNearestObject(&x, &velocity), nullptr);
  EXPECT_EQ(velocity, Vector2d(0.0f, 0.0f));

  // Two objects at (50, 0) and (-50, 0), equally far from x = 0: the earlier one is taken.
  configure(0.0f, 0.0f, Vector2d(50.0f, 50.0f), 0.0f, Vector2d(90.0f, 90.0f));
  // Spawning two from 0 degrees places them at 0 and 180 degrees, that is at x = 50 and x = -50.
  effect_->spawnObjects(2, 0.0f);
  ASSERT_EQ(effect_->getObjectCount(), 2u);
  BaseNode* first = effect_->getObject(0).node.get();
  BaseNode* second = effect_->getObject(1).node.get();
  ASSERT_FLOAT_EQ(first->getPosition().x, 50.0f);
  ASSERT_FLOAT_EQ(second->getPosition().x, -50.0f);
  // When two objects are equally far along x, the earlier record wins.
  BaseNode* taken = effect_->takeNearestObject(&x, &velocity);
  EXPECT_EQ(taken, first);
  // 50 x 90 x 0.017453292 x 10, at right angles to the position.
  EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
  // At 0 degrees the tangent points along +y, so all the speed is in y; for the object at 180
  // degrees the sign flips.
  EXPECT_NEAR(velocity.y, 785.398f, 0.01f);
  EXPECT_NEAR(std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y), 785.4f, 0.01f);
  // One fewer, and the taken heart is still the effect's child for the caller to move.
  EXPECT_EQ(effect_->getObjectCount(), 1u);
  EXPECT_EQ(effect_->getObject(0).node.get(), second);
  EXPECT_EQ(taken->getParent(), effect_);
  // The child count stays at 2 because taking only drops the record and does not detach the node.
  EXPECT_EQ(effect_->getChildCount(), 2u);

  // The nearest to x = -40 is the one left.
  const float left = -40.0f;
  // The object left is at x = -50, 10 from -40. Taking it empties the list, so the next call
  // returns null with zero velocity.
  EXPECT_EQ(effect_->takeNearestObject(&left, &velocity), second);
  EXPECT_NEAR(velocity.y, -785.398f, 0.01f);
  EXPECT_EQ(effect_->getObjectCount(), 0u);
  EXPECT_EQ(effect_->takeNearestObject(&left, &velocity), nullptr);
  EXPECT_EQ(velocity, Vector2d(0.0f, 0.0f));
}

TEST_F(BoomboxTest, TakingMovesTheLastRecordIntoTheGap) {
  configure(0.0f, 0.0f);
  effect_->spawnObjects(4, 0.0f);  // at 0, 90, 180 and 270 degrees
  BaseNode* last = effect_->getObject(3).node.get();
  const float right = 50.0f;
  Vector2d velocity;
  // Taking record 0, the object at x = 50, moves the last record into its slot instead of shifting
  // the rest, so the object at 270 degrees becomes record 0.
  effect_->takeNearestObject(&right, &velocity);
  ASSERT_EQ(effect_->getObjectCount(), 3u);
  EXPECT_EQ(effect_->getObject(0).node.get(), last);
  EXPECT_EQ(velocity, Vector2d(0.0f, 0.0f));  // no angular speed
}

TEST_F(BoomboxTest, HidingRemovesEveryObjectOnTheNextTickAndShowingSpawnsAFreshSet) {
  configure(3.0f, 5.0f);
  rig_.draw();
  ASSERT_TRUE(effect_->isRunning());
  const uint32_t before = effect_->getObjectCount();
  ASSERT_GE(before, 3u);
  // Hiding removes nothing by itself. The next tick clears every object and child and stops the
  // effect.
  effect_->setVisible(false);
  EXPECT_EQ(effect_->getChildCount(), before);  // until the tick
  rig_.tick();
  EXPECT_EQ(effect_->getObjectCount(), 0u);
  EXPECT_EQ(effect_->getChildCount(), 0u);
  EXPECT_FALSE(effect_->isRunning());
  rig_.draw();  // hidden: stays stopped
  EXPECT_FALSE(effect_->isRunning());
  EXPECT_EQ(effect_->getChildCount(), 0u);
  // Once visible again, the next draw starts afresh with a newly drawn count of 3 to 5.
  effect_->setVisible(true);
  rig_.draw();
  EXPECT_TRUE(effect_->isRunning());
  EXPECT_GE(effect_->getObjectCount(), 3u);
  EXPECT_EQ(effect_->getChildCount(), effect_->getObjectCount());
}

TEST_F(BoomboxTest, ATemplateChangeStopsTheEffectAndTheNextStartReplacesTheObjects) {
  rig_.addTemplate("Star");
  configure(2.0f, 2.0f);
  rig_.draw();
  BaseNode* oldHeart = effect_->getObject(0).node.get();
  // Holding a reference lets the test still read the old heart's parent after the effect lets it
  // go.
  yvo::RefPointer<BaseNode> keep = yvo::RefPointer<BaseNode>::retain(oldHeart);
  // Changing the template stops the effect at once. The next draw replaces the objects with copies
  // of the new template and detaches the old ones.
  effect_->setObjTemplateID(nameId("Star"));
  EXPECT_FALSE(effect_->isRunning());
  EXPECT_EQ(effect_->getObjectCount(), 2u);  // the objects stay until the next start
  rig_.draw();
  EXPECT_TRUE(effect_->isRunning());
  EXPECT_EQ(oldHeart->getParent(), nullptr);
  ASSERT_EQ(effect_->getObjectCount(), 2u);
  EXPECT_EQ(effect_->getChildCount(), 2u);
  EXPECT_EQ(effect_->getObject(0).node->getName(), nameId("Star"));
}

TEST_F(BoomboxTest, WithoutATemplateNothingStarts) {
  const char* unknown = "NoSuchTemplate";
  effect_->setObjTemplateID(nameId(unknown));
  configure(3.0f, 3.0f);
  EXPECT_EQ(effect_->getTemplate(), nullptr);
  rig_.draw();
  EXPECT_FALSE(effect_->isRunning());
  EXPECT_EQ(effect_->getChildCount(), 0u);
  // With no resolved template, spawnObjects adds nothing.
  effect_->spawnObjects(2);
  EXPECT_EQ(effect_->getObjectCount(), 0u);

  // A node outside any manager resolves nothing either.
  auto loose = yvo::RefPointer<GBoomboxHeartsEffectNode>::adopt(
      new GBoomboxHeartsEffectNode(yvo::NodeCreationContext()));
  // Without a manager the ID is stored, but no template resolves.
  loose->setObjTemplateID(nameId("Heart"));
  EXPECT_EQ(loose->getObjTemplateID(), nameId("Heart"));
  EXPECT_EQ(loose->getTemplate(), nullptr);
}

TEST_F(BoomboxTest, SceneActivationAndTemplateChangesResolveTheTemplateAgain) {
  auto loose = yvo::RefPointer<GBoomboxHeartsEffectNode>::adopt(
      new GBoomboxHeartsEffectNode(yvo::NodeCreationContext()));
  loose->setObjTemplateID(nameId("Heart"));
  // The collection an event carries is the one used.
  yvo::CEventNodeTemplatesChanged changed(rig_.templates.get());
  // Both kinds of event return false. A templates-changed event resolves against the collection it
  // carries, and one with a null collection clears the template.
  EXPECT_FALSE(loose->onEvent(&changed));
  ASSERT_NE(loose->getTemplate(), nullptr);
  yvo::CEventNodeTemplatesChanged none(nullptr);
  EXPECT_FALSE(loose->onEvent(&none));
  EXPECT_EQ(loose->getTemplate(), nullptr);
  // Activation asks the node's own manager.
  rig_.root->addChild(loose.get());
  loose->setObjTemplateID(-1);
  loose->setObjTemplateID(nameId("Heart"));
  // With the manager's templates removed, activation finds nothing; once they are restored, the
  // same event finds "Heart".
  rig_.manager.templates.reset();
  yvo::CEventNodeSceneActivated activated(nullptr);
  EXPECT_FALSE(loose->onEvent(&activated));
  EXPECT_EQ(loose->getTemplate(), nullptr);
  rig_.manager.templates = yvo::RefPointer<BaseNode>::retain(rig_.templates.get());
  EXPECT_FALSE(loose->onEvent(&activated));
  EXPECT_NE(loose->getTemplate(), nullptr);
}

TEST_F(BoomboxTest, ACopyHasNoObjectsUntilItIsFirstDrawn) {
  configure(3.0f, 3.0f, Vector2d(30.0f, 40.0f), 0.25f, Vector2d(5.0f, 6.0f));
  rig_.draw();
  ASSERT_EQ(effect_->getObjectCount(), 3u);
  // The clone sits under the rig root with the same settings and template, but it has no objects
  // and is not running. The next draw starts only the clone, and the original keeps its three
  // objects.
  auto* copy = static_cast<GBoomboxHeartsEffectNode*>(effect_->clone(rig_.root.get(), nullptr));
  EXPECT_EQ(copy->getObjectCount(), 0u);
  EXPECT_EQ(copy->getChildCount(), 0u);
  EXPECT_FALSE(copy->isRunning());
  EXPECT_EQ(copy->getEllipseSize(), Vector2d(30.0f, 40.0f));
  EXPECT_EQ(copy->getEllipseDeviation(), 0.25f);
  EXPECT_EQ(copy->getAngularVelocityRange(), Vector2d(5.0f, 6.0f));
  EXPECT_EQ(copy->getObjectsCountRange(), Vector2d(3.0f, 3.0f));
  EXPECT_EQ(copy->getTemplate(), effect_->getTemplate());
  rig_.draw();
  EXPECT_TRUE(copy->isRunning());
  EXPECT_EQ(copy->getObjectCount(), 3u);
  EXPECT_EQ(effect_->getObjectCount(), 3u);
}

TEST_F(BoomboxTest, TableSettersChangeValuesOnlyAndTheTemplateRowResolves) {
  configure(2.0f, 2.0f, Vector2d(50.0f, 50.0f), 0.0f);
  rig_.draw();
  auto size = yvo::CPropertyDataVector2d::create(Vector2d(10.0f, 10.0f));
  // Setting a row through the table changes only the stored size: objects already spawned keep
  // their radius of 50, and the effect keeps running.
  yvo::IPropertyHolder::setPropertyByName(*effect_, "EllipseSize", size.get());
  EXPECT_EQ(effect_->getEllipseSize(), Vector2d(10.0f, 10.0f));
  EXPECT_EQ(effect_->getObject(0).radiusX, 50.0f);  // spawned objects keep theirs
  EXPECT_TRUE(effect_->isRunning());

  const yvo::PropertyTable& table = effect_->getPropertyTable();
  const uint32_t base = BaseNode::propertyTable().size();
  // Five rows follow the base node's rows in the listed order, and the template row reads back as
  // the template's name.
  ASSERT_EQ(table.size(), base + 5u);
  const char* rows[] = {"ObjTemplateID", "EllipseSize", "EllipseDeviation", "AngularVelocityRange",
                        "ObjectsCountRange"};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(table.find(rows[i]), static_cast<int32_t>(base + i));
  EXPECT_EQ(table.get(*effect_, table.find("ObjTemplateID"))->toString(), yvo::String("Heart"));

  rig_.addTemplate("Star");
  auto name = yvo::CPropertyDataString::create(yvo::String("Star"));
  // Setting the template row by name stops the effect, just as the setter does.
  yvo::IPropertyHolder::setPropertyByName(*effect_, "ObjTemplateID", name.get());
  EXPECT_EQ(effect_->getObjTemplateID(), nameId("Star"));
  EXPECT_FALSE(effect_->isRunning());
  // A value of another kind stores the zero.
  auto wrong = yvo::CPropertyDataInt::create(4);
  yvo::IPropertyHolder::setPropertyByName(*effect_, "ObjectsCountRange", wrong.get());
  EXPECT_EQ(effect_->getObjectsCountRange(), Vector2d(0.0f, 0.0f));
}

// Counts a node and all of its descendants recursively.
int32_t countNodes(const BaseNode* node) {
  int32_t count = 1;
  for (uint32_t i = 0; i < node->getChildCount(); ++i) count += countNodes(node->getChild(i));
  return count;
}

TEST_F(BoomboxTest, AnEffectInsideObjectsOfItsOwnTemplateStaysStopped) {
  // "Nest" holds an effect of "Nest"; "Ping" holds one of "Pong", which holds one of "Ping".
  struct Link {
    const char* name;
    const char* holds;
  };
  // In each template the inner effect is child 1. Template IDs are set only after all three
  // templates exist, so "Ping" and "Pong" can refer to each other.
  const Link links[] = {{"Nest", "Nest"}, {"Ping", "Pong"}, {"Pong", "Ping"}};
  for (const Link& link : links) {
    BaseNode* holder = rig_.addTemplate(link.name);
    auto* inner = new GBoomboxHeartsEffectNode(yvo::NodeCreationContext(), holder, nullptr);
    inner->setObjectsCountRange(Vector2d(3.0f, 3.0f));
    inner->release();
  }
  for (const Link& link : links) {
    BaseNode* holder = rig_.templates->findTemplate(nameId(link.name));
    static_cast<GBoomboxHeartsEffectNode*>(holder->getChild(1))
        ->setObjTemplateID(nameId(link.holds));
  }
  struct Case {
    const char* outer;
    int32_t nodes;  // every node under the effect once it has settled
  };
  // A heart: its node, its part and its inner effect; the "Ping" hearts hold "Pong" hearts.
  const Case cases[] = {{"Nest", 1 + 3 * 3}, {"Ping", 1 + 3 * (3 + 3 * 3)}};
  // For "Nest": the outer effect plus 3 hearts, each made of a node, a part and a stopped inner
  // effect, gives 1 + 3 x 3 = 10. For "Ping": each heart's inner "Pong" effect spawns 3 hearts
  // whose inner "Ping" effects stay stopped, giving 1 + 3 x (3 + 9) = 37.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outer);
    auto* outer = rig_.make<GBoomboxHeartsEffectNode>();
    outer->setObjTemplateID(nameId(c.outer));
    outer->setObjectsCountRange(Vector2d(3.0f, 3.0f));
    // Eight rounds of draw and tick give the nested effects at each level time to start before
    // counting.
    for (int frame = 0; frame < 8; ++frame) {
      rig_.draw();
      rig_.tick();
    }
    EXPECT_TRUE(outer->isRunning());
    EXPECT_EQ(countNodes(outer), c.nodes);
    // The outer effect is removed so the next case counts only its own tree.
    rig_.root->removeChild(outer);
  }
}

TEST_F(BoomboxTest, DestroyingARunningEffectLeavesTheSchedulerClean) {
  configure(3.0f, 3.0f);
  rig_.draw();
  ASSERT_TRUE(effect_->isRunning());
  yvo::RefPointer<BaseNode> heart = effect_->getObject(0).node;
  rig_.root->removeChild(effect_);
  EXPECT_EQ(heart->getParent(), effect_);  // the scheduler still holds the effect
  // The next tick lets the effect go: its children are released with it.
  rig_.tick();
  EXPECT_EQ(heart->getParent(), nullptr);
  // A reference count of 1 means only the test's pointer still holds the heart.
  EXPECT_EQ(heart->getRefCount(), 1);
  // A few more ticks run after the scheduler has dropped the effect.
  rig_.tick(3);
}

}  // namespace
}  // namespace plimova
