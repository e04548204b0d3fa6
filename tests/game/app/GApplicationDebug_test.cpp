/*
 * Drives GApplication's debug mode through the shell rig by sending key events. Typing the access
 * code turns the mode on. D, F, Control+Shift+S and Control+Shift+M then switch the video driver,
 * toggle fullscreen, save numbered screenshots and reload the sound pack. An OpenGL driver creator
 * is installed whose screenshot is a one-colour image, and which counts each driver it builds, so
 * tests can see when the device makes a driver again. Debug mode is static, so every test resets
 * it when it is built and when it is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/CSoundCue.h"
#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODeviceWin32.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/video/CSoftwareImage.h"
#include "game/app/GApplication.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace {

// The Windows virtual key code of the right arrow.
constexpr int32_t kArrowRight = 0x27;

// The OpenGL stand-in whose screenshot is a one-colour image of the screen's size.
class ScreenshotDriver : public testing::StandInOpenGLDriver {
 public:
  using StandInOpenGLDriver::StandInOpenGLDriver;
  yvo::CSoftwareImage* takeScreenshot() override {
    const yvo::Dimension2d size = getScreenSize();
    auto* image =
        new yvo::CSoftwareImage(yvo::NodeCreationContext(), yvo::A8R8G8B8, size.width, size.height);
    image->fill(yvo::Color(0xFF3080C0u));
    return image;
  }
};

// Matches the creator signature the Win32 device calls and counts each creation before building
// the driver.
yvo::IVideoDriver* createScreenshotDriver(const yvo::CDeviceParameters& parameters,
                                          yvo::IFilesManager*, yvo::platform::WindowId) {
  ++testing::openGLCreations();
  return new ScreenshotDriver(parameters);
}

class GApplicationDebugTest : public testing::ShellTest {
 protected:
  GApplicationDebugTest() {
    GApplication::resetDebugModeForTests();
    yvo::CYVODeviceWin32::setOpenGLDriverCreator(&createScreenshotDriver);
    // Writes a one-node logos scene asset before each test.
    writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>");
  }
  ~GApplicationDebugTest() override { GApplication::resetDebugModeForTests(); }

  // Key-ups of the characters; a zero character stands for an arrow key.
  void type(const std::u16string& text) {
    for (char16_t c : text) {
      // Letter keys carry upper-case codes, so 'w' (0x77) is sent with key 0x57. Other characters
      // are sent as their own code.
      int32_t key = c >= u'a' && c <= u'z' ? c - 32 : c;
      if (c == 0) key = kArrowRight;
      yvo::CEventInputKeyUp event(c, key, false, false);
      // Key-up events are never reported as handled.
      EXPECT_FALSE(app_->onEvent(&event));
    }
  }
  void press(int32_t virtualKey, bool shift = false, bool control = false) {
    yvo::CEventInputKeyDown event(0, virtualKey, shift, control);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(app_->onEvent(&event));
    log_ += ::testing::internal::GetCapturedStdout();
  }
  void unlock() {
    type(u"wolfdawn");
    // An ASSERT inside a helper leaves only the helper, so the calling test goes on after a
    // failure.
    ASSERT_TRUE(GApplication::isDebugMode());
  }

  bool screenshot(int32_t n) const {
    return std::filesystem::exists(userDataFolder() + "/screenshot" + std::to_string(n) + ".jpg");
  }
};

TEST_F(GApplicationDebugTest, TheAccessCodeSwitchesDebugModeOn) {
  struct Case {
    const char* what;
    std::u16string typed;
    bool on;
  };
  // Only the last eight typed bytes count: "wolfwolfdawn" ends in the code and turns the mode on,
  // while the arrow's zero byte breaks "wolfdaw\0n".
  const Case cases[] = {
      {"the code", u"wolfdawn", true},
      {"in upper case", u"WOLFDAWN", true},
      {"mixed case", u"WoLfDaWn", true},
      {"after other characters", u"qx7wolfdawn", true},
      {"after a part of itself", u"wolfwolfdawn", true},
      {"broken by an arrow key", std::u16string(u"wolfdaw") + u'\0' + u"n", false},
      {"a letter short", u"wolfdaw", false},
      {"a letter changed", u"wolfdown", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case restarts from a reset state, since the mode, once on, stays on.
    GApplication::resetDebugModeForTests();
    ASSERT_TRUE(start());
    EXPECT_FALSE(GApplication::isDebugMode());
    type(c.typed);
    EXPECT_EQ(GApplication::isDebugMode(), c.on);
    stop();
  }
}

TEST_F(GApplicationDebugTest, TypedTextKeepsTheLastEightBytes) {
  ASSERT_TRUE(start());
  type(u"abcdefghij");
  // Ten letters are typed and the first two drop out.
  EXPECT_EQ(std::string(app_->getTypedCode().c_str()), "cdefghij");
  // A key without a character adds a zero byte; a character keeps its low byte only.
  type(std::u16string(1, u'\0') + u"\u0177");
  EXPECT_EQ(app_->getTypedCode().size(), 8u);
  EXPECT_EQ(app_->getTypedCode()[6], '\0');
  EXPECT_EQ(app_->getTypedCode()[7], 'w');
  type(u"olfdawn");
  EXPECT_TRUE(GApplication::isDebugMode());
  // A match empties the typed buffer.
  EXPECT_TRUE(app_->getTypedCode().empty());
  // Once on, it stays on whatever is typed next.
  type(u"zzzzzzzzzz");
  EXPECT_TRUE(GApplication::isDebugMode());
}

TEST_F(GApplicationDebugTest, DeveloperKeysDoNothingBeforeTheCode) {
  ASSERT_TRUE(start());
  const yvo::CDeviceParameters before = app_->getDeviceParameters();
  const int32_t creations = testing::openGLCreations();
  // Before the code, none of these keys changes the driver type or fullscreen, builds a driver or
  // writes a screenshot.
  press('D');
  press('F');
  press('S', true, true);
  press('M', true, true);
  EXPECT_EQ(app_->getDeviceParameters().driverType, before.driverType);
  EXPECT_EQ(app_->getDeviceParameters().fullscreen, before.fullscreen);
  EXPECT_EQ(testing::openGLCreations(), creations);
  EXPECT_FALSE(screenshot(0));
}

// Screenshots are taken in debug mode alone: only then does the driver keep each presented frame
// for them, also in a driver made after the code was typed.
TEST_F(GApplicationDebugTest, TheDriverKeepsPresentedFramesInDebugModeOnly) {
  ASSERT_TRUE(start());
  ASSERT_NE(device()->getVideoDriver(), nullptr);
  // The frame is kept only once the last letter of the code arrives.
  EXPECT_FALSE(device()->getVideoDriver()->getKeepPresentedFrame());
  type(u"wolfdaw");
  EXPECT_FALSE(device()->getVideoDriver()->getKeepPresentedFrame());
  type(u"n");
  EXPECT_TRUE(device()->getVideoDriver()->getKeepPresentedFrame());
  press('D');
  ASSERT_NE(device()->getVideoDriver(), nullptr);
  EXPECT_TRUE(device()->getVideoDriver()->getKeepPresentedFrame());
  stop();

  // After a reset and restart, the new driver no longer keeps frames.
  GApplication::resetDebugModeForTests();
  ASSERT_TRUE(start());
  EXPECT_FALSE(device()->getVideoDriver()->getKeepPresentedFrame());
}

TEST_F(GApplicationDebugTest, DCyclesTheVideoDriverWithoutTouchingTheStoredChoice) {
  ASSERT_TRUE(start());
  unlock();
  yvo::CProfile* common = device()->getProfileManager()->getCommonProfile();
  const int32_t stored = common->getInt("VideoDriver");
  struct Step {
    int32_t from, to;
  };
  // Traced cycle: 0→1, 1→2, 2→3, 3→1, and an out-of-range 7 also goes to 1, so the cycle never
  // returns to 0.
  for (const Step& step : {Step{0, 1}, Step{1, 2}, Step{2, 3}, Step{3, 1}, Step{7, 1}}) {
    SCOPED_TRACE(step.from);
    // Sets the type through the writable parameters the application holds.
    app_->getDeviceParameters().driverType = step.from;
    const int32_t creations = testing::openGLCreations();
    press('D', true, true);
    EXPECT_EQ(app_->getDeviceParameters().driverType, step.to);
    EXPECT_EQ(device()->getParameters().driverType, step.to);
    // The device was asked again: without the Direct3D runtimes it falls back to OpenGL.
    EXPECT_EQ(testing::openGLCreations(), creations + 1);
    EXPECT_NE(device()->getVideoDriver(), nullptr);
  }
  // Cycling must leave the stored VideoDriver value in the common profile as it was.
  EXPECT_EQ(common->getInt("VideoDriver"), stored);
}

TEST_F(GApplicationDebugTest, FTogglesFullscreenWithoutTouchingThePlayersChoice) {
  ASSERT_TRUE(start());
  yvo::CProfileManager* profiles = device()->getProfileManager();
  ASSERT_TRUE(profiles->addProfile(u"Ann"));
  ASSERT_TRUE(profiles->setActiveProfile(0));
  unlock();
  ASSERT_TRUE(app_->getDeviceParameters().fullscreen);
  press('F');
  EXPECT_FALSE(app_->getDeviceParameters().fullscreen);
  EXPECT_FALSE(device()->getParameters().fullscreen);
  // Leaving fullscreen puts the window at 1024 by 768.
  EXPECT_EQ(device()->getParameters().width, 1024);
  EXPECT_EQ(device()->getParameters().height, 768);

  app_->getDeviceParameters().bits = 16;
  // Control+F returns to fullscreen at 32 bits even after bits was set to 16. The player's stored
  // FullScreen stays true.
  press('F', false, true);
  EXPECT_TRUE(app_->getDeviceParameters().fullscreen);
  EXPECT_EQ(app_->getDeviceParameters().bits, 32);
  EXPECT_TRUE(device()->getParameters().fullscreen);
  EXPECT_TRUE(profiles->getActiveProfile()->getBool("FullScreen"));
}

TEST_F(GApplicationDebugTest, ScreenshotsTakeTheLowestFreeNumber) {
  ASSERT_TRUE(start());
  unlock();
  ASSERT_TRUE(std::filesystem::is_directory(userDataFolder()));
  // Numbers 0 and 2 are taken, so the two shots must become 1 and 3.
  std::ofstream(userDataFolder() + "/screenshot0.jpg") << "taken before";
  std::ofstream(userDataFolder() + "/screenshot2.jpg") << "taken before";

  // Shift or Control alone takes no screenshot; both are needed.
  press('S', true);         // Shift alone
  press('S', false, true);  // Control alone
  EXPECT_FALSE(screenshot(1));

  press('S', true, true);
  ASSERT_TRUE(screenshot(1)) << log_;
  press('S', true, true);
  EXPECT_TRUE(screenshot(3));
  EXPECT_FALSE(screenshot(4));

  // What was written is a JPEG of the screen.
  std::ifstream in(userDataFolder() + "/screenshot1.jpg", std::ios::binary);
  unsigned char mark[3] = {};
  in.read(reinterpret_cast<char*>(mark), 3);
  // A JPEG starts with FF D8 followed by FF, the next marker.
  EXPECT_EQ(mark[0], 0xFF);
  EXPECT_EQ(mark[1], 0xD8);
  EXPECT_EQ(mark[2], 0xFF);
}

// Without a user data folder the screenshot's name would lie at the top of the disk.
TEST_F(GApplicationDebugTest, NoScreenshotWithoutAUserDataFolder) {
  // Installs a hook that reports no user data folder.
  yvo::platform::DataFolderHook homeless;
  yvo::platform::setDataFolderHook(homeless);
  ASSERT_TRUE(start());
  unlock();
  press('S', true, true);
  EXPECT_TRUE(logHas("ERR: No user data folder for the screenshot")) << log_;
  EXPECT_FALSE(std::filesystem::exists("/screenshot0.jpg"));
  EXPECT_FALSE(std::filesystem::exists(workFolder() + "/screenshot0.jpg"));
}

TEST_F(GApplicationDebugTest, ControlShiftMReadsTheSoundPackAgain) {
  writeAsset("sounds/SoundPack.xml",
             "<SoundPack><SoundCue Name=\"Bell\" GroupID=\"0\"/></SoundPack>");
  ASSERT_TRUE(start());
  unlock();
  yvo::CSoundCuePlayer* sounds = device()->getSoundCuePlayer();
  const int32_t bell = yvo::NameRegistry::intern("Bell");
  const int32_t gong = yvo::NameRegistry::intern("Gong");
  const int32_t stray = yvo::NameRegistry::intern("Stray");
  // A cue added by hand, which a reload must remove.
  auto* cue = new yvo::CSoundCue(stray);
  sounds->addCue(cue);
  cue->release();

  // A reload clears every cue before reading the pack, so Bell appears and the stray cue is gone.
  press('M', true, true);
  EXPECT_NE(sounds->findCue(bell), nullptr);
  EXPECT_EQ(sounds->findCue(stray), nullptr);

  // An edited pack is read from its file, not handed back from the cache.
  writeAsset("sounds/SoundPack.xml",
             "<SoundPack><SoundCue Name=\"Gong\" GroupID=\"0\"/></SoundPack>");
  press('M', true, true);
  EXPECT_EQ(sounds->findCue(bell), nullptr);
  EXPECT_NE(sounds->findCue(gong), nullptr);

  // Without the file the cues are only emptied.
  std::filesystem::remove(workFolder() + "/assets/sounds/SoundPack.xml");
  // With the pack file removed, the reload only clears the cues.
  press('M', true, true);
  EXPECT_EQ(sounds->findCue(gong), nullptr);
}

}  // namespace
}  // namespace plimova
