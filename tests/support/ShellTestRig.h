// A headless game: the real application and device over the fake window system, a fake clock,
// a null driver standing in for OpenGL, OpenAL on its wave output, and fixture content written
// into a fresh working folder with fresh data folders.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/WString.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CPngImageWriter.h"
#include "game/app/GApplication.h"
#include "game/program/GameClassRegistry.h"
#include "platform/DataFolders.h"
#include "platform/FakeClock.h"
#include "platform/FakeWindowSystem.h"
#include "platform/SingleInstance.h"
#include "platform/TextConversion.h"
#include "tests/support/FakeDriverTexture.h"
#include "tests/support/ImageTestFiles.h"
#include "tests/support/OpenALTestOutput.h"

namespace plimova {
namespace testing {

// The OpenGL stand-in: draws nothing, makes textures without pixels, reports type 3 and
// follows the window's size.
class StandInOpenGLDriver : public yvo::CNullDriver {
 public:
  explicit StandInOpenGLDriver(const yvo::CDeviceParameters& parameters)
      : CNullDriver(parameters, nullptr) {}
  int32_t getDriverType() const override { return 3; }
  // Returns null for a null image; otherwise the caller gets a new fake texture carrying only the
  // image's format and size, so code that sizes textures sees real dimensions while no pixels are
  // kept.
  yvo::IDriverTexture* createTextureFromImage(yvo::CSoftwareImage* image) override {
    if (!image) return nullptr;
    return new yvo::test::FakeDriverTexture(image->getColorFormat(), image->getWidth(),
                                            image->getHeight());
  }
};

inline int32_t& openGLCreations() {
  static int32_t count = 0;
  return count;
}

// Has the creator signature that the fixture's constructor installs with setOpenGLDriverCreator;
// it ignores the files manager and window, bumps the count and hands the caller a new driver.
inline yvo::IVideoDriver* createStandInOpenGL(const yvo::CDeviceParameters& parameters,
                                              yvo::IFilesManager*, yvo::platform::WindowId) {
  ++openGLCreations();
  return new StandInOpenGLDriver(parameters);
}

// Scene files of the fixture content.
inline const char* logosSceneText() {
  // A GLogosScene holding a control named Scene with two sprites: Logo1 with one state, Swap, and
  // Logo2 with Swap0 and Swap.
  return "<SceneNode Type=\"GLogosScene\"><SceneNode Type=\"ControlNode\"><Properties>"
         "<string Name=\"Name\" Value=\"Scene\"/></Properties>"
         "<SceneNode Type=\"SpriteNode\"><Properties><string Name=\"Name\" Value=\"Logo1\"/>"
         "</Properties><States><State Name=\"Swap\"></State></States></SceneNode>"
         "<SceneNode Type=\"SpriteNode\"><Properties><string Name=\"Name\" Value=\"Logo2\"/>"
         "</Properties><States><State Name=\"Swap0\"></State><State Name=\"Swap\"></State>"
         "</States></SceneNode></SceneNode></SceneNode>";
}

// With `withFill` false the Progress control, bounded 400 by 16, is written without its Fill
// child, so a test can load an intro whose progress bar lacks it.
inline std::string introSceneText(bool withFill = true) {
  return std::string(
             "<SceneNode Type=\"GIntroScene\"><SceneNode Type=\"ControlNode\"><Properties>"
             "<string Name=\"Name\" Value=\"Scene\"/></Properties>"
             "<SceneNode Type=\"ControlNode\"><Properties><string Name=\"Name\" "
             "Value=\"Progress\"/><vector3d Name=\"Bounds\" Value=\"400;16;0\"/></Properties>") +
         (withFill ? "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" "
                     "Value=\"Fill\"/></Properties></SceneNode>"
                   : "") +
         "</SceneNode></SceneNode></SceneNode>";
}

// The main menu is one plain SceneNode named MainMenu with no children.
inline const char* mainMenuSceneText() {
  return "<SceneNode Type=\"SceneNode\"><Properties><string Name=\"Name\" Value=\"MainMenu\"/>"
         "</Properties></SceneNode>";
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    // mkdtemp replaces the XXXXXX in the buffer in place, so on success `pattern` names the new
    // folder; on failure `root_` stays empty and the destructor removes nothing.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "plimova-shell-XXXXXX").string();
    root_ = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    // work/assets receives the content, data serves as the data home and run as the
    // single-instance folder.
    std::filesystem::create_directories(root_ + "/work/assets");
    std::filesystem::create_directories(root_ + "/data");
    std::filesystem::create_directories(root_ + "/run");
    // Every data folder the platform looks up (data home, home, machine root) is pointed inside
    // `root_`, so the user data ends under data/Tessaquin/Plimova, as userDataFolder expects.
    yvo::platform::DataFolderHook hook;
    hook.hasXdgDataHome = true;
    hook.xdgDataHome = yvo::platform::fromUtf8(root_ + "/data");
    hook.home = yvo::platform::fromUtf8(root_ + "/home");
    hook.machineRoot = yvo::platform::fromUtf8(root_ + "/machine");
    yvo::platform::setDataFolderHook(hook);
    yvo::platform::setSingleInstanceFolder(root_ + "/run");
    yvo::testing_openal::useWaveOutput();
    // A 1024 by 768 desktop at 32 bits and 60 Hz with 3-pixel dialog frames and a 20-pixel
    // caption; a test may call setDesktop again before start to try another size.
    setDesktop(1024, 768);
    system_.setSystemMetric(yvo::platform::SystemMetric::DialogFrameX, 3);
    system_.setSystemMetric(yvo::platform::SystemMetric::DialogFrameY, 3);
    system_.setSystemMetric(yvo::platform::SystemMetric::CaptionHeight, 20);
    yvo::installWin32DeviceCreator();
    yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createStandInOpenGL);
    // The working folder ends in "/" when handed to the application.
    GApplication::setWorkingFolder(yvo::WString(workFolder().c_str()) + "/");
  }

