#include "game/map/GCarNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/SpriteNode.h"
#include "tests/game/map/MapPathTestRig.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using testing::pathThrough;

class CarTest : public ::testing::Test {
 protected:
  CarTest() : car_(rig_.make<GCarNode>()) {}

  // Gives the car a "Body" sprite whose "Rotation" is a key-frame animation of 36 frames,
  // 10 ms apart.
  yvo::KeyFrame* giveRotatingBody() {
    auto* body = new yvo::SpriteNode(yvo::NodeCreationContext(), car_, nullptr);
    body->setName(nameId("Body"));
    auto* state = new yvo::NodeState(nameId("Rotation"));
    auto* animation = new yvo::KeyFrame();
    for (int i = 0; i < 36; ++i) {
      yvo::KeyFrame::Frame frame;
      frame.t = i == 0 ? 0 : 10;
      animation->appendFrame(frame);
    }
    state->addAction(animation);
    animation->release();
    body->addState(state);
    state->release();
    body->release();
    car_->OnLoaded();
    return animation;
  }

  EffectRig rig_;
  GCarNode* car_;
};

TEST_F(CarTest, AStraightPathMeasuresTheChordsOfItsSamples) {
  auto path = pathThrough({{0.0f, 0.0f}, {100.0f, 0.0f}});
  car_->start(path.get());
  ASSERT_EQ(car_->getKnots().size(), 2u);
  const float length = car_->getKnots()[0].segmentLength;
  EXPECT_GT(length, 98.9999f);
  EXPECT_LT(length, 99.0f);
  EXPECT_EQ(path->points[0].segmentLength, length);
  EXPECT_EQ(path->points[1].segmentLength, 1.0f);
  // Re-scaled to the measured length, pointing along the path.
  EXPECT_FLOAT_EQ(car_->getKnots()[0].outTangent.x, length);
  EXPECT_EQ(car_->getKnots()[0].outTangent.y, 0.0f);
  EXPECT_FLOAT_EQ(car_->getKnots()[1].inTangent.x, length);

  yvo::KeyFrame* rotation = giveRotatingBody();
  rig_.draw();
  rig_.tick(1, 20);
  EXPECT_GT(car_->getPosition().x, 0.0f);
  EXPECT_EQ(car_->getPosition().z, car_->getPosition().y);
  EXPECT_EQ(rotation->getPosition(), 0.0f);
}

