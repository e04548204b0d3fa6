/*
 * Runs the game's application object: it owns the device link, the content manager, a UI and a
 * world scheduler, a UI and a world scene manager, the configuration tables and the achievements.
 * The constructor builds the configuration objects and installs the shell services; init() then
 * opens the log, writes profile defaults, registers the startup classes, creates the display and
 * audio, builds the managers, mounts content and shows the logos scene. Device events arrive
 * through onEvent and the message map. updateLayout fits the UI scene into the window with black
 * bars, and screenToDesign maps points back. The destructor unregisters and drops everything in
 * reverse.
 */
#include "game/app/GApplication.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/audio/IAudioDriver.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/MessageMap.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/AssetArchivePassword.h"
#include "game/app/GAchievements.h"
#include "game/app/GApplicationShellServices.h"
#include "game/app/GLogoList.h"
#include "game/app/GWindowIcon.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "platform/DataFolders.h"

namespace plimova {

namespace {

// Set by the constructor and cleared by the destructor of that same object; getInstance returns
// null before construction and after destruction.
GApplication* gInstance = nullptr;

// Process-wide paths; function-local so they outlive every static that may read them at exit.
yvo::WString& programPath() {
  static yvo::WString* path = new yvo::WString();
  return *path;
}
yvo::WString& programFolder() {
  static yvo::WString* folder = new yvo::WString();
  return *folder;
}
yvo::WString& workingFolder() {
  static yvo::WString* folder = new yvo::WString();
  return *folder;
}
// Both tables stay empty until setGameClassTables runs; init registers the startup table with the
// node factory, so the tables must be set before init.
GameClassTable gStartupClasses = {nullptr, 0};
GameClassTable gLoadedClasses = {nullptr, 0};

// OnWindowActivate compares the top UI scene against this type id.
constexpr int32_t kMapSceneTypeId = 1108;
constexpr uint32_t kStreamingThreshold = 0x40000;
constexpr int32_t kLogThreshold = 1;

// Sound groups: 1 carries the music, 0, 2 and 3 the effects.
struct SoundGroup {
  int32_t group;
  int32_t maxInstances;
  int32_t overflowMode;
  int32_t fadeInMs;
  int32_t fadeOutMs;
};
// The music group allows one instance and fades in over 2000 ms; group 3 refuses new sounds when
// full, while the other groups fade out their oldest sound.
constexpr SoundGroup kSoundGroups[] = {
    {0, 4, yvo::SoundGroupSettings::kOverflowFadeOutOldest, 0, 1000},
    {1, 1, yvo::SoundGroupSettings::kOverflowFadeOutOldest, 2000, 1000},
    {2, 7, yvo::SoundGroupSettings::kOverflowFadeOutOldest, 0, 1000},
    {3, 4, yvo::SoundGroupSettings::kOverflowRefuse, 0, 1000},
};

// init calls this before loadAll, so the defaults are in place when the stored profiles are read.
void writeProfileDefaults(yvo::CProfileManager& profiles) {
  if (yvo::CProfile* common = profiles.getCommonDefaults()) {
    common->addBool("VSync", true);
    common->addInt("AntiAlias", 0);
    common->addInt("VideoDriver", 2);
  }
  yvo::CProfile* player = profiles.getPlayerDefaults();
  if (!player) return;
  player->addInt("MaxUnlockedLevelIndex", 0);
  player->addInt("LevelIndex", 1);
  player->addInt("LastCompletedLevelIndex", -1);
  player->addInt("S1_LevelIndex", -1);
  player->addInt("S2_LevelIndex", -1);
  player->addInt("S3_LevelIndex", -1);
  player->addInt("S4_LevelIndex", -1);
  player->addBool("SoundOn", true);
  player->addBool("MusicOn", true);
  player->addFloat("SoundVolume", 50.0f);
  player->addFloat("MusicVolume", 50.0f);
  player->addBool("WindowsCursor", false);
  player->addBool("FullScreen", true);
  player->addBool("DragViaClick", true);
  player->addBool("ShowTutorialOn", true);
  player->addInt("PlayerDifficulty", 0);
}

// The log goes into the user data folder, made first so a fresh machine logs too; without
// such a folder nothing is written to disk.
void openLog() {
  yvo::CLogWriter* log = yvo::CLogWriter::getInstance();
  std::u16string folder;
  if (yvo::platform::getUserDataFolder(u"Tessaquin", u"Plimova", folder)) {
    yvo::WString path(folder.c_str());
    path.append(u"/Plimova.log");
    log->open(path);
  }
  // The level is set whether or not a log file was opened.
  log->setLevel(kLogThreshold);
}

// Unregisters only when both the device and the handler exist, then drops the reference in every
// case.
template <typename T>
void releaseHandler(yvo::CYVODevice* device, yvo::RefPointer<T>& handler) {
  if (device && handler) device->unregisterEventHandler(handler.get());
  handler = nullptr;
}

}  // namespace

// Only 1, 2 and 3 pass through; anything else, such as 0 or 4, becomes 2.
int32_t GApplication::selectVideoDriver(int32_t stored) {
  return stored >= 1 && stored <= 3 ? stored : 2;
}

GApplication::GApplication()
    : logoList_(yvo::RefPointer<GLogoList>::adopt(new GLogoList())),
      levelConfigurations_(yvo::RefPointer<LevelsConfiguration>::adopt(new LevelsConfiguration())),
      objectConfigurations_(
          yvo::RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations())) {
  // The application listens to device, system, keyboard and mouse events.
  setCategoryMask(yvo::kEventCategoryDevice | yvo::kEventCategorySystem |
                  yvo::kEventCategoryKeyboard | yvo::kEventCategoryMouse);
  for (auto& table : upgradeTables_) {
    table = yvo::RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
  }
  achievements_ = yvo::RefPointer<GAchievements>::adopt(new GAchievements());
  gInstance = this;
  // The shell services hold a reference to this application; the destructor uninstalls them before
  // deleting them.
  shellServices_ = new GApplicationShellServices(*this);
  GShellServices::install(shellServices_);
}

