/*
 * Tests CYVODeviceWin32 against a fake window system and a fake clock. Each test builds a device
 * through the fixture's make, then sends or injects window messages or calls device methods, and
 * compares the fake's call log, the captured stdout log and an event trace. EventRecorder turns
 * each event it receives into a text line of type id and payload, and ResizeRecordingDriver,
 * installed as the OpenGL creator, adds driver creation and resize lines to the same vector, so
 * one trace shows the order of events and driver work. send delivers a message at once through the
 * window procedure, while inject queues it for pumpAndStep.
 */
#include "engine/device/core/CYVODeviceWin32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/IAudioDriver.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CVideoModeList.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/WString.h"
#include "engine/video/CNullDriver.h"
#include "platform/FakeClock.h"
#include "platform/FakeWindowSystem.h"
#include "platform/Keyboard.h"

namespace yvo {
namespace {

using platform::FakeWindowSystem;
using platform::Message;
using platform::WindowMessage;

// Writes each event it receives as text: the type id and the payload.
class EventRecorder : public IEventTarget {
 public:
  explicit EventRecorder(std::vector<std::string>* trace) : trace_(trace) {
    // All category bits are set, so the recorder accepts events of any category.
    setCategoryMask(0xFFFFFFFFu);
  }
  bool onEvent(CEvent* event) override {
    std::string line = std::to_string(event->getTypeId());
    if (auto* mouse = dynamic_cast<CEventInputMouse*>(event)) {
      line += " " + std::to_string(mouse->x) + "," + std::to_string(mouse->y);
    }
    if (auto* wheel = dynamic_cast<CEventInputMouseWheel*>(event)) {
      // substr(0, 4) trims std::to_string's six decimals: -1.0f gives "-1.000000" and becomes
      // "-1.0", while 2.0f becomes "2.00".
      line += " d" + std::to_string(wheel->delta).substr(0, 4);
    }
    if (auto* key = dynamic_cast<CEventInputKey*>(event)) {
      line += " c" + std::to_string(static_cast<int>(key->character)) + " k" +
              std::to_string(key->virtualKey) + (key->shiftDown ? " S" : "") +
              (key->controlDown ? " C" : "");
    }
    if (auto* activate = dynamic_cast<CEventSystemWindowActivate*>(event)) {
      line += activate->isActive ? " on" : " off";
    }
    if (auto* app = dynamic_cast<CEventSystemAppActivate*>(event)) {
      line += app->isActive ? " on" : " off";
    }
    if (auto* update = dynamic_cast<CEventSystemFrameUpdate*>(event)) {
      line += " " + std::to_string(update->elapsed);
    }
    trace_->push_back(line);
    // Returning true marks the event handled; only type 21 with vetoClose set is handled, and the
    // veto test uses this to stop a close.
    return vetoClose && event->getTypeId() == 21;
  }
  bool vetoClose = false;

 private:
  std::vector<std::string>* trace_;
};

// An OpenGL stand-in that tells which size it was given.
class ResizeRecordingDriver : public CNullDriver {
 public:
  ResizeRecordingDriver(const CDeviceParameters& parameters, std::vector<std::string>* trace)
      : CNullDriver(parameters, nullptr), trace_(trace) {}
  // Records the size before passing it on, so the null driver's own screen size still follows the
  // resize.
  void onScreenResize(const Dimension2d& size) override {
    trace_->push_back("resize " + std::to_string(size.width) + "x" + std::to_string(size.height));
    CNullDriver::onScreenResize(size);
  }
  int32_t getDriverType() const override { return 3; }

