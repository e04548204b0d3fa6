/*
 * Tests the pedestrian, plane and scooter walkers on map paths, built through an EffectRig and
 * watched through StateLog records of the body states they start. The timers, stand poses, speeds
 * and colours they pick are checked against a twin of the game's random generator. The twin must
 * draw in the same order as the node, so each twin call sits right after the step that makes the
 * node draw. CueDevice lets the plane and scooter find their sound cues and runs scene and cues
 * together until a node leaves its parent, so the cue's fade-out can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/CSoundCue.h"
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/foundation/CRandom.h"
#include "game/map/GPedestrianNode.h"
#include "game/map/GPlaneNode.h"
#include "game/map/GScooterNode.h"
#include "tests/game/map/MapPathTestRig.h"
#include "tests/support/EffectTestRig.h"
#include "tests/support/FakeSceneDevice.h"
#include "tests/support/RecordingSound.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::isListedChild;
using testing::nameId;
using testing::pathThrough;
using testing::StateLog;
using yvo::Vector2d;

// A device whose cue player knows the walkers' cues.
class CueDevice : public yvo::testing::FakeSceneDevice {
 public:
  // Walkers reach their cues through the device, so this hands them the board's player.
  yvo::CSoundCuePlayer* getSoundCuePlayer() const override { return cues.player; }

  // Ticks of 10 ms of the scene and the cues until the node has left its parent.
  void runUntilGone(EffectRig& rig, yvo::BaseNode* node) {
    // The 100000 cap stops a node that never leaves from hanging the test. Each pass feeds the cue
    // player a frame update of the same 10 ms as the scene tick, so cue fades move in step with
    // the scene.
    for (int i = 0; i < 100000 && node->getParent(); ++i) {
      rig.tick(1, 10);
      yvo::CEventSystemFrameUpdate update(10);
      cues.player->onEvent(&update);
    }
  }

  // Only these two cue names are known; starts("MapPlain") and starts("MapSkuter") count how often
  // each was started.
  yvo::testing::CueBoard cues{{"MapPlain", "MapSkuter"}};
};

// Casts toward zero to match the integer timers the walker keeps, e.g. a drawn 12345.9 becomes
// 12345.
int32_t truncated(float value) {
  return static_cast<int32_t>(value);
}

std::vector<std::string> standStates() {
  return {"RightStand", "RightUpStand",  "UpStand",   "LeftUpStand",
          "LeftStand",  "LeftDownStand", "DownStand", "RightDownStand"};
}

// Every state a pedestrian body may start: the direction states, the eight stands, then "Start"
// and "Stop".
std::vector<std::string> pedestrianStates() {
  std::vector<std::string> states = testing::directionStates();
  for (const std::string& stand : standStates()) states.push_back(stand);
  states.push_back("Start");
  states.push_back("Stop");
  return states;
}

class PedestrianTest : public ::testing::Test {
 protected:
  // Fields are initialised in declaration order, so rig_ must stay above walker_ and walker_ above
  // body_: the log attaches to the walker's "Body" child.
  PedestrianTest()
      : walker_(rig_.make<GPedestrianNode>()), body_(walker_, "Body", pedestrianStates()) {
    walker_->OnLoaded();
  }

  EffectRig rig_;
  GPedestrianNode* walker_;
  StateLog body_;
};

TEST_F(PedestrianTest, WalksStandsLooksAroundAndWalksOn) {
  // The far end point keeps the walker from reaching the end of the path during the test.
  auto path = pathThrough({{0.0f, 0.0f}, {100000.0f, 0.0f}});
  walker_->speed = 10.0f;
  walker_->start(path.get(), -1, false, false);
  EXPECT_EQ(walker_->getBody(), body_.node);
  EXPECT_EQ(walker_->getMode(), GPedestrianNode::kNotStarted);

  // Made before the first draw, so its next values are the ones the walker draws when it starts
  // walking.
  yvo::CRandom twin = testing::twinOfRandom();
  rig_.draw();
  const int32_t walk = truncated(twin.nextFloatRange(10000.0f, 30000.0f));
  EXPECT_EQ(walker_->getMode(), GPedestrianNode::kWalking);
  EXPECT_EQ(walker_->getModeTimer(), walk);
  rig_.draw();
  // A second draw must not restart the walking timer.
  EXPECT_EQ(walker_->getModeTimer(), walk);

  // Each default tick is counted as 30 ms. The loop ends on the tick the timer runs out, so the
  // time walked lies in [walk, walk + 30).
  uint32_t walked = 0;
  while (walker_->getMode() == GPedestrianNode::kWalking) {
    rig_.tick();
    walked += 30;
  }
  EXPECT_GE(walked, static_cast<uint32_t>(walk));
  EXPECT_LT(walked, static_cast<uint32_t>(walk) + 30);
  // The stand time is the walker's next draw after the walk time.
  const int32_t stand = truncated(twin.nextFloatRange(4000.0f, 6000.0f));
  EXPECT_EQ(walker_->getModeTimer(), stand);
  const float x = walker_->getPosition().x;

  body_.clear();
  rig_.tick();
  // The first standing tick draws a look time and then a pose, taking the low three bits of a
  // 32-bit draw (0..7).
  const int32_t look = truncated(twin.nextFloatRange(1000.0f, 3000.0f));
  const uint32_t pick = twin.nextUInt() & 7u;
  EXPECT_EQ(walker_->getLookTimer(), look);
  ASSERT_EQ(body_.started().size(), 1u);
  EXPECT_EQ(body_.started()[0], standStates()[pick]);

  uint32_t stood = 30;
  while (walker_->getMode() == GPedestrianNode::kStanding) {
    rig_.tick();
    stood += 30;
  }
  EXPECT_EQ(walker_->getPosition().x, x);
  EXPECT_GE(stood, static_cast<uint32_t>(stand));
  EXPECT_LT(stood, static_cast<uint32_t>(stand) + 30);
  // Back to walking, the body starts the path's direction again, and the next tick moves it on.
  EXPECT_EQ(body_.started().back(), "Right");
  rig_.tick();
  EXPECT_GT(walker_->getPosition().x, x);
}

TEST_F(PedestrianTest, LeavesTheTreeOneTickAfterItsPathEnds) {
  // A 2-unit path is used up within the first tick after the draw.
  auto path = pathThrough({{0.0f, 0.0f}, {2.0f, 0.0f}});
  walker_->start(path.get(), -1, false, false);
  rig_.draw();
  body_.clear();
  rig_.tick();
  EXPECT_EQ(body_.started(), (std::vector<std::string>{"Stop"}));
  EXPECT_TRUE(isListedChild(rig_.root.get(), walker_));
  // Keeps walker_ alive once leaving the tree drops the parent's hold on it.
  yvo::RefPointer<GPedestrianNode> held = yvo::RefPointer<GPedestrianNode>::retain(walker_);
  rig_.tick();
  EXPECT_FALSE(isListedChild(rig_.root.get(), walker_));
  EXPECT_EQ(walker_->getPath(), nullptr);
  EXPECT_EQ(walker_->getScheduler(), nullptr);
  ASSERT_NE(body_.node->getCurrentState(), nullptr);
  // Leaving stops the body animation, with no running instances left on its state.
  EXPECT_EQ(body_.node->getCurrentState()->getRunningCount(), 0);
}

TEST_F(PedestrianTest, AFirstAdvancePastTheEndLeavesAtTheFirstUpdate) {
  auto path = pathThrough({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 5.0f}});
  walker_->start(path.get(), -1, false, false);
  // The whole path is used up before any update, and the walker still leaves on the first tick.
  walker_->advance(100000);
  rig_.draw();
  rig_.tick();
  EXPECT_EQ(rig_.root->getChildCount(), 0u);
}

TEST_F(PedestrianTest, WithoutAPathItLeavesAtItsFirstUpdate) {
  rig_.draw();
  rig_.tick();
  EXPECT_EQ(rig_.root->getChildCount(), 0u);
}

TEST(Pedestrian, OutsideAShownSceneItNeverStarts) {
  // The node is built with no parent, so collecting renderables outside a shown scene must not
  // hand it a scheduler or start it.
  auto walker = yvo::RefPointer<GPedestrianNode>::adopt(
      new GPedestrianNode(yvo::NodeCreationContext(), nullptr, nullptr));
  yvo::RenderList list;
  walker->collectRenderables(list);
  EXPECT_EQ(walker->getScheduler(), nullptr);
  EXPECT_EQ(walker->getMode(), GPedestrianNode::kNotStarted);
}

TEST_F(PedestrianTest, ACloneKeepsTheTimesAndFindsItsBody) {
  walker_->walkTimeMin = 100.0f;
  walker_->lookTimeMax = 7.0f;
  auto* copy = yvo::kind_cast<GPedestrianNode>(walker_->clone(rig_.root.get(), nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->walkTimeMin, 100.0f);
  EXPECT_EQ(copy->lookTimeMax, 7.0f);
  // standTimeMin was not set, so the clone keeps the default of 4000.
  EXPECT_EQ(copy->standTimeMin, 4000.0f);
  ASSERT_NE(copy->getBody(), nullptr);
  EXPECT_NE(copy->getBody(), walker_->getBody());
  EXPECT_EQ(copy->getBody()->getParent(), copy);
}

std::vector<std::string> planeStates() {
  return {"1", "2", "3", "4", "5", "6", "7", "8", "Start", "Stop"};
}

TEST(Plane, NumberedStatesAndItsCue) {
  CueDevice device;
  EffectRig rig;
  yvo::CRandom twin = testing::twinOfRandom();
  auto* plane = rig.make<GPlaneNode>();
  // The constructor draws the speed, so the twin must exist before make().
  EXPECT_FLOAT_EQ(plane->speed, 150.0f + 50.0f * twin.nextFloat());
  StateLog log(plane, "Body", planeStates());

  std::vector<std::pair<float, float>> points;
  // Twelve points 10 units apart give eleven rightward segments.
  for (int i = 0; i < 12; ++i) points.push_back({10.0f * static_cast<float>(i), 0.0f});
  auto path = pathThrough(points);
  plane->speed = 100.0f;
  plane->start(path.get(), -1, false, false);
  // Starting logs "Start" and the first numbered state at once.
  EXPECT_EQ(log.started(), (std::vector<std::string>{"Start", "1"}));

  rig.draw();
  rig.draw();
  EXPECT_EQ(device.cues.starts("MapPlain"), 1);
  yvo::RefPointer<GPlaneNode> held = yvo::RefPointer<GPlaneNode>::retain(plane);
  device.runUntilGone(rig, plane);
  // There is one numbered entry per segment, the number rising by one for each and staying at "8"
  // for segments 8 to 11. "Stop" comes twice: once when the path ends and again on the step that
  // lets it go.
  EXPECT_EQ(log.started(), (std::vector<std::string>{"Start", "1", "2", "3", "4", "5", "6", "7",
                                                     "8", "8", "8", "8", "Stop", "Stop"}));
  EXPECT_EQ(rig.root->getChildCount(), 0u);
  EXPECT_EQ(plane->getScheduler(), nullptr);
  // The cue outlives the node but fades out over 500 ms.
  ASSERT_EQ(device.cues.player->getPlayingCount(), 1u);
  EXPECT_EQ(device.cues.player->getPlaying(0)->getFadeState(), yvo::CSoundCue::kFadeOut);
  EXPECT_EQ(device.cues.player->getPlaying(0)->getFadeLength(), 500);
}

std::vector<std::string> scooterStates() {
  return {"-2", "-1", "0", "1", "2", "Color1", "Color2", "Color3", "Start", "Stop"};
}

TEST(Scooter, TiltStatesAreMirroredForTheFirstScooter) {
  EffectRig rig;
  auto* first = rig.make<GScooterNode>();
  first->setName(nameId("MapScooter1"));
  StateLog firstLog(first, "Body", scooterStates());
  auto* second = rig.make<GScooterNode>();
  second->setName(nameId("MapScooter2"));
  StateLog secondLog(second, "Body", scooterStates());

  // The same nearly leftward heading gives "1" to the scooter named MapScooter1 and "2" to
  // MapScooter2.
  first->setDirection(Vector2d(-1.0f, -0.05f));
  second->setDirection(Vector2d(-1.0f, -0.05f));
  EXPECT_EQ(firstLog.started().back(), "1");
  EXPECT_EQ(secondLog.started().back(), "2");

  struct Case {
    float degrees;
    const char* state;
  };
  // The angle turns into a screen vector with y negated, since screen y points down. Only these
  // sample angles are pinned, not the boundaries between tilt states.
  const Case cases[] = {{-10.0f, "-2"}, {-5.0f, "-1"}, {0.0f, "0"}, {5.0f, "1"}, {90.0f, "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const float a = c.degrees * testing::kRadians;
    second->setDirection(Vector2d(std::cos(a), -std::sin(a)));
    EXPECT_EQ(secondLog.started().back(), c.state);
  }
}

TEST(Scooter, RidesInItsParentsFrameWithARandomColour) {
  CueDevice device;
  EffectRig rig;
  auto* sea = new yvo::BaseNode(yvo::NodeCreationContext(), rig.root.get(), nullptr);
  sea->setPosition(yvo::Vector3d(100.0f, 50.0f, 0.0f));
  sea->release();
  yvo::CRandom twin = testing::twinOfRandom();
  auto* scooter = rig.make<GScooterNode>(sea);
  // Drawn in the constructor, as 50 plus up to 30.
  const float speed = 50.0f + 30.0f * twin.nextFloat();
  EXPECT_FLOAT_EQ(scooter->speed, speed);
  StateLog log(scooter, "Body", scooterStates());

  auto path = pathThrough({{200.0f, 100.0f}, {400.0f, 100.0f}});
  scooter->start(path.get(), -1, false, false);
  rig.draw();
  const char* colours[] = {"Color1", "Color2", "Color3"};
  // The colour is picked at the first draw, taking the twister value modulo 3.
  EXPECT_EQ(log.started().back(), colours[twin.nextTwister() % 3u]);
  EXPECT_EQ(device.cues.starts("MapSkuter"), 1);

  rig.tick(1, 10);
  // The path is in the root's frame and the scooter lives under the sea at (100, 50). After a 10
  // ms tick at a speed of, say, 65, x = 200 + 0.65 - 100 = 100.65. y = 100 - 50 = 50, and z
  // follows that local y.
  EXPECT_FLOAT_EQ(scooter->getPosition().x, 200.0f + speed * 0.01f - 100.0f);
  EXPECT_FLOAT_EQ(scooter->getPosition().y, 50.0f);
  EXPECT_FLOAT_EQ(scooter->getPosition().z, 50.0f);

  yvo::RefPointer<GScooterNode> held = yvo::RefPointer<GScooterNode>::retain(scooter);
  device.runUntilGone(rig, scooter);
  // Leaving the tree removes it from the sea, its actual parent.
  EXPECT_EQ(sea->getChildCount(), 0u);
  ASSERT_EQ(device.cues.player->getPlayingCount(), 1u);
  EXPECT_EQ(device.cues.player->getPlaying(0)->getFadeLength(), 500);
}

}  // namespace
}  // namespace plimova