// Teardown runs in reverse of init: the shell services go first, then this object's own
// registration, the kept resources and each registered handler, and only then is the device
// released.
GApplication::~GApplication() {
  GShellServices::install(nullptr);
  delete shellServices_;
  shellServices_ = nullptr;
  yvo::CYVODevice* device = device_;
  if (device) device->unregisterEventHandler(this);
  keptResources_.clear();
  releaseHandler(device, uiScheduler_);
  releaseHandler(device, worldScheduler_);
  releaseHandler(device, uiSceneManager_);
  // The world scene manager is never registered with the device in init, so only its reference is
  // dropped.
  worldSceneManager_ = nullptr;
  releaseHandler(device, contentManager_);
  achievements_ = nullptr;
  device_ = nullptr;
  if (device) device->release();
  logoList_ = nullptr;
  levelConfigurations_ = nullptr;
  objectConfigurations_ = nullptr;
  for (auto& table : upgradeTables_) table = nullptr;
  // Checked so that destroying an object that is no longer the current instance leaves the pointer
  // alone.
  if (gInstance == this) gInstance = nullptr;
}

GApplication* GApplication::getInstance() {
  return gInstance;
}

const yvo::WString& GApplication::getProgramPath() {
  return programPath();
}

const yvo::WString& GApplication::getProgramFolder() {
  return programFolder();
}

const yvo::WString& GApplication::getWorkingFolder() {
  return workingFolder();
}

void GApplication::setProgramPath(const yvo::WString& path) {
  programPath() = path;
  // Splits at the last slash of either kind and keeps it: "a/b\game.exe" gives the folder "a/b\";
  // a path with no slash gives an empty folder.
  const int32_t slash = path.findLastOf(u"/\\", 2);
  programFolder() = slash >= 0 ? path.subString(0, slash + 1) : yvo::WString();
}

