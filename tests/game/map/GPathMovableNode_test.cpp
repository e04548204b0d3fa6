/*
 * Tests GPathMovableNode's walk along a path. start() takes the path, the id of an end state, a
 * reverse flag and a wrap flag, and it starts "Start" and the first direction on the "Body" child.
 * advance(ms) moves at speed units per second (100 by default) across as many segments as the time
 * covers, starting the direction state of each segment and scaling by the points' s values.
 * Reaching the end starts "Stop" and sends the parent a CEventNodeChildStateFinished carrying the
 * end id. The path is let go only on the next advance. Points with d1/d2 spread draw a random side
 * offset when the walker heads for them.
 */
#include "game/map/GPathMovableNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/CRandom.h"
#include "engine/scene/CEventNode.h"
#include "tests/game/map/MapPathTestRig.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using testing::pathThrough;
using testing::StateLog;
using yvo::Vector2d;

// Direction states plus "Start" and "Stop", all that this walker's body may start.
std::vector<std::string> walkStates() {
  std::vector<std::string> states = testing::directionStates();
  states.push_back("Start");
  states.push_back("Stop");
  return states;
}

class PathMovableTest : public ::testing::Test {
 protected:
  // The pre-handler records events that reach the root, the walker's parent. The destructor body
  // runs before the members are destroyed, so the recorder is removed from the root while both
  // still exist.
  PathMovableTest() : walker_(rig_.make<GPathMovableNode>()), log_(walker_, "Body", walkStates()) {
    rig_.root->addPreHandler(&parentEvents_);
  }
  ~PathMovableTest() override { rig_.root->removePreHandler(&parentEvents_); }

  std::vector<yvo::testing::EventRecorder::Seen> endEvents() const {
    return parentEvents_.of(yvo::CEventNodeChildStateFinished::kTypeId);
  }

  EffectRig rig_;
  GPathMovableNode* walker_;
  StateLog log_;
  yvo::testing::EventRecorder parentEvents_;
};

TEST_F(PathMovableTest, ATwoPointWalkEndsOnItsLastPointAndTellsTheParent) {
  auto path = pathThrough({{0.0f, 0.0f}, {100.0f, 0.0f}});
  // The last point's s of 2 makes the scale grow from 1 to 2 along the segment: halfway it is 1.5.
  path->points[1].s = 2.0f;
  // The end event carries this id; the other tests pass -1.
  walker_->start(path.get(), nameId("Arrived"), false, false);
  EXPECT_EQ(log_.started(), (std::vector<std::string>{"Start", "Right"}));
  EXPECT_EQ(walker_->getPosition().x, 0.0f);
  EXPECT_EQ(walker_->getScale().x, 1.0f);
  EXPECT_EQ(walker_->getDirectionState(), nameId("Right"));

  // 500 ms at the default 100 units per second covers 50 units.
  walker_->advance(500);
  EXPECT_FLOAT_EQ(walker_->getPosition().x, 50.0f);
  EXPECT_FLOAT_EQ(walker_->getScale().x, 1.5f);
  EXPECT_TRUE(endEvents().empty());

  log_.clear();
  walker_->advance(600);
  EXPECT_EQ(walker_->getPosition().x, 100.0f);
  EXPECT_EQ(walker_->getPosition().z, 0.0f);
  EXPECT_EQ(walker_->getScale().x, 2.0f);
  EXPECT_EQ(log_.started(), (std::vector<std::string>{"Stop"}));
  ASSERT_EQ(endEvents().size(), 1u);
  EXPECT_EQ(endEvents()[0].stateId, nameId("Arrived"));
  // The path is released only by the next step.
  EXPECT_EQ(walker_->getPath(), path.get());
  // Two references: the test's pointer and the walker's.
  EXPECT_EQ(path->getRefCount(), 2);

  log_.clear();
  // This step lets the path go and starts "Stop" again, but sends no second end event.
  walker_->advance(30);
  EXPECT_EQ(walker_->getPath(), nullptr);
  EXPECT_EQ(path->getRefCount(), 1);
  EXPECT_EQ(log_.started(), (std::vector<std::string>{"Stop"}));
  EXPECT_EQ(endEvents().size(), 1u);
}

TEST_F(PathMovableTest, OneAdvanceCrossesSeveralSegmentsSettingEachDirection) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}});
  walker_->start(path.get(), -1, false, false);
  log_.clear();
  // 25 units: 10 right, 10 down, then 5 left to (5, 10), heading for point 3. "Right" was already
  // logged before the clear. z follows y.
  walker_->advance(250);
  EXPECT_EQ(log_.started(), (std::vector<std::string>{"Down", "Left"}));
  EXPECT_FLOAT_EQ(walker_->getPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(walker_->getPosition().y, 10.0f);
  EXPECT_FLOAT_EQ(walker_->getPosition().z, 10.0f);
  EXPECT_EQ(walker_->getTargetIndex(), 3);
  EXPECT_FLOAT_EQ(walker_->getTravelled(), 5.0f);
}

