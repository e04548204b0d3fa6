/*
 * Panel input for the sandwich machine. Clicks on the panel's buttons arrive through
 * OnClickFinishedNotify and pick a left and a right choice from 1 to 3. Each pick moves the glass
 * or fruit marker and is mirrored to the secondary partner, and "SandwichMake" places the order.
 * Mouse moves drive the cursor's appear and disappear states over "CursorArea".
 */
#include "engine/device/core/CEventInput.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/NodeState.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GSandwichMachineNode.h"
#include "game/level/ResourceConfig.h"

// The machine's panel: choices, markers, the make button and the cursor.

namespace plimova {

using clientsupport::nameOf;

namespace {

const char* const kLeftButtons[] = {"Sandwich1L", "Sandwich2L", "Sandwich3L"};
const char* const kRightButtons[] = {"Sandwich1R", "Sandwich2R", "Sandwich3R"};

// Sets "Select" on the button whose interned name equals selected and "UnSelect" on the others, so
// a selected value of -1 unselects all three. Missing buttons are skipped.
void setSide(yvo::BaseNode* panel, const char* const (&buttons)[3], int32_t selected) {
  if (!panel) return;
  for (const char* button : buttons) {
    const int32_t name = nameOf(button);
    if (yvo::BaseNode* node = panel->findChildByName(name, 1)) {
      node->setState(nameOf(name == selected ? "Select" : "UnSelect"));
    }
  }
}

}  // namespace

const yvo::MessageMap& GSandwichMachineNode::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      GDeviceNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GSandwichMachineNode, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
      });
  return *map;
}

bool GSandwichMachineNode::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GSandwichMachineNode::sendToChildren(int32_t mode, yvo::CEvent* event) {
  yvo::EventTargetGuard self(this);
  // The cursor follows every mouse move before the children see it, even a move they then consume.
  if (auto* move = yvo::kind_cast<yvo::CEventInputMouseMove>(event)) trackCursor(move->x, move->y);
  if (GDeviceNode::sendToChildren(mode, event)) return true;
  // A panel among the children has already been offered the event.
  if (!panel_ || !panel_->isVisible() || panel_->getParent() == this) return false;
  // Holds a reference so the panel stays alive through its own handling of the event.
  yvo::RefPointer<yvo::BaseNode> panel = yvo::RefPointer<yvo::BaseNode>::retain(panel_);
  return panel->handle(mode, event);
}

bool GSandwichMachineNode::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (!event) return false;
  yvo::EventTargetGuard self(this);
  // In upgrade mode the click is reported as this machine's own and left unhandled.
  if (isUpgradeMode()) {
    event->node = this;
    return false;
  }
  yvo::BaseNode* control = event->node;
  if (!control || !panel_ || control->getParent() != panel_) {
    // Clicks from outside the panel are swallowed only while the machine waits for an order.
    return state_ == kLocationNeedsRecharge;
  }
  const ResourceConfig* base = getBaseResource();
  if (!base || base->modificationsCount.size() != 2) return false;
  if (GGameLevelScene* level = getLevelScene()) {
    // The level scene gets the click first and may claim it.
    if (level->onEvent(event)) return true;
  }
  const int32_t name = control->getName();
  if (name == nameOf("SandwichMake")) {
    // Ordering needs both choices and the waiting state, and this click is never reported as
    // handled.
    if (left_ != -1 && right_ != -1 && state_ == kLocationNeedsRecharge) order();
    return false;
  }
  for (int32_t i = 0; i < 3; ++i) {
    if (name == nameOf(kLeftButtons[i])) choose(control, i + 1, true);
    if (name == nameOf(kRightButtons[i])) choose(control, i + 1, false);
  }
  return false;
}

void GSandwichMachineNode::choose(yvo::BaseNode* button, int32_t choice, bool left) {
  highlightChoices(button->getName(), left);
  int32_t& current = left ? left_ : right_;
  yvo::BaseNode* marker = left ? glass_ : fruit_;
  // Clicking the current choice again clears it and sends the marker back to state "0". Any other
  // choice moves the marker, using the button's name as the marker state.
  if (current == choice) {
    current = -1;
    if (marker) marker->startState(nameOf("0"));
  } else {
    current = choice;
    moveMarker(marker, button->getName(), choice);
  }
  refreshPanel();
  // Only the secondary partner is kept in step with this machine's choices.
  if (secondaryPartner_) secondaryPartner_->setChoices(left_, right_);
}

void GSandwichMachineNode::setChoices(int32_t left, int32_t right) {
  left_ = left;
  right_ = right;
  refreshPanel();
}

void GSandwichMachineNode::clearChoices() {
  setChoices(-1, -1);
}

void GSandwichMachineNode::highlightChoices(int32_t name, bool left) {
  setSide(panel_, left ? kLeftButtons : kRightButtons, name);
}

// The cursor is reset only when both sides are empty. On a machine with a secondary partner, the
// make button shows only while the machine waits for an order and both choices are set.
void GSandwichMachineNode::refreshPanel() {
  if (left_ == -1) {
    if (right_ == -1 && cursor_) cursor_->startState(nameOf("0"));
    setSide(panel_, kLeftButtons, -1);
  }
  if (right_ == -1) setSide(panel_, kRightButtons, -1);
  if (!makeButton_) return;
  if (secondaryPartner_ && state_ != kLocationNeedsRecharge) {
    makeButton_->setVisible(false);
  } else {
    makeButton_->setVisible(left_ != -1 && right_ != -1);
  }
}

void GSandwichMachineNode::moveMarker(yvo::BaseNode* marker, int32_t stateName, int32_t choice) {
  if (!cursor_ || !marker || choice < 1 || choice > 3) return;
  yvo::NodeState* state = marker->getState(stateName);
  yvo::KeyFrame* move =
      state ? yvo::castToKeyFrameAction(state->findAction(nameOf("Move"))) : nullptr;
  if (!move || move->getFrameCount() == 0) return;
  yvo::KeyFrame::Frame& frame = move->getFrame(0);
  if (frame.values.empty()) return;
  // The first value of the first "Move" frame becomes the offset from the cursor to the choice
  // point. For example, glass choice 2 at (49, -109) with the cursor at (10, -20) gives (39, -89,
  // 1).
  const yvo::Vector3d& point = (marker == glass_ ? kGlassPoints : kFruitPoints)[choice - 1];
  const yvo::Vector3d& cursorAt = cursor_->getPosition();
  frame.values[0] = yvo::PropertyPointer(yvo::CPropertyDataVector3d::create(
      yvo::Vector3d(point.x - cursorAt.x, point.y - cursorAt.y, 1.0f)));
  marker->startState(stateName);
}

void GSandwichMachineNode::trackCursor(int32_t x, int32_t y) {
  if (!cursor_) return;
  const yvo::Vector2d point(static_cast<float>(x), static_cast<float>(y));
  if (cursorArea_ && cursorArea_->isPointInside(point)) {
    // Inside the area a hidden cursor appears, except in upgrade mode; a cursor that is already
    // visible is left as it is.
    if (!cursor_->isVisible() && !isUpgradeMode()) cursor_->startState(nameOf("OnAppear"));
    return;
  }
  if (!cursor_->isVisible()) return;
  const yvo::NodeState* current = cursor_->getCurrentState();
  const int32_t disappear = nameOf("OnDisappear");
  // Outside the area, a visible cursor starts "OnDisappear" unless that state is already playing,
  // so repeated moves do not restart it.
  if (!current || current->getNameId() != disappear) cursor_->startState(disappear);
}

}  // namespace plimova