void GApplication::setWorkingFolder(const yvo::WString& folder) {
  workingFolder() = folder;
}

void GApplication::setGameClassTables(const GameClassTable& startup, const GameClassTable& loaded) {
  gStartupClasses = startup;
  gLoadedClasses = loaded;
}

const GameClassTable& GApplication::getLoadedClassTable() {
  return gLoadedClasses;
}

// Out-of-range indices give null rather than reading outside the array.
UpgradesConfiguration* GApplication::getUpgradeTable(int32_t index) const {
  if (index < 0 || index >= kUpgradeTableCount) return nullptr;
  return upgradeTables_[index].get();
}

// A null resource is ignored; a retained one lives until the destructor clears the list.
void GApplication::keepResource(yvo::RefCounted* resource) {
  if (resource) keptResources_.append(yvo::RefPointer<yvo::RefCounted>::retain(resource));
}

// Each step depends on the ones before it; the first failure returns false and leaves whatever was
// already built to the destructor.
bool GApplication::init(const yvo::WString& extraMountPath) {
  openLog();

  yvo::CYVODevice* device = yvo::getDevice();
  if (!device) return false;
  device_ = device;
  // Seeds the shared random generator from the device's real time, so runs differ.
  yvo::CEngineServices::getInstance()->getRandom()->seed(device->getDeviceClock()->getRealTime());
  device->setMinUpdateInterval(20);
  device->setMaxUpdateStep(1000);

  yvo::CPropertyBag* settings = device->getSettings();
  settings->setStringW("PublisherName", u"Tessaquin");
  settings->setStringW("TitleName", u"Plimova");
  settings->setStringW("TitleCaption", u"Plimova");

  yvo::CProfileManager* profiles = device->getProfileManager();
  if (profiles) {
    writeProfileDefaults(*profiles);
    profiles->loadAll();
  }

  if (yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory()) {
    registerGameClasses(*factory, gStartupClasses);
  }

  device->registerEventHandler(this, 0);

  yvo::CProfile* common = profiles ? profiles->getCommonProfile() : nullptr;
  yvo::CProfile* player = profiles ? profiles->getActiveProfile() : nullptr;
  // With no active player, the player defaults supply the FullScreen value.
  if (!player && profiles) player = profiles->getPlayerDefaults();
  // The driver type comes from the common profile through selectVideoDriver; with no common
  // profile it is 2.
  deviceParameters_.driverType = selectVideoDriver(common ? common->getInt("VideoDriver") : 2);
  deviceParameters_.audioDriverType = 1;
  deviceParameters_.audioThreaded = true;
  deviceParameters_.fullscreen = player ? player->getBool("FullScreen") : true;
  deviceParameters_.width = 1024;
  deviceParameters_.height = 768;
  deviceParameters_.bits = 32;
  deviceParameters_.zBufferBits = 0;
  deviceParameters_.stencilBuffer = false;
  deviceParameters_.vsync = false;
  deviceParameters_.antiAlias = 0;
  deviceParameters_.highPrecisionFpu = false;
  deviceParameters_.useDesktopSize = true;
  if (!device->applyCreationParams(deviceParameters_)) return false;
  applyWindowIcon();

  // Tries audio driver 1, threaded, first, then driver 0 without threading; init fails only when
  // both fail.
  if (!device->recreateAudioDriver(1, true) && !device->recreateAudioDriver(0, false)) {
    return false;
  }

  contentManager_ = yvo::RefPointer<yvo::CContentManager>::adopt(device->createContentManager());
  device->registerEventHandler(contentManager_.get(), 1);

  uiScheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(device->createScheduler());
  device->registerEventHandler(uiScheduler_.get(), 2);
  worldScheduler_ = yvo::RefPointer<yvo::CScheduler>::adopt(device->createScheduler());
  device->registerEventHandler(worldScheduler_.get(), 2);

  // The UI scene manager draws in OnRender and receives events; it sorts by depth and runs on the
  // UI scheduler.
  uiSceneManager_ = yvo::RefPointer<yvo::SceneManager>::adopt(device->createSceneManager());
  uiSceneManager_->setSortByDepth(true);
  uiSceneManager_->setScheduler(uiScheduler_.get());
  device->registerEventHandler(uiSceneManager_.get(), 2);

  // The world scene manager has its own scheduler, sits at z -4000 and is not registered as an
  // event handler.
  worldSceneManager_ = yvo::RefPointer<yvo::SceneManager>::adopt(device->createSceneManager());
  worldSceneManager_->setSortByDepth(true);
  worldSceneManager_->setScheduler(worldScheduler_.get());
  worldSceneManager_->setPosition(yvo::Vector3d(0.0f, 0.0f, -4000.0f));

  // Mounting comes after the content manager is created and before anything is loaded from it.
  mountContent(extraMountPath);

  if (yvo::IAudioDriver* audio = device->getAudioDriver()) {
    audio->setStreamingThreshold(kStreamingThreshold);
  }
  setUpSoundGroups();

  applySoundSettings();
  applyDisplaySettings();

  loadLogoList();

  // The logos scene must load as scene node content and be a SceneNode; otherwise init fails.
  auto scene = yvo::RefPointer<yvo::IContent>::adopt(
      contentManager_->load(yvo::kContentTypeSceneNode, u"scenes/LogosScene.zscn", false));
  yvo::BaseNode* root = scene && scene->getTypeCode() == yvo::kContentTypeSceneNode
                            ? static_cast<yvo::BaseNode*>(scene.get())
                            : nullptr;
  if (!root || !root->isKindOf(yvo::SceneNode::kTypeId)) return false;
  uiSceneManager_->setScene(static_cast<yvo::SceneNode*>(root));
  // The local reference is dropped once the scene has been handed to the scene manager.
  scene = nullptr;

  // Lays out now, as the video driver already exists; OnVideoDriverCreated lays out again after
  // any driver change.
  updateLayout();
  return true;
}

