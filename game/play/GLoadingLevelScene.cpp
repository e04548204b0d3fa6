/*
 * Loading screen that builds a level in small steps, one per gap of kStepGapMs, so the progress
 * bar is redrawn between them. The step table is picked on each arrival. A forward arrival runs
 * every step from configurations to the shop or play scene. A return runs only configurations, the
 * play scene and finish, reusing the level scene kept from the fresh load. Each step is a member
 * that returns false on failure, with an optional reason in failure_; a failure is logged and the
 * screen goes back. finish shows the world's level and opens the prepared shop or play scene as a
 * modal.
 */
#include "game/play/GLoadingLevelScene.h"

#include <cmath>

#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/IContent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/ConfigurationFiles.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GGameShopScene.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

namespace {

using Loading = GLoadingLevelScene;

// Order matters. Configurations give the setting index that the atlas, templates and level scene
// need. Templates go into the world before prepareLevelScene builds client waves from them. A shop
// prepared here makes loadGamePlayScene skip. The weights total 65.
const GLoadingLevelScene::Step kFreshSteps[GLoadingLevelScene::kFreshStepCount] = {
    {&Loading::loadConfigurations, 5.0f},
    {&Loading::loadSettingAtlas, 10.0f},
    {&Loading::loadSettingTemplates, 10.0f},
    {&Loading::loadLevelScene, 10.0f},
    {&Loading::prepareShop, 10.0f},
    {&Loading::loadGamePlayScene, 10.0f},
    {&Loading::finish, 10.0f},
};

// Return path: the level scene from the earlier fresh load is reused, so no setting, level or shop
// step runs; the weights total 90.
const GLoadingLevelScene::Step kReturningSteps[GLoadingLevelScene::kReturningStepCount] = {
    {&Loading::loadConfigurations, 30.0f},
    {&Loading::loadGamePlayScene, 30.0f},
    {&Loading::finish, 30.0f},
};

// Fill widths are whole multiples of this many design pixels.
constexpr float kLoadingFillStep = 8.0f;
// By isFirstOfAct, levels 1, 12, 23 and 34 start acts.
constexpr int32_t kLevelsPerAct = 11;
// Drops an image once its texture exists: the setting's pictures are needed only as textures.

void setDropSourceImage(bool on) {
  // Does nothing when there is no device or video driver.
  yvo::CYVODevice* device = yvo::getDevice();
  if (yvo::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr) {
    driver->setTextureCreationFlag(yvo::kTextureReleaseSourceImage, on);
  }
}

yvo::RefPointer<yvo::IContent> loadContent(yvo::ContentTypeCode type, const yvo::WString& path) {
  GApplication* application = GApplication::getInstance();
  yvo::CContentManager* content = application ? application->getContentManager() : nullptr;
  if (!content) return nullptr;
  // Adopts the reference that load returns instead of adding one; null when the application or its
  // content manager is missing.
  return yvo::RefPointer<yvo::IContent>::adopt(content->load(type, path, true));
}

// A scene file's root node, or null when the file did not give a node.
yvo::RefPointer<yvo::BaseNode> loadNode(const yvo::WString& path, bool dropSourceImages) {
  // The drop flag is on only for this load, so later textures keep their source images.
  if (dropSourceImages) setDropSourceImage(true);
  yvo::RefPointer<yvo::IContent> content = loadContent(yvo::kContentTypeSceneNode, path);
  if (dropSourceImages) setDropSourceImage(false);
  // The type code is checked before the static cast, and the returned pointer holds a reference of
  // its own.
  if (!content || content->getTypeCode() != yvo::kContentTypeSceneNode) return nullptr;
  return yvo::RefPointer<yvo::BaseNode>::retain(static_cast<yvo::BaseNode*>(content.get()));
}

yvo::WString settingFolder(int32_t settingIndex) {
  // For example, setting 2 gives levels/setting2/.
  return yvo::WString(u"levels/setting") + yvo::WString(settingIndex) + yvo::WString(u"/");
}

// The first level of an act has no shop before it and takes the upgrades it starts with.
bool isFirstOfAct(int32_t levelIndex) {
  // For example, 12 gives 11 % 11 == 0, true; 5 gives 4, false; 0 gives -1, false.
  return (levelIndex - 1) % kLevelsPerAct == 0;
}

}  // namespace

