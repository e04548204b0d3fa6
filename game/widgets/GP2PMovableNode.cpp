/*
 * Moves a node along a straight segment in 30 ms ticks. Drawing the node for the first time
 * attaches it to the scene scheduler. Each OnUpdate adds velocity times the elapsed seconds to the
 * distance travelled and places the node that far from startPoint along the segment. Once the
 * distance exceeds the segment's length, the node leaves its parent.
 */
#include "game/widgets/GP2PMovableNode.h"

#include <cmath>

#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector3d;

GP2PMovableNode::GP2PMovableNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                 yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GP2PMovableNode::~GP2PMovableNode() {
  // Leaves the scheduler, so no tick reaches a destroyed node.
  attach(nullptr);
}

BaseNode* GP2PMovableNode::create(const yvo::NodeCreationContext& context) {
  return new GP2PMovableNode(context);
}

const yvo::WString& GP2PMovableNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GP2PMovableNode");
  return *name;
}

const yvo::WString& GP2PMovableNode::getClassName() const {
  return className();
}

const yvo::WString& GP2PMovableNode::getTypeName() const {
  return className();
}

const yvo::PropertyTable& GP2PMovableNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GP2PMovableNode::propertyTable() {
  using Node = GP2PMovableNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(), {floatRow<Node, &Node::velocity>("Velocity")});
  return *table;
}

void GP2PMovableNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // Attaches only while unscheduled, so later draws do not attach again.
  if (!getScheduler()) attach(sceneSchedulerOf(*this));
}

bool GP2PMovableNode::OnUpdate(uint32_t elapsed) {
  elapsedMs_ = addMilliseconds(elapsedMs_, elapsed);
  // At velocity 200 and a 30 ms tick, the node travels 6 units per tick.
  distance_ += velocity * static_cast<float>(elapsed) * 0.001f;
  // The segment is recomputed every tick, so changing startPoint or endPoint mid-flight takes
  // effect at once, measured from the new start.
  Vector3d way = endPoint - startPoint;
  const float length = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
  // The node leaves only when the distance exceeds the length, so a tick that lands exactly on the
  // end still places it there.
  if (length < distance_) {
    // Held until the tick returns: the parent may have held the last other reference.
    const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
    leaveParent(*this);
    return false;
  }
  way.normalize();
  setPosition(Vector3d(startPoint.x + way.x * distance_, startPoint.y + way.y * distance_,
                       startPoint.z + way.z * distance_));
  markTransformDirty();
  return true;
}

BaseNode* GP2PMovableNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GP2PMovableNode>(parent, sceneManager);
}

void GP2PMovableNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GP2PMovableNode>(&source);
  if (!other || other == this) return;
  // Only velocity is copied; the points and the progress stay as they were.
  velocity = other->velocity;
}

void GP2PMovableNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // A zero speed is left out of the bag.
  if (velocity != 0.0f) bag.addFloat("Velocity", velocity);
}

void GP2PMovableNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readFloat(bag, "Velocity", velocity);
}

}  // namespace plimova
