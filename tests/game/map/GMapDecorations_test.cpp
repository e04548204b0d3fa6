/*
 * Checks the time-driven behaviour of three map decorations (a swaying, fading balloon, a row of
 * hopping children and a drifting, fading wave) by building each one in an effect rig and stepping
 * it. `rig.make` adds a node under the rig's root, `rig.draw` comes before ticking, and `rig.tick`
 * advances the scene by a count of updates. The expected numbers show that an update with no
 * second argument is 30 ms long, while `tick(n, 15)` uses 15 ms steps. Property tests check that
 * only values away from their defaults reach the property bag, and that they read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "game/map/GBaloonNode.h"
#include "game/map/GJumpingRowNode.h"
#include "game/map/GWaveNode.h"
#include "tests/game/map/MapPathTestRig.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using yvo::Vector2d;

// The defaults 0 and 1000 are the node's own defaults: a balloon built this way writes no
// properties (see the last balloon test).
GBaloonNode* balloonIn(EffectRig& rig, int32_t life, int32_t disappear = 1000) {
  auto* balloon = rig.make<GBaloonNode>();
  balloon->lifeTime = life;
  balloon->disappearTime = disappear;
  return balloon;
}

TEST(Baloon, FadesOverItsLastSecondAndLeaves) {
  EffectRig rig;
  GBaloonNode* balloon = balloonIn(rig, 5000);
  rig.draw();
  // With 30 ms updates, 133 ticks use 3990 ms of the 5000 ms life, which leaves the 1010 asserted
  // below. That is still outside the 1000 ms fade, so alpha is still 255.
  rig.tick(133);  // 990 ms left
  EXPECT_EQ(balloon->getLifeLeft(), 1010);
  EXPECT_EQ(balloon->getTintColor().getAlpha(), 255u);
  rig.tick(17);
  // 17 more ticks use 510 ms, leaving 500 of the 1000 ms fade. Alpha is 255 × 500 / 1000 = 127.5,
  // which the node rounds to 128, and the colour channels stay white.
  EXPECT_EQ(balloon->getLifeLeft(), 500);
  EXPECT_EQ(balloon->getTintColor().getAlpha(), 128u);
  EXPECT_EQ(balloon->getTintColor().color & 0xFFFFFFu, 0xFFFFFFu);
  // The extra reference keeps the balloon alive after it detaches itself, so it can still be
  // inspected once it has left the root.
  yvo::RefPointer<GBaloonNode> held = yvo::RefPointer<GBaloonNode>::retain(balloon);
  rig.tick(16);
  EXPECT_EQ(balloon->getLifeLeft(), 20);
  EXPECT_TRUE(testing::isListedChild(rig.root.get(), balloon));
  // 20 ms left minus a 30 ms update goes below zero, so the balloon removes itself and leaves its
  // scheduler.
  rig.tick();
  EXPECT_FALSE(testing::isListedChild(rig.root.get(), balloon));
  EXPECT_EQ(balloon->getScheduler(), nullptr);
}

TEST(Baloon, ALifeOfZeroLeavesAtTheFirstUpdate) {
  EffectRig rig;
  balloonIn(rig, 0);
  rig.draw();
  rig.tick();
  EXPECT_EQ(rig.root->getChildCount(), 0u);
}

// Fixed ranges make the drawn sway speed exactly 20 and the width exactly 30. At 20 units/s a 30
// ms update moves 0.6 units, so the bound of 30.7 allows one step of overshoot past the width.
TEST(Baloon, SwaysBackAtItsWidth) {
  EffectRig rig;
  GBaloonNode* balloon = balloonIn(rig, 100000);
  balloon->xVelocityRange = Vector2d(20.0f, 20.0f);
  balloon->widthRange = Vector2d(30.0f, 30.0f);
  rig.draw();
  EXPECT_EQ(std::fabs(balloon->getXVelocity()), 20.0f);
  EXPECT_EQ(balloon->getSwayWidth(), 30.0f);
  int32_t turns = 0;
  for (int i = 0; i < 300; ++i) {
    const float away = std::fabs(balloon->getPosition().x - balloon->getStartPosition().x);
    const float before = balloon->getXVelocity();
    rig.tick();
    // A change of velocity marks a turn, and it may only happen once the balloon was already at
    // least the width away from its start. 300 updates cover 180 units, far more than the 30 and
    // then 60 units between turns, so at least two turns must occur.
    if (balloon->getXVelocity() != before) {
      ++turns;
      EXPECT_GE(away, 30.0f);
    } else {
      EXPECT_LT(away, 30.0f);
    }
    EXPECT_LT(std::fabs(balloon->getPosition().x - balloon->getStartPosition().x), 30.7f);
  }
  EXPECT_GE(turns, 2);
}

TEST(Baloon, TheSwayStartsEitherWayByTheDraw) {
  EffectRig rig;
  GBaloonNode* balloon = balloonIn(rig, 1000);
  balloon->xVelocityRange = Vector2d(20.0f, 20.0f);
  // The twin copies the generator before the draw and then replays the node's draws: one range
  // draw first, then the low bit of an unsigned draw picks the sign.
  yvo::CRandom twin = testing::twinOfRandom();
  rig.draw();
  twin.nextIntRange(0, 0);
  const float sign = (twin.nextUInt() & 1u) ? 1.0f : -1.0f;
  EXPECT_EQ(balloon->getXVelocity(), 20.0f * sign);
}

TEST(Baloon, AcceleratesDuringTheDrawnTimeOnly) {
  EffectRig rig;
  GBaloonNode* balloon = balloonIn(rig, 5000);
  balloon->yAccelRange = Vector2d(100.0f, 100.0f);
  balloon->yAccelTimeRange = Vector2d(500.0f, 500.0f);
  rig.draw();
  // The acceleration ends when the remaining life reaches 5000 − 500 = 4500 ms.
  EXPECT_EQ(balloon->getAccelEndLife(), 4500);
  // 16 updates use 480 ms, all of it while accelerating: 100 × 0.48 = 48. The update that crosses
  // 4500 ms left adds nothing, so the velocity stays at 48 after five more.
  rig.tick(16);  // 480 ms
  EXPECT_NEAR(balloon->getYVelocity(), 48.0f, 1e-3f);
  rig.tick(5);
  EXPECT_NEAR(balloon->getYVelocity(), 48.0f, 1e-3f);
}

TEST(Baloon, DepthFollowsTheRemainingLife) {
  EffectRig rig;
  GBaloonNode* longer = balloonIn(rig, 5000);
  GBaloonNode* shorter = balloonIn(rig, 4000);
  rig.draw();
  rig.tick(3);
  // After 3 updates the lives left are 4910 and 3910 ms. Depth follows remaining life at 0.01 per
  // ms, so the z values differ by 1000 × 0.01 = 10.
  EXPECT_NEAR(longer->getPosition().z - shorter->getPosition().z, 1000.0f * 0.01f, 1e-3f);
}

TEST(Baloon, PropertiesAreWrittenOnlyAwayFromTheirDefaults) {
  EffectRig rig;
  GBaloonNode* balloon = balloonIn(rig, 0);
  EXPECT_TRUE(testing::ownBagNames(*balloon).empty());
  balloon->scaleRange = Vector2d(1.0f, 2.0f);
  balloon->disappearTime = 0;
  balloon->lifeTime = 300;
  // The expected names come out in this order, although the fields were set in a different one.
  EXPECT_EQ(testing::ownBagNames(*balloon),
            (std::vector<std::string>{"ScaleRange", "DisappearTime", "LifeTime"}));
  yvo::CPropertyBag bag;
  balloon->getProperties(bag);
  GBaloonNode* read = balloonIn(rig, 0);
  read->setProperties(bag);
  EXPECT_EQ(read->scaleRange.y, 2.0f);
  EXPECT_EQ(read->disappearTime, 0);
  EXPECT_EQ(read->lifeTime, 300);
}

class JumpingRowTest : public ::testing::Test {
 protected:
  // Each bare child is attached to the row by its constructor, so releasing the creation reference
  // leaves the row as the only holder.
  GJumpingRowNode* rowOf(int32_t children) {
    auto* row = rig_.make<GJumpingRowNode>();
    for (int32_t i = 0; i < children; ++i) {
      auto* child = new yvo::BaseNode(yvo::NodeCreationContext(), row, nullptr);
      child->release();
    }
    return row;
  }

  EffectRig rig_;
};

// With the default ranges, each child's wait is drawn in (1000, 5000] ms and its action timer in
// [10000, 20000] ms, and no child starts mid-jump.
TEST_F(JumpingRowTest, RestsBetweenTheRangesEnds) {
  GJumpingRowNode* row = rowOf(40);
  row->OnLoaded();
  ASSERT_EQ(row->getJumpers().size(), 40u);
  for (uint32_t i = 0; i < 40; ++i) {
    EXPECT_GT(row->getJumpers()[i].waitTimer, 1000);
    EXPECT_LE(row->getJumpers()[i].waitTimer, 5000);
    EXPECT_GE(row->getJumpers()[i].actionTimer, 10000);
    EXPECT_LE(row->getJumpers()[i].actionTimer, 20000);
    EXPECT_EQ(row->getJumpers()[i].accel, 0.0f);
  }
}

TEST_F(JumpingRowTest, AJumperBelowTheLineLandsOnTheFirstTick) {
  GJumpingRowNode* row = rowOf(1);
  row->jumpTimeRange = Vector2d(30.0f, 30.0f);
  row->velocityYRange = Vector2d(-100.0f, -100.0f);
  row->OnLoaded();
  yvo::BaseNode* jumper = row->getChild(0);
  // y = 20 puts the jumper below the line y = 0; negative y is upwards, as the negative jump
  // velocity shows.
  jumper->setPosition(yvo::Vector3d(7.0f, 20.0f, 3.0f));
  rig_.draw();
  // The 30 ms wait runs out on the first 30 ms update, so the jump starts with the drawn velocity
  // and the default acceleration of 10.
  rig_.tick();
  EXPECT_EQ(row->getJumpers()[0].accel, 10.0f);
  EXPECT_EQ(row->getJumpers()[0].velocity, -100.0f);
  // On the next update the jumper is still below the line. It is snapped to y = 0 with x and z
  // kept, its acceleration is cleared and a new 30 ms wait is drawn.
  rig_.tick();
  EXPECT_EQ(jumper->getPosition().y, 0.0f);
  EXPECT_EQ(jumper->getPosition().x, 7.0f);
  EXPECT_EQ(jumper->getPosition().z, 3.0f);
  EXPECT_EQ(row->getJumpers()[0].accel, 0.0f);
  EXPECT_EQ(row->getJumpers()[0].waitTimer, 30);
}

TEST_F(JumpingRowTest, AHopRisesAndComesBackToTheLine) {
  GJumpingRowNode* row = rowOf(1);
  row->jumpTimeRange = Vector2d(30.0f, 30.0f);
  row->velocityYRange = Vector2d(-100.0f, -100.0f);
  row->accelYRange = Vector2d(1000.0f, 1000.0f);
  row->OnLoaded();
  rig_.draw();
  rig_.tick(2);
  EXPECT_LT(row->getChild(0)->getPosition().y, 0.0f);
  int32_t ticks = 0;
  // Starting upward at 100 units/s against 1000 units/s², the hop returns after about 0.2 s, which
  // is roughly 7 updates. The loop is capped at 100 updates so that a hop that never lands fails
  // instead of hanging.
  while (row->getJumpers()[0].accel != 0.0f && ticks < 100) {
    rig_.tick();
    ++ticks;
  }
  EXPECT_LT(ticks, 10);
  EXPECT_EQ(row->getChild(0)->getPosition().y, 0.0f);
}

TEST_F(JumpingRowTest, ChildrenPlayActionNowAndThen) {
  GJumpingRowNode* row = rowOf(1);
  row->actionTimeRange = Vector2d(60.0f, 60.0f);
  testing::StateLog part(row->getChild(0), "Part", {"Action"});
  row->OnLoaded();
  rig_.draw();
  // The 60 ms action timer needs two 30 ms updates. After the first nothing has started; after the
  // second the child's "Action" state starts and a new 60 ms timer is drawn.
  rig_.tick();
  EXPECT_TRUE(part.started().empty());
  rig_.tick();
  EXPECT_EQ(part.started(), (std::vector<std::string>{"Action"}));
  EXPECT_EQ(row->getJumpers()[0].actionTimer, 60);
}

TEST_F(JumpingRowTest, ACopyMakesItsOwnRow) {
  GJumpingRowNode* row = rowOf(3);
  row->jumpTimeRange = Vector2d(100.0f, 100.0f);
  row->OnLoaded();
  // The clone builds jumpers for its own children, and each one has a wait drawn from the copied
  // range.
  auto* copy = yvo::kind_cast<GJumpingRowNode>(row->clone(rig_.root.get(), nullptr));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->getJumpers().size(), 3u);
  EXPECT_EQ(copy->getJumpers()[0].node->getParent(), copy);
  EXPECT_EQ(copy->getJumpers()[0].waitTimer, 100);
  EXPECT_EQ(testing::ownBagNames(*copy), (std::vector<std::string>{"JumpTimeRange"}));
}

class WaveTest : public ::testing::Test {
 protected:
  // The state log is created before `OnLoaded`, so it records the "Normal" state that loading
  // starts. The fixture owns the log and deletes it in its destructor.
  GWaveNode* wave(int32_t life) {
    auto* node = rig_.make<GWaveNode>();
    node->lifeTime = life;
    wave_ = new testing::StateLog(node, "Wave", {"Normal"});
    node->OnLoaded();
    return node;
  }
  ~WaveTest() override { delete wave_; }

  EffectRig rig_;
  testing::StateLog* wave_ = nullptr;
};

TEST_F(WaveTest, FadesInHoldsFadesOutAndLeaves) {
  GWaveNode* node = wave(4000);
  rig_.draw();
  EXPECT_EQ(wave_->started(), (std::vector<std::string>{"Normal"}));
  // The wave starts fully transparent white.
  EXPECT_EQ(node->getTintColor().color, 0x00FFFFFFu);
  uint32_t alpha = 0;
  // 86 steps of 15 ms reach 1290 ms. Alpha must never fall while fading in, and it ends just short
  // of opaque (250 to 254).
  for (int i = 0; i < 86; ++i) {  // to 1290 ms
    rig_.tick(1, 15);
    EXPECT_GE(node->getTintColor().getAlpha(), alpha);
    alpha = node->getTintColor().getAlpha();
  }
  EXPECT_GE(alpha, 250u);
  EXPECT_LT(alpha, 255u);
  // 94 more steps reach 2700 ms. Alpha holds at its faded-in value throughout this stretch.
  rig_.tick(94, 15);  // to 2700 ms
  EXPECT_EQ(node->getTintColor().getAlpha(), alpha);
  EXPECT_EQ(node->getTintColor().color & 0xFFFFFFu, 0xFFFFFFu);
  yvo::RefPointer<GWaveNode> held = yvo::RefPointer<GWaveNode>::retain(node);
  // A further 86 steps reach 3990 ms of the 4000 ms life. Alpha never rises here and ends below 5;
  // the next step passes the life, and the wave detaches.
  for (int i = 0; i < 86; ++i) {  // to 3990 ms
    rig_.tick(1, 15);
    EXPECT_LE(node->getTintColor().getAlpha(), alpha);
    alpha = node->getTintColor().getAlpha();
  }
  EXPECT_LT(alpha, 5u);
  EXPECT_TRUE(testing::isListedChild(rig_.root.get(), node));
  rig_.tick(1, 15);
  EXPECT_FALSE(testing::isListedChild(rig_.root.get(), node));
  EXPECT_EQ(node->getScheduler(), nullptr);
}

TEST_F(WaveTest, DriftsAtItsVelocityWhateverThePeriod) {
  GWaveNode* node = wave(-1);
  node->velocity = yvo::Vector3d(10.0f, 0.0f, 0.0f);
  rig_.draw();
  // 200 steps of 15 ms are 3 s, so a velocity of 10 moves the wave 30 units, the same distance a
  // 30 ms step would give over the same time.
  rig_.tick(200, 15);
  EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);
  EXPECT_EQ(node->getPosition().y, 0.0f);
  // Without a life it stays transparent and never leaves.
  EXPECT_EQ(node->getTintColor().getAlpha(), 0u);
  EXPECT_TRUE(testing::isListedChild(rig_.root.get(), node));
}

TEST_F(WaveTest, VelocityIsWrittenOnlyWhenItMoves) {
  GWaveNode* node = wave(-1);
  EXPECT_TRUE(testing::ownBagNames(*node).empty());
  // Even a tiny non-zero component counts as moving. A life of 0 differs from the default of −1,
  // so both properties are written.
  node->velocity = yvo::Vector3d(0.0f, 0.0f, 0.00001f);
  node->lifeTime = 0;
  EXPECT_EQ(testing::ownBagNames(*node), (std::vector<std::string>{"Velocity", "LifeTime"}));
}

}  // namespace
}  // namespace plimova
