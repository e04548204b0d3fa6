/*
 * Gives the engine device its window layer. The constructor fills the mode list from the display,
 * opens or adopts the main window, then builds the audio and video drivers from the stored type
 * numbers before the base class starts its services. Window messages reach a device through
 * engineWindowProc, which finds the window in a process-wide list and hands the message to that
 * device's windowProc, where it becomes a posted engine event. pumpAndStep is the loop body: it
 * stamps the clock, handles at most one queued message per call, and only on a call that takes no
 * message applies a pending resize and runs one frame step. applyCreationParams and
 * recreateAudioDriver tear down and rebuild a driver, posting the release and created events
 * around the swap.
 */
#include "engine/device/core/CYVODeviceWin32.h"

#include <cmath>
#include <cstdio>
#include <list>
#include <string>
#include <utility>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/COpenALAudioDriver.h"
#include "engine/device/core/CEventDevice.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CPlatformServices.h"
#include "engine/device/core/CVideoModeList.h"
#include "engine/device/files/CFilesManagerWin32.h"
#include "engine/foundation/CDeviceClock.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/String.h"
#include "engine/foundation/WString.h"
#include "engine/scene/CEngineServices.h"
#include "engine/video/CD3D8Driver.h"
#include "engine/video/CD3D9Driver.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IVideoDriver.h"
#include "platform/Clock.h"
#include "platform/DisplayLoss.h"
#include "platform/Keyboard.h"
#include "platform/WindowSystem.h"

namespace yvo {

using platform::WindowId;
using platform::WindowMessage;

namespace {

// Ties a window id to the device whose windowProc gets its messages; an entry with a null device
// sends engineWindowProc to the default procedure.
struct WindowEntry {
  WindowId window;
  CYVODeviceWin32* device;
};

// Process-wide and never destroyed: a window may still get messages late at exit.
std::list<WindowEntry>& windowList() {
  static auto* list = new std::list<WindowEntry>();
  return *list;
}

// Mouse buttons pressed since this window took the capture, shared by every device; windowProc
// zeroes it whenever another window or none holds the capture, and releases the capture when it
// falls below one.
int32_t& captureCounter() {
  static int32_t count = 0;
  return count;
}

// The 256-entry key state array. It is refreshed from the system on key-down only, so a key-up is
// translated with the state read at the last key-down.
uint8_t* keyboardTable() {
  static uint8_t table[256] = {};
  return table;
}

// Null until setOpenGLDriverCreator installs one; with none, an OpenGL request ends with the null
// driver.
CYVODeviceWin32::OpenGLDriverCreator& openGLCreator() {
  static CYVODeviceWin32::OpenGLDriverCreator creator = nullptr;
  return creator;
}

void log(const char* text, int32_t level) {
  CLogWriter::getInstance()->log(text, level);
}

// Widens the sizes to long to match the %ld conversions in the callers' formats; a longer line is
// cut at 95 characters.
void logSize(const char* format, int32_t width, int32_t height) {
  char line[96];
  std::snprintf(line, sizeof(line), format, static_cast<long>(width), static_cast<long>(height));
  log(line, kLogInfo);
}

// The window id travels through parameters_.windowHandle as a pointer-sized integer; windowOf
// reverses this conversion.
void* handleOf(WindowId window) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window));
}

WindowId windowOf(void* handle) {
  return static_cast<WindowId>(reinterpret_cast<uintptr_t>(handle));
}

// Builds the UTF-16 text the window layer takes from the wide string's size() code units.
std::u16string toU16(const WString& text) {
  return std::u16string(text.c_str(), text.size());
}

// The DeviceCreator that installWin32DeviceCreator installs; constructDevice and getDevice reach
// this concrete device through it.
CYVODevice* createWin32Device(const CDeviceParameters& parameters) {
  return new CYVODeviceWin32(parameters);
}

}  // namespace

// Takes effect at the next createVideoDriverByType; a driver already made is kept.
void CYVODeviceWin32::setOpenGLDriverCreator(OpenGLDriverCreator creator) {
  openGLCreator() = creator;
}

int32_t CYVODeviceWin32::captureCount() {
  return captureCounter();
}

// Both styles are popups; fullscreen drops the caption and minimize box. The same style feeds
// adjustWindowRect, createWindow and setWindowStyle, so the measured outer size matches the
// window's real frame.
uint32_t windowStyleFor(bool fullscreen) {
  using namespace platform;
  if (fullscreen) return kStylePopup | kStyleVisible | kStyleSysMenu;
  return kStylePopup | kStyleVisible | kStyleCaption | kStyleSysMenu | kStyleMinimizeBox;
}

