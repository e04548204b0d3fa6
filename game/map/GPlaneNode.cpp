/*
 * A path walker that ticks every 10 ms on its scene's scheduler and plays the "MapPlain" cue from
 * its first drawing. Once the walk's path is released it leaves its parent and fades the cue out
 * over 500 ms. Its direction states count segments rather than follow the heading.
 */
#include "game/map/GPlaneNode.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;

namespace {

constexpr int32_t kNumberedStates = 8;
constexpr int32_t kPlaneCueFadeOutMs = 500;

}  // namespace

GPlaneNode::GPlaneNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                       yvo::ISceneManager* sceneManager)
    : GPathMovableNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {
  speed = 150.0f + 50.0f * sharedRandom().nextFloat();
}

GPlaneNode::~GPlaneNode() {
  attach(nullptr);
}

BaseNode* GPlaneNode::create(const yvo::NodeCreationContext& context) {
  return new GPlaneNode(context);
}

const yvo::WString& GPlaneNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GPlaneNode");
  return *name;
}

const yvo::WString& GPlaneNode::getClassName() const {
  return className();
}

const yvo::WString& GPlaneNode::getTypeName() const {
  return className();
}

BaseNode* GPlaneNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GPlaneNode>(parent, sceneManager);
}

void GPlaneNode::setDirection(const yvo::Vector2d&) {
  // The heading is ignored. start calls this for the first segment, giving "1"; the third segment
  // gives "3", and the count stops at 8.
  if (segmentCounter_ < kNumberedStates) ++segmentCounter_;
  setState(yvo::NameRegistry::intern(yvo::String(yvo::WString(segmentCounter_).c_str())));
}

void GPlaneNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // Attached only once; without a scheduler it tries again on the next drawing.
  if (getScheduler()) return;
  yvo::IScheduler* scheduler = sceneSchedulerOf(*this);
  if (!scheduler) return;
  playDeviceCue("MapPlain");
  attach(scheduler);
}

bool GPlaneNode::OnUpdate(uint32_t elapsed) {
  const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
  advance(elapsed);
  if (getPath()) return true;
  leaveParent(*this);
  stopDeviceCue("MapPlain", kPlaneCueFadeOutMs);
  return false;
}

}  // namespace plimova
