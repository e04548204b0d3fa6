/*
 * Moves a map car along a path. OnLoaded finds the body sprite, and start turns the path's points
 * into Hermite knots with Catmull-Rom tangents and segment lengths. collectRenderables then
 * attaches the node to the scene scheduler so that OnUpdate ticks. Each tick advances a distance
 * along the current segment, maps it to a curve parameter, and sets the position, a linearly
 * interpolated scale and a heading frame taken from the curve's velocity. start must fill the
 * knots before the first tick, because a car with fewer than two knots is removed on that tick.
 */
#include "game/map/GCarNode.h"

#include <cmath>

#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/SpriteNode.h"
#include "game/map/GMapPath.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;
using yvo::Vector3d;

namespace {

// The length a segment gets when it measures next to nothing, and the last knot's.
constexpr float kShortSegment = 0.001f;
constexpr float kShortSegmentLength = 1.0f;
// Milliseconds between two heading frames of the "Rotation" animation.
constexpr float kFrameSpacingMs = 10.0f;

// Headings of frames 0 to 18; frame 18 + k stands for 180 + kHeadings[k].
constexpr float kHeadings[19] = {0.0f,   5.0f,   20.0f,  25.0f,  27.0f,  33.0f,  50.0f,
                                 56.0f,  65.0f,  84.2f,  100.7f, 116.6f, 130.1f, 143.3f,
                                 153.6f, 161.8f, 170.9f, 176.6f, 180.0f};

Vector2d withLength(const Vector2d& v, float length) {
  const float current = std::sqrt(v.x * v.x + v.y * v.y);
  // A zero or NaN length gives the zero vector. For example, (3, 4) stretched to 10 becomes (6,
  // 8), and (0, 0) stays (0, 0).
  if (!(current > 0.0f)) return Vector2d(0.0f, 0.0f);
  return Vector2d(v.x / current * length, v.y / current * length);
}

float distance(const Vector2d& a, const Vector2d& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

GCarNode::GCarNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                   yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GCarNode::~GCarNode() {
  knots_.clear();
  attach(nullptr);
}

BaseNode* GCarNode::create(const yvo::NodeCreationContext& context) {
  return new GCarNode(context);
}

const yvo::WString& GCarNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GCarNode");
  return *name;
}

const yvo::WString& GCarNode::getClassName() const {
  return className();
}

const yvo::WString& GCarNode::getTypeName() const {
  return className();
}

BaseNode* GCarNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GCarNode>(parent, sceneManager);
}

void GCarNode::OnLoaded() {
  body_ = yvo::kind_cast<yvo::SpriteNode>(
      findChildByName(yvo::NameRegistry::intern(yvo::String("Body")), 1));
}

void GCarNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  if (!getScheduler()) attach(sceneSchedulerOf(*this));
}

Vector2d GCarNode::hermite(const GCarKnot& a, const GCarKnot& b, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // This is the cubic Hermite basis: t 0 gives a, t 1 gives b, and the tangent terms only bend the
  // curve in between.
  const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h01 = 3.0f * t2 - 2.0f * t3;
  const float h10 = t3 - 2.0f * t2 + t;
  const float h11 = t3 - t2;
  return Vector2d(a.x * h00 + b.x * h01 + a.outTangent.x * h10 + b.inTangent.x * h11,
                  a.y * h00 + b.y * h01 + a.outTangent.y * h10 + b.inTangent.y * h11);
}

Vector2d GCarNode::hermiteVelocity(const GCarKnot& a, const GCarKnot& b, float t) {
  const float t2 = t * t;
  // These are the derivatives of the basis above with respect to t, so the result points along the
  // curve at t.
  const float d00 = 6.0f * t2 - 6.0f * t;
  const float d01 = 6.0f * t - 6.0f * t2;
  const float d10 = 3.0f * t2 - 4.0f * t + 1.0f;
  const float d11 = 3.0f * t2 - 2.0f * t;
  return Vector2d(a.x * d00 + b.x * d01 + a.outTangent.x * d10 + b.inTangent.x * d11,
                  a.y * d00 + b.y * d01 + a.outTangent.y * d10 + b.inTangent.y * d11);
}