GLoadingLevelScene::GLoadingLevelScene(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GLoadingLevelScene::~GLoadingLevelScene() {
  // Drops the template collection, the level scene and every kept atlas this screen holds.
  templates_.reset();
  levelScene_.reset();
  keptAtlases_.clear();
}

const yvo::WString& GLoadingLevelScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GLoadingLevelScene");
  return *name;
}

yvo::BaseNode* GLoadingLevelScene::create(const yvo::NodeCreationContext& context) {
  return new GLoadingLevelScene(context);
}

yvo::BaseNode* GLoadingLevelScene::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GLoadingLevelScene>(parent, sceneManager);
}

const yvo::WString& GLoadingLevelScene::getClassName() const {
  return className();
}

const yvo::WString& GLoadingLevelScene::getTypeName() const {
  return className();
}

const GLoadingLevelScene::Step* GLoadingLevelScene::getFreshSteps() {
  return kFreshSteps;
}

const GLoadingLevelScene::Step* GLoadingLevelScene::getReturningSteps() {
  return kReturningSteps;
}

int32_t GLoadingLevelScene::getSettingIndex() const {
  // 0 until loadConfigurations has found a level.
  return levelConfig_ ? levelConfig_->settingIndex : 0;
}

void GLoadingLevelScene::OnLoaded() {
  // Missing Scene, Progress or Fill nodes leave the bar undrawn, but updateProgress still keeps
  // its numbers.
  yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1);
  progress_ = scene ? scene->findChildByName(nameId("Progress"), 1) : nullptr;
  fill_ = progress_ ? progress_->findChildByName(nameId("Fill"), 1) : nullptr;
  updateProgress();
}

bool GLoadingLevelScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  // Shown anew the level loads whole; returned to, the same level starts again.
  returning_ = !event->forward;
  steps_ = returning_ ? kReturningSteps : kFreshSteps;
  stepCount_ = returning_ ? kReturningStepCount : kFreshStepCount;
  // Progress and step index restart on every arrival, so a return starts from an empty bar.
  completedWeight_ = 0.0f;
  stepIndex_ = 0;
  updateProgress();
  return true;
}

bool GLoadingLevelScene::runLoadingStep(uint32_t elapsed) {
  GBaseSceneNode::OnUpdate(elapsed);
  // Summed in 64 bits and capped at UINT32_MAX so a long frame cannot wrap the counter.
  const uint64_t gathered = static_cast<uint64_t>(accumulatedMs_) + elapsed;
  accumulatedMs_ = gathered > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(gathered);
  // At most one step runs per call, and only once more than kStepGapMs has gathered.
  if (accumulatedMs_ > kStepGapMs) {
    accumulatedMs_ = 0;
    if (steps_ && stepIndex_ < stepCount_) {
      const Step& step = steps_[stepIndex_];
      // Cleared before each step so a reason left by an earlier step is not logged for this one.
      failure_ = yvo::String();
      if (!(this->*step.run)()) {
        yvo::CLogWriter::getInstance()->log(
            yvo::String("Could not load level ") + yvo::String(levelIndex_) + ": " +
                (failure_.empty() ? yvo::String("step failed") : failure_),
            3);
        // On failure the screen goes back and false is returned; stepIndex_ stays on the failed
        // step.
        goBack(0, stateNavBackFrom(), stateNavBackTo());
        return false;
      }
      completedWeight_ += step.weight;
      ++stepIndex_;
    }
  }
  // Also runs after the last step, when no step is left to do.
  updateProgress();
  return true;
}

bool GLoadingLevelScene::failStep(const yvo::String& reason) {
  // Lets a step write return failStep(reason) to set the reason and fail at once.
  failure_ = reason;
  return false;
}

void GLoadingLevelScene::updateProgress() {
  // Adding kTotalWeight and then clamping makes the shown value jump straight to completedWeight_
  // on each call; it never runs ahead of finished steps.
  shownProgress_ += kTotalWeight;
  if (shownProgress_ > completedWeight_) shownProgress_ = completedWeight_;
  if (!progress_ || !fill_) return;
  const yvo::Vector3d& bounds = progress_->getBounds();
  // Rounded to the nearest multiple of kLoadingFillStep: on a bar 400 wide at a third done, 133.3
  // / 8 = 16.7 rounds to 17, which gives 136.
  const float width =
      std::floor(shownProgress_ * bounds.x / kTotalWeight / kLoadingFillStep + 0.5f) *
      kLoadingFillStep;
  fill_->setBounds(yvo::Vector3d(width, bounds.y, bounds.z));
  fill_->updateAbsoluteTransform();
}

