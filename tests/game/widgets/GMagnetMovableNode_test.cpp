/*
 * Tests GMagnetMovableNode, which moves by a thrown velocity that decays and by a pull towards an
 * aim point beside its target; the pull grows each tick. HalfScaleShell, installed as the
 * GShellServices, halves window points into design points, so a target at window (200, 400) is
 * aimed at from design (100, 200). RecordingOwner logs the calls the magnet makes on an
 * IHeartIconsOwner. Once the magnet is past the aim point it snaps there at z 10 and plays its
 * child's SelfDestruct state. When that state completes it lets go of the target, and on the next
 * tick it unlocks and refreshes the owner and leaves the tree.
 */
#include "game/widgets/GMagnetMovableNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/CEventNode.h"
#include "game/widgets/GShellServices.h"
#include "game/widgets/IHeartIconsOwner.h"
#include "tests/support/EffectTestRig.h"

namespace plimova {
namespace {

using testing::EffectRig;
using testing::nameId;
using yvo::BaseNode;
using yvo::RefPointer;
using yvo::Vector2d;
using yvo::Vector3d;

// Window points are twice the design points.
class HalfScaleShell : public GShellServices {
 public:
  // Halves each coordinate, so a window point maps to a design point half as far from the origin.
  Vector2d screenToDesign(const Vector2d& p) const override {
    return Vector2d(p.x * 0.5f, p.y * 0.5f);
  }
};

class RecordingOwner : public IHeartIconsOwner {
 public:
  // Records each call in order so the tests can check when the owner is unlocked and refreshed.
  void setHeartIconsLocked(bool locked) override { calls.push_back(locked ? "lock" : "unlock"); }
  void updateHeartIcons() override { calls.push_back("update"); }
  std::vector<std::string> calls;
};

class MagnetTest : public ::testing::Test {
 protected:
  // Installing in the constructor and clearing in the destructor keeps the global shell pointer
  // from outliving shell_.
  MagnetTest() { GShellServices::install(&shell_); }
  ~MagnetTest() override { GShellServices::install(nullptr); }

  // A target whose absolute place is (x, y) on the window.
  BaseNode* makeTarget(float x, float y) {
    BaseNode* target = rig_.make<BaseNode>();
    target->setPosition(Vector3d(x, y, 0.0f));
    // Updating the absolute transform makes the target's window place current before any draw or
    // tick.
    target->updateAbsoluteTransform();
    return target;
  }

  // A magnet under a holder, with a child that plays "SelfDestruct" for 60 ms.
  GMagnetMovableNode* makeMagnet(const Vector3d& start) {
    holder_ = rig_.make<BaseNode>();
    auto* magnet = rig_.make<GMagnetMovableNode>(holder_);
    // The icon is released right after joining the magnet, so the magnet holds its only reference.
    auto* icon = new BaseNode(yvo::NodeCreationContext(), magnet, nullptr);
    // 60 ms is two 30 ms ticks, which the arrival test counts on.
    testing::giveState(icon, "SelfDestruct", 60);
    icon->release();
    magnet->setPosition(start);
    return magnet;
  }

