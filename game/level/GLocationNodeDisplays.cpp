/*
 * Drives what a location shows. loadTemplate links the named parts of the template content and
 * clones the capacity icons once, as a child of the location. A colour change goes from setColor
 * through showColor to the tint, the blink frames and the colour-match count. Indicators are shown
 * and hidden by name, and layoutIndicators packs the visible ones into a row. showQueueIndex
 * stacks an icon for each queued visit. updateCapacity turns the first stock entry's amount into a
 * "CapacityN" state, and updateRechargeProgress fills the bar from the state time.
 */
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/BaseProgressBarNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GLocationNode.h"
#include "game/level/GameNames.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/SaturatingCount.h"

// What a location shows: its colour and colour chain, the indicator row, the heroine's queued
// visits, the stock as capacity states and the recharge bar.

namespace plimova {

using clientsupport::childNamed;
using clientsupport::nameOf;

namespace {

// ("Capacity", 3) interns the name "Capacity3".
int32_t numberedState(const char* prefix, int32_t number) {
  yvo::String name(prefix);
  name.append(yvo::toString(number));
  return yvo::NameRegistry::intern(name);
}

}  // namespace

// Template parts.

void GLocationNode::forgetDisplayLinks() {
  // capacityIcons_ is kept: it is a child of the location, not part of the template content.
  colorNode_ = nullptr;
  indicatorsNode_ = nullptr;
  colorMatchIcon_ = nullptr;
  queueDisplay_ = nullptr;
  rechargeBar_ = nullptr;
}

void GLocationNode::loadTemplate() {
  yvo::ISceneManager* manager = getSceneManager();
  // Without a scene manager nothing happens, not even the base load.
  if (!manager) return;
  yvo::EventTargetGuard self(this);
  GObjectNode::loadTemplate();
  // Links are cleared before the look-ups, so a part missing from the new template stays null.
  forgetDisplayLinks();
  yvo::ControlNode* root = getTemplateRoot();
  if (root) {
    setState(nameOf("Normal"));
    colorNode_ = childNamed(root, nameOf("Color"));
    // A template loaded anew shows the colour the location already has.
    applyColorLook(clientColorValue(getColor()));
    indicatorsNode_ = childNamed(root, nameOf("Indicators"));
    colorMatchIcon_ = childNamed(indicatorsNode_, nameOf("ColorMatch"));
    if (colorMatchIcon_) colorMatchIcon_->setVisible(false);
    queueDisplay_ = childNamed(root, nameOf("QueueIndex"));
    // Index 0 clears the queued entries and hides the display.
    if (queueDisplay_) showQueueIndex(0);
    rechargeBar_ =
        yvo::kind_cast<yvo::BaseProgressBarNode>(childNamed(root, nameOf("RechargeProgress")));
    if (rechargeBar_) updateRechargeProgress();
  }
  // The icons are cloned only once; later loads reuse them.
  if (!capacityIcons_) {
    yvo::TemplateCollectionNode* templates = manager->getTemplateCollection();
    yvo::BaseNode* source = templates ? templates->findTemplate(nameOf("CapacityIcons")) : nullptr;
    // When the template is missing, the function returns before the capacity is shown.
    if (!source) return;
    capacityIcons_ = source->clone(this, manager);
    if (!capacityIcons_) return;
    // Listed, so it draws with the location, but never saved or copied with it.
    capacityIcons_->setGhost(true);
    capacityIcons_->setCanBeHit(false);
  }
  yvo::BaseNode* anchor = childNamed(root, nameOf("CapacityIcons"));
  // Without an anchor in the template, the icons are removed and forgotten, so the next load
  // clones them again.
  if (anchor) {
    capacityIcons_->setPosition(anchor->getPosition());
  } else {
    yvo::BaseNode* icons = capacityIcons_;
    capacityIcons_ = nullptr;
    removeChild(icons);
  }
  // New content has shown no capacity yet.
  lastCapacityShown_ = -1;
  updateCapacity();
}

// Indicators.

void GLocationNode::showIndicator(int32_t id) {
  if (!indicatorsNode_) return;
  yvo::BaseNode* indicator = childNamed(indicatorsNode_, id);
  // "Appear" starts only for an indicator that is hidden, but the row is laid out again on every
  // call.
  if (indicator && !indicator->isVisible()) indicator->startState(nameOf("Appear"));
  layoutIndicators();
}

void GLocationNode::hideIndicator(int32_t id) {
  if (!indicatorsNode_) return;
  if (id != -1) {
    yvo::BaseNode* indicator = childNamed(indicatorsNode_, id);
    if (indicator && indicator->isVisible()) {
      indicator->startState(nameOf("Disappear"));
      // Only a hide by a single id arms the relayout timer; the hide-all path below leaves it
      // alone.
      indicatorTimer_ = kIndicatorRelayout;
    }
    return;
  }
  const int32_t colorMatch = nameOf("ColorMatch");
  for (uint32_t i = 0; i < indicatorsNode_->getChildCount(); ++i) {
    yvo::BaseNode* indicator = indicatorsNode_->getChild(i);
    if (indicator->isVisible() && indicator->getName() != colorMatch) {
      indicator->startState(nameOf("Disappear"));
    }
  }
}

void GLocationNode::layoutIndicators() {
  if (!indicatorsNode_) return;
  yvo::BaseNode* row = indicatorsNode_;
  const uint32_t count = row->getChildCount();
  // Child 0 never moves. Each later slot that is hidden takes the next visible child: [A, h, h, V]
  // becomes [A, V, h, h].
  for (uint32_t i = 2; i < count; ++i) {
    for (uint32_t j = i; j < count; ++j) {
      if (!row->getChild(i - 1)->isVisible() && row->getChild(j)->isVisible()) {
        row->swapChildren(i - 1, j);
      }
    }
  }
  // The row's bounds serve as the step. With a width of 40, children sit at x 20, -20, -60, and z
  // grows by 2 each. A visible colour-match icon shifts the start to -20 and the z to 2.
  const float width = row->getBounds().x;
  const float height = row->getBounds().y;
  float x = width / 2.0f;
  float z = 0.0f;
  if (colorMatchIcon_ && colorMatchIcon_->isVisible()) {
    x = width / 2.0f - width;
    z = 2.0f;
  }
  for (uint32_t i = 1; i < count; ++i) {
    row->getChild(i)->setPosition(yvo::Vector3d(x, height / 2.0f, z));
    x -= width;
    z += 2.0f;
  }
}

// Colour.

void GLocationNode::showColor(int32_t oldColor) {
  // With neither display part linked, there is nothing to show.
  if (!colorNode_ && !colorMatchIcon_) return;
  const int32_t color = getColor();
  const uint32_t value = clientColorValue(color);
  if (colorNode_) {
    applyColorLook(value);
    // Only the first colour of a run blinks; a continued chain only updates the tint and the
    // count.
    if (colorChain_ == 1) {
      fillBlinkFrames(oldColor, value);
      colorNode_->startState(nameOf("Blink"));
    }
  }
  showColorMatch(value);
}

void GLocationNode::applyColorLook(uint32_t value) {
  if (!colorNode_) return;
  // Colour 0 shows "Neutral"; any other colour shows "Colored".
  colorNode_->setState(nameOf(getColor() != 0 ? "Colored" : "Neutral"));
  colorNode_->setTintColor(yvo::Color(value));
}

// The blink alternates from the old colour (even frames) to the new one (odd frames).
void GLocationNode::fillBlinkFrames(int32_t oldColor, uint32_t newValue) {
  // Only the first action of the "Blink" state is rewritten.
  yvo::NodeState* blink = colorNode_->getState(nameOf("Blink"));
  if (!blink || blink->getActionCount() == 0) return;
  yvo::KeyFrame* frames = yvo::castToKeyFrameAction(blink->getAction(0));
  if (!frames) return;
  bool haveOld = false;
  uint32_t oldValue = 0;
  for (uint32_t k = 0; k < frames->getFrameCount(); ++k) {
    yvo::KeyFrame::Frame& frame = frames->getFrame(k);
    // Frames without a colour value are skipped, but they still count toward the even/odd order of
    // k.
    if (frame.values.size() == 0 || !frame.values[0] ||
        !frame.values[0]->isKindOf(yvo::CPropertyDataColor::kTypeId)) {
      continue;
    }
    if (k % 2 == 0 && !haveOld) {
      oldValue = clientColorValue(oldColor);
      haveOld = true;
    }
    const uint32_t value = k % 2 == 0 ? oldValue : newValue;
    frame.values[0] = yvo::CPropertyDataColor::create(yvo::Color(value));
  }
}

void GLocationNode::showColorMatch(uint32_t colorValue) {
  if (!colorMatchIcon_) return;
  const int32_t colorMatch = nameOf("ColorMatch");
  // Every place counts its run, but only one that pays for it shows the count: elsewhere it
  // would stand on the floor for nothing, and a place left out of the day is not drawn.
  if (!config_ || config_->colorMatchBonus <= 0.0f) {
    colorMatchIcon_->setVisible(false);
    return;
  }
  // Chains of 0 or 1 hide the count. It appears at 2, and higher chains only update it.
  if (colorChain_ < 2) {
    hideIndicator(colorMatch);
    return;
  }
  if (colorChain_ == 2) showIndicator(colorMatch);
  if (auto* text = yvo::kind_cast<yvo::TextNode>(childNamed(colorMatchIcon_, nameOf("Text")))) {
    yvo::WString label(u"x");
    label.append(yvo::toWString(colorChain_));
    text->setText(label);
  }
  if (yvo::BaseNode* tint = childNamed(colorMatchIcon_, nameOf("Color"))) {
    tint->setTintColor(yvo::Color(colorValue));
  }
  colorMatchIcon_->setVisible(true);
  struct Step {
    const char* cue;
    const char* state;
  };
  static const Step kSteps[] = {
      {"BonusColor1", "Anim2"}, {"BonusColor2", "Anim3"}, {"BonusColor3", "Anim4"}};
  if (colorChain_ <= 4) {
    // Chains 2 to 4 pick steps 0 to 2: a chain of 3 plays "BonusColor2" and "Anim3".
    const Step& step = kSteps[colorChain_ - 2];
    clientsupport::playCue(getLevelScene(), nameOf(step.cue), true);
    colorMatchIcon_->setState(nameOf(step.state));
  } else {
    // Every further match is heard, even over the one still sounding.
    clientsupport::playCue(getLevelScene(), nameOf("BonusColor3"), false);
    colorMatchIcon_->setState(nameOf("Anim"));
  }
}

// Highlights.

void GLocationNode::setDragHighlight(bool on) {
  // A repeated call with the same value does nothing. setPlacedHighlight has no such check, and
  // both fall back to "HLOff".
  if (on == dragHighlight_) return;
  dragHighlight_ = on;
  setState(nameOf(on ? "HLDraggingOn" : "HLOff"));
}

void GLocationNode::setPlacedHighlight(bool on) {
  setState(nameOf(on ? "HLPlacedOn" : "HLOff"));
}

// The heroine's queued visits.

void GLocationNode::showQueueIndex(int32_t index) {
  if (!queueDisplay_) return;
  if (index == 0) {
    queueEntries_.clear();
    queueDisplay_->setVisible(false);
    return;
  }
  queueDisplay_->setVisible(true);
  // Every call adds an entry, so wanted is the number of calls since the last clear.
  queueEntries_.append(index);
  const int32_t img = nameOf("Img");
  yvo::BaseNode* model = childNamed(queueDisplay_, img);
  const int32_t wanted = static_cast<int32_t>(queueEntries_.size());
  int32_t icons = 0;
  // Existing "Img" icons, the model among them, are shown only as far as wanted reaches; the rest
  // are hidden.
  for (uint32_t i = 0; i < queueDisplay_->getChildCount(); ++i) {
    yvo::BaseNode* icon = queueDisplay_->getChild(i);
    if (icon->getName() != img) continue;
    icon->setVisible(icons < wanted);
    ++icons;
  }
  // Copies are added until kMaxQueueIcons icons exist. The k-th copy is offset by 0.3 widths left
  // and 0.2 heights down, and shrunk by 0.1. With a model 50 wide, copy 1 sits 15 to the left.
  while (model && icons < wanted && icons < kMaxQueueIcons) {
    yvo::BaseNode* copy = model->clone(queueDisplay_, getSceneManager());
    if (!copy) break;
    const float k = static_cast<float>(icons);
    const yvo::Vector3d& at = model->getPosition();
    const yvo::Vector3d& size = model->getBounds();
    const yvo::Vector3d& scale = model->getScale();
    copy->setPosition(
        yvo::Vector3d(at.x - 0.3f * size.x * k, at.y - 0.2f * size.y * k, at.z - 0.01f * k));
    copy->setScale(yvo::Vector3d(scale.x - 0.1f * k, scale.y - 0.1f * k, scale.z));
    copy->setVisible(true);
    ++icons;
  }
}

// Recharge bar and capacity.

void GLocationNode::updateRechargeProgress() {
  if (!rechargeBar_) return;
  if (state_ == kLocationStaffRecharging || state_ == kLocationSelfRecharging) {
    rechargeBar_->setVisible(true);
    // The maximum is staffPart_ plus selfPart_. With 2000 and 1000 ms, a state time of 1500 fills
    // half the bar.
    rechargeBar_->setMaxValue(static_cast<float>(saturatingAdd(staffPart_, selfPart_)));
    rechargeBar_->setValue(static_cast<float>(stateTime_));
    return;
  }
  rechargeBar_->setVisible(false);
  // NeedsRecharge also empties the hidden bar, so the next recharge starts from zero.
  if (state_ == kLocationNeedsRecharge) rechargeBar_->setValue(0.0f);
}

void GLocationNode::updateCapacity() {
  // In upgrade mode the configuration found by template name sets both "MaxCapacity" and
  // "Capacity" to its maximum. lastCapacityShown_ is left as it was.
  if (isUpgradeMode()) {
    ObjectConfigurations* objects = getObjectConfigurations();
    const LocationConfig* config = objects ? objects->findLocation(getTemplateName()) : nullptr;
    if (!config || config->providedResources.size() == 0 || !capacityIcons_) return;
    const int32_t maximum = config->providedResources[0].maxAmount;
    capacityIcons_->setState(numberedState("MaxCapacity", maximum));
    capacityIcons_->setState(numberedState("Capacity", maximum));
    return;
  }
  // Without stock, the location itself shows "Capacity0".
  if (stock_.size() == 0) {
    lastCapacityShown_ = 0;
    setState(nameOf("Capacity0"));
    return;
  }
  // The stock amount is turned into an int, and an unchanged value sets no state.
  const int32_t shown = yvo::saturateToInt(stock_[0].amount);
  if (shown == lastCapacityShown_) return;
  lastCapacityShown_ = shown;
  const int32_t state = numberedState("Capacity", shown);
  setState(state);
  if (!capacityIcons_) return;
  // A place that holds one at most has nothing to count.
  if (stock_[0].maximumAmount < 2) {
    capacityIcons_->setVisible(false);
    return;
  }
  capacityIcons_->setVisible(true);
  capacityIcons_->setState(state);
}

void GLocationNode::setUpgradeMode(bool on, void* context, UpgradeStep* current,
                                   UpgradeStep* next) {
  yvo::EventTargetGuard self(this);
  // The bar is hidden only when the mode turns on; turning it off does not show the bar again
  // here.
  if (on && rechargeBar_) rechargeBar_->setVisible(false);
  GObjectNode::setUpgradeMode(on, context, current, next);
  updateCapacity();
}

}  // namespace plimova
