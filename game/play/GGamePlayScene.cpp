/*
 * Runs the play screen's life cycle and its start sequence. When the scene arrives it puts the
 * world scene manager's node first under "Scene", readies the level (upgrades, dance pads, saved
 * state, goals) and starts the setting's music; when another scene covers it, it stops the level's
 * day clock and scheduler. The start sequence is a chain of modal cards driven by transition ends:
 * startLevel opens the briefing, then the new-client card when the level names a known client, and
 * the first tutorial starts once both are marked shown. The transition handlers do nothing for the
 * level until setLevel has given one.
 */
#include "game/play/GGamePlayScene.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GAchievements.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGameBriefingScene.h"
#include "game/play/GGameNewClientScene.h"
#include "game/tutorial/GTutorialController.h"
#include "game/widgets/GEllipseSectorNode.h"
#include "game/widgets/GTwoSpritesProgressBarNode.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// The application's group that the scene silences while it sets the level up.
constexpr int32_t kSetUpSoundGroup = 2;

// A null parent gives null, so the chained lookups in OnLoaded go on quietly past a missing node
// and leave the pointers below it null.
yvo::BaseNode* childOf(yvo::BaseNode* parent, const char* name) {
  return parent ? parent->findChildByName(yvo::NameRegistry::intern(name), 1) : nullptr;
}

// Same lookup, then kind_cast to Node; a missing node gives null.
template <typename Node>
Node* childOfKind(yvo::BaseNode* parent, const char* name) {
  return yvo::kind_cast<Node>(childOf(parent, name));
}

// Registered with the application by every play scene's constructor; -1 when the scene passed in
// is not a play scene.
int32_t readMusicCue(yvo::SceneNode* scene) {
  auto* play = yvo::kind_cast<GGamePlayScene>(scene);
  return play ? play->getMusicCueId() : -1;
}

}  // namespace

GGamePlayScene::GGamePlayScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                               yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {
  GApplication::setPlaySceneMusicCueReader(&readMusicCue);
}

GGamePlayScene::~GGamePlayScene() {
  clearTutorials();
  GApplication* app = GApplication::getInstance();
  yvo::SceneManager* world = app ? app->getWorldSceneManager() : nullptr;
  // A scene that goes late must not drop the level a newer play scene already shows.
  const yvo::SceneNode* shown = world ? world->getTopScene() : nullptr;
  // Example: a newer play scene already shows its own level, so the top scene is not this scene's
  // level and the world is left alone. With nothing shown, or no level of its own, this scene
  // clears the world.
  const bool ownsWorld = !shown || !levelScene_ || shown == levelScene_.get();
  upgrades_ = nullptr;
  levelScene_ = nullptr;
  if (world && ownsWorld) world->setScene(nullptr);
}

const yvo::WString& GGamePlayScene::className() {
  // Allocated once and never deleted, so the returned reference stays valid for the rest of the
  // run.
  static const yvo::WString* name = new yvo::WString(u"GGamePlayScene");
  return *name;
}

yvo::BaseNode* GGamePlayScene::create(const yvo::NodeCreationContext& context) {
  return new GGamePlayScene(context);
}

yvo::BaseNode* GGamePlayScene::clone(yvo::BaseNode* parent,
                                     yvo::ISceneManager* sceneManager) const {
  return cloneAs<GGamePlayScene>(parent, sceneManager);
}

const yvo::WString& GGamePlayScene::getClassName() const {
  return className();
}

const yvo::WString& GGamePlayScene::getTypeName() const {
  return className();
}

int32_t GGamePlayScene::nameRestartAfter() {
  // Interned on the first call only; later calls return the cached id.
  static const int32_t id = yvo::NameRegistry::intern("RestartAfter");
  return id;
}

int32_t GGamePlayScene::nameRestartBefore() {
  static const int32_t id = yvo::NameRegistry::intern("RestartBefore");
  return id;
}

int32_t GGamePlayScene::nameHolder() {
  static const int32_t id = yvo::NameRegistry::intern("Holder");
  return id;
}

int32_t GGamePlayScene::nameLeft() {
  static const int32_t id = yvo::NameRegistry::intern("Left");
  return id;
}

int32_t GGamePlayScene::nameRight() {
  static const int32_t id = yvo::NameRegistry::intern("Right");
  return id;
}

int32_t GGamePlayScene::nameSelfDestruct() {
  static const int32_t id = yvo::NameRegistry::intern("SelfDestruct");
  return id;
}

yvo::CProfile* GGamePlayScene::activeProfile() {
  return activePlayer();
}

