/*
 * Checks GApplication as a whole in a running shell, and the runGame entry point. GApplicationTest
 * starts the game on the standard content and maps its 1024 by 768 design onto other screens. It
 * also probes the order in which the device hands events to its handlers and the reactions to
 * driver, window and frame events. The remaining checks cover sound groups, profile defaults,
 * driver choice, mounted folders, start-up scenes, the log file, the window icon and kept
 * resources. GameMainTest calls runGame from the work folder, in a child process for the
 * closed-output case, and checks the exit code and the log.
 */
#include "game/app/GApplication.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/audio/IAudioDriver.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/GLogoList.h"
#include "game/program/GameMain.h"
#include "platform/FileSystem.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

using testing::ShellTest;

// Writes the handler it watches into a shared trace when an event reaches it.
class Watcher : public yvo::IEventTarget {
 public:
  // The mask takes every event category, so the watcher sees whatever reaches its target.
  Watcher(std::vector<std::string>* trace, std::string name) : trace_(trace), name_(name) {
    setCategoryMask(0xFFFFFFFFu);
  }
  // Returning false leaves the event to later handlers, so watching changes nothing about
  // dispatch.
  bool onEvent(yvo::CEvent*) override {
    trace_->push_back(name_);
    return false;
  }

 private:
  std::vector<std::string>* trace_;
  std::string name_;
};

// A scene that answers the map scene's type id.
class MapStandIn : public yvo::SceneNode {
  YVO_TYPE(SceneNode, 1108)

 public:
  explicit MapStandIn(const yvo::NodeCreationContext& context)
      : SceneNode(context, nullptr, nullptr) {}
};

class GApplicationTest : public ShellTest {
 protected:
  // Standard content holds the assets start() needs; the log is printed if it fails.
  void startStandard() {
    writeStandardContent();
    ASSERT_TRUE(start()) << log_;
  }
  yvo::IVideoDriver* driver() const { return app_->getDevice()->getVideoDriver(); }
  // The cast assumes the shell's driver derives from CNullDriver; updateLayout then reads the new
  // screen size.
  void layoutFor(int32_t width, int32_t height) {
    static_cast<yvo::CNullDriver*>(driver())->onScreenResize(yvo::Dimension2d(width, height));
    app_->updateLayout();
  }
  yvo::CSoundCuePlayer* sounds() const { return app_->getDevice()->getSoundCuePlayer(); }
  // Reads a file through the mounted folders, so the text shows which mount wins; "(none)" when
  // nothing opens it.
  std::string readThroughFiles(const char16_t* path) {
    yvo::IReadableFile* file = app_->getDevice()->getFilesManager()->openReadFile(path);
    if (!file) return "(none)";
    std::string text(static_cast<size_t>(file->getSize()), '\0');
    file->read(&text[0], file->getSize());
    file->release();
    return text;
  }
};

// Expected layout for one screen size: the scales, the offset of the design area and the two bars
// around it.
struct LayoutCase {
  int32_t width, height;
  float scaleX, scaleY, offsetX, offsetY;
  yvo::Rect first, second;
};

