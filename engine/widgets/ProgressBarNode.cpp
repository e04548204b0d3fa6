/*
 * Adds the "KnobType" property to the base progress bar and keeps the template's knob sized to the
 * bar's value. loadTemplate looks up the "SlidingArea" and "Knob" parts of the loaded template,
 * holds them by reference and then calls onValueChanged. onValueChanged reads value, minimum and
 * maximum from the base class and only acts when both parts exist and the knob type is filling.
 */
#include "engine/widgets/ProgressBarNode.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/NameRegistry.h"

namespace yvo {

namespace {

// Casts without a runtime check; the property-table lambdas below are their only callers here.
ProgressBarNode& progressBarOf(IPropertyHolder& holder) {
  return static_cast<ProgressBarNode&>(holder);
}
const ProgressBarNode& progressBarOf(const IPropertyHolder& holder) {
  return static_cast<const ProgressBarNode&>(holder);
}

}  // namespace

ProgressBarNode::ProgressBarNode(const NodeCreationContext& context, BaseNode* parent,
                                 ISceneManager* sceneManager)
    : BaseProgressBarNode(context, parent, sceneManager) {}

ProgressBarNode::~ProgressBarNode() = default;

const PropertyTable& ProgressBarNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& ProgressBarNode::propertyTable() {
  // Built on the first call and kept for the process, extending the base bar's table; its setter
  // goes through setKnobType, which does not move the knob.
  static const PropertyTable* table =
      PropertyTable::derive(BaseProgressBarNode::propertyTable(),
                            {
                                {"KnobType",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   progressBarOf(h).setKnobType(getPropertyInt(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataInt::create(progressBarOf(h).getKnobType());
                                 }},
                            });
  return *table;
}

BaseNode* ProgressBarNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<ProgressBarNode>(parent, sceneManager);
}

const WString& ProgressBarNode::getClassName() const {
  // Allocated once and never freed, so the returned reference stays valid during static teardown.
  static const WString* name = new WString(u"ProgressBarNode");
  return *name;
}

const WString& ProgressBarNode::getTypeName() const {
  return ProgressBarNode::getClassName();
}

void ProgressBarNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  BaseProgressBarNode::copyFrom(source, sceneManager);
  // A source of another node kind copies only the base bar's state, and knobType_ keeps its own
  // value.
  if (const auto* bar = kind_cast<ProgressBarNode>(&source)) knobType_ = bar->knobType_;
}

void ProgressBarNode::getProperties(CPropertyBag& bag) const {
  BaseProgressBarNode::getProperties(bag);
  // The default 0 is left out of the bag; setProperties keeps the current value when the key is
  // missing, so a round trip still restores it.
  if (knobType_ != 0) bag.addInt("KnobType", knobType_);
}

void ProgressBarNode::setProperties(const CPropertyBag& bag) {
  BaseProgressBarNode::setProperties(bag);
  if (bag.indexOf("KnobType") >= 0) knobType_ = getPropertyInt(bag.get("KnobType").get());
}

void ProgressBarNode::loadTemplate() {
  // Without a scene manager nothing is loaded and the old parts stay in place.
  if (!getSceneManager()) return;
  ControlNode::loadTemplate();
  // Cleared first, so a template lacking either part leaves it null and onValueChanged then does
  // nothing.
  slidingArea_ = nullptr;
  knob_ = nullptr;
  if (ControlNode* root = getTemplateRoot()) {
    static const int32_t kArea = NameRegistry::intern(String("SlidingArea"));
    static const int32_t kKnob = NameRegistry::intern(String("Knob"));
    slidingArea_ = RefPointer<BaseNode>::retain(root->findChildByName(kArea, 1));
    knob_ = RefPointer<BaseNode>::retain(root->findChildByName(kKnob, 1));
  }
  onValueChanged();
}

void ProgressBarNode::onValueChanged() {
  if (!knob_ || !slidingArea_) return;
  const float range = getMaxValue() - getMinValue();
  // An empty or inverted range gives fraction 0, so the knob collapses to zero length.
  const float fraction = range > 0.0f ? (getValue() - getMinValue()) / range : 0.0f;
  if (knobType_ != kKnobFilling) return;
  const Vector3d& area = slidingArea_->getBounds();
  const Vector3d& areaPosition = slidingArea_->getPosition();
  Vector3d bounds = knob_->getBounds();
  Vector3d position = knob_->getPosition();
  // An area 300 by 20 is horizontal, so only the width changes: min 0, max 200 and value 50 give
  // fraction 0.25, a knob 75 wide, and the knob's x moves to the area's x. A 20 by 300 area sets
  // height and y instead.
  if (area.y <= area.x) {
    bounds.x = fraction * area.x;
    position.x = areaPosition.x;
  } else {
    bounds.y = fraction * area.y;
    position.y = areaPosition.y;
  }
  knob_->setBounds(bounds);
  knob_->setPosition(position);
  knob_->markTransformDirty();
}

}  // namespace yvo
