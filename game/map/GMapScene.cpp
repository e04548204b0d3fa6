/*
 * Runs the level map: it collects the map's nodes on load, sets up the act and level buttons from
 * the active profile when the map is entered, and turns clicks into profile changes. OnLoaded must
 * run before any transition, because every other method works on the button lists and node
 * pointers it fills. currentAct_ and selectedButton_ are shared by switchAct, refreshLevelButtons
 * and the click handler. The profile keeps "LevelIndex" one-based and one "S<act>_LevelIndex" slot
 * per act. An act change with fade ends in GMapActChangeListener, which calls refreshLevelButtons
 * once "ChangeActBefore" finishes on the level row.
 */
#include "game/map/GMapScene.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/ButtonNode.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/map/GMapLocationButton.h"
#include "game/map/GMapPathCollection.h"
#include "game/play/GLevelCompletedScene.h"
#include "game/tutorial/GTutorialController.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

// Null when there is no device, so every caller checks the result before playing or pausing.
yvo::CSoundCuePlayer* soundCuePlayer() {
  yvo::CYVODevice* device = yvo::getDevice();
  return device ? device->getSoundCuePlayer() : nullptr;
}

// The profile key holding the slot last selected in the act.
yvo::String actSlotKey(uint32_t act) {
  // The act is zero-based and the key one-based: act 0 gives "S1_LevelIndex", act 2 gives
  // "S3_LevelIndex".
  return yvo::String("S") + yvo::String(act + 1) + "_LevelIndex";
}

// The medal a level's best money earns against its goals.
int32_t medalFor(int32_t money, const LevelConfig& level) {
  // Goals are checked from the highest down, so the best medal wins. With goals 100/200/300, money
  // 250 passes the expert goal and gives 2. Money below 1 gives no medal, even against goals of
  // zero.
  if (money < 1) return 0;
  const float earned = static_cast<float>(money);
  if (earned >= level.targetMasterMoney) return 3;
  if (earned >= level.targetExpertMoney) return 2;
  if (earned >= level.targetMoney) return 1;
  return 0;
}

// Compares pointers only and returns -1 when the node is not in the list, so callers must test for
// a negative result before using it as a slot.
template <typename Element>
int32_t indexIn(const yvo::Array<Element*>& list, const yvo::BaseNode* node) {
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == node) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

GMapActChangeListener::GMapActChangeListener(GMapScene* owner) : owner_(owner) {
  setCategoryMask(kCategoryMask);
}

const yvo::MessageMap& GMapActChangeListener::getMessageMap() {
  // Built once on first use, on top of the base map, so the base entries still apply next to the
  // state-finished entry.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GMapActChangeListener, yvo::CEventStateFinished, OnStateFinished),
      });
  return *map;
}

bool GMapActChangeListener::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

// Other nodes' state ends and other states of the row are ignored. False lets the row go on
// handling the event.
bool GMapActChangeListener::OnStateFinished(yvo::CEventStateFinished* event) {
  static const int32_t changeActBefore = nameId("ChangeActBefore");
  yvo::BaseNode* levelButtons = owner_ ? owner_->getLevelButtonsNode() : nullptr;
  if (levelButtons && event->state && event->state->getTarget() == levelButtons &&
      event->state->getNameId() == changeActBefore) {
    owner_->refreshLevelButtons();
  }
  return false;
}

// Each object made here holds the one reference the scene owns. The destructor releases them.
GMapScene::GMapScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                     yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager),
      actChangeListener_(new GMapActChangeListener(this)),
      scooterPaths_(new GMapPathCollection()),
      planePaths_(new GMapPathCollection()),
      humanPaths_(new GMapPathCollection()),
      carPaths_(new GMapPathCollection()) {}

