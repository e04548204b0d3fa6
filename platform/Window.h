#pragma once

#include <cstdint>

namespace yvo {
namespace platform {

// A window of the window system; 0 is no window.
using WindowId = uint32_t;

// Window-message ids are our own; the parameters keep the packing the device's window
// procedure decodes (points as signed 16-bit low and high words).
enum class WindowMessage : uint32_t {
  Null = 0,
  Destroy,   // sent while the window is being destroyed
  Size,      // wParam: SizeKind; lParam: client width and height as a point
  Activate,  // wParam low word: ActivateKind; high word: 1 when minimised
  Paint,
  Close,  // default handling destroys the window
  Quit,   // wParam: exit code; never dispatched
  EraseBackground,
  ActivateApp,       // wParam: 1 when the application gains activation, 0 when it loses it
  NonClientHitTest,  // lParam: screen point; result: HitTest
  SysCommand,        // wParam: SysCommand
  KeyDown,           // wParam: virtual key; lParam: scan data
  KeyUp,
  SysKeyDown,  // a key pressed with Alt (without Control), or Alt or F10 itself
  SysKeyUp,
  MouseMove,  // lParam: client point
  LeftButtonDown,
  LeftButtonUp,
  RightButtonDown,
  RightButtonUp,
  MiddleButtonDown,
  MiddleButtonUp,
  MouseWheel,  // wParam high word: signed delta, 120 per notch away from the user; lParam: screen
               // point
  User = 0x400
};

enum class SizeKind : uint32_t {
  Restored = 0,
  Minimized = 1,
  Maximized = 2,
  MaxShow = 3,
  MaxHide = 4
};
enum class ActivateKind : uint32_t { Inactive = 0, Active = 1, ClickActive = 2 };
enum class SysCommand : uint32_t {
  Close = 1,
  Move,
  Size,
  Minimize,
  Maximize,
  Restore,
  KeyMenu,
  ScreenSave,
  MonitorPower
};
enum class HitTest : intptr_t { Nowhere = 0, Client = 1, Caption = 2 };

// Style bits of a window; the extended style does not exist here.
enum WindowStyle : uint32_t {
  kStylePopup = 1u << 0,
  kStyleVisible = 1u << 1,
  kStyleCaption = 1u << 2,
  kStyleSysMenu = 1u << 3,
  kStyleMinimizeBox = 1u << 4,
};

enum class ShowState : uint32_t { Normal = 1, Minimized = 2, Maximized = 3 };

// Measures of the window system that position windows and the pointer.
enum class SystemMetric : uint32_t {
  ScreenWidth,
  ScreenHeight,
  DialogFrameX,
  DialogFrameY,
  CaptionHeight
};

struct Message {
  WindowId window = 0;
  WindowMessage id = WindowMessage::Null;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct WindowRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

using WindowProc = intptr_t (*)(WindowId window, WindowMessage message, uintptr_t wParam,
                                intptr_t lParam);

inline intptr_t packPoint(int32_t x, int32_t y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(x & 0xFFFF));
}
inline int32_t pointX(intptr_t packed) {
  return static_cast<int16_t>(packed & 0xFFFF);
}
inline int32_t pointY(intptr_t packed) {
  return static_cast<int16_t>((packed >> 16) & 0xFFFF);
}
inline uintptr_t packWords(uint32_t low, uint32_t high) {
  return static_cast<uintptr_t>(((high & 0xFFFFu) << 16) | (low & 0xFFFFu));
}
inline uint32_t lowWord(uintptr_t value) {
  return static_cast<uint32_t>(value & 0xFFFF);
}
inline uint32_t highWord(uintptr_t value) {
  return static_cast<uint32_t>((value >> 16) & 0xFFFF);
}

}  // namespace platform
}  // namespace yvo