// Caches the HUD nodes once the scene file is loaded; each one missing from the file leaves its
// pointer null.
void GGamePlayScene::OnLoaded() {
  yvo::BaseNode* scene = childOf(this, "Scene");
  darkFg_ = childOf(scene, "DarkFg");
  popupsLayer_ = childOf(scene, "PopupsLayer");
  gameMenu_ = childOf(scene, "GameMenu");
  yvo::BaseNode* money = childOf(gameMenu_, "Money");
  moneyText_ = childOfKind<yvo::TextNode>(money, "MoneyText");
  goalLabel_ = childOfKind<yvo::TextNode>(money, "GoalLabel");
  goalText_ = childOfKind<yvo::TextNode>(money, "GoalText");
  levelText_ = childOfKind<yvo::TextNode>(money, "LevelText");
  yvo::BaseNode* time = childOf(gameMenu_, "Time");
  timeClosedNode_ = childOf(time, "TimeClosedNode");
  clockArrow_ = childOf(time, "Arrow");
  clockEllipse_ = childOfKind<GEllipseSectorNode>(time, "Ellipse");
  skipTutorialButton_ = childOf(gameMenu_, "SkipTutorialButton");
  rankStarNode_ = childOfKind<GTwoSpritesProgressBarNode>(gameMenu_, "RankStarNode");
}

const yvo::MessageMap& GGamePlayScene::getMessageMap() {
  using Self = GGamePlayScene;
  // Built on the first call by adding this scene's handlers to the base scene's map.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      GBaseSceneNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(Self, yvo::CEventListItemClicked, OnListItemClicked),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventListItemNotify, OnListItemNotify),
          YVO_MESSAGE_ENTRY(Self, GEventLevelResult, OnLevelResult),
          YVO_MESSAGE_ENTRY(Self, GEventStarsChanged, OnStarsChanged),
          YVO_MESSAGE_ENTRY(Self, GEventDayOver, OnDayOver),
          YVO_MESSAGE_ENTRY(Self, GEventMoneyChanged, OnMoneyChanged),
          YVO_MESSAGE_ENTRY(Self, GEventDelayedMoneyCredited, OnDelayedMoneyCredited),
          YVO_MESSAGE_ENTRY(Self, GEventMoneyText, OnMoneyText),
          YVO_MESSAGE_ENTRY(Self, GEventAwardUnlocked, OnAwardUnlocked),
      });
  return *map;
}

bool GGamePlayScene::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GGamePlayScene::isTopScene() const {
  yvo::ISceneManager* manager = getSceneManager();
  yvo::SceneManager* scenes = manager ? manager->asSceneManager() : nullptr;
  return scenes && scenes->getTopScene() == this;
}

// Both objects are retained for as long as the scene keeps them. tutorialStarted_ is reset so
// OnSceneTransitionEnd can start the level's tutorial once, and hasLevelTutorial_ records whether
// loadLevelTutorial filled tutorials_.
bool GGamePlayScene::setLevel(GGameLevelScene* levelScene, UpgradesConfiguration* upgrades) {
  if (!levelScene || !childOf(this, "Scene")) return false;
  levelScene_ = yvo::RefPointer<GGameLevelScene>::retain(levelScene);
  upgrades_ = yvo::RefPointer<UpgradesConfiguration>::retain(upgrades);
  if (skipTutorialButton_) skipTutorialButton_->setVisible(false);
  loadLevelTutorial();
  tutorialStarted_ = false;
  hasLevelTutorial_ = !tutorials_.empty();
  return true;
}