// The listener is taken off the row before it is released, so the row keeps no handler pointer to
// a freed object.
GMapScene::~GMapScene() {
  stopTutorial();
  for (GMapPathCollection* paths : {scooterPaths_, planePaths_, humanPaths_, carPaths_}) {
    paths->release();
  }
  if (levelButtonsNode_) levelButtonsNode_->removePreHandler(actChangeListener_);
  actChangeListener_->release();
}

const yvo::WString& GMapScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GMapScene");
  return *name;
}

yvo::BaseNode* GMapScene::create(const yvo::NodeCreationContext& context) {
  return new GMapScene(context);
}

yvo::BaseNode* GMapScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMapScene>(parent, sceneManager);
}

const yvo::WString& GMapScene::getClassName() const {
  return className();
}

const yvo::WString& GMapScene::getTypeName() const {
  return className();
}

void GMapScene::OnLoaded() {
  // Bound afresh: a second load must not list the buttons or the listener twice.
  if (levelButtonsNode_) levelButtonsNode_->removePreHandler(actChangeListener_);
  // Cleared first, so a node that a reload no longer finds is left null instead of pointing at the
  // old tree.
  levelButtonsNode_ = actButtonsNode_ = hintNode_ = effectsNode_ = nullptr;
  seaLayer_ = birdsLayer_ = humanLayer_ = carsLayer_ = nullptr;
  levelButtons_.clear();
  actButtons_.clear();
  if (yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1)) {
    levelButtonsNode_ = scene->findChildByName(nameId("LevelButtons"), 1);
    if (levelButtonsNode_) {
      for (uint32_t i = 0; i < levelButtonsNode_->getChildCount(); ++i) {
        // Only GMapLocationButton children count, and their order among the children sets the slot
        // numbers used everywhere else.
        if (auto* button = yvo::kind_cast<GMapLocationButton>(levelButtonsNode_->getChild(i))) {
          levelButtons_.append(button);
        }
      }
      levelButtonsNode_->addPreHandler(actChangeListener_);
    }
    actButtonsNode_ = scene->findChildByName(nameId("ActButtons"), 1);
    if (actButtonsNode_) {
      for (uint32_t i = 0; i < actButtonsNode_->getChildCount(); ++i) {
        if (auto* button = yvo::kind_cast<yvo::ButtonNode>(actButtonsNode_->getChild(i))) {
          actButtons_.append(button);
        }
      }
    }
    hintNode_ = scene->findChildByName(nameId("Hint"), 1);
    effectsNode_ = scene->findChildByName(nameId("Effects"), 1);
    if (yvo::BaseNode* bg = scene->findChildByName(nameId("Bg"), 1)) {
      seaLayer_ = bg->findChildByName(nameId("Sea"), 1);
      birdsLayer_ = bg->findChildByName(nameId("Birds"), 1);
      humanLayer_ = bg->findChildByName(nameId("Human"), 1);
      carsLayer_ = bg->findChildByName(nameId("Cars"), 1);
    }
  }
  // Runs on every load. Each collection's load clears it first, so paths are not doubled.
  loadMapPaths();
}

