/*
 * Moves a node once along a cubic Hermite curve between the first two path keys. setPath copies
 * the keys, puts the node on the first key and attaches it to the scene's scheduler. From then on
 * OnUpdate runs on each tick: it counts time through a waiting phase and then a moving phase, and
 * in the moving phase move evaluates the curve at the current fraction of durationMs. When the
 * fraction reaches one, the node lands on the end key, goes idle and starts its self-destruct
 * state. OnStateComplete then takes the node out of its parent.
 */
#include "game/widgets/GSplineMovableNode.h"

#include "engine/foundation/Matrix4.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;

namespace {

// Returns a*p + b*q + c*r + d*s, one component at a time. move passes the four Hermite basis
// weights, or their derivatives, with the two positions and two tangents.
Vector2d weighted(float a, const Vector2d& p, float b, const Vector2d& q, float c,
                  const Vector2d& r, float d, const Vector2d& s) {
  return Vector2d(a * p.x + b * q.x + c * r.x + d * s.x, a * p.y + b * q.y + c * r.y + d * s.y);
}

}  // namespace

GSplineMovableNode::GSplineMovableNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                       yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GSplineMovableNode::~GSplineMovableNode() {
  // Attaching to null ends the scheduling that setPath started, before the keys go away.
  attach(nullptr);
  keys_.clear();
}

BaseNode* GSplineMovableNode::create(const yvo::NodeCreationContext& context) {
  return new GSplineMovableNode(context);
}

const yvo::WString& GSplineMovableNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GSplineMovableNode");
  return *name;
}

const yvo::WString& GSplineMovableNode::getClassName() const {
  return className();
}

const yvo::WString& GSplineMovableNode::getTypeName() const {
  return className();
}

void GSplineMovableNode::setPath(const yvo::Array<SplineKey>& path) {
  if (path.size() < 2) return;
  keys_ = path;
  // The second key's follow node is held for as long as the flight lasts, because move reads its
  // transform on every moving tick.
  followHold_ = yvo::RefPointer<BaseNode>::retain(keys_[1].followNode);
  elapsedMs_ = 0;
  // A delay of zero or less skips waiting, so the very first tick already moves the node.
  phase_ = delayMs <= 0 ? kMoving : kWaiting;
  setPosition(yvo::Vector3d(keys_[0].position.x, keys_[0].position.y, 0.0f));
  markTransformDirty();
  // The node is attached only after its keys, phase and start position are set, so the first tick
  // sees a complete flight.
  attach(sceneSchedulerOf(*this));
}

bool GSplineMovableNode::OnUpdate(uint32_t elapsed) {
  // Landing may complete "SelfDestruct" at once and take the node out of the tree.
  yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
  elapsedMs_ = addMilliseconds(elapsedMs_, elapsed);
  if (phase_ == kWaiting) {
    if (elapsedMs_ >= delayMs) {
      // Resetting the count makes durationMs run from the end of the delay. The overshoot of the
      // last waiting tick is dropped: with a 100 ms delay and 30 ms ticks, waiting ends at 120 ms
      // and motion starts from 0.
      elapsedMs_ = 0;
      phase_ = kMoving;
    }
  } else if (phase_ == kMoving) {
    move();
  }
  return true;
}

void GSplineMovableNode::move() {
  SplineKey& end = keys_[1];
  if (BaseNode* follow = end.followNode) {
    // The follow node's transform is brought up to date first, so the translation read below
    // belongs to this tick. Elements 12 and 13 are that translation, and the follow node's pivot
    // point is added to it.
    follow->updateAbsoluteTransform();
    const yvo::Matrix4& transform = follow->getAbsoluteTransform();
    end.position = Vector2d(transform[12] + follow->getPivotPoint().x,
                            transform[13] + follow->getPivotPoint().y);
  }
  const SplineKey& begin = keys_[0];
  // A duration of 0 or less would make t infinite or NaN: such a flight lands at once.
  const float t =
      durationMs > 0 ? static_cast<float>(elapsedMs_) / static_cast<float>(durationMs) : 1.0f;
  Vector2d position;
  Vector2d tangent;
  // Any t of one or more lands exactly on the end key, however far past it the time has run; 1020
  // ms of 1000 still lands at the end position.
  if (t >= 1.0f) {
    // The phase becomes idle before the state starts, so any later tick leaves the node where it
    // is.
    phase_ = kIdle;
    setState(selfDestructStateId());
    position = end.position;
    tangent = end.tangent;
  } else {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // These are the Hermite basis weights for start point, start tangent, end point and end
    // tangent. At t = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    position = weighted(2.0f * t3 - 3.0f * t2 + 1.0f, begin.position, t3 - 2.0f * t2 + t,
                        begin.tangent, 3.0f * t2 - 2.0f * t3, end.position, t3 - t2, end.tangent);
    if (alignToPath) {
      // This is the derivative of the curve. At t = 0 the weights are 0, 1, 0, 0, so the direction
      // is exactly begin.tangent.
      tangent =
          weighted(6.0f * t2 - 6.0f * t, begin.position, 3.0f * t2 - 4.0f * t + 1.0f, begin.tangent,
                   6.0f * t - 6.0f * t2, end.position, 3.0f * t2 - 2.0f * t, end.tangent);
    }
  }
  setPosition(yvo::Vector3d(position.x, position.y, 0.0f));
  markTransformDirty();
  // On landing, the end key's tangent sets the final rotation.
  if (alignToPath) setRotation(yvo::Vector3d(0.0f, 0.0f, tangent.getAngle() + 90.0f));
}

bool GSplineMovableNode::OnStateComplete(yvo::CEventNodeStateComplete* event) {
  // Only completion of the self-destruct state is handled. Any other state, or a null event, is
  // reported as not handled.
  if (!event || event->stateId != selfDestructStateId()) return false;
  leaveParent(*this);
  return true;
}

BaseNode* GSplineMovableNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSplineMovableNode>(parent, sceneManager);
}

}  // namespace plimova