TEST_F(PathMovableTest, ReverseWalksFromTheLastPoint) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}});
  // Reversed, the walk starts on (10, 10) heading up to (10, 0). 15 units then end 5 units left of
  // it, at (5, 0).
  walker_->start(path.get(), -1, true, false);
  EXPECT_EQ(log_.started(), (std::vector<std::string>{"Start", "Up"}));
  EXPECT_EQ(walker_->getPosition().y, 10.0f);
  walker_->advance(150);
  EXPECT_FLOAT_EQ(walker_->getPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(walker_->getPosition().y, 0.0f);
}

TEST_F(PathMovableTest, AZeroLengthSegmentIsCrossedAtOnce) {
  auto path = pathThrough({{0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 0.0f}});
  walker_->start(path.get(), -1, false, false);
  // Even a zero-millisecond advance crosses the zero-length first segment, and the walker stays at
  // the origin.
  walker_->advance(0);
  EXPECT_EQ(walker_->getTargetIndex(), 2);
  EXPECT_EQ(walker_->getPosition().x, 0.0f);
  walker_->advance(50);
  EXPECT_FLOAT_EQ(walker_->getPosition().x, 5.0f);
}

TEST_F(PathMovableTest, PathsOfFewerThanTwoPointsAreRefused) {
  // A single point and a null path both leave the walker idle. advance() and stop() then start
  // nothing, and the refused path keeps its one reference.
  auto single = pathThrough({{4.0f, 4.0f}});
  walker_->start(single.get(), -1, false, false);
  walker_->start(nullptr, -1, false, false);
  EXPECT_EQ(walker_->getPath(), nullptr);
  EXPECT_TRUE(log_.started().empty());
  walker_->advance(100);
  walker_->stop();
  EXPECT_TRUE(log_.started().empty());
  EXPECT_EQ(single->getRefCount(), 1);
}

TEST_F(PathMovableTest, WrapGoesOnPastTheEndWithoutEnding) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}});
  // With wrap, the last point leads back to the first: 15 units are 10 right, then 5 back left to
  // x = 5, facing "Left".
  walker_->start(path.get(), -1, false, true);
  walker_->advance(150);
  EXPECT_FLOAT_EQ(walker_->getPosition().x, 5.0f);
  EXPECT_EQ(walker_->getDirectionState(), nameId("Left"));
  walker_->advance(1000);
  EXPECT_TRUE(endEvents().empty());
  EXPECT_EQ(walker_->getPath(), path.get());

  auto reverse = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}});
  walker_->start(reverse.get(), -1, true, true);
  walker_->advance(250);
  // 20 -> 10 -> 0, then from the first point back to the last: 5 units along.
  EXPECT_FLOAT_EQ(walker_->getPosition().x, 5.0f);
  EXPECT_EQ(walker_->getDirectionState(), nameId("Right"));
  EXPECT_TRUE(endEvents().empty());
}

TEST_F(PathMovableTest, AWrappedPathWithoutLengthReturns) {
  // Every segment has zero length, so advance must return instead of looping, even for the largest
  // unsigned step.
  auto path = pathThrough({{3.0f, 3.0f}, {3.0f, 3.0f}, {3.0f, 3.0f}});
  walker_->start(path.get(), -1, false, true);
  walker_->advance(1000);
  EXPECT_EQ(walker_->getPosition().x, 3.0f);
  EXPECT_EQ(walker_->getPosition().y, 3.0f);
  walker_->advance(0xFFFFFFFFu);
  EXPECT_EQ(walker_->getPath(), path.get());
  EXPECT_TRUE(endEvents().empty());
}

TEST_F(PathMovableTest, AHugeStepOnAWrappedPathEndsOnThePath) {
  auto path = pathThrough({{0.0f, 0.0f}, {0.5f, 0.0f}});
  // 0xFFFFFFFF ms at 1e6 units per second is about 4.3e12 units. On two 0.5-unit segments that is
  // about 8.6e12 crossings, which the one-second bound does not allow to be walked one by one. The
  // end point must still lie on the segment.
  walker_->speed = 1.0e6f;
  walker_->start(path.get(), -1, false, true);
  const auto begin = std::chrono::steady_clock::now();
  walker_->advance(0xFFFFFFFFu);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
  EXPECT_GE(walker_->getPosition().x, 0.0f);
  EXPECT_LE(walker_->getPosition().x, 0.5f);
}