void GApplication::mountContent(const yvo::WString& extraMountPath) {
  yvo::IFilesManager* files = device_->getFilesManager();
  if (!files) return;
  const yvo::WString& folder = workingFolder();
  // The extra archive is mounted only when a path is given, and always before the loose "assets"
  // folder and the password-protected archive.
  if (extraMountPath.size() > 0) files->mountArchive(folder + extraMountPath, nullptr);
  files->mountArchive(folder + "assets", nullptr);
  files->mountArchive(folder + "assets.zca", kAssetArchivePassword);
}

void GApplication::applyWindowIcon() {
  // Only a Win32 device gets the icon, and only when "icon.ico" in the working folder can be read.
  auto* windowed = dynamic_cast<yvo::CYVODeviceWin32*>(device_);
  GWindowIcon icon;
  if (windowed && icon.readFile(workingFolder() + "icon.ico")) icon.applyTo(windowed->getWindow());
}

void GApplication::setUpSoundGroups() {
  yvo::CSoundCuePlayer* player = device_->getSoundCuePlayer();
  if (!player) return;
  for (const SoundGroup& entry : kSoundGroups) {
    yvo::SoundGroupSettings& group = player->getGroupSettings(entry.group);
    group.maxInstances = entry.maxInstances;
    group.overflowMode = entry.overflowMode;
    group.defaultFadeInMs = entry.fadeInMs;
    group.defaultFadeOutMs = entry.fadeOutMs;
  }
}

void GApplication::loadLogoList() {
  yvo::IFilesManager* files = device_->getFilesManager();
  yvo::IXmlStreamReader* reader = files ? files->openXmlReaderAt(u"logos/Logos.xml") : nullptr;
  // Without a files manager or the logos file, the logo list stays as the constructor built it.
  if (!reader) return;
  logoList_->load(*reader);
  reader->release();
}