bool GGamePlayScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  GGameLevelScene* level = levelScene_.get();
  // Leaving: the level's clock and scheduler stop while it is covered, and false lets the event go
  // on to other handlers.
  if (event->fromScene == this) {
    if (level) {
      level->setDayClockStopped(true);
      if (yvo::CScheduler* scheduler = level->getSceneScheduler()) scheduler->setEnabled(false);
    }
    return false;
  }
  if (event->toScene != this) return false;
  // On each return too: the player may have changed the mode in Options meanwhile.
  if (level) level->readDragViaClick(activeProfile());

  yvo::CSoundCuePlayer* sounds = yvo::deviceSoundCuePlayer();
  // The group is muted while the music starts and the level is set up, then set back to this saved
  // volume and unpaused further down.
  const float savedVolume = sounds ? sounds->getGroupVolume(kSetUpSoundGroup) : 0.0f;
  if (sounds) sounds->setGroupVolume(0.0f, kSetUpSoundGroup);
  LevelConfig* config = level ? level->getLevelConfig() : nullptr;
  if (config) {
    // The setting index is appended to the cue prefix, so setting 2 gives the prefix followed by
    // "2". getMusicCueId returns this id.
    musicCueId_ = yvo::NameRegistry::intern(
        yvo::String(content::kCueGameMusicPrefix).append(config->settingIndex));
    if (sounds) sounds->playCue(musicCueId_, true, 0);
  }
  if (event->forward) {
    GApplication* app = GApplication::getInstance();
    yvo::SceneManager* world = app ? app->getWorldSceneManager() : nullptr;
    yvo::BaseNode* scene = childOf(this, "Scene");
    // First child, so the level draws beneath the HUD.
    if (world && scene) scene->insertChildAfter(world, nullptr);
    if (level) {
      if (world) level->setSceneManager(world, level);
      level->setDayClockStopped(true);
      level->setPaused(0);
      level->onSceneShown();
      if (upgrades_ && config) {
        // The owned upgrades are read under a key built from the level index: level 7 reads
        // "Level7".
        upgrades_->loadOwned(config->levelIndex, yvo::String("Level").append(config->levelIndex));
        level->applyUpgrades(upgrades_.get(), false);
      }
      level->arrangeDancePads();
      restoreSavedLevel();
      showGoals();
    }
  }
  if (sounds) {
    sounds->setGroupVolume(savedVolume, kSetUpSoundGroup);
    sounds->pauseGroup(false, kSetUpSoundGroup);
  }
  // Runs on every arrival, forward or back, undoing what the leaving branch above stopped.
  if (level) {
    level->setDayClockStopped(false);
    if (yvo::CScheduler* scheduler = level->getSceneScheduler()) scheduler->setEnabled(true);
  }
  // A null event just refreshes the money text, the progress bar and the money awards from the
  // level's current money.
  OnMoneyChanged(nullptr);
  return true;
}

bool GGamePlayScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  if (event->toScene != this) return false;
  if (levelScene_) levelScene_->setDayClockStopped(false);
  if (event->forward) {
    // startLevel runs here only when startUpgradeTutorials returns false.
    if (!startUpgradeTutorials()) startLevel();
  } else if (yvo::SceneNode* closed = event->fromScene) {
    if (closed->isKindOf(GGameBriefingScene::kTypeId)) {
      briefingShown_ = true;
      startLevel();
    } else if (closed->isKindOf(GGameNewClientScene::kTypeId)) {
      newClientShown_ = true;
    }
  }
  // The gate needs both cards marked shown, so a level whose tutorial is loaded waits for the last
  // card to close; tutorialStarted_ keeps it from starting twice.
  if (briefingShown_ && newClientShown_ && !tutorials_.empty() && !tutorialStarted_) {
    tutorialStarted_ = true;
    activateTutorial();
  }
  return true;
}

// Returns true while the briefing or the new-client card is still unmarked. Example: the card has
// just been opened, newClientShown_ is still false, so true. With no new client, newClientShown_
// is set at once and the result is false once the briefing is marked.
bool GGamePlayScene::startLevel() {
  GGameLevelScene* level = levelScene_.get();
  // A reloaded level goes straight on.
  if (level && level->isRestarted()) {
    briefingShown_ = true;
    newClientShown_ = true;
  }
  // The briefing opens alone; its closing transition calls startLevel again.
  if (!briefingShown_) {
    showModalFromFile(u"scenes/BriefingScene.zscn", true, stateNavFrom(), stateNavTo());
    return true;
  }
  if (!newClientShown_) {
    LevelConfig* config = level ? level->getLevelConfig() : nullptr;
    ObjectConfigurations* objects = level ? level->getObjectConfigurations() : nullptr;
    // A client is looked up only when the level names one (newClientName is not -1) and the object
    // configurations are there.
    ClientConfig* client = config && objects && config->newClientName != -1
                               ? objects->findClient(config->newClientName)
                               : nullptr;
    if (client) {
      yvo::SceneNode* card =
          showModalFromFile(u"scenes/GameNewClientScene.zscn", true, stateNavFrom(), stateNavTo());
      if (auto* newClient = yvo::kind_cast<GGameNewClientScene>(card)) {
        playSound("NewClientWindow");
        newClient->setClient(client, config->colorsCount);
      }
    } else {
      // Nothing to present: marked shown so the tutorial gate can open.
      newClientShown_ = true;
    }
  }
  yvo::CProfile* profile = activeProfile();
  const bool restoring =
      GApplication::isDebugMode() && profile && profile->getBool("Cheat_LoadAfterRestart");
  // Waves start here only when no tutorial is loaded and, in debug mode, "Cheat_LoadAfterRestart"
  // is not set.
  if (level && tutorials_.empty() && !restoring) level->startWaves();
  return !(briefingShown_ && newClientShown_);
}

