// The level's own tutorial and those of newly bought upgrades, and the fade to a fresh day
// after each upgrade tutorial.
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/String.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/TutorialFiles.h"
#include "game/tutorial/GTutorialController.h"

namespace plimova {

namespace {

yvo::BaseNode* sceneChild(yvo::BaseNode* playScene) {
  static const int32_t name = yvo::NameRegistry::intern(yvo::String("Scene"));
  return playScene->findChildByName(name, 1);
}

// The profile key that marks an upgrade's tutorial as seen; the massage table and the
// masseur share one tutorial.
yvo::String shownTutorialKey(const yvo::String& upgradeName) {
  return yvo::String("ShownTutorial") +
         (upgradeName == yvo::String("MassageTable1") ? yvo::String("Masseur1") : upgradeName);
}

}  // namespace

void GGamePlayScene::loadLevelTutorial() {
  yvo::CProfile* profile = activeProfile();
  LevelConfig* config = levelScene_ ? levelScene_->getLevelConfig() : nullptr;
  if (!profile || !profile->getBool("ShowTutorialOn") || !config) return;
  const yvo::String path =
      yvo::String(content::kTutorialFolder) + "Level" + yvo::toString(config->levelIndex) + ".xml";
  yvo::RefPointer<GTutorialController> tutorial =
      loadTutorialFile(sceneChild(this), path, levelScene_.get());
  if (tutorial) tutorials_.append(tutorial);
}

bool GGamePlayScene::startUpgradeTutorials() {
  GGameLevelScene* level = levelScene_.get();
  LevelConfig* config = level ? level->getLevelConfig() : nullptr;
  if (!config || config->settingIndex != 1) return false;
  yvo::BaseNode* scene = sceneChild(this);
  yvo::CProfile* profile = activeProfile();
  bool created = false;
  for (int32_t upgrade = level->takeUpgradeToIntroduce(); upgrade != -1;
       upgrade = level->takeUpgradeToIntroduce()) {
    if (!scene) return false;
    const yvo::String name = yvo::NameRegistry::getName(upgrade);
    const yvo::String key = shownTutorialKey(name);
    if (!GApplication::isDebugMode() && profile && profile->getBool(key)) continue;
    yvo::RefPointer<GTutorialController> tutorial =
        loadTutorialFile(scene, yvo::String(content::kTutorialFolder) + name + ".xml", level);
    if (tutorial) {
      // The last one taken runs first; all of them run before the level's own.
      tutorials_.insert(tutorial, 0);
      created = true;
    }
    if (profile) profile->setBool(key, true);
  }
  if (!created) return false;
  activateTutorial();
  level->setDayClockStopped(false);
  return true;
}

void GGamePlayScene::activateTutorial() {
  if (tutorials_.empty()) {
    if (skipTutorialButton_) skipTutorialButton_->setVisible(false);
    return;
  }
  GGameLevelScene* level = levelScene_.get();
  GTutorialController* tutorial = tutorials_[0].get();
  if (level && (!hasLevelTutorial_ || tutorials_.size() > 1)) {
    // An upgrade tutorial shows the club without the level's colours.
    for (GLocationNode* location : level->getLocations()) location->setColor(0);
  }
  addPreHandler(tutorial);
  if (level) {
    level->addPreHandler(tutorial);
    level->setTutorialActive(true);
    level->setTutorial(tutorial->getScript());
  }
  if (skipTutorialButton_) skipTutorialButton_->setVisible(true);
  // The level's own tutorial runs now: a card closing later must not start it a second time.
  if (hasLevelTutorial_ && tutorials_.size() == 1) tutorialStarted_ = true;
  tutorial->restart();
}

void GGamePlayScene::finishTutorial(bool done) {
  if (done && !tutorials_.empty()) {
    // Held until the list no longer refers to it.
    yvo::RefPointer<GTutorialController> finished = tutorials_[0];
    // Skipped before its end, the running hint still lets go of the day: a day clock it
    // stopped would otherwise stay stopped with nothing left to start it.
    finished->finishAndSkip();
    removePreHandler(finished.get());
    if (GGameLevelScene* level = levelScene_.get()) {
      level->removePreHandler(finished.get());
      level->setTutorialActive(false);
      level->setTutorial(nullptr);
    }
    tutorials_.erase(0);
    // Shown again only when the next tutorial runs: a card may come first, or nothing at all.
    if (skipTutorialButton_) skipTutorialButton_->setVisible(false);
    if (!hasLevelTutorial_ || !tutorials_.empty()) {
      // An upgrade tutorial ended: the level begins again on a fresh day.
      restartPending_ = true;
      if (darkFg_) {
        darkFg_->startState(nameRestartBefore(), nullptr, -1);
      } else {
        restartLevel();
      }
      return;
    }
    // The level's own tutorial is over, to its end or skipped: the waves go on by themselves
    // (a skip may come before the tutorial let the first one in).
    if (GGameLevelScene* level = levelScene_.get()) level->startWaves();
  }
  activateTutorial();
}

void GGamePlayScene::resetDay(bool withIntro) {
  GGameLevelScene* level = levelScene_.get();
  LevelConfig* config = level ? level->getLevelConfig() : nullptr;
  if (!config) return;
  GApplication* app = GApplication::getInstance();
  yvo::SceneManager* world = app ? app->getWorldSceneManager() : nullptr;
  level->buildClientWaves(config->clientsQueue, world ? world->getTemplateCollection() : nullptr);
  level->resetLevel(withIntro);
  level->setPaused(0);
  if (upgrades_) {
    upgrades_->loadOwned(config->levelIndex,
                         yvo::String("Level") + yvo::toString(config->levelIndex));
    level->applyUpgrades(upgrades_.get(), false);
  }
  level->arrangeDancePads();
}

void GGamePlayScene::restartLevel() {
  if (!restartPending_) return;
  restartPending_ = false;
  resetDay(true);
  if (levelScene_) levelScene_->setDayClockStopped(false);
  const bool upgradeTutorialsLeft =
      !tutorials_.empty() && !(hasLevelTutorial_ && tutorials_.size() == 1);
  if (upgradeTutorialsLeft) {
    activateTutorial();
  } else if (!startLevel()) {
    activateTutorial();
  }
  if (darkFg_) darkFg_->startState(nameRestartAfter(), nullptr, -1);
  static const int32_t opened = yvo::NameRegistry::intern(yvo::String("Opened"));
  if (timeClosedNode_) timeClosedNode_->startState(opened, nullptr, -1);
}

void GGamePlayScene::clearTutorials() {
  GGameLevelScene* level = levelScene_.get();
  if (level) {
    level->setTutorialActive(false);
    level->setTutorial(nullptr);
  }
  for (const yvo::RefPointer<GTutorialController>& tutorial : tutorials_) {
    removePreHandler(tutorial.get());
    if (level) level->removePreHandler(tutorial.get());
  }
  tutorials_.clear();
}

}  // namespace plimova
