/*
 * Walks a node along the points of a GMapPath one segment at a time. start takes the first
 * segment. advance adds speed times elapsed to the distance along the segment, steps through as
 * many segments as that covers, then interpolates position and scale. nextIndex and previousIndex
 * define the walking order, reversed or wrapped, and an index off the path marks the end. Each
 * point is placed when it becomes a segment end, with a random sideways offset. Direction states
 * come from an eight-sector angle table, and the end sends a child-state-finished event to the
 * parent.
 */
#include "game/map/GPathMovableNode.h"

#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/CEventNode.h"
#include "game/content/GContentContract.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

namespace {

int32_t stateId(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

float pathVectorLength(const Vector2d& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

GPathMovableNode::GPathMovableNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                   yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {}

GPathMovableNode::~GPathMovableNode() {
  path_.reset();
}

BaseNode* GPathMovableNode::create(const yvo::NodeCreationContext& context) {
  return new GPathMovableNode(context);
}

const yvo::WString& GPathMovableNode::className() {
  // Built on the first call and never freed; every node returns this same object as both its class
  // and its type name.
  static const yvo::WString* name = new yvo::WString(u"GPathMovableNode");
  return *name;
}

const yvo::WString& GPathMovableNode::getClassName() const {
  return className();
}

const yvo::WString& GPathMovableNode::getTypeName() const {
  return className();
}

BaseNode* GPathMovableNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GPathMovableNode>(parent, sceneManager);
}

bool GPathMovableNode::hasIndex(int32_t index) const {
  return path_ && index >= 0 && static_cast<uint32_t>(index) < path_->points.size();
}

// Without wrap the result may fall off the path (-1 or size), which callers treat as the end. With
// wrap and 4 points, forward 3 goes to 0 and reverse 0 goes to 3.
int32_t GPathMovableNode::nextIndex(int32_t index) const {
  if (!path_) return index;
  const int32_t next = reverse_ ? index - 1 : index + 1;
  if (hasIndex(next) || !wrap_) return next;
  return reverse_ ? static_cast<int32_t>(path_->points.size()) - 1 : 0;
}

int32_t GPathMovableNode::previousIndex(int32_t index) const {
  if (!path_) return index;
  const int32_t previous = reverse_ ? index + 1 : index - 1;
  if (hasIndex(previous) || !wrap_) return previous;
  return reverse_ ? 0 : static_cast<int32_t>(path_->points.size()) - 1;
}

Vector2d GPathMovableNode::pointAt(int32_t index) const {
  if (!path_ || path_->points.size() < 2 || !hasIndex(index)) return Vector2d(0.0f, 0.0f);
  const GMapPathPoint& p = path_->points[static_cast<uint32_t>(index)];
  if (p.d1 == 0.0f && p.d2 == 0.0f) return Vector2d(p.x, p.y);

  const int32_t n = nextIndex(index);
  const int32_t q = previousIndex(index);
  Vector2d d;
  // The tangent is taken from the previous point at the last end, toward the next point at the
  // first end, and otherwise as the chord from previous to next. The offset runs along its
  // perpendicular.
  if (!hasIndex(n)) {
    const GMapPathPoint& before = path_->points[static_cast<uint32_t>(q)];
    d = Vector2d(p.x - before.x, p.y - before.y);
  } else if (!hasIndex(q)) {
    const GMapPathPoint& after = path_->points[static_cast<uint32_t>(n)];
    d = Vector2d(after.x - p.x, after.y - p.y);
  } else {
    const GMapPathPoint& before = path_->points[static_cast<uint32_t>(q)];
    const GMapPathPoint& after = path_->points[static_cast<uint32_t>(n)];
    d = Vector2d(after.x - before.x, after.y - before.y);
  }
  Vector2d normal(-d.y, d.x);
  // A fresh draw in [-d1, d2] on each call, so the same point lands somewhere new on each visit.
  const float amount = sharedRandom().nextFloatRange(-p.d1, p.d2);
  const float length = pathVectorLength(normal);
  // A zero tangent leaves the normal at (0, 0), so the bare point is returned.
  if (length > 0.0f) {
    normal.x = normal.x / length * amount;
    normal.y = normal.y / length * amount;
  }
  return Vector2d(p.x + normal.x, p.y + normal.y);
}

void GPathMovableNode::start(GMapPath* path, int32_t notifyStateId, bool reverse, bool wrap) {
  if (!path || path->points.size() < 2) return;
  path_ = yvo::RefPointer<GMapPath>::retain(path);
  notifyStateId_ = notifyStateId;
  reverse_ = reverse;
  wrap_ = wrap;
  // targetIndex_ briefly holds the start point's index to read that point, then moves on to the
  // first segment's end.
  targetIndex_ = reverse ? static_cast<int32_t>(path->points.size()) - 1 : 0;
  travelled_ = 0.0f;
  fromPoint_ = pointAt(targetIndex_);
  fromScale_ = path->points[static_cast<uint32_t>(targetIndex_)].s;
  targetIndex_ = nextIndex(targetIndex_);
  toPoint_ = pointAt(targetIndex_);
  toScale_ = path->points[static_cast<uint32_t>(targetIndex_)].s;

  setPosition(Vector3d(fromPoint_.x, fromPoint_.y, 0.0f));
  setScale(Vector3d(fromScale_, fromScale_, 1.0f));
  markTransformDirty();
  // The transform is updated at once, so the node shows at the start before the first advance.
  updateAbsoluteTransform();
  setState(stateId("Start"));
  onStart();
  // This is called after "Start" and onStart, so the first segment's direction is the last state
  // set.
  setDirection(Vector2d(toPoint_.x - fromPoint_.x, toPoint_.y - fromPoint_.y));
}

void GPathMovableNode::stop() {
  if (!path_) return;
  path_.reset();
  setState(stateId("Stop"));
  onStop();
}

void GPathMovableNode::finishWalk() {
  // The node rests exactly on the last point, with z following y as in advance. The path is kept;
  // the next advance finds targetIndex_ off the path and calls stop, which releases it.
  setPosition(Vector3d(toPoint_.x, toPoint_.y, toPoint_.y));
  setScale(Vector3d(toScale_, toScale_, 1.0f));
  markTransformDirty();
  setState(stateId("Stop"));
  onStop();
  auto event = yvo::RefPointer<yvo::CEventNodeChildStateFinished>::adopt(
      new yvo::CEventNodeChildStateFinished(this, notifyStateId_));
  sendToParent(0, event.get());
}

void GPathMovableNode::advance(uint32_t elapsed) {
  if (!path_) return;
  if (path_->points.size() < 2 || !hasIndex(targetIndex_)) {
    stop();
    return;
  }
  // The end event and the states may make others drop this node.
  const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
  // Elapsed is in milliseconds: speed 100 over 30 ms adds 3 units.
  travelled_ += speed * static_cast<float>(elapsed) * 0.001f;
  float length = pathVectorLength(Vector2d(toPoint_.x - fromPoint_.x, toPoint_.y - fromPoint_.y));

  // A wrapped walk crosses laps: one that covers no length would never end, and a remainder
  // far beyond a lap would outlast the float subtraction, so each whole lap cuts it down.
  const uint32_t count = path_->points.size();
  uint32_t crossed = 0;
  float lapLength = 0.0f;
  while (length <= travelled_) {
    targetIndex_ = nextIndex(targetIndex_);
    if (!hasIndex(targetIndex_)) {
      finishWalk();
      return;
    }
    // The leftover carries into the next segment: 130 travelled on a segment of 100 leaves 30 on
    // the next.
    travelled_ -= length;
    lapLength += length;
    fromPoint_ = toPoint_;
    toPoint_ = pointAt(targetIndex_);
    fromScale_ = toScale_;
    toScale_ = path_->points[static_cast<uint32_t>(targetIndex_)].s;
    length = pathVectorLength(Vector2d(toPoint_.x - fromPoint_.x, toPoint_.y - fromPoint_.y));
    setDirection(Vector2d(toPoint_.x - fromPoint_.x, toPoint_.y - fromPoint_.y));
    // setDirection is virtual and may stop the walk; in that case the loop leaves without touching
    // the released path.
    if (!path_ || !hasIndex(targetIndex_)) return;
    // Only a wrapped walk can cross count segments in one call, since an open path has count - 1.
    // With four segments of 100 and 1030 to go, 630 remains after four crossings, and fmod by the
    // 400 lap leaves 230.
    if (++crossed < count) continue;
    if (!(lapLength > 0.0f)) {
      travelled_ = 0.0f;
      break;
    }
    travelled_ = std::fmod(travelled_, lapLength);
    crossed = 0;
    lapLength = 0.0f;
  }

  Vector2d v(toPoint_.x - fromPoint_.x, toPoint_.y - fromPoint_.y);
  float k = fromScale_;
  if (length > 0.0f) {
    v.x = v.x / length * travelled_;
    v.y = v.y / length * travelled_;
    // Scale moves linearly: from 1 to 2 with 25 of 100 travelled gives 1.25.
    k = fromScale_ + (toScale_ - fromScale_) * travelled_ / length;
  } else {
    v = Vector2d(0.0f, 0.0f);
  }
  const float y = fromPoint_.y + v.y;
  setPosition(Vector3d(fromPoint_.x + v.x, y, y));
  setScale(Vector3d(k, k, 1.0f));
  markTransformDirty();
}

int32_t GPathMovableNode::directionStateFor(const Vector2d& direction) {
  // y is negated because screen y grows downward, so (0, -1), which points up on screen, gives 90
  // degrees.
  float theta = std::atan2(-direction.y, direction.x);
  if (theta < 0.0f) theta += yvo::kTwoPi;
  return directionStateForDegrees(theta * yvo::kDegreesPerRadian);
}

int32_t GPathMovableNode::directionStateForDegrees(float degrees) {
  struct Sector {
    float below;
    int32_t state;
  };
  // Sectors are 30 degrees wide around the axes and 60 around the diagonals, and the table is
  // built on the first call. The first entry's state is repeated to close the circle from 345 to
  // 360.
  static const Sector kSectors[] = {
      {15.0f, stateId(content::kMapDirections[0])},  {75.0f, stateId(content::kMapDirections[1])},
      {105.0f, stateId(content::kMapDirections[2])}, {165.0f, stateId(content::kMapDirections[3])},
      {195.0f, stateId(content::kMapDirections[4])}, {255.0f, stateId(content::kMapDirections[5])},
      {285.0f, stateId(content::kMapDirections[6])}, {345.0f, stateId(content::kMapDirections[7])},
      {360.0f, stateId(content::kMapDirections[0])},
  };
  float theta = degrees;
  if (theta < 0.0f) theta = 0.0f;
  if (theta > 360.0f) theta = 360.0f;
  for (const Sector& sector : kSectors) {
    if (theta < sector.below) return sector.state;
  }
  return -1;
}

void GPathMovableNode::applyDirectionState(const Vector2d& direction) {
  directionState_ = directionStateFor(direction);
  // A -1 is still stored for getDirectionState, while no state is set.
  if (directionState_ != -1) setState(directionState_);
}

void GPathMovableNode::setDirection(const Vector2d& direction) {
  applyDirectionState(direction);
}

}  // namespace plimova
