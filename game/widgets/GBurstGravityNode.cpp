/*
 * Animates one burst. When the node is drawn and has no scheduler, start draws the direction,
 * speed, brake factor, gravity and four phase times from the configured ranges, seeds the first
 * child's key-frame animations at random times, places the node at a drawn radius and attaches it
 * to the scene scheduler. On each OnUpdate, remainingMs_ counts down from lifeTime_; the node
 * fades, brakes and gains gravity inside their time windows, moves, and slows its animations. When
 * the life runs out, OnUpdate returns false, and if endEffectLife returns true the node goes back
 * to the origin. The range fields persist through the property table, bag and copyFrom; the run
 * fields are drawn anew at each start.
 */
#include "game/widgets/GBurstGravityNode.h"

#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::KeyFrame;
using yvo::Vector2d;
using yvo::Vector3d;

namespace {

constexpr float kPi = 3.1415927f;
// Where an animation without a looping end is started: somewhere in its first 700 ms.
constexpr uint32_t kPlainSeekRange = 700;

}  // namespace

GBurstGravityNode::GBurstGravityNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                     yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GBurstGravityNode::~GBurstGravityNode() {
  // Counterpart of the attach at the end of start, done before the held animations are released.
  attach(nullptr);
  animations_.clear();
}

BaseNode* GBurstGravityNode::create(const yvo::NodeCreationContext& context) {
  return new GBurstGravityNode(context);
}

const yvo::WString& GBurstGravityNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GBurstGravityNode");
  return *name;
}

const yvo::WString& GBurstGravityNode::getClassName() const {
  return className();
}

const yvo::WString& GBurstGravityNode::getTypeName() const {
  return className();
}

const yvo::PropertyTable& GBurstGravityNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GBurstGravityNode::propertyTable() {
  using Node = GBurstGravityNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          vector2dRow<Node, &Node::accel1StartTimeRange_>("Accel1StartTimeRange"),
          vector2dRow<Node, &Node::accel1EndTimeRange_>("Accel1EndTimeRange"),
          vector2dRow<Node, &Node::accel2StartTimeRange_>("Accel2StartTimeRange"),
          vector2dRow<Node, &Node::accel2EndTimeRange_>("Accel2EndTimeRange"),
          vector2dRow<Node, &Node::velocityAngleRange_>("VelocityAngleRange"),
          vector2dRow<Node, &Node::radiusRange_>("RadiusRange"),
          vector2dRow<Node, &Node::velocityRange_>("VelocityRange"),
          vector2dRow<Node, &Node::accel1Range_>("Accel1Range"),
          vector2dRow<Node, &Node::accel2XRange_>("Accel2XRange"),
          vector2dRow<Node, &Node::accel2YRange_>("Accel2YRange"),
          intRow<Node, &Node::disappearTime_>("DisappearTime"),
          intRow<Node, &Node::lifeTime_>("LifeTime"),
      });
  return *table;
}

int32_t GBurstGravityNode::drawTime(const Vector2d& range) {
  // Ends become integers through saturateToInt, so (250.7, 400.2) draws from 250 to 400.
  const int32_t lo = yvo::saturateToInt(range.x);
  const int32_t hi = yvo::saturateToInt(range.y);
  // A reversed range would make the span wrap round to any 32-bit time.
  if (hi <= lo) return lo;
  return sharedRandom().nextIntRange(lo, hi);
}

void GBurstGravityNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // While a scheduler is attached, drawing changes nothing; the first draw without one starts a
  // new run.
  if (getScheduler()) return;
  start();
}