bool GGamePlayScene::OnUpdate(uint32_t elapsed) {
  // A pending restart waits until darkFg_'s tint equals this colour; the restart then runs on that
  // update.
  if (darkFg_ && restartPending_ && darkFg_->getTintColor() == yvo::Color(0xFF000000u)) {
    restartLevel();
  }
  updateDayClock();
  // A tutorial advances only while no other scene covers this one; a false result from its update
  // finishes it.
  if (!tutorials_.empty() && isTopScene() && !tutorials_[0]->update(elapsed)) {
    finishTutorial(true);
  }
  // A level won before its day ends (the developer's End) posts no result of its own: its
  // results follow its awards all the same.
  const bool ended = levelFinished_ || (levelScene_ && levelScene_->isResultPosted());
  // showNextAward is asked first, so the results wait until it reports nothing; they also open
  // only while this scene is on top.
  if (!showNextAward() && ended && isTopScene()) showLevelCompleted();
  return true;
}

bool GGamePlayScene::openInGameMenu() {
  return showModalFromFile(u"scenes/InGameMenuScene.zscn", true, stateNavFrom(), stateNavTo()) !=
         nullptr;
}

bool GGamePlayScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  // Esc is always consumed, whether or not the menu opened.
  if (event->virtualKey == yvo::platform::kVkEscape) {
    openInGameMenu();
    return true;
  }
  // Outside debug mode the other keys are left unhandled.
  if (!GApplication::isDebugMode()) return false;
  return OnDeveloperKey(event);
}

bool GGamePlayScene::OnWindowActivate(yvo::CEventSystemWindowActivate* event) {
  GBaseSceneNode::OnWindowActivate(event);
  // Only losing activation counts, and only while this scene is on top and focused.
  if (event->isActive || !isTopScene() || !isFocused()) return false;
  if (!openInGameMenu()) return false;
  // The window is inactive and gets no frames: draw the menu once now.
  if (GApplication* app = GApplication::getInstance()) {
    // The frame event is adopted and released with the pointer; the application dispatches it to
    // itself and then its children.
    yvo::RefPointer<yvo::CEventSystemFrameRender> render =
        yvo::RefPointer<yvo::CEventSystemFrameRender>::adopt(new yvo::CEventSystemFrameRender());
    app->handle(yvo::kDispatchSelfThenChildren, render.get());
  }
  return false;
}

bool GGamePlayScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  // Clicks on a node without a name are compared as -1.
  const int32_t name = event->node ? event->node->getName() : -1;
  static const int32_t menuButton = yvo::NameRegistry::intern("MenuButton");
  static const int32_t skipButton = yvo::NameRegistry::intern("SkipTutorialButton");
  if (name == menuButton) {
    openInGameMenu();
    return true;
  }
  // Skipping ends the running tutorial and turns tutorials off in the profile. False lets the
  // click reach other handlers, as for every name but the menu button.
  if (name == skipButton) {
    finishTutorial(true);
    if (yvo::CProfile* profile = activeProfile()) profile->setBool("ShowTutorialOn", false);
  }
  return false;
}

// The base handler's result is ignored: only hovering "UpgradeButton" reports the event handled.
bool GGamePlayScene::OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) {
  GBaseSceneNode::OnHoverInNotify(event);
  static const int32_t upgradeButton = yvo::NameRegistry::intern("UpgradeButton");
  return event->newNode && event->newNode->getName() == upgradeButton;
}

bool GGamePlayScene::OnListItemClicked(yvo::CEventListItemClicked*) {
  return false;
}

bool GGamePlayScene::OnListItemNotify(yvo::CEventListItemNotify*) {
  return false;
}

bool GGamePlayScene::updateAward(int32_t index, int32_t value) {
  GApplication* app = GApplication::getInstance();
  GAchievements* achievements = app ? app->getAchievements() : nullptr;
  // False without an achievements record, or when update reports no new unlock.
  if (!achievements || !achievements->update(index, value)) return false;
  yvo::RefPointer<GEventAwardUnlocked> unlocked =
      yvo::RefPointer<GEventAwardUnlocked>::adopt(new GEventAwardUnlocked(index));
  // Dispatched to this scene first and then its parents, so this scene's own OnAwardUnlocked entry
  // receives it.
  handle(yvo::kDispatchSelfThenParent, unlocked.get());
  return true;
}

}  // namespace plimova
