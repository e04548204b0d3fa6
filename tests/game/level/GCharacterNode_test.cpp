/*
 * Covers the character node: its kinds, period and default speed, and how a walking direction
 * picks one of eight move states. It also covers binding to a level scene, walking a path on the
 * level's scheduler with depth z = y + 0.1 x, and reading and writing velocity as a property and
 * through clones. RecordingCharacter logs each state name played and each walk hook, in order. The
 * WalkTest fixture loads the wall grid, gives the level a scheduler the tests step by hand, and
 * binds one character under the level's characters node.
 */
#include "game/level/GCharacterNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CScheduler.h"
#include "tests/game/level/LevelTesting.h"

namespace plimova {
namespace {

using testing::LevelRig;
using testing::nameId;

// Records the states played on the character and its walk hooks, in order.
class RecordingCharacter : public GCharacterNode {
 public:
  using GCharacterNode::GCharacterNode;
  // Logs the state's name before the base plays it, so the log shows the order of state changes.
  void setState(int32_t stateId, yvo::StateFallback fallback) override {
    events.push_back(yvo::NameRegistry::getName(stateId).c_str());
    GCharacterNode::setState(stateId, fallback);
  }
  // The walk hooks only log; they are not forwarded to the base.
  void OnWalkStarted() override { events.push_back("started"); }
  void OnWalkFinished() override { events.push_back("finished"); }

  std::vector<std::string> events;
};

// A character in the wall level, bound to it and walking on the level's own scheduler,
// which the tests step in 20 ms updates.
class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.loadWallGrid();
    scheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(new yvo::CScheduler());
    // The scheduler is set on the level before the character is bound, so binding can put the
    // character on it.
    rig_.level->setSceneScheduler(scheduler_.get());
    character_ = new RecordingCharacter(rig_.context, rig_.characters, nullptr);
    // Releasing the creation reference leaves the parent node owning the character; character_ is
    // only a borrowed pointer.
    character_->release();
    rig_.level->setSceneManager(nullptr, rig_.level.get());
    character_->setLevelScene(rig_.level.get());
    // Binding already logs states and hooks, so the log is cleared and each test sees only its own
    // events.
    character_->events.clear();
  }
  // Detaches the test's scheduler from the level before the rig goes away.
  void TearDown() override { rig_.level->setSceneScheduler(nullptr); }

  void expectAt(float x, float y, float tolerance = 0.0f) {
    const yvo::Vector3d& p = character_->getPosition();
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    // Checks the depth rule on every position: at (30, 40) z is 40 + 3 = 43.
    EXPECT_FLOAT_EQ(p.z, p.y + 0.1f * p.x);
  }

  LevelRig rig_;
  yvo::RefPointer<yvo::CScheduler> scheduler_;
  RecordingCharacter* character_ = nullptr;
};

// Checks the listed kinds, and that 1151 is not one of them. Also checks the 20 ms period, the
// default speed of 250 and move state -1 before any state is played.
TEST(GCharacterNodeTest, IsAnObjectOfItsOwnKindWalkingEveryTwentyMilliseconds) {
  LevelRig rig;
  auto character = yvo::RefPointer<GCharacterNode>::adopt(new GCharacterNode(rig.context));
  for (int32_t kind : {1147, 1146, 5, 0}) EXPECT_TRUE(character->isKindOf(kind)) << kind;
  EXPECT_FALSE(character->isKindOf(1151));
  EXPECT_EQ(character->getClassName(), yvo::WString(u"GCharacterNode"));
  EXPECT_EQ(character->getPeriod(), 20u);
  EXPECT_EQ(character->getVelocity(), 250.0f);
  EXPECT_EQ(character->getMoveState(), -1);
}