void GBurstGravityNode::start() {
  // Degrees to radians: 90 gives direction (0, 1).
  const float angle = drawFrom(velocityAngleRange_) * kPi / 180.0f;
  direction_ = Vector2d(std::cos(angle), std::sin(angle));
  const float speed = drawFrom(velocityRange_);
  // Speed 200 at angle 0 gives velocity (200, 0).
  burstVelocity_ = Vector2d(direction_.x * speed, direction_.y * speed);
  brakeFactor_ = drawFrom(accel1Range_);
  gravity_.x = drawFrom(accel2XRange_);
  gravity_.y = drawFrom(accel2YRange_);
  // Phase times count down on the remaining-time clock: with LifeTime 2000 and drawn braking times
  // 300 and 800, phase1StartMs_ is 1700 and phase1EndMs_ 1200, so braking runs from 300 to 800 ms
  // into the burst.
  remainingMs_ = lifeTime_;
  phase1StartMs_ =
      addMilliseconds(remainingMs_, -static_cast<int64_t>(drawTime(accel1StartTimeRange_)));
  phase1EndMs_ =
      addMilliseconds(remainingMs_, -static_cast<int64_t>(drawTime(accel1EndTimeRange_)));
  phase2StartMs_ =
      addMilliseconds(remainingMs_, -static_cast<int64_t>(drawTime(accel2StartTimeRange_)));
  phase2EndMs_ =
      addMilliseconds(remainingMs_, -static_cast<int64_t>(drawTime(accel2EndTimeRange_)));
  // Animations are seeded before the node is placed and attached, so the first tick already drives
  // them.
  collectAnimations();
  const float radius = drawFrom(radiusRange_);
  // The burst starts radius units out along its direction, not at the parent's origin.
  setPosition(Vector3d(direction_.x * radius, direction_.y * radius, 0.0f));
  markTransformDirty();
  // Attached last, after every run value has been drawn.
  attach(sceneSchedulerOf(*this));
}

void GBurstGravityNode::collectAnimations() {
  // Cleared at each start so animations from an earlier state are no longer driven.
  animations_.clear();
  BaseNode* first = getChild(0);
  yvo::NodeState* state = first ? first->getCurrentState() : nullptr;
  // With no child, or a child without a current state, there are no animations to slow.
  if (!state) return;
  yvo::CRandom& random = sharedRandom();
  const yvo::Array<yvo::Base*>& actions = state->getActions();
  for (uint32_t i = 0; i < actions.size(); ++i) {
    KeyFrame* animation = yvo::kind_cast<KeyFrame>(actions[i]);
    // Actions that are not key frames are skipped.
    if (!animation) continue;
    animations_.append(yvo::RefPointer<KeyFrame>::retain(animation));
    const uint32_t frames = animation->getFrameCount();
    uint32_t range = kPlainSeekRange;
    // A looping animation may start anywhere in the first nine tenths of its length.
    if (frames > 1 && animation->getFrame(frames - 1).g != -1) {
      const int32_t n = yvo::saturateToInt(animation->getLength() * 0.9f);
      // A length of 2000 gives a range of 1800; a result of 0 or less keeps 700.
      if (n > 0) range = static_cast<uint32_t>(n);
    }
    // The modulo puts the start between 0 and range-1 ms.
    animation->setTime(static_cast<float>(random.nextTwister() % range), true);
  }
}

bool GBurstGravityNode::OnUpdate(uint32_t elapsed) {
  remainingMs_ = addMilliseconds(remainingMs_, -static_cast<int64_t>(elapsed));
  if (remainingMs_ <= 0) {
    // Only when endEffectLife returns true is the node reset to the origin for its next start.
    if (endEffectLife(*this)) {
      setPosition(Vector3d(0.0f, 0.0f, 0.0f));
      markTransformDirty();
    }
    return false;
  }
  // The fade is applied before braking, gravity and the move.
  fadeForRemainingLife(*this, remainingMs_, disappearTime_);
  // Milliseconds to seconds: a 30 ms tick gives 0.03.
  const float s = static_cast<float>(elapsed) * 0.001f;
  // Braking applies once per tick and is not scaled by time, so a factor of 0.9 over 10 ticks
  // leaves about 0.35 of the speed. Both window bounds are exclusive.
  if (phase1EndMs_ < remainingMs_ && remainingMs_ < phase1StartMs_) {
    burstVelocity_.x *= brakeFactor_;
    burstVelocity_.y *= brakeFactor_;
  }
  // Gravity is scaled by the tick: 1000 per second squared over 30 ms adds 30 to the velocity.
  if (phase2EndMs_ < remainingMs_ && remainingMs_ < phase2StartMs_) {
    burstVelocity_.x += gravity_.x * s;
    burstVelocity_.y += gravity_.y * s;
  }
  Vector3d position = getPosition();
  position.x += burstVelocity_.x * s;
  position.y += burstVelocity_.y * s;
  setPosition(position);
  markTransformDirty();
  // The life may have been changed under a running burst.
  const float speed = lifeTime_ > 0
                          ? static_cast<float>(remainingMs_) * 5.0f / static_cast<float>(lifeTime_)
                          : 0.0f;
  for (uint32_t i = 0; i < animations_.size(); ++i) {
    animations_[i]->setSpeed(speed > 0.1f ? speed : 0.1f);
  }
  return true;
}

