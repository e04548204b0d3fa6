/*
 * Holds what the two heart effects share. A named template is looked up in the scene manager's
 * collection. The subclasses clone it into ghost children and move them on each 30 ms tick. A
 * drawing of a visible, stopped effect that has a template clears the old objects, spawns a set of
 * random size and attaches to the scene's scheduler. A tick while hidden removes the objects and
 * returns false. A template change, scene activation or template-collection event drops the
 * template and detaches, so the next drawing starts afresh.
 */
#include "game/widgets/GEllipseEffectNode.h"

#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GHipHopHeartsNode.h"

namespace plimova {

using yvo::BaseNode;
using yvo::RefPointer;

GEllipseEffectNode::GEllipseEffectNode(const yvo::NodeCreationContext& context, BaseNode* parent,
                                       yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(kUpdatePeriod) {}

// Drops the reference to the template and leaves the scheduler.
GEllipseEffectNode::~GEllipseEffectNode() {
  template_.reset();
  attach(nullptr);
}

// Resetting first means a name that is no longer found leaves no template from before.
void GEllipseEffectNode::setObjTemplateID(int32_t nameId) {
  template_.reset();
  templateName_ = nameId;
  if (getSceneManager()) resolveTemplate(getSceneManager()->getTemplateCollection());
  if (getScheduler()) attach(nullptr);
}

// -1 stands for no template name. The found template is held by a counted reference.
void GEllipseEffectNode::resolveTemplate(yvo::TemplateCollectionNode* collection) {
  template_.reset();
  if (!collection || templateName_ == -1) return;
  template_ = RefPointer<BaseNode>::retain(collection->findTemplate(templateName_));
}

// Example: range (3, 5) gives 3, 4 or 5. Range (5, 3) gives 5.
int32_t GEllipseEffectNode::drawObjectCount(const yvo::Vector2d& range) {
  const int32_t lo = yvo::saturateToInt(range.x);
  const int32_t hi = yvo::saturateToInt(range.y);
  if (hi < lo) return lo;
  return sharedRandom().nextIntRange(lo, hi);
}

void GEllipseEffectNode::spawnObjects(int32_t count) {
  spawn(count, false, 0.0f);
}

void GEllipseEffectNode::spawnObjects(int32_t count, float startAngle) {
  spawn(count, true, startAngle);
}

// getScheduler() is non-null only while the effect is started, so a set is spawned once per start,
// not once per frame.
void GEllipseEffectNode::collectRenderables(yvo::RenderList& list) {
  BaseNode::collectRenderables(list);
  // A hidden effect would spawn a set only for its next tick to take it away again.
  if (!isVisible() || getScheduler() || !template_) return;
  if (isInsideItsOwnObjects()) return;
  // Objects left from an earlier run, for example one stopped by a template change, go before the
  // new set.
  removeObjects();
  spawn(drawObjectCount(getObjectsCountRange()), false, 0.0f);
  attach(sceneSchedulerOf(*this));
}

// Walks every ancestor. Only nodes of the two heart kinds are cast, and they derive from this
// class.
bool GEllipseEffectNode::isInsideItsOwnObjects() const {
  for (const BaseNode* up = getParent(); up; up = up->getParent()) {
    if (!up->isKindOf(GBoomboxHeartsEffectNode::kTypeId) &&
        !up->isKindOf(GHipHopHeartsNode::kTypeId)) {
      continue;
    }
    if (static_cast<const GEllipseEffectNode*>(up)->templateName_ == templateName_) return true;
  }
  return false;
}

// Resolves the same name again against the scene manager the node now has, and stops the effect.
bool GEllipseEffectNode::OnSceneActivated(yvo::CEventNodeSceneActivated*) {
  setObjTemplateID(templateName_);
  return false;
}

// A null event leaves the effect with no template.
bool GEllipseEffectNode::OnTemplatesChanged(yvo::CEventNodeTemplatesChanged* event) {
  template_.reset();
  resolveTemplate(event ? event->templateCollection : nullptr);
  if (getScheduler()) attach(nullptr);
  return false;
}

bool GEllipseEffectNode::OnUpdate(uint32_t elapsed) {
  if (!isVisible()) {
    removeObjects();
    return false;
  }
  // Milliseconds to seconds: a 30 ms tick moves the objects by 0.03 s.
  moveObjects(static_cast<float>(elapsed) * 0.001f);
  return true;
}

// The clone becomes a child of this node and is made visible even if the template is hidden.
BaseNode* GEllipseEffectNode::cloneTemplateAt(const yvo::Vector3d& position) {
  if (!template_) return nullptr;
  BaseNode* object = template_->clone(this, nullptr);
  if (!object) return nullptr;
  object->setVisible(true);
  object->setGhost(true);
  object->setPosition(position);
  object->markTransformDirty();
  return object;
}

yvo::Vector2d GEllipseEffectNode::orbitVelocity(const yvo::Vector3d& position,
                                                float angularVelocity) {
  yvo::Vector2d velocity(position.x, position.y);
  velocity.rotateDegrees(90);
  // 0.017453292 is pi / 180, which turns degrees per second into radians per second. Example:
  // position (10, 0) with 90 degrees per second gives scale ≈ 15.708. The turned vector (0, 10)
  // then becomes about (0, 157.08).
  const float scale = angularVelocity * 0.017453292f * 10.0f;
  return yvo::Vector2d(velocity.x * scale, velocity.y * scale);
}

yvo::PropertyTableEntry GEllipseEffectNode::objTemplateRow() {
  return {"ObjTemplateID",
          [](yvo::IPropertyHolder& h, const yvo::CPropertyData* v) {
            static_cast<GEllipseEffectNode&>(h).setObjTemplateID(yvo::getPropertyNameId(v));
          },
          [](const yvo::IPropertyHolder& h) -> yvo::PropertyPointer {
            return yvo::CPropertyDataString::create(
                static_cast<const GEllipseEffectNode&>(h).getObjTemplateID());
          }};
}

// The name is resolved again in this node's own scene manager, which also stops this node's
// effect.
void GEllipseEffectNode::copyTemplateFrom(const GEllipseEffectNode& source) {
  templateName_ = source.templateName_;
  setObjTemplateID(templateName_);
}

// With no template name, nothing is written.
void GEllipseEffectNode::writeTemplateName(yvo::CPropertyBag& bag) const {
  if (templateName_ != -1)
    bag.addString("ObjTemplateID", yvo::NameRegistry::getName(templateName_));
}

// A bag without the key keeps the current template.
void GEllipseEffectNode::readTemplateName(const yvo::CPropertyBag& bag) {
  yvo::PropertyPointer value;
  if (!findBagValue(bag, "ObjTemplateID", &value)) return;
  setObjTemplateID(yvo::getPropertyNameId(value.get()));
}

}  // namespace plimova
