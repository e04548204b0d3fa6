/*
 * Implements WindowSystem on SDL2 and maps SDL keys onto the Windows-numbered virtual keys of
 * Keyboard.h. The class keeps its own numbering: program window ids map to SDL windows (and back,
 * by SDL window id), while cursors and OpenGL contexts get counters starting at 1, with 0 meaning
 * none. SDL video starts lazily on the first call that needs it and is never shut down. pumpEvents
 * drains SDL's queue and turns each event into a Windows-style Message for queueInput, so callers
 * see Size, Activate, key, button and wheel messages as the Windows numbering expects.
 */
#include "platform/SdlWindowSystem.h"

#include <SDL.h>

#include <cstring>
#include <map>

#include "platform/DisplayLoss.h"
#include "platform/Keyboard.h"
#include "platform/TextConversion.h"

namespace yvo {
namespace platform {

// Maps by physical key position, so the result does not depend on the keyboard layout. Unlisted
// scancodes give 0.
uint32_t virtualKeyFromSdlScancode(int32_t scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kVkA + static_cast<uint32_t>(scancode - SDL_SCANCODE_A);
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    // SDL numbers the digit row 1 to 9 and then 0, so 1..9 map with an offset of one and 0 is
    // handled in the switch. For example, SDL_SCANCODE_3 becomes kVk0 + 3.
    return kVk0 + 1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_1);
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return kVkF1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1);
  }
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    // F13 follows F12 in the virtual-key numbering, so F13..F24 continue at kVkF1 + 12.
    return kVkF1 + 12 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F13);
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    // The keypad has the same 1..9-then-0 order as the digit row, so KP_0 is also handled in the
    // switch.
    return kVkNumpad0 + 1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_KP_1);
  }
  switch (scancode) {
    case SDL_SCANCODE_0:
      return kVk0;
    case SDL_SCANCODE_RETURN:
      return kVkReturn;
    case SDL_SCANCODE_ESCAPE:
      return kVkEscape;
    case SDL_SCANCODE_BACKSPACE:
      return kVkBack;
    case SDL_SCANCODE_TAB:
      return kVkTab;
    case SDL_SCANCODE_SPACE:
      return kVkSpace;
    case SDL_SCANCODE_MINUS:
      return kVkOemMinus;
    case SDL_SCANCODE_EQUALS:
      return kVkOemPlus;
    case SDL_SCANCODE_LEFTBRACKET:
      return kVkOem4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return kVkOem6;
    case SDL_SCANCODE_BACKSLASH:
      return kVkOem5;
    case SDL_SCANCODE_SEMICOLON:
      return kVkOem1;
    case SDL_SCANCODE_APOSTROPHE:
      return kVkOem7;
    case SDL_SCANCODE_GRAVE:
      return kVkOem3;
    case SDL_SCANCODE_COMMA:
      return kVkOemComma;
    case SDL_SCANCODE_PERIOD:
      return kVkOemPeriod;
    case SDL_SCANCODE_SLASH:
      return kVkOem2;
    case SDL_SCANCODE_CAPSLOCK:
      return kVkCapital;
    case SDL_SCANCODE_PRINTSCREEN:
      return kVkSnapshot;
    case SDL_SCANCODE_SCROLLLOCK:
      return kVkScroll;
    case SDL_SCANCODE_PAUSE:
      return kVkPause;
    case SDL_SCANCODE_INSERT:
      return kVkInsert;
    case SDL_SCANCODE_HOME:
      return kVkHome;
    case SDL_SCANCODE_PAGEUP:
      return kVkPrior;
    case SDL_SCANCODE_DELETE:
      return kVkDelete;
    case SDL_SCANCODE_END:
      return kVkEnd;
    case SDL_SCANCODE_PAGEDOWN:
      return kVkNext;
    case SDL_SCANCODE_RIGHT:
      return kVkRight;
    case SDL_SCANCODE_LEFT:
      return kVkLeft;
    case SDL_SCANCODE_DOWN:
      return kVkDown;
    case SDL_SCANCODE_UP:
      return kVkUp;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return kVkNumLock;
    case SDL_SCANCODE_KP_DIVIDE:
      return kVkDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
      return kVkMultiply;
    case SDL_SCANCODE_KP_MINUS:
      return kVkSubtract;
    case SDL_SCANCODE_KP_PLUS:
      return kVkAdd;
    // Keypad Enter gives the same key as Return, so the two cannot be told apart.
    case SDL_SCANCODE_KP_ENTER:
      return kVkReturn;
    case SDL_SCANCODE_KP_0:
      return kVkNumpad0;
    case SDL_SCANCODE_KP_PERIOD:
      return kVkDecimal;
    case SDL_SCANCODE_APPLICATION:
      return kVkApps;
    case SDL_SCANCODE_LCTRL:
    // Left and right modifiers collapse into one key each, except the two GUI keys.
    case SDL_SCANCODE_RCTRL:
      return kVkControl;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return kVkShift;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return kVkMenu;
    case SDL_SCANCODE_LGUI:
      return kVkLWin;
    case SDL_SCANCODE_RGUI:
      return kVkRWin;
    default:
      return 0;
  }
}