TEST_F(GApplicationTest, LayoutStretchesNearTheDesignAspectAndBoxesOtherwise) {
  startStandard();
  // 1280 by 1024 is near the 4:3 design and is stretched: x 1280/1024 = 1.25, y 1024/768. At 1920
  // by 1080 one scale 1080/768 = 1.40625 makes the area 1440 wide, centred at (1920-1440)/2 = 240
  // with bars 0-240 and 1680-1920. 1024 by 1024 keeps scale 1 and centres the 768 rows at 128; at
  // 1024 by 768 the bars have no width.
  const LayoutCase cases[] = {
      {1024, 768, 1.0f, 1.0f, 0.0f, 0.0f, {0, 0, 0, 768}, {1024, 0, 1024, 768}},
      {1280, 1024, 1.25f, 1024.0f / 768.0f, 0.0f, 0.0f, {0, 0, 0, 1024}, {1280, 0, 1280, 1024}},
      {1920, 1080, 1.40625f, 1.40625f, 240.0f, 0.0f, {0, 0, 240, 1080}, {1680, 0, 1920, 1080}},
      {1024, 1024, 1.0f, 1.0f, 0.0f, 128.0f, {0, 0, 1024, 128}, {0, 895, 1024, 1024}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    layoutFor(c.width, c.height);
    EXPECT_FLOAT_EQ(app_->getLayoutScale().x, c.scaleX);
    EXPECT_FLOAT_EQ(app_->getLayoutScale().y, c.scaleY);
    // z stays 1 in every case.
    EXPECT_EQ(app_->getLayoutScale().z, 1.0f);
    EXPECT_EQ(app_->getLayoutOffset().x, c.offsetX);
    EXPECT_EQ(app_->getLayoutOffset().y, c.offsetY);
    EXPECT_EQ(app_->getBar(0), c.first);
    EXPECT_EQ(app_->getBar(1), c.second);
    // The UI scene manager carries the same offset and scale, so the UI is drawn inside the boxed
    // area.
    yvo::SceneManager* ui = app_->getUiSceneManager();
    EXPECT_EQ(ui->getPosition().x, c.offsetX);
    EXPECT_EQ(ui->getPosition().y, c.offsetY);
    EXPECT_FLOAT_EQ(ui->getScale().x, c.scaleX);
    EXPECT_FLOAT_EQ(ui->getScale().y, c.scaleY);
  }
}

TEST_F(GApplicationTest, ScreenToDesignUndoesTheLayout) {
  startStandard();
  layoutFor(1280, 960);
  // At 1280 by 960 the scale is 1.25 on both axes with no offset: 512/1.25 = 409.6 and 384/1.25 =
  // 307.2.
  yvo::Vector3d point = app_->screenToDesign(yvo::Vector3d(512.0f, 384.0f, 0.0f));
  EXPECT_FLOAT_EQ(point.x, 409.6f);
  EXPECT_FLOAT_EQ(point.y, 307.2f);
  EXPECT_EQ(point.z, 0.0f);
  layoutFor(1920, 1080);
  // The inner edge of the left bar at x 240 maps back to design x 0.
  point = app_->screenToDesign(yvo::Vector3d(240.0f, 0.0f, 0.0f));
  EXPECT_EQ(point.x, 0.0f);
  EXPECT_EQ(point.y, 0.0f);
  EXPECT_EQ(point.z, 0.0f);
}

TEST_F(GApplicationTest, AnEmptyScreenKeepsTheLastLayout) {
  startStandard();
  layoutFor(1920, 1080);
  // A zero width, zero height or both must not replace the 1920 by 1080 layout, and screenToDesign
  // keeps using its offset of 240.
  for (const auto& size : {std::pair<int32_t, int32_t>{0, 0}, {0, 768}, {1024, 0}}) {
    layoutFor(size.first, size.second);
    EXPECT_FLOAT_EQ(app_->getLayoutScale().x, 1.40625f);
    EXPECT_EQ(app_->getLayoutOffset().x, 240.0f);
    EXPECT_EQ(app_->getBar(1), yvo::Rect(1680, 0, 1920, 1080));
    const yvo::Vector3d point = app_->screenToDesign(yvo::Vector3d(240.0f, 0.0f, 0.0f));
    EXPECT_EQ(point.x, 0.0f);
  }
}

TEST_F(GApplicationTest, FullscreenTakesTheDesktopSizeAndPillarBoxes) {
  // The desktop size decides the fullscreen screen, so the 1920 by 1080 layout and its 240-pixel
  // bars follow.
  setDesktop(1920, 1080);
  startStandard();
  EXPECT_TRUE(app_->getDeviceParameters().fullscreen);
  EXPECT_TRUE(app_->getDeviceParameters().useDesktopSize);
  EXPECT_EQ(driver()->getScreenSize(), yvo::Dimension2d(1920, 1080));
  EXPECT_EQ(app_->getLayoutOffset().x, 240.0f);
  EXPECT_EQ(app_->getBar(0), yvo::Rect(0, 0, 240, 1080));
}

TEST_F(GApplicationTest, HandlersRunByPriorityAndTheWorldManagerIsNotAHandler) {
  startStandard();
  std::vector<std::string> trace;
  Watcher onApp(&trace, "application"), onContent(&trace, "content"),
      onUiScheduler(&trace, "ui scheduler"), onWorldScheduler(&trace, "world scheduler"),
      onUi(&trace, "ui manager"), onWorld(&trace, "world manager");
  struct Watched {
    yvo::IEventTarget* target;
    Watcher* watcher;
  };
  // Listed in the priority order expected below.
  const Watched watched[] = {{app_, &onApp},
                             {app_->getContentManager(), &onContent},
                             {app_->getUiSceneManager()->getScheduler(), &onUiScheduler},
                             {app_->getWorldSceneManager()->getScheduler(), &onWorldScheduler},
                             {app_->getUiSceneManager(), &onUi},
                             {app_->getWorldSceneManager(), &onWorld}};
  // Every one of them takes the probe, so only the device's handler list decides who sees it.
  std::vector<uint32_t> masks;
  // Masks are saved so they can be restored after the probe; the pre-handlers are removed again in
  // the loop after dispatch.
  for (const Watched& w : watched) {
    masks.push_back(w.target->getCategoryMask());
    w.target->setCategoryMask(0xFFFFFFFFu);
    w.target->addPreHandler(w.watcher);
  }
  yvo::CEventSystemFrameRender probe;
  // Each handler the device reaches runs its pre-handler, which logs its target's name.
  app_->getDevice()->dispatchEvent(1, &probe);
  for (size_t i = 0; i < masks.size(); ++i) {
    watched[i].target->removePreHandler(watched[i].watcher);
    watched[i].target->setCategoryMask(masks[i]);
  }
  std::vector<std::string> order;
  // A target may be reached more than once; only the order of first arrival counts.
  for (const std::string& name : trace) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  }
  // Five names: the world manager's watcher stays silent because the world manager is not
  // registered.
  ASSERT_EQ(order.size(), 5u) << ::testing::PrintToString(order);
  EXPECT_EQ(order[0], "application");
  EXPECT_EQ(order[1], "content");
  // The two schedulers and the UI manager share the last priority.
  std::vector<std::string> last(order.begin() + 2, order.end());
  std::sort(last.begin(), last.end());
  EXPECT_EQ(last, (std::vector<std::string>{"ui manager", "ui scheduler", "world scheduler"}));
  // Each is listed once: a second registration is refused. The world manager is not listed.
  EXPECT_FALSE(app_->getDevice()->registerEventHandler(app_->getUiSceneManager(), 7));
  EXPECT_FALSE(app_->getDevice()->registerEventHandler(app_->getContentManager(), 7));
  // The world manager can be registered, which shows it was not; it is removed again at once so
  // the rest of the run is unchanged.
  EXPECT_TRUE(app_->getDevice()->registerEventHandler(app_->getWorldSceneManager(), 7));
  app_->getDevice()->unregisterEventHandler(app_->getWorldSceneManager());
  // The world scene sits 4000 units back on z, and both managers sort their nodes by depth.
  const yvo::Vector3d& world = app_->getWorldSceneManager()->getPosition();
  EXPECT_EQ(world.x, 0.0f);
  EXPECT_EQ(world.y, 0.0f);
  EXPECT_EQ(world.z, -4000.0f);
  EXPECT_TRUE(app_->getUiSceneManager()->getSortByDepth());
  EXPECT_TRUE(app_->getWorldSceneManager()->getSortByDepth());
}

