/*
 * Implements a slider that keeps a value between a minimum and a maximum, moves its template's
 * knob to match, and turns mouse, key and button input into value changes. loadTemplate finds the
 * sliding area, the knob and the next and previous buttons. The value setters call updateKnob,
 * which sizes or places the knob along the area's axis according to knobType_; setValueFromPoint
 * maps a pointer back to a value. User-driven paths compare the value before and after and post a
 * value-changed event only when it moved. sendToChildren offers events to the template parts after
 * the base control has had them.
 */
#include "engine/widgets/SliderNode.h"

#include <cmath>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/CEventValueChanged.h"
#include "platform/Keyboard.h"

namespace yvo {

namespace {

SliderNode& sliderOf(IPropertyHolder& holder) {
  return static_cast<SliderNode&>(holder);
}
const SliderNode& sliderOf(const IPropertyHolder& holder) {
  return static_cast<const SliderNode&>(holder);
}

// Rounds halves upward: 2.5 becomes 3 and -2.5 becomes -2.
float roundPixel(float value) {
  return std::floor(value + 0.5f);
}

RefPointer<BaseNode> findPart(const ControlNode* root, const char* name) {
  // A missing template root yields null parts, leaving the slider without that piece.
  if (!root) return nullptr;
  return RefPointer<BaseNode>::retain(root->findChildByName(NameRegistry::intern(String(name)), 1));
}

}  // namespace

SliderNode::SliderNode(const NodeCreationContext& context, BaseNode* parent,
                       ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager) {}

SliderNode::~SliderNode() = default;

const PropertyTable& SliderNode::getPropertyTable() const {
  return propertyTable();
}

const PropertyTable& SliderNode::propertyTable() {
  // Built once on top of the base control's table; MinValue, MaxValue and Value go through the
  // range-checked setters below, so a loaded value is clamped and the knob is moved.
  static const PropertyTable* table =
      PropertyTable::derive(ControlNode::propertyTable(),
                            {
                                {"MinValue",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   sliderOf(h).setMinValue(getPropertyFloat(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataFloat::create(sliderOf(h).getMinValue());
                                 }},
                                {"MaxValue",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   sliderOf(h).setMaxValue(getPropertyFloat(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataFloat::create(sliderOf(h).getMaxValue());
                                 }},
                                {"Value",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   sliderOf(h).setValue(getPropertyFloat(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataFloat::create(sliderOf(h).getValue());
                                 }},
                                {"DeltaValue",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   sliderOf(h).setDeltaValue(getPropertyFloat(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataFloat::create(sliderOf(h).getDeltaValue());
                                 }},
                                {"KnobType",
                                 [](IPropertyHolder& h, const CPropertyData* v) {
                                   sliderOf(h).setKnobType(getPropertyInt(v));
                                 },
                                 [](const IPropertyHolder& h) -> PropertyPointer {
                                   return CPropertyDataInt::create(sliderOf(h).getKnobType());
                                 }},
                            });
  return *table;
}

BaseNode* SliderNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<SliderNode>(parent, sceneManager);
}

const WString& SliderNode::getClassName() const {
  static const WString* name = new WString(u"SliderNode");
  return *name;
}

const WString& SliderNode::getTypeName() const {
  return SliderNode::getClassName();
}

void SliderNode::copyFrom(const BaseNode& source, ISceneManager* sceneManager) {
  ControlNode::copyFrom(source, sceneManager);
  // A source of another node kind copies only the base control's state.
  const auto* slider = kind_cast<SliderNode>(&source);
  if (!slider) return;
  minValue_ = slider->minValue_;
  maxValue_ = slider->maxValue_;
  value_ = slider->value_;
  deltaValue_ = slider->deltaValue_;
  knobType_ = slider->knobType_;
}

void SliderNode::getProperties(CPropertyBag& bag) const {
  ControlNode::getProperties(bag);
  // Only values that differ from the defaults 0, 100, 50, 5 and 0 are written to the bag.
  if (minValue_ != 0.0f) bag.addFloat("MinValue", minValue_);
  if (maxValue_ != 100.0f) bag.addFloat("MaxValue", maxValue_);
  if (value_ != 50.0f) bag.addFloat("Value", value_);
  if (deltaValue_ != 5.0f) bag.addFloat("DeltaValue", deltaValue_);
  if (knobType_ != 0) bag.addInt("KnobType", knobType_);
}

void SliderNode::setProperties(const CPropertyBag& bag) {
  ControlNode::setProperties(bag);
  // Fields are assigned directly, without the range checks or knob update that the property-table
  // path applies.
  if (bag.indexOf("MinValue") >= 0) minValue_ = getPropertyFloat(bag.get("MinValue").get());
  if (bag.indexOf("MaxValue") >= 0) maxValue_ = getPropertyFloat(bag.get("MaxValue").get());
  if (bag.indexOf("Value") >= 0) value_ = getPropertyFloat(bag.get("Value").get());
  if (bag.indexOf("DeltaValue") >= 0) deltaValue_ = getPropertyFloat(bag.get("DeltaValue").get());
  if (bag.indexOf("KnobType") >= 0) knobType_ = getPropertyInt(bag.get("KnobType").get());
}

// Values.

void SliderNode::setMinValue(float value) {
  // The new minimum must lie strictly below the maximum, which also turns away NaN: with max 100,
  // setMinValue(100) is ignored. A value below the accepted minimum is raised to it.
  if (!(value < maxValue_)) return;
  minValue_ = value;
  if (value_ < value) value_ = value;
  updateKnob();
}

void SliderNode::setMaxValue(float value) {
  // Mirrors setMinValue: the new maximum must lie strictly above the minimum, and a value above it
  // is lowered to it.
  if (!(value > minValue_)) return;
  maxValue_ = value;
  if (value_ > value) value_ = value;
  updateKnob();
}

void SliderNode::setValue(float value) {
  // With min 0 and max 100, setValue(120) stores 100 and setValue(-5) stores 0.
  if (value < minValue_) value = minValue_;
  if (value > maxValue_) value = maxValue_;
  value_ = value;
  updateKnob();
}

void SliderNode::setPageSize(float pageSize) {
  // Stored without a range check; pageFraction caps its effect on the knob at the whole range.
  pageSize_ = pageSize;
  updateKnob();
}

void SliderNode::changeValueByUser(float value) {
  const float before = value_;
  setValue(value);
  // Posts only on a real change, so a step toward a limit already reached sends nothing.
  if (value_ != before) postValueChanged(this);
}

float SliderNode::pageFraction() const {
  const float range = maxValue_ - minValue_;
  // An empty, inverted or NaN range gives 0. pageSize 25 over a range of 100 gives 0.25, and 150
  // over 100 is capped at 1.
  if (!(range > 0.0f)) return 0.0f;
  const float fraction = pageSize_ / range;
  return fraction > 1.0f ? 1.0f : fraction;
}

// Knob.

void SliderNode::updateKnob() {
  // Both parts come from the template, so until loadTemplate finds them the knob is not touched.
  if (!knob_ || !slidingArea_) return;
  const float range = maxValue_ - minValue_;
  const float pageFrac = pageFraction();
  const float fraction = range > 0.0f ? (value_ - minValue_) / range : 0.0f;
  const int axis = isHorizontal() ? 0 : 1;
  const Vector3d& areaPosition = slidingArea_->getPosition();
  const Vector3d& areaBounds = slidingArea_->getBounds();
  const float start = axis == 0 ? areaPosition.x : areaPosition.y;
  const float length = axis == 0 ? areaBounds.x : areaBounds.y;
  Vector3d position = knob_->getPosition();
  Vector3d bounds = knob_->getBounds();
  float& knobStart = axis == 0 ? position.x : position.y;
  float& knobLength = axis == 0 ? bounds.x : bounds.y;
  // Positioned keeps the knob's size and slides it: area length 200, knob 20, no page and the
  // value halfway give start plus 90. Filling stretches the knob from the area start to length
  // times fraction. Proportional makes the knob the page's share of the area, never shorter than
  // kMinProportionalKnob, starting at length times fraction.
  switch (knobType_) {
    case kKnobPositioned:
      // A page that covers the whole range pins the knob at the area start and avoids dividing by
      // zero.
      knobStart =
          pageFrac == 1.0f ? start : start + (length - knobLength) * fraction / (1.0f - pageFrac);
      break;
    case kKnobFilling:
      knobLength = length * fraction;
      knobStart = start;
      break;
    case kKnobProportional:
      knobLength = pageFrac * length;
      if (knobLength < kMinProportionalKnob) knobLength = kMinProportionalKnob;
      knobStart = start + length * fraction;
      break;
    default:
      // Any other knob type leaves the knob exactly as it is.
      return;
  }
  // Only the position is rounded to whole pixels; the knob's bounds keep their fractions.
  position.x = roundPixel(position.x);
  position.y = roundPixel(position.y);
  knob_->setBounds(bounds);
  knob_->setPosition(position);
  knob_->markTransformDirty();
}

void SliderNode::setValueFromPoint(const Vector2d& point) {
  if (!knob_ || !slidingArea_) return;
  RefPointer<BaseNode> area = slidingArea_;
  // The absolute transform is refreshed before it is inverted, so the point is mapped through the
  // area's current placement.
  area->updateAbsoluteTransform();
  Matrix4 inverse;
  // A collapsed area covers no points.
  if (!area->getAbsoluteTransform().getInverse(inverse)) return;
  Vector3d local(point.x, point.y, 0.0f);
  inverse.transformPoint(local);
  const Vector3d& areaBounds = area->getBounds();
  // A point outside the area, measured in the area's own space, leaves the value unchanged.
  if (local.x < 0.0f || local.x > areaBounds.x || local.y < 0.0f || local.y > areaBounds.y) {
    return;
  }
  const float pageFrac = pageFraction();
  const bool horizontal = isHorizontal();
  const float p = horizontal ? local.x : local.y;
  const float length = horizontal ? areaBounds.x : areaBounds.y;
  const float knobLength = horizontal ? knob_->getBounds().x : knob_->getBounds().y;
  float value = value_;
  switch (knobType_) {
    case kKnobPositioned:
    case kKnobProportional: {
      // The point is taken as the knob's centre and the ratio clamps to 0 at the start and 1 at
      // the far end. Length 200, knob 20, no page and a point at 100 give e = 90 and f = 90 / 180
      // = 0.5, so the value lands halfway.
      const float e = p - knobLength / 2.0f;
      float f;
      if (e <= 0.0f) {
        f = 0.0f;
      } else if (length - knobLength <= e) {
        f = 1.0f;
      } else {
        f = e * (1.0f - pageFrac) / (length - knobLength);
      }
      value = minValue_ + (maxValue_ - minValue_) * f;
      break;
    }
    case kKnobFilling:
      // Filling maps the point linearly along the area, then keeps value plus pageSize within the
      // maximum: max 100, page 10 and a point at the far end give 90. A zero-length area keeps the
      // current value.
      if (length > 0.0f) value = minValue_ + (p / length) * (maxValue_ - minValue_);
      if (value < minValue_) value = minValue_;
      if (maxValue_ < value + pageSize_) value = maxValue_ - pageSize_;
      break;
    default:
      break;
  }
  // setValue clamps once more and moves the knob.
  setValue(value);
}

// Template.

void SliderNode::loadTemplate() {
  // Without a scene manager nothing is loaded and the old parts stay in place.
  if (!getSceneManager()) return;
  ControlNode::loadTemplate();
  // All four parts are cleared first, so a template lacking one leaves it null.
  slidingArea_ = nullptr;
  knob_ = nullptr;
  nextButton_ = nullptr;
  prevButton_ = nullptr;
  ControlNode* root = getTemplateRoot();
  slidingArea_ = findPart(root, "SlidingArea");
  knob_ = findPart(root, "Knob");
  nextButton_ = findPart(root, "NextButton");
  prevButton_ = findPart(root, "PrevButton");
  updateKnob();
}

// Input.

bool SliderNode::OnMouseDown(CEventInputMouseLeftDown* event) {
  // Input the base control turns away is reported as unhandled without touching the value.
  if (!ControlNode::OnMouseDown(event)) return false;
  EventTargetGuard self(this);
  const float before = value_;
  // The press itself moves the value to the pointer, and a change posts an event.
  setValueFromPoint(Vector2d(static_cast<float>(event->x), static_cast<float>(event->y)));
  if (value_ != before) postValueChanged(this);
  return true;
}

bool SliderNode::OnMouseMove(CEventInputMouseMove* event) {
  if (!ControlNode::OnMouseMove(event)) return false;
  // The value follows the pointer only while the slider is pressed; plain hovering is reported
  // handled but changes nothing.
  if (isPressed()) {
    EventTargetGuard self(this);
    const float before = value_;
    setValueFromPoint(Vector2d(static_cast<float>(event->x), static_cast<float>(event->y)));
    if (value_ != before) postValueChanged(this);
  }
  return true;
}

bool SliderNode::OnKeyDown(CEventInputKeyDown* event) {
  bool applies = false;
  float value = value_;
  // End and Home always apply, even at the limit, and changeValueByUser then posts nothing. Arrow
  // keys apply only along the slider's axis and only while the value can still move that way.
  switch (event->virtualKey) {
    case platform::kVkEnd:
      applies = true;
      value = maxValue_;
      break;
    case platform::kVkHome:
      applies = true;
      value = minValue_;
      break;
    // Without a sliding area the slider has no direction: arrows move the focus.
    case platform::kVkLeft:
      applies = slidingArea_ && isHorizontal() && value_ > minValue_;
      value = value_ - deltaValue_;
      break;
    // On a vertical slider Up raises the value and Down lowers it.
    case platform::kVkUp:
      applies = slidingArea_ && !isHorizontal() && value_ < maxValue_;
      value = value_ + deltaValue_;
      break;
    case platform::kVkRight:
      applies = slidingArea_ && isHorizontal() && value_ < maxValue_;
      value = value_ + deltaValue_;
      break;
    case platform::kVkDown:
      applies = slidingArea_ && !isHorizontal() && value_ > minValue_;
      value = value_ - deltaValue_;
      break;
    default:
      break;
  }
  // Keys that do not apply, including arrows at a limit or across the axis, go to the base
  // control.
  if (!applies) return ControlNode::OnKeyDown(event);
  EventTargetGuard self(this);
  changeValueByUser(value);
  return true;
}

bool SliderNode::OnKeyUp(CEventInputKeyUp* event) {
  return ControlNode::OnKeyUp(event);
}

bool SliderNode::OnNodeClicked(CEventNodeClicked*) {
  // Clicks on the slider are never consumed here.
  return false;
}

bool SliderNode::OnClickFinishedNotify(CEventNodeClickFinishedNotify* event) {
  if (!event->node) return false;
  EventTargetGuard self(this);
  // The notifying node is matched against the template's buttons; each step is deltaValue and is
  // clamped by setValue. The handler returns false whichever node it was.
  if (event->node == prevButton_.get()) {
    changeValueByUser(value_ - deltaValue_);
  } else if (event->node == nextButton_.get()) {
    changeValueByUser(value_ + deltaValue_);
  }
  return false;
}

// Events.

const MessageMap& SliderNode::getMessageMap() {
  // Built once on top of the base control's map, adding the click and click-finished handlers.
  static const MessageMap* map = MessageMap::derive(
      ControlNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(SliderNode, CEventNodeClicked, OnNodeClicked),
          YVO_MESSAGE_ENTRY(SliderNode, CEventNodeClickFinishedNotify, OnClickFinishedNotify),
      });
  return *map;
}

bool SliderNode::onEvent(CEvent* event) {
  // Events are dispatched through the derived map, so both the added entries and the base
  // control's own entries apply.
  return handleOwnEvent(getMessageMap(), event);
}

bool SliderNode::sendToChildren(int32_t mode, CEvent* event) {
  if (ControlNode::sendToChildren(mode, event)) return true;
  // A disabled or hidden slider passes no input events to its parts; other kinds of event still
  // reach them.
  if ((!getEnabled() || !isVisible()) && event->isKindOf(CEventInput::kTypeId)) return false;
  EventTargetGuard self(this);
  // Held, since a handler may rebuild the template and drop the parts.
  const RefPointer<BaseNode> parts[] = {nextButton_, prevButton_, knob_, slidingArea_};
  // Parts are tried in this order, and the first that accepts and handles the event ends the
  // search.
  for (const RefPointer<BaseNode>& part : parts) {
    if (!part || !part->accepts(event)) continue;
    if (!part->handle(mode, event)) continue;
    // A part that handled the event gives true, except a mouse move or left press handled by the
    // sliding area, which gives false.
    const bool pointerOnArea =
        part == slidingArea_ && (event->getTypeId() == CEventInputMouseMove::kTypeId ||
                                 event->getTypeId() == CEventInputMouseLeftDown::kTypeId);
    return !pointerOnArea;
  }
  return false;
}

}  // namespace yvo
