/*
 * Animates a child sprite named Note as a particle. Once the node is drawn while visible and
 * unscheduled, start draws its motion values from the configured ranges, picks a random note image
 * and attaches to the scene scheduler. Each OnUpdate then moves a base point with velocity and
 * acceleration, grows the ellipse radii, turns the wobble angle and places the note on that
 * ellipse around the base point. While life remains the node fades by the remaining time; when
 * life runs out the effect ends and the tick returns false. The ranges and times are saved and
 * copied, but the drawn values are not.
 */
#include "game/widgets/GQueueBoxEffectNode.h"

#include <cmath>

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/content/GContentContract.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::RefPointer;
using yvo::Vector2d;

GQueueBoxEffectNode::GQueueBoxEffectNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                         yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GQueueBoxEffectNode::~GQueueBoxEffectNode() {
  note_.reset();
  attach(nullptr);
}

BaseNode* GQueueBoxEffectNode::create(const yvo::NodeCreationContext& context) {
  return new GQueueBoxEffectNode(context);
}

const yvo::WString& GQueueBoxEffectNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GQueueBoxEffectNode");
  return *name;
}

const yvo::WString& GQueueBoxEffectNode::getClassName() const {
  return className();
}

const yvo::WString& GQueueBoxEffectNode::getTypeName() const {
  return className();
}

const yvo::PropertyTable& GQueueBoxEffectNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GQueueBoxEffectNode::propertyTable() {
  using Node = GQueueBoxEffectNode;
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          vector2dRow<Node, &Node::velocityXRange_>("VelocityXRange"),
          vector2dRow<Node, &Node::velocityYRange_>("VelocityYRange"),
          vector2dRow<Node, &Node::accelXRange_>("AccelXRange"),
          vector2dRow<Node, &Node::accelYRange_>("AccelYRange"),
          vector2dRow<Node, &Node::ellipseSizeXRange_>("EllipseSizeXRange"),
          vector2dRow<Node, &Node::ellipseSizeYRange_>("EllipseSizeYRange"),
          vector2dRow<Node, &Node::ellipseXVelRange_>("EllipseXVelRange"),
          vector2dRow<Node, &Node::ellipseYVelRange_>("EllipseYVelRange"),
          vector2dRow<Node, &Node::angularVelocityRange_>("AngularVelocityRange"),
          vector2dRow<Node, &Node::angularAccelRange_>("AngularAccelRange"),
          intRow<Node, &Node::disappearTime_>("DisappearTime"),
          intRow<Node, &Node::lifeTime_>("LifeTime"),
      });
  return *table;
}

void GQueueBoxEffectNode::OnLoaded() {
  // The name is interned once, on the first load of any instance.
  static const int32_t noteName = yvo::NameRegistry::intern("Note");
  // If the child is missing or is not a SpriteNode, note_ stays null; the effect then never
  // starts, and OnUpdate stops at once.
  note_ = RefPointer<yvo::SpriteNode>::retain(
      yvo::kind_cast<yvo::SpriteNode>(findChildByName(noteName, 1)));
}

void GQueueBoxEffectNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // Starts only while unscheduled, so it does not restart each frame once attached. A hidden node,
  // or one without a note, never starts.
  if (getScheduler() || !note_ || !isVisible()) return;
  start();
}

void GQueueBoxEffectNode::start() {
  // Every start resets life and motion from scratch, so a restart does not continue the previous
  // flight.
  remainingLife_ = lifeTime_;
  basePoint_ = Vector2d(0.0f, 0.0f);
  // Each value is drawn separately from its own range.
  velocity_.x = drawFrom(velocityXRange_);
  velocity_.y = drawFrom(velocityYRange_);
  acceleration_.x = drawFrom(accelXRange_);
  acceleration_.y = drawFrom(accelYRange_);
  radius_.x = drawFrom(ellipseSizeXRange_);
  radius_.y = drawFrom(ellipseSizeYRange_);
  radiusVelocity_.x = drawFrom(ellipseXVelRange_);
  radiusVelocity_.y = drawFrom(ellipseYVelRange_);
  // At 90 degrees the cosine is 0 and the sine is 1, so the note begins straight off the base
  // point along y, at (0, radius_.y).
  wobbleAngle_ = 90.0f;
  angularVelocity_ = drawFrom(angularVelocityRange_);
  angularAcceleration_ = drawFrom(angularAccelRange_);
  placeNote();
  // The note's absolute transform is brought up to date now rather than at the next frame.
  note_->updateAbsoluteTransform();
  loadNoteImage();
  attach(sceneSchedulerOf(*this));
}

void GQueueBoxEffectNode::placeNote() {
  // A base of (5, 0), radii of (10, 20) and an angle of 90 put the note at (5, 20).
  const float radians = wobbleAngle_ * yvo::kRadiansPerDegree;
  note_->setPosition(yvo::Vector3d(basePoint_.x + std::cos(radians) * radius_.x,
                                   basePoint_.y + std::sin(radians) * radius_.y, 0.0f));
  note_->markTransformDirty();
}