TEST_F(GApplicationTest, EveryHandlerLeavesTheEventToTheOthers) {
  startStandard();
  yvo::CEventDeviceVideoDriverRelease release;
  yvo::CEventDeviceVideoDriverCreated created(driver());
  yvo::CEventSystemFrameUpdate update(20);
  yvo::CEventSystemFrameRender render;
  yvo::CEventSystemWindowActivate active(true), inactive(false);
  yvo::CEventSystemFlowCloseRequest close;
  yvo::CEventSystemFlowDestroy destroy;
  yvo::CEventInputMouseMove move(1, 2);
  yvo::CEventInputMouseLeftDown leftDown(1, 2);
  yvo::CEventInputMouseLeftUp leftUp(1, 2);
  yvo::CEventInputMouseRightDown rightDown(1, 2);
  yvo::CEventInputMouseRightUp rightUp(1, 2);
  yvo::CEventInputKeyDown keyDown(u'a', 'A', false, false);
  yvo::CEventInputKeyUp keyUp(u'a', 'A', false, false);
  // One event of each kind the application handles, with a 20 ms frame update among them.
  yvo::CEvent* events[] = {&release,  &created,   &update,  &render,  &active,
                           &inactive, &close,     &destroy, &move,    &leftDown,
                           &leftUp,   &rightDown, &rightUp, &keyDown, &keyUp};
  ::testing::internal::CaptureStdout();
  // No event may stop at the application.
  for (yvo::CEvent* event : events) {
    EXPECT_FALSE(app_->onEvent(event)) << event->getTypeId();
  }
  ::testing::internal::GetCapturedStdout();
  // The frame update's 20 ms is kept as the last elapsed time.
  EXPECT_EQ(app_->getLastElapsedMs(), 20u);
}

