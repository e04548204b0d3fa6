#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/Base.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"
#include "game/map/GCircularBirdNode.h"
#include "game/map/GCircularMovableNode.h"
#include "tests/game/map/MapPathTestRig.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using yvo::Vector2d;

class CircularTest : public ::testing::Test {
 protected:
  CircularTest() : mover_(rig_.make<GCircularMovableNode>()) {
    child_ = new yvo::BaseNode(yvo::NodeCreationContext(), mover_, nullptr);
    child_->setName(nameId("Kite"));
    child_->release();
    mover_->setMovableName(nameId("Kite"));
  }

  EffectRig rig_;
  GCircularMovableNode* mover_;
  yvo::BaseNode* child_;
};

TEST_F(CircularTest, WithoutASecondEllipseTheChildMovesOnTheFirst) {
  mover_->ellipse1Size = Vector2d(10.0f, 5.0f);
  yvo::CRandom twin = testing::twinOfRandom();
  rig_.draw();
  const float a1 = twin.nextFloatRange(0.0f, 360.0f);
  twin.nextFloatRange(0.0f, 360.0f);
  EXPECT_EQ(mover_->angle1, a1);
  EXPECT_FLOAT_EQ(child_->getPosition().x, std::cos(a1 * testing::kRadians) * 10.0f);
  EXPECT_FLOAT_EQ(child_->getPosition().y, std::sin(a1 * testing::kRadians) * 5.0f);
  rig_.tick(10);
  const float later = a1 + 5.0f * 0.3f;
  EXPECT_NEAR(child_->getPosition().x, std::cos(later * testing::kRadians) * 10.0f, 1e-4f);
  EXPECT_NEAR(child_->getPosition().y, std::sin(later * testing::kRadians) * 5.0f, 1e-4f);
}

TEST_F(CircularTest, WithoutSizesTheChildSitsAtTheOrigin) {
  child_->setPosition(yvo::Vector3d(4.0f, 4.0f, 0.0f));
  rig_.draw();
  rig_.tick(3);
  EXPECT_EQ(child_->getPosition().x, 0.0f);
  EXPECT_EQ(child_->getPosition().y, 0.0f);
}

TEST_F(CircularTest, AngularVelocitiesTurnBothWaysOrNotAtAll) {
  mover_->angularVelocity1 = 0.0f;
  mover_->angularVelocity2 = -20.0f;
  rig_.draw();
  const float a1 = mover_->angle1;
  const float a2 = mover_->angle2;
  rig_.tick(10);
  EXPECT_EQ(mover_->angle1, a1);
  EXPECT_NEAR(mover_->angle2, a2 - 20.0f * 0.3f, 1e-3f);
}

TEST_F(CircularTest, ZeroVelocitiesAreNotWrittenAndReadBackAsTheDefault) {
  mover_->angularVelocity1 = 0.0f;
  mover_->ellipse2Size = Vector2d(3.0f, 4.0f);
  EXPECT_EQ(testing::ownBagNames(*mover_),
            (std::vector<std::string>{"MovableName", "Ellipse2Size", "AngularVelocity2"}));
  yvo::CPropertyBag bag;
  mover_->getProperties(bag);
  auto* fresh = rig_.make<GCircularMovableNode>();
  fresh->setProperties(bag);
  EXPECT_EQ(fresh->angularVelocity1, 5.0f);
  EXPECT_EQ(fresh->ellipse2Size.y, 4.0f);
  EXPECT_EQ(fresh->getMovableName(), nameId("Kite"));
  // The name is resolved on the node it is set on: this one has no such child.
  EXPECT_EQ(fresh->getMovable(), nullptr);

  yvo::CPropertyBag wrong;
  wrong.addInt("Ellipse1Size", 3);
  wrong.addString("AngularVelocity2", "9");
  fresh->setProperties(wrong);
  EXPECT_EQ(fresh->ellipse1Size.x, 0.0f);
  EXPECT_EQ(fresh->angularVelocity2, 0.0f);
}

TEST_F(CircularTest, ACopyFindsItsOwnChild) {
  mover_->ellipse1Size = Vector2d(7.0f, 7.0f);
  auto* copy = yvo::kind_cast<GCircularMovableNode>(mover_->clone(rig_.root.get(), nullptr));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->getMovable(), nullptr);
  EXPECT_NE(copy->getMovable(), child_);
  EXPECT_EQ(copy->getMovable()->getParent(), copy);
  EXPECT_EQ(copy->ellipse1Size.x, 7.0f);
}

TEST_F(CircularTest, WithoutItsChildItNeverStartsOrStops) {
  mover_->setMovableName(nameId("Nobody"));
  rig_.draw();
  EXPECT_EQ(mover_->getScheduler(), nullptr);

  mover_->setMovableName(nameId("Kite"));
  rig_.draw();
  EXPECT_NE(mover_->getScheduler(), nullptr);
  mover_->destroyChildren();
  rig_.tick();
  EXPECT_EQ(mover_->getScheduler(), nullptr);
}

// An action that runs until stopped and reports where it stands.
class ClockAction : public yvo::Base {
 public:
  ClockAction() : yvo::Base(10) {}
  void setTime(float t, bool) override { time_ = t; }
  float getPosition() const override { return time_; }
  bool OnUpdate(uint32_t elapsed) override {
    time_ += static_cast<float>(elapsed);
    return true;
  }
  yvo::RefPointer<yvo::Base> clone(yvo::BaseNode*, const yvo::NodeCreationContext&) const override {
    auto copy = yvo::RefPointer<ClockAction>::adopt(new ClockAction());
    copyBaseTo(*copy);
    return copy;
  }

 private:
  float time_ = 0.0f;
};