bool GLoadingLevelScene::loadConfigurations() {
  GApplication* application = GApplication::getInstance();
  yvo::CProfile* player = activePlayer();
  yvo::IFilesManager* files = yvo::deviceFilesManager();
  // Cleared first so a failed load leaves no stale level; levelIndex_ is read early so the failure
  // log can name it.
  levelConfig_ = nullptr;
  levelIndex_ = player ? player->getInt("LevelIndex") : 0;
  if (!player) return failStep("no active player");
  // These failures give no reason, so the log says step failed.
  if (!application || !files) return false;
  ObjectConfigurations* objects = application->getObjectConfigurations();
  LevelsConfiguration* levels = application->getLevelConfigurations();
  if (!objects || !levels) return false;
  const int32_t difficulty = player->getInt("PlayerDifficulty");
  // The object and level tables are cleared and re-read on every load, with the player's
  // difficulty.
  objects->clear();
  readObjectConfigurationFiles(*objects, *files);
  levels->clear();
  readLevelConfigurationFile(*levels, objects, *files, difficulty);

  const int32_t levelIndex = player->getInt("LevelIndex");
  levelConfig_ = levels->findLevel(levelIndex);
  if (!levelConfig_) return failStep("no level configuration has this index");
  // The index is written into the level config, where later steps read it.
  levelConfig_->levelIndex = levelIndex;

  const int32_t setting = levelConfig_->settingIndex;
  UpgradesConfiguration* upgrades = application->getUpgradeTable(setting);
  // A setting without an upgrade table is not a failure.
  if (!upgrades) return true;
  const yvo::WString path = settingFolder(setting) +
                            yvo::WString(difficulty == 0 ? u"Upgrades.xml" : u"UpgradesEasy.xml");
  if (yvo::IXmlStreamReader* reader = files->openXmlReaderAt(path)) {
    upgrades->load(*reader);
    reader->release();
  }
  // A fresh start inside an act begins with what was owned when the level before it started;
  // a restart, or the first level of an act, with what this level started with.
  const int32_t owner = !returning_ && !isFirstOfAct(levelIndex) ? levelIndex - 1 : levelIndex;
  // For example, a fresh level 5 loads what Level4 owned, while a fresh level 12, or a restart of
  // level 5, loads the level's own entry.
  upgrades->loadOwned(levelIndex, yvo::String("Level") + yvo::String(owner));
  return true;
}

bool GLoadingLevelScene::loadSettingAtlas() {
  const yvo::WString path =
      yvo::WString(u"atlases/Setting") + yvo::WString(getSettingIndex()) + yvo::WString(u".xml");
  setDropSourceImage(true);
  yvo::RefPointer<yvo::IContent> atlas = loadContent(yvo::kContentTypeAtlasCollection, path);
  // Kept so the atlas stays loaded while the level plays; a missing atlas does not fail the step.
  if (atlas) keptAtlases_.append(atlas);
  setDropSourceImage(false);
  return true;
}

bool GLoadingLevelScene::loadSettingTemplates() {
  const yvo::WString path =
      settingFolder(getSettingIndex()) + yvo::WString(u"TemplateCollection.zscn");
  yvo::RefPointer<yvo::BaseNode> node = loadNode(path, true);
  auto* templates = node ? yvo::kind_cast<yvo::TemplateCollectionNode>(node.get()) : nullptr;
  if (!templates) return failStep(yvo::String(path.c_str()) + " gives no template collection");
  // Held here and set as the world's collection, which the level's client waves and the shop's
  // money effect look up.
  templates_ = yvo::RefPointer<yvo::TemplateCollectionNode>::retain(templates);
  GApplication* application = GApplication::getInstance();
  if (yvo::SceneManager* world = application ? application->getWorldSceneManager() : nullptr) {
    world->setTemplateCollection(templates);
  }
  return true;
}

