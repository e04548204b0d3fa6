#pragma once

#include <cstdint>

namespace yvo {

// How the device creates its window and drivers. A plain record, copied by value; the device
// copies the video part (driverType up to windowHandle) and the audio part separately.
struct CDeviceParameters {
  // 0 null, 1 Direct3D 8, 2 Direct3D 9, 3 OpenGL, 4 OpenGL ES 1 (not available).
  int32_t driverType = 0;
  // With an external window, -1 in width or height takes the window's own size.
  int32_t width = 800;
  int32_t height = 600;
  int32_t bits = 16;
  uint8_t zBufferBits = 16;
  bool fullscreen = false;
  bool stencilBuffer = false;
  bool vsync = false;
  uint8_t antiAlias = 0;
  // In fullscreen, width and height become the desktop's.
  bool useDesktopSize = false;
  // Carried with the record; nothing reads them.
  bool driverOptions[5] = {false, true, false, false, false};
  // The Direct3D drivers keep the processor's floating-point precision.
  bool highPrecisionFpu = false;
  // An existing window to draw into; once a window is open it holds that window.
  void* windowHandle = nullptr;
  // 0 null, 1 OpenAL.
  int32_t audioDriverType = 0;
  bool audioThreaded = false;
  const char* version = "0.9.0";
};

}  // namespace yvo
