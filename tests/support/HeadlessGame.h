// The game itself started on the built content without a window, a sound card or a display:
// the null drivers, the fake window system and the fake clock, moved only by the frames the
// caller runs. Its main menu is a plain scene from which a caller opens levels, as the map
// would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/COpenALAudioDriver.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "tests/support/HitTestingOpenGL.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace testing {

class HeadlessGame : public ShellTest {
 public:
  HeadlessGame() {
    yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createHitTestingOpenGL);
    // No sound card: the game falls back on its null audio driver, which has no streaming
    // thread whose sleeps would move the fake clock between the frames.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    savedDrivers_ = drivers ? drivers : "";
    setenv("ALSOFT_DRIVERS", "none", 1);
    std::filesystem::copy(YVO_ASSETS_DIR, workFolder() + "/assets",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    writeAsset("scenes/MainMenuScene.zscn", mainMenuSceneText());
  }
  ~HeadlessGame() override {
    stop();
    setenv("ALSOFT_DRIVERS", savedDrivers_.c_str(), 1);
  }
  void TestBody() override {}

  // Starts the game and runs its logos and intro to the menu; false, with the reason in the
  // failure of the calling test, when it does not get there.
  bool open() {
    if (!start()) {
      ADD_FAILURE() << "the game does not start\n" << log_;
      return false;
    }
    if (dynamic_cast<yvo::COpenALAudioDriver*>(device()->getAudioDriver())) {
      ADD_FAILURE() << "the game plays on a sound card, whose thread moves the fake clock: an "
                       "earlier test of this process started OpenAL; run this suite in a process "
                       "of its own, as CTest does";
      return false;
    }
    if (!runUntilTop(u"SceneNode", 3000)) {
      ADD_FAILURE() << "the intro does not end\n" << log_;
      return false;
    }
    return true;
  }

  // From now on one frame in `every` is drawn; the others only gather the scene as a drawn
  // frame does (see HitTestingOpenGL::drawOneFrameIn). A driver made anew draws every frame.
  void drawOneFrameIn(uint32_t every) {
    auto* driver = dynamic_cast<HitTestingOpenGL*>(device()->getVideoDriver());
    if (!driver) return;
    driver->drawOneFrameIn(every, [this] { return app_ ? app_->getUiSceneManager() : nullptr; });
  }

  GApplication& app() { return *app_; }
  // What the game logged from its start to the menu.
  const std::string& startLog() const { return log_; }
  yvo::platform::FakeClock& clock() { return clock_; }
  // Where the player's mouse comes from: its messages are injected into the game's window.
  yvo::platform::FakeWindowSystem& windowSystem() { return system_; }
  using ShellTest::device;
  using ShellTest::writeAsset;

 private:
  std::string savedDrivers_;
};

}  // namespace testing
}  // namespace plimova
