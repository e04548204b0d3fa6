/*
 * Runs the main menu: OnLoaded finds the menu, texts, background, heroine and credits clip under
 * the child named Scene. Each arrival plays the menu music, fills the welcome text and difficulty
 * icon from the active profile, and either starts the final credits or hides them. After the
 * arrival, the world's templates are dropped, unused content is purged, and a missing player opens
 * player selection over the menu. Clicks open the other menus or start a game, and while idle the
 * heroine plays a random state after a random wait.
 */
#include "game/menus/GMainMenuScene.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

yvo::CRandom* engineRandom() {
  return yvo::CEngineServices::getInstance()->getRandom();
}

}  // namespace

GMainMenuScene::GMainMenuScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                               yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GMainMenuScene::~GMainMenuScene() {
  // The clip lists the menu without a reference: it must not outlive its entry.
  if (watchingCreditsClip_ && creditsClip_) creditsClip_->removePreHandler(this);
}

const yvo::WString& GMainMenuScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GMainMenuScene");
  return *name;
}

yvo::BaseNode* GMainMenuScene::create(const yvo::NodeCreationContext& context) {
  return new GMainMenuScene(context);
}

yvo::BaseNode* GMainMenuScene::clone(yvo::BaseNode* parent,
                                     yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMainMenuScene>(parent, sceneManager);
}

const yvo::WString& GMainMenuScene::getClassName() const {
  return className();
}

const yvo::WString& GMainMenuScene::getTypeName() const {
  return className();
}

void GMainMenuScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

const int32_t* GMainMenuScene::getIdleStates() {
  // Built on the first call and shared afterwards; its five entries match the % 5 in OnUpdate.
  static const int32_t states[5] = {nameId("Blink"), nameId("Blink1"), nameId("Boring1"),
                                    nameId("Boring2"), nameId("Smile")};
  return states;
}

int32_t GMainMenuScene::drawIdleWait() const {
  yvo::CRandom* random = engineRandom();
  // Without a random source the wait is always idleMinMs_.
  return random ? random->nextIntRange(idleMinMs_, idleMaxMs_) : idleMinMs_;
}

void GMainMenuScene::OnLoaded() {
  yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1);
  // A missing Scene leaves every node pointer null; each use below checks its own.
  if (!scene) return;
  menu_ = scene->findChildByName(nameId("Menu"), 1);
  if (menu_) {
    welcomeText_ = yvo::kind_cast<yvo::TextNode>(menu_->findChildByName(nameId("WelcomeText"), 1));
    difficultyIcon_ = menu_->findChildByName(nameId("DifficultyIcon"), 1);
  }
  creditsTipText_ =
      yvo::kind_cast<yvo::TextNode>(scene->findChildByName(nameId("CreditsTipText"), 1));
  background_ = scene->findChildByName(nameId("Bg"), 1);
  if (background_) {
    heroine_ = background_->findChildByName(nameId("Velna"), 1);
    // The first idle wait is drawn here, only when the background exists.
    idleCountdownMs_ = drawIdleWait();
    creditsClip_ = background_->findChildByName(nameId("ClipNode"), 1);
  }
}

bool GMainMenuScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  yvo::CYVODevice* device = yvo::getDevice();
  if (yvo::CSoundCuePlayer* sounds = device ? device->getSoundCuePlayer() : nullptr) {
    sounds->playCue(nameId(content::kCueMenuMusic), true, 0);
  }
  yvo::CProfile* player = activePlayer();
  if (welcomeText_) {
    const yvo::WString name = player ? player->getName() : yvo::WString();
    yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
    welcomeText_->setText(dictionary
                              ? dictionary->formatText("MainMenu_WelcomeTxt", name, yvo::WString(),
                                                       yvo::WString(), yvo::WString())
                              : name);
    // "Welcome, !" would greet nobody; the player selection opens over the menu then.
    welcomeText_->setVisible(player != nullptr);
  }
  if (difficultyIcon_) {
    difficultyIcon_->setVisible(player != nullptr);
    // A nonzero PlayerDifficulty means Easy; with no player the icon is hidden and set to Hard.
    const bool easy = player && player->getInt("PlayerDifficulty") != 0;
    difficultyIcon_->startState(nameId(easy ? "Easy" : "Hard"), nullptr, -1);
  }
  // Final credits only when arriving from a finished level; any other arrival hides the clip and
  // its tip.
  if (event->fromScene && event->fromScene->isKindOf(kLevelCompletedSceneType)) {
    startFinalCredits();
  } else {
    if (creditsClip_) creditsClip_->setVisible(false);
    if (creditsTipText_) creditsTipText_->setVisible(false);
  }
  return true;
}