uint32_t virtualKeyFromSdlKey(int32_t keycode, int32_t scancode) {
  // Letters come from the keycode, so they follow the active layout. For example, keycode 'q'
  // gives kVkA + 16 even where that key sits elsewhere. All other keys fall back to the scancode.
  if (keycode >= 'a' && keycode <= 'z') return kVkA + static_cast<uint32_t>(keycode - 'a');
  return virtualKeyFromSdlScancode(scancode);
}

namespace {

// Bits for the held buttons in a mouse message's first parameter, built by buttonState.
constexpr uintptr_t kButtonLeft = 0x01;
constexpr uintptr_t kButtonRight = 0x02;
constexpr uintptr_t kButtonMiddle = 0x10;
// One wheel notch is sent as a delta of 120.
constexpr int32_t kWheelNotch = 120;
// Windows marks a key message whose key was already down in bit 30 of its scan data.
constexpr intptr_t kRepeatBit = intptr_t{1} << 30;

// Holds every SDL object it creates in maps keyed by the program's ids. Each call looks the id up
// with find and fails, or does nothing, when the id is unknown.
class SdlWindowSystem final : public WindowSystem {
 public:
  SdlWindowSystem() {
    // The program has its own crash and signal handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }

  bool setWindowTitle(WindowId window, const std::u16string& title) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    SDL_SetWindowTitle(native, toUtf8(title).c_str());
    return true;
  }

  bool setWindowStyle(WindowId window, uint32_t style) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    // The style is stored because moveWindow later computes the frame from it.
    m_styles[window] = style;
    // Only the caption bit reaches SDL: without a caption the window becomes borderless.
    SDL_SetWindowBordered(native, (style & kStyleCaption) != 0 ? SDL_TRUE : SDL_FALSE);
    return true;
  }

