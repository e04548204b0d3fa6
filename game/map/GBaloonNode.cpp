/*
 * Drives a map balloon that is configured through eight named properties and animated on a timer.
 * Nothing moves until the node is first drawn. collectRenderables then draws the speeds,
 * acceleration, sway width, acceleration time and scale from their ranges, remembers the start
 * position and attaches the node to the scene's scheduler, after which OnUpdate runs each tick. A
 * node that already has a scheduler keeps its run. getProperties writes only the values that
 * differ from the defaults, and copyFrom carries the settings but not the drawn run.
 */
#include "game/map/GBaloonNode.h"

#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

namespace {

// Both ends included; a range written the wrong way round is taken the right way round.
int32_t drawMilliseconds(const Vector2d& range) {
  const int32_t lo = yvo::saturateToInt(range.x);
  const int32_t hi = yvo::saturateToInt(range.y);
  // A reversed range is swapped, so (500, 200) draws from 200 to 500.
  return lo <= hi ? sharedRandom().nextIntRange(lo, hi) : sharedRandom().nextIntRange(hi, lo);
}

}  // namespace

GBaloonNode::GBaloonNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                         yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GBaloonNode::~GBaloonNode() {
  attach(nullptr);
}

BaseNode* GBaloonNode::create(const yvo::NodeCreationContext& context) {
  return new GBaloonNode(context);
}

const yvo::WString& GBaloonNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GBaloonNode");
  return *name;
}

const yvo::WString& GBaloonNode::getClassName() const {
  return className();
}

const yvo::WString& GBaloonNode::getTypeName() const {
  return className();
}

BaseNode* GBaloonNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GBaloonNode>(parent, sceneManager);
}

const yvo::PropertyTable& GBaloonNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GBaloonNode::propertyTable() {
  using Node = GBaloonNode;
  // The table is built once, on the first call; each row binds a property name to the field it
  // reads and writes.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(), {
                                     vector2dRow<Node, &Node::scaleRange>("ScaleRange"),
                                     vector2dRow<Node, &Node::widthRange>("WidthRange"),
                                     vector2dRow<Node, &Node::xVelocityRange>("XVelocityRange"),
                                     vector2dRow<Node, &Node::yVelocityRange>("YVelocityRange"),
                                     vector2dRow<Node, &Node::yAccelRange>("YAccelRange"),
                                     vector2dRow<Node, &Node::yAccelTimeRange>("YAccelTimeRange"),
                                     intRow<Node, &Node::disappearTime>("DisappearTime"),
                                     intRow<Node, &Node::lifeTime>("LifeTime"),
                                 });
  return *table;
}

void GBaloonNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // An attached node has already started its run; returning here keeps the drawn values from being
  // drawn again on every frame.
  if (getScheduler()) return;
  yvo::IScheduler* scheduler = sceneSchedulerOf(*this);
  // Without a scene scheduler nothing is drawn, and the next drawing tries again.
  if (!scheduler) return;
  xVelocity_ = drawFrom(xVelocityRange);
  yVelocity_ = drawFrom(yVelocityRange);
  yAccel_ = drawFrom(yAccelRange);
  swayWidth_ = drawFrom(widthRange);
  lifeLeft_ = lifeTime;
  // Acceleration runs while the life left exceeds this mark. For example, lifeTime 5000 and a
  // drawn 1500 give 3500, so the first 1500 ms accelerate.
  accelEndLife_ =
      addMilliseconds(lifeLeft_, -static_cast<int64_t>(drawMilliseconds(yAccelTimeRange)));
  startPosition_ = getPosition();
  // One random bit decides whether the horizontal speed points left or right.
  if ((sharedRandom().nextUInt() & 1u) == 0) xVelocity_ = -xVelocity_;
  // One factor for both x and y keeps the balloon's proportions; z stays 1.
  const float k = drawFrom(scaleRange);
  setScale(Vector3d(k, k, 1.0f));
  markTransformDirty();
  attach(scheduler);
}