bool GLoadingLevelScene::loadLevelScene() {
  GApplication* application = GApplication::getInstance();
  if (!application || !application->getWorldSceneManager()) return false;
  const yvo::WString folder = settingFolder(getSettingIndex());
  const yvo::WString path = folder + yvo::WString(u"Level.zscn");
  yvo::RefPointer<yvo::BaseNode> node = loadNode(path, true);
  auto* level = node ? yvo::kind_cast<GGameLevelScene>(node.get()) : nullptr;
  if (!level) return failStep(yvo::String(path.c_str()) + " gives no level scene");
  levelScene_ = yvo::RefPointer<GGameLevelScene>::retain(level);
  // The walk grid comes from the same setting folder; the day clock is stopped, and nothing here
  // starts it.
  level->loadWalkGrid(folder);
  level->setDayClockStopped(true);
  return true;
}

void GLoadingLevelScene::prepareLevelScene() {
  GApplication* application = GApplication::getInstance();
  // Called from whichever step prepares the scene to show; without a level, a config or the
  // application it does nothing.
  if (!levelScene_ || !levelConfig_ || !application) return;
  levelScene_->setLevelConfig(levelConfig_);
  levelScene_->setObjectConfigurations(application->getObjectConfigurations());
  yvo::SceneManager* world = application->getWorldSceneManager();
  // Client waves are built from the world's template collection, which loadSettingTemplates
  // installed.
  levelScene_->buildClientWaves(levelConfig_->clientsQueue,
                                world ? world->getTemplateCollection() : nullptr);
}

bool GLoadingLevelScene::prepareShop() {
  const int32_t levelIndex = levelConfig_ ? levelConfig_->levelIndex : 0;
  // Levels below 3 and the first level of each act have no shop, so loadGamePlayScene prepares the
  // play scene instead: level 12 skips the shop, level 5 opens it.
  if (levelIndex < 3 || isFirstOfAct(levelIndex)) return true;
  const char* shopScene = content::kShopScenePath;
  yvo::RefPointer<yvo::BaseNode> node = loadNode(shopScene, false);
  auto* shop = node ? yvo::kind_cast<GGameShopScene>(node.get()) : nullptr;
  if (!shop) return failStep(yvo::String(shopScene) + " gives no shop");
  prepareLevelScene();
  GApplication* application = GApplication::getInstance();
  // The shop gets the level and its setting's upgrade table now; the play scene gets them only in
  // finish.
  shop->setLevel(levelScene_.get(),
                 application ? application->getUpgradeTable(getSettingIndex()) : nullptr);
  preparedScene_ = yvo::RefPointer<yvo::SceneNode>::retain(shop);
  return true;
}

bool GLoadingLevelScene::loadGamePlayScene() {
  // A shop prepared earlier is shown instead of the play scene.
  if (preparedScene_) return true;
  const char kPlayScene[] = "scenes/GamePlayScene.zscn";
  yvo::RefPointer<yvo::BaseNode> node = loadNode(kPlayScene, false);
  auto* play = node ? yvo::kind_cast<GGamePlayScene>(node.get()) : nullptr;
  if (!play) return failStep(yvo::String(kPlayScene) + " gives no play scene");
  prepareLevelScene();
  preparedScene_ = yvo::RefPointer<yvo::SceneNode>::retain(play);
  return true;
}

bool GLoadingLevelScene::finish() {
  if (!preparedScene_) return failStep("no scene was prepared to show");
  GApplication* application = GApplication::getInstance();
  yvo::SceneManager* world = application ? application->getWorldSceneManager() : nullptr;
  // The world shows the level before the modal opens, and a return also resets the kept level.
  if (world && levelScene_) world->setScene(levelScene_.get());
  if (returning_ && levelScene_) levelScene_->resetLevel(false);
  if (auto* play = yvo::kind_cast<GGamePlayScene>(preparedScene_.get())) {
    play->setLevel(levelScene_.get(),
                   application ? application->getUpgradeTable(getSettingIndex()) : nullptr);
  }
  // A local reference keeps the scene alive after preparedScene_ is cleared, so the next load
  // starts with no prepared scene.
  yvo::RefPointer<yvo::SceneNode> prepared = preparedScene_;
  preparedScene_.reset();
  showModal(prepared.get(), false, stateNavFrom(), stateNavTo());
  return true;
}

}  // namespace plimova