void giveClockState(yvo::BaseNode* node, const std::string& name) {
  auto* state = new yvo::NodeState(nameId(name.c_str()));
  auto* action = new ClockAction();
  state->addAction(action);
  action->release();
  node->addState(state);
  state->release();
}

class BirdTest : public ::testing::Test {
 protected:
  BirdTest() {
    yvo::BaseNode* gull = rig_.addTemplate("Gull");
    auto* body = new yvo::BaseNode(yvo::NodeCreationContext(), gull, nullptr);
    body->setName(nameId("Body"));
    for (const std::string& direction : testing::directionStates()) {
      giveClockState(body, direction);
      giveClockState(body, direction + "_Flap");
    }
    body->release();
    bird_ = rig_.make<GCircularBirdNode>();
    bird_->setBirdTemplate(nameId("Gull"));
    bird_->angularVelocity1 = 0.0f;
    bird_->angularVelocity2 = 0.0f;
    bird_->ellipse2Size = Vector2d(10.0f, 10.0f);
  }

  std::string birdState() const {
    yvo::NodeState* state = bird_->getBird()->getCurrentState();
    return state ? state->getName().c_str() : "";
  }

  EffectRig rig_;
  GCircularBirdNode* bird_;
};

TEST_F(BirdTest, TheFirstDrawingCopiesTheTemplatesBodyAsAGhost) {
  ASSERT_NE(bird_->getTemplateBody(), nullptr);
  yvo::CRandom twin = testing::twinOfRandom();
  rig_.draw();
  ASSERT_NE(bird_->getBird(), nullptr);
  EXPECT_NE(bird_->getBird(), bird_->getTemplateBody());
  EXPECT_EQ(bird_->getBird()->getParent(), bird_);
  EXPECT_TRUE(bird_->getBird()->isGhost());
  twin.nextFloatRange(0.0f, 360.0f);
  twin.nextFloatRange(0.0f, 360.0f);
  EXPECT_EQ(bird_->flapTimer, static_cast<uint32_t>(4000.0f + 3000.0f * twin.nextFloat()));
}

TEST_F(BirdTest, ItFlapsWhenItsTimerRunsOutAndWaitsAgain) {
  rig_.draw();
  bird_->angle2 = 0.0f;  // flying down the screen
  bird_->flapTimer = 10;
  yvo::CRandom twin = testing::twinOfRandom();
  rig_.tick();
  EXPECT_EQ(bird_->getFlyDirection(), nameId("Down"));
  EXPECT_EQ(birdState(), "Down_Flap");
  EXPECT_EQ(bird_->flapTimer, 10u + static_cast<uint32_t>(4000.0f + 3000.0f * twin.nextFloat()));
}

TEST_F(BirdTest, ARunningFlapCarriesIntoTheNewDirection) {
  rig_.draw();
  bird_->angle2 = 0.0f;
  bird_->flapTimer = 10;
  rig_.tick();
  ASSERT_EQ(birdState(), "Down_Flap");
  bird_->getBird()->getCurrentState()->getActions()[0]->setTime(240.7f, false);

  bird_->angle2 = 90.0f;  // now flying left
  bird_->OnUpdate(0);
  EXPECT_EQ(birdState(), "Left_Flap");
  EXPECT_EQ(bird_->getBird()->getCurrentState()->getActions()[0]->getPosition(), 240.0f);
}

TEST_F(BirdTest, WithoutARunningFlapTheNewDirectionPlaysPlain) {
  rig_.draw();
  bird_->angle2 = 90.0f;
  bird_->OnUpdate(0);
  EXPECT_EQ(birdState(), "Left");
  bird_->getBird()->stopAllStates(false);
  bird_->angle2 = 180.0f;  // flying up
  bird_->OnUpdate(0);
  EXPECT_EQ(birdState(), "Up");
}

TEST_F(BirdTest, ChangedTemplatesRestartTheBird) {
  rig_.draw();
  // Held so that the new bird cannot be given the old one's address once it is gone.
  auto first = yvo::RefPointer<yvo::BaseNode>::retain(bird_->getBird());
  ASSERT_NE(first.get(), nullptr);
  auto event = yvo::RefPointer<yvo::CEventNodeTemplatesChanged>::adopt(
      new yvo::CEventNodeTemplatesChanged(nullptr));
  EXPECT_FALSE(bird_->OnTemplatesChanged(event.get()));
  EXPECT_EQ(bird_->getScheduler(), nullptr);
  rig_.draw();
  EXPECT_NE(bird_->getBird(), first.get());
  EXPECT_EQ(first->getParent(), nullptr);  // the old bird was taken out
  EXPECT_EQ(bird_->getChildCount(), 1u);
}

TEST_F(BirdTest, AnUnknownTemplateMakesNoBird) {
  bird_->setBirdTemplate(nameId("Crow"));
  EXPECT_EQ(bird_->getTemplateBody(), nullptr);
  rig_.draw();
  EXPECT_EQ(bird_->getBird(), nullptr);
  EXPECT_EQ(bird_->getScheduler(), nullptr);
  EXPECT_EQ(testing::ownBagNames(*bird_),
            (std::vector<std::string>{"BirdTemplateID", "Ellipse2Size"}));
}

TEST_F(BirdTest, ACopyResolvesItsTemplate) {
  auto* copy = yvo::kind_cast<GCircularBirdNode>(bird_->clone(rig_.root.get(), nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getTemplateBody(), bird_->getTemplateBody());
  EXPECT_EQ(copy->ellipse2Size.x, 10.0f);
  EXPECT_EQ(copy->angularVelocity2, 0.0f);
}

}  // namespace
}  // namespace plimova