TEST(PathMovableDirection, SectorsAndTheirBoundaries) {
  struct Case {
    float degrees;
    const char* state;
  };
  // The sectors, in degrees, are Right [345, 15), RightUp [15, 75), Up [75, 105), LeftUp [105,
  // 165), Left [165, 195), LeftDown [195, 255), Down [255, 285) and RightDown [285, 345). -10
  // falls into Right, while 360, 400 and NaN give -1.
  const Case cases[] = {
      {0.0f, "Right"},      {14.9f, "Right"},  {15.0f, "RightUp"},    {74.9f, "RightUp"},
      {75.0f, "Up"},        {104.9f, "Up"},    {105.0f, "LeftUp"},    {165.0f, "Left"},
      {195.0f, "LeftDown"}, {255.0f, "Down"},  {285.0f, "RightDown"}, {344.9f, "RightDown"},
      {345.0f, "Right"},    {-10.0f, "Right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(GPathMovableNode::directionStateForDegrees(c.degrees), nameId(c.state));
  }
  EXPECT_EQ(GPathMovableNode::directionStateForDegrees(360.0f), -1);
  EXPECT_EQ(GPathMovableNode::directionStateForDegrees(400.0f), -1);
  EXPECT_EQ(GPathMovableNode::directionStateForDegrees(NAN), -1);

  // Vectors are in screen space with y pointing down, so (0, -1) is "Up" and (1, -1) is "RightUp".
  EXPECT_EQ(GPathMovableNode::directionStateFor(Vector2d(1.0f, 0.0f)), nameId("Right"));
  EXPECT_EQ(GPathMovableNode::directionStateFor(Vector2d(0.0f, -1.0f)), nameId("Up"));
  EXPECT_EQ(GPathMovableNode::directionStateFor(Vector2d(0.0f, 1.0f)), nameId("Down"));
  EXPECT_EQ(GPathMovableNode::directionStateFor(Vector2d(-1.0f, 0.0f)), nameId("Left"));
  EXPECT_EQ(GPathMovableNode::directionStateFor(Vector2d(1.0f, -1.0f)), nameId("RightUp"));
  EXPECT_EQ(GPathMovableNode::directionStateFor(Vector2d(-1.0f, 1.0f)), nameId("LeftDown"));
}

TEST_F(PathMovableTest, PointsWithoutSpreadDrawNothing) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}});
  yvo::CRandom twin = testing::twinOfRandom();
  walker_->start(path.get(), -1, false, false);
  walker_->advance(1500);
  // With no spread on any point, the walk draws nothing, so the game's next value matches the
  // twin's first.
  EXPECT_EQ(testing::random().nextUInt(), twin.nextUInt());
}

TEST_F(PathMovableTest, SpreadWalkersPassAPointAtOffsetsRightOfTravel) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}});
  // The middle point gets a spread of 4 to one side and 6 to the other; the offset is drawn from
  // [-4, 6] when the walker starts toward it.
  path->points[1].d1 = 4.0f;
  path->points[1].d2 = 6.0f;

  yvo::CRandom twin = testing::twinOfRandom();
  walker_->start(path.get(), -1, false, false);
  const float expected = twin.nextFloatRange(-4.0f, 6.0f);
  // Walking right, the right-hand side is down the screen (+y).
  EXPECT_EQ(walker_->getToPoint().x, 10.0f);
  EXPECT_FLOAT_EQ(walker_->getToPoint().y, expected);

  auto* second = rig_.make<GPathMovableNode>();
  second->start(path.get(), -1, false, false);
  // A second walker draws its own offset, so the two differ.
  EXPECT_NE(second->getToPoint().y, walker_->getToPoint().y);

  // Only to the right: walking right lands below the line, walking left above it.
  path->points[1].d1 = 0.0f;
  // Twenty restarts in each direction sample enough draws to test the one-sided range.
  for (int i = 0; i < 20; ++i) {
    second->start(path.get(), -1, false, false);
    EXPECT_GE(second->getToPoint().y, 0.0f);
    second->start(path.get(), -1, true, false);
    EXPECT_LE(second->getToPoint().y, 0.0f);
  }
}

TEST_F(PathMovableTest, NeighbourIndicesFollowTheDirectionAndWrap) {
  auto path = pathThrough({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
  // Before start(), an index comes back unchanged. Without wrap, indices run past either end (3,
  // -1). With wrap they come round (2 to 0, 0 to 2), and reverse swaps next and previous.
  EXPECT_EQ(walker_->nextIndex(1), 1);
  walker_->start(path.get(), -1, false, false);
  EXPECT_EQ(walker_->nextIndex(2), 3);
  EXPECT_EQ(walker_->previousIndex(0), -1);
  walker_->start(path.get(), -1, false, true);
  EXPECT_EQ(walker_->nextIndex(2), 0);
  EXPECT_EQ(walker_->previousIndex(0), 2);
  walker_->start(path.get(), -1, true, true);
  EXPECT_EQ(walker_->nextIndex(0), 2);
  EXPECT_EQ(walker_->previousIndex(2), 0);
  // Index 7, past the three points, still gives a point with x 0.
  EXPECT_EQ(walker_->pointAt(7).x, 0.0f);
  EXPECT_EQ(walker_->pointAt(2).x, 2.0f);
}

TEST_F(PathMovableTest, AFreshCloneHasNoWalk) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}});
  walker_->speed = 40.0f;
  walker_->start(path.get(), -1, false, false);
  // The clone takes no walk state: no path, the default speed of 100 instead of 40, and the same
  // class name.
  yvo::BaseNode* copy = walker_->clone(rig_.root.get(), nullptr);
  auto* mover = yvo::kind_cast<GPathMovableNode>(copy);
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->getPath(), nullptr);
  EXPECT_EQ(mover->speed, 100.0f);
  EXPECT_EQ(mover->getClassName(), yvo::WString(u"GPathMovableNode"));
}

}  // namespace
}  // namespace plimova