  HalfScaleShell shell_;
  EffectRig rig_;
  BaseNode* holder_ = nullptr;
};

// Each 30 ms tick first takes 2.4 off the throw speed, then moves by the new speed x 0.03. 400 -
// 2.4 x 166 = 1.6 is the last positive speed; the next step would fall below 0, so the speed
// becomes exactly 0 and the magnet stops for good.
TEST_F(MagnetTest, AThrowOf400UnitsASecondIsGoneAfterFiveSeconds) {
  BaseNode* target = makeTarget(4000.0f, 0.0f);  // far to the right: never reached here
  GMagnetMovableNode* magnet = makeMagnet(Vector3d(0.0f, 0.0f, 0.0f));
  // A pull strength of 0 keeps the pull speed at 0, so only the throw moves the magnet.
  magnet->pullStrength = 0.0f;
  magnet->setVelocity(Vector2d(0.0f, 400.0f));
  magnet->setTarget(target, nullptr);
  rig_.tick();
  EXPECT_NEAR(magnet->getThrowVelocity().y, 397.6f, 1e-3f);
  EXPECT_NEAR(magnet->getPosition().y, 397.6f * 0.03f, 1e-3f);
  rig_.tick(165);  // 4980 ms
  EXPECT_GT(magnet->getThrowVelocity().y, 0.0f);
  EXPECT_LT(magnet->getThrowVelocity().y, 2.4f);
  rig_.tick();  // 5010 ms
  EXPECT_EQ(magnet->getThrowVelocity(), Vector2d(0.0f, 0.0f));
  const Vector3d stopped = magnet->getPosition();
  // 0.03 x (400 - 2.4 k) summed over the 166 moving ticks.
  EXPECT_NEAR(stopped.y, 994.0f, 0.5f);
  // Ten more ticks leave it in place: no speed remains and the target is out of reach.
  rig_.tick(10);
  EXPECT_EQ(magnet->getPosition(), stopped);
  EXPECT_EQ(magnet->getPullSpeed(), 0.0f);
}

// With the default pull, the speed grows by pullStrength x 0.03 each tick, giving 500 x 0.03 = 15
// after one tick. Each step runs along the unit vector to the aim point (123, 222) and keeps z.
TEST_F(MagnetTest, ThePullGrowsAndLeadsTowardsTheAimPoint) {
  BaseNode* target = makeTarget(200.0f, 400.0f);  // aim (100 + 23, 200 + 22)
  GMagnetMovableNode* magnet = makeMagnet(Vector3d(0.0f, 0.0f, 3.0f));
  magnet->setTarget(target, nullptr);
  // setTarget records the place the magnet starts from.
  EXPECT_EQ(magnet->getStartPosition(), Vector3d(0.0f, 0.0f, 3.0f));
  rig_.tick();
  EXPECT_FLOAT_EQ(magnet->getPullSpeed(), 15.0f);  // 500 x 0.03
  const float length = std::sqrt(123.0f * 123.0f + 222.0f * 222.0f);
  EXPECT_NEAR(magnet->getPosition().x, 123.0f / length * 15.0f * 0.03f, 1e-5f);
  EXPECT_NEAR(magnet->getPosition().y, 222.0f / length * 15.0f * 0.03f, 1e-5f);
  EXPECT_EQ(magnet->getPosition().z, 3.0f);
  magnet->pullStrength = 800.0f;
  // Raising the strength to 800 adds 800 x 0.03 = 24 on this tick.
  rig_.tick();
  EXPECT_FLOAT_EQ(magnet->getPullSpeed(), 15.0f + 24.0f);
}

// Without an owner the aim is the target's design point plus (23, 22); with an owner it is plus
// the magnet's Bounds width on x and nothing on y. Target (200, 80) gives the design point (100,
// 40).
TEST_F(MagnetTest, AimOffsetsDependOnTheOwner) {
  struct Case {
    bool owner;
    Vector3d arrival;
  };
  const Case cases[] = {
      {false, Vector3d(100.0f + 23.0f, 40.0f + 22.0f, 10.0f)},
      {true, Vector3d(100.0f + 36.0f, 40.0f, 10.0f)},  // the magnet's own Bounds width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    RecordingOwner owner;
    BaseNode* target = makeTarget(200.0f, 80.0f);
    GMagnetMovableNode* magnet = makeMagnet(Vector3d(0.0f, 0.0f, 0.0f));
    magnet->setBounds(Vector3d(36.0f, 12.0f, 0.0f));
    magnet->pullStrength = 0.0f;
    magnet->setVelocity(Vector2d(3000.0f, 0.0f));  // 90 units a tick to the right
    magnet->setTarget(target, c.owner ? &owner : nullptr);
    // Three ticks of up to 90 units carry the magnet past an aim x of 123 or 136.
    rig_.tick(3);
    ASSERT_TRUE(magnet->hasArrived());
    EXPECT_EQ(magnet->getPosition(), c.arrival);
    // Three more ticks let SelfDestruct finish and the magnet leave before the next case builds a
    // new one.
    rig_.tick(3);
  }
}

TEST_F(MagnetTest, ArrivalSnapsPlaysSelfDestructAndTheNextTickAfterItLeaves) {
  RecordingOwner owner;
  BaseNode* target = makeTarget(100.0f, 100.0f);  // aim (50 + 20, 50) with Bounds width 20
  GMagnetMovableNode* magnet = makeMagnet(Vector3d(0.0f, 50.0f, 0.0f));
  RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(magnet);
  magnet->setBounds(Vector3d(20.0f, 20.0f, 0.0f));
  magnet->pullStrength = 0.0f;
  magnet->setVelocity(Vector2d(1000.0f, 0.0f));  // 30 units a tick, less the damping
  magnet->setTarget(target, &owner);
  rig_.tick(3);  // tested at about 0, 30 and 60: not past 70 yet
  EXPECT_FALSE(magnet->hasArrived());
  EXPECT_TRUE(owner.calls.empty());
  rig_.tick();  // tested at about 89.6, past 70: arrives
  EXPECT_TRUE(magnet->hasArrived());
  // The magnet is snapped exactly onto the aim point, with z raised to 10, whatever the overshoot.
  EXPECT_EQ(magnet->getPosition(), Vector3d(70.0f, 50.0f, 10.0f));
  // Arrival unlocks the owner once; no refresh happens yet.
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"unlock"}));
  ASSERT_NE(magnet->getChild(0)->getCurrentState(), nullptr);
  EXPECT_EQ(magnet->getChild(0)->getCurrentState()->getNameId(), nameId("SelfDestruct"));
  // Still on the aim point while the state plays; the target moving changes nothing.
  target->setPosition(Vector3d(500.0f, 500.0f, 0.0f));
  target->updateAbsoluteTransform();
  rig_.tick();
  EXPECT_EQ(magnet->getPosition(), Vector3d(70.0f, 50.0f, 10.0f));
  EXPECT_EQ(magnet->getTarget(), target);
  rig_.tick();  // the state completes: the target is let go
  EXPECT_EQ(magnet->getTarget(), nullptr);
  // Letting go of the target does not remove the magnet yet; that waits for the next tick.
  EXPECT_EQ(magnet->getParent(), holder_);
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"unlock"}));
  rig_.tick();  // unlocks, then refreshes, then leaves
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"unlock", "unlock", "update"}));
  EXPECT_EQ(magnet->getParent(), nullptr);
  // Leaving also drops the scheduler link and every reference except the one watch holds.
  EXPECT_EQ(magnet->getScheduler(), nullptr);
  EXPECT_EQ(watch->getRefCount(), 1);
}