TEST_F(GApplicationTest, DrawingAndLayoutWithoutADriverDoNothing) {
  startStandard();
  layoutFor(1920, 1080);
  // A driver switch that failed leaves the device without a driver.
  yvo::CDeviceParameters broken = app_->getDeviceParameters();
  broken.driverType = 4;
  ::testing::internal::CaptureStdout();
  // Output of the failed switch is captured so it stays out of the test's output.
  app_->getDevice()->applyCreationParams(broken);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(app_->getDevice()->getVideoDriver(), nullptr);
  yvo::CEventSystemFrameRender render;
  // Rendering without a driver returns false and draws nothing.
  EXPECT_FALSE(app_->onEvent(&render));
  // updateLayout keeps the 1920 by 1080 layout made before the switch.
  app_->updateLayout();
  EXPECT_EQ(app_->getLayoutOffset().x, 240.0f);
  // Frame updates must run without the driver too.
  frames(3);
}

TEST_F(GApplicationTest, ANewDriverGetsTheTextureFlagsAndTheTitle) {
  startStandard();
  EXPECT_FALSE(driver()->getTextureCreationFlag(4));
  EXPECT_TRUE(driver()->getTextureCreationFlag(16));
  // The flags are flipped so the test can see the created event set them back.
  driver()->setTextureCreationFlag(4, true);
  driver()->setTextureCreationFlag(16, false);
  yvo::CEventDeviceVideoDriverCreated created(driver());
  app_->onEvent(&created);
  EXPECT_FALSE(driver()->getTextureCreationFlag(4));
  EXPECT_TRUE(driver()->getTextureCreationFlag(16));
  // The created event also sets the window title.
  EXPECT_EQ(system_.window(device()->getWindow())->title, u"Plimova");
}

TEST_F(GApplicationTest, WindowActivationPausesTheClockAndMutesTheSound) {
  startStandard();
  yvo::CDeviceClock* clock = app_->getDevice()->getDeviceClock();
  yvo::CEventSystemWindowActivate inactive(false), active(true);
  app_->onEvent(&inactive);
  EXPECT_TRUE(clock->isPaused());
  // The volume read through group -1 falls to 0 while the window is inactive and returns to 1 on
  // activation.
  EXPECT_EQ(sounds()->getGroupVolume(-1), 0.0f);
  // A second inactive event in a row changes nothing for the activation that follows.
  app_->onEvent(&inactive);
  app_->onEvent(&active);
  EXPECT_FALSE(clock->isPaused());
  EXPECT_EQ(sounds()->getGroupVolume(-1), 1.0f);
  // With the start-up scene on top, group 3 stays paused after activation; over the map it is
  // resumed, as the next test shows.
  EXPECT_TRUE(sounds()->getGroupSettings(3).paused);
}

TEST_F(GApplicationTest, ActivationOverTheMapLeavesTheEffectsGroupRunning) {
  startStandard();
  // A scene with the map's type id is put on top, so activation finds the map there.
  auto map = yvo::RefPointer<MapStandIn>::adopt(new MapStandIn(yvo::NodeCreationContext()));
  ASSERT_TRUE(app_->getUiSceneManager()->setScene(map.get()));
  ASSERT_EQ(app_->getUiSceneManager()->getTopScene(), map.get());
  yvo::CEventSystemWindowActivate active(true);
  app_->onEvent(&active);
  EXPECT_FALSE(sounds()->getGroupSettings(3).paused);
  EXPECT_EQ(sounds()->getGroupVolume(-1), 1.0f);
}