bool GApplication::runFrame() {
  yvo::CYVODevice* device = device_;
  // False when there is no device or when pumpAndStep reports that the loop should stop.
  return device && device->pumpAndStep();
}

const yvo::MessageMap& GApplication::getMessageMap() {
  using Self = GApplication;
  // Built once on the first call on top of the base map; every handler in it returns false, so no
  // event is consumed here.
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(Self, yvo::CEventDeviceVideoDriverCreated, OnVideoDriverCreated),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventSystemFrameUpdate, OnFrameUpdate),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventSystemFrameRender, OnRender),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventSystemWindowActivate, OnWindowActivate),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventSystemFlowCloseRequest, OnCloseRequest),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventInputKeyDown, OnKeyDown),
          YVO_MESSAGE_ENTRY(Self, yvo::CEventInputKeyUp, OnKeyUp),
      });
  return *map;
}

bool GApplication::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GApplication::OnVideoDriverCreated(yvo::CEventDeviceVideoDriverCreated* event) {
  if (yvo::IVideoDriver* driver = event->videoDriver) {
    driver->setTextureCreationFlag(4, false);
    driver->setTextureCreationFlag(16, true);
    // Only debug mode takes screenshots: copying every frame for them costs the game.
    driver->setKeepPresentedFrame(isDebugMode());
  }
  // A new driver may bring a new screen size, so the title is set again and the layout recomputed.
  if (yvo::CYVODevice* device = device_) {
    device->setTitleText(device->getSettings()->getStringW("TitleName"));
  }
  updateLayout();
  return false;
}

bool GApplication::OnFrameUpdate(yvo::CEventSystemFrameUpdate* event) {
  // Kept for later use and passed on to the music fade.
  lastElapsedMs_ = event->elapsed;
  updateMusicFade(event->elapsed);
  return false;
}