// Grows the wanted client size by the frame of the chosen style and centres a windowed placement
// on the screen; fullscreen keeps the x and y that WindowPlacement starts with. Example: a 640x480
// client whose frame adds 6 and 25 gives 646x505, placed at ((1024-646)/2, (768-505)/2) = (189,
// 131) on a 1024x768 screen.
WindowPlacement computeWindowRect(bool fullscreen, int32_t width, int32_t height) {
  platform::WindowSystem& system = platform::windowSystem();
  const platform::WindowRect outer = system.adjustWindowRect(
      platform::WindowRect{0, 0, width, height}, windowStyleFor(fullscreen));
  WindowPlacement placement;
  placement.width = outer.right - outer.left;
  placement.height = outer.bottom - outer.top;
  if (!fullscreen) {
    placement.x = (system.systemMetric(platform::SystemMetric::ScreenWidth) - placement.width) / 2;
    placement.y =
        (system.systemMetric(platform::SystemMetric::ScreenHeight) - placement.height) / 2;
  }
  return placement;
}

// Fills one channel's 16-bit ramp: entry i is i/(255 - contrast*127.5) raised to 1/gamma, scaled
// to 0..65535 and converted, then shifted by the brightness offset and clamped. A gamma of zero or
// less gives exponent 0, and pow with exponent 0 is 1 for any base, so every entry starts at
// 65535. Example: gamma 1, brightness 0, contrast 0 makes entry 128 about 128/255*65535 = 32896.
void buildGammaTable(float gamma, float brightness, float contrast, uint16_t table[256]) {
  // Brightness 1 shifts every entry by about a quarter of the range; negative brightness darkens,
  // and the clamp below absorbs what falls outside 0..65535.
  const int32_t offset = saturateToInt(brightness * 16383.75f);
  // Contrast steepens the ramp: at 0 the inputs span 255 steps, at 1 only 127.5, so with gamma 1
  // input 127 already reaches about 0.996 of full scale and higher inputs clamp.
  const float scale = 1.0f / (255.0f - contrast * 127.5f);
  const float exponent = gamma > 0.0f ? 1.0f / gamma : 0.0f;
  for (int32_t i = 0; i < 256; ++i) {
    const float base = static_cast<float>(i) * scale;
    const float power = std::pow(base, exponent);
    // A contrast of 2 divides by zero; the saturating conversion keeps the NaN and infinities
    // that follow inside the ramp's range instead of undefined behaviour.
    int64_t entry = static_cast<int64_t>(saturateToInt(static_cast<double>(power) * 65535.0 + 0.5));
    // Kept in 64 bits so adding the offset to a saturated entry cannot wrap before the clamp.
    entry += offset;
    if (entry < 0) entry = 0;
    if (entry > 65535) entry = 65535;
    table[i] = static_cast<uint16_t>(entry);
  }
}

// Estimates the gamma a ramp was built with. For each entry j from 1 to 255 that is neither 0 nor
// 65535, log(entry/65535)/log(j/256) is that entry's exponent 1/gamma; the mean is inverted. j
// starts at 1 because log(0) is infinite. A linear ramp gives ratios near 1 and so gamma near 1.
// With no usable entry, or a zero sum that would divide by zero, 1 is returned.
float gammaFromTable(const uint16_t table[256]) {
  double sum = 0.0;
  int32_t n = 0;
  for (int32_t j = 1; j < 256; ++j) {
    const uint16_t entry = table[j];
    if (entry == 0 || entry == 65535) continue;
    sum += std::log(entry / 65535.0) / std::log(j / 256.0);
    ++n;
  }
  if (n > 0 && sum != 0.0) return static_cast<float>(1.0 / (sum / n));
  return 1.0f;
}

// The procedure registered for every window class the engine creates. A linear search finds the
// first entry for the window; a window with no entry, or an entry without a device, goes to the
// default procedure. openMainWindow lists its window only after createWindow has returned.
intptr_t engineWindowProc(WindowId window, WindowMessage message, uintptr_t wParam,
                          intptr_t lParam) {
  for (const WindowEntry& entry : windowList()) {
    if (entry.window != window) continue;
    if (entry.device) return entry.device->windowProc(window, message, wParam, lParam);
    break;
  }
  return platform::windowSystem().defaultWindowProc(window, message, wParam, lParam);
}

namespace {

// The X server is gone: the line is all that can be done before the process ends.
void logDisplayLost(const char* displayName) {
  String line("Lost the connection to the display ");
  line.append(displayName);
  line.append("; the game ends");
  CLogWriter::getInstance()->log(line, kLogError);
}

}  // namespace