// y grows downward, so dy -1 is Up. (1, -0.4) still maps to Right while (1, -0.42) maps to
// RightUp, so the boundary lies between those slopes. The zero vector falls to Right.
TEST(GCharacterNodeTest, DirectionsMapToTheEightWalkingStates) {
  struct Case {
    float dx;
    float dy;
    const char* state;
  };
  const Case cases[] = {
      {1, 0, "MoveRight"},     {1, -1, "MoveRightUp"},     {0, -1, "MoveUp"},
      {-1, -1, "MoveLeftUp"},  {-1, 0, "MoveLeft"},        {-1, 1, "MoveLeftDown"},
      {0, 1, "MoveDown"},      {1, 1, "MoveRightDown"},    {1, 0.01f, "MoveRight"},
      {1, -0.4f, "MoveRight"}, {1, -0.42f, "MoveRightUp"}, {0, 0, "MoveRight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    EXPECT_EQ(GCharacterNode::moveStateFor(yvo::Vector2d(c.dx, c.dy)), nameId(c.state));
  }
}

// Binding again plays Stand and the finished hook and sets depth from the new position. Binding to
// null does nothing and keeps the current level.
TEST_F(WalkTest, BindingStandsAtItsOwnDepthOnTheLevelsScheduler) {
  EXPECT_EQ(character_->getScheduler(), scheduler_.get());
  EXPECT_EQ(character_->getMoveState(), nameId("Stand"));
  character_->setPosition(yvo::Vector3d(30.0f, 40.0f, 0.0f));
  character_->setLevelScene(rig_.level.get());
  EXPECT_EQ(character_->events, (std::vector<std::string>{"Stand", "finished"}));
  expectAt(30.0f, 40.0f);
  character_->events.clear();
  character_->setLevelScene(nullptr);
  EXPECT_TRUE(character_->events.empty());
  EXPECT_EQ(character_->getLevelScene(), rig_.level.get());
}

TEST_F(WalkTest, WalkingThePathStartsAtItsFirstPointFacingTheFirstSegment) {
  // The grid path from (5, 45) to (121, 59) has 4 points. The character jumps to the first point
  // with depth 45 + 0.1 * 5 = 45.5, plays Start, faces the first segment, then fires the started
  // hook.
  ASSERT_TRUE(character_->walkTo(yvo::Vector2d(5, 45), yvo::Vector2d(121, 59), true));
  ASSERT_EQ(character_->getPath().size(), 4u);
  expectAt(5.0f, 45.0f);
  EXPECT_EQ(character_->getPosition().z, 45.5f);
  EXPECT_EQ(character_->events, (std::vector<std::string>{"Start", "MoveRightDown", "started"}));

  // One long tick passes the first segment and turns into the second.
  character_->events.clear();
  // 400 ms at 250 units per second is 100 units. That is more than the first segment, so the
  // character turns into the second and the path drops a point.
  scheduler_->update(400);
  expectAt(75.711f, 104.289f, 1e-3f);
  EXPECT_EQ(character_->events, (std::vector<std::string>{"MoveRightUp"}));
  EXPECT_EQ(character_->getPath().size(), 3u);
}

TEST_F(WalkTest, ArrivesExactlyOnTheDestinationAndStands) {
  character_->walkTo(yvo::Vector2d(5, 45), yvo::Vector2d(121, 59), true);
  character_->events.clear();
  int32_t ticks = 0;
  // The loop stops once fewer than 2 points remain, with a cap of 100 ticks so a stuck walk cannot
  // hang the test.
  while (character_->getPath().size() >= 2 && ticks < 100) {
    scheduler_->update(20);
    ++ticks;
  }
  // 33 ticks of 20 ms is 660 ms, or up to 165 units at 250 per second.
  EXPECT_EQ(ticks, 33);
  EXPECT_EQ(character_->getPosition().x, 121.0f);
  EXPECT_EQ(character_->getPosition().y, 59.0f);
  // Arrival snaps exactly to the destination, with depth 59 + 12.1 = 71.1.
  EXPECT_EQ(character_->getPosition().z, 59.0f + 0.1f * 121.0f);
  EXPECT_NEAR(character_->getPosition().z, 71.1f, 1e-4f);
  EXPECT_EQ(character_->events, (std::vector<std::string>{"MoveRightUp", "Stand", "finished"}));
  // After arrival the path's storage is released, not just emptied.
  EXPECT_EQ(character_->getPath().capacity(), 0u);
  // Standing, further ticks change nothing.
  character_->events.clear();
  scheduler_->update(20);
  EXPECT_TRUE(character_->events.empty());
  EXPECT_EQ(character_->getPosition().x, 121.0f);
}

TEST_F(WalkTest, ALongTickUsesUpEachShortSegmentAndFacesTheLastOneEntered) {
  // Start first: (0, 0) -> (3, 0) -> (3, 4) -> (0, 4) -> (0, 100).
  yvo::Array<yvo::Vector2d> points;
  for (auto p : {yvo::Vector2d(0, 0), yvo::Vector2d(3, 0), yvo::Vector2d(3, 4), yvo::Vector2d(0, 4),
                 yvo::Vector2d(0, 100)}) {
    points.append(p);
  }
  character_->startPath(points, false);
  // The path keeps the destination at index 0, so points are used up from the end.
  EXPECT_EQ(character_->getPath()[0], yvo::Vector2d(0, 100));
  character_->events.clear();
  // 250 u/s x 60 ms = 15 units: 3 + 4 + 3 used up, 5 along the last segment.
  scheduler_->update(60);
  // Entering the down, left and final down segments each plays a state; the opening right state
  // was played by startPath and cleared.
  EXPECT_EQ(character_->events, (std::vector<std::string>{"MoveDown", "MoveLeft", "MoveDown"}));
  expectAt(0.0f, 9.0f, 1e-4f);
  // Travelled counts only the distance along the current segment, not the whole walk.
  EXPECT_NEAR(character_->getTravelled(), 5.0f, 1e-4f);
}

// Two vectors in the same direction but of different length pick the same state, so the second
// call plays nothing.
TEST_F(WalkTest, AnUnchangedDirectionRestartsNothing) {
  character_->playMoveAnimation(yvo::Vector2d(0, -1));
  character_->playMoveAnimation(yvo::Vector2d(0, -5));
  EXPECT_EQ(character_->events, (std::vector<std::string>{"MoveUp"}));
  EXPECT_EQ(character_->getMoveState(), nameId("MoveUp"));
}

// With no points or one point, startPath answers true and fires started then finished. It leaves
// the position unchanged and plays no state, so the move state stays -1.
TEST_F(WalkTest, PathsOfOnePointOrNoneStartAndFinishWithoutMoving) {
  character_->setPosition(yvo::Vector3d(50.0f, 60.0f, 66.0f));
  for (uint32_t count : {0u, 1u}) {
    SCOPED_TRACE(count);
    character_->events.clear();
    yvo::Array<yvo::Vector2d> points;
    if (count == 1) points.append(yvo::Vector2d(200.0f, 200.0f));
    EXPECT_TRUE(character_->startPath(points, true));
    EXPECT_EQ(character_->events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(character_->getPosition().x, 50.0f);
    EXPECT_EQ(character_->getMoveState(), -1);
  }
  // A walk inside one cell finds no path and so is the same.
  character_->events.clear();
  character_->walkTo(yvo::Vector2d(5, 45), yvo::Vector2d(15, 55), true);
  EXPECT_EQ(character_->events, (std::vector<std::string>{"started", "finished"}));
}

// Velocity is written to the property bag only when it differs from the default 250. When set
// through setProperties, an entry stored as an integer sets the speed to 0.
TEST(GCharacterNodeTest, VelocityIsWrittenOnlyWhenItDiffersFromTheDefault) {
  LevelRig rig;
  auto character = yvo::RefPointer<GCharacterNode>::adopt(new GCharacterNode(rig.context));
  yvo::CPropertyBag defaults;
  character->getProperties(defaults);
  EXPECT_LT(defaults.indexOf("Velocity"), 0);

  character->setVelocity(300.0f);
  yvo::CPropertyBag changed;
  character->getProperties(changed);
  ASSERT_GE(changed.indexOf("Velocity"), 0);
  EXPECT_EQ(changed.getFloat("Velocity"), 300.0f);

  auto other = yvo::RefPointer<GCharacterNode>::adopt(new GCharacterNode(rig.context));
  other->setProperties(changed);
  EXPECT_EQ(other->getVelocity(), 300.0f);
  other->setProperties(defaults);  // no "Velocity": unchanged
  EXPECT_EQ(other->getVelocity(), 300.0f);
  yvo::CPropertyBag wrongKind;
  wrongKind.addInt("Velocity", 100);
  other->setProperties(wrongKind);
  EXPECT_EQ(other->getVelocity(), 0.0f);
}

// The property table is the ControlNode table plus one Velocity row. Setting and getting through
// that row goes through the node's speed, and a clone keeps the speed.
TEST(GCharacterNodeTest, TheVelocityRowAndCopiesCarryTheSpeed) {
  LevelRig rig;
  auto character = yvo::RefPointer<GCharacterNode>::adopt(new GCharacterNode(rig.context));
  const yvo::PropertyTable& table = character->getPropertyTable();
  EXPECT_EQ(table.size(), yvo::ControlNode::propertyTable().size() + 1);
  const int32_t row = table.find("Velocity");
  ASSERT_GE(row, 0);
  table.set(*character, row, yvo::CPropertyDataFloat::create(180.0f).get());
  EXPECT_EQ(character->getVelocity(), 180.0f);
  auto value = table.get(*character, row);
  EXPECT_EQ(yvo::kind_cast<yvo::CPropertyDataFloat>(value.get())->getValue(), 180.0f);

  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(character->clone(nullptr, nullptr));
  auto* cloned = yvo::kind_cast<GCharacterNode>(copy.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->getVelocity(), 180.0f);
}

}  // namespace
}  // namespace plimova