TEST(CarHeading, FramesOfTheHeadingTable) {
  struct Case {
    float degrees;
    int32_t frame;
  };
  const Case cases[] = {
      {3.0f, 1},   {12.0f, 1},   {13.0f, 2},   {190.0f, 19}, {359.0f, 0},  {0.0f, 0},
      {2.5f, 0},   {180.0f, 18}, {181.0f, 18}, {90.0f, 9},   {360.0f, 0},  {720.0f, 0},
      {363.0f, 1}, {-10.0f, 34}, {-360.0f, 0}, {270.0f, 27}, {356.0f, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(GCarNode::headingFrame(c.degrees), c.frame);
  }
}

TEST(CarHeading, HugeAndUndefinedAnglesReturn) {
  const auto begin = std::chrono::steady_clock::now();
  const int32_t huge = GCarNode::headingFrame(3.0e38f);
  EXPECT_GE(huge, 0);
  EXPECT_LT(huge, 36);
  EXPECT_EQ(GCarNode::headingFrame(std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(GCarNode::headingFrame(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
  // The same frame as one turn less, where repeated subtraction still works.
  EXPECT_EQ(GCarNode::headingFrame(3600.0f + 13.0f), 2);
}

TEST_F(CarTest, ALaterCarTakesTheStoredLengths) {
  auto path = pathThrough({{0.0f, 0.0f}, {50.0f, 20.0f}, {100.0f, 0.0f}});
  car_->start(path.get());
  const float first = path->points[0].segmentLength;
  const float second = path->points[1].segmentLength;
  EXPECT_GT(first, 0.0f);
  EXPECT_GT(second, 0.0f);
  EXPECT_EQ(path->points[2].segmentLength, 1.0f);

  // A marker no measurement would give: the next car must take it as it is.
  path->points[1].segmentLength = 42.0f;
  auto* next = rig_.make<GCarNode>();
  next->start(path.get());
  EXPECT_EQ(next->getKnots()[0].segmentLength, first);
  EXPECT_EQ(next->getKnots()[1].segmentLength, 42.0f);
  EXPECT_EQ(path->points[0].segmentLength, first);
  EXPECT_EQ(path->points[1].segmentLength, 42.0f);
}

TEST_F(CarTest, EqualPointsGetLengthOneAndAreCrossedInATick) {
  auto path = pathThrough({{5.0f, 5.0f}, {5.0f, 5.0f}});
  car_->start(path.get());
  EXPECT_EQ(car_->getKnots()[0].segmentLength, 1.0f);
  EXPECT_EQ(path->points[0].segmentLength, 1.0f);
  rig_.draw();
  rig_.tick(1, 20);
  EXPECT_EQ(car_->getKnotIndex(), 1u);
  EXPECT_EQ(car_->getPosition().x, 5.0f);
  rig_.tick(1, 20);
  EXPECT_EQ(rig_.root->getChildCount(), 0u);
}

TEST_F(CarTest, ATickPastTheEndKeepsThePositionAndTheNextLeaves) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}});
  car_->start(path.get());
  rig_.draw();
  yvo::RefPointer<GCarNode> held = yvo::RefPointer<GCarNode>::retain(car_);
  yvo::Vector3d last;
  while (car_->getKnotIndex() == 0) {
    last = car_->getPosition();
    rig_.tick(1, 20);
  }
  EXPECT_EQ(car_->getPosition().x, last.x);
  EXPECT_GT(last.x, 7.0f);
  EXPECT_TRUE(testing::isListedChild(rig_.root.get(), car_));
  rig_.tick(1, 20);
  EXPECT_FALSE(testing::isListedChild(rig_.root.get(), car_));
  EXPECT_EQ(car_->getScheduler(), nullptr);
}

TEST_F(CarTest, TheBodyStandsOnTheHeadingsKeyFrame) {
  yvo::KeyFrame* rotation = giveRotatingBody();
  // Straight up the screen: heading 90, frame 9.
  auto path = pathThrough({{0.0f, 0.0f}, {0.0f, -100.0f}});
  car_->start(path.get());
  rig_.draw();
  rig_.tick(1, 20);
  EXPECT_EQ(car_->getBody()->getCurrentState()->getNameId(), nameId("Rotation"));
  EXPECT_EQ(rotation->getPosition(), 90.0f);
  EXPECT_EQ(rotation->getScheduler(), nullptr);
}

TEST_F(CarTest, ScaleFollowsThePointsAndShortPathsAreRefused) {
  auto single = pathThrough({{1.0f, 1.0f}});
  car_->start(single.get());
  EXPECT_EQ(car_->getKnots().size(), 0u);
  EXPECT_EQ(single->points[0].segmentLength, -1.0f);

  auto path = pathThrough({{0.0f, 0.0f}, {100.0f, 0.0f}});
  path->points[1].s = 3.0f;
  car_->start(path.get());
  rig_.draw();
  rig_.tick(25, 20);
  const float t = car_->getTravelled() / car_->getKnots()[0].segmentLength;
  EXPECT_NEAR(car_->getScale().x, 1.0f + 2.0f * t, 1e-5f);
}

TEST_F(CarTest, ABodyThatIsNoSpriteShowsNoHeading) {
  auto* body = new yvo::BaseNode(yvo::NodeCreationContext(), car_, nullptr);
  body->setName(nameId("Body"));
  body->release();
  car_->OnLoaded();
  EXPECT_EQ(car_->getBody(), nullptr);
  car_->setHeading(90.0f);
}

}  // namespace
}  // namespace plimova
