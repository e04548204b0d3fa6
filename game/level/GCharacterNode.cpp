/*
 * Moves a character along a point path at a constant speed, one step per scheduler tick. startPath
 * stores the points destination first and places the node at the last one. OnUpdate then consumes
 * segments from the end of the array, carries leftover distance into the next segment and switches
 * the directional state at each corner. When one point remains, stand() is called. Every placement
 * sets the depth to y + 0.1 x.
 */
#include "game/level/GCharacterNode.h"

#include <cmath>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/IScheduler.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/ISceneNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"

namespace plimova {

namespace {

GCharacterNode& characterOf(yvo::IPropertyHolder& holder) {
  return static_cast<GCharacterNode&>(holder);
}
const GCharacterNode& characterOf(const yvo::IPropertyHolder& holder) {
  return static_cast<const GCharacterNode&>(holder);
}

float vectorLength(const yvo::Vector2d& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

GCharacterNode::GCharacterNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                               yvo::ISceneManager* sceneManager)
    : GObjectNode(context, parent, sceneManager) {
  // The walking callback runs with the kWalkPeriod period.
  setPeriod(kWalkPeriod);
}

GCharacterNode::~GCharacterNode() = default;

yvo::BaseNode* GCharacterNode::clone(yvo::BaseNode* parent,
                                     yvo::ISceneManager* sceneManager) const {
  return cloneAs<GCharacterNode>(parent, sceneManager);
}

const yvo::WString& GCharacterNode::getClassName() const {
  // The name is heap-allocated and never freed, so the reference stays valid even during static
  // destruction.
  static const yvo::WString* name = new yvo::WString(u"GCharacterNode");
  return *name;
}

const yvo::WString& GCharacterNode::getTypeName() const {
  return GCharacterNode::getClassName();
}

int32_t GCharacterNode::stateStart() {
  // Interned once, on the first call.
  static const int32_t id = yvo::NameRegistry::intern(content::kStateStart);
  return id;
}

int32_t GCharacterNode::stateStand() {
  static const int32_t id = yvo::NameRegistry::intern(content::kStateStand);
  return id;
}

// Properties.

const yvo::PropertyTable& GCharacterNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& GCharacterNode::propertyTable() {
  // Adds "Velocity" on top of the table derived from ControlNode's.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      ControlNode::propertyTable(),
      {
          {"Velocity",
           [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
             characterOf(h).setVelocity(yvo::getPropertyFloat(v));
           },
           [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
             return yvo::CPropertyDataFloat::create(characterOf(h).getVelocity());
           }},
      });
  return *table;
}

void GCharacterNode::getProperties(yvo::CPropertyBag& bag) const {
  GObjectNode::getProperties(bag);
  // The default speed is not written, so only changed speeds are saved.
  if (velocity_ != kDefaultVelocity) bag.addFloat("Velocity", velocity_);
}

void GCharacterNode::setProperties(const yvo::CPropertyBag& bag) {
  GObjectNode::setProperties(bag);
  const int32_t index = bag.indexOf("Velocity");
  // indexOf gives a negative index when the key is missing; the speed is then kept.
  if (index >= 0)
    velocity_ = yvo::getPropertyFloat(bag.getValueAt(static_cast<uint32_t>(index)).get());
}

void GCharacterNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GObjectNode::copyFrom(source, sceneManager);
  // The speed is copied only when the source is a GCharacterNode itself.
  if (const auto* other = yvo::kind_cast<GCharacterNode>(&source)) velocity_ = other->velocity_;
}

// Binding.

void GCharacterNode::setLevelScene(GGameLevelScene* scene) {
  if (!scene) return;
  yvo::EventTargetGuard self(this);
  GObjectNode::setLevelScene(scene);
  yvo::IScheduler* scheduler = getScene() ? getScene()->getScheduler() : nullptr;
  // The node is attached only when the scene's scheduler differs from the one it already runs on.
  if (scheduler && scheduler != ITimedCallback::getScheduler()) attach(scheduler);
  stand();
  const yvo::Vector3d& position = getPosition();
  // Re-placing at its own x and y recomputes the depth from them.
  placeAt(yvo::Vector2d(position.x, position.y));
}

// Walking.

void GCharacterNode::placeAt(const yvo::Vector2d& point) {
  // For example the point (100, 200) gets the depth 200 + 0.1 × 100 = 210.
  setPosition(yvo::Vector3d(point.x, point.y, point.y + 0.1f * point.x));
}