TEST_F(GApplicationTest, SoundGroupsAreSetUp) {
  startStandard();
  struct Group {
    int32_t group, maxInstances, overflow, fadeIn, fadeOut;
  };
  // Per group: max instances, overflow mode, default fade-in and fade-out; only group 1, the music
  // group, fades in, over 2000.
  const Group groups[] = {
      {0, 4, 1, 0, 1000}, {1, 1, 1, 2000, 1000}, {2, 7, 1, 0, 1000}, {3, 4, 0, 0, 1000}};
  for (const Group& g : groups) {
    SCOPED_TRACE(g.group);
    const yvo::SoundGroupSettings& settings = sounds()->getGroupSettings(g.group);
    EXPECT_EQ(settings.maxInstances, g.maxInstances);
    EXPECT_EQ(settings.overflowMode, g.overflow);
    EXPECT_EQ(settings.defaultFadeInMs, g.fadeIn);
    EXPECT_EQ(settings.defaultFadeOutMs, g.fadeOut);
  }
  ASSERT_NE(app_->getDevice()->getAudioDriver(), nullptr);
  EXPECT_EQ(app_->getDevice()->getAudioDriver()->getStreamingThreshold(), 0x40000u);
}

TEST_F(GApplicationTest, ProfileDefaultsCoverEveryKeyWithItsKind) {
  startStandard();
  yvo::CProfileManager* profiles = app_->getDevice()->getProfileManager();
  enum Kind { Int, Bool, Float };
  struct Key {
    bool common;
    const char* name;
    Kind kind;
    float value;
  };
  // common marks keys of the shared profile; values are compared by kind, so 1 for a Bool means
  // true.
  const Key keys[] = {
      {true, "VSync", Bool, 1},
      {true, "AntiAlias", Int, 0},
      {true, "VideoDriver", Int, 2},
      {false, "MaxUnlockedLevelIndex", Int, 0},
      {false, "LevelIndex", Int, 1},
      {false, "LastCompletedLevelIndex", Int, -1},
      {false, "S1_LevelIndex", Int, -1},
      {false, "S2_LevelIndex", Int, -1},
      {false, "S3_LevelIndex", Int, -1},
      {false, "S4_LevelIndex", Int, -1},
      {false, "SoundOn", Bool, 1},
      {false, "MusicOn", Bool, 1},
      {false, "SoundVolume", Float, 50},
      {false, "MusicVolume", Float, 50},
      {false, "WindowsCursor", Bool, 0},
      {false, "FullScreen", Bool, 1},
      {false, "DragViaClick", Bool, 1},
      {false, "ShowTutorialOn", Bool, 1},
      {false, "PlayerDifficulty", Int, 0},
  };
  // 3 common and 16 player keys match the 19 listed, so the table names every default.
  EXPECT_EQ(profiles->getCommonDefaults()->getCount(), 3u);
  EXPECT_EQ(profiles->getPlayerDefaults()->getCount(), 16u);
  ASSERT_TRUE(profiles->addProfile(u"Ann"));
  yvo::CProfile* ann = profiles->findProfile(u"Ann");
  ASSERT_NE(ann, nullptr);
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    yvo::CProfile* defaults =
        key.common ? profiles->getCommonDefaults() : profiles->getPlayerDefaults();
    // Each key is checked in its defaults bag and in a real profile: the common profile, or the
    // player profile just added.
    for (yvo::CProfile* bag : {defaults, key.common ? profiles->getCommonProfile() : ann}) {
      const yvo::PropertyPointer value = bag->get(key.name);
      ASSERT_TRUE(value);
      const int32_t kinds[] = {yvo::CPropertyDataInt::kTypeId, yvo::CPropertyDataBool::kTypeId,
                               yvo::CPropertyDataFloat::kTypeId};
      // kinds is indexed by the Kind enum, so its order must stay Int, Bool, Float.
      EXPECT_EQ(value->getTypeId(), kinds[key.kind]);
      if (key.kind == Int) {
        EXPECT_EQ(bag->getInt(key.name), static_cast<int32_t>(key.value));
      }
      if (key.kind == Bool) {
        EXPECT_EQ(bag->getBool(key.name), key.value != 0);
      }
      if (key.kind == Float) {
        EXPECT_EQ(bag->getFloat(key.name), key.value);
      }
    }
  }
  // The device settings also hold the publisher and title names.
  yvo::CPropertyBag* settings = app_->getDevice()->getSettings();
  EXPECT_EQ(settings->getStringW("PublisherName"), u"Tessaquin");
  EXPECT_EQ(settings->getStringW("TitleName"), u"Plimova");
  // "TitleCaption" is the dictionary's by now: the logos scene has begun to appear.
}