  bool moveWindow(WindowId window, int32_t x, int32_t y, int32_t width, int32_t height) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    // The caller gives the outer rectangle. The frame around an empty client area is removed to
    // get SDL's client size and position. For example, with a frame of {-4,-24,4,4}, an outer
    // 648x508 at (0,0) becomes a 640x480 client at (4,24).
    const WindowRect frame = adjustWindowRect(WindowRect{}, m_styles[window]);
    SDL_SetWindowSize(native, width - (frame.right - frame.left),
                      height - (frame.bottom - frame.top));
    SDL_SetWindowPosition(native, x - frame.left, y - frame.top);
    return true;
  }

  bool setWindowIcon(WindowId window, const uint32_t* pixels, int32_t width,
                     int32_t height) override {
    SDL_Window* native = find(window);
    if (native == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
    // The surface only wraps the caller's pixels, so it is freed right after use. The pitch is 4
    // bytes per pixel, e.g. 128 bytes for a row 32 pixels wide.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    SDL_SetWindowIcon(native, surface);
    SDL_FreeSurface(surface);
    return true;
  }

  bool showWindow(WindowId window) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    SDL_ShowWindow(native);
    return true;
  }

  bool getWindowRect(WindowId window, WindowRect& rect) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(native, &x, &y);
    SDL_GetWindowSize(native, &w, &h);
    // Reads the current decoration sizes, which also feed systemMetric.
    readBorders(native);
    // Grows the client rectangle by the cached borders, which are kept from the last successful
    // read when SDL cannot report them.
    rect = WindowRect{x - m_borderLeft, y - m_borderTop, x + w + m_borderRight,
                      y + h + m_borderBottom};
    return true;
  }

  bool getClientRect(WindowId window, WindowRect& rect) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(native, &w, &h);
    // The client area always starts at (0,0) and has the size of the SDL window.
    rect = WindowRect{0, 0, w, h};
    return true;
  }

  bool clientToScreen(WindowId window, int32_t& x, int32_t& y) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    int left = 0, top = 0;
    SDL_GetWindowPosition(native, &left, &top);
    // SDL's window position is the top-left of the client area, so adding it gives screen
    // coordinates.
    x += left;
    y += top;
    return true;
  }

  bool getShowState(WindowId window, ShowState& state) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    const uint32_t flags = SDL_GetWindowFlags(native);
    // Minimized is tested first, so a window that is both minimized and maximized reports
    // Minimized.
    state = (flags & SDL_WINDOW_MINIMIZED) != 0   ? ShowState::Minimized
            : (flags & SDL_WINDOW_MAXIMIZED) != 0 ? ShowState::Maximized
                                                  : ShowState::Normal;
    return true;
  }

  bool bringToFront(WindowId window) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return false;
    SDL_RaiseWindow(native);
    return true;
  }

  int32_t systemMetric(SystemMetric metric) override {
    switch (metric) {
      case SystemMetric::ScreenWidth:
      case SystemMetric::ScreenHeight: {
        SDL_DisplayMode mode;
        // Reads display 0 only; 0 is returned when video cannot start or the mode cannot be read.
        if (!startVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
        return metric == SystemMetric::ScreenWidth ? mode.w : mode.h;
      }
      // The decorations the window manager last put around one of our windows.
      case SystemMetric::DialogFrameX:
        return m_borderLeft;
      case SystemMetric::DialogFrameY:
        return m_borderBottom;
      case SystemMetric::CaptionHeight:
        // The top border includes the caption and the bottom one is a plain edge, so their
        // difference is the caption height. For example, top 28 and bottom 4 give 24.
        return m_borderTop - m_borderBottom;
    }
    return 0;
  }

  int32_t showCursor(bool show) override {
    // A display counter as on Windows: the pointer is shown while the count is 0 or more. Two
    // hides and one show leave -1, so it stays hidden.
    m_displayCount += show ? 1 : -1;
    if (startVideo()) SDL_ShowCursor(m_displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return m_displayCount;
  }

  bool getCursorPos(int32_t& x, int32_t& y) override {
    if (!startVideo()) return false;
    int sx = 0, sy = 0;
    // The global state is used because the position is in screen coordinates, not relative to a
    // window.
    SDL_GetGlobalMouseState(&sx, &sy);
    x = sx;
    y = sy;
    return true;
  }

  bool setCursorPos(int32_t x, int32_t y) override {
    // Both the start and the warp must succeed; SDL returns 0 on success.
    return startVideo() && SDL_WarpMouseGlobal(x, y) == 0;
  }

  CursorId createCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotSpotX,
                        int32_t hotSpotY) override {
    if (pixels == nullptr || width <= 0 || height <= 0 || !startVideo()) return 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return 0;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotSpotX, hotSpotY);
    SDL_FreeSurface(surface);
    if (cursor == nullptr) return 0;
    // Ids only grow and are never reused, so a stale id finds nothing.
    const CursorId id = m_nextCursor++;
    m_cursors[id] = cursor;
    return id;
  }

  void destroyCursor(CursorId cursor) override {
    const auto found = m_cursors.find(cursor);
    if (found == m_cursors.end()) return;
    // If the cursor being freed is in use, the default is selected first so that SDL never keeps
    // using a freed cursor.
    if (SDL_GetCursor() == found->second) SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(found->second);
    m_cursors.erase(found);
  }

  bool setWindowCursor(WindowId window, CursorId cursor) override {
    if (find(window) == nullptr) return false;
    // Id 0 selects the system's default pointer.
    if (cursor == 0) {
      SDL_SetCursor(SDL_GetDefaultCursor());
      return true;
    }
    const auto found = m_cursors.find(cursor);
    if (found == m_cursors.end()) return false;
    SDL_SetCursor(found->second);
    return true;
  }

  bool enumDisplayMode(int32_t index, DisplayMode& mode) override {
    SDL_DisplayMode native;
    // The index is checked against the number of modes on display 0 before SDL is asked.
    if (!startVideo() || index < 0 || index >= SDL_GetNumDisplayModes(0) ||
        SDL_GetDisplayMode(0, index, &native) != 0) {
      return false;
    }
    mode = convert(native);
    return true;
  }

  bool currentDisplayMode(DisplayMode& mode) override {
    SDL_DisplayMode native;
    if (!startVideo() || SDL_GetCurrentDisplayMode(0, &native) != 0) return false;
    mode = convert(native);
    return true;
  }

  DisplayChangeResult changeDisplayMode(WindowId window, const DisplayMode& mode) override {
    SDL_Window* native = find(window);
    if (native == nullptr || mode.width <= 0 || mode.height <= 0) {
      return DisplayChangeResult::BadParam;
    }
    // Only a mode the display lists is taken; SDL would otherwise pick a near one.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode listed;
      if (SDL_GetDisplayMode(0, i, &listed) != 0) continue;
      const DisplayMode candidate = convert(listed);
      // Size and depth must match exactly, and refresh only when one was asked for. For example,
      // 800x600x32 at rate 0 takes the first listed 800x600 32-bit mode at any rate.
      if (candidate.width != mode.width || candidate.height != mode.height ||
          candidate.bits != mode.bits ||
          (mode.refreshRate != 0 && candidate.refreshRate != mode.refreshRate)) {
        continue;
      }
      // A listed mode that matches but cannot be set is Failed; no other listed mode is tried.
      if (SDL_SetWindowDisplayMode(native, &listed) != 0 ||
          SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN) != 0) {
        return DisplayChangeResult::Failed;
      }
      return DisplayChangeResult::Successful;
    }
    // No listed mode matched the request.
    return DisplayChangeResult::BadMode;
  }

  bool restoreDisplayMode() override {
    bool restored = true;
    for (const auto& entry : m_windows) {
      if ((SDL_GetWindowFlags(entry.second) & SDL_WINDOW_FULLSCREEN) != 0) {
        // Every fullscreen window is tried even after one fails. The call comes before && so it is
        // not skipped once restored is false.
        restored = SDL_SetWindowFullscreen(entry.second, 0) == 0 && restored;
      }
    }
    return restored;
  }

  bool setGammaRamp(const GammaRamp& ramp) override {
    // Gamma goes through the window with the lowest id and fails when no window exists.
    SDL_Window* native = anyWindow();
    return native != nullptr &&
           SDL_SetWindowGammaRamp(native, ramp.red, ramp.green, ramp.blue) == 0;
  }

  bool getGammaRamp(GammaRamp& ramp) override {
    SDL_Window* native = anyWindow();
    return native != nullptr &&
           SDL_GetWindowGammaRamp(native, ramp.red, ramp.green, ramp.blue) == 0;
  }

  bool writeClipboard(const std::u16string& text) override {
    return startVideo() && SDL_SetClipboardText(toUtf8(text).c_str()) == 0;
  }

  bool readClipboard(ClipboardText& text) override {
    if (!startVideo()) return false;
    // The result is cleared first, so an empty clipboard is a success that reports no text.
    text = ClipboardText{};
    if (SDL_HasClipboardText() != SDL_TRUE) return true;
    char* bytes = SDL_GetClipboardText();
    if (bytes == nullptr) return true;
    // The system's clipboard text is UTF-8; any other bytes come through unchanged.
    text.hasUnicode = true;
    text.unicode = fromUtf8(bytes);
    SDL_free(bytes);
    return true;
  }

  bool openUrl(const std::string& address) override {
    // An empty address fails without asking SDL.
    return !address.empty() && SDL_OpenURL(address.c_str()) == 0;
  }

  GLContextId createGLContext(WindowId window) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return 0;
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) return 0;
    const GLContextId id = m_nextContext++;
    m_contexts[id] = GLEntry{context, window};
    // SDL_GL_CreateContext makes the new context current on this thread, so the record is updated
    // to match.
    m_current = id;
    return id;
  }

  bool makeGLContextCurrent(WindowId window, GLContextId context) override {
    // Context 0 releases whatever is current, without needing a valid window.
    if (context == 0) {
      SDL_GL_MakeCurrent(nullptr, nullptr);
      m_current = 0;
      return true;
    }
    SDL_Window* native = find(window);
    const auto found = m_contexts.find(context);
    if (native == nullptr || found == m_contexts.end() ||
        SDL_GL_MakeCurrent(native, found->second.context) != 0) {
      return false;
    }
    m_current = context;
    return true;
  }

  void deleteGLContext(GLContextId context) override {
    const auto found = m_contexts.find(context);
    if (found == m_contexts.end()) return;
    if (m_current == context) {
      SDL_GL_MakeCurrent(nullptr, nullptr);
      m_current = 0;
    }
    SDL_GL_DeleteContext(found->second.context);
    m_contexts.erase(found);
  }

  bool getGLFormat(GLContextId context, GLFormat& format) override {
    // SDL reads attributes from the current context, so only that context can answer.
    if (context != m_current || m_contexts.count(context) == 0) return false;
    int value = 0;
    const auto read = [&value](SDL_GLattr attribute) {
      // value is reset before each read, so an attribute SDL cannot read reports 0.
      value = 0;
      SDL_GL_GetAttribute(attribute, &value);
      return static_cast<int32_t>(value);
    };
    format.redBits = read(SDL_GL_RED_SIZE);
    format.greenBits = read(SDL_GL_GREEN_SIZE);
    format.blueBits = read(SDL_GL_BLUE_SIZE);
    format.alphaBits = read(SDL_GL_ALPHA_SIZE);
    format.depthBits = read(SDL_GL_DEPTH_SIZE);
    format.stencilBits = read(SDL_GL_STENCIL_SIZE);
    format.samples = read(SDL_GL_MULTISAMPLESAMPLES);
    format.doubleBuffer = read(SDL_GL_DOUBLEBUFFER) != 0;
    return true;
  }

  bool swapBuffers(WindowId window) override {
    SDL_Window* native = find(window);
    const auto found = m_contexts.find(m_current);
    // Swapping is allowed only when the current context belongs to this window.
    if (native == nullptr || found == m_contexts.end() || found->second.window != window) {
      return false;
    }
    SDL_GL_SwapWindow(native);
    return true;
  }

  bool setSwapInterval(int32_t interval) override {
    // The interval applies to the current context, so one must exist.
    return m_current != 0 && SDL_GL_SetSwapInterval(interval) == 0;
  }

  void* getGLProcAddress(const char* name) override {
    return startVideo() ? SDL_GL_GetProcAddress(name) : nullptr;
  }

 protected:
  bool pumpEvents(bool wait) override {
    // Before video has started no window exists and there are no events to read.
    if (!m_videoStarted) return false;
    SDL_Event event;
    if (wait) {
      // When waiting, one event is waited for and then everything else already queued is drained
      // without blocking.
      if (SDL_WaitEvent(&event) == 0) return false;
      translate(event);
    }
    while (SDL_PollEvent(&event) != 0) translate(event);
    return true;
  }

  bool createNativeWindow(WindowId window, const std::u16string& caption, uint32_t style, int32_t x,
                          int32_t y, int32_t width, int32_t height) override {
    if (!startVideo()) return false;
    // As in moveWindow, the frame is removed so that SDL receives the client position and size.
    const WindowRect frame = adjustWindowRect(WindowRect{}, style);
    uint32_t flags = SDL_WINDOW_OPENGL;
    // The visible bit decides shown or hidden; every window is made for OpenGL.
    flags |= (style & kStyleVisible) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if ((style & kStyleCaption) == 0) flags |= SDL_WINDOW_BORDERLESS;
    // On X11 the pixel format is fixed when the window is made.
    const GLFormat& wanted = requestedPixelFormat();
    const std::string title = toUtf8(caption);
    SDL_Window* native = nullptr;
    // Tries the wanted sample count down to 0, skipping 1 because one sample is no multisampling.
    // Each count tries stencil and depth as wanted, then no stencil, then depth 24, then 16. For
    // example, a request for 4 samples makes up to 16 attempts, ending with 0 samples and 16-bit
    // depth.
    for (int32_t samples = wanted.samples; samples >= 0 && native == nullptr; --samples) {
      if (samples == 1) continue;
      const int32_t fallbacks[][2] = {
          {wanted.stencilBits, wanted.depthBits}, {0, wanted.depthBits}, {0, 24}, {0, 16}};
      for (const auto& tries : fallbacks) {
        // Attributes are reset before each attempt so that values from a failed try do not carry
        // over.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, wanted.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, wanted.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, wanted.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, wanted.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, wanted.doubleBuffer ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, tries[0]);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, tries[1]);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        native = SDL_CreateWindow(title.c_str(), x - frame.left, y - frame.top,
                                  width - (frame.right - frame.left),
                                  height - (frame.bottom - frame.top), flags);
        if (native != nullptr) break;
      }
    }
    if (native == nullptr) return false;
    // The window is registered in all three maps only after SDL has made it.
    m_windows[window] = native;
    m_styles[window] = style;
    m_bySdlId[SDL_GetWindowID(native)] = window;
    readBorders(native);
    return true;
  }

  void destroyNativeWindow(WindowId window) override {
    SDL_Window* native = find(window);
    if (native == nullptr) return;
    // Contexts made on this window are deleted before the window, releasing the current one first.
    for (auto it = m_contexts.begin(); it != m_contexts.end();) {
      if (it->second.window == window) {
        if (m_current == it->first) {
          SDL_GL_MakeCurrent(nullptr, nullptr);
          m_current = 0;
        }
        SDL_GL_DeleteContext(it->second.context);
        it = m_contexts.erase(it);
      } else {
        ++it;
      }
    }
    // The SDL id is read before SDL_DestroyWindow, while the window still exists.
    m_bySdlId.erase(SDL_GetWindowID(native));
    m_styles.erase(window);
    m_windows.erase(window);
    SDL_DestroyWindow(native);
  }

  void captureChanged(WindowId window) override {
    // SDL keeps receiving mouse events outside the window while a window holds the capture.
    if (m_videoStarted) SDL_CaptureMouse(window != 0 ? SDL_TRUE : SDL_FALSE);
  }

 private:
  struct GLEntry {
    SDL_GLContext context = nullptr;
    WindowId window = 0;
  };

  bool startVideo() {
    // Never shut down: the window system lives until the process ends, and the device puts
    // back the desktop mode itself. (Unloading the OpenGL libraries at exit would also strand
    // their allocations.)
    if (!m_videoStarted) {
      // A failed start leaves m_videoStarted false, so the next call tries again.
      m_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      // Characters come from the keys and the keyboard state, not from an input method.
      if (m_videoStarted) SDL_StopTextInput();
      // X's own handler for a lost server runs every exit handler, with threads still going.
      const char* driver = m_videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
      if (driver != nullptr && std::strcmp(driver, "x11") == 0) watchForDisplayLoss();
    }
    return m_videoStarted;
  }

  SDL_Window* find(WindowId window) const {
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second;
  }

  // The map orders by id, so this is the window with the lowest id.
  SDL_Window* anyWindow() const { return m_windows.empty() ? nullptr : m_windows.begin()->second; }

  void readBorders(SDL_Window* native) {
    int top = 0, left = 0, bottom = 0, right = 0;
    // The cache is shared by all windows and changes only when SDL reports sizes, so it holds the
    // last successful read.
    if (SDL_GetWindowBordersSize(native, &top, &left, &bottom, &right) == 0) {
      m_borderTop = top;
      m_borderLeft = left;
      m_borderBottom = bottom;
      m_borderRight = right;
    }
  }

  static DisplayMode convert(const SDL_DisplayMode& native) {
    // Depth is bytes per pixel times 8; for example, a 4-byte format gives 32.
    return DisplayMode{native.w, native.h,
                       static_cast<int32_t>(SDL_BYTESPERPIXEL(native.format)) * 8,
                       native.refresh_rate};
  }

  WindowId windowOf(uint32_t sdlId) const {
    const auto found = m_bySdlId.find(sdlId);
    // 0 marks an SDL window that is not one of ours, and such events are dropped.
    return found == m_bySdlId.end() ? 0 : found->second;
  }

  void queue(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam) {
    queueInput(Message{window, id, wParam, lParam});
  }

  intptr_t clientSize(WindowId window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(find(window), &w, &h);
    // The client width and height are packed into one value for Size messages.
    return packPoint(w, h);
  }

  static uintptr_t buttonState(uint32_t sdlButtons) {
    uintptr_t state = 0;
    if ((sdlButtons & SDL_BUTTON_LMASK) != 0) state |= kButtonLeft;
    if ((sdlButtons & SDL_BUTTON_RMASK) != 0) state |= kButtonRight;
    if ((sdlButtons & SDL_BUTTON_MMASK) != 0) state |= kButtonMiddle;
    return state;
  }

  void translateWindowEvent(const SDL_WindowEvent& event) {
    const WindowId window = windowOf(event.windowID);
    if (window == 0) return;
    // Events for windows that are not ours are ignored.
    switch (event.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        queue(window, WindowMessage::Paint, 0, 0);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
        // Both size changes and restores report Restored with the current client size.
        queue(window, WindowMessage::Size, static_cast<uintptr_t>(SizeKind::Restored),
              clientSize(window));
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        queue(window, WindowMessage::Size, static_cast<uintptr_t>(SizeKind::Maximized),
              clientSize(window));
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        // A minimized window carries no size.
        queue(window, WindowMessage::Size, static_cast<uintptr_t>(SizeKind::Minimized), 0);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Gaining focus sends ActivateApp before Activate; losing focus below sends them in the
        // reverse order, as Windows does.
        queue(window, WindowMessage::ActivateApp, 1, 0);
        queue(window, WindowMessage::Activate,
              packWords(static_cast<uint32_t>(ActivateKind::Active), 0), 0);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST: {
        // A capture held when focus leaves is reported lost and SDL's capture is released before
        // the deactivation messages are queued.
        if (capture() != 0) {
          captureLost();
          SDL_CaptureMouse(SDL_FALSE);
        }
        const bool minimized = (SDL_GetWindowFlags(find(window)) & SDL_WINDOW_MINIMIZED) != 0;
        queue(window, WindowMessage::Activate,
              packWords(static_cast<uint32_t>(ActivateKind::Inactive), minimized ? 1 : 0), 0);
        queue(window, WindowMessage::ActivateApp, 0, 0);
        break;
      }
      case SDL_WINDOWEVENT_CLOSE:
        // A close request arrives as a Close system command, not as a destroyed window.
        queue(window, WindowMessage::SysCommand, static_cast<uintptr_t>(SysCommand::Close), 0);
        break;
      default:
        break;
    }
  }

  void translate(const SDL_Event& event) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        translateWindowEvent(event.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const WindowId window = windowOf(event.key.windowID);
        const uint32_t key = virtualKeyFromSdlKey(event.key.keysym.sym, event.key.keysym.scancode);
        // Keys with no virtual-key number, and keys for windows that are not ours, are dropped.
        if (window == 0 || key == 0) break;
        // The scancode goes in the scan data, with the repeat bit added while the key is held
        // down.
        intptr_t scanData = event.key.keysym.scancode;
        if (event.key.repeat != 0) scanData |= kRepeatBit;
        // As on Windows, Alt chords and the menu keys are system keys the program may ignore.
        const uint16_t mod = event.key.keysym.mod;
        const bool system =
            key == kVkMenu || key == kVkF1 + 9 || ((mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0);
        const bool down = event.type == SDL_KEYDOWN;
        queue(window,
              system ? (down ? WindowMessage::SysKeyDown : WindowMessage::SysKeyUp)
                     : (down ? WindowMessage::KeyDown : WindowMessage::KeyUp),
              key, scanData);
        break;
      }
      case SDL_MOUSEMOTION: {
        const WindowId window = windowOf(event.motion.windowID);
        if (window == 0) break;
        queue(window, WindowMessage::MouseMove, buttonState(event.motion.state),
              packPoint(event.motion.x, event.motion.y));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const WindowId window = windowOf(event.button.windowID);
        if (window == 0) break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        WindowMessage id;
        switch (event.button.button) {
          case SDL_BUTTON_LEFT:
            id = down ? WindowMessage::LeftButtonDown : WindowMessage::LeftButtonUp;
            break;
          case SDL_BUTTON_RIGHT:
            id = down ? WindowMessage::RightButtonDown : WindowMessage::RightButtonUp;
            break;
          case SDL_BUTTON_MIDDLE:
            id = down ? WindowMessage::MiddleButtonDown : WindowMessage::MiddleButtonUp;
            break;
          default:
            // Other buttons produce no message.
            return;
        }
        // The button state is read at translation time, after SDL has applied this press or
        // release.
        queue(window, id, buttonState(SDL_GetMouseState(nullptr, nullptr)),
              packPoint(event.button.x, event.button.y));
        break;
      }
      case SDL_MOUSEWHEEL: {
        const WindowId window = windowOf(event.wheel.windowID);
        // Horizontal-only scrolling is dropped.
        if (window == 0 || event.wheel.y == 0) break;
        int32_t notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        int32_t x = event.wheel.mouseX;
        int32_t y = event.wheel.mouseY;
        // Wheel messages carry screen coordinates, not client ones.
        clientToScreen(window, x, y);
        queue(window, WindowMessage::MouseWheel,
              packWords(0, static_cast<uint32_t>(notches * kWheelNotch)), packPoint(x, y));
        break;
      }
      default:
        break;
    }
  }

  bool m_videoStarted = false;
  // The program's window ids mapped to their SDL windows; m_bySdlId holds the same windows in
  // reverse for events.
  std::map<WindowId, SDL_Window*> m_windows;
  std::map<WindowId, uint32_t> m_styles;
  std::map<uint32_t, WindowId> m_bySdlId;
  // One set of decoration sizes for every window, overwritten by each readBorders call.
  int32_t m_borderTop = 0;
  int32_t m_borderLeft = 0;
  int32_t m_borderBottom = 0;
  int32_t m_borderRight = 0;
  // The display counter of showCursor; it starts at 0, which means shown.
  int32_t m_displayCount = 0;
  CursorId m_nextCursor = 1;
  std::map<CursorId, SDL_Cursor*> m_cursors;
  // The next context id; 0 stays free to mean no context.
  GLContextId m_nextContext = 1;
  std::map<GLContextId, GLEntry> m_contexts;
  // The context this thread last made current, as far as this class has tracked it; 0 is none.
  GLContextId m_current = 0;
};

}  // namespace

WindowSystem* createSdlWindowSystem() {
  // Returns a new object that the caller owns; video itself starts only when first needed.
  return new SdlWindowSystem();
}

}  // namespace platform
}  // namespace yvo