bool GBaloonNode::OnUpdate(uint32_t elapsed) {
  // Life counts down by the elapsed time actually passed in, not by the nominal period.
  lifeLeft_ = addMilliseconds(lifeLeft_, -static_cast<int64_t>(elapsed));
  if (lifeLeft_ <= 0) {
    // Held until the tick returns: the parent may have held the last other reference.
    const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
    leaveParent(*this);
    return false;
  }
  // Alpha is rounded from the share of fade time left: 400 of 1000 ms gives 102. lifeLeft_ is
  // positive here, so a disappearTime of 0 or less never enters this branch and never divides by
  // zero.
  if (lifeLeft_ < disappearTime) {
    const float alpha = std::floor(
        static_cast<float>(lifeLeft_) * 255.0f / static_cast<float>(disappearTime) + 0.5f);
    setTintAlpha(*this, static_cast<uint32_t>(yvo::saturateToInt(alpha)));
  }
  Vector3d position = getPosition();
  // Past the sway width the horizontal speed reverses; a width of 0 turns swaying off.
  if (swayWidth_ > 0.0f && std::fabs(position.x - startPosition_.x) >= swayWidth_) {
    xVelocity_ = -xVelocity_;
  }
  // Converts milliseconds to seconds: a 30 ms tick gives 0.03.
  const float s = static_cast<float>(elapsed) * 0.001f;
  // The speed is raised before the position moves, so the new speed already counts for this tick.
  if (lifeLeft_ > accelEndLife_) yVelocity_ += s * yAccel_;
  position.x += s * xVelocity_;
  position.y += s * yVelocity_;
  // Depth is recomputed on every tick from the position, the life left and the vertical speed;
  // among balloons at one place, more life left means a larger z.
  position.z = (position.x + position.y) * 0.0001f + static_cast<float>(lifeLeft_) * 0.01f +
               yVelocity_ * 0.1f;
  setPosition(position);
  markTransformDirty();
  return true;
}

void GBaloonNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GBaloonNode>(&source);
  // Only the authored ranges and times are copied; the drawn run stays this node's own.
  if (!other || other == this) return;
  scaleRange = other->scaleRange;
  widthRange = other->widthRange;
  xVelocityRange = other->xVelocityRange;
  yVelocityRange = other->yVelocityRange;
  yAccelRange = other->yAccelRange;
  yAccelTimeRange = other->yAccelTimeRange;
  disappearTime = other->disappearTime;
  lifeTime = other->lifeTime;
}

void GBaloonNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // Each setting is written only when it differs from its default: (1, 1) for the scale, 1000 for
  // DisappearTime, 0 for LifeTime, and zero vectors for the rest.
  if (scaleRange.x != 1.0f || scaleRange.y != 1.0f) bag.addVector2d("ScaleRange", scaleRange);
  writeVector2dUnlessZero(bag, "WidthRange", widthRange);
  writeVector2dUnlessZero(bag, "XVelocityRange", xVelocityRange);
  writeVector2dUnlessZero(bag, "YVelocityRange", yVelocityRange);
  writeVector2dUnlessZero(bag, "YAccelRange", yAccelRange);
  writeVector2dUnlessZero(bag, "YAccelTimeRange", yAccelTimeRange);
  if (disappearTime != 1000) bag.addInt("DisappearTime", disappearTime);
  if (lifeTime != 0) bag.addInt("LifeTime", lifeTime);
}

void GBaloonNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readVector2d(bag, "ScaleRange", scaleRange);
  readVector2d(bag, "WidthRange", widthRange);
  readVector2d(bag, "XVelocityRange", xVelocityRange);
  readVector2d(bag, "YVelocityRange", yVelocityRange);
  readVector2d(bag, "YAccelRange", yAccelRange);
  readVector2d(bag, "YAccelTimeRange", yAccelTimeRange);
  readInt(bag, "DisappearTime", disappearTime);
  readInt(bag, "LifeTime", lifeTime);
}

}  // namespace plimova
