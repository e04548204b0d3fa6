/*
 * Checks the burst node, which draws its flight from ranges when it is first gathered for drawing.
 * On each tick it moves outward, is braked by a factor inside one time window, gains gravity
 * inside another and fades over its last milliseconds. The helper apply sets every range through a
 * property bag. Each time window is given in milliseconds before the end of life and stored as the
 * life minus the drawn value. Twins of the generator pin down the order of the draws, and the rig
 * ticks in steps of 30 ms unless a test passes another period.
 */
#include "game/widgets/GBurstGravityNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using yvo::BaseNode;
using yvo::KeyFrame;
using yvo::RefPointer;
using yvo::Vector2d;
using yvo::Vector3d;

// Ranges a test does not set keep Vector2d's default; the fade time defaults to 1000 and the life
// to 0.
struct Ranges {
  Vector2d accel1Start, accel1End, accel2Start, accel2End, angle, radius, velocity, accel1, accel2X,
      accel2Y;
  int32_t disappear = 1000;
  int32_t life = 0;
};

// Writes all twelve settings by property name into one bag, so a burst gets every value in a
// single setProperties call.
void apply(GBurstGravityNode* node, const Ranges& r) {
  yvo::CPropertyBag bag;
  bag.addVector2d("Accel1StartTimeRange", r.accel1Start);
  bag.addVector2d("Accel1EndTimeRange", r.accel1End);
  bag.addVector2d("Accel2StartTimeRange", r.accel2Start);
  bag.addVector2d("Accel2EndTimeRange", r.accel2End);
  bag.addVector2d("VelocityAngleRange", r.angle);
  bag.addVector2d("RadiusRange", r.radius);
  bag.addVector2d("VelocityRange", r.velocity);
  bag.addVector2d("Accel1Range", r.accel1);
  bag.addVector2d("Accel2XRange", r.accel2X);
  bag.addVector2d("Accel2YRange", r.accel2Y);
  bag.addInt("DisappearTime", r.disappear);
  bag.addInt("LifeTime", r.life);
  node->setProperties(bag);
}

// A key-frame action of frames with these lengths; the last one jumps to frame 0 when asked.
KeyFrame* animation(std::initializer_list<uint32_t> lengths, bool loops) {
  auto* action = new KeyFrame();
  for (uint32_t t : lengths) {
    KeyFrame::Frame frame;
    frame.t = t;
    action->appendFrame(frame);
  }
  if (loops) action->getFrame(action->getFrameCount() - 1).g = 0;
  return action;
}

class BurstTest : public ::testing::Test {
 protected:
  GBurstGravityNode* make(const Ranges& r) {
    auto* node = rig_.make<GBurstGravityNode>();
    apply(node, r);
    return node;
  }

  EffectRig rig_;
};

