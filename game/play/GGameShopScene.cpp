/*
 * Runs the shop shown between levels, which holds a level scene and its upgrades configuration.
 * setLevel must come first: it retains the level, copies the first location's shop states onto the
 * others and may load the shop tutorial, which is shown only once. On a forward arrival the world
 * scene is placed under the shop's Scene child, and the level is paused with the upgrades applied.
 * The budget is then worked out from the profile's stats for the act's earlier levels, less the
 * cost of the current steps. While the shop is shown, the club's sound group is muted, and its
 * volume is restored when the shop is left. Continue saves the choices to the profile, detaches
 * the world and hands the level and upgrades to a newly loaded play scene.
 */
#include "game/play/GGameShopScene.h"

#include <cstdint>
#include <limits>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneManager.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/ListNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LocationConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GShopListNode.h"
#include "game/play/TutorialFiles.h"
#include "game/tutorial/GTutorialController.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// The group the shop silences while it is shown: the club's own sounds.
constexpr int32_t kClubSoundGroup = 2;
// Debug-only key that adds kDebugMoney to the budget in OnKeyUp.
constexpr int32_t kNumpadPlusKey = 107;

// Null when there is no application instance.
yvo::SceneManager* worldManager() {
  GApplication* app = GApplication::getInstance();
  return app ? app->getWorldSceneManager() : nullptr;
}

// For example, levelKey(7, "Stats") gives "Level7Stats".
yvo::String levelKey(int32_t levelIndex, const char* suffix) {
  return yvo::String("Level") + yvo::toString(levelIndex) + suffix;
}

// The name of the line's current step Type, "None" without one.
int32_t currentTypeOrNone(const UpgradesConfiguration* upgrades, int32_t line) {
  static const int32_t none = nameId("None");
  UpgradeStep* current = nullptr;
  UpgradeStep* next = nullptr;
  // A failed lookup or a step with type -1 both give None. A successful getSteps is relied on to
  // fill current.
  if (!upgrades || !upgrades->getSteps(line, current, next) || current->type == -1) return none;
  return current->type;
}

}  // namespace

GGameShopScene::GGameShopScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                               yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

// The tutorial is cleared while levelScene_ is still set, so it can also be removed from the
// level; dropping the level first would leave it registered there.
GGameShopScene::~GGameShopScene() {
  clearTutorial();
  upgrades_ = nullptr;
  levelScene_ = nullptr;
}

const yvo::WString& GGameShopScene::className() {
  // Allocated once and never freed, so the returned reference stays valid for the whole program.
  static const yvo::WString* name = new yvo::WString(u"GGameShopScene");
  return *name;
}

yvo::BaseNode* GGameShopScene::create(const yvo::NodeCreationContext& context) {
  return new GGameShopScene(context);
}

yvo::BaseNode* GGameShopScene::clone(yvo::BaseNode* parent,
                                     yvo::ISceneManager* sceneManager) const {
  return cloneAs<GGameShopScene>(parent, sceneManager);
}

const yvo::WString& GGameShopScene::getClassName() const {
  return className();
}

const yvo::WString& GGameShopScene::getTypeName() const {
  return className();
}

// Any of these may be null when the scene file lacks the path. Every use checks for that, except
// the skip button in the click handler. The original font scale is kept as the base that showMoney
// shrinks from.
void GGameShopScene::OnLoaded() {
  moneyText_ = directChildAtPathOfKind<yvo::TextNode>(this, content::kShopMoneyText);
  if (moneyText_) moneyTextScale_ = moneyText_->getFontScale();
  levelText_ = directChildAtPathOfKind<yvo::TextNode>(this, content::kShopLevelText);
  continueButton_ = directChildAtPathOfKind<yvo::ControlNode>(this, content::kShopContinueButton);
  skipTutorialButton_ = directChildAtPath(this, content::kShopSkipTutorialButton);
  itemsList_ = directChildAtPathOfKind<GShopListNode>(this, content::kShopItemsList);
  hintNode_ = directChildAtPath(this, content::kShopHintNode);
  boughtText_ = directChildAtPath(this, content::kShopBoughtText);
}

