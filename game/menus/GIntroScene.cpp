/*
 * Runs the start-up loading as eleven weighted steps from the kSteps table, one per update and
 * only after more than kStepGapMs has gathered since the last, so the scene keeps redrawing
 * between slow loads. Each finished step adds its weight to completedWeight_, and updateProgress
 * moves shownProgress_ towards it by a fixed share per update and sizes the Fill node from it.
 * Once every step has run and the shown value has caught up, the main menu is opened over this
 * scene, retried until it loads. Loaded atlases stay referenced in keptAtlases_.
 */
#include "game/menus/GIntroScene.h"

#include <cmath>

#include "engine/audio/CSoundPack.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/ConfigurationFiles.h"
#include "game/app/GApplication.h"
#include "game/app/GameClassTable.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"

namespace plimova {

namespace {

using Intro = GIntroScene;

// Run in this order, each weight a share of the bar: the weights sum to 280, so the character
// atlases fill 50/280 of it. Object configurations load before level configurations, which are
// read with them.
const GLoadingStep<GIntroScene> kSteps[GIntroScene::kStepCount] = {
    {&Intro::registerGameClasses, 5.0f},     {&Intro::loadCharacterAtlases, 50.0f},
    {&Intro::loadLocationAtlases, 50.0f},    {&Intro::loadMapAtlas, 30.0f},
    {&Intro::loadMainMenuAtlas, 20.0f},      {&Intro::loadSoundPack, 20.0f},
    {&Intro::loadDictionary, 5.0f},          {&Intro::loadLevelCollections, 60.0f},
    {&Intro::loadSceneCollections, 30.0f},   {&Intro::loadObjectConfigurations, 5.0f},
    {&Intro::loadLevelConfigurations, 5.0f},
};

// Fill widths are whole multiples of this many design pixels.
constexpr float kIntroFillStep = 8.0f;
// The bar catches up by this share of the total weight per update.
constexpr float kProgressPerUpdate = 1.0f / 50.0f;
// The driver's flag that drops an image once its texture exists.

yvo::CContentManager* contentManager() {
  GApplication* application = GApplication::getInstance();
  // Null when there is no application, so load returns null and every loader below skips.
  return application ? application->getContentManager() : nullptr;
}

yvo::RefPointer<yvo::IContent> load(yvo::ContentTypeCode type, const char16_t* path) {
  yvo::CContentManager* content = contentManager();
  if (!content) return nullptr;
  return yvo::RefPointer<yvo::IContent>::adopt(content->load(type, path, true));
}

}  // namespace

GIntroScene::GIntroScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                         yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GIntroScene::~GIntroScene() {
  // Drops the kept atlas references before the node itself goes.
  keptAtlases_.clear();
}

const yvo::WString& GIntroScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GIntroScene");
  return *name;
}

yvo::BaseNode* GIntroScene::create(const yvo::NodeCreationContext& context) {
  return new GIntroScene(context);
}

yvo::BaseNode* GIntroScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GIntroScene>(parent, sceneManager);
}

const yvo::WString& GIntroScene::getClassName() const {
  return className();
}

const yvo::WString& GIntroScene::getTypeName() const {
  return className();
}

const GLoadingStep<GIntroScene>* GIntroScene::getSteps() {
  return kSteps;
}

void GIntroScene::OnLoaded() {
  yvo::BaseNode* scene = findChildByName(yvo::NameRegistry::intern("Scene"), 1);
  progress_ = scene ? scene->findChildByName(yvo::NameRegistry::intern("Progress"), 1) : nullptr;
  fill_ = progress_ ? progress_->findChildByName(yvo::NameRegistry::intern("Fill"), 1) : nullptr;
  // Sums the table's weights, 280 here, as the bar's full length.
  for (const GLoadingStep<GIntroScene>& step : kSteps) totalWeight_ += step.weight;
  // Draws the bar at its starting width: nothing is completed yet, so shownProgress_ stays 0 and
  // the fill is 0 wide.
  updateProgress();
}

void GIntroScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

bool GIntroScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  return event->toScene == this;
}