TEST_F(GApplicationTest, StoredVideoDriverSelectsTheDriverAndStaysAsStored) {
  struct Case {
    int32_t stored, selected;
  };
  // Stored values 1, 2 and 3 are used as they are; the other listed values fall back to 2.
  for (const Case& c :
       {Case{0, 2}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 2}, Case{7, 2}, Case{-1, 2}}) {
    EXPECT_EQ(GApplication::selectVideoDriver(c.stored), c.selected) << c.stored;
  }
  startStandard();
  yvo::CProfile* common = app_->getDevice()->getProfileManager()->getCommonProfile();
  // The value is saved and the game restarted, so the next start reads it back from disk.
  common->setInt("VideoDriver", 7);
  ASSERT_TRUE(common->save());
  stop();
  ASSERT_TRUE(start()) << log_;
  EXPECT_EQ(app_->getDeviceParameters().driverType, 2);
  // The fallback does not overwrite the stored 7.
  EXPECT_EQ(app_->getDevice()->getProfileManager()->getCommonProfile()->getInt("VideoDriver"), 7);
}

TEST_F(GApplicationTest, TheDefaultDriverFallsBackToOpenGLWithOneWarning) {
  startStandard();
  EXPECT_EQ(app_->getDeviceParameters().driverType, 2);
  // The requested type 2 ends as driver type 3 in this run, with the warning checked below.
  EXPECT_EQ(driver()->getDriverType(), 3);
  const std::string warning = "WRN: Could not create DIRECT3D9 Driver. Using OpenGL instead.";
  const size_t first = log_.find(warning);
  ASSERT_NE(first, std::string::npos) << log_;
  // The warning is logged once only, and it is the first warning of the run.
  EXPECT_EQ(log_.find(warning, first + 1), std::string::npos);
  EXPECT_EQ(log_.find("WRN: ", 0), first) << log_;
}

TEST_F(GApplicationTest, AnExtraFolderIsMountedBeforeTheAssets) {
  writeStandardContent();
  writeAsset("probe.txt", "assets");
  writeFile("extra/probe.txt", "extra");
  // The extra folder is mounted ahead of the assets, so its probe.txt wins.
  ASSERT_TRUE(start(u"extra")) << log_;
  EXPECT_EQ(readThroughFiles(u"probe.txt"), "extra");
  const int32_t mounted = app_->getDevice()->getFilesManager()->getMountedCount();
  stop();
  ASSERT_TRUE(start()) << log_;
  EXPECT_EQ(readThroughFiles(u"probe.txt"), "assets");
  // A run without the extra folder mounts one folder fewer.
  EXPECT_EQ(app_->getDevice()->getFilesManager()->getMountedCount(), mounted - 1);
  // There is no archive beside the folder: only the files manager says so.
  EXPECT_TRUE(logHas("ERR: Could not create archive for: " + workFolder() + "/assets.zca")) << log_;
}

TEST_F(GApplicationTest, StartUpWithoutLogosListShowsTheLogosScene) {
  writeStandardContent();
  // Without the logos list, the list stays empty and start-up still shows GLogosScene.
  std::filesystem::remove(workFolder() + "/assets/logos/Logos.xml");
  ASSERT_TRUE(start()) << log_;
  EXPECT_TRUE(app_->getLogoList()->isEmpty());
  EXPECT_TRUE(isTop(u"GLogosScene"));
}

