/*
 * Spawns copies of a template and moves them round an ellipse. spawn clones the template at evenly
 * spaced angles and records each clone in an EllipseOrbiter in objects_, with radii and an angular
 * speed of its own. moveObjects advances every orbiter's angle and places its node on its own
 * ellipse, and removeObjects drops them all. takeNearestObject lifts one orbiter off the list and
 * returns its node along with its orbit velocity. spawn, moveObjects and removeObjects override
 * protected hooks of GEllipseEffectNode; the ellipse size, deviation, speed range and count range
 * pass through the property table, the bag and copyFrom.
 */
#include "game/widgets/GBoomboxHeartsEffectNode.h"

#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

GBoomboxHeartsEffectNode::GBoomboxHeartsEffectNode(const yvo::NodeCreationContext& context,
                                                   BaseNode* parent,
                                                   yvo::ISceneManager* sceneManager)
    : GEllipseEffectNode(context, parent, sceneManager) {}

BaseNode* GBoomboxHeartsEffectNode::create(const yvo::NodeCreationContext& context) {
  return new GBoomboxHeartsEffectNode(context);
}

const yvo::WString& GBoomboxHeartsEffectNode::className() {
  // Allocated once and never deleted, so the reference outlives every caller.
  static const yvo::WString* name = new yvo::WString(u"GBoomboxHeartsEffectNode");
  return *name;
}

const yvo::WString& GBoomboxHeartsEffectNode::getClassName() const {
  return className();
}

const yvo::WString& GBoomboxHeartsEffectNode::getTypeName() const {
  return className();
}

const yvo::PropertyTable& GBoomboxHeartsEffectNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GBoomboxHeartsEffectNode::propertyTable() {
  using Node = GBoomboxHeartsEffectNode;
  // Built once, on BaseNode's rows plus the template row and the four orbit settings.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          objTemplateRow(),
          vector2dRow<Node, &Node::ellipseSize_>("EllipseSize"),
          floatRow<Node, &Node::ellipseDeviation_>("EllipseDeviation"),
          vector2dRow<Node, &Node::angularVelocityRange_>("AngularVelocityRange"),
          vector2dRow<Node, &Node::objectsCountRange_>("ObjectsCountRange"),
      });
  return *table;
}

void GBoomboxHeartsEffectNode::spawn(int32_t count, bool hasStartAngle, float startAngle) {
  // With no template, or a count of zero or less, nothing is spawned.
  if (!getTemplate() || count <= 0) return;
  yvo::CRandom& random = sharedRandom();
  // Without a given start, the first object sits at a random whole degree from 0 to 359.
  const float first = hasStartAngle ? startAngle : static_cast<float>(random.nextUInt() % 360u);
  // Even spacing: count 4 starting at 30 gives 30, 120, 210 and 300 degrees.
  const float step = 360.0f / static_cast<float>(count);
  const float spread = ellipseDeviation_;
  for (int32_t i = 0; i < count; ++i) {
    EllipseOrbiter orbiter;
    orbiter.angle = first + static_cast<float>(i) * step;
    // Each radius scales the ellipse's by a factor drawn between 1-spread and 1+spread, separately
    // per axis; size (50, 50) with deviation 0.2 gives radii between 40 and 60.
    orbiter.radiusX = random.nextFloatRange(1.0f - spread, 1.0f + spread) * ellipseSize_.x;
    orbiter.radiusY = random.nextFloatRange(1.0f - spread, 1.0f + spread) * ellipseSize_.y;
    orbiter.angularVelocity =
        random.nextFloatRange(angularVelocityRange_.x, angularVelocityRange_.y);
    // The first place is on the nominal ellipse; the object's own radii apply from its first
    // tick on.
    const float radians = orbiter.angle * yvo::kRadiansPerDegree;
    BaseNode* node = cloneTemplateAt(
        Vector3d(std::cos(radians) * ellipseSize_.x, std::sin(radians) * ellipseSize_.y, 0.0f));
    // A failed clone stops the loop; objects already spawned stay, so fewer than count may exist.
    if (!node) return;
    orbiter.node = yvo::RefPointer<BaseNode>::retain(node);
    objects_.append(orbiter);
  }
}

