/*
 * Keeps a list of template copies, each moving on the sum of two ellipse points whose angles
 * advance at their own speeds. spawn builds the entries with evenly spaced first angles, random
 * second angles, randomly stretched radii and drawn speeds. moveObjects advances and repositions
 * them each time it is called. takeNearestObject pulls one entry off the list and requests a
 * replacement at the same first angle. objects_ is the state these methods share; the property
 * table, the property bags and copyFrom handle only the settings, never the live entries.
 */
#include "game/widgets/GHipHopHeartsNode.h"

#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

namespace {

// The sum of the two ellipse points at the orbiter's angles, for the given radii.
Vector3d orbitPoint(const TwoEllipseOrbiter& orbiter, float radius1X, float radius1Y,
                    float radius2X, float radius2Y) {
  // Angles are kept in degrees and turned into radians only here. x uses the cosine and y the sine
  // of each angle, so at angles 0 and 90 with radii (50, 50) and (10, 20) the point is (50, 20).
  const float first = orbiter.angle1 * yvo::kRadiansPerDegree;
  const float second = orbiter.angle2 * yvo::kRadiansPerDegree;
  return Vector3d(std::cos(first) * radius1X + std::cos(second) * radius2X,
                  std::sin(first) * radius1Y + std::sin(second) * radius2Y, 0.0f);
}

}  // namespace

GHipHopHeartsNode::GHipHopHeartsNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                     yvo::ISceneManager* sceneManager)
    : GEllipseEffectNode(context, parent, sceneManager) {}

BaseNode* GHipHopHeartsNode::create(const yvo::NodeCreationContext& context) {
  return new GHipHopHeartsNode(context);
}

const yvo::WString& GHipHopHeartsNode::className() {
  // Allocated once and never freed, so the returned reference stays valid even during static
  // destruction.
  static const yvo::WString* name = new yvo::WString(u"GHipHopHeartsNode");
  return *name;
}

const yvo::WString& GHipHopHeartsNode::getClassName() const {
  return className();
}

const yvo::WString& GHipHopHeartsNode::getTypeName() const {
  return className();
}

const yvo::PropertyTable& GHipHopHeartsNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GHipHopHeartsNode::propertyTable() {
  using Node = GHipHopHeartsNode;
  // Built on the first call and never freed; the rows are added on top of BaseNode's table, not
  // GEllipseEffectNode's.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          objTemplateRow(),
          vector2dRow<Node, &Node::ellipse1Size_>("Ellipse1Size"),
          vector2dRow<Node, &Node::ellipse2Size_>("Ellipse2Size"),
          floatRow<Node, &Node::ellipse1Deviation_>("Ellipse1Deviation"),
          floatRow<Node, &Node::ellipse2Deviation_>("Ellipse2Deviation"),
          vector2dRow<Node, &Node::angularVelocity1Range_>("AngularVelocity1Range"),
          vector2dRow<Node, &Node::angularVelocity2Range_>("AngularVelocity2Range"),
          vector2dRow<Node, &Node::objectsCountRange_>("ObjectsCountRange"),
          boolRow<Node, &Node::alignByTangent_>("AlignByTangent"),
      });
  return *table;
}

void GHipHopHeartsNode::spawn(int32_t count, bool hasStartAngle, float startAngle) {
  // Without a template nothing can be cloned, and a zero or negative count would also make the
  // step below divide by zero.
  if (!getTemplate() || count <= 0) return;
  yvo::CRandom& random = sharedRandom();
  // A random start is a whole degree from 0 to 359.
  const float first = hasStartAngle ? startAngle : static_cast<float>(random.nextUInt() % 360u);
  // Whole degrees: seven objects are 51 degrees apart.
  const float step = static_cast<float>(360 / count);
  const float spread1 = ellipse1Deviation_;
  const float spread2 = ellipse2Deviation_;
  for (int32_t i = 0; i < count; ++i) {
    TwoEllipseOrbiter orbiter;
    orbiter.angle1 = first + static_cast<float>(i) * step;
    // The second angle is drawn separately for each entry, so entries with evenly spaced first
    // angles still sit at different points of the second ellipse.
    orbiter.angle2 = static_cast<float>(random.nextUInt() % 360u);
    // Each axis gets its own factor from 1 - deviation to 1 + deviation. With deviation 0.2 and a
    // size of 50 the radius falls between 40 and 60, and deviation 0 gives exactly the size.
    orbiter.radius1X = random.nextFloatRange(1.0f - spread1, 1.0f + spread1) * ellipse1Size_.x;
    orbiter.radius1Y = random.nextFloatRange(1.0f - spread1, 1.0f + spread1) * ellipse1Size_.y;
    orbiter.radius2X = random.nextFloatRange(1.0f - spread2, 1.0f + spread2) * ellipse2Size_.x;
    orbiter.radius2Y = random.nextFloatRange(1.0f - spread2, 1.0f + spread2) * ellipse2Size_.y;
    // One coin flip per entry sets which way the second ellipse turns; the first always turns with
    // the sign of its drawn speed.
    const float sign = (random.nextUInt() & 1u) ? 1.0f : -1.0f;
    orbiter.angularVelocity1 =
        random.nextFloatRange(angularVelocity1Range_.x, angularVelocity1Range_.y);
    orbiter.angularVelocity2 =
        random.nextFloatRange(angularVelocity2Range_.x, angularVelocity2Range_.y) * sign;
    // The node is first placed using the unstretched sizes; the entry's own radii take over from
    // the first moveObjects call.
    BaseNode* node = cloneTemplateAt(
        orbitPoint(orbiter, ellipse1Size_.x, ellipse1Size_.y, ellipse2Size_.x, ellipse2Size_.y));
    // A failed clone ends the loop and leaves the entries appended so far in place.
    if (!node) return;
    // Adding 90 degrees to the first angle faces the node along the tangent of the first orbit;
    // the second orbit is ignored.
    if (alignByTangent_) node->setRotation(Vector3d(0.0f, 0.0f, orbiter.angle1 + 90.0f));
    // The entry keeps its own counted reference to the node.
    orbiter.node = yvo::RefPointer<BaseNode>::retain(node);
    objects_.append(orbiter);
  }
}

