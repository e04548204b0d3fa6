/*
 * Gives a path walker a timed cycle run by its scene's scheduler: it walks for a random time, then
 * stands for a random time while its "Body" child plays random look states, then walks on. Nothing
 * runs until collectRenderables first finds a scheduler. From then on, each OnUpdate counts
 * modeTimer_ down and switches mode when it runs out. Once the walk's path is released, it stops
 * the body's states and leaves its parent.
 */
#include "game/map/GPedestrianNode.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;

namespace {

int32_t drawWalkMilliseconds(float lo, float hi) {
  // Draws a time in [lo, hi] milliseconds and saturates it to an int; walk, stand and look times
  // all use it.
  return yvo::saturateToInt(sharedRandom().nextFloatRange(lo, hi));
}

int32_t standStateId(uint32_t index) {
  static const char* const kNames[] = {"RightStand",  "RightUpStand",  "UpStand",
                                       "LeftUpStand", "LeftStand",     "LeftDownStand",
                                       "DownStand",   "RightDownStand"};
  static const int32_t* ids = [] {
    auto* made = new int32_t[8];
    for (uint32_t i = 0; i < 8; ++i) made[i] = yvo::NameRegistry::intern(yvo::String(kNames[i]));
    return made;
  }();
  // The low three bits pick the state: 13 gives 5, "LeftDownStand".
  return ids[index & 7u];
}

}  // namespace

GPedestrianNode::GPedestrianNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                 yvo::ISceneManager* sceneManager)
    : GPathMovableNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

GPedestrianNode::~GPedestrianNode() {
  body_.reset();
  attach(nullptr);
}

BaseNode* GPedestrianNode::create(const yvo::NodeCreationContext& context) {
  return new GPedestrianNode(context);
}

const yvo::WString& GPedestrianNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GPedestrianNode");
  return *name;
}

const yvo::WString& GPedestrianNode::getClassName() const {
  return className();
}

const yvo::WString& GPedestrianNode::getTypeName() const {
  return className();
}

BaseNode* GPedestrianNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GPedestrianNode>(parent, sceneManager);
}

void GPedestrianNode::OnLoaded() {
  body_ = yvo::RefPointer<BaseNode>::retain(
      findChildByName(yvo::NameRegistry::intern(yvo::String("Body")), 1));
}

void GPedestrianNode::copyFrom(const BaseNode& source, yvo::ISceneManager* sceneManager) {
  BaseNode::copyFrom(source, sceneManager);
  const auto* other = yvo::kind_cast<GPedestrianNode>(&source);
  // Only the timing ranges are copied, and only from another GPedestrianNode.
  if (!other || other == this) return;
  walkTimeMin = other->walkTimeMin;
  walkTimeMax = other->walkTimeMax;
  standTimeMin = other->standTimeMin;
  standTimeMax = other->standTimeMax;
  lookTimeMin = other->lookTimeMin;
  lookTimeMax = other->lookTimeMax;
}

void GPedestrianNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // A node that is already attached skips the rest, so the start runs once. Without a scene
  // scheduler it tries again on the next drawing.
  if (getScheduler()) return;
  yvo::IScheduler* scheduler = sceneSchedulerOf(*this);
  if (!scheduler) return;
  mode_ = kWalking;
  modeTimer_ = drawWalkMilliseconds(walkTimeMin, walkTimeMax);
  attach(scheduler);
}

void GPedestrianNode::resumeDirection(const yvo::Vector2d& direction) {
  applyDirectionState(direction);
}

bool GPedestrianNode::OnUpdate(uint32_t elapsed) {
  // Leaving the parent may drop the last reference but the scheduler's.
  const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
  modeTimer_ = addMilliseconds(modeTimer_, -static_cast<int64_t>(elapsed));
  if (mode_ == kWalking) {
    if (modeTimer_ <= 0) {
      modeTimer_ = drawWalkMilliseconds(standTimeMin, standTimeMax);
      mode_ = kStanding;
      // Zero makes the first standing tick with a nonzero elapsed pick a look at once.
      lookTimer_ = 0;
      return true;
    }
    advance(elapsed);
    // A released path (one tick after the walk's end, or a walk never started) takes the node out
    // of the tree, after the body's states are stopped. Standing ticks never call advance, so the
    // node stays put while standing.
    if (!getPath()) {
      if (body_) body_->stopAllStates(false);
      setParent(nullptr);
      return false;
    }
  } else if (mode_ == kStanding) {
    if (modeTimer_ <= 0) {
      modeTimer_ = drawWalkMilliseconds(walkTimeMin, walkTimeMax);
      mode_ = kWalking;
      if (getPath()) {
        // The stand states may have replaced the heading, so it is set again from the current
        // segment.
        resumeDirection(
            yvo::Vector2d(getToPoint().x - getFromPoint().x, getToPoint().y - getFromPoint().y));
      }
      return true;
    }
    lookTimer_ = addMilliseconds(lookTimer_, -static_cast<int64_t>(elapsed));
    if (lookTimer_ < 0) {
      lookTimer_ = drawWalkMilliseconds(lookTimeMin, lookTimeMax);
      // While standing, a new look state is drawn every lookTimeMin to lookTimeMax milliseconds.
      const uint32_t pick = sharedRandom().nextUInt();
      if (body_) body_->startState(standStateId(pick));
    }
  }
  return true;
}

}  // namespace plimova