TEST_F(BurstTest, EqualRangeEndsGiveTheirValueWithoutDrawing) {
  Ranges r;
  r.accel1Start = Vector2d(100.0f, 100.0f);
  r.accel1End = Vector2d(400.0f, 400.0f);
  r.accel2Start = Vector2d(50.0f, 50.0f);
  r.accel2End = Vector2d(-20.0f, -20.0f);
  r.angle = Vector2d(90.0f, 90.0f);
  r.radius = Vector2d(10.0f, 10.0f);
  r.velocity = Vector2d(200.0f, 200.0f);
  r.accel1 = Vector2d(0.5f, 0.5f);
  r.accel2X = Vector2d(3.0f, 3.0f);
  r.accel2Y = Vector2d(-4.0f, -4.0f);
  r.life = 1000;
  GBurstGravityNode* node = make(r);
  yvo::CRandom twin = testing::twinOfRandom();
  rig_.draw();
  // With equal ends nothing is drawn, so both nextUInt and nextTwister still match the untouched
  // twin.
  EXPECT_EQ(testing::random().nextUInt(), twin.nextUInt());
  EXPECT_EQ(testing::random().nextTwister(), twin.nextTwister());
  // An angle of 90 degrees gives the direction (0, 1), and the start position is that direction
  // times the radius of 10.
  EXPECT_NEAR(node->getDirection().x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(node->getDirection().y, 1.0f);
  EXPECT_FLOAT_EQ(node->getBurstVelocity().y, 200.0f);
  EXPECT_EQ(node->getBrakeFactor(), 0.5f);
  EXPECT_EQ(node->getGravity(), Vector2d(3.0f, -4.0f));
  EXPECT_EQ(node->getRemainingMs(), 1000);
  // The windows count back from the 1000 ms life: 1000 - 100 = 900, 1000 - 400 = 600, 1000 - 50 =
  // 950 and 1000 - (-20) = 1020.
  EXPECT_EQ(node->getPhase1StartMs(), 900);
  EXPECT_EQ(node->getPhase1EndMs(), 600);
  EXPECT_EQ(node->getPhase2StartMs(), 950);
  EXPECT_EQ(node->getPhase2EndMs(), 1020);
  EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(node->getPosition().y, 10.0f);
  EXPECT_EQ(node->getPosition().z, 0.0f);
}

TEST_F(BurstTest, StartDrawsInOrder) {
  Ranges r;
  r.accel1Start = Vector2d(100.0f, 200.0f);
  r.accel1End = Vector2d(300.0f, 400.9f);
  r.accel2Start = Vector2d(10.0f, 20.0f);
  r.accel2End = Vector2d(30.0f, 40.0f);
  r.angle = Vector2d(0.0f, 360.0f);
  r.radius = Vector2d(5.0f, 15.0f);
  r.velocity = Vector2d(50.0f, 150.0f);
  r.accel1 = Vector2d(0.8f, 0.9f);
  r.accel2X = Vector2d(-1.0f, 1.0f);
  r.accel2Y = Vector2d(90.0f, 110.0f);
  r.life = 2000;
  GBurstGravityNode* node = make(r);
  // The twin's draws follow the order used at start: angle, speed, brake, gravity x then y, the
  // four windows, and the radius last.
  yvo::CRandom twin = testing::twinOfRandom();
  const float angle = twin.nextFloatRange(0.0f, 360.0f) * 3.1415927f / 180.0f;
  const Vector2d direction(std::cos(angle), std::sin(angle));
  const float speed = twin.nextFloatRange(50.0f, 150.0f);
  const float brake = twin.nextFloatRange(0.8f, 0.9f);
  const float gx = twin.nextFloatRange(-1.0f, 1.0f);
  const float gy = twin.nextFloatRange(90.0f, 110.0f);
  const int32_t p1s = 2000 - twin.nextIntRange(100, 200);
  // The end 400.9 is cut to 400 before the integer draw.
  const int32_t p1e = 2000 - twin.nextIntRange(300, 400);
  const int32_t p2s = 2000 - twin.nextIntRange(10, 20);
  const int32_t p2e = 2000 - twin.nextIntRange(30, 40);
  const float radius = twin.nextFloatRange(5.0f, 15.0f);
  rig_.draw();
  EXPECT_EQ(node->getDirection(), direction);
  EXPECT_EQ(node->getBurstVelocity(), Vector2d(direction.x * speed, direction.y * speed));
  EXPECT_EQ(node->getBrakeFactor(), brake);
  EXPECT_EQ(node->getGravity(), Vector2d(gx, gy));
  EXPECT_EQ(node->getPhase1StartMs(), p1s);
  EXPECT_EQ(node->getPhase1EndMs(), p1e);
  EXPECT_EQ(node->getPhase2StartMs(), p2s);
  EXPECT_EQ(node->getPhase2EndMs(), p2e);
  EXPECT_EQ(node->getPosition(), Vector3d(direction.x * radius, direction.y * radius, 0.0f));
  // A reversed time range gives its minimum and draws nothing.
  twin = testing::twinOfRandom();
  EXPECT_EQ(GBurstGravityNode::drawTime(Vector2d(300.0f, 100.0f)), 300);
  EXPECT_EQ(testing::random().nextUInt(), twin.nextUInt());
}

TEST_F(BurstTest, BrakingAppliesStrictlyInsideItsWindowOncePerTick) {
  Ranges r;
  r.accel1Start = Vector2d(100.0f, 100.0f);
  r.accel1End = Vector2d(400.0f, 400.0f);
  r.velocity = Vector2d(100.0f, 100.0f);
  r.accel1 = Vector2d(0.5f, 0.5f);
  r.life = 1000;
  // A fade time of 0 turns fading off, so only braking changes the velocity.
  r.disappear = 0;
  GBurstGravityNode* node = make(r);
  rig_.draw();
  float expected = 100.0f;
  float x = 0.0f;
  // The window runs from 900 down to 600 ms remaining, so braking applies only while elapsed time
  // is strictly between 100 and 400; the ticks that end exactly at 100 and 400 do not brake.
  for (uint32_t elapsed = 50; elapsed <= 500; elapsed += 50) {
    SCOPED_TRACE(elapsed);
    rig_.tick(1, 50);
    if (elapsed > 100 && elapsed < 400) expected *= 0.5f;
    // Each step moves by the velocity after that tick's braking, times 0.05 s.
    x += expected * 0.05f;
    EXPECT_EQ(node->getBurstVelocity().x, expected);
    EXPECT_NEAR(node->getPosition().x, x, 1e-4f);
  }
  EXPECT_EQ(expected, 100.0f / 32.0f);  // 150, 200, 250, 300 and 350 ms
}

TEST_F(BurstTest, FactorsOfOneAndZeroAndTheGravityPhase) {
  struct Case {
    float factor;
    float after;  // velocity x once the braking window has passed
  };
  // A factor of 1 keeps the velocity at 100, and 0 stops it on the first braking tick. After ten
  // 30 ms ticks the window has passed, and one more tick moves by velocity x 0.03.
  const Case cases[] = {{1.0f, 100.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    Ranges r;
    r.accel1Start = Vector2d(0.0f, 0.0f);
    r.accel1End = Vector2d(100.0f, 100.0f);
    r.velocity = Vector2d(100.0f, 100.0f);
    r.accel1 = Vector2d(c.factor, c.factor);
    r.life = 1000;
    GBurstGravityNode* node = make(r);
    rig_.draw();
    rig_.tick(10);
    EXPECT_EQ(node->getBurstVelocity().x, c.after);
    const float x = node->getPosition().x;
    rig_.tick();
    EXPECT_NEAR(node->getPosition().x - x, c.after * 0.03f, 1e-4f);
  }

  // Gravity of 1000 in y applies for 0..90 ms. One 30 ms tick adds 30 to the velocity and moves 30
  // x 0.03 = 0.9, so the velocity changes before the move.
  Ranges g;
  g.accel2Start = Vector2d(0.0f, 0.0f);
  g.accel2End = Vector2d(90.0f, 90.0f);
  g.accel2Y = Vector2d(1000.0f, 1000.0f);
  g.life = 1000;
  GBurstGravityNode* node = make(g);
  rig_.draw();
  rig_.tick();
  EXPECT_FLOAT_EQ(node->getBurstVelocity().y, 30.0f);
  EXPECT_FLOAT_EQ(node->getPosition().y, 0.9f);
  rig_.tick(2);  // 60 ms in; 90 is outside
  EXPECT_FLOAT_EQ(node->getBurstVelocity().y, 60.0f);
  rig_.tick(3);
  EXPECT_FLOAT_EQ(node->getBurstVelocity().y, 60.0f);
}

TEST_F(BurstTest, FadeOverTheLastMilliseconds) {
  struct Case {
    int32_t disappear;
    int32_t life;
    uint32_t ticks;
    uint32_t alpha;
  };
  const Case cases[] = {
      {600, 600, 1, 242},   // 570 x 255 / 600 = 242.25: fades from the first tick
      {2000, 600, 1, 73},   // 570 x 255 / 2000 = 72.7
      {0, 600, 19, 255},    // never fades
      {300, 900, 25, 128},  // 150 of 300 left: 127.5 rounds up
      {300, 900, 10, 255},  // not fading yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.disappear << "/" << c.life);
    Ranges r;
    r.disappear = c.disappear;
    r.life = c.life;
    GBurstGravityNode* node = make(r);
    // Only the alpha may change; the colour bits must survive the fade.
    node->setTintColor(yvo::Color(0xFFABCDEFu));
    rig_.draw();
    rig_.tick(c.ticks);
    // Once the remaining time drops below the fade time, alpha is 255 x remaining / fade time,
    // rounded. With a fade time longer than the life, fading begins on the first tick.
    EXPECT_EQ(node->getTintColor().getAlpha(), c.alpha);
    EXPECT_EQ(node->getTintColor().color & 0xFFFFFFu, 0xABCDEFu);
    // Removing the node keeps it from ticking during later cases.
    rig_.root->removeChild(node);
  }
}

TEST_F(BurstTest, AtItsEndAPlainBurstHidesAndStartsAgainWhenNextDrawn) {
  Ranges r;
  r.velocity = Vector2d(100.0f, 100.0f);
  r.life = 90;
  r.disappear = 1000;
  GBurstGravityNode* node = make(r);
  rig_.draw();
  rig_.tick(2);
  EXPECT_LT(node->getTintColor().getAlpha(), 255u);
  EXPECT_GT(node->getPosition().x, 0.0f);
  // The third tick passes 90 ms. The node hides, returns to the origin with full alpha and leaves
  // the scheduler, but it stays in the tree.
  rig_.tick();
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vector3d(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(node->getTintColor().getAlpha(), 255u);
  EXPECT_EQ(node->getScheduler(), nullptr);
  EXPECT_EQ(node->getParent(), rig_.root.get());
  // Hidden, it still starts a new burst at the next gathering.
  rig_.draw();
  EXPECT_NE(node->getScheduler(), nullptr);
  // The new burst has the whole life again but stays hidden.
  EXPECT_EQ(node->getRemainingMs(), 90);
  EXPECT_FALSE(node->isVisible());

  // With no life, the first tick ends it.
  Ranges none;
  GBurstGravityNode* brief = make(none);
  rig_.draw();
  rig_.tick();
  EXPECT_FALSE(brief->isVisible());
}

TEST_F(BurstTest, AGhostBurstLeavesTheTreeAtItsEnd) {
  BaseNode* holder = rig_.make<BaseNode>();
  auto* node = rig_.make<GBurstGravityNode>(holder);
  node->setGhost(true);
  node->setLifeTime(60);
  RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(node);
  rig_.draw();
  // With a 60 ms life the node is still attached after one tick. The second tick ends it, and as a
  // ghost it leaves its parent instead of hiding.
  rig_.tick();
  EXPECT_EQ(node->getParent(), holder);
  rig_.tick();
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_TRUE(node->isVisible());
  // Only the test's pointer still holds the node.
  EXPECT_EQ(watch->getRefCount(), 1);
}

TEST_F(BurstTest, TheFirstChildsAnimationsStartAtRandomPointsAndSlowDownWithAge) {
  Ranges r;
  r.life = 1500;
  GBurstGravityNode* node = make(r);
  auto* child = new BaseNode(yvo::NodeCreationContext(), node, nullptr);
  auto* state = new yvo::NodeState(nameId("Spin"));
  KeyFrame* looping = animation({0, 500, 500}, true);  // length 1000: seeks below 900
  KeyFrame* plain = animation({0, 2000}, false);       // seeks below 700
  KeyFrame* single = animation({0}, true);             // one frame: seeks below 700
  state->addAction(looping);
  state->addAction(plain);
  state->addAction(single);
  looping->release();
  plain->release();
  single->release();
  child->addState(state);
  state->release();
  child->startState(nameId("Spin"));
  child->release();
  auto* second = new BaseNode(yvo::NodeCreationContext(), node, nullptr);
  // Only the first child's current state supplies animations, so this timed state is ignored.
  yvo::testing::giveTimedState(second, nameId("Spin"), 5000);
  second->startState(nameId("Spin"));
  second->release();

  yvo::CRandom twin = testing::twinOfRandom();
  // One nextTwister is drawn per action, in action order, and taken modulo that action's limit.
  const uint32_t seekLooping = twin.nextTwister() % 900u;
  const uint32_t seekPlain = twin.nextTwister() % 700u;
  const uint32_t seekSingle = twin.nextTwister() % 700u;
  rig_.draw();
  ASSERT_EQ(node->getAnimationCount(), 3u);  // the second child's actions are not taken
  EXPECT_EQ(node->getAnimation(0), looping);
  EXPECT_FLOAT_EQ(looping->getPosition(), static_cast<float>(seekLooping));
  EXPECT_FLOAT_EQ(plain->getPosition(), static_cast<float>(seekPlain));
  EXPECT_FLOAT_EQ(single->getPosition(), static_cast<float>(seekSingle));

  struct Step {
    uint32_t ticks;
    uint32_t period;
    float speed;
  };
  const Step steps[] = {
      {1, 30, 4.9f},   // 1470 x 5 / 1500: five times at the start
      {39, 30, 1.0f},  // a fifth of the life left: normal speed
      {7, 40, 0.1f},   // 20 ms left would be 0.067: never slower than 0.1
  };
  // Speed is 5 x remaining / life, never below 0.1. After the first tick 1470 ms remain; 39 more
  // ticks of 30 leave 300, a fifth of 1500, which gives 1.0; 7 ticks of 40 then leave 20.
  for (const Step& s : steps) {
    rig_.tick(s.ticks, s.period);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(node->getAnimation(i)->getSpeed(), s.speed);
  }
  EXPECT_EQ(node->getRemainingMs(), 20);
}

TEST_F(BurstTest, NoChildOrNoCurrentStateCollectsNothingAndTheFlightIsTheSame) {
  Ranges r;
  r.life = 300;
  r.velocity = Vector2d(100.0f, 100.0f);
  GBurstGravityNode* bare = make(r);
  // This burst's only child has no state. Neither burst collects animations, and both move the
  // same 100 x 0.03 = 3 in x on one tick.
  auto* idle = new BaseNode(yvo::NodeCreationContext(), make(r), nullptr);
  idle->release();
  rig_.draw();
  EXPECT_EQ(bare->getAnimationCount(), 0u);
  EXPECT_EQ(static_cast<GBurstGravityNode*>(idle->getParent())->getAnimationCount(), 0u);
  rig_.tick();
  EXPECT_FLOAT_EQ(bare->getPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(idle->getParent()->getPosition().x, 3.0f);
}

}  // namespace
}  // namespace plimova
