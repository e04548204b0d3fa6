/*
 * Moves a node onto another node's on-screen position in 30 ms ticks from the scene scheduler.
 * setTarget fixes the start point, holds the target and starts the ticks. OnUpdate damps the throw
 * velocity, grows the pull speed and detects arrival when the node crosses the aim's x.
 * OnStateComplete drops the target after SelfDestruct, and the next tick without a target detaches
 * the node from its parent. arrived_ and target_ are the state the two handlers share.
 */
#include "game/widgets/GMagnetMovableNode.h"

#include <cmath>

#include "engine/foundation/Matrix4.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/GShellServices.h"
#include "game/widgets/IHeartIconsOwner.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

namespace {

// The throw loses this many units per second every second.
constexpr float kThrowDamping = 80.0f;

}  // namespace

GMagnetMovableNode::GMagnetMovableNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                       yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GMagnetMovableNode::~GMagnetMovableNode() {
  // Leaves the scheduler first, so no tick can reach a half-destroyed node.
  attach(nullptr);
  target_.reset();
}

BaseNode* GMagnetMovableNode::create(const yvo::NodeCreationContext& context) {
  return new GMagnetMovableNode(context);
}

const yvo::WString& GMagnetMovableNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GMagnetMovableNode");
  return *name;
}

const yvo::WString& GMagnetMovableNode::getClassName() const {
  return className();
}

const yvo::WString& GMagnetMovableNode::getTypeName() const {
  return className();
}

void GMagnetMovableNode::setTarget(BaseNode* target, IHeartIconsOwner* ownerClient) {
  target_ = yvo::RefPointer<BaseNode>::retain(target);
  ownerClient_ = ownerClient;
  startPosition_ = getPosition();
  pullSpeed_ = 0.0f;
  attach(sceneSchedulerOf(*this));
}

bool GMagnetMovableNode::OnUpdate(uint32_t elapsed) {
  if (!target_) {
    if (ownerClient_) {
      ownerClient_->setHeartIconsLocked(false);
      ownerClient_->updateHeartIcons();
    }
    // Held until the tick returns: the parent may have held the last other reference.
    const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
    leaveParent(*this);
    return false;
  }
  if (arrived_) return true;

  // Milliseconds to seconds; at the 30 ms period s is 0.03.
  const float s = static_cast<float>(elapsed) * 0.001f;
  if (throwVelocity_.x != 0.0f || throwVelocity_.y != 0.0f) {
    const float length =
        std::sqrt(throwVelocity_.x * throwVelocity_.x + throwVelocity_.y * throwVelocity_.y);
    // A throw of (60, 80) has length 100. At s = 0.03 the loss is 2.4, which leaves length 97.6 in
    // the same direction. A length below the loss becomes exactly zero instead of reversing.
    const float loss = kThrowDamping * s;
    if (length < loss) {
      throwVelocity_ = Vector2d(0.0f, 0.0f);
    } else {
      throwVelocity_.setLength(length - loss);
    }
  }
  // With the default strength of 500, the pull speed grows by 15 each 30 ms tick.
  pullSpeed_ += pullStrength * s;

  const yvo::Matrix4& transform = target_->getAbsoluteTransform();
  // Elements 12 and 13 of the target's absolute transform are read as its screen position and
  // converted to design coordinates.
  const Vector2d aim = GShellServices::get().screenToDesign(Vector2d(transform[12], transform[13]));
  float ax = aim.x;
  float ay = aim.y;
  if (ownerClient_) {
    // With an owner, the aim's x is shifted by this node's own bounds x; without one, a fixed
    // offset of 23 and 22 is used.
    ax += getBounds().x;
  } else {
    ax += 23.0f;
    ay += 22.0f;
  }

  Vector3d position = getPosition();
  // The direction is fixed by where the flight started. A start x of 100 and an aim x of 300 give
  // +1; once x passes 300, say at 310, the product 1 * (300 - 310) is negative and the node
  // arrives. Only x decides arrival.
  const float towards = ax - startPosition_.x >= 0.0f ? 1.0f : -1.0f;
  if (towards * (ax - position.x) < 0.0f) {
    if (ownerClient_) ownerClient_->setHeartIconsLocked(false);
    arrived_ = true;
    setPosition(Vector3d(ax, ay, 10.0f));
    markTransformDirty();
    // A node without children completes the state at once.
    yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
    setState(selfDestructStateId());
    return true;
  }
  Vector3d pull(ax - position.x, ay - position.y, 0.0f);
  // Only the direction is kept from the pull; its size comes from pullSpeed_.
  pull.normalize();
  position.x += (throwVelocity_.x + pull.x * pullSpeed_) * s;
  position.y += (throwVelocity_.y + pull.y * pullSpeed_) * s;
  setPosition(position);
  markTransformDirty();
  return true;
}

bool GMagnetMovableNode::OnStateComplete(yvo::CEventNodeStateComplete* event) {
  // Only the SelfDestruct completion after arrival drops the target; the next tick then sees no
  // target and leaves the parent.
  if (arrived_ && event && event->stateId == selfDestructStateId()) target_.reset();
  return false;
}

BaseNode* GMagnetMovableNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMagnetMovableNode>(parent, sceneManager);
}

}  // namespace plimova