// Must run before the first getDevice or constructDevice, which otherwise find no concrete device
// to build.
void installWin32DeviceCreator() {
  setDeviceCreator(&createWin32Device);
}

// Order matters: the files manager is given the settings bag the base constructor made, the window
// must exist before the drivers, and initServices comes last because it expects the files manager
// and drivers. A failed window or driver does not stop construction; the pointer stays null, which
// constructDevice checks for the video driver.
CYVODeviceWin32::CYVODeviceWin32(const CDeviceParameters& parameters) : CYVODevice(parameters) {
  platformServices_ = RefPointer<CPlatformServices>::adopt(new CPlatformServices());
  filesManager_ = RefPointer<IFilesManager>::adopt(new CFilesManagerWin32(this, settings_.get()));

  platform::setDisplayLostHook(&logDisplayLost);
  platform::WindowSystem& system = platform::windowSystem();
  platform::DisplayMode mode;
  // Asks for indices from 0 upward until the window layer reports no mode at that index.
  for (int32_t index = 0; system.enumDisplayMode(index, mode); ++index) {
    videoModeList_->addMode(mode.width, mode.height, mode.bits);
  }
  // If the current mode can't be read, the desktop mode and screen keep what the mode list was
  // built with.
  if (system.currentDisplayMode(mode)) {
    videoModeList_->desktopMode = {mode.width, mode.height, mode.bits};
    // The screen the game measures is the display as it is now.
    videoModeList_->screen = videoModeList_->desktopMode;
  }

  openMainWindow();
  createAudioDriverByType();
  createVideoDriverByType();
  initServices();
}

// Removes the first list entry for this window, so messages arriving later fall to the default
// procedure instead of reaching a destroyed device. The window is not destroyed here; a fullscreen
// device puts the display mode back.
CYVODeviceWin32::~CYVODeviceWin32() {
  std::list<WindowEntry>& list = windowList();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->window == window_) {
      list.erase(it);
      break;
    }
  }
  if (parameters_.fullscreen) platform::windowSystem().restoreDisplayMode();
}

// Three cases: a window already open only refreshes parameters_.windowHandle; a handle in the
// parameters is adopted as an external window; otherwise a class named after the title caption is
// registered and a new window made. Adopted and created windows are then listed for
// engineWindowProc and get a new mouse cursor. Driver type 0 gets no window, so window_ stays 0
// and the calls guarded by window_ != 0 are skipped.
bool CYVODeviceWin32::openMainWindow() {
  if (parameters_.driverType == 0) return false;
  platform::WindowSystem& system = platform::windowSystem();
  if (window_ != 0) {
    parameters_.windowHandle = handleOf(window_);
    return true;
  }
  if (parameters_.windowHandle) {
    usesExternalWindow_ = true;
    window_ = windowOf(parameters_.windowHandle);
    platform::WindowRect outer;
    system.getWindowRect(window_, outer);
    // A width or height of -1 takes the external window's outer size and forces windowed mode;
    // otherwise the window is resized in place to the requested size.
    if (parameters_.width == -1 || parameters_.height == -1) {
      parameters_.width = outer.right - outer.left;
      parameters_.height = outer.bottom - outer.top;
      parameters_.fullscreen = false;
    } else {
      system.moveWindow(window_, outer.left, outer.top, parameters_.width, parameters_.height);
    }
  } else {
    usesExternalWindow_ = false;
    const WString caption = settings_->getStringW("TitleCaption");
    // The caption, narrowed through String, also serves as the window class name.
    const std::string className = String(caption.c_str()).c_str();
    if (!system.registerWindowClass(className, &engineWindowProc)) {
      log("Can't register window class", kLogError);
      return false;
    }
    const WindowPlacement placement =
        computeWindowRect(parameters_.fullscreen, parameters_.width, parameters_.height);
    window_ = system.createWindow(className, toU16(caption), windowStyleFor(parameters_.fullscreen),
                                  placement.x, placement.y, placement.width, placement.height);
    if (window_ == 0) {
      log("Can't create window", kLogError);
      return false;
    }
    parameters_.windowHandle = handleOf(window_);
  }
  windowList().push_back(WindowEntry{window_, this});
  visible_ = true;
  active_ = true;
  // Replaces any earlier cursor; applyCreationParams calls setFrameOffsets again when the
  // fullscreen choice changes.
  mouseCursor_ = RefPointer<CMouseCursor>::adopt(new CMouseCursor(window_));
  mouseCursor_->setFrameOffsets(parameters_.fullscreen);
  return true;
}

