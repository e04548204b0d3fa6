/*
 * Makes its children hop. Each child gets its own timers when the row is loaded and rests for a
 * time drawn from jumpTimeRange. It then jumps with a drawn upward velocity and a drawn
 * acceleration until it falls back past its ground line. Separately, each child plays the action
 * state whenever its action timer, drawn from actionTimeRange, runs out. collectRenderables
 * attaches to the scene's scheduler on the first drawing, and OnUpdate then steps every entry by
 * the elapsed milliseconds.
 */
#include "game/map/GJumpingRowNode.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "game/content/GContentContract.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;

namespace {

// Draws from the range and saturates to int, so an oversized draw cannot wrap round into a
// negative timer.
int32_t drawRowMilliseconds(const Vector2d& range) {
  return yvo::saturateToInt(drawFrom(range));
}

void writeUnlessDefault(yvo::CPropertyBag& bag, const char* name, const Vector2d& value,
                        const Vector2d& byDefault) {
  // A range is written when either of its coordinates differs from the default.
  if (value.x != byDefault.x || value.y != byDefault.y) bag.addVector2d(name, value);
}

}  // namespace

GJumpingRowNode::GJumpingRowNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                 yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GJumpingRowNode::~GJumpingRowNode() {
  attach(nullptr);
  // After detaching, releases the references that kept the listed children alive.
  jumpers_.clear();
}

BaseNode* GJumpingRowNode::create(const yvo::NodeCreationContext& context) {
  return new GJumpingRowNode(context);
}

const yvo::WString& GJumpingRowNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GJumpingRowNode");
  return *name;
}

const yvo::WString& GJumpingRowNode::getClassName() const {
  return className();
}

const yvo::WString& GJumpingRowNode::getTypeName() const {
  return className();
}

BaseNode* GJumpingRowNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GJumpingRowNode>(parent, sceneManager);
}

const yvo::PropertyTable& GJumpingRowNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GJumpingRowNode::propertyTable() {
  using Node = GJumpingRowNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(), {
                                     vector2dRow<Node, &Node::velocityYRange>("VelocityYRange"),
                                     vector2dRow<Node, &Node::accelYRange>("AccelYRange"),
                                     vector2dRow<Node, &Node::jumpTimeRange>("JumpTimeRange"),
                                     vector2dRow<Node, &Node::actionTimeRange>("ActionTimeRange"),
                                 });
  return *table;
}

void GJumpingRowNode::OnLoaded() {
  // Rebuilds the list from the children present now. The ground line and the acceleration start at
  // 0, so every entry begins resting.
  jumpers_.clear();
  for (uint32_t i = 0; i < getChildCount(); ++i) {
    GJumpingRowEntry entry;
    entry.node = yvo::RefPointer<BaseNode>::retain(getChild(i));
    entry.waitTimer = drawRowMilliseconds(jumpTimeRange);
    entry.actionTimer = drawRowMilliseconds(actionTimeRange);
    jumpers_.append(entry);
  }
}

void GJumpingRowNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // Attaches once; later drawings find the scheduler already set.
  if (!getScheduler()) attach(sceneSchedulerOf(*this));
}

bool GJumpingRowNode::OnUpdate(uint32_t elapsed) {
  // Interned once, on the first update of any row.
  static const int32_t action = yvo::NameRegistry::intern(yvo::String(content::kJumperAction));
  const float s = static_cast<float>(elapsed) * 0.001f;
  for (uint32_t i = 0; i < jumpers_.size(); ++i) {
    GJumpingRowEntry& jumper = jumpers_[i];
    BaseNode* node = jumper.node.get();
    // A nonzero acceleration means the child is in the air. y grows downwards, so a negative
    // velocity rises: with velocity -100 and accel 10, a 30 ms tick gives velocity -99.7 and moves
    // y by about -2.99.
    if (jumper.accel != 0.0f) {
      jumper.velocity += s * jumper.accel;
      yvo::Vector3d position = node->getPosition();
      position.y += s * jumper.velocity;
      // Passing the ground line ends the jump: y is clamped to it, the acceleration goes back to 0
      // and a new rest is drawn.
      if (position.y > jumper.groundY) {
        position.y = jumper.groundY;
        jumper.accel = 0.0f;
        jumper.waitTimer = drawRowMilliseconds(jumpTimeRange);
      }
      node->setPosition(position);
      node->markTransformDirty();
    } else {
      jumper.waitTimer = addMilliseconds(jumper.waitTimer, -static_cast<int64_t>(elapsed));
      if (jumper.waitTimer <= 0) {
        // -1 marks the timer as spent while the child is in the air. If the drawn acceleration is
        // 0 the entry stays resting; -1 then runs out again on the next tick, so it draws once
        // more.
        jumper.waitTimer = -1;
        jumper.velocity = drawFrom(velocityYRange);
        jumper.accel = drawFrom(accelYRange);
      }
    }
    // Runs whether resting or jumping; the timer is redrawn before the state is set.
    jumper.actionTimer = addMilliseconds(jumper.actionTimer, -static_cast<int64_t>(elapsed));
    if (jumper.actionTimer <= 0) {
      jumper.actionTimer = drawRowMilliseconds(actionTimeRange);
      node->setState(action);
    }
  }
  return true;
}

void GJumpingRowNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GJumpingRowNode>(&source);
  // Only the four ranges are copied; the jumper list is left as it is.
  if (!other || other == this) return;
  velocityYRange = other->velocityYRange;
  accelYRange = other->accelYRange;
  jumpTimeRange = other->jumpTimeRange;
  actionTimeRange = other->actionTimeRange;
}

void GJumpingRowNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // These defaults must match the member initializers, or unchanged ranges would be written to the
  // bag.
  writeUnlessDefault(bag, "VelocityYRange", velocityYRange, Vector2d(-100.0f, -150.0f));
  writeUnlessDefault(bag, "AccelYRange", accelYRange, Vector2d(10.0f, 10.0f));
  writeUnlessDefault(bag, "JumpTimeRange", jumpTimeRange, Vector2d(5000.0f, 1000.0f));
  writeUnlessDefault(bag, "ActionTimeRange", actionTimeRange, Vector2d(10000.0f, 20000.0f));
}

void GJumpingRowNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readVector2d(bag, "VelocityYRange", velocityYRange);
  readVector2d(bag, "AccelYRange", accelYRange);
  readVector2d(bag, "JumpTimeRange", jumpTimeRange);
  readVector2d(bag, "ActionTimeRange", actionTimeRange);
}

}  // namespace plimova