// The aim x, 154 / 2 + 23 = 100, equals the start x, and that makes the aim count as lying to the
// right. A throw to the right is past it by the second tick, a throw to the left never is, and
// sitting exactly on it does not count.
TEST_F(MagnetTest, AnAimWithTheStartXCountsAsRightwards) {
  struct Case {
    float throwX;
    bool arrives;
  };
  const Case cases[] = {{100.0f, true}, {-100.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throwX);
    BaseNode* target = makeTarget(154.0f, 0.0f);  // aim x = 77 + 23 = 100
    GMagnetMovableNode* magnet = makeMagnet(Vector3d(100.0f, 22.0f, 0.0f));
    magnet->pullStrength = 0.0f;
    magnet->setVelocity(Vector2d(c.throwX, 0.0f));
    magnet->setTarget(target, nullptr);
    rig_.tick();  // on the aim's x: not past it
    EXPECT_FALSE(magnet->hasArrived());
    rig_.tick();
    EXPECT_EQ(magnet->hasArrived(), c.arrives);
  }
}

// Clearing the target drops the magnet's reference to it. The next tick then unlocks and refreshes
// the owner and removes the magnet, as after SelfDestruct.
TEST_F(MagnetTest, LettingGoOfTheTargetOrNeverHavingOne) {
  RecordingOwner owner;
  BaseNode* target = makeTarget(1000.0f, 0.0f);
  GMagnetMovableNode* magnet = makeMagnet(Vector3d(0.0f, 0.0f, 0.0f));
  RefPointer<BaseNode> watch = RefPointer<BaseNode>::retain(magnet);
  magnet->setTarget(target, &owner);
  EXPECT_EQ(target->getRefCount(), 2);  // held by the magnet
  magnet->setTarget(nullptr, &owner);
  EXPECT_EQ(target->getRefCount(), 1);
  rig_.tick();
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"unlock", "update"}));
  EXPECT_EQ(magnet->getParent(), nullptr);

  // One whose target was never set never ticks.
  GMagnetMovableNode* idle = makeMagnet(Vector3d(5.0f, 5.0f, 0.0f));
  // Without a target nothing is scheduled, so the magnet stays under its holder.
  rig_.tick(3);
  EXPECT_EQ(idle->getScheduler(), nullptr);
  EXPECT_EQ(idle->getParent(), holder_);
  // Outside a scene it does not tick either.
  auto loose =
      RefPointer<GMagnetMovableNode>::adopt(new GMagnetMovableNode(yvo::NodeCreationContext()));
  // setTarget still stores the target, but a magnet outside a scene schedules nothing.
  loose->setTarget(target, nullptr);
  EXPECT_EQ(loose->getScheduler(), nullptr);
  EXPECT_EQ(loose->getTarget(), target);
}

// A SelfDestruct completion that comes before arrival is not handled, so onEvent returns false and
// the target is kept. Setting another state and ticking keeps it too.
TEST_F(MagnetTest, OnlyACompletedSelfDestructAfterArrivingLetsGo) {
  BaseNode* target = makeTarget(1000.0f, 0.0f);
  GMagnetMovableNode* magnet = makeMagnet(Vector3d(0.0f, 0.0f, 0.0f));
  magnet->setTarget(target, nullptr);
  yvo::CEventNodeStateComplete early(magnet, nameId("SelfDestruct"));
  EXPECT_FALSE(magnet->onEvent(&early));
  EXPECT_EQ(magnet->getTarget(), target);  // not arrived yet
  magnet->setState(nameId("Hide"));
  rig_.tick();
  EXPECT_EQ(magnet->getTarget(), target);
}

}  // namespace
}  // namespace plimova