// Only for windows the device created: moves and sizes the window to the rectangle of the stored
// parameters, and shows it again when the caller asks for windowed mode.
void CYVODeviceWin32::resizeWindowForParams(bool fullscreen) {
  if (usesExternalWindow_ || window_ == 0) return;
  platform::WindowSystem& system = platform::windowSystem();
  const WindowPlacement placement =
      computeWindowRect(parameters_.fullscreen, parameters_.width, parameters_.height);
  system.moveWindow(window_, placement.x, placement.y, placement.width, placement.height);
  if (!fullscreen) system.showWindow(window_);
}

// Runs from pumpAndStep on a call that took no message, so a burst of Size messages costs one
// driver resize; without a driver the flag stays set until one exists. The client size is read
// fresh, and under 2 pixels in either direction the resize is only logged, though the flag still
// clears. A fullscreen window of another size is moved back, and the driver is given the stored
// size: fullscreen 800x600 reading 798x573 gives the driver 800x600.
void CYVODeviceWin32::applyPendingResize() {
  if (!resizePending_ || !videoDriver_) return;
  platform::WindowRect client;
  platform::windowSystem().getClientRect(window_, client);
  const int32_t width = client.right;
  const int32_t height = client.bottom;
  if (width < 2 || height < 2) {
    logSize("Ignoring resize operation to (%ld %ld)", width, height);
  } else {
    Dimension2d size(width, height);
    if (parameters_.fullscreen && (width != parameters_.width || height != parameters_.height)) {
      resizeWindowForParams(true);
      size = Dimension2d(parameters_.width, parameters_.height);
    }
    logSize("Resizing window (%ld %ld)", width, height);
    videoDriver_->onScreenResize(size);
  }
  resizePending_ = false;
}

// Maps parameters_.driverType to a driver: 0 null, 1 and 2 Direct3D falling back to OpenGL, 3
// OpenGL; 4 and unknown types log and return false with no driver. The window style is set before
// any driver is made. On success the driver is adopted, the window fitted to the parameters, and
// the created event posted after videoDriver_ is set, so handlers can reach the driver through
// getVideoDriver.
bool CYVODeviceWin32::createVideoDriverByType() {
  if (!usesExternalWindow_ && window_ != 0) {
    platform::windowSystem().setWindowStyle(window_, windowStyleFor(parameters_.fullscreen));
  }
  IVideoDriver* driver = nullptr;
  bool useOpenGL = false;
  switch (parameters_.driverType) {
    case 0:
      driver = CNullDriver::create(parameters_, filesManager_.get());
      break;
    case 1:
      driver = CD3D8Driver::create(parameters_, filesManager_.get());
      if (!driver) {
        // There is no Direct3D here: OpenGL stands in, and the stored choice stays as it is.
        log("Could not create DIRECT3D8 Driver. Using OpenGL instead.", kLogWarning);
        useOpenGL = true;
      }
      break;
    case 2:
      driver = CD3D9Driver::create(parameters_, filesManager_.get());
      if (!driver) {
        log("Could not create DIRECT3D9 Driver. Using OpenGL instead.", kLogWarning);
        useOpenGL = true;
      }
      break;
    case 3:
      useOpenGL = true;
      break;
    case 4:
      log("OpenGLES1 driver was not compiled in.", kLogError);
      break;
    default:
      log("Unable to create video driver of unknown type.", kLogError);
      break;
  }
  if (useOpenGL) {
    bool ready = true;
    if (parameters_.fullscreen) {
      ready = enterFullscreenMode(parameters_.width, parameters_.height, parameters_.bits);
    }
    (void)ready;
    // Without an installed OpenGL creator the device still gets a driver, the null one; a creator
    // that fails leaves it with none.
    if (OpenGLDriverCreator creator = openGLCreator()) {
      driver = creator(parameters_, filesManager_.get(), window_);
      if (!driver) log("Could not create OpenGL driver.", kLogError);
    } else {
      log("OpenGL driver is not available. Using the null driver instead.", kLogWarning);
      driver = CNullDriver::create(parameters_, filesManager_.get());
    }
  }
  if (!driver) return false;
  videoDriver_ = RefPointer<IVideoDriver>::adopt(driver);
  resizeWindowForParams(parameters_.fullscreen);
  visible_ = true;
  active_ = true;
  postEvent(new CEventDeviceVideoDriverCreated(driver));
  return true;
}