void GCarNode::start(GMapPath* path) {
  if (!path || path->points.size() < 2) return;
  const yvo::Array<GMapPathPoint>& p = path->points;
  const uint32_t n = p.size();
  knots_.clear();
  for (uint32_t i = 0; i < n; ++i) {
    GCarKnot knot;
    knot.x = p[i].x;
    knot.y = p[i].y;
    knot.s = p[i].s;
    knot.segmentLength = p[i].segmentLength;
    if (i == 0) {
      // The first knot has no predecessor, so its tangent is the chord to the second point. Its
      // negated inTangent is never rescaled or read, because a segment reads only the outTangent
      // of its start and the inTangent of its end.
      knot.outTangent = Vector2d(p[1].x - p[0].x, p[1].y - p[0].y);
      knot.inTangent = Vector2d(-knot.outTangent.x, -knot.outTangent.y);
    } else if (i + 1 < n) {
      // Interior knots take half the chord between their neighbours, the Catmull-Rom tangent, on
      // both sides, so the curve is smooth through them.
      knot.outTangent =
          Vector2d(0.5f * (p[i + 1].x - p[i - 1].x), 0.5f * (p[i + 1].y - p[i - 1].y));
      knot.inTangent = knot.outTangent;
    } else {
      // The last knot uses the chord from its predecessor.
      knot.outTangent = Vector2d(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
      knot.inTangent = knot.outTangent;
    }
    knots_.append(knot);
  }

  // A negative length in the path marks unmeasured segments. The measured lengths are written back
  // into the path, so later cars on the same path reuse them.
  if (knots_[0].segmentLength < 0.0f) {
    for (uint32_t i = 0; i + 1 < n; ++i) {
      float length = 0.0f;
      Vector2d previous(knots_[i].x, knots_[i].y);
      // Each segment's length is the sum of the chords between curve samples 0.03 apart, using the
      // tangents before the rescaling below.
      for (float t = 0.03f; t <= 1.0001f; t += 0.03f) {
        const Vector2d q = hermite(knots_[i], knots_[i + 1], t);
        length += distance(previous, q);
        previous = q;
      }
      knots_[i].segmentLength = length;
    }
    // The last knot starts no segment; its 0 becomes 1 in the loop below.
    knots_[n - 1].segmentLength = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
      // Lengths of 0.001 or less become 1, so OnUpdate never divides the distance by zero.
      if (knots_[i].segmentLength <= kShortSegment) knots_[i].segmentLength = kShortSegmentLength;
      path->points[i].segmentLength = knots_[i].segmentLength;
    }
  }

  for (uint32_t k = 0; k < n; ++k) {
    // Both tangents of a segment get that segment's length: the outTangent of knot k and the
    // inTangent of knot k+1 both follow knot k's segmentLength.
    if (k > 0) knots_[k].inTangent = withLength(knots_[k].inTangent, knots_[k - 1].segmentLength);
    knots_[k].outTangent = withLength(knots_[k].outTangent, knots_[k].segmentLength);
  }

  knotIndex_ = 0;
  travelled_ = 0.0f;
  setPosition(Vector3d(knots_[0].x, knots_[0].y, 0.0f));
  markTransformDirty();
  setState(yvo::NameRegistry::intern(yvo::String("Start")));
}