const yvo::MessageMap& GGameShopScene::getMessageMap() {
  using Self = GGameShopScene;
  // Built once on top of the base class's map. List clicks and shop-item clicks both buy, while
  // notifications and hovers only preview.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      GBaseSceneNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(Self, yvo::CEventListItemClicked, OnListItemClicked),
          YVO_MESSAGE_ENTRY(Self, GEventShopItemClicked, OnShopItemClicked),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventListItemNotify, OnListItemNotify),
          YVO_MESSAGE_ENTRY(Self, GEventShopItemHovered, OnShopItemHovered),
      });
  return *map;
}

bool GGameShopScene::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

// True only when this shop is the top scene of its own scene manager; a manager that is not a
// SceneManager gives false.
bool GGameShopScene::isTopScene() const {
  yvo::ISceneManager* manager = getSceneManager();
  yvo::SceneManager* scenes = manager ? manager->asSceneManager() : nullptr;
  return scenes && scenes->getTopScene() == this;
}

// Level index 0 is used when there is no level or no config.
int32_t GGameShopScene::getLevelIndex() const {
  LevelConfig* config = levelScene_ ? levelScene_->getLevelConfig() : nullptr;
  return config ? config->levelIndex : 0;
}

// Fails without a level or without a Scene child to host tutorials. The level is retained before
// shareShopStates and loadTutorial, because both read levelScene_.
bool GGameShopScene::setLevel(GGameLevelScene* levelScene, UpgradesConfiguration* upgrades) {
  if (!levelScene || !directChild(this, "Scene")) return false;
  levelScene_ = yvo::RefPointer<GGameLevelScene>::retain(levelScene);
  shareShopStates();
  if (skipTutorialButton_) skipTutorialButton_->setVisible(false);
  yvo::CProfile* profile = activePlayer();
  if (profile && profile->getBool("ShowTutorialOn")) loadTutorial();
  upgrades_ = yvo::RefPointer<UpgradesConfiguration>::retain(upgrades);
  return true;
}

// Each of the two states found on the first location is cloned onto every other location. A
// missing state is skipped, and an empty level does nothing.
void GGameShopScene::shareShopStates() {
  const yvo::Array<GLocationNode*>& locations = levelScene_->getLocations();
  if (locations.empty()) return;
  GLocationNode* first = locations[0];
  for (const char* name : {"ShopAppear", "ShopDisappear"}) {
    yvo::NodeState* state = first->yvo::BaseNode::getState(nameId(name));
    if (!state) continue;
    for (uint32_t i = 1; i < locations.size(); ++i) {
      yvo::RefPointer<yvo::NodeState> copy =
          state->clone(locations[i], locations[i]->getCreationContext());
      locations[i]->addState(copy.get());
    }
  }
}

// Any earlier tutorial is removed first. Outside debug mode, a level whose key, such as
// "ShownTutorialShopLevel12", is set in the profile gets no tutorial.
void GGameShopScene::loadTutorial() {
  clearTutorial();
  const int32_t levelIndex = getLevelIndex();
  yvo::CProfile* profile = activePlayer();
  const yvo::String shownKey = yvo::String("ShownTutorialShopLevel") + yvo::toString(levelIndex);
  if (!GApplication::isDebugMode() && profile && profile->getBool(shownKey)) return;
  const yvo::String path =
      yvo::String("levels/tutorials/ShopLevel") + yvo::toString(levelIndex) + ".xml";
  tutorial_ = loadTutorialFile(directChild(this, "Scene"), path, levelScene_.get());
  if (!tutorial_) return;
  // Seen once is enough outside debug mode, as the map's and the upgrades' tutorials are.
  if (profile) profile->setBool(shownKey, true);
  // It is registered with both the shop and the level; clearTutorial undoes exactly these calls.
  addPreHandler(tutorial_.get());
  levelScene_->addPreHandler(tutorial_.get());
  levelScene_->setTutorialActive(true);
  levelScene_->setTutorial(tutorial_->getScript());
  if (skipTutorialButton_) skipTutorialButton_->setVisible(true);
}