// Type 0 is null audio, 1 OpenAL; anything else logs and fails. The driver is registered as a
// handler at priority 1 only after its created event was posted, so it does not get that event
// through the handler list.
bool CYVODeviceWin32::createAudioDriverByType() {
  IAudioDriver* driver = nullptr;
  CSoundLoadersRegistry* loaders = CEngineServices::getInstance()->getSoundLoadersRegistry();
  switch (parameters_.audioDriverType) {
    case 0:
      driver = new CNullAudioDriver(parameters_, filesManager_.get(), loaders);
      break;
    case 1:
      driver = createOpenALAudioDriver(parameters_, filesManager_.get(), loaders);
      if (!driver) log("Could not create OpenAL Audio Driver.", kLogError);
      break;
    default:
      log("Unable to create audio driver of unknown type.", kLogError);
      break;
  }
  if (!driver) return false;
  audioDriver_ = RefPointer<IAudioDriver>::adopt(driver);
  CLogWriter::getInstance()->log(String("Using audio: ") + driver->getDescription(), kLogInfo);
  postEvent(new CEventDeviceAudioDriverCreated(driver));
  registerEventHandler(driver, 1);
  return true;
}

// Copies only the video and window fields; the audio settings in parameters_ stay as they were.
// The old video driver is announced and dropped before the window changes, a
// fullscreen-to-windowed switch restores the display mode, and fullscreen with useDesktopSize
// takes the desktop size recorded at construction. An open window is reused, so only its style and
// size change; the result says whether the new driver came up.
bool CYVODeviceWin32::applyCreationParams(const CDeviceParameters& parameters) {
  const bool wasFullscreen = parameters_.fullscreen;
  parameters_.driverType = parameters.driverType;
  parameters_.width = parameters.width;
  parameters_.height = parameters.height;
  parameters_.bits = parameters.bits;
  parameters_.zBufferBits = parameters.zBufferBits;
  parameters_.fullscreen = parameters.fullscreen;
  parameters_.stencilBuffer = parameters.stencilBuffer;
  parameters_.vsync = parameters.vsync;
  parameters_.antiAlias = parameters.antiAlias;
  parameters_.useDesktopSize = parameters.useDesktopSize;
  for (int i = 0; i < 5; ++i) parameters_.driverOptions[i] = parameters.driverOptions[i];
  parameters_.highPrecisionFpu = parameters.highPrecisionFpu;
  parameters_.windowHandle = parameters.windowHandle;

  if (mouseCursor_) mouseCursor_->setFrameOffsets(parameters_.fullscreen);
  if (videoDriver_) {
    // The release event goes out while videoDriver_ still holds the old driver, so handlers can
    // still reach it while they free what they made with it.
    postEvent(new CEventDeviceVideoDriverRelease());
    videoDriver_.reset();
  }
  platform::WindowSystem& system = platform::windowSystem();
  if (wasFullscreen && !parameters_.fullscreen) system.restoreDisplayMode();
  if (parameters_.fullscreen && parameters_.useDesktopSize) {
    parameters_.width = videoModeList_->desktopMode.width;
    parameters_.height = videoModeList_->desktopMode.height;
  }
  openMainWindow();
  const bool created = createVideoDriverByType();
  if (window_ != 0) system.bringToFront(window_);
  return created;
}

// The release event goes out while the old driver is still set, and it is unregistered before the
// device drops its reference, since the handler list holds none. A failed creation leaves no audio
// driver.
bool CYVODeviceWin32::recreateAudioDriver(int32_t audioDriverType, bool threaded) {
  parameters_.audioDriverType = audioDriverType;
  parameters_.audioThreaded = threaded;
  if (audioDriver_) {
    postEvent(new CEventDeviceAudioDriverRelease());
    unregisterEventHandler(audioDriver_.get());
    audioDriver_.reset();
  }
  return createAudioDriverByType();
}

// Starts from the current display mode, so fields other than size and depth keep their values, and
// a failed switch is tried once more with refresh rate 0. Only success sets
// parameters_.fullscreen; each failure kind is logged and false returned with the parameter
// unchanged.
bool CYVODeviceWin32::enterFullscreenMode(int32_t width, int32_t height, int32_t bits) {
  platform::setDisplayLostHook(&logDisplayLost);
  platform::WindowSystem& system = platform::windowSystem();
  platform::DisplayMode mode;
  system.currentDisplayMode(mode);
  mode.width = width;
  mode.height = height;
  mode.bits = bits;
  platform::DisplayChangeResult result = system.changeDisplayMode(window_, mode);
  if (result != platform::DisplayChangeResult::Successful) {
    mode.refreshRate = 0;
    result = system.changeDisplayMode(window_, mode);
  }
  using platform::DisplayChangeResult;
  switch (result) {
    case DisplayChangeResult::Successful:
      parameters_.fullscreen = true;
      return true;
    case DisplayChangeResult::Restart:
      log("Switch to fullscreen: The computer must be restarted in order for the graphics mode "
          "to work.",
          kLogError);
      break;
    case DisplayChangeResult::BadParam:
      log("Switch to fullscreen: An invalid parameter was passed in. This can include an "
          "invalid flag or combination of flags.",
          kLogError);
      break;
    case DisplayChangeResult::BadFlags:
      log("Switch to fullscreen: An invalid set of flags was passed in.", kLogError);
      break;
    case DisplayChangeResult::BadMode:
      log("Switch to fullscreen: The graphics mode is not supported.", kLogError);
      break;
    case DisplayChangeResult::Failed:
      log("Switch to fullscreen: The display driver failed the specified graphics mode.",
          kLogError);
      break;
    default:
      log("An unknown error occured while changing to fullscreen.", kLogError);
      break;
  }
  return false;
}