bool GMapScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  yvo::CSoundCuePlayer* sounds = soundCuePlayer();
  // The scene is not the destination. Ambient group 3 is paused only when the map itself is the
  // scene being left.
  if (event->toScene != this) {
    // The map's ambient group plays only while the map is shown.
    if (event->fromScene == this && sounds) sounds->pauseGroup(true, 3);
    return false;
  }
  if (sounds) {
    // Both cues start and group 3 is resumed each time the map is entered.
    sounds->playCue(nameId(content::kCueMapMusic), false, 0);
    sounds->playCue(nameId(content::kCueMapAmbient), false, 0);
    sounds->pauseGroup(false, 3);
  }
  if (yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1)) {
    scene->setState(nameId("FirstTimeAnim"));
  }
  yvo::CProfile* player = activePlayer();
  if (event->fromScene && event->fromScene->isKindOf(kLevelCompletedSceneType)) {
    const uint32_t last = player ? static_cast<uint32_t>(player->getInt("LastCompletedLevelIndex"))
                                 : static_cast<uint32_t>(-1);
    // The completed level was the last slot of its act. With 11 slots, index 10 or 21 ends an act.
    const bool actEnded = last % kSlotsPerAct == kSlotsPerAct - 1;
    // MaxUnlockedLevelIndex equal to last + 1 means this completion has just unlocked the next
    // act. The act follows LevelIndex without fading, and the buttons are refreshed at once.
    if (actEnded && player &&
        static_cast<uint32_t>(player->getInt("MaxUnlockedLevelIndex")) == last + 1) {
      switchAct(static_cast<uint32_t>(player->getInt("LevelIndex")) / kSlotsPerAct, false);
      refreshLevelButtons();
    } else {
      refreshLevelButtons();
      // The star flies only within an act. At an act's end no star is sent.
      if (!actEnded) {
        auto* results = yvo::kind_cast<GLevelCompletedScene>(event->fromScene);
        flyStar(results ? results->getStarNode() : nullptr);
      }
    }
  } else {
    refreshLevelButtons();
  }
  if (player && player->getBool("ShowTutorialOn")) startMapTutorial();
  // Pedestrians are spread out again on every arrival, so the streets are already busy.
  scatterPedestrians();
  return true;
}

bool GMapScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  if (event->toScene != this) return false;
  // The tutorial starts over once the map has arrived.
  if (tutorial_) tutorial_->restart();
  return true;
}

void GMapScene::switchAct(uint32_t act, bool fade) {
  static const int32_t deselect = nameId("Deselect");
  static const int32_t select = nameId("Select");
  // An out-of-range act, such as the initial -1, sets no button state, so the first switch only
  // selects.
  if (currentAct_ < actButtons_.size()) actButtons_[currentAct_]->setState(deselect);
  // The row is about to show another act, so its old current button no longer applies.
  selectedButton_ = nullptr;
  currentAct_ = act;
  if (currentAct_ < actButtons_.size()) actButtons_[currentAct_]->setState(select);
  if (fade && levelButtonsNode_) {
    // When this state finishes, the listener calls refreshLevelButtons. Without a fade, the caller
    // refreshes the buttons itself.
    levelButtonsNode_->startState(nameId("ChangeActBefore"), nullptr, -1);
  }
}

void GMapScene::refreshLevelButtons() {
  yvo::CProfile* player = activePlayer();
  if (!player) return;
  // Zero-based index of the current level. LevelIndex 15 gives 14.
  uint32_t current = static_cast<uint32_t>(player->getInt("LevelIndex") - 1);
  const int32_t maxUnlocked = player->getInt("MaxUnlockedLevelIndex");
  // No act chosen yet: the act of the current level is taken. Index 14 gives act 1.
  if (currentAct_ >= actButtons_.size()) {
    currentAct_ = current / kSlotsPerAct;
    if (currentAct_ < actButtons_.size()) actButtons_[currentAct_]->setState(nameId("Select"));
  }
  const yvo::String key = actSlotKey(currentAct_);
  const int32_t saved = player->getInt(key);
  // The current level is in the act shown, so its slot is stored for that act. Otherwise the act's
  // stored slot becomes the current level; act 2 with slot 3 gives index 25 and LevelIndex 26. A
  // stored slot outside the buttons is ignored.
  if (current / kSlotsPerAct == currentAct_) {
    player->setInt(key, static_cast<int32_t>(current % kSlotsPerAct));
  } else if (saved >= 0 && static_cast<uint32_t>(saved) < levelButtons_.size()) {
    current = currentAct_ * kSlotsPerAct + static_cast<uint32_t>(saved);
    player->setInt("LevelIndex", static_cast<int32_t>(current + 1));
  }

  GApplication* application = GApplication::getInstance();
  LevelsConfiguration* levels = application ? application->getLevelConfigurations() : nullptr;
  for (uint32_t w = 0; w < levelButtons_.size(); ++w) {
    GMapLocationButton* button = levelButtons_[w];
    // The label is the one-based act and slot: act 1, slot 0 reads "2.1".
    button->setText(yvo::WString(currentAct_ + 1) + "." + yvo::WString(w + 1));
    const uint32_t index = currentAct_ * kSlotsPerAct + w;
    // Locked buttons keep their current flag untouched; only unlocked ones are set on or off.
    if (static_cast<int32_t>(index) > maxUnlocked) {
      button->setEnabled(false);
    } else {
      const bool isCurrent = index == current;
      if (isCurrent) selectedButton_ = button;
      button->setCurrent(isCurrent);
      button->setEnabled(true);
    }
    const LevelConfig* level =
        levels && index < levels->levels.size() ? levels->levels[index].get() : nullptr;
    // Without a config for this index, the button's medal is left as it was.
    if (!level) continue;
    // The key is one-based ("Level26Stats" for index 25). Its first number is the best money, and
    // an empty list counts as 0, which gives no medal.
    const yvo::String stats =
        player->getString(yvo::String("Level") + yvo::String(index + 1) + "Stats");
    const yvo::Array<int32_t> numbers = yvo::parseIntList(stats.c_str());
    button->setMedal(medalFor(numbers.size() > 0 ? numbers[0] : 0, *level));
  }
}

