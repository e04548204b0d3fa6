#pragma once

#include <cstdint>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/core/IImagePresenter.h"
#include "platform/Display.h"
#include "platform/Window.h"

namespace yvo {

// The device over the platform window layer: the main window and its procedure, the message
// pump that drives the main loop, window messages turned into engine events, the video and
// audio drivers made by type, display modes, fullscreen, gamma, caption and web addresses.
// Main thread only.
class CYVODeviceWin32 : public CYVODevice, public IImagePresenter {
 public:
  // Makes the OpenGL driver for a window; null when it cannot.
  using OpenGLDriverCreator = IVideoDriver* (*)(const CDeviceParameters& parameters,
                                                IFilesManager* filesManager,
                                                platform::WindowId window);
  // The OpenGL driver lives beside the device; until one is installed the device falls back
  // to the null driver (with a warning) where OpenGL is asked for.
  static void setOpenGLDriverCreator(OpenGLDriverCreator creator);

  explicit CYVODeviceWin32(const CDeviceParameters& parameters);
  // Restores the desktop display mode when fullscreen; the window itself is left alone.
  ~CYVODeviceWin32() override;

  bool applyCreationParams(const CDeviceParameters& parameters) override;
  bool recreateAudioDriver(int32_t audioDriverType, bool threaded) override;
  // One pass of the main loop; false once the quit message was taken.
  bool pumpAndStep() override;
  void closeDevice() override;
  void setTitleText(const WString& text) override;
  bool hasFocus() const override { return active_; }
  bool isIconified() const override;
  bool applyGamma(float red, float green, float blue, float brightness, float contrast) override;
  bool readGamma(float& red, float& green, float& blue, float& brightness,
                 float& contrast) const override;
  bool openURL(const char* url) override;
  // Sleeps; with pauseClock the device clock stands still meanwhile.
  virtual void pauseFor(uint32_t milliseconds, bool pauseClock);

  bool presentImage(CSoftwareImage* image, void* window, const Rect* source) override;

  // Opens (or adopts) the main window; false for the null driver or when the window cannot be
  // made.
  bool openMainWindow();
  // The message translation of the main window.
  intptr_t windowProc(platform::WindowId window, platform::WindowMessage message, uintptr_t wParam,
                      intptr_t lParam);
  bool createVideoDriverByType();
  bool createAudioDriverByType();
  bool enterFullscreenMode(int32_t width, int32_t height, int32_t bits);
  void resizeWindowForParams(bool fullscreen);
  void applyPendingResize();

  platform::WindowId getWindow() const { return window_; }
  bool isVisible() const { return visible_; }
  bool isResizePending() const { return resizePending_; }

  // Mouse buttons held down in the window; the capture is held while it is at least 1.
  static int32_t captureCount();

 private:
  platform::WindowId window_ = 0;
  bool visible_ = false;
  bool active_ = false;
  bool resizePending_ = false;
};

// The procedure registered with the main window's class: routes to the device that owns the
// window, else to the default handling.
intptr_t engineWindowProc(platform::WindowId window, platform::WindowMessage message,
                          uintptr_t wParam, intptr_t lParam);

// Outer position and size of a window whose client area is width x height: at the origin in
// fullscreen, centred on the screen otherwise.
struct WindowPlacement {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};
WindowPlacement computeWindowRect(bool fullscreen, int32_t width, int32_t height);

// Window styles of the two presentations.
uint32_t windowStyleFor(bool fullscreen);

// One channel's 256-entry ramp, and the gamma read back from one.
void buildGammaTable(float gamma, float brightness, float contrast, uint16_t table[256]);
float gammaFromTable(const uint16_t table[256]);

// Installs the creator that makes getDevice build this device.
void installWin32DeviceCreator();

}  // namespace yvo
