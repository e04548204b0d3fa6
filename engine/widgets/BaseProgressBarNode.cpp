/*
 * Holds the minimum, maximum and current value of a progress bar and keeps the value between the
 * two limits. The named properties "MinValue", "MaxValue" and "Value" reach the setters through a
 * property table derived from ControlNode's table. Property bags are handled separately:
 * getProperties writes only values that differ from 0, 100 and 50, and setProperties stores the
 * values it finds directly. Each accepted setter call ends in onValueChanged, an empty hook here.
 */
#include "engine/widgets/BaseProgressBarNode.h"

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"

namespace yvo {

namespace {

// The property table below is built for this class, so the holder handed to its accessors is taken
// to be a BaseProgressBarNode.
BaseProgressBarNode& barOf(IPropertyHolder& holder) {
  return static_cast<BaseProgressBarNode&>(holder);
}
const BaseProgressBarNode& barOf(const IPropertyHolder& holder) {
  return static_cast<const BaseProgressBarNode&>(holder);
}

}  // namespace

BaseProgressBarNode::BaseProgressBarNode(const NodeCreationContext& context, BaseNode* parent,
                                         ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager) {}

BaseProgressBarNode::~BaseProgressBarNode() = default;

const PropertyTable& BaseProgressBarNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& BaseProgressBarNode::propertyTable() {
  static const PropertyTable* table =
      PropertyTable::derive(ControlNode::propertyTable(),
                            {
                                {"MinValue",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   barOf(h).setMinValue(getPropertyFloat(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataFloat::create(barOf(h).getMinValue());
                                 }},
                                {"MaxValue",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   barOf(h).setMaxValue(getPropertyFloat(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataFloat::create(barOf(h).getMaxValue());
                                 }},
                                {"Value",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   barOf(h).setValue(getPropertyFloat(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataFloat::create(barOf(h).getValue());
                                 }},
                            });
  return *table;
}

// Gives no copy; this base class does not clone itself.
BaseNode* BaseProgressBarNode::clone(BaseNode*, ISceneManager*) const {
  return nullptr;
}

const WString& BaseProgressBarNode::getClassName() const {
  static const WString* name = new WString(u"BaseProgressBarNode");
  return *name;
}

const WString& BaseProgressBarNode::getTypeName() const {
  return BaseProgressBarNode::getClassName();
}

void BaseProgressBarNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  ControlNode::copyFrom(source, sceneManager);
  // Copies the three values only when the source is a progress bar; for other nodes only the
  // ControlNode part is copied.
  const auto* bar = kind_cast<BaseProgressBarNode>(&source);
  if (!bar) return;
  minValue_ = bar->minValue_;
  maxValue_ = bar->maxValue_;
  value_ = bar->value_;
}

void BaseProgressBarNode::getProperties(CPropertyBag& bag) const {
  ControlNode::getProperties(bag);
  // Values equal to 0, 100 and 50 are left out of the bag, which keeps saved output short.
  if (minValue_ != 0.0f) bag.addFloat("MinValue", minValue_);
  if (maxValue_ != 100.0f) bag.addFloat("MaxValue", maxValue_);
  if (value_ != 50.0f) bag.addFloat("Value", value_);
}

void BaseProgressBarNode::setProperties(const CPropertyBag& bag) {
  ControlNode::setProperties(bag);
  // Stored as read, without the checks and clamping the setters do and without calling
  // onValueChanged.
  if (bag.indexOf("MinValue") >= 0) minValue_ = getPropertyFloat(bag.get("MinValue").get());
  if (bag.indexOf("MaxValue") >= 0) maxValue_ = getPropertyFloat(bag.get("MaxValue").get());
  if (bag.indexOf("Value") >= 0) value_ = getPropertyFloat(bag.get("Value").get());
}

void BaseProgressBarNode::setMinValue(float value) {
  // With limits 0 and 100 and value 50, setMinValue(60) sets the minimum and the value to 60,
  // while setMinValue(100) is ignored; a NaN also fails the test and is ignored.
  if (!(value < maxValue_)) return;
  minValue_ = value;
  if (value_ < value) value_ = value;
  onValueChanged();
}

void BaseProgressBarNode::setMaxValue(float value) {
  // The mirror of setMinValue: only a maximum above the minimum is taken, and the value drops to
  // it if it was higher.
  if (!(value > minValue_)) return;
  maxValue_ = value;
  if (value_ > value) value_ = value;
  onValueChanged();
}

void BaseProgressBarNode::setValue(float value) {
  // Out-of-range values are clamped, not rejected: with limits 0 and 100, setValue(150) stores
  // 100.
  if (value < minValue_) value = minValue_;
  if (value > maxValue_) value = maxValue_;
  value_ = value;
  onValueChanged();
}

void BaseProgressBarNode::onValueChanged() {}

}  // namespace yvo