// Does nothing when no tutorial is loaded. A level already dropped is skipped, but the tutorial is
// still released.
void GGameShopScene::clearTutorial() {
  if (!tutorial_) return;
  removePreHandler(tutorial_.get());
  if (levelScene_) {
    levelScene_->removePreHandler(tutorial_.get());
    levelScene_->setTutorialActive(false);
    levelScene_->setTutorial(nullptr);
  }
  tutorial_ = nullptr;
}

int32_t GGameShopScene::computeBudget() const {
  const int32_t levelIndex = getLevelIndex();
  yvo::CProfile* profile = activePlayer();
  // Nine levels of earnings at most, each up to the int range: summed wide, then clamped.
  int64_t sum = 0;
  // The first level of the current act. For example, with K levels per act, level K+3 gives K+1,
  // so levels K+1 and K+2 are summed.
  const int32_t firstOfAct = (levelIndex - 1) / kLevelsPerAct * kLevelsPerAct + 1;
  for (int32_t index = firstOfAct; profile && index < levelIndex; ++index) {
    const yvo::Array<int32_t> stats =
        yvo::parseIntList(profile->getString(levelKey(index, "Stats")).c_str());
    // The first stats entry holds the money that finishLevel stores for a won level. A missing or
    // empty entry adds nothing.
    if (!stats.empty()) sum += stats[0];
  }
  // Money already spent on the current steps is taken off, and a negative result shows as 0.
  if (upgrades_) sum -= upgrades_->sumCurrentSteps();
  if (sum < 0) return 0;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(sum);
}

void GGameShopScene::showMoney() {
  if (moneyText_) {
    moneyText_->setText(moneyText(money_));
    // A budget too long for its box (it reaches billions) is drawn smaller, never past it.
    float scale = moneyTextScale_;
    if (yvo::IFont* font = moneyText_->getFont()) {
      yvo::Vector2d extent;
      font->getTextExtent(extent, moneyText_->getDisplayedText().c_str(), moneyText_->getKerning());
      // The width is measured at the saved base scale. For example, an extent of 300, a scale of 1
      // and a room of 200 give a scale of 0.667. A later shorter text returns to the base scale.
      const float width = extent.x * scale;
      const float room = moneyText_->getBounds().x;
      if (width > room && room > 0.0f) scale = scale * room / width;
    }
    moneyText_->setFontScale(scale);
  }
  showBoughtText();
}

void GGameShopScene::showBoughtText() {
  if (boughtText_) {
    // The bought text shows when there are no upgrades or no new step is available for this level.
    boughtText_->setVisible(!upgrades_ || !upgrades_->hasNewStepAvailable(getLevelIndex()));
  }
}

