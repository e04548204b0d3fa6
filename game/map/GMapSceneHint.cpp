/*
 * Shows a hint panel for the level button under the pointer after a short delay. Hovering a level
 * button arms the delay and records its slot. stepHintDelay, called each update, counts the delay
 * down and calls showHint once, which places the panel on the button and fills its act, level and
 * goal texts. Leaving the button hides the panel and disarms the delay. Act buttons only switch
 * between highlight states.
 */
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/MathUtils.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/map/GMapLocationButton.h"
#include "game/map/GMapScene.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

// Text is set only when the hint has a TextNode child of that name.
void setHintText(yvo::BaseNode* hint, const char* child, const yvo::WString& text) {
  if (yvo::TextNode* node = directChildOfKind<yvo::TextNode>(hint, child)) node->setText(text);
}

// The three goals of the level, one money line each.
yvo::WString goalLines(uint32_t levelIndex) {
  GApplication* application = GApplication::getInstance();
  LevelsConfiguration* levels = application ? application->getLevelConfigurations() : nullptr;
  const LevelConfig* level =
      levels && levelIndex < levels->levels.size() ? levels->levels[levelIndex].get() : nullptr;
  // Without goals of its own the level shows none, rather than those of the last hint.
  if (!level) return yvo::WString();
  return moneyText(yvo::saturateToInt(level->targetMoney)) + u"\n" +
         moneyText(yvo::saturateToInt(level->targetExpertMoney)) + u"\n" +
         moneyText(yvo::saturateToInt(level->targetMasterMoney));
}

}  // namespace

bool GMapScene::OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) {
  if (GBaseSceneNode::OnHoverInNotify(event)) return true;
  yvo::BaseNode* hovered = event->newNode;
  yvo::BaseNode* parent = hovered ? hovered->getParent() : nullptr;
  // Only nodes with a parent can belong to either row.
  if (!parent) return false;
  if (parent == actButtonsNode_) {
    hovered->setState(nameId("HLOn"));
  } else if (parent == levelButtonsNode_) {
    // Each new hover restarts the full delay. A hovered child that is not a level button leaves
    // the slot at -1, and no hint is shown.
    hintDelayMs_ = kHintDelayMs;
    hoveredSlot_ = -1;
    for (uint32_t i = 0; i < levelButtons_.size(); ++i) {
      if (levelButtons_[i] == hovered) {
        hoveredSlot_ = static_cast<int32_t>(i);
        break;
      }
    }
  }
  return false;
}

bool GMapScene::OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event) {
  if (GBaseSceneNode::OnHoverOutNotify(event)) return true;
  yvo::BaseNode* left = event->oldNode;
  yvo::BaseNode* parent = left ? left->getParent() : nullptr;
  if (!parent) return false;
  if (parent == actButtonsNode_) {
    left->setState(nameId("HLOff"));
  } else if (parent == levelButtonsNode_) {
    hideHint();
    // Disarms the delay, so a hint still pending is not shown after the pointer has left.
    hintDelayMs_ = 0;
  }
  return false;
}

// At 30 ms a frame, 500 goes 470, 440, … 20, -10 and the hint shows on the 17th frame. Resetting
// the slot makes it show only once per hover.
void GMapScene::stepHintDelay(uint32_t elapsed) {
  if (hintDelayMs_ <= 0) return;
  hintDelayMs_ -= static_cast<int32_t>(elapsed);
  if (hintDelayMs_ < 1 && hoveredSlot_ >= 0) {
    const uint32_t slot = static_cast<uint32_t>(hoveredSlot_);
    // The level index is the act times 11 plus the slot: act 2, slot 4 gives 26.
    showHint(currentAct_ * kSlotsPerAct + slot, slot);
    hoveredSlot_ = -1;
  }
}

void GMapScene::showHint(uint32_t levelIndex, uint32_t slot) {
  yvo::CDictionary* dictionary = gameDictionary();
  // Nothing is shown without the hint node, a valid slot and the dictionary.
  if (!hintNode_ || slot >= levelButtons_.size() || !dictionary) return;
  static const int32_t onAppear = nameId("OnAppear");
  const yvo::NodeState* state = hintNode_->getCurrentState();
  // "OnAppear" is started only when it is not already the current state, so a hint already
  // appearing is not restarted.
  if (!state || state->getNameId() != onAppear) hintNode_->startState(onAppear, nullptr, -1);

  // The hint is a sibling of "LevelButtons": its origin goes onto the button's.
  yvo::Vector3d position = hintNode_->getPosition();
  const yvo::Vector3d& button = levelButtons_[slot]->getPosition();
  // With no row node, the button's own position is used alone. The hint keeps its z.
  const yvo::Vector3d& row = levelButtonsNode_ ? levelButtonsNode_->getPosition() : yvo::Vector3d();
  position.x = button.x + row.x;
  position.y = button.y + row.y;
  hintNode_->setPosition(position);
  hintNode_->markTransformDirty();

  const yvo::WString none;
  setHintText(hintNode_, "ActText",
              dictionary->formatText("Map_Act", yvo::WString(levelIndex / kSlotsPerAct + 1), none,
                                     none, none));
  setHintText(hintNode_, "LevelText",
              dictionary->formatText("Map_Level", yvo::WString(slot + 1), none, none, none));
  // Three label lines, one for each of the three money lines from goalLines.
  setHintText(hintNode_, "MoneyLabelText", u"%Map_Goal%\n%Map_GoalEx%\n%Map_GoalMaster%");
  setHintText(hintNode_, "MoneyText", goalLines(levelIndex));
}

void GMapScene::hideHint() {
  // A hidden hint gets no disappear animation.
  if (hintNode_ && hintNode_->isVisible()) {
    hintNode_->startState(nameId("OnDisappear"), nullptr, -1);
  }
}

}  // namespace plimova
