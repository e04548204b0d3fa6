/*
 * A path walker that ticks every 10 ms on its scene's scheduler. On its first drawing it picks one
 * of three colour states and starts the "MapSkuter" cue. It tilts by heading, and once its path is
 * released it leaves its parent and fades the cue over 500 ms.
 */
#include "game/map/GScooterNode.h"

#include <cmath>

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;

namespace {

constexpr int32_t kScooterCueFadeOutMs = 500;

}  // namespace

GScooterNode::GScooterNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                           yvo::ISceneManager* sceneManager)
    : GPathMovableNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {
  speed = 50.0f + 30.0f * sharedRandom().nextFloat();
}

GScooterNode::~GScooterNode() {
  attach(nullptr);
}

BaseNode* GScooterNode::create(const yvo::NodeCreationContext& context) {
  return new GScooterNode(context);
}

const yvo::WString& GScooterNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GScooterNode");
  return *name;
}

const yvo::WString& GScooterNode::getClassName() const {
  return className();
}

const yvo::WString& GScooterNode::getTypeName() const {
  return className();
}

BaseNode* GScooterNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GScooterNode>(parent, sceneManager);
}

void GScooterNode::setDirection(const yvo::Vector2d& direction) {
  // Degrees counter-clockwise from the right, with screen y flipped.
  float a = std::atan2(-direction.y, direction.x) * yvo::kDegreesPerRadian;
  // The first scooter's pictures face the other way.
  if (getName() == yvo::NameRegistry::intern("MapScooter1")) {
    // Mirrors the angle across the vertical: 170 becomes 10, -170 becomes -10, and 0 stays 0.
    if (a > 0.0f) {
      a = 180.0f - a;
    } else if (a < 0.0f) {
      a = -180.0f - a;
    }
  }
  // Five bands 5 degrees wide centred on 0: 4 gives "1" and 10 gives "2". Any heading steeper than
  // 7.5 shares "2" or "-2".
  const char* state = a < -7.5f ? "-2" : a < -2.5f ? "-1" : a < 2.5f ? "0" : a < 7.5f ? "1" : "2";
  setState(yvo::NameRegistry::intern(state));
}

void GScooterNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  if (getScheduler()) return;
  yvo::IScheduler* scheduler = sceneSchedulerOf(*this);
  if (!scheduler) return;
  static const char* const kColors[] = {"Color1", "Color2", "Color3"};
  setState(yvo::NameRegistry::intern(kColors[sharedRandom().nextTwister() % 3u]));
  playDeviceCue("MapSkuter");
  attach(scheduler);
}

bool GScooterNode::OnUpdate(uint32_t elapsed) {
  const yvo::RefPointer<BaseNode> self = yvo::RefPointer<BaseNode>::retain(this);
  advance(elapsed);
  if (BaseNode* parent = getParent()) {
    yvo::Vector3d position = getPosition();
    // advance set a position in the path's space; subtracting the parent's position makes it local
    // to the parent, and z then takes the new y.
    position.x -= parent->getPosition().x;
    position.y -= parent->getPosition().y;
    position.z = position.y;
    setPosition(position);
    markTransformDirty();
  }
  if (getPath()) return true;
  leaveParent(*this);
  stopDeviceCue("MapSkuter", kScooterCueFadeOutMs);
  return false;
}

}  // namespace plimova