// The base class may take the event first. Leaving the shop disables the level's scheduler,
// restores the saved volume and returns false. Any transition that does not end at the shop also
// returns false. Every arrival mutes the club group, starts the music of the level's setting and
// enables the level's scheduler. Only a forward arrival rebuilds the scene and the budget.
bool GGameShopScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  GGameLevelScene* level = levelScene_.get();
  yvo::CSoundCuePlayer* sounds = yvo::deviceSoundCuePlayer();
  if (event->fromScene == this) {
    if (level) {
      if (yvo::CScheduler* scheduler = level->getSceneScheduler()) scheduler->setEnabled(false);
    }
    if (sounds) sounds->setGroupVolume(savedGroupVolume_, kClubSoundGroup);
    return false;
  }
  if (event->toScene != this) return false;
  if (sounds) {
    savedGroupVolume_ = sounds->getGroupVolume(kClubSoundGroup);
    sounds->setGroupVolume(0.0f, kClubSoundGroup);
  }
  LevelConfig* config = level ? level->getLevelConfig() : nullptr;
  if (config && sounds) {
    sounds->playCue(
        nameId(yvo::String(content::kCueGameMusicPrefix).append(config->settingIndex).c_str()),
        true, 0);
  }
  if (event->forward && level) {
    yvo::SceneManager* world = worldManager();
    yvo::BaseNode* scene = directChild(this, "Scene");
    // First child, so the club draws beneath the shop's panels.
    if (world && scene) scene->insertChildAfter(world, nullptr);
    // From here on the level runs under the world manager that now sits inside the shop.
    if (world) level->setSceneManager(world, level);
    level->setDayClockStopped(true);
    level->setPaused(1);
    level->applyUpgrades(upgrades_.get(), true);
    money_ = computeBudget();
    showMoney();
    refreshShop(true);
    if (levelText_ && config) {
      // The position within the act, shown as "setting.place". For example, setting 2 and place 3
      // give "2.3".
      const int32_t place = (config->levelIndex - 1) % kLevelsPerAct + 1;
      levelText_->setText(yvo::WString().append(config->settingIndex).append(u".").append(place));
    }
  }
  if (level) {
    if (yvo::CScheduler* scheduler = level->getSceneScheduler()) scheduler->setEnabled(true);
  }
  return true;
}

bool GGameShopScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  const bool handled = GBaseSceneNode::OnSceneTransitionEnd(event);
  // The tutorial starts only once a forward arrival has finished.
  if (event->toScene == this && event->forward && tutorial_) tutorial_->restart();
  return handled;
}

// The clicked node is routed by its name, then by its kind. A click on the list itself only plays
// the cannot-buy cue. Skipping the tutorial also turns tutorials off in the profile, and it
// returns false so the click stays unhandled.
bool GGameShopScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  yvo::BaseNode* node = event->node;
  if (!node) return false;
  const int32_t name = node->getName();
  if (name == nameId("ContinueButton")) {
    continueToPlay();
    return true;
  }
  if (name == nameId("MenuButton")) {
    goBack(1, stateNavBackFrom(), stateNavBackTo());
    return true;
  }
  if (name == nameId("SkipTutorialButton") && tutorial_) {
    skipTutorialButton_->setVisible(false);
    tutorial_->skip();
    if (yvo::CProfile* profile = activePlayer()) profile->setBool("ShowTutorialOn", false);
    return false;
  }
  if (node == itemsList_) {
    playSound(content::kCueShopCantBought);
    return true;
  }
  if (auto* location = yvo::kind_cast<GLocationNode>(node)) {
    buyLocation(location);
  } else if (auto* member = yvo::kind_cast<GStaffNode>(node)) {
    buyStaff(member);
  }
  return false;
}

// Loaded with the content manager's reference adopted. The order matters: upgrades are saved, the
// background tint is reset and the tutorial is cleared while levelScene_ is still set. The world
// is then detached, and the level goes to the play scene before the shop lets go of it.
bool GGameShopScene::continueToPlay() {
  GApplication* app = GApplication::getInstance();
  yvo::CContentManager* content = app ? app->getContentManager() : nullptr;
  if (!content || !levelScene_) return false;
  auto loaded = yvo::RefPointer<yvo::IContent>::adopt(
      content->load(yvo::BaseNode::kContentType, yvo::WString(content::kGamePlayScenePath), true));
  auto* play =
      loaded ? yvo::kind_cast<GGamePlayScene>(static_cast<yvo::BaseNode*>(loaded.get())) : nullptr;
  // Without a play scene the player stays in the shop with everything bought.
  if (!play) return false;
  saveUpgrades();
  if (yvo::BaseNode* background = levelScene_->getBackground()) {
    for (uint32_t i = 0; i < background->getChildCount(); ++i) {
      background->getChild(i)->setTintColor(yvo::Color(kWhiteTint));
    }
  }
  clearTutorial();
  if (yvo::SceneManager* world = worldManager()) {
    if (yvo::BaseNode* parent = world->getParent()) parent->removeChild(world);
  }
  play->setLevel(levelScene_.get(), upgrades_.get());
  showModal(play, false, stateNavFrom(), stateNavTo());
  levelScene_ = nullptr;
  return true;
}