bool GIntroScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  if (event->toScene != this) return false;
  // The first step waits a full gap after the scene has arrived.
  accumulatedMs_ = 0;
  return true;
}

bool GIntroScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  return GBaseSceneNode::OnClickFinishedNotify(event);
}

bool GIntroScene::runLoadingStep(uint32_t elapsed) {
  GBaseSceneNode::OnUpdate(elapsed);
  const uint64_t gathered = static_cast<uint64_t>(accumulatedMs_) + elapsed;
  // Summed in 64 bits and held at UINT32_MAX, so a huge elapsed value cannot wrap round to a small
  // total.
  accumulatedMs_ = gathered > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(gathered);
  // Strictly greater: exactly 100 ms waits for one more update. The total is zeroed whatever runs,
  // so one update never runs two steps.
  if (accumulatedMs_ > kStepGapMs) {
    accumulatedMs_ = 0;
    if (stepIndex_ < kStepCount) {
      const GLoadingStep<GIntroScene>& step = kSteps[stepIndex_];
      (this->*step.run)();
      completedWeight_ += step.weight;
      ++stepIndex_;
    } else if (shownProgress_ == completedWeight_) {
      const char kMenuScene[] = "scenes/MainMenuScene.zscn";
      yvo::SceneNode* menu = showModalFromFile(kMenuScene, false, stateNavFrom(), stateNavTo());
      if (menu && getCallbackScheduler()) attach(nullptr);
      // A failed load leaves stepIndex_ at kStepCount, so each later gap tries the menu again.
      if (!menu && !menuFailureLogged_) {
        menuFailureLogged_ = true;
        yvo::CLogWriter::getInstance()->log(yvo::String("Could not load scene: ") + kMenuScene, 3);
      }
    }
  }
  // Runs on every update, not just after a step, so the bar keeps growing between steps.
  updateProgress();
  return true;
}

void GIntroScene::updateProgress() {
  // Nothing to scale before OnLoaded has summed the weights; this also avoids dividing by zero.
  if (totalWeight_ == 0.0f) return;
  shownProgress_ += totalWeight_ * kProgressPerUpdate;
  // With 280 in all, each update adds 5.6, clamped: after the first step (weight 5) the shown
  // value stops at 5, not 5.6.
  if (shownProgress_ > completedWeight_) shownProgress_ = completedWeight_;
  // The shown value advances even without the Progress and Fill nodes.
  if (!progress_ || !fill_) return;
  const yvo::Vector3d& bounds = progress_->getBounds();
  // Rounded to the nearest multiple of 8: with a 400-wide bar and 140 of 280 shown, 140/280*400/8
  // = 25, plus 0.5 floors to 25, giving 200.
  const float width =
      std::floor(shownProgress_ / totalWeight_ * bounds.x / kIntroFillStep + 0.5f) * kIntroFillStep;
  fill_->setBounds(yvo::Vector3d(width, bounds.y, bounds.z));
  fill_->updateAbsoluteTransform();
}

void GIntroScene::registerGameClasses() {
  // Skipped when the engine has no node factory.
  if (yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory()) {
    plimova::registerGameClasses(*factory, GApplication::getLoadedClassTable());
  }
}

void GIntroScene::loadAtlasCollection(const char16_t* path) {
  yvo::RefPointer<yvo::IContent> atlas = load(yvo::kContentTypeAtlasCollection, path);
  // A failed load keeps nothing and is not reported; a loaded atlas stays referenced until this
  // scene is destroyed.
  if (atlas) keptAtlases_.append(atlas);
}

void GIntroScene::loadCharacterAtlases() {
  // A client is picked where she is drawn, not over the whole rectangle of her pictures: the
  // hit test reads the images of these textures, so they keep them.
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  const bool dropping = driver && driver->getTextureCreationFlag(yvo::kTextureReleaseSourceImage);
  // Image release is turned off only when it was on, and turned back on after both loads, leaving
  // the driver as it was.
  if (dropping) driver->setTextureCreationFlag(yvo::kTextureReleaseSourceImage, false);
  loadAtlasCollection(u"atlases/Characters.xml");
  loadAtlasCollection(u"atlases/CharactersS.xml");
  if (dropping) driver->setTextureCreationFlag(yvo::kTextureReleaseSourceImage, true);
}