 private:
  std::vector<std::string>* trace_;
};

// Global because the creator is a plain function pointer with no context; the fixture points it at
// trace_ and clears it on teardown.
std::vector<std::string>* driverTrace = nullptr;
// The window the creator was last handed, kept as an int so a test can check the driver was made
// for the device's own window.
int32_t createdForWindow = -1;

IVideoDriver* createRecordingDriver(const CDeviceParameters& parameters, IFilesManager*,
                                    platform::WindowId window) {
  createdForWindow = static_cast<int32_t>(window);
  // Skipped when no trace is installed, which the parameter-switch test does for a moment.
  if (driverTrace) driverTrace->push_back("create driver");
  return new ResizeRecordingDriver(parameters, driverTrace);
}

// Stands for an OpenGL driver that cannot be created.
IVideoDriver* failingDriverCreator(const CDeviceParameters&, IFilesManager*, platform::WindowId) {
  return nullptr;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool hasPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const auto& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

class CYVODeviceWin32Test : public ::testing::Test {
 protected:
  // Screen metrics are set before any device exists: a 1920x1080 screen, 3-pixel dialog frames and
  // a 20-pixel caption, which the placement numbers in the tests come from.
  CYVODeviceWin32Test() {
    system_.setSystemMetric(platform::SystemMetric::ScreenWidth, 1920);
    system_.setSystemMetric(platform::SystemMetric::ScreenHeight, 1080);
    system_.setSystemMetric(platform::SystemMetric::DialogFrameX, 3);
    system_.setSystemMetric(platform::SystemMetric::DialogFrameY, 3);
    system_.setSystemMetric(platform::SystemMetric::CaptionHeight, 20);
    system_.setCurrentDisplayMode(platform::DisplayMode{1920, 1080, 32, 60});
    driverTrace = &trace_;
    CYVODeviceWin32::setOpenGLDriverCreator(&createRecordingDriver);
  }
  // The device is released while the recording creator and trace are still installed; only then
  // are they removed.
  ~CYVODeviceWin32Test() override {
    if (device_) device_->release();
    CYVODeviceWin32::setOpenGLDriverCreator(nullptr);
    driverTrace = nullptr;
  }

  // A device with a window and the recording OpenGL stand-in; the recorder gets its events.
  CYVODeviceWin32* make(CDeviceParameters parameters = openGL()) {
    ::testing::internal::CaptureStdout();
    // Construction output goes into log_, where logHas can look for startup lines.
    device_ = new CYVODeviceWin32(parameters);
    log_ = ::testing::internal::GetCapturedStdout();
    // Registered after construction, and the trace is then cleared, so the create-driver line from
    // construction does not reach the tests.
    device_->registerEventHandler(&recorder_, 5);
    trace_.clear();
    return device_;
  }
  static CDeviceParameters openGL() {
    CDeviceParameters parameters;
    parameters.driverType = 3;
    return parameters;
  }

  // Goes through the fake's sendMessage, so the device's handler runs before this returns and its
  // result comes back to the test.
  intptr_t send(WindowMessage id, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return system_.sendMessage(device_->getWindow(), id, wParam, lParam);
  }
  // Replaces log_ with just this message's output.
  intptr_t sendLogged(WindowMessage id, uintptr_t wParam = 0, intptr_t lParam = 0) {
    ::testing::internal::CaptureStdout();
    const intptr_t result = send(id, wParam, lParam);
    log_ = ::testing::internal::GetCapturedStdout();
    return result;
  }
  // Only queued; the device sees it on the next pumpAndStep.
  void inject(WindowMessage id, uintptr_t wParam = 0, intptr_t lParam = 0) {
    system_.inject(Message{device_->getWindow(), id, wParam, lParam});
  }
  bool pumpLogged() {
    ::testing::internal::CaptureStdout();
    const bool result = device_->pumpAndStep();
    // Appends rather than replaces, so a test that pumps several times keeps the whole loop's log.
    log_ += ::testing::internal::GetCapturedStdout();
    return result;
  }
  bool logHas(const std::string& text) const { return log_.find(text) != std::string::npos; }

  platform::FakeClock clock_;
  FakeWindowSystem system_;
  std::vector<std::string> trace_;
  EventRecorder recorder_{&trace_};
  CYVODeviceWin32* device_ = nullptr;
  std::string log_;
};

TEST_F(CYVODeviceWin32Test, ConstructionListsModesSortedWithoutDuplicatesAndTheDesktop) {
  // 1024x768x32 is listed at both 60 and 75 Hz; the expected list keeps it once and orders the
  // modes by width, then height, then depth.
  system_.setDisplayModes({{1024, 768, 32, 60},
                           {800, 600, 16, 60},
                           {1024, 768, 32, 75},
                           {800, 600, 32, 60},
                           {1024, 600, 32, 60},
                           {640, 480, 32, 60}});
  CDeviceParameters parameters;  // the null driver
  make(parameters);
  const CVideoModeList& list = *device_->getVideoModeList();
  std::string modes;
  // Builds one "WxHxB " token per mode, so the whole list can be compared in one string.
  for (uint32_t i = 0; i < list.modes.size(); ++i) {
    modes += std::to_string(list.modes[i].width) + "x" + std::to_string(list.modes[i].height) +
             "x" + std::to_string(list.modes[i].bits) + " ";
  }
  EXPECT_EQ(modes, "640x480x32 800x600x16 800x600x32 1024x600x32 1024x768x32 ");
  EXPECT_EQ(list.desktopMode.width, 1920);
  EXPECT_EQ(list.desktopMode.height, 1080);
  EXPECT_EQ(list.screen.height, 1080);

  // The null driver gets no window, yet the device has both drivers and its services.
  EXPECT_EQ(device_->getWindow(), 0u);
  EXPECT_FALSE(hasPrefix(system_.calls(), "createWindow"));
  ASSERT_NE(device_->getVideoDriver(), nullptr);
  EXPECT_EQ(device_->getVideoDriver()->getDriverType(), 0);
  ASSERT_NE(device_->getAudioDriver(), nullptr);
  EXPECT_NE(device_->getFilesManager(), nullptr);
  EXPECT_NE(device_->getProfileManager(), nullptr);
  // The audio driver announces itself during construction even with the null video driver.
  EXPECT_TRUE(logHas("INF: Using audio: ")) << log_;
}

TEST_F(CYVODeviceWin32Test, WindowIsCentredAtItsClientSizeAndRecordedInTheParameters) {
  make();
  const platform::WindowId window = device_->getWindow();
  // Centring on the 1920x1080 screen gives (1920 - 806) / 2 = 557 and (1080 - 626) / 2 = 227, the
  // position the creation call must carry.
  ASSERT_NE(window, 0u);
  // 800 x 600 client + 3-pixel frames and a 20-pixel caption = 806 x 626 outer.
  EXPECT_TRUE(contains(system_.calls(),
                       "createWindow " + std::to_string(window) + " YVO Title 557 227 806 626"))
      << system_.calls()[0];
  FakeWindowSystem::FakeWindow* fake = system_.window(window);
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->clientWidth, 800);
  EXPECT_EQ(fake->clientHeight, 600);
  EXPECT_EQ(fake->style, windowStyleFor(false));
  // The created window's id is stored back into the parameters as a pointer-sized handle.
  EXPECT_EQ(device_->getParameters().windowHandle,
            reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
  EXPECT_EQ(createdForWindow, static_cast<int32_t>(window));
  EXPECT_TRUE(device_->hasFocus());
  EXPECT_TRUE(device_->isVisible());
  ASSERT_NE(device_->getMouseCursor(), nullptr);
  EXPECT_EQ(device_->getMouseCursor()->getWindow(), window);
  // A windowed device gives the cursor its window and does not mark it fullscreen.
  EXPECT_FALSE(device_->getMouseCursor()->isFullscreen());

  // Fullscreen places the window at the origin at exactly the requested size, with no frame added.
  const WindowPlacement fullscreen = computeWindowRect(true, 1024, 768);
  EXPECT_EQ(fullscreen.x, 0);
  EXPECT_EQ(fullscreen.y, 0);
  EXPECT_EQ(fullscreen.width, 1024);
  EXPECT_EQ(fullscreen.height, 768);
  // Odd leftovers round toward zero, also when the window is larger than the screen.
  system_.setSystemMetric(platform::SystemMetric::ScreenWidth, 801);
  EXPECT_EQ(computeWindowRect(false, 800, 600).x, -2);  // (801 - 806) / 2
}

TEST_F(CYVODeviceWin32Test, WindowThatCannotBeMadeLeavesTheDeviceWithoutWindowOrDriver) {
  // The fake refuses every window, so construction has to carry on without one and log the
  // failure.
  system_.setRefuseWindows(true);
  make();
  EXPECT_EQ(device_->getWindow(), 0u);
  EXPECT_TRUE(logHas("ERR: Can't create window")) << log_;
}

TEST_F(CYVODeviceWin32Test, VideoDriverTypes) {
  struct Case {
    int32_t type;
    bool created;
    int32_t driverType;
    const char* logLine;
  };
  const Case cases[] = {
      {0, true, 0, nullptr},
      // No Direct3D here: one warning, OpenGL in its place, the stored choice untouched.
      {1, true, 3, "WRN: Could not create DIRECT3D8 Driver."},
      {2, true, 3, "WRN: Could not create DIRECT3D9 Driver."},
      {3, true, 3, nullptr},
      {4, false, -1, "ERR: OpenGLES1 driver was not compiled in."},
      {7, false, -1, "ERR: Unable to create video driver of unknown type."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FakeWindowSystem system;
    CDeviceParameters parameters;
    parameters.driverType = c.type;
    ::testing::internal::CaptureStdout();
    CYVODeviceWin32* device = new CYVODeviceWin32(parameters);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Types 0 to 3 always leave a driver, while 4 and 7 leave none.
    EXPECT_EQ(device->getVideoDriver() != nullptr, c.created);
    if (c.created) {
      EXPECT_EQ(device->getVideoDriver()->getDriverType(), c.driverType);
    }
    // The stored choice keeps the requested type even when OpenGL stands in for Direct3D.
    EXPECT_EQ(device->getParameters().driverType, c.type);
    if (c.logLine) {
      EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
    }
    device->release();
  }
}

TEST_F(CYVODeviceWin32Test, Direct3DWithoutTheLayerLogsTheLoadErrorThenOneWarning) {
  struct Case {
    int32_t type;
    const char* expected;
    const char* warning;
  };
  const Case cases[] = {
      {2,
       "ERR: Error, could not load d3d9.dll.\r\n"
       "WRN: Could not create DIRECT3D9 Driver. Using OpenGL instead.\r\n",
       "WRN: Could not create DIRECT3D9"},
      {1,
       "ERR: Error, could not load d3d8.dll.\r\n"
       "WRN: Could not create DIRECT3D8 Driver. Using OpenGL instead.\r\n",
       "WRN: Could not create DIRECT3D8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FakeWindowSystem system;
    CDeviceParameters parameters;
    parameters.driverType = c.type;
    ::testing::internal::CaptureStdout();
    CYVODeviceWin32* device = new CYVODeviceWin32(parameters);
    const std::string log = ::testing::internal::GetCapturedStdout();
    const std::string expected = c.expected;
    const size_t at = log.find(expected);
    EXPECT_NE(at, std::string::npos) << log;
    // Searching past the expected block finds no second warning, so the fallback is reported once.
    EXPECT_EQ(log.find(c.warning, at + expected.size()), std::string::npos);
    device->release();
  }
}

TEST_F(CYVODeviceWin32Test, OpenGLDriverFailureAndMissingCreator) {
  // Replaces the fixture's creator; teardown resets it to nullptr as usual.
  CYVODeviceWin32::setOpenGLDriverCreator(&failingDriverCreator);
  make();
  EXPECT_EQ(device_->getVideoDriver(), nullptr);
  EXPECT_TRUE(logHas("ERR: Could not create OpenGL driver.")) << log_;
}

TEST_F(CYVODeviceWin32Test, WithoutAnOpenGLDriverTheNullDriverStandsIn) {
  // With no creator at all, the device falls back to the null driver with a warning instead of
  // ending up without a video driver.
  CYVODeviceWin32::setOpenGLDriverCreator(nullptr);
  make();
  ASSERT_NE(device_->getVideoDriver(), nullptr);
  EXPECT_EQ(device_->getVideoDriver()->getDriverType(), 0);
  EXPECT_TRUE(logHas("WRN: OpenGL driver is not available")) << log_;
}

TEST_F(CYVODeviceWin32Test, CaptureIsHeldWhileAnyButtonIsDown) {
  make();
  const platform::WindowId window = device_->getWindow();
  send(WindowMessage::LeftButtonDown, 0, platform::packPoint(10, 20));
  send(WindowMessage::RightButtonDown, 0, platform::packPoint(11, 21));
  send(WindowMessage::LeftButtonUp, 0, platform::packPoint(12, 22));
  EXPECT_EQ(system_.capture(), window);
  // Still one while the right button is down: each press adds one and each release removes one,
  // and the capture is released when the count returns to 0.
  EXPECT_EQ(CYVODeviceWin32::captureCount(), 1);
  send(WindowMessage::RightButtonUp, 0, platform::packPoint(13, 23));
  EXPECT_EQ(system_.capture(), 0u);
  EXPECT_EQ(CYVODeviceWin32::captureCount(), 0);
  // Each press and release posts its own event id with the point packed in lParam, in the order
  // the messages were sent.
  EXPECT_EQ(trace_, (std::vector<std::string>{"24 10,20", "25 11,21", "27 12,22", "28 13,23"}));

  // Another window took the capture: the count restarts, and the release keeps it at 0.
  send(WindowMessage::MiddleButtonDown, 0, platform::packPoint(1, 1));
  send(WindowMessage::LeftButtonDown, 0, platform::packPoint(1, 1));
  // The fake hands the capture to another window while two buttons are down.
  system_.loseCapture();
  send(WindowMessage::MiddleButtonUp, 0, platform::packPoint(1, 1));
  EXPECT_EQ(CYVODeviceWin32::captureCount(), 0);
  EXPECT_EQ(system_.capture(), 0u);
  ASSERT_FALSE(trace_.empty());
  // The release is still posted as an event even though the capture is gone.
  EXPECT_EQ(trace_.back(), "29 1,1");
}

TEST_F(CYVODeviceWin32Test, MouseCoordinatesAndWheelNotches) {
  make();
  // A drag out of the window to the left and top.
  send(WindowMessage::LeftButtonDown, 0, platform::packPoint(5, 5));
  // Negative coordinates stay signed rather than wrapping while the captured mouse is outside the
  // client area.
  send(WindowMessage::MouseMove, 0, platform::packPoint(-7, -300));
  send(WindowMessage::LeftButtonUp, 0, platform::packPoint(-8, -2));
  // The window's client origin is at (560, 250) on the screen.
  send(WindowMessage::MouseWheel, platform::packWords(0, static_cast<uint16_t>(-120)),
       platform::packPoint(570, 260));
  // The wheel delta is divided into notches of 120, so -120 gives -1 and 240 gives 2, and the
  // screen point is made client-relative: (570, 260) minus the origin (560, 250) is 10,10.
  send(WindowMessage::MouseWheel, platform::packWords(0, 240), platform::packPoint(560, 250));
  EXPECT_EQ(trace_, (std::vector<std::string>{"24 5,5", "23 -7,-300", "27 -8,-2", "33 10,10 d-1.0",
                                              "33 0,0 d2.00"}));

  // Without the focus the wheel posts nothing.
  trace_.clear();
  // windowProc is called directly with ActivateApp 0 to take the focus away; the lines that posts
  // are cleared before the wheel is tried.
  device_->windowProc(device_->getWindow(), WindowMessage::ActivateApp, 0, 0);
  trace_.clear();
  send(WindowMessage::MouseWheel, platform::packWords(0, 120), platform::packPoint(560, 250));
  EXPECT_TRUE(trace_.empty());
}

TEST_F(CYVODeviceWin32Test, MinimiseAndRestoreDriveVisibilityActivityAndTheResize) {
  make();
  // Minimising hides the device and drops the focus, after which mouse moves post nothing.
  send(WindowMessage::Size, static_cast<uintptr_t>(platform::SizeKind::Minimized), 0);
  EXPECT_FALSE(device_->isVisible());
  EXPECT_FALSE(device_->hasFocus());
  send(WindowMessage::MouseMove, 0, platform::packPoint(3, 4));
  EXPECT_TRUE(trace_.empty());

  send(WindowMessage::Size, static_cast<uintptr_t>(platform::SizeKind::Restored),
       platform::packPoint(800, 600));
  EXPECT_TRUE(device_->isVisible());
  EXPECT_TRUE(device_->hasFocus());
  // Restoring only marks a resize as pending; the driver is resized when applyPendingResize runs.
  EXPECT_TRUE(device_->isResizePending());
  trace_.clear();
  ::testing::internal::CaptureStdout();
  device_->applyPendingResize();
  log_ = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(device_->isResizePending());
  EXPECT_TRUE(contains(trace_, "resize 800x600"));
  EXPECT_TRUE(logHas("INF: Resizing window (800 600)")) << log_;
}

TEST_F(CYVODeviceWin32Test, TinyClientSizeIsIgnored) {
  make();
  FakeWindowSystem::FakeWindow* fake = system_.window(device_->getWindow());
  // The fake's client area is made to match the message, only 1 pixel wide.
  fake->clientWidth = 1;
  fake->clientHeight = 600;
  send(WindowMessage::Size, static_cast<uintptr_t>(platform::SizeKind::Restored),
       platform::packPoint(1, 600));
  ::testing::internal::CaptureStdout();
  device_->applyPendingResize();
  log_ = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(logHas("INF: Ignoring resize operation to (1 600)")) << log_;
  EXPECT_FALSE(hasPrefix(trace_, "resize"));
  // The pending flag is cleared even though the resize was refused, and the driver keeps 800x600.
  EXPECT_FALSE(device_->isResizePending());
  EXPECT_EQ(device_->getVideoDriver()->getScreenSize(), Dimension2d(800, 600));
}

TEST_F(CYVODeviceWin32Test, FullscreenSizeChangeIsPutBack) {
  CDeviceParameters parameters = openGL();
  parameters.fullscreen = true;
  parameters.width = 1024;
  parameters.height = 768;
  parameters.bits = 32;
  make(parameters);
  EXPECT_TRUE(
      contains(system_.calls(),
               "changeDisplayMode " + std::to_string(device_->getWindow()) + " 1024x768x32@60"));
  FakeWindowSystem::FakeWindow* fake = system_.window(device_->getWindow());
  EXPECT_EQ(fake->style, windowStyleFor(true));
  // The fullscreen window shrinks to 640x480 without the device asking for it.
  fake->clientWidth = 640;
  fake->clientHeight = 480;
  system_.clearCalls();
  send(WindowMessage::Size, static_cast<uintptr_t>(platform::SizeKind::Restored),
       platform::packPoint(640, 480));
  device_->applyPendingResize();
  // The device moves the window back to 1024x768 at the origin and resizes the driver to that
  // size, not to the shrunk one.
  EXPECT_TRUE(contains(system_.calls(),
                       "moveWindow " + std::to_string(device_->getWindow()) + " 0 0 1024 768"));
  EXPECT_TRUE(contains(trace_, "resize 1024x768"));
  // The whole fullscreen window is client area; the windowed one leaves it to the system.
  EXPECT_EQ(send(WindowMessage::NonClientHitTest),
            static_cast<intptr_t>(platform::HitTest::Client));
}

TEST_F(CYVODeviceWin32Test, ClosingTheMinimisedWindowEndsTheLoop) {
  make();
  // Queued, so the minimising takes effect only in the pump below.
  inject(WindowMessage::Size, static_cast<uintptr_t>(platform::SizeKind::Minimized));
  EXPECT_TRUE(pumpLogged());
  EXPECT_FALSE(device_->isVisible());
  inject(WindowMessage::SysCommand, static_cast<uintptr_t>(platform::SysCommand::Close));
  EXPECT_TRUE(pumpLogged());  // dispatches the close: the window goes
  EXPECT_FALSE(system_.isWindow(device_->getWindow()));
  EXPECT_FALSE(pumpLogged());  // takes the quit message
  EXPECT_TRUE(logHas("INF: SC_CLOSE command received")) << log_;
  EXPECT_TRUE(logHas("INF: WM_DESTROY command received")) << log_;
  // Only the close request and the destroy post events; the minimised passes post no update or
  // frame.
  EXPECT_EQ(trace_, (std::vector<std::string>{"21", "22"}));
}

TEST_F(CYVODeviceWin32Test, HandledCloseRequestVetoesTheClose) {
  make();
  recorder_.vetoClose = true;
  // A result of 0 with the window still alive shows the handled close request stopped the default
  // close.
  EXPECT_EQ(
      sendLogged(WindowMessage::SysCommand, static_cast<uintptr_t>(platform::SysCommand::Close)),
      0);
  EXPECT_TRUE(system_.isWindow(device_->getWindow()));
  EXPECT_EQ(trace_, (std::vector<std::string>{"21"}));

  // closeDevice asks no one.
  ::testing::internal::CaptureStdout();
  device_->closeDevice();
  log_ = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(logHas("closeDevice() was called"));
  EXPECT_FALSE(system_.isWindow(device_->getWindow()));
  EXPECT_EQ(trace_, (std::vector<std::string>{"21", "22"}));
  // With the window gone, the next pass reports the end of the loop.
  EXPECT_FALSE(device_->pumpAndStep());
}

TEST_F(CYVODeviceWin32Test, ApplyingWindowedParametersRestoresTheDesktopBeforeTheNewDriver) {
  CDeviceParameters parameters = openGL();
  parameters.fullscreen = true;
  make(parameters);
  system_.clearCalls();
  // Unhooked and then pointed at a fresh vector, so this trace holds only driver work done by the
  // switch.
  driverTrace = nullptr;
  std::vector<std::string> order;
  // Interleave the system calls with the driver creation through the driver trace.
  driverTrace = &order;
  CDeviceParameters windowed = openGL();
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(device_->applyCreationParams(windowed));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(trace_, (std::vector<std::string>{"10", "11"}));
  // The desktop mode is restored as the very first system call of the switch, while creating the
  // new driver is the first driver-trace line.
  EXPECT_EQ(system_.calls().front(), "restoreDisplayMode");
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), "create driver");
  EXPECT_FALSE(device_->usesFullscreen());
  EXPECT_FALSE(device_->getMouseCursor()->isFullscreen());
  // Leaving fullscreen brings the window to the front and gives it the windowed style again.
  EXPECT_TRUE(contains(system_.calls(), "bringToFront " + std::to_string(device_->getWindow())));
  EXPECT_EQ(system_.window(device_->getWindow())->style, windowStyleFor(false));

  // Fullscreen at the desktop's size.
  CDeviceParameters desktop = openGL();
  desktop.fullscreen = true;
  // useDesktopSize takes the size from the desktop mode, 1920x1080 here, and writes it into the
  // stored parameters and the driver.
  desktop.useDesktopSize = true;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(device_->applyCreationParams(desktop));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(device_->getParameters().width, 1920);
  EXPECT_EQ(device_->getParameters().height, 1080);
  EXPECT_EQ(device_->getVideoDriver()->getScreenSize(), Dimension2d(1920, 1080));
}

TEST_F(CYVODeviceWin32Test, FullscreenSwitchFailures) {
  using R = platform::DisplayChangeResult;
  struct Case {
    R result;
    const char* line;
  };
  const Case cases[] = {
      {R::Restart,
       "Switch to fullscreen: The computer must be restarted in order for the graphics mode to "
       "work."},
      {R::BadParam,
       "Switch to fullscreen: An invalid parameter was passed in. This can include an invalid "
       "flag or combination of flags."},
      {R::BadFlags, "Switch to fullscreen: An invalid set of flags was passed in."},
      {R::BadMode, "Switch to fullscreen: The graphics mode is not supported."},
      {R::Failed, "Switch to fullscreen: The display driver failed the specified graphics mode."},
      {R::Other, "An unknown error occured while changing to fullscreen."},
  };
  make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    system_.clearCalls();
    // Queued twice because a failed switch is tried a second time, so both attempts get the same
    // failure.
    system_.queueDisplayChangeResults({c.result, c.result});
    ::testing::internal::CaptureStdout();
    // Each failure code must produce its own log line and leave the device windowed.
    EXPECT_FALSE(device_->enterFullscreenMode(1024, 768, 16));
    log_ = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(logHas(std::string("ERR: ") + c.line)) << log_;
    EXPECT_FALSE(device_->usesFullscreen());
    // The second try leaves the refresh rate to the system.
    const std::string prefix = "changeDisplayMode " + std::to_string(device_->getWindow());
    EXPECT_EQ(system_.calls(),
              (std::vector<std::string>{prefix + " 1024x768x16@60", prefix + " 1024x768x16@0"}));
  }
  // Only the first attempt fails, so the retry with the refresh rate left to the system succeeds.
  system_.queueDisplayChangeResults({R::BadMode});
  EXPECT_TRUE(device_->enterFullscreenMode(1024, 768, 16));
  EXPECT_TRUE(device_->usesFullscreen());
}

TEST_F(CYVODeviceWin32Test, KeysCarryTheCharacterAndTheModifiersOfTheLastKeyDown) {
  make();
  system_.inject(Message{device_->getWindow(), WindowMessage::KeyDown, platform::kVkShift, 0});
  system_.inject(Message{device_->getWindow(), WindowMessage::KeyDown, platform::kVkA, 0});
  system_.inject(Message{device_->getWindow(), WindowMessage::KeyUp, platform::kVkShift, 0});
  system_.inject(Message{device_->getWindow(), WindowMessage::KeyUp, platform::kVkA, 0});
  system_.inject(Message{device_->getWindow(), WindowMessage::KeyDown, platform::kVkLeft, 0});
  // Five passes are run for the five queued messages.
  for (int i = 0; i < 5; ++i) device_->pumpAndStep();
  std::vector<std::string> keys;
  for (const auto& line : trace_) {
    // Lines starting with 34 or 35 are the ones the recorder formats with character and key
    // fields.
    if (line.compare(0, 2, "34") == 0 || line.compare(0, 2, "35") == 0) keys.push_back(line);
  }
  // The key-ups reuse the table read at the last key-down, where Shift was still down.
  EXPECT_EQ(keys, (std::vector<std::string>{"34 c0 k16 S", "34 c65 k65 S", "35 c0 k16 S",
                                            "35 c65 k65 S", "34 c0 k37"}));
}

TEST_F(CYVODeviceWin32Test, ApplicationActivation) {
  CDeviceParameters parameters = openGL();
  parameters.fullscreen = true;
  parameters.width = 1024;
  parameters.height = 768;
  parameters.bits = 32;
  make(parameters);
  system_.clearCalls();
  // Deactivating a fullscreen device drops the focus and restores the desktop mode.
  sendLogged(WindowMessage::ActivateApp, 0);
  EXPECT_FALSE(device_->hasFocus());
  EXPECT_TRUE(logHas("INF: Application deactivated.")) << log_;
  EXPECT_TRUE(contains(system_.calls(), "restoreDisplayMode"));
  // A second loss while inactive changes nothing.
  sendLogged(WindowMessage::ActivateApp, 0);
  // The device is already inactive, so nothing is logged.
  EXPECT_TRUE(log_.empty()) << log_;
  sendLogged(WindowMessage::ActivateApp, 1);
  EXPECT_TRUE(device_->hasFocus());
  EXPECT_TRUE(logHas("INF: Application activated.")) << log_;
  // Reactivation switches back to the fullscreen mode at the same size.
  EXPECT_TRUE(hasPrefix(
      system_.calls(), "changeDisplayMode " + std::to_string(device_->getWindow()) + " 1024x768x"));
  send(WindowMessage::Activate, platform::packWords(1, 0));
  send(WindowMessage::Activate, platform::packWords(2, 1));  // activated while minimised
  send(WindowMessage::Activate, platform::packWords(0, 0));
  // Application activation posts 20 once per change, and window activation posts 19, reported as
  // off when the high word marks the window as minimised even though the state is nonzero.
  EXPECT_EQ(trace_, (std::vector<std::string>{"20 off", "20 on", "19 on", "19 off", "19 off"}));
}

TEST_F(CYVODeviceWin32Test, SystemCommands) {
  make();
  // Screen-saver and monitor-power commands are swallowed with a 0 result and leave the clock
  // running, while a move command pauses it.
  EXPECT_EQ(sendLogged(WindowMessage::SysCommand,
                       static_cast<uintptr_t>(platform::SysCommand::ScreenSave)),
            0);
  EXPECT_TRUE(logHas("INF: SC_SCREENSAVE or SC_MONITORPOWER command received")) << log_;
  EXPECT_FALSE(device_->getDeviceClock()->isPaused());
  sendLogged(WindowMessage::SysCommand, static_cast<uintptr_t>(platform::SysCommand::Move));
  EXPECT_TRUE(logHas("INF: SC_MOVE command received")) << log_;
  EXPECT_TRUE(device_->getDeviceClock()->isPaused());
  // The next updating frame step resumes the clock.
  clock_.advanceMs(50);
  device_->pumpAndStep();
  EXPECT_FALSE(device_->getDeviceClock()->isPaused());
  // Windowed, the system handles these; the window's painting when inactive draws a frame.
  EXPECT_EQ(send(WindowMessage::SysCommand, static_cast<uintptr_t>(platform::SysCommand::KeyMenu)),
            0);
  trace_.clear();
  send(WindowMessage::ActivateApp, 0);
  send(WindowMessage::Paint);
  // Painting while inactive still draws a frame, so the trace shows the deactivation and then one
  // frame event.
  EXPECT_EQ(trace_, (std::vector<std::string>{"20 off", "17"}));
}

TEST_F(CYVODeviceWin32Test, MainLoopPacing) {
  make();
  // Updates at least 10 ms apart, and no single update step larger than 50 ms.
  device_->setMinUpdateInterval(10);
  device_->setMaxUpdateStep(50);
  // Active: updates as game time passes, then a frame; a 1 ms sleep.
  clock_.advanceMs(30);
  uint64_t slept = clock_.totalSleptMs();
  device_->pumpAndStep();
  // The 30 ms gap is under the 50 ms step limit, so it arrives as one update of 30 followed by one
  // frame.
  EXPECT_EQ(trace_, (std::vector<std::string>{"16 30", "17"}));
  EXPECT_EQ(clock_.totalSleptMs() - slept, 1u);

  // Inactive windowed: steps of at most 200 ms, a frame every pass, 20 ms sleeps.
  send(WindowMessage::ActivateApp, 0);
  trace_.clear();
  clock_.advanceMs(450);
  slept = clock_.totalSleptMs();
  device_->pumpAndStep();
  // Of the 450 ms that passed, this pass updates by 200, the inactive limit, then draws a frame.
  EXPECT_EQ(trace_, (std::vector<std::string>{"16 200", "17"}));
  EXPECT_EQ(clock_.totalSleptMs() - slept, 20u);
}

TEST_F(CYVODeviceWin32Test, InactiveFullscreenRunsNothingAndStopsTheClock) {
  CDeviceParameters parameters = openGL();
  parameters.fullscreen = true;
  make(parameters);
  send(WindowMessage::ActivateApp, 0);
  trace_.clear();
  clock_.advanceMs(100);
  device_->pumpAndStep();
  // Inactive and fullscreen, the pass posts neither updates nor frames, and the device clock stays
  // paused.
  EXPECT_TRUE(trace_.empty());
  EXPECT_TRUE(device_->getDeviceClock()->isPaused());
}

TEST_F(CYVODeviceWin32Test, PauseForStopsTheClockOnlyWhenAsked) {
  make();
  CDeviceClock* clock = device_->getDeviceClock();
  const uint64_t slept = clock_.totalSleptMs();
  // The clock is brought up to real time before each read, so only time added by the pause shows
  // in the game time.
  clock->setCurrentTime(clock->getRealTime());
  const uint32_t before = clock->getGameTime();
  // With true the 40 ms sleep holds the game clock, so game time does not move; with false it runs
  // and gains 40; both sleeps count, 80 ms in all.
  device_->pauseFor(40, true);
  clock->setCurrentTime(clock->getRealTime());
  EXPECT_EQ(clock->getGameTime(), before);
  EXPECT_FALSE(clock->isPaused());
  device_->pauseFor(40, false);
  clock->setCurrentTime(clock->getRealTime());
  EXPECT_EQ(clock->getGameTime(), before + 40);
  EXPECT_EQ(clock_.totalSleptMs() - slept, 80u);
}

TEST_F(CYVODeviceWin32Test, GammaRampsAndTheirEstimate) {
  uint16_t table[256];
  buildGammaTable(1.0f, 0.0f, 0.0f, table);
  // Gamma 1 without brightness or contrast is the identity ramp: entry i is 257 * i, so entry 255
  // is 65535.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], 257 * i) << i;

  struct Flat {
    float brightness;
    uint16_t entry;
  };
  // Gamma 0: every entry 65535 plus the brightness offset, clamped.
  for (const Flat& f : {Flat{0.0f, 65535}, Flat{-0.5f, 57344}, Flat{0.5f, 65535}, Flat{-5.0f, 0}}) {
    buildGammaTable(0.0f, f.brightness, 0.0f, table);
    EXPECT_EQ(table[0], f.entry);
    EXPECT_EQ(table[255], f.entry);
  }
  // A contrast of 2 divides by zero: the ramp stays defined.
  buildGammaTable(1.0f, 0.0f, 2.0f, table);
  EXPECT_EQ(table[255], 65535);

  buildGammaTable(2.2f, 0.0f, 0.0f, table);
  EXPECT_NEAR(gammaFromTable(table), 2.2f, 0.1f);
  EXPECT_NE(gammaFromTable(table), 2.2f);
  for (uint16_t& entry : table) entry = 65535;
  // A flat table at full value is read as gamma 1.
  EXPECT_EQ(gammaFromTable(table), 1.0f);

  make();
  // Red 1, green 2 and blue 1 are written to the system ramp; red's entry 1 is 257, the identity
  // value.
  EXPECT_TRUE(device_->applyGamma(1.0f, 2.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_EQ(system_.gammaRamp().red[1], 257);
  float red = 0, green = 0, blue = 0, brightness = 9, contrast = 9;
  EXPECT_TRUE(device_->readGamma(red, green, blue, brightness, contrast));
  EXPECT_NEAR(red, 1.0f, 0.05f);
  EXPECT_NEAR(green, 2.0f, 0.1f);
  // Brightness and contrast are not recovered from the ramp and read back as 0.
  EXPECT_EQ(brightness, 0.0f);
  EXPECT_EQ(contrast, 0.0f);
  // Without gamma support, both writing and reading the ramp report failure.
  system_.setGammaAvailable(false);
  EXPECT_FALSE(device_->applyGamma(1.0f, 1.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_FALSE(device_->readGamma(red, green, blue, brightness, contrast));
}

TEST_F(CYVODeviceWin32Test, CaptionIconifiedAndWebAddresses) {
  make();
  device_->setTitleText(WString(u"Plimova"));
  EXPECT_EQ(system_.window(device_->getWindow())->title, u"Plimova");
  EXPECT_FALSE(device_->isIconified());
  system_.window(device_->getWindow())->showState = platform::ShowState::Minimized;
  EXPECT_TRUE(device_->isIconified());
  system_.window(device_->getWindow())->showState = platform::ShowState::Maximized;
  // A maximised window is reported as iconified, the same as a minimised one.
  EXPECT_TRUE(device_->isIconified());

  EXPECT_TRUE(device_->openURL("https://example.org/"));
  // The address is passed through to the system unchanged.
  EXPECT_TRUE(contains(system_.calls(), "openUrl https://example.org/"));
  system_.setOpenUrlSucceeds(false);
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(device_->openURL("nowhere:"));
  EXPECT_FALSE(device_->openURL(nullptr));
  log_ = ::testing::internal::GetCapturedStdout();
  // The warning names the address that could not be opened.
  EXPECT_TRUE(logHas("WRN: Unable to open URL: nowhere:")) << log_;
}

TEST_F(CYVODeviceWin32Test, AudioDriverRecreation) {
  make();
  IAudioDriver* first = device_->getAudioDriver();
  ASSERT_NE(first, nullptr);
  ::testing::internal::CaptureStdout();
  // An unknown type 9 fails and leaves no driver, yet the requested type and threading flag are
  // stored.
  EXPECT_FALSE(device_->recreateAudioDriver(9, true));
  log_ = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(logHas("ERR: Unable to create audio driver of unknown type.")) << log_;
  EXPECT_EQ(device_->getAudioDriver(), nullptr);
  EXPECT_EQ(device_->getParameters().audioDriverType, 9);
  EXPECT_TRUE(device_->getParameters().audioThreaded);
  EXPECT_EQ(trace_, (std::vector<std::string>{"12"}));
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(device_->recreateAudioDriver(0, false));
  log_ = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(logHas("INF: Using audio: ")) << log_;
  ASSERT_NE(device_->getAudioDriver(), nullptr);
  // Dropping the old driver posted one event, and the successful recreation posts a second.
  EXPECT_EQ(trace_, (std::vector<std::string>{"12", "13"}));
  // Registered as a handler: a second registration is refused.
  EXPECT_FALSE(device_->registerEventHandler(device_->getAudioDriver(), 3));
}

TEST_F(CYVODeviceWin32Test, DestructionRestoresTheDesktopAndUnhooksTheWindow) {
  CDeviceParameters parameters = openGL();
  parameters.fullscreen = true;
  make(parameters);
  const platform::WindowId window = device_->getWindow();
  system_.clearCalls();
  // Releasing a fullscreen device restores the desktop mode.
  device_->release();
  device_ = nullptr;
  EXPECT_TRUE(contains(system_.calls(), "restoreDisplayMode"));
  // The window outlives the device; its messages now get the default handling.
  ASSERT_TRUE(system_.isWindow(window));
  // With the device gone, engineWindowProc gives the window default handling, returning 0 and
  // leaving the capture count at 0.
  EXPECT_EQ(engineWindowProc(window, WindowMessage::LeftButtonDown, 0, 0), 0);
  EXPECT_EQ(CYVODeviceWin32::captureCount(), 0);
}

TEST_F(CYVODeviceWin32Test, AdoptedWindowKeepsItsSizeWhenAsked) {
  // A window made outside the device with the engine's window procedure, 500x400 at (10, 20); the
  // comma operator registers the class before creating the window.
  const platform::WindowId outside =
      (system_.registerWindowClass("host", &engineWindowProc),
       system_.createWindow("host", u"host", windowStyleFor(false), 10, 20, 500, 400));
  CDeviceParameters parameters = openGL();
  parameters.windowHandle = reinterpret_cast<void*>(static_cast<uintptr_t>(outside));
  // Width -1 keeps the adopted window's size, so the stored parameters become 500x400, and
  // fullscreen is not used for an adopted window.
  parameters.width = -1;
  parameters.fullscreen = true;
  make(parameters);
  EXPECT_EQ(device_->getWindow(), outside);
  EXPECT_EQ(device_->getParameters().width, 500);
  EXPECT_EQ(device_->getParameters().height, 400);
  EXPECT_FALSE(device_->usesFullscreen());
  // The loop does not pump an adopted window's messages: each pass steps the frame.
  clock_.advanceMs(20);
  EXPECT_TRUE(device_->pumpAndStep());
  EXPECT_FALSE(trace_.empty());
}

TEST_F(CYVODeviceWin32Test, GetDeviceBuildsThisDeviceOnceInstalled) {
  // Once installed, the first getDevice call builds a Win32 device and later calls return that
  // same one.
  installWin32DeviceCreator();
  ::testing::internal::CaptureStdout();
  CYVODevice* device = getDevice();
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(device, nullptr);
  EXPECT_NE(dynamic_cast<CYVODeviceWin32*>(device), nullptr);
  EXPECT_EQ(getDevice(), device);
  setDeviceCreator(nullptr);
  device->release();
  // With the creator removed and the device released, getDevice returns null.
  EXPECT_EQ(getDevice(), nullptr);
}

}  // namespace
}  // namespace yvo