bool GMapScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  yvo::BaseNode* control = event->node;
  if (!control) return false;
  if (control->getName() == nameId("BackButton")) {
    goBack(0, stateNavBackFrom(), stateNavBackTo());
    return true;
  }
  if (control->getName() == nameId("PlayButton")) {
    showModalFromFile(yvo::WString(content::kLoadingLevelScenePath), false, stateNavFrom(),
                      stateNavTo());
    return true;
  }
  yvo::BaseNode* parent = control->getParent();
  if (actButtonsNode_ && parent == actButtonsNode_) {
    const int32_t act = indexIn(actButtons_, control);
    // Clicking the act already shown does nothing.
    if (act < 0 || static_cast<uint32_t>(act) == currentAct_) return false;
    // The buttons follow when "ChangeActBefore" ends.
    switchAct(static_cast<uint32_t>(act));
    return false;
  }
  if (levelButtonsNode_ && parent == levelButtonsNode_) {
    const int32_t slot = indexIn(levelButtons_, control);
    if (slot < 0) return false;
    // Only one button is marked current at a time.
    if (selectedButton_) selectedButton_->setCurrent(false);
    selectedButton_ = levelButtons_[static_cast<uint32_t>(slot)];
    selectedButton_->setCurrent(true);
    if (yvo::CProfile* player = activePlayer()) {
      // Stored one-based: act 1, slot 3 gives LevelIndex 15. The act's slot is stored too, so
      // returning to the act restores it.
      player->setInt("LevelIndex", static_cast<int32_t>(currentAct_ * kSlotsPerAct) + slot + 1);
      player->setInt(actSlotKey(currentAct_), slot);
    }
    yvo::CYVODevice* device = yvo::getDevice();
    if (yvo::CProfileManager* profiles = device ? device->getProfileManager() : nullptr) {
      // Profiles are saved right away, so the choice survives the game closing.
      profiles->saveUserProfiles();
    }
    return true;
  }
  return false;
}

bool GMapScene::OnUpdate(uint32_t elapsed) {
  GBaseSceneNode::OnUpdate(elapsed);
  // The tutorial advances only while the map is the top scene, so dialogs over it pause it. A
  // false result from update ends it.
  if (tutorial_) {
    yvo::ISceneManager* manager = getSceneManager();
    yvo::SceneManager* sceneManager = manager ? manager->asSceneManager() : nullptr;
    if (sceneManager && sceneManager->getTopScene() == this && !tutorial_->update(elapsed)) {
      stopTutorial();
    }
  }
  spawnDecorations(elapsed);
  stepHintDelay(elapsed);
  return true;
}

}  // namespace plimova