bool GApplication::OnRender(yvo::CEventSystemFrameRender*) {
  yvo::CYVODevice* device = device_;
  // A failed driver switch leaves the device without a driver: nothing to draw with.
  yvo::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  if (!driver) return false;
  // When beginScene fails the frame is skipped entirely.
  if (!driver->beginScene(true, true, yvo::Color(0x00000000u))) return false;
  if (uiSceneManager_) uiSceneManager_->draw(driver);
  // The batched quads are flushed before the bars are drawn so the bars cover the scene's edges.
  if (yvo::CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
  driver->drawRectangle(yvo::Color(0xFF000000u), bars_[0], nullptr);
  driver->drawRectangle(yvo::Color(0xFF000000u), bars_[1], nullptr);
  driver->endScene();
  return false;
}

bool GApplication::OnWindowActivate(yvo::CEventSystemWindowActivate* event) {
  yvo::CYVODevice* device = device_;
  if (!device) return false;
  yvo::CDeviceClock* clock = device->getDeviceClock();
  yvo::CSoundCuePlayer* sounds = device->getSoundCuePlayer();
  // On activation the clock resumes and every group (-1) returns to full volume; group 3 is paused
  // unless the top UI scene is the map scene. On deactivation the clock pauses and every group
  // goes silent.
  if (event->isActive) {
    if (clock && clock->isPaused()) clock->resume();
    if (sounds) {
      sounds->setGroupVolume(1.0f, -1);
      yvo::SceneNode* top = uiSceneManager_ ? uiSceneManager_->getTopScene() : nullptr;
      if (!top || !top->isKindOf(kMapSceneTypeId)) sounds->pauseGroup(true, 3);
    }
  } else {
    if (clock && !clock->isPaused()) clock->pause();
    if (sounds) sounds->setGroupVolume(0.0f, -1);
  }
  return false;
}

// Not consumed, so the close request goes on to other handlers.
bool GApplication::OnCloseRequest(yvo::CEventSystemFlowCloseRequest*) {
  return false;
}

// Picks one of three fits. Within 10% of the design aspect the scene is stretched. When the window
// is relatively taller, it is fitted by width with bars above and below. Otherwise it is fitted by
// height with bars left and right.
void GApplication::updateLayout() {
  if (!uiSceneManager_) return;
  yvo::CYVODevice* device = device_;
  yvo::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  if (!driver) return;
  const yvo::Dimension2d size = driver->getScreenSize();
  // A minimised or not yet sized window has no area to scale into: keep the last layout.
  if (size.width <= 0 || size.height <= 0) return;
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  const float designAspect = kDesignWidth / kDesignHeight;
  const float aspect = w / h;
  // The fitted sides are taken from the exact quotient of the window side and the float
  // aspect (1024 / 1.3333334 gives 767, not the 768 a float quotient rounds to), so the bars
  // come out as the game has always drawn them.
  const int32_t fitW = static_cast<int32_t>(static_cast<double>(h) * designAspect);
  const int32_t fitH = static_cast<int32_t>(static_cast<double>(w) / designAspect);
  const float difference = (aspect - designAspect) / designAspect;
  yvo::Vector3d scale;
  yvo::Vector3d offset;
  // Stretch case: x and y scale separately and both bars are zero-width rectangles at the left and
  // right edges.
  if ((difference < 0.0f ? -difference : difference) < 0.1f) {
    scale = yvo::Vector3d(w / kDesignWidth, h / kDesignHeight, 1.0f);
    offset = yvo::Vector3d(0.0f, 0.0f, 0.0f);
    bars_[0] = yvo::Rect(0, 0, 0, size.height);
    bars_[1] = yvo::Rect(size.width, 0, size.width, size.height);
  } else if (fitW > size.width) {
    const int32_t barH = (size.height - fitH) / 2;
    scale = yvo::Vector3d(w / kDesignWidth, w / kDesignWidth, 1.0f);
    offset = yvo::Vector3d(0.0f, static_cast<float>(barH), 0.0f);
    bars_[0] = yvo::Rect(0, 0, size.width, barH);
    bars_[1] = yvo::Rect(0, fitH + barH, size.width, size.height);
  } else {
    const int32_t barW = (size.width - fitW) / 2;
    scale = yvo::Vector3d(h / kDesignHeight, h / kDesignHeight, 1.0f);
    offset = yvo::Vector3d(static_cast<float>(barW), 0.0f, 0.0f);
    bars_[0] = yvo::Rect(0, 0, barW, size.height);
    bars_[1] = yvo::Rect(fitW + barW, 0, size.width, size.height);
  }
  uiSceneManager_->setPosition(offset);
  uiSceneManager_->setScale(scale);
  uiSceneManager_->markTransformDirty();
  // Kept so screenToDesign can undo exactly this transform.
  layoutScale_ = scale;
  layoutOffset_ = offset;
}

// Inverts the layout by subtracting the offset and dividing by the scale: with a 160 pixel left
// bar, screen x 160 maps to design x 0.
yvo::Vector3d GApplication::screenToDesign(const yvo::Vector3d& point) const {
  // Before the first layout there is no scale to divide by.
  if (layoutScale_.x == 0.0f || layoutScale_.y == 0.0f) return point;
  // A zero z scale would divide by zero, so z is then passed through unchanged.
  const float z = layoutScale_.z == 0.0f ? point.z : (point.z - layoutOffset_.z) / layoutScale_.z;
  return yvo::Vector3d((point.x - layoutOffset_.x) / layoutScale_.x,
                       (point.y - layoutOffset_.y) / layoutScale_.y, z);
}

GAchievements* applicationAchievements() {
  GApplication* application = GApplication::getInstance();
  // Null when no application object exists.
  return application ? application->getAchievements() : nullptr;
}

}  // namespace plimova