void GBoomboxHeartsEffectNode::moveObjects(float seconds) {
  for (EllipseOrbiter& orbiter : objects_) {
    // The angle keeps growing without wrapping, which cos and sin accept; 90 degrees per second
    // over 0.5 s adds 45.
    orbiter.angle += orbiter.angularVelocity * seconds;
    const float radians = orbiter.angle * yvo::kRadiansPerDegree;
    // Each node uses its own radii here, so from the first tick it may jump off the nominal
    // ellipse it was spawned on.
    orbiter.node->setPosition(
        Vector3d(std::cos(radians) * orbiter.radiusX, std::sin(radians) * orbiter.radiusY, 0.0f));
    orbiter.node->markTransformDirty();
  }
}

void GBoomboxHeartsEffectNode::removeObjects() {
  removeAll(objects_);
}

BaseNode* GBoomboxHeartsEffectNode::takeNearestObject(const float* x, Vector2d* velocity) {
  // Zeroed first so every early return leaves (0, 0).
  if (velocity) *velocity = Vector2d(0.0f, 0.0f);
  if (!x) return nullptr;
  // A negative index means no object was found, as with an empty list.
  const int32_t index = nearestIndex(objects_, *x);
  if (index < 0) return nullptr;
  // Read before takeAt, because after the removal the index no longer refers to this orbiter.
  const float angularVelocity = objects_[static_cast<uint32_t>(index)].angularVelocity;
  // The local reference keeps the node alive while its position is read below.
  const yvo::RefPointer<BaseNode> node = takeAt(objects_, static_cast<uint32_t>(index));
  if (velocity) *velocity = orbitVelocity(node->getPosition(), angularVelocity);
  // The effect's child reference keeps the node alive for the caller.
  return node.get();
}

BaseNode* GBoomboxHeartsEffectNode::clone(BaseNode* parent,
                                          yvo::ISceneManager* sceneManager) const {
  return cloneAs<GBoomboxHeartsEffectNode>(parent, sceneManager);
}

void GBoomboxHeartsEffectNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GBoomboxHeartsEffectNode>(&source);
  // A self-copy, or a source of another kind, stops after the base fields.
  if (!other || other == this) return;
  ellipseSize_ = other->ellipseSize_;
  ellipseDeviation_ = other->ellipseDeviation_;
  angularVelocityRange_ = other->angularVelocityRange_;
  objectsCountRange_ = other->objectsCountRange_;
  // The template is copied after the orbit settings.
  copyTemplateFrom(*other);
}

void GBoomboxHeartsEffectNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  writeTemplateName(bag);
  // (50, 50) is the default size, so only other sizes are written.
  if (ellipseSize_.x != 50.0f || ellipseSize_.y != 50.0f) {
    bag.addVector2d("EllipseSize", ellipseSize_);
  }
  // A deviation of 0 matches the field's default and is left out.
  if (ellipseDeviation_ != 0.0f) bag.addFloat("EllipseDeviation", ellipseDeviation_);
  writeVector2dUnlessZero(bag, "AngularVelocityRange", angularVelocityRange_);
  writeVector2dUnlessZero(bag, "ObjectsCountRange", objectsCountRange_);
}

void GBoomboxHeartsEffectNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  // Each read happens before readTemplateName, after the base properties.
  readVector2d(bag, "EllipseSize", ellipseSize_);
  readFloat(bag, "EllipseDeviation", ellipseDeviation_);
  readVector2d(bag, "AngularVelocityRange", angularVelocityRange_);
  readVector2d(bag, "ObjectsCountRange", objectsCountRange_);
  readTemplateName(bag);
}

}  // namespace plimova