void GIntroScene::loadLocationAtlases() {
  loadAtlasCollection(u"atlases/Locations.xml");
}

void GIntroScene::loadMapAtlas() {
  loadAtlasCollection(u"atlases/Map.xml");
}

void GIntroScene::loadMainMenuAtlas() {
  loadAtlasCollection(u"atlases/MainMenu.xml");
}

void GIntroScene::loadSoundPack() {
  yvo::RefPointer<yvo::IContent> pack = load(yvo::kContentTypeSoundPack, u"sounds/SoundPack.xml");
  yvo::CYVODevice* device = yvo::getDevice();
  if (pack && pack->getTypeCode() == yvo::CSoundPack::kContentType && device &&
      device->getSoundCuePlayer()) {
    // Cast only after the type code check; cues are registered only when the device has a cue
    // player.
    static_cast<yvo::CSoundPack*>(pack.get())->registerCues(device->getSoundCuePlayer());
  }
}

void GIntroScene::loadDictionary() {
  yvo::IFilesManager* files = yvo::deviceFilesManager();
  yvo::CDictionary* dictionary = yvo::CEngineServices::getInstance()->getDictionary();
  if (!files || !dictionary) return;
  // The reader is released once the dictionary has read it; a file that does not open leaves the
  // dictionary unchanged.
  if (yvo::IXmlStreamReader* reader = files->openXmlReaderAt(u"strings/Dictionary.xml")) {
    dictionary->load(reader);
    reader->release();
  }
}

void GIntroScene::loadCollections(const char16_t* particles, const char16_t* templates,
                                  bool world) {
  GApplication* application = GApplication::getInstance();
  yvo::RefPointer<yvo::IContent> collection = load(yvo::kContentTypeParticleCollection, particles);
  // The particle collection is kept by the application even when the template load below fails.
  if (application && collection) application->keepResource(collection.get());
  yvo::RefPointer<yvo::IContent> node = load(yvo::kContentTypeSceneNode, templates);
  yvo::BaseNode* root = node && node->getTypeCode() == yvo::kContentTypeSceneNode
                            ? static_cast<yvo::BaseNode*>(node.get())
                            : nullptr;
  // The template root must be a TemplateCollectionNode; otherwise no scene manager is touched.
  if (!application || !root || !root->isKindOf(yvo::TemplateCollectionNode::kTypeId)) return;
  yvo::SceneManager* manager =
      world ? application->getWorldSceneManager() : application->getUiSceneManager();
  if (manager) manager->setTemplateCollection(static_cast<yvo::TemplateCollectionNode*>(root));
}

void GIntroScene::loadLevelCollections() {
  loadCollections(u"levels/common/ParticleCollection.xml", u"levels/common/TemplateCollection.zscn",
                  true);
}

void GIntroScene::loadSceneCollections() {
  loadCollections(u"scenes/ParticleCollection.xml", u"scenes/TemplateCollection.zscn", false);
}

void GIntroScene::loadObjectConfigurations() {
  GApplication* application = GApplication::getInstance();
  ObjectConfigurations* objects = application ? application->getObjectConfigurations() : nullptr;
  yvo::IFilesManager* files = yvo::deviceFilesManager();
  // Reads only when both the object configurations and the file manager exist.
  if (objects && files) readObjectConfigurationFiles(*objects, *files);
}

void GIntroScene::loadLevelConfigurations() {
  GApplication* application = GApplication::getInstance();
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CProfileManager* profiles = device ? device->getProfileManager() : nullptr;
  yvo::CProfile* player = profiles ? profiles->getActiveProfile() : nullptr;
  yvo::IFilesManager* files = yvo::deviceFilesManager();
  // Level data needs an active profile: its PlayerDifficulty value is passed to the reader, along
  // with the object configurations loaded one step earlier.
  if (!application || !player || !files || !application->getLevelConfigurations()) return;
  readLevelConfigurationFile(*application->getLevelConfigurations(),
                             application->getObjectConfigurations(), *files,
                             player->getInt("PlayerDifficulty"));
}

}  // namespace plimova
