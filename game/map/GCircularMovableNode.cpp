/*
 * Drives one direct child along a figure made by adding two ellipses, each swept by its own angle.
 * Properties, copyFrom and setMovableName fix the sizes, velocities and the child. Nothing moves
 * until the first drawing: there collectRenderables picks random start angles, places the child
 * and attaches to the scene's scheduler. From then on OnUpdate advances both angles by velocity
 * times elapsed time and repositions the child, until the child no longer belongs to this node.
 */
#include "game/map/GCircularMovableNode.h"

#include <cmath>

#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

GCircularMovableNode::GCircularMovableNode(const yvo::NodeCreationContext& context,
                                           BaseNode* parent, yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GCircularMovableNode::~GCircularMovableNode() {
  // Leaves the scheduler joined in collectRenderables, so no OnUpdate can reach a destroyed node.
  attach(nullptr);
}

BaseNode* GCircularMovableNode::create(const yvo::NodeCreationContext& context) {
  return new GCircularMovableNode(context);
}

const yvo::WString& GCircularMovableNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GCircularMovableNode");
  return *name;
}

const yvo::WString& GCircularMovableNode::getClassName() const {
  return className();
}

const yvo::WString& GCircularMovableNode::getTypeName() const {
  return className();
}

BaseNode* GCircularMovableNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GCircularMovableNode>(parent, sceneManager);
}

const yvo::PropertyTable& GCircularMovableNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GCircularMovableNode::propertyTable() {
  using Node = GCircularMovableNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"MovableName",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).setMovableName(yvo::getPropertyNameId(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataString::create(static_cast<const Node&>(h).movableName_);
           }},
          vector2dRow<Node, &Node::ellipse1Size>("Ellipse1Size"),
          vector2dRow<Node, &Node::ellipse2Size>("Ellipse2Size"),
          floatRow<Node, &Node::angularVelocity1>("AngularVelocity1"),
          floatRow<Node, &Node::angularVelocity2>("AngularVelocity2"),
      });
  return *table;
}

Vector3d GCircularMovableNode::figurePosition(float angle1, float angle2, const Vector2d& size1,
                                              const Vector2d& size2) {
  // Degrees in, radians for cos and sin. Example: angle1 0, angle2 90, size1 (10, 5) and size2 (4,
  // 2) give x ≈ 10 + 0 = 10 and y ≈ 0 + 2 = 2.
  const float a1 = angle1 * yvo::kRadiansPerDegree;
  const float a2 = angle2 * yvo::kRadiansPerDegree;
  return Vector3d(std::cos(a1) * size1.x + std::cos(a2) * size2.x,
                  std::sin(a1) * size1.y + std::sin(a2) * size2.y, 0.0f);
}

void GCircularMovableNode::setMovableName(int32_t nameId) {
  movableName_ = nameId;
  // A name of -1 clears the child without a lookup, and a name with no matching child also leaves
  // it null; either way the figure never starts.
  movable_ = nameId == -1 ? nullptr : findChildByName(nameId, 1);
}

void GCircularMovableNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // The start runs only once. After attach the scheduler is set, so later drawings skip it, and
  // with no child the node never attaches.
  if (getScheduler() || !movable_) return;
  yvo::CRandom& random = sharedRandom();
  angle1 = random.nextFloatRange(0.0f, 360.0f);
  angle2 = random.nextFloatRange(0.0f, 360.0f);
  // Puts the child at its start point at once, so it is already on the figure before the first
  // tick.
  movable_->setPosition(figurePosition(angle1, angle2, ellipse1Size, ellipse2Size));
  movable_->markTransformDirty();
  // From here OnUpdate runs every kUpdatePeriod and receives the elapsed milliseconds.
  attach(sceneSchedulerOf(*this));
}

bool GCircularMovableNode::OnUpdate(uint32_t elapsed) {
  // The child may have left (and been destroyed) since the start: only its address is
  // compared.
  if (!movable_ || !hasChild(*this, movable_)) {
    movable_ = nullptr;
    return false;
  }
  // Milliseconds become seconds because velocities are degrees per second: 30 ms at 5 degrees per
  // second adds 0.15 degrees.
  const float s = static_cast<float>(elapsed) * 0.001f;
  angle1 += angularVelocity1 * s;
  angle2 += angularVelocity2 * s;
  movable_->setPosition(figurePosition(angle1, angle2, ellipse1Size, ellipse2Size));
  movable_->markTransformDirty();
  return true;
}

void GCircularMovableNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GCircularMovableNode>(&source);
  if (!other || other == this) return;
  ellipse1Size = other->ellipse1Size;
  ellipse2Size = other->ellipse2Size;
  // The angles are copied, but a copy that has not started yet gets fresh random ones at its first
  // drawing.
  angle1 = other->angle1;
  angle2 = other->angle2;
  angularVelocity1 = other->angularVelocity1;
  angularVelocity2 = other->angularVelocity2;
  // The name is looked up among this node's own children, not the source's, so the copy moves its
  // own child of that name.
  setMovableName(other->movableName_);
}

void GCircularMovableNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  // Only set values are written: no name for -1, no vector that is zero and no velocity of 0.
  if (movableName_ != -1) bag.addString("MovableName", yvo::NameRegistry::getName(movableName_));
  writeVector2dUnlessZero(bag, "Ellipse1Size", ellipse1Size);
  writeVector2dUnlessZero(bag, "Ellipse2Size", ellipse2Size);
  if (angularVelocity1 != 0.0f) bag.addFloat("AngularVelocity1", angularVelocity1);
  if (angularVelocity2 != 0.0f) bag.addFloat("AngularVelocity2", angularVelocity2);
}

void GCircularMovableNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  yvo::PropertyPointer value;
  // The name is set only when the bag has it, so a bag without it keeps the current child.
  if (findBagValue(bag, "MovableName", &value)) setMovableName(yvo::getPropertyNameId(value.get()));
  readVector2d(bag, "Ellipse1Size", ellipse1Size);
  readVector2d(bag, "Ellipse2Size", ellipse2Size);
  readFloat(bag, "AngularVelocity1", angularVelocity1);
  readFloat(bag, "AngularVelocity2", angularVelocity2);
}

}  // namespace plimova