// Returns false only on the quit message or when waiting for a message fails, which ends the loop.
// A visible window peeks at the queue; a hidden window waits in getMessage and returns after
// dispatching, so it never reaches the frame step. An external window never reads the queue here.
bool CYVODeviceWin32::pumpAndStep() {
  deviceClock_->setCurrentTime(deviceClock_->getRealTime());
  platform::WindowSystem& system = platform::windowSystem();
  if (!usesExternalWindow_) {
    platform::Message message;
    bool taken = false;
    if (visible_) {
      taken = system.peekMessage(message);
    } else {
      // Nothing can arrive any more (-1) ends the loop as the quit message does.
      if (system.getMessage(message) <= 0) return false;
      taken = true;
    }
    if (taken) {
      if (message.id == WindowMessage::Quit) return false;
      system.dispatchMessage(message);
      return true;
    }
  }
  applyPendingResize();
  // Cases: an active window updates with the render flag off; an inactive window passes both flags
  // with 200 ms limits; an inactive fullscreen device passes neither.
  bool update = usesExternalWindow_ || visible_;
  bool render = update && !active_;
  if (!active_ && usesFullscreen()) {
    update = false;
    render = false;
  }
  // Inactive, the interval, step and lag all become 200 ms, so an unfocused game gets at most
  // about five update events a second.
  frameStep(update, render, active_ ? minUpdateInterval_ : 200, active_ ? maxUpdateStep_ : 200,
            200);
  if (usesExternalWindow_) return true;
  // An idle or inactive pass sleeps 20 ms and an active one 1 ms; the setter turns 0 into 1, so an
  // interval set through it always takes the 1 ms branch.
  if (!update || !active_) {
    platform::sleepMs(20);
  } else if (minUpdateInterval_ > 0) {
    platform::sleepMs(1);
  }
  return true;
}

// The base call counts the request before the window is sent Close, which windowProc passes to the
// default procedure.
void CYVODeviceWin32::closeDevice() {
  CYVODevice::closeDevice();
  if (window_ != 0) platform::windowSystem().sendMessage(window_, WindowMessage::Close, 0, 0);
}

void CYVODeviceWin32::setTitleText(const WString& text) {
  if (window_ != 0) platform::windowSystem().setWindowTitle(window_, toU16(text));
}

bool CYVODeviceWin32::isIconified() const {
  platform::ShowState state;
  if (window_ == 0 || !platform::windowSystem().getShowState(window_, state)) return false;
  return state == platform::ShowState::Minimized || state == platform::ShowState::Maximized;
}

// Each channel gets its own gamma while brightness and contrast are shared by all three ramps; the
// result is whether the window layer accepted the ramp.
bool CYVODeviceWin32::applyGamma(float red, float green, float blue, float brightness,
                                 float contrast) {
  platform::GammaRamp ramp;
  buildGammaTable(red, brightness, contrast, ramp.red);
  buildGammaTable(green, brightness, contrast, ramp.green);
  buildGammaTable(blue, brightness, contrast, ramp.blue);
  return platform::windowSystem().setGammaRamp(ramp);
}

// Only the per-channel gammas are recovered; brightness and contrast always come back as 0, even
// when the ramp can't be read, while the gammas are then left untouched.
bool CYVODeviceWin32::readGamma(float& red, float& green, float& blue, float& brightness,
                                float& contrast) const {
  platform::GammaRamp ramp;
  const bool read = platform::windowSystem().getGammaRamp(ramp);
  if (read) {
    red = gammaFromTable(ramp.red);
    green = gammaFromTable(ramp.green);
    blue = gammaFromTable(ramp.blue);
  }
  brightness = 0.0f;
  contrast = 0.0f;
  return read;
}

