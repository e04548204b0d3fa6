/*
 * Sends a spline-moving node along a path that it builds the first time it is drawn without a
 * scheduler. The path has two keys: one at the node's origin and one at a target worked out from
 * its grandparent's position, each with a random horizontal tangent. The run is set to 2000 ms and
 * aligned to the path, and the base class does the movement.
 */
#include "game/widgets/GClientMoneyEffectNode.h"

#include "engine/foundation/CRandom.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

using yvo::BaseNode;
using yvo::Vector2d;

GClientMoneyEffectNode::GClientMoneyEffectNode(const yvo::NodeCreationContext& context,
                                               BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GSplineMovableNode(context, parent, sceneManager) {}

BaseNode* GClientMoneyEffectNode::create(const yvo::NodeCreationContext& context) {
  return new GClientMoneyEffectNode(context);
}

const yvo::WString& GClientMoneyEffectNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GClientMoneyEffectNode");
  return *name;
}

const yvo::WString& GClientMoneyEffectNode::getClassName() const {
  return className();
}

const yvo::WString& GClientMoneyEffectNode::getTypeName() const {
  return className();
}

void GClientMoneyEffectNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  if (getScheduler()) return;
  Vector2d end(0.0f, 0.0f);
  // Without a grandparent the end stays at the origin. A grandparent at (100, 200) gives an end of
  // (270, -170).
  if (getParent() && getParent()->getParent()) {
    const yvo::Vector3d& grandparent = getParent()->getParent()->getPosition();
    end = Vector2d(370.0f - grandparent.x, 30.0f - grandparent.y);
  }
  yvo::CRandom& random = sharedRandom();
  // Tangent lengths are nextFloat scaled by 200 and shifted by 300.
  const float u0 = random.nextFloat() * 200.0f + 300.0f;
  const float u1 = random.nextFloat() * 200.0f + 300.0f;
  // Both tangents point toward the end's side; an end x of 0 or less points them left.
  const float side = end.x > 0.0f ? 1.0f : -1.0f;
  yvo::Array<SplineKey> path;
  path.append(SplineKey{Vector2d(0.0f, 0.0f), Vector2d(side * u0, 0.0f), nullptr});
  path.append(SplineKey{end, Vector2d(side * u1, 0.0f), nullptr});
  setPath(path);
  // Duration and alignment are set after the path is set.
  durationMs = 2000;
  alignToPath = true;
}

BaseNode* GClientMoneyEffectNode::clone(BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GClientMoneyEffectNode>(parent, sceneManager);
}

}  // namespace plimova