// Each list holds pairs of a node or line name and its current choice, or None. Locations store
// their config name; staff, hero and environment lines store their step type. The lists are
// written to the keys LevelNLocations, LevelNStaff and LevelNEnv.
void GGameShopScene::saveUpgrades() {
  yvo::CProfile* profile = activePlayer();
  GGameLevelScene* level = levelScene_.get();
  if (!profile || !level) return;
  const int32_t levelIndex = getLevelIndex();
  static const int32_t none = nameId("None");
  UpgradesConfiguration* upgrades = upgrades_.get();

  yvo::Array<int32_t> locations;
  for (GLocationNode* location : level->getLocations()) {
    locations.append(location->getName());
    LocationConfig* config = location->getLocationConfig();
    locations.append(config && config->name != -1 ? config->name : none);
  }
  yvo::Array<int32_t> staff;
  for (GStaffNode* member : level->getStaff()) {
    staff.append(member->getName());
    staff.append(currentTypeOrNone(upgrades, member->getName()));
  }
  if (GHeroNode* hero = level->getHero()) {
    staff.append(hero->getName());
    staff.append(currentTypeOrNone(upgrades, hero->getName()));
  }
  yvo::Array<int32_t> environment;
  for (int32_t n = 1; n <= kEnvironmentLines; ++n) {
    const int32_t line = environmentLine(n);
    environment.append(line);
    environment.append(currentTypeOrNone(upgrades, line));
  }
  profile->setString(levelKey(levelIndex, "Locations"),
                     yvo::String(yvo::joinNameList(locations).c_str()));
  profile->setString(levelKey(levelIndex, "Staff"), yvo::String(yvo::joinNameList(staff).c_str()));
  profile->setString(levelKey(levelIndex, "Env"),
                     yvo::String(yvo::joinNameList(environment).c_str()));
}

bool GGameShopScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  // Escape is consumed here and does nothing.
  if (event->virtualKey == yvo::platform::kVkEscape) return true;
  if (GApplication::isDebugMode() && event->virtualKey == kNumpadPlusKey) {
    // The sum is taken in 64 bits and clamped, so a budget near the int maximum stays at the
    // maximum instead of wrapping.
    const int64_t more = static_cast<int64_t>(money_) + kDebugMoney;
    money_ = more > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(more);
    showMoney();
    refreshOfferList();
    return true;
  }
  return false;
}

bool GGameShopScene::OnUpdate(uint32_t elapsed) {
  GBaseSceneNode::OnUpdate(elapsed);
  // The tutorial advances only while the shop is on top. When its update returns false it is
  // cleared and the skip button hidden. OnUpdate itself always returns true.
  if (tutorial_ && isTopScene() && !tutorial_->update(elapsed)) {
    clearTutorial();
    if (skipTutorialButton_) skipTutorialButton_->setVisible(false);
  }
  return true;
}

bool GGameShopScene::OnListItemClicked(yvo::CEventListItemClicked* event) {
  buyOffer(event->item);
  return true;
}

bool GGameShopScene::OnShopItemClicked(GEventShopItemClicked* event) {
  buyOffer(event->itemIndex);
  return true;
}

bool GGameShopScene::OnListItemNotify(yvo::CEventListItemNotify* event) {
  // Previews return false so the event stays unhandled, unlike the two buying handlers above.
  previewOfferAt(event->item);
  return false;
}

bool GGameShopScene::OnShopItemHovered(GEventShopItemHovered* event) {
  previewOfferAt(event->itemIndex);
  return false;
}

}  // namespace plimova