// A null URL is logged as an empty string and fails without calling the window layer.
bool CYVODeviceWin32::openURL(const char* url) {
  const char* text = url ? url : "";
  if (url && platform::windowSystem().openUrl(url)) return true;
  CLogWriter::getInstance()->log(String("Unable to open URL: ") + text, kLogWarning);
  return false;
}

// With pauseClock, game time stops for the sleep, so it does not count toward the next update. A
// clock that is already paused is neither paused nor resumed here and stays paused.
void CYVODeviceWin32::pauseFor(uint32_t milliseconds, bool pauseClock) {
  if (pauseClock && deviceClock_ && !deviceClock_->isPaused()) {
    deviceClock_->pause();
    platform::sleepMs(milliseconds);
    deviceClock_->resume();
  } else {
    platform::sleepMs(milliseconds);
  }
}

bool CYVODeviceWin32::presentImage(CSoftwareImage* image, void* window, const Rect* source) {
  (void)image;
  (void)source;
  (void)window;
  // The window layer offers no device context to copy pixels into.
  return false;
}

// Turns window messages into posted engine events and answers some itself; what it does not fully
// handle goes to the default procedure. postEvent offers each event to the device first and then
// to the handlers by priority, and its result is ignored; the close request is the exception,
// since its result decides whether the window closes.
intptr_t CYVODeviceWin32::windowProc(WindowId window, WindowMessage message, uintptr_t wParam,
                                     intptr_t lParam) {
  platform::WindowSystem& system = platform::windowSystem();
  int32_t& count = captureCounter();
  // Any other window, or none, holding the capture makes the presses counted for this window
  // stale.
  if (system.capture() != window && count > 0) count = 0;
  const bool fullscreen = parameters_.fullscreen;
  auto byDefault = [&]() { return system.defaultWindowProc(window, message, wParam, lParam); };
  // Decoded for every message, but meaningful only in the mouse cases.
  const int32_t x = platform::pointX(lParam);
  const int32_t y = platform::pointY(lParam);

  switch (message) {
    case WindowMessage::Destroy:
      log("WM_DESTROY command received", kLogInfo);
      // The quit message posted here is what makes the next pumpAndStep return false.
      postEvent(new CEventSystemFlowDestroy());
      system.postQuitMessage(0);
      return 0;
    // Minimizing hides and deactivates the device, which makes pumpAndStep wait on the queue; any
    // other size kind marks a resize for applyPendingResize once the queue is drained.
    case WindowMessage::Size: {
      const auto kind = static_cast<platform::SizeKind>(wParam);
      if (kind == platform::SizeKind::Minimized || kind == platform::SizeKind::MaxHide) {
        visible_ = false;
        active_ = false;
      } else {
        visible_ = true;
        active_ = true;
        resizePending_ = true;
      }
      return 0;
    }
    // Answered without erasing, so the default procedure does not paint the background.
    case WindowMessage::EraseBackground:
      return 0;
    // Active means the low word is non-zero and the high word zero, which in Win32's packing is
    // activated and not minimized.
    case WindowMessage::Activate:
      postEvent(new CEventSystemWindowActivate(platform::lowWord(wParam) != 0 &&
                                               platform::highWord(wParam) == 0));
      return byDefault();
    case WindowMessage::Paint:
      if (!fullscreen && videoDriver_ && !active_) postEvent(new CEventSystemFrameRender());
      return byDefault();
    // For a driver of type 3, fullscreen is left and re-entered around focus changes at the
    // driver's current screen size and depth; other drivers keep the mode. Deactivation is handled
    // only while the device is still marked active, so a repeated message does nothing.
    case WindowMessage::ActivateApp:
      if (wParam != 0) {
        active_ = true;
        if (fullscreen && videoDriver_ && videoDriver_->getDriverType() == 3) {
          const Dimension2d size = videoDriver_->getScreenSize();
          enterFullscreenMode(size.width, size.height, videoDriver_->getScreenBitDepth());
        }
        postEvent(new CEventSystemAppActivate(true));
        log("Application activated.", kLogInfo);
      } else if (active_) {
        active_ = false;
        if (fullscreen && videoDriver_ && videoDriver_->getDriverType() == 3) {
          system.restoreDisplayMode();
        }
        postEvent(new CEventSystemAppActivate(false));
        log("Application deactivated.", kLogInfo);
      }
      return byDefault();
    // In fullscreen every point counts as client area, so the frameless window offers no edges to
    // move or size it by.
    case WindowMessage::NonClientHitTest:
      if (fullscreen) return static_cast<intptr_t>(platform::HitTest::Client);
      return byDefault();
    case WindowMessage::SysCommand: {
      const auto command = static_cast<platform::SysCommand>(wParam);
      switch (command) {
        // Screen saver and monitor power requests are answered 0 and go no further, so neither
        // starts while the window has them.
        case platform::SysCommand::ScreenSave:
        case platform::SysCommand::MonitorPower:
          log("SC_SCREENSAVE or SC_MONITORPOWER command received", kLogInfo);
          return 0;
        // The close request goes to the device and then the handlers; a true from either keeps the
        // window open, and only when neither claims it does the default procedure close it.
        case platform::SysCommand::Close: {
          log("SC_CLOSE command received", kLogInfo);
          CEvent* event = new CEventSystemFlowCloseRequest();
          const bool vetoed = onEvent(event) || dispatchEvent(1, event);
          event->release();
          if (vetoed) return 0;
          return byDefault();
        }
        // Moving the window pauses game time; nothing here resumes the clock.
        case platform::SysCommand::Move:
          log("SC_MOVE command received", kLogInfo);
          if (!deviceClock_->isPaused()) deviceClock_->pause();
          if (fullscreen) return 1;
          return byDefault();
        // Fullscreen refuses sizing, maximizing and the keyboard menu by reporting them handled.
        case platform::SysCommand::Size:
        case platform::SysCommand::Maximize:
        case platform::SysCommand::KeyMenu:
          if (fullscreen) return 1;
          return byDefault();
        default:
          return byDefault();
      }
    }
    // The key state is read only on key-down, so a key-up reuses the modifiers of the last
    // key-down: releasing a key after letting go of Shift still reports Shift down.
    case WindowMessage::KeyDown:
    case WindowMessage::KeyUp: {
      uint8_t* table = keyboardTable();
      const bool down = message == WindowMessage::KeyDown;
      if (down) system.getKeyboardState(table);
      const auto key = static_cast<uint32_t>(wParam);
      const char16_t character = platform::translateKey(key, table);
      const bool shift = (table[platform::kVkShift] & platform::kKeyDown) != 0;
      const bool control = (table[platform::kVkControl] & platform::kKeyDown) != 0;
      if (down) {
        postEvent(
            new CEventInputKeyDown(character, static_cast<int32_t>(key), shift, control, false));
      } else {
        postEvent(
            new CEventInputKeyUp(character, static_cast<int32_t>(key), shift, control, false));
      }
      return 0;
    }
    // Moves are dropped while the window is minimized.
    case WindowMessage::MouseMove:
      if (visible_) postEvent(new CEventInputMouseMove(x, y));
      return 0;
    // Each press bumps the shared counter and captures the mouse, so its release still arrives
    // when the pointer leaves the window.
    case WindowMessage::LeftButtonDown:
    case WindowMessage::RightButtonDown:
    case WindowMessage::MiddleButtonDown:
      ++count;
      system.setCapture(window);
      if (message == WindowMessage::LeftButtonDown) {
        postEvent(new CEventInputMouseLeftDown(x, y));
      } else if (message == WindowMessage::RightButtonDown) {
        postEvent(new CEventInputMouseRightDown(x, y));
      } else {
        postEvent(new CEventInputMouseMiddleDown(x, y));
      }
      return 0;
    case WindowMessage::LeftButtonUp:
    case WindowMessage::RightButtonUp:
    case WindowMessage::MiddleButtonUp:
      // The capture is released once the count drops below one; clamping at 0 keeps a release with
      // no matching press, such as one begun outside the window, from driving it negative.
      --count;
      if (count < 1) {
        count = 0;
        system.releaseCapture();
      }
      if (message == WindowMessage::LeftButtonUp) {
        postEvent(new CEventInputMouseLeftUp(x, y));
      } else if (message == WindowMessage::RightButtonUp) {
        postEvent(new CEventInputMouseRightUp(x, y));
      } else {
        postEvent(new CEventInputMouseMiddleUp(x, y));
      }
      return 0;
    // Posted only while the device has focus, and the message still goes to the default procedure.
    // The position arrives in screen coordinates, so the client origin is subtracted; the high
    // word is the signed delta at 120 per notch, so -240 becomes -2.0.
    case WindowMessage::MouseWheel:
      if (hasFocus()) {
        int32_t originX = 0;
        int32_t originY = 0;
        system.clientToScreen(window, originX, originY);
        const auto notches = static_cast<int16_t>(platform::highWord(wParam));
        postEvent(new CEventInputMouseWheel(x - originX, y - originY,
                                            static_cast<float>(notches / 120.0)));
      }
      return byDefault();
    default:
      return byDefault();
  }
}

}  // namespace yvo