bool GCarNode::OnUpdate(uint32_t elapsed) {
  const uint32_t count = knots_.size();
  // Fewer than two knots ahead means the path is done or was never started.
  if (knotIndex_ + 1 >= count) {
    // Held until the tick returns: the parent may have held the last other reference.
    const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
    leaveParent(*this);
    return false;
  }
  const Vector3d remembered = getPosition();
  // For example, speed 100 and a 20 ms tick add 2 units.
  travelled_ += speed * static_cast<float>(elapsed) * 0.001f;
  // Whole segments are skipped while the distance covers them, and the rest is carried on. For
  // example, lengths 5 and 10 with 7 travelled leave knot 1 with 2 travelled. The loop stops at
  // the last knot, whose length is never subtracted.
  while (knots_[knotIndex_].segmentLength <= travelled_) {
    travelled_ -= knots_[knotIndex_].segmentLength;
    ++knotIndex_;
    if (knotIndex_ + 1 >= count) break;
  }
  const GCarKnot& knot = knots_[knotIndex_];
  // This is the share of the segment covered: 20 of 50 gives t 0.4.
  const float t = travelled_ / knot.segmentLength;
  if (knotIndex_ + 1 < count) {
    const GCarKnot& next = knots_[knotIndex_ + 1];
    const Vector2d q = hermite(knot, next, t);
    const Vector2d v = hermiteVelocity(knot, next, t);
    // y is negated before atan2 and the result is lifted into 0..2π: a velocity of (0, -1) gives
    // 90 degrees.
    float heading = std::atan2(-v.y, v.x);
    if (heading < 0.0f) heading += yvo::kTwoPi;
    setHeading(heading * yvo::kDegreesPerRadian);
    // Scale runs linearly between the knots' s values: going from 1 to 2, t 0.25 gives 1.25.
    const float k = knot.s + (next.s - knot.s) * t;
    setScale(Vector3d(k, k, 1.0f));
    // z copies y, so depth follows the vertical position.
    setPosition(Vector3d(q.x, q.y, q.y));
  } else {
    // At the last knot the car keeps the previous tick's position rather than jumping onto the
    // knot.
    setPosition(remembered);
  }
  markTransformDirty();
  return true;
}

void GCarNode::setHeading(float degrees) {
  if (!body_) return;
  const int32_t frame = headingFrame(degrees);
  // The Rotation state is restarted on every call, even when the frame has not changed.
  body_->startState(yvo::NameRegistry::intern(yvo::String("Rotation")));
  yvo::NodeState* state = body_->getCurrentState();
  if (!state || state->getActions().size() == 0) return;
  yvo::KeyFrame* animation = yvo::castToKeyFrameAction(state->getActions()[0]);
  if (!animation) return;
  // The frame becomes a time (frame 5 is 50 ms), and the animation is then stopped so the sprite
  // holds that frame.
  animation->setTime(static_cast<float>(frame) * kFrameSpacingMs, true);
  animation->stop(false, true);
}

int32_t GCarNode::headingFrame(float degrees) {
  // A remainder, not repeated subtraction: a huge angle would never come down by 360s.
  float a = std::fmod(degrees, 360.0f);
  // NaN fails a == a and gives frame 0.
  if (!(a == a)) return 0;
  if (a < 0.0f) a += 360.0f;
  // Angles above 180 are matched against the same table shifted by 180.
  const float base = a > 180.0f ? 180.0f : 0.0f;
  for (int32_t i = 0; i < 18; ++i) {
    const float low = base + kHeadings[i];
    const float high = base + kHeadings[i + 1];
    // Each interval is open below and closed above, and the nearer end wins. For example, 200
    // degrees lies in (185, 200], beyond its middle 192.5, so it gives frame 2 + 18 = 20. 359
    // degrees rounds up to frame 36, which wraps to 0, and exactly 0 matches no interval and also
    // gives 0.
    if (low < a && a <= high) {
      const float middle = base + (kHeadings[i] + kHeadings[i + 1]) / 2.0f;
      int32_t frame = a > middle ? i + 1 : i;
      if (a > 180.0f) frame += 18;
      return frame == 36 ? 0 : frame;
    }
  }
  return 0;
}

}  // namespace plimova
