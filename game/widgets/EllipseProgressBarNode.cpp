/*
 * Shows a progress bar as a pie slice. loadTemplate runs the base template load, then finds the
 * template's child named "Ellipse" as a GEllipseSectorNode and keeps a reference to it.
 * onValueChanged turns the bar's value into a whole number of degrees and sets the sector's two
 * angles according to fillType_. The fill type is the only state this class adds, and it passes
 * through the property table, the property bag and copyFrom. Because setFillType does not redraw,
 * a new fill type shows only at the next onValueChanged.
 */
#include "game/widgets/EllipseProgressBarNode.h"

#include <cmath>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/PropertyTable.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/GEllipseSectorNode.h"

namespace plimova {

EllipseProgressBarNode::EllipseProgressBarNode(const yvo::NodeCreationContext& context,
                                               yvo::BaseNode* parent,
                                               yvo::ISceneManager* sceneManager)
    : BaseProgressBarNode(context, parent, sceneManager) {}

EllipseProgressBarNode::~EllipseProgressBarNode() = default;

const yvo::WString& EllipseProgressBarNode::className() {
  // The name is allocated once and never deleted, so the returned reference stays valid for the
  // whole run.
  static const yvo::WString* name = new yvo::WString(u"EllipseProgressBarNode");
  return *name;
}

yvo::BaseNode* EllipseProgressBarNode::create(const yvo::NodeCreationContext& context) {
  return new EllipseProgressBarNode(context);
}

const yvo::PropertyTable& EllipseProgressBarNode::getPropertyTable() const {
  return propertyTable();
}

const yvo::PropertyTable& EllipseProgressBarNode::propertyTable() {
  using Node = EllipseProgressBarNode;
  // Built on the first call: the base bar's rows plus one integer row bound to fillType_.
  static const yvo::PropertyTable* table = yvo::PropertyTable::derive(
      BaseProgressBarNode::propertyTable(), {intRow<Node, &Node::fillType_>("FillType")});
  return *table;
}

yvo::BaseNode* EllipseProgressBarNode::clone(yvo::BaseNode* parent,
                                             yvo::ISceneManager* sceneManager) const {
  return cloneAs<EllipseProgressBarNode>(parent, sceneManager);
}

const yvo::WString& EllipseProgressBarNode::getClassName() const {
  return className();
}

const yvo::WString& EllipseProgressBarNode::getTypeName() const {
  return className();
}

void EllipseProgressBarNode::copyFrom(const yvo::BaseNode& source,
                                      yvo::ISceneManager* sceneManager) {
  BaseProgressBarNode::copyFrom(source, sceneManager);
  // Only a source of this kind supplies a fill type; from any other bar only the base fields are
  // copied and fillType_ is kept.
  if (const auto* bar = yvo::kind_cast<EllipseProgressBarNode>(&source)) {
    fillType_ = bar->fillType_;
  }
}

void EllipseProgressBarNode::loadTemplate() {
  // Without a scene manager nothing is loaded and sectorNode_ keeps whatever it held.
  if (!getSceneManager()) return;
  ControlNode::loadTemplate();
  // Cleared first so a template lacking a matching child leaves no sector from an earlier load;
  // kind_cast also yields null for a child of another type.
  sectorNode_ = nullptr;
  if (yvo::ControlNode* root = getTemplateRoot()) {
    static const int32_t ellipse = yvo::NameRegistry::intern(yvo::String("Ellipse"));
    sectorNode_ = yvo::RefPointer<GEllipseSectorNode>::retain(
        yvo::kind_cast<GEllipseSectorNode>(root->findChildByName(ellipse, 1)));
  }
  // Pushes the current value into the newly found sector at once.
  onValueChanged();
}

void EllipseProgressBarNode::onValueChanged() {
  if (!sectorNode_) return;
  const float range = getMaxValue() - getMinValue();
  // Example: min 0, max 200, value 50 gives t 0.25, turn 90 and degrees 90; value 199.9 gives turn
  // 359.82, rounded to 360. An empty or reversed range gives t 0, an empty slice.
  const float t = range > 0.0f ? (getValue() - getMinValue()) / range : 0.0f;
  const float turn = t * 360.0f;
  const int32_t degrees = yvo::saturateToInt(std::floor(turn + 0.5f));
  // Grow spans 0 to degrees; shrink spans degrees to 360, narrowing as the value rises. Any other
  // fill type leaves the sector's angles as they were.
  if (fillType_ == kFillGrow) {
    sectorNode_->setAngle1(0);
    sectorNode_->setAngle2(degrees);
  } else if (fillType_ == kFillShrink) {
    sectorNode_->setAngle1(degrees);
    sectorNode_->setAngle2(360);
  }
}

void EllipseProgressBarNode::getProperties(yvo::CPropertyBag& bag) const {
  BaseProgressBarNode::getProperties(bag);
  // Fill type 0 is the default and is left out of the bag.
  if (fillType_ != 0) bag.addInt("FillType", fillType_);
}

void EllipseProgressBarNode::setProperties(const yvo::CPropertyBag& bag) {
  BaseProgressBarNode::setProperties(bag);
  yvo::PropertyPointer value;
  // An absent key leaves fillType_ unchanged.
  if (findBagValue(bag, "FillType", &value)) fillType_ = intOf(value.get());
}

}  // namespace plimova