void GQueueBoxEffectNode::loadNoteImage() {
  yvo::CContentManager* content = getContext().contentManager;
  // Without a content manager, the note keeps whatever image it had.
  if (!content) return;
  yvo::CRandom& random = sharedRandom();
  // One random bit picks between the two colour folders.
  const char* folder = content::kQueueBoxNoteColours[(random.nextUInt() & 1u) ? 0 : 1];
  // The digit runs from 1 up to kQueueBoxNoteCount inclusive, so a digit of 3 builds a name ending
  // in Particle03.png.
  const uint32_t digit = 1u + random.nextUInt() % uint32_t(content::kQueueBoxNoteCount);
  yvo::String path(content::kQueueBoxNoteFolder);
  path.append(folder);
  path.append("/Particle0");
  path.append(digit);
  path.append(".png");
  yvo::IContent* loaded =
      content->load(yvo::CAtlasTexture::kContentType, yvo::WString(path.c_str()), true);
  if (!loaded) return;
  // The loaded content is used only when its type code matches, which the static cast below relies
  // on.
  if (loaded->getTypeCode() == yvo::CAtlasTexture::kContentType) {
    note_->setAtlasTexture(static_cast<yvo::CAtlasTexture*>(loaded));
  }
  // The reference from load is released whether or not the image was used.
  loaded->release();
}

bool GQueueBoxEffectNode::OnUpdate(uint32_t elapsed) {
  if (!note_) return false;
  const float t = static_cast<float>(elapsed) * 0.001f;
  // Velocity is updated before it moves the point, so the new speed is used. An acceleration of
  // 100 from rest with t = 0.03 gives a speed of 3 and a step of 0.09. The angle follows the same
  // order.
  velocity_.x += acceleration_.x * t;
  velocity_.y += acceleration_.y * t;
  basePoint_.x += velocity_.x * t;
  basePoint_.y += velocity_.y * t;
  // The radii change linearly with no bound, so a negative rate can shrink them through zero.
  radius_.x += radiusVelocity_.x * t;
  radius_.y += radiusVelocity_.y * t;
  angularVelocity_ += angularAcceleration_ * t;
  wobbleAngle_ += angularVelocity_ * t;
  placeNote();
  // elapsed is cast to signed 64-bit before it is negated, so the negation cannot wrap as an
  // unsigned value.
  remainingLife_ = addMilliseconds(remainingLife_, -static_cast<int64_t>(elapsed));
  // A life of 0 or less ends the effect on the first tick.
  if (remainingLife_ > 0) {
    // While life remains, the helper sets the fade from the remaining life and DisappearTime.
    fadeForRemainingLife(*this, remainingLife_, disappearTime_);
    return true;
  }
  endEffectLife(*this);
  return false;
}

BaseNode* GQueueBoxEffectNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GQueueBoxEffectNode>(parent, sceneManager);
}

void GQueueBoxEffectNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GQueueBoxEffectNode>(&source);
  // Only the ranges and times are copied; the drawn values, the note and the scheduling stay as
  // they were.
  if (!other || other == this) return;
  velocityXRange_ = other->velocityXRange_;
  velocityYRange_ = other->velocityYRange_;
  accelXRange_ = other->accelXRange_;
  accelYRange_ = other->accelYRange_;
  ellipseSizeXRange_ = other->ellipseSizeXRange_;
  ellipseSizeYRange_ = other->ellipseSizeYRange_;
  ellipseXVelRange_ = other->ellipseXVelRange_;
  ellipseYVelRange_ = other->ellipseYVelRange_;
  angularVelocityRange_ = other->angularVelocityRange_;
  angularAccelRange_ = other->angularAccelRange_;
  disappearTime_ = other->disappearTime_;
  lifeTime_ = other->lifeTime_;
}

void GQueueBoxEffectNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  writeVector2dUnlessZero(bag, "VelocityXRange", velocityXRange_);
  writeVector2dUnlessZero(bag, "VelocityYRange", velocityYRange_);
  writeVector2dUnlessZero(bag, "AccelXRange", accelXRange_);
  writeVector2dUnlessZero(bag, "AccelYRange", accelYRange_);
  writeVector2dUnlessZero(bag, "EllipseSizeXRange", ellipseSizeXRange_);
  writeVector2dUnlessZero(bag, "EllipseSizeYRange", ellipseSizeYRange_);
  writeVector2dUnlessZero(bag, "EllipseXVelRange", ellipseXVelRange_);
  writeVector2dUnlessZero(bag, "EllipseYVelRange", ellipseYVelRange_);
  writeVector2dUnlessZero(bag, "AngularVelocityRange", angularVelocityRange_);
  writeVector2dUnlessZero(bag, "AngularAccelRange", angularAccelRange_);
  // Both are written at their defaults too, and at 0, which would otherwise read back as the
  // default.
  bag.addInt("DisappearTime", disappearTime_);
  bag.addInt("LifeTime", lifeTime_);
}

void GQueueBoxEffectNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  readVector2d(bag, "VelocityXRange", velocityXRange_);
  readVector2d(bag, "VelocityYRange", velocityYRange_);
  readVector2d(bag, "AccelXRange", accelXRange_);
  readVector2d(bag, "AccelYRange", accelYRange_);
  readVector2d(bag, "EllipseSizeXRange", ellipseSizeXRange_);
  readVector2d(bag, "EllipseSizeYRange", ellipseSizeYRange_);
  readVector2d(bag, "EllipseXVelRange", ellipseXVelRange_);
  readVector2d(bag, "EllipseYVelRange", ellipseYVelRange_);
  readVector2d(bag, "AngularVelocityRange", angularVelocityRange_);
  readVector2d(bag, "AngularAccelRange", angularAccelRange_);
  readInt(bag, "DisappearTime", disappearTime_);
  readInt(bag, "LifeTime", lifeTime_);
}

}  // namespace plimova