int32_t GCharacterNode::moveStateFor(const yvo::Vector2d& direction) {
  static const float kBounds[] = {22.5f,  67.5f,  112.5f, 157.5f, 202.5f,
                                  247.5f, 292.5f, 337.5f, 360.0f};
  static const int32_t kStates[] = {
      yvo::NameRegistry::intern(content::kStateMoveRight),
      yvo::NameRegistry::intern(content::kStateMoveRightUp),
      yvo::NameRegistry::intern(content::kStateMoveUp),
      yvo::NameRegistry::intern(content::kStateMoveLeftUp),
      yvo::NameRegistry::intern(content::kStateMoveLeft),
      yvo::NameRegistry::intern(content::kStateMoveLeftDown),
      yvo::NameRegistry::intern(content::kStateMoveDown),
      yvo::NameRegistry::intern(content::kStateMoveRightDown),
      yvo::NameRegistry::intern(content::kStateMoveRight),
  };
  // The y value is negated because y grows downwards, so a move up the screen gives a positive
  // angle. For example (0, -1) gives 90°; the first bound above 90 is 112.5, at index 2, which
  // selects MoveUp.
  float angle = std::atan2(-direction.y, direction.x);
  if (angle < 0.0f) angle += yvo::kTwoPi;
  // The last bound, 360, maps 337.5° up to just below 360° back to MoveRight. Only a value of
  // exactly 360 falls through to -1.
  const float degrees = yvo::clampFloat(angle * yvo::kDegreesPerRadian, 0.0f, 360.0f);
  for (int32_t i = 0; i < 9; ++i) {
    if (kBounds[i] > degrees) return kStates[i];
  }
  return -1;
}

void GCharacterNode::playMoveAnimation(const yvo::Vector2d& direction) {
  const int32_t state = moveStateFor(direction);
  // The state is not restarted when the direction keeps the same state.
  if (state == -1 || state == moveState_) return;
  moveState_ = state;
  setState(state);
}

bool GCharacterNode::walkTo(const yvo::Vector2d& from, const yvo::Vector2d& to, bool diagonal) {
  yvo::Array<yvo::Vector2d> points;
  // Without a level scene the point list stays empty, and startPath then starts and finishes the
  // walk at once.
  if (GGameLevelScene* scene = getLevelScene()) scene->findPath(from, to, points, diagonal);
  // The points from findPath are taken as already destination first, so they are copied in order.
  return startPath(points, true);
}

bool GCharacterNode::startPath(const yvo::Array<yvo::Vector2d>& points, bool reversed) {
  yvo::EventTargetGuard self(this);
  // Resetting to -1 guarantees that the first playMoveAnimation below sets a state.
  moveState_ = -1;
  // Both hooks fire, started before finished, and the stored path is left untouched.
  if (points.size() < 2) {
    OnWalkStarted();
    OnWalkFinished();
    return true;
  }
  path_.clear();
  for (uint32_t i = 0; i < points.size(); ++i) {
    path_.append(reversed ? points[i] : points[points.size() - 1 - i]);
  }
  travelled_ = 0.0f;
  // The node is walked from the last point; the one before it is the first target.
  const yvo::Vector2d start = path_[path_.size() - 1];
  const yvo::Vector2d next = path_[path_.size() - 2];
  placeAt(start);
  // "Start" is set and then at once replaced by the directional state of the first segment.
  setState(stateStart());
  playMoveAnimation(yvo::Vector2d(next.x - start.x, next.y - start.y));
  OnWalkStarted();
  return true;
}

void GCharacterNode::stand() {
  yvo::EventTargetGuard self(this);
  path_.clear();
  setState(stateStand());
  moveState_ = stateStand();
  OnWalkFinished();
}

bool GCharacterNode::OnUpdate(uint32_t elapsed) {
  if (path_.size() < 2) return true;
  yvo::EventTargetGuard self(this);
  // The velocity is in units per second and elapsed is in ms. For example 250 × 20 × 0.001 = 5
  // units per 20 ms tick.
  travelled_ += velocity_ * static_cast<float>(elapsed) * 0.001f;
  // The hooks run by the walking states may change the path under the loop.
  while (path_.size() >= 2) {
    const yvo::Vector2d from = path_[path_.size() - 1];
    const yvo::Vector2d to = path_[path_.size() - 2];
    yvo::Vector2d segment(to.x - from.x, to.y - from.y);
    const float length = vectorLength(segment);
    // Zero-length segments are consumed without normalizing a zero vector. Because of the negated
    // comparison, a NaN distance stays on the segment rather than eating the path.
    if (!(travelled_ >= length)) {
      segment.normalize();
      placeAt(yvo::Vector2d(from.x + segment.x * travelled_, from.y + segment.y * travelled_));
      return true;
    }
    // The leftover carries on. For example, with segments of 3 and 4 and 5 travelled, the first
    // segment is dropped and the node ends up 2 along the second.
    travelled_ -= length;
    path_.erase(path_.size() - 1);
    if (path_.size() < 2) {
      // The node is snapped exactly onto the destination before standing.
      placeAt(path_[0]);
      stand();
      return true;
    }
    const yvo::Vector2d& after = path_[path_.size() - 2];
    // The state is turned to face the new segment, from the reached corner to the point after it.
    playMoveAnimation(yvo::Vector2d(after.x - to.x, after.y - to.y));
  }
  return true;
}

}  // namespace plimova