void GMainMenuScene::startFinalCredits() {
  showingFinalCredits_ = true;
  if (menu_) menu_->setVisible(false);
  if (creditsClip_) {
    // A second arrival while the credits still run must not list the menu twice, or every
    // later event would reach it twice.
    if (!watchingCreditsClip_) creditsClip_->addPreHandler(this);
    // watchingCreditsClip_ records the registration, so endFinalCredits and the destructor remove
    // it only when it was made.
    watchingCreditsClip_ = true;
    creditsClip_->setVisible(true);
    creditsClip_->setState(nameId("Scrolling"));
  }
  if (creditsTipText_) creditsTipText_->setVisible(true);
}

void GMainMenuScene::endFinalCredits() {
  showingFinalCredits_ = false;
  if (creditsTipText_) creditsTipText_->setVisible(false);
  if (creditsClip_) {
    creditsClip_->setVisible(false);
    // Removed only when added, so the menu is never taken off a list it is not on.
    if (watchingCreditsClip_) creditsClip_->removePreHandler(this);
  }
  watchingCreditsClip_ = false;
  if (menu_) menu_->setVisible(true);
}

bool GMainMenuScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  if (event->toScene != this) return false;
  // Back at the menu nothing of a level is needed any more.
  if (GApplication* application = GApplication::getInstance()) {
    if (yvo::SceneManager* world = application->getWorldSceneManager()) {
      world->setTemplateCollection(nullptr);
    }
    if (yvo::CContentManager* content = application->getContentManager()) content->purgeUnused();
  }
  // With no active player, the selection opens with the menu kept visible below it.
  if (!activePlayer()) show(content::kSelectPlayerScenePath, true);
  // The greeting state starts only when the transition is forward.
  if (event->forward && heroine_) heroine_->startState(nameId("FirstHello1"), nullptr, -1);
  return true;
}

void GMainMenuScene::show(const char* path, bool keepBelowVisible) {
  // A scene file that does not load shows nothing; the menu carries on.
  showModalFromFile(yvo::WString(path), keepBelowVisible, stateNavFrom(), stateNavTo());
}

bool GMainMenuScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  // Any click ends the credits first, even one that the chain below then leaves unhandled.
  if (showingFinalCredits_) endFinalCredits();
  const int32_t control = event->node ? event->node->getName() : -1;
  if (control == nameId("QuitButton")) {
    if (yvo::CYVODevice* device = yvo::getDevice()) device->closeDevice();
  } else if (control == nameId("ChangePlayerButton")) {
    show(content::kSelectPlayerScenePath, true);
  } else if (control == nameId("NewGameButton")) {
    startNewGame();
  } else if (control == nameId("OptionsButton")) {
    show(content::kOptionsScenePath, true);
  } else if (control == nameId("CreditsButton")) {
    show(content::kCreditsScenePath, true);
  } else if (control == nameId("AwardsButton")) {
    show(content::kAwardsScenePath, true);
  } else {
    // Clicks on other controls stay unhandled.
    return false;
  }
  return true;
}

void GMainMenuScene::startNewGame() {
  yvo::CProfile* player = activePlayer();
  // Nothing starts without an active profile.
  if (!player) return;
  show(content::kMapScenePath, false);
  // A profile with no unlocked level gets LevelIndex 1 and the first comics, opened after the map.
  if (player->getInt("MaxUnlockedLevelIndex") <= 0) {
    player->setInt("LevelIndex", 1);
    show(content::kComicsScene1Path, false);
  }
}

bool GMainMenuScene::OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) {
  return GBaseSceneNode::OnHoverInNotify(event);
}

bool GMainMenuScene::OnUpdate(uint32_t elapsed) {
  GBaseSceneNode::OnUpdate(elapsed);
  if (!heroine_) return true;
  const int64_t left = static_cast<int64_t>(idleCountdownMs_) - elapsed;
  // Held at INT32_MIN, so a long stall cannot wrap the countdown to a large positive wait.
  idleCountdownMs_ = left < INT32_MIN ? INT32_MIN : static_cast<int32_t>(left);
  if (idleCountdownMs_ >= 0) return true;
  // A new wait is drawn before the state changes, so the next idle state comes a random time after
  // this one.
  idleCountdownMs_ = drawIdleWait();
  yvo::CRandom* random = engineRandom();
  const uint32_t draw = random ? random->nextTwister() : 0;
  // draw % 5 picks an entry; with no random source draw is 0, so the state is always Blink.
  heroine_->setState(getIdleStates()[draw % 5]);
  return true;
}

}  // namespace plimova