  ~ShellTest() override {
    // The application is released first, while the hooks still point into `root_`; only then are
    // the hooks cleared and the folder removed.
    stop();
    yvo::CYVODeviceWin32::setOpenGLDriverCreator(nullptr);
    yvo::platform::setSingleInstanceFolder("");
    yvo::platform::clearDataFolderHook();
    // The log file lies in the folder removed below: the next test starts a fresh writer.
    yvo::CLogWriter::destroyInstance();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }

  void setDesktop(int32_t width, int32_t height) {
    system_.setSystemMetric(yvo::platform::SystemMetric::ScreenWidth, width);
    system_.setSystemMetric(yvo::platform::SystemMetric::ScreenHeight, height);
    system_.setCurrentDisplayMode(yvo::platform::DisplayMode{width, height, 32, 60});
  }

  std::string workFolder() const { return root_ + "/work"; }
  std::string userDataFolder() const { return root_ + "/data/Tessaquin/Plimova"; }

  // Missing parent folders are made first; binary mode writes the bytes unchanged, and the
  // temporary stream closes at the end of the statement, so the file is complete before the next
  // line runs.
  void writeFile(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = workFolder() + "/" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void writeAsset(const std::string& relative, const std::string& bytes) {
    writeFile("assets/" + relative, bytes);
  }
  // A one-colour PNG image.
  void writePng(const std::string& relative, uint32_t argb, int32_t size = 8) {
    // The gradient image only provides a size-by-size image; the fill then covers it with the one
    // colour.
    auto image = yvo::testing_images::gradientImage(size, size);
    image->fill(yvo::Color(argb));
    const auto bytes = yvo::testing_images::encoded(yvo::CPngImageWriter(), image.get());
    writeAsset(relative, std::string(bytes.begin(), bytes.end()));
  }

  // Two logos (2000 ms skippable, 1500 ms not), their cards and the three scenes.
  void writeStandardContent() {
    // The first logo may be skipped after its 2000 ms; the second runs its 1500 ms in full.
    writeAsset("logos/Logos.xml",
               "<Logos><Logo Image=\"logos/Card1.png\" Time=\"2000\" Skippable=\"true\"/>"
               "<Logo Image=\"logos/Card2.png\" Time=\"1500\" Skippable=\"false\"/></Logos>");
    writePng("logos/Card1.png", 0xFF2060A0u);
    writePng("logos/Card2.png", 0xFFA06020u);
    writeAsset("scenes/LogosScene.zscn", logosSceneText());
    writeAsset("scenes/IntroScene.zscn", introSceneText());
    writeAsset("scenes/MainMenuScene.zscn", mainMenuSceneText());
  }

  // Makes the application and runs its start-up; the log goes to `log_`.
  bool start(const yvo::WString& extraMountPath = yvo::WString()) {
    // The class tables are set before the application is made, for its init to find them.
    GApplication::setGameClassTables(getStartupGameClasses(), getLoadedGameClasses());
    app_ = new GApplication();
    ::testing::internal::CaptureStdout();
    const bool started = app_->init(extraMountPath);
    log_ += ::testing::internal::GetCapturedStdout();
    return started;
  }

  // Starts the game with the game's classes registered, as the intro's first step leaves them.
  bool startWithGameClasses() {
    if (!start()) return false;
    // The loaded classes go into the engine's node factory, which exists once start succeeded.
    registerGameClasses(*yvo::CEngineServices::getInstance()->getNodeFactory(),
                        getLoadedGameClasses());
    return true;
  }

  // Adds a player and makes it the active one; null when the profiles refuse it.
  yvo::CProfile* addActivePlayer(const char16_t* name = u"Ann") {
    yvo::CProfileManager* profiles = device()->getProfileManager();
    // A new profile is appended, so its index is the count less one; either refusal gives null.
    if (!profiles->addProfile(name)) return nullptr;
    if (!profiles->setActiveProfile(profiles->getProfileCount() - 1)) return nullptr;
    return profiles->getActiveProfile();
  }

  void stop() {
    // Does nothing without an application; clearing `app_` keeps the destructor's own stop from
    // releasing it twice.
    if (!app_) return;
    ::testing::internal::CaptureStdout();
    app_->release();
    app_ = nullptr;
    log_ += ::testing::internal::GetCapturedStdout();
  }

  // Loop passes with the clock moved by `ms` before each.
  void frames(int32_t count, uint32_t ms = 20) {
    ::testing::internal::CaptureStdout();
    for (int32_t i = 0; i < count; ++i) {
      // The clock moves before each pass, so the first pass already sees `ms` elapsed: frames(50)
      // covers 1000 ms of fake time.
      clock_.advanceMs(ms);
      app_->runFrame();
    }
    log_ += ::testing::internal::GetCapturedStdout();
  }

  // Passes until the top scene has the class name, at most `limit` passes of 20 ms.
  bool runUntilTop(const char16_t* className, int32_t limit = 2000) {
    // Checks before every pass, so a scene already on top returns at once; the default limit
    // allows 40 s of fake time, with a last check after the final pass.
    for (int32_t i = 0; i < limit; ++i) {
      if (isTop(className)) return true;
      frames(1);
    }
    return isTop(className);
  }

  bool isTop(const char16_t* className) const {
    // False without an application or with no scene on top.
    yvo::SceneNode* top = app_ ? app_->getUiSceneManager()->getTopScene() : nullptr;
    return top && top->getClassName() == className;
  }

  yvo::CYVODeviceWin32* device() const {
    // Null without an application or when its device is not the Win32 one.
    return dynamic_cast<yvo::CYVODeviceWin32*>(app_ ? app_->getDevice() : nullptr);
  }

  // Searches everything captured since the fixture began, start-up and release included.
  bool logHas(const std::string& text) const { return log_.find(text) != std::string::npos; }

  std::string root_;
  yvo::platform::FakeClock clock_;
  yvo::platform::FakeWindowSystem system_;
  GApplication* app_ = nullptr;
  std::string log_;
};

}  // namespace testing
}  // namespace plimova