TEST_F(GApplicationTest, StartUpReadsTheLogosListAndRegistersTheStartUpScenes) {
  startStandard();
  // The standard list has two logos; the first has a time of 2000.
  ASSERT_EQ(app_->getLogoList()->getCount(), 2u);
  EXPECT_EQ(app_->getLogoList()->getLogo(0).time, 2000);
  yvo::NodeFactory* factory = yvo::CEngineServices::getInstance()->getNodeFactory();
  for (const char16_t* name : {u"GDebugStatsScene", u"GLogosScene", u"GIntroScene"}) {
    EXPECT_TRUE(factory->isNodeClassRegistered(name));
  }
  EXPECT_EQ(app_->getDevice()->getMinUpdateInterval(), 20u);
  EXPECT_EQ(app_->getDevice()->getMaxUpdateStep(), 1000u);
  // The application is reachable as the instance while it runs, and the instance is cleared on
  // stop.
  EXPECT_EQ(GApplication::getInstance(), app_);
  // Of those probed only table 4 exists; 5 and -1 give null.
  ASSERT_NE(app_->getUpgradeTable(4), nullptr);
  EXPECT_EQ(app_->getUpgradeTable(5), nullptr);
  EXPECT_EQ(app_->getUpgradeTable(-1), nullptr);
  stop();
  EXPECT_EQ(GApplication::getInstance(), nullptr);
}

TEST_F(GApplicationTest, TheLogIsWrittenIntoAFreshUserDataFolder) {
  startStandard();
  const std::string path = userDataFolder() + "/Plimova.log";
  ASSERT_TRUE(std::filesystem::exists(path));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  // The file starts with FF FE, the UTF-16 little-endian byte order mark.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFE);
}

TEST_F(GApplicationTest, WithoutAUserDataFolderNoLogFileIsWritten) {
  // A default hook finds no data folder at all.
  yvo::platform::DataFolderHook nowhere;  // neither $XDG_DATA_HOME nor a home folder
  yvo::platform::setDataFolderHook(nowhere);
  startStandard();
  // Checks both an absolute path under the root and the rig's user data folder.
  EXPECT_FALSE(std::filesystem::exists("/Tessaquin/Plimova/Plimova.log"));
  EXPECT_FALSE(std::filesystem::exists(userDataFolder() + "/Plimova.log"));
}

TEST_F(GApplicationTest, TheWindowTakesItsIconFromTheWorkingFolder) {
  // A 2 x 2 icon with one 32-bit image.
  std::string file("\0\0\1\0\1\0\2\2\0\0\1\0\x20\0", 14);
  const uint32_t imageSize = 40 + 16 + 8;
  file += std::string(reinterpret_cast<const char*>(&imageSize), 4) + std::string("\x16\0\0\0", 4);
  file += std::string("\x28\0\0\0\2\0\0\0\4\0\0\0\1\0\x20\0", 16) + std::string(24, '\0');
  file += std::string(16, '\x7F') + std::string(8, '\0');
  // The icon goes into the working folder, and the window must get it at its 2 by 2 size.
  writeFile("icon.ico", file);
  startStandard();
  const std::string wanted = "setWindowIcon " + std::to_string(device()->getWindow()) + " 2 2";
  EXPECT_NE(std::find(system_.calls().begin(), system_.calls().end(), wanted),
            system_.calls().end());
}

TEST_F(GApplicationTest, WithoutAnIconFileTheWindowKeepsItsOwn) {
  startStandard();
  for (const std::string& call : system_.calls()) {
    // 13 is the length of "setWindowIcon", so no call may begin with it.
    EXPECT_NE(call.compare(0, 13, "setWindowIcon"), 0) << call;
  }
}

TEST_F(GApplicationTest, KeptResourcesStayUntilTheApplicationEnds) {
  startStandard();
  // adopt keeps the reference the new list starts with, so its count starts at 1.
  auto resource = yvo::RefPointer<GLogoList>::adopt(new GLogoList());
  // The null resource is ignored; the count then shows the single reference the application took.
  app_->keepResource(nullptr);
  app_->keepResource(resource.get());
  EXPECT_EQ(resource->getRefCount(), 2);
  stop();
  // stop() drops the kept reference, leaving only the test's own.
  EXPECT_EQ(resource->getRefCount(), 1);
}

