/*
 * Runs one speed-up streak. collectRenderables calls start on a draw while no scheduler holds the
 * node; start draws the direction, speed and start rotation and attaches the node to the scene
 * scheduler. OnUpdate, ticked every kUpdatePeriod ms, then steps through the appearing, moving and
 * disappearing phases by phaseTime_. Position changes only in the last two phases, rotation only
 * while appearing, and alpha while appearing and disappearing. When the fade-out ends, the node
 * leaves its parent.
 */
#include "game/widgets/GSpeedUpNode.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

namespace {

// A uniform float between range.x and range.y, the {min, max} read from the scene file.
float drawTwisterFrom(const Vector2d& range) {
  return sharedRandom().nextTwisterFloatRange(range.x, range.y);
}

// True when the low bit of the next twister value is set.
bool flipCoin() {
  return (sharedRandom().nextTwister() & 1u) != 0;
}

// time x 255 / length in whole numbers; long times cannot overflow.
uint32_t alphaShare(int32_t time, int32_t length) {
  // Example: a time of 500 over a length of 1000 gives 127. Callers reach it only while time <
  // length.
  return static_cast<uint32_t>(static_cast<int64_t>(time) * 255 / length);
}

}  // namespace

GSpeedUpNode::GSpeedUpNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                           yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GSpeedUpNode::~GSpeedUpNode() {
  // Detaches from the scheduler so that no tick reaches a destroyed node.
  attach(nullptr);
}

BaseNode* GSpeedUpNode::create(const yvo::NodeCreationContext& context) {
  return new GSpeedUpNode(context);
}

const yvo::WString& GSpeedUpNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GSpeedUpNode");
  return *name;
}

const yvo::WString& GSpeedUpNode::getClassName() const {
  return className();
}

const yvo::WString& GSpeedUpNode::getTypeName() const {
  return className();
}

const yvo::PropertyTable& GSpeedUpNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GSpeedUpNode::propertyTable() {
  using Node = GSpeedUpNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          vector2dRow<Node, &Node::velocityRange_>("VelocityRange"),
          vector2dRow<Node, &Node::startAngleRange_>("StartAngleRange"),
          vector2dRow<Node, &Node::targetAngleRange_>("TargetAngleRange"),
          intRow<Node, &Node::appearTime_>("AppearTime"),
          intRow<Node, &Node::movingTime_>("MovingTime"),
          intRow<Node, &Node::disappearTime_>("DisappearTime"),
      });
  return *table;
}

void GSpeedUpNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // While attached, a draw changes nothing here; only a draw without a scheduler starts a run.
  if (getScheduler()) return;
  start();
}

void GSpeedUpNode::start() {
  targetAngle_ = drawTwisterFrom(targetAngleRange_);
  // Mirrors the direction left to right half the time: 30 becomes 150.
  if (!flipCoin()) targetAngle_ = 180.0f - targetAngle_;
  const float side = flipCoin() ? 1.0f : -1.0f;
  // The start rotation lies a drawn amount to one side of the target, so the streak turns into its
  // direction while fading in.
  startRotation_ = targetAngle_ + side * drawTwisterFrom(startAngleRange_);
  velocity_ = Vector2d(drawTwisterFrom(velocityRange_), 0.0f);
  // Rotated by the target rounded to whole degrees, so the flight can differ by a fraction of a
  // degree from the final rotation.
  velocity_.rotateDegrees(yvo::saturateToInt(targetAngle_));
  // Starts fully transparent at the start rotation; both are applied at once rather than left to a
  // later frame.
  setTintAlpha(*this, 0u);
  setRotation(Vector3d(0.0f, 0.0f, startRotation_));
  updateAbsoluteTransform();
  updateAbsoluteColor();
  phase_ = kSpeedUpAppearing;
  phaseTime_ = 0;
  attach(sceneSchedulerOf(*this));
}