void GHipHopHeartsNode::moveObjects(float seconds) {
  for (TwoEllipseOrbiter& orbiter : objects_) {
    // Velocities are in degrees per second, so a speed of 90 over a 0.5 second step adds 45
    // degrees.
    orbiter.angle1 += orbiter.angularVelocity1 * seconds;
    orbiter.angle2 += orbiter.angularVelocity2 * seconds;
    orbiter.node->setPosition(orbitPoint(orbiter, orbiter.radius1X, orbiter.radius1Y,
                                         orbiter.radius2X, orbiter.radius2Y));
    if (alignByTangent_) orbiter.node->setRotation(Vector3d(0.0f, 0.0f, orbiter.angle1 + 90.0f));
    orbiter.node->markTransformDirty();
  }
}

void GHipHopHeartsNode::removeObjects() {
  removeAll(objects_);
}

BaseNode* GHipHopHeartsNode::takeNearestObject(const float* x, Vector2d* velocity) {
  // Zeroed before any check, so every early return still leaves (0, 0).
  if (velocity) *velocity = Vector2d(0.0f, 0.0f);
  if (!x) return nullptr;
  const int32_t index = nearestIndex(objects_, *x);
  if (index < 0) return nullptr;
  // The angle and speed are read before takeAt, which removes the entry that holds them.
  const float firstAngle = objects_[static_cast<uint32_t>(index)].angle1;
  const float angularVelocity = objects_[static_cast<uint32_t>(index)].angularVelocity1;
  // The local reference keeps the node alive through the replacement spawn below.
  const yvo::RefPointer<BaseNode> node = takeAt(objects_, static_cast<uint32_t>(index));
  if (velocity) *velocity = orbitVelocity(node->getPosition(), angularVelocity);
  // The replacement is one object that starts at the taken object's first angle.
  spawnObjects(1, firstAngle);
  // The effect's child reference keeps the node alive for the caller.
  return node.get();
}

BaseNode* GHipHopHeartsNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GHipHopHeartsNode>(parent, sceneManager);
}

void GHipHopHeartsNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  // A source of another kind still gets the base copy and then stops here; copying from itself
  // also stops here.
  const auto* other = yvo::kind_cast<GHipHopHeartsNode>(&source);
  if (!other || other == this) return;
  ellipse1Size_ = other->ellipse1Size_;
  ellipse2Size_ = other->ellipse2Size_;
  ellipse1Deviation_ = other->ellipse1Deviation_;
  ellipse2Deviation_ = other->ellipse2Deviation_;
  angularVelocity1Range_ = other->angularVelocity1Range_;
  angularVelocity2Range_ = other->angularVelocity2Range_;
  objectsCountRange_ = other->objectsCountRange_;
  alignByTangent_ = other->alignByTangent_;
  // Live entries are not copied, only the settings and the template.
  copyTemplateFrom(*other);
}

void GHipHopHeartsNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  writeTemplateName(bag);
  // Ellipse1Size defaults to (50, 50), so it is written only when either axis differs from that
  // default, not from zero.
  if (ellipse1Size_.x != 50.0f || ellipse1Size_.y != 50.0f) {
    bag.addVector2d("Ellipse1Size", ellipse1Size_);
  }
  writeVector2dUnlessZero(bag, "Ellipse2Size", ellipse2Size_);
  if (ellipse1Deviation_ != 0.0f) bag.addFloat("Ellipse1Deviation", ellipse1Deviation_);
  if (ellipse2Deviation_ != 0.0f) bag.addFloat("Ellipse2Deviation", ellipse2Deviation_);
  writeVector2dUnlessZero(bag, "AngularVelocity1Range", angularVelocity1Range_);
  writeVector2dUnlessZero(bag, "AngularVelocity2Range", angularVelocity2Range_);
  writeVector2dUnlessZero(bag, "ObjectsCountRange", objectsCountRange_);
  // Written under IsAlignedByTangent, the same key setProperties reads, while the property table
  // row is named AlignByTangent.
  if (alignByTangent_) bag.addBool("IsAlignedByTangent", true);
}

void GHipHopHeartsNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readVector2d(bag, "Ellipse1Size", ellipse1Size_);
  readVector2d(bag, "Ellipse2Size", ellipse2Size_);
  readFloat(bag, "Ellipse1Deviation", ellipse1Deviation_);
  readFloat(bag, "Ellipse2Deviation", ellipse2Deviation_);
  readVector2d(bag, "AngularVelocity1Range", angularVelocity1Range_);
  readVector2d(bag, "AngularVelocity2Range", angularVelocity2Range_);
  readVector2d(bag, "ObjectsCountRange", objectsCountRange_);
  readBool(bag, "IsAlignedByTangent", alignByTangent_);
  readTemplateName(bag);
}

}  // namespace plimova