class GameMainTest : public ShellTest {
 protected:
  // argv points into the words' own buffers, which live in the by-value vector for the whole call.
  // The current folder is switched to the work folder for runGame and restored after. The captured
  // output is appended to log_.
  int run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    const std::u16string before = yvo::platform::getCurrentFolder();
    yvo::platform::setCurrentFolder(yvo::platform::fromUtf8(workFolder()));
    ::testing::internal::CaptureStdout();
    const int code =
        runGame(static_cast<int>(argv.size()), argv.data(), &testing::createStandInOpenGL);
    log_ += ::testing::internal::GetCapturedStdout();
    yvo::platform::setCurrentFolder(before);
    return code;
  }
};

TEST_F(GameMainTest, WithoutTheLogosSceneTheGameEndsWithCodeOne) {
  writeStandardContent();
  std::filesystem::remove(workFolder() + "/assets/scenes/LogosScene.zscn");
  // With an absolute program path, the program folder is its directory with a trailing slash.
  EXPECT_EQ(run({"/opt/plimova/plimova"}), 1);
  // Removing the logos scene makes initialisation fail; runGame returns 1 and clears the instance.
  EXPECT_TRUE(logHas("ERR: Failed to initialize game")) << log_;
  EXPECT_EQ(GApplication::getProgramFolder(), u"/opt/plimova/");
  EXPECT_EQ(GApplication::getInstance(), nullptr);
}

TEST_F(GameMainTest, AnotherRunningInstanceEndsTheProgramAtOnce) {
  writeStandardContent();
  // The test holds the single-instance lock first, so runGame finds another instance running.
  yvo::platform::SingleInstanceLock other;
  uint64_t running = 0;
  ASSERT_EQ(other.acquire(yvo::platform::singleInstanceLockPath("Plimova Game Instance"), running),
            yvo::platform::SingleInstanceLock::Result::Owner);
  const int before = testing::openGLCreations();
  // The second instance returns 0 before any OpenGL driver is made.
  EXPECT_EQ(run({"plimova"}), 0);
  EXPECT_EQ(testing::openGLCreations(), before);
  other.release();
}

// `plimova | head -c 20`: once the reader has gone every line to the standard output fails,
// and the game goes on to its end with each line in its log file.
TEST_F(GameMainTest, AClosedStandardOutputEndsNothingAndTheLogFileGoesOn) {
  writeStandardContent();
  std::filesystem::remove(workFolder() + "/assets/scenes/LogosScene.zscn");
  // Runs in a child so that redirecting its standard output and its signal disposition leave the
  // test process alone.
  const yvo::testing::ChildEnd end = yvo::testing::runInChild([this] {
    // As a fresh process starts, whatever an earlier run in this one set.
    ::signal(SIGPIPE, SIG_DFL);
    // The read end is closed at once, so every write to the pipe fails; with SIGPIPE at its
    // default, such a write would end the process by signal.
    int ends[2];
    // Exit code 3 marks a failure of this setup, apart from the game's own codes.
    if (::pipe(ends) != 0) ::_exit(3);
    ::close(ends[0]);
    // The pipe's write end becomes file descriptor 1, the standard output.
    if (::dup2(ends[1], 1) < 0) ::_exit(3);
    yvo::platform::setCurrentFolder(yvo::platform::fromUtf8(workFolder()));
    std::string program = "plimova";
    char* argv[] = {&program[0]};
    ::_exit(runGame(1, argv, &testing::createStandInOpenGL));
  });
  // The child must end by exit, not by the signal.
  EXPECT_FALSE(end.signalled) << "signal " << end.signal;
  EXPECT_TRUE(end.exited);
  // 1 is the code for the missing logos scene, so the run reached its own end.
  EXPECT_EQ(end.code, 1);
  std::ifstream in(userDataFolder() + "/Plimova.log", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string narrow;
  // Skips the 2-byte order mark and keeps the low byte of each UTF-16 unit, which is enough for
  // the ASCII message.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) narrow += bytes[i];
  EXPECT_NE(narrow.find("ERR: Failed to initialize game"), std::string::npos) << narrow;
}

}  // namespace
}  // namespace plimova