bool GSpeedUpNode::OnUpdate(uint32_t elapsed) {
  phaseTime_ = addMilliseconds(phaseTime_, elapsed);
  // Movement runs before the phase switch, so the tick that ends the fade-in does not move the
  // streak yet.
  if (phase_ == kSpeedUpMoving || phase_ == kSpeedUpDisappearing) {
    // elapsed is in milliseconds: at a velocity of (150, 0), a 30 ms tick moves 4.5 units.
    const float t = static_cast<float>(elapsed) * 0.001f;
    Vector3d position = getPosition();
    position.x += velocity_.x * t;
    position.y += velocity_.y * t;
    // z follows x + y, so the depth changes as the streak moves.
    position.z = (position.x + position.y) * 0.0001f;
    setPosition(position);
    markTransformDirty();
  }
  switch (phase_) {
    case kSpeedUpAppearing:
      if (phaseTime_ < appearTime_) {
        setTintAlpha(*this, alphaShare(phaseTime_, appearTime_));
        // Rotation goes linearly from the start rotation to the target, by the same share as the
        // alpha.
        const float share = static_cast<float>(phaseTime_) / static_cast<float>(appearTime_);
        setRotation(Vector3d(0.0f, 0.0f, startRotation_ + (targetAngle_ - startRotation_) * share));
      } else {
        setTintAlpha(*this, 255u);
        setRotation(Vector3d(0.0f, 0.0f, targetAngle_));
        phase_ = kSpeedUpMoving;
        // Time beyond appearTime_ is dropped when the phase clock resets.
        phaseTime_ = 0;
      }
      markTransformDirty();
      break;
    case kSpeedUpMoving:
      if (phaseTime_ >= movingTime_) {
        phaseTime_ = 0;
        phase_ = kSpeedUpDisappearing;
      }
      break;
    case kSpeedUpDisappearing:
      if (phaseTime_ < disappearTime_) {
        setTintAlpha(*this, 255u - alphaShare(phaseTime_, disappearTime_));
      } else {
        // Held until the tick returns: the parent may have held the last other reference.
        const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
        leaveParent(*this);
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

BaseNode* GSpeedUpNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSpeedUpNode>(parent, sceneManager);
}

void GSpeedUpNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GSpeedUpNode>(&source);
  // Only the settings are copied; the phase, velocity and angles of a run are not, and a copy from
  // itself is skipped.
  if (!other || other == this) return;
  velocityRange_ = other->velocityRange_;
  startAngleRange_ = other->startAngleRange_;
  targetAngleRange_ = other->targetAngleRange_;
  appearTime_ = other->appearTime_;
  movingTime_ = other->movingTime_;
  disappearTime_ = other->disappearTime_;
}

void GSpeedUpNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // Only settings that differ from the defaults are written.
  if (velocityRange_ != Vector2d(100.0f, 200.0f)) bag.addVector2d("VelocityRange", velocityRange_);
  if (targetAngleRange_ != Vector2d(0.0f, 360.0f)) {
    bag.addVector2d("TargetAngleRange", targetAngleRange_);
  }
  if (startAngleRange_ != Vector2d(0.0f, 360.0f)) {
    bag.addVector2d("StartAngleRange", startAngleRange_);
  }
  if (appearTime_ != 1000) bag.addInt("AppearTime", appearTime_);
  if (movingTime_ != 1000) bag.addInt("MovingTime", movingTime_);
  if (disappearTime_ != 1000) bag.addInt("DisappearTime", disappearTime_);
}

void GSpeedUpNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readVector2d(bag, "VelocityRange", velocityRange_);
  readVector2d(bag, "StartAngleRange", startAngleRange_);
  readVector2d(bag, "TargetAngleRange", targetAngleRange_);
  readInt(bag, "AppearTime", appearTime_);
  readInt(bag, "MovingTime", movingTime_);
  readInt(bag, "DisappearTime", disappearTime_);
}

}  // namespace plimova
