/*
 * Keeps the HUD in step with the level. showGoals sets the first medal's goal when the level
 * arrives; OnStarsChanged moves the goal, progress bar and panel state on to the next medal and
 * shows the pop-up of the medal just reached; OnMoneyChanged refreshes the money text and bar and
 * feeds the money awards. updateDayClock, called on every update, turns the clock with the day,
 * and OnDayOver then closes it. The medal tables are indexed by star count: kGoalSteps by the
 * stars already held, kMedalPopups by the stars just reached minus one.
 */
#include <cmath>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/TextNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/play/GGamePlayScene.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "game/widgets/GTwoSpritesProgressBarNode.h"
#include "game/widgets/ThousandsDelimiter.h"

namespace plimova {

namespace {

// What the HUD shows while the player works toward a medal.
struct GoalStep {
  const char* label;
  const char* panelState;
};

// Entry n is the goal while n medals are held; each panel state is interned and set on the game
// menu.
const GoalStep kGoalSteps[] = {
    {"%Game_Goal%", "Bronze"},
    {"%Game_GoalExpert%", "Silver"},
    {"%Game_GoalMaster%", "Gold"},
};

// The medal a star count has just reached.
struct MedalPopup {
  const char* templateName;
  const char* cue;
};

// Entry n is shown on reaching n + 1 stars: a template cloned into the pop-ups layer and the sound
// cue played with it.
const MedalPopup kMedalPopups[] = {
    {"GoalText", "Goal1"},
    {"ExpertText", "Goal2"},
    {"MasterText", "Goal3"},
};

// Money awards counted on every change of the level's money, in this order.
constexpr int32_t kMoneyAwards[] = {9, 10, 11};

}  // namespace

// Example: 1234.6 rounds to 1235, is written with the delimiter (for instance "1,235") and then
// placed into the "MoneyDollar" text; without a dictionary the bare number is returned.
yvo::WString GGamePlayScene::formatMoney(float amount) {
  const int32_t rounded = yvo::roundToInt(amount);
  const yvo::WString number = yvo::formatThousands(rounded, getThousandsDelimiter());
  yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
  if (!dictionary) return number;
  return dictionary->formatText("MoneyDollar", number, yvo::WString(), yvo::WString(),
                                yvo::WString());
}

void GGamePlayScene::showGoals() {
  LevelConfig* config = levelScene_ ? levelScene_->getLevelConfig() : nullptr;
  if (!config) return;
  if (levelText_) {
    // The place within the act, counted from 1.
    const uint32_t place = (static_cast<uint32_t>(config->levelIndex) - 1u) % kLevelsPerAct + 1u;
    levelText_->setText(yvo::WString().append(config->settingIndex).append(u".").append(place));
  }
  if (goalLabel_) goalLabel_->setText(yvo::WString(kGoalSteps[0].label));
  if (goalText_) goalText_->setText(formatMoney(config->targetMoney));
  if (rankStarNode_) {
    rankStarNode_->setMaxValue(config->targetMoney);
    rankStarNode_->setMinValue(0.0f);
  }
  if (gameMenu_) gameMenu_->setState(yvo::NameRegistry::intern(kGoalSteps[0].panelState));
}

// Money that climbs past two medals at once would stack their pop-ups, the older words over the
// newer: the newest medal's pop-up takes the place of any still showing.
void GGamePlayScene::removeMedalPopups() {
  // Walks backwards so a removal never shifts a child not yet visited.
  for (uint32_t i = popupsLayer_->getChildCount(); i-- > 0;) {
    yvo::BaseNode* child = popupsLayer_->getChild(i);
    for (const MedalPopup& popup : kMedalPopups) {
      if (child->getName() == yvo::NameRegistry::intern(popup.templateName)) {
        popupsLayer_->removeChild(child);
        break;
      }
    }
  }
}

bool GGamePlayScene::OnStarsChanged(GEventStarsChanged* event) {
  const int32_t stars = event->stars;
  LevelConfig* config = levelScene_ ? levelScene_->getLevelConfig() : nullptr;
  // 0 to 2 stars still leave a medal to reach; the targets are indexed so that stars + 1 is the
  // next medal's money. Example: 1 star shows the expert target, with the bar running from the
  // first target to the expert one.
  if (config && stars >= 0 && stars <= 2) {
    const float targets[] = {0.0f, config->targetMoney, config->targetExpertMoney,
                             config->targetMasterMoney};
    const GoalStep& step = kGoalSteps[stars];
    if (goalLabel_) goalLabel_->setText(yvo::WString(step.label));
    if (goalText_) goalText_->setText(formatMoney(targets[stars + 1]));
    if (rankStarNode_) {
      // The targets grow: the maximum must move first or the bar refuses the minimum.
      rankStarNode_->setMaxValue(targets[stars + 1]);
      rankStarNode_->setMinValue(targets[stars]);
    }
    if (gameMenu_) gameMenu_->setState(yvo::NameRegistry::intern(step.panelState));
  }
  // Only 1 to 3 stars have a pop-up; 3 stars get the pop-up but no new goal above.
  if (stars < 1 || stars > 3) return true;
  const MedalPopup& popup = kMedalPopups[stars - 1];
  playSound(popup.cue);
  yvo::ISceneManager* manager = getSceneManager();
  yvo::TemplateCollectionNode* templates = manager ? manager->getTemplateCollection() : nullptr;
  yvo::BaseNode* found =
      templates ? templates->findTemplate(yvo::NameRegistry::intern(popup.templateName)) : nullptr;
  if (found && popupsLayer_) {
    removeMedalPopups();
    // The clone becomes a child of popupsLayer_ and is placed at the design area's centre, in
    // front of the HUD.
    yvo::BaseNode* shown = found->clone(popupsLayer_, nullptr);
    if (!shown) return true;
    shown->setPosition(yvo::Vector3d(kPopupX, kPopupY, kPopupZ));
    shown->setVisible(true);
  }
  return true;
}

bool GGamePlayScene::OnMoneyChanged(GEventMoneyChanged*) {
  GGameLevelScene* level = levelScene_.get();
  if (!level || !level->getLevelConfig()) return true;
  const float money = level->getMoney(GGameLevelScene::kMoneySlotCount);
  if (moneyText_) moneyText_->setText(formatMoney(money));
  if (rankStarNode_) rankStarNode_->setValue(money);
  // Each award gets the money as a whole number, saturated to the int range.
  for (int32_t award : kMoneyAwards) updateAward(award, yvo::saturateToInt(money));
  return true;
}

bool GGamePlayScene::OnDelayedMoneyCredited(GEventDelayedMoneyCredited*) {
  if (gameMenu_) gameMenu_->setState(yvo::NameRegistry::intern("Shine"));
  return true;
}

bool GGamePlayScene::OnDayOver(GEventDayOver*) {
  // While a tutorial runs, the clock is not closed at the end of the day.
  if (!tutorials_.empty()) return true;
  if (timeClosedNode_)
    timeClosedNode_->startState(yvo::NameRegistry::intern("Closed"), nullptr, -1);
  if (clockArrow_) {
    clockArrow_->setRotation(yvo::Vector3d(0.0f, 0.0f, 0.0f));
    clockArrow_->markTransformDirty();
  }
  if (clockEllipse_) {
    // Both angles at 360 match the sector updateDayClock draws when the whole day has passed.
    clockEllipse_->setAngle1(360);
    clockEllipse_->setAngle2(360);
  }
  return true;
}

void GGamePlayScene::updateDayClock() {
  GGameLevelScene* level = levelScene_.get();
  // With no dictionary or level, or once the day is over, the clock keeps its last drawing.
  if (!yvo::CEngineServices::getInstance()->getDictionary() || !level || level->isDayOver()) {
    return;
  }
  double fraction = 0.0;
  LevelConfig* config = level->getLevelConfig();
  // The day clock and the speed-up clock are added and compared with levelTime times 1000.
  // Example: levelTime 120 and 30000 in total give 0.25, a 90 degree arrow and a sector from 90 to
  // 360. A levelTime of zero leaves the clock at 0.
  if (config && config->levelTime > 0) {
    const uint32_t elapsed = static_cast<uint32_t>(level->getDayClock()) +
                             static_cast<uint32_t>(level->getSpeedUpClock());
    fraction = elapsed / (config->levelTime * 1000.0);
    if (fraction > 1.0) fraction = 1.0;
  }
  if (clockArrow_) {
    clockArrow_->setRotation(yvo::Vector3d(0.0f, 0.0f, static_cast<float>(fraction * 360.0)));
    clockArrow_->markTransformDirty();
  }
  if (clockEllipse_) {
    clockEllipse_->setAngle1(yvo::saturateToInt(fraction * 360.0));
    clockEllipse_->setAngle2(360);
  }
}

}  // namespace plimova