BaseNode* GBurstGravityNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GBurstGravityNode>(parent, sceneManager);
}

void GBurstGravityNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GBurstGravityNode>(&source);
  // A self-copy, or a source of another kind, stops after the base fields.
  if (!other || other == this) return;
  accel1StartTimeRange_ = other->accel1StartTimeRange_;
  accel1EndTimeRange_ = other->accel1EndTimeRange_;
  accel2StartTimeRange_ = other->accel2StartTimeRange_;
  accel2EndTimeRange_ = other->accel2EndTimeRange_;
  velocityAngleRange_ = other->velocityAngleRange_;
  radiusRange_ = other->radiusRange_;
  velocityRange_ = other->velocityRange_;
  accel1Range_ = other->accel1Range_;
  accel2XRange_ = other->accel2XRange_;
  accel2YRange_ = other->accel2YRange_;
  disappearTime_ = other->disappearTime_;
  lifeTime_ = other->lifeTime_;
}

void GBurstGravityNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  writeVector2dUnlessZero(bag, "Accel1StartTimeRange", accel1StartTimeRange_);
  writeVector2dUnlessZero(bag, "Accel1EndTimeRange", accel1EndTimeRange_);
  writeVector2dUnlessZero(bag, "Accel2StartTimeRange", accel2StartTimeRange_);
  writeVector2dUnlessZero(bag, "Accel2EndTimeRange", accel2EndTimeRange_);
  writeVector2dUnlessZero(bag, "VelocityAngleRange", velocityAngleRange_);
  writeVector2dUnlessZero(bag, "RadiusRange", radiusRange_);
  writeVector2dUnlessZero(bag, "VelocityRange", velocityRange_);
  writeVector2dUnlessZero(bag, "Accel1Range", accel1Range_);
  writeVector2dUnlessZero(bag, "Accel2XRange", accel2XRange_);
  writeVector2dUnlessZero(bag, "Accel2YRange", accel2YRange_);
  // "DisappearTime" is written at its default too, and at 0, which would otherwise read back as
  // the default.
  bag.addInt("DisappearTime", disappearTime_);
  // A LifeTime of 0 matches the default and is left out.
  if (lifeTime_ != 0) bag.addInt("LifeTime", lifeTime_);
}

void GBurstGravityNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readVector2d(bag, "Accel1StartTimeRange", accel1StartTimeRange_);
  readVector2d(bag, "Accel1EndTimeRange", accel1EndTimeRange_);
  readVector2d(bag, "Accel2StartTimeRange", accel2StartTimeRange_);
  readVector2d(bag, "Accel2EndTimeRange", accel2EndTimeRange_);
  readVector2d(bag, "VelocityAngleRange", velocityAngleRange_);
  readVector2d(bag, "RadiusRange", radiusRange_);
  readVector2d(bag, "VelocityRange", velocityRange_);
  readVector2d(bag, "Accel1Range", accel1Range_);
  readVector2d(bag, "Accel2XRange", accel2XRange_);
  readVector2d(bag, "Accel2YRange", accel2YRange_);
  // Both integers are read after the ten ranges.
  readInt(bag, "DisappearTime", disappearTime_);
  readInt(bag, "LifeTime", lifeTime_);
}

}  // namespace plimova
