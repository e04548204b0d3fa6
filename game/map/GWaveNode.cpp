/*
 * Drives one drifting wave node of the map. On its first drawing it finds the scene's scheduler,
 * starts its wave child's animation state and attaches itself for timed ticks. Each tick then
 * moves it by its velocity and changes its tint over an opening and a closing fade, until its life
 * runs out and it removes itself from its parent. Velocity and LifeTime reach it through the
 * property table, the property bag or copyFrom. lifeLeft_ is set from lifeTime only at that first
 * drawing, so later changes to lifeTime do not change the life of a wave that is already running.
 */
#include "game/map/GWaveNode.h"

#include <cmath>

#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/NameRegistry.h"
#include "game/content/GContentContract.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Color;
using yvo::Vector3d;

namespace {

const Color kOpaqueWhite(0xFFFFFFFFu);
const Color kClearWhite(0x00FFFFFFu);
// Threshold below which a velocity component counts as zero when saving; a velocity of (0,
// 0.0000005, 0) is not written at all.
constexpr float kWrittenAbove = 0.000001f;

// Yields a zero vector when the value is not a 3D vector value, so a Velocity of the wrong type
// leaves the wave standing still.
Vector3d vector3dOf(const yvo::CPropertyData* value) {
  const auto* data = yvo::kind_cast<yvo::CPropertyDataVector3d>(value);
  return data ? data->getValue() : Vector3d();
}

}  // namespace

GWaveNode::GWaveNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                     yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GWaveNode::~GWaveNode() {
  // Detaches from whatever scheduler it was attached to before dropping its reference on the wave
  // child.
  attach(nullptr);
  wave_.reset();
}

BaseNode* GWaveNode::create(const yvo::NodeCreationContext& context) {
  return new GWaveNode(context);
}

const yvo::WString& GWaveNode::className() {
  // Allocated once and never freed, so the returned reference stays valid for the whole run,
  // static teardown included.
  static const yvo::WString* name = new yvo::WString(u"GWaveNode");
  return *name;
}

const yvo::WString& GWaveNode::getClassName() const {
  return className();
}

const yvo::WString& GWaveNode::getTypeName() const {
  return className();
}

BaseNode* GWaveNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GWaveNode>(parent, sceneManager);
}

const yvo::PropertyTable& GWaveNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GWaveNode::propertyTable() {
  using Node = GWaveNode;
  // Built once, from the base table plus a Velocity row that is set and read as a 3D vector and a
  // LifeTime integer row.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseNode::propertyTable(),
      {
          {"Velocity",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             static_cast<Node&>(h).velocity = vector3dOf(v);
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataVector3d::create(static_cast<const Node&>(h).velocity);
           }},
          intRow<Node, &Node::lifeTime>("LifeTime"),
      });
  return *table;
}

void GWaveNode::OnLoaded() {
  wave_ = yvo::RefPointer<BaseNode>::retain(
      findChildByName(yvo::NameRegistry::intern(yvo::String(content::kWaveChild)), 1));
}

void GWaveNode::collectRenderables(yvo::RenderList& list) {
  // A node without a scheduler has not started yet. The first drawing that finds a scene scheduler
  // starts it; drawings before that only draw.
  if (!getScheduler()) {
    if (yvo::IScheduler* scheduler = sceneSchedulerOf(*this)) {
      if (wave_) wave_->startState(yvo::NameRegistry::intern(yvo::String(content::kWaveState)));
      // Life restarts from lifeTime here, so a lifeTime of -1 or 0 gives lifeLeft_ <= 0, and the
      // wave then drifts without ever leaving.
      lifeLeft_ = lifeTime;
      setTintColor(kClearWhite);
      markColorDirty();
      attach(scheduler);
    }
  }
  BaseNode::collectRenderables(list);
}

bool GWaveNode::OnUpdate(uint32_t elapsed) {
  // elapsed is in milliseconds and velocity in units per second: velocity.x = 40 with a 15 ms tick
  // adds 0.6 to x.
  const float s = static_cast<float>(elapsed) * 0.001f;
  Vector3d position = getPosition();
  position.x += velocity.x * s;
  position.y += velocity.y * s;
  position.z += velocity.z * s;
  setPosition(position);
  markTransformDirty();
  if (lifeLeft_ <= 0) return true;
  // A tick at least as long as the life left ends the wave: lifeLeft_ = 10 with elapsed = 15
  // removes it.
  if (static_cast<int64_t>(elapsed) < lifeLeft_) {
    lifeLeft_ -= static_cast<int32_t>(elapsed);
    // With lifeTime 5000, lifeLeft_ 4985 gives age 15 and t = 15/1300, about 0.012, in the opening
    // fade. lifeLeft_ 650 gives t = 650/1300 = 0.5 in the closing fade. Between the two fades the
    // tint is left unchanged.
    const int32_t age = lifeTime - lifeLeft_;
    if (age < kFadeMs) {
      const float t = static_cast<float>(age) / static_cast<float>(kFadeMs);
      setTintColor(kOpaqueWhite.interpolate(kClearWhite, t));
      markColorDirty();
    } else if (lifeLeft_ < kFadeMs) {
      const float t = static_cast<float>(kFadeMs - lifeLeft_) / static_cast<float>(kFadeMs);
      setTintColor(kClearWhite.interpolate(kOpaqueWhite, t));
      markColorDirty();
    }
    return true;
  }
  // Held until the tick returns: the parent may have held the last other reference.
  const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
  leaveParent(*this);
  return false;
}

void GWaveNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GWaveNode>(&source);
  // Copies only velocity and lifeTime; lifeLeft_ and wave_ stay as they are. Copying from itself
  // or from another kind keeps just the base copy.
  if (!other || other == this) return;
  velocity = other->velocity;
  lifeTime = other->lifeTime;
}

void GWaveNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseNode::getProperties(bag);
  if (std::fabs(velocity.x) > kWrittenAbove || std::fabs(velocity.y) > kWrittenAbove ||
      std::fabs(velocity.z) > kWrittenAbove) {
    bag.addVector3d("Velocity", velocity);
  }
  // The default of -1 is not written, so an unset life stays unset when the properties are read
  // back.
  if (lifeTime != -1) bag.addInt("LifeTime", lifeTime);
}

void GWaveNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseNode::setProperties(bag);
  yvo::PropertyPointer value;
  if (findBagValue(bag, "Velocity", &value)) velocity = vector3dOf(value.get());
  readInt(bag, "LifeTime", lifeTime);
}

}  // namespace plimova
