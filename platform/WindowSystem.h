#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "platform/Clipboard.h"
#include "platform/Cursor.h"
#include "platform/Display.h"
#include "platform/GLContext.h"
#include "platform/Window.h"

namespace yvo {
namespace platform {

// The windows, input, pointer, display, clipboard and OpenGL services of the machine, shaped
// after what the device needs. The window classes, the posted-message queue with its
// peek/get/dispatch semantics, mouse capture and the keyboard state are kept here, the same
// for every backend; a backend supplies the system side. Main thread only.
class WindowSystem {
 public:
  WindowSystem();
  virtual ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // Window classes and windows.
  // False for an empty name, a missing procedure or a name already registered.
  bool registerWindowClass(const std::string& name, WindowProc procedure);
  // The position and size are of the outer rectangle. 0 for an unknown class or when the
  // system refuses the window.
  WindowId createWindow(const std::string& className, const std::u16string& caption, uint32_t style,
                        int32_t x, int32_t y, int32_t width, int32_t height);
  // Sends Destroy to the window's procedure, then destroys the window. Messages still queued
  // for it are dropped when they are dispatched.
  bool destroyWindow(WindowId window);
  // The OpenGL pixel format that windows made from now on ask for (colour, alpha, depth and
  // stencil bits, samples). A system that cannot give it all gives the nearest it has, first
  // dropping the stencil, then depth bits, then samples; getGLFormat tells what was given.
  void requestPixelFormat(const GLFormat& format) { m_pixelFormat = format; }
  const GLFormat& requestedPixelFormat() const { return m_pixelFormat; }
  bool isWindow(WindowId window) const;

  // The posted-message queue. Quit is taken only once the queue holds nothing else.
  bool postMessage(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam);
  void postQuitMessage(int32_t exitCode);
  // Takes the next message without waiting; false when there is none.
  bool peekMessage(Message& message);
  // Waits for the next message: 1 with a message, 0 with Quit, -1 when nothing can arrive.
  int32_t getMessage(Message& message);
  // Calls the procedure of the message's window; 0 for a window that no longer exists.
  intptr_t dispatchMessage(const Message& message);
  // Calls the window's procedure at once, bypassing the queue.
  intptr_t sendMessage(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam);
  // What a procedure does with a message it leaves alone: Close destroys the window,
  // SysCommand Close sends Close, the hit test finds the client area, the rest answers 0.
  intptr_t defaultWindowProc(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam);
  // Sees each message sent to the window before its procedure does, as a graphics layer
  // follows its focus window. One watcher a window; a null watcher stops watching. False for
  // an unknown window.
  using MessageWatcher = void (*)(void* context, WindowMessage id, uintptr_t wParam,
                                  intptr_t lParam);
  bool watchMessages(WindowId window, MessageWatcher watcher, void* context);

  // Mouse capture: the window that receives the mouse while a button is held.
  void setCapture(WindowId window);
  void releaseCapture();
  WindowId capture() const { return m_capture; }

  // The keyboard as of the last key message taken from the queue.
  void getKeyboardState(uint8_t table[256]) const;

  // The outer rectangle for a client rectangle under a style (no menu).
  WindowRect adjustWindowRect(const WindowRect& client, uint32_t style);

  // Windows.
  virtual bool setWindowTitle(WindowId window, const std::u16string& title) = 0;
  virtual bool setWindowStyle(WindowId window, uint32_t style) = 0;
  // Outer position and size in screen coordinates.
  virtual bool moveWindow(WindowId window, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual bool showWindow(WindowId window) = 0;
  // From 32-bit pixels (0xAARRGGBB words, rows top-down).
  virtual bool setWindowIcon(WindowId window, const uint32_t* pixels, int32_t width,
                             int32_t height) = 0;
  virtual bool getWindowRect(WindowId window, WindowRect& rect) = 0;
  // Left and top are 0; right and bottom are the client width and height.
  virtual bool getClientRect(WindowId window, WindowRect& rect) = 0;
  virtual bool clientToScreen(WindowId window, int32_t& x, int32_t& y) = 0;
  virtual bool getShowState(WindowId window, ShowState& state) = 0;
  // Activates the window and brings it in front of the others.
  virtual bool bringToFront(WindowId window) = 0;
  virtual int32_t systemMetric(SystemMetric metric) = 0;

  // The pointer.
  // Changes the pointer's display count by one; returns the new count (shown while >= 0).
  virtual int32_t showCursor(bool show) = 0;
  // Screen coordinates.
  virtual bool getCursorPos(int32_t& x, int32_t& y) = 0;
  virtual bool setCursorPos(int32_t x, int32_t y) = 0;
  // From 32-bit pixels (0xAARRGGBB words, rows top-down); 0 on failure.
  virtual CursorId createCursor(const uint32_t* pixels, int32_t width, int32_t height,
                                int32_t hotSpotX, int32_t hotSpotY) = 0;
  virtual void destroyCursor(CursorId cursor) = 0;
  // The image shown over the window; 0 puts back the system arrow.
  virtual bool setWindowCursor(WindowId window, CursorId cursor) = 0;

  // The display.
  // Modes by number 0, 1, 2 ...; false past the last.
  virtual bool enumDisplayMode(int32_t index, DisplayMode& mode) = 0;
  virtual bool currentDisplayMode(DisplayMode& mode) = 0;
  // Switches the display to the mode for the window in fullscreen; a refresh rate of 0 keeps
  // the current one.
  virtual DisplayChangeResult changeDisplayMode(WindowId window, const DisplayMode& mode) = 0;
  // Puts back the desktop mode.
  virtual bool restoreDisplayMode() = 0;
  virtual bool setGammaRamp(const GammaRamp& ramp) = 0;
  virtual bool getGammaRamp(GammaRamp& ramp) = 0;

  // The clipboard's text; false when the clipboard cannot be opened.
  virtual bool writeClipboard(const std::u16string& text) = 0;
  virtual bool readClipboard(ClipboardText& text) = 0;

  // Opens a web address (or a file) with the user's program for it.
  virtual bool openUrl(const std::string& address) = 0;

  // OpenGL for a window: a context is made for the window's pixel format.
  virtual GLContextId createGLContext(WindowId window) = 0;
  virtual bool makeGLContextCurrent(WindowId window, GLContextId context) = 0;
  virtual void deleteGLContext(GLContextId context) = 0;
  virtual bool getGLFormat(GLContextId context, GLFormat& format) = 0;
  virtual bool swapBuffers(WindowId window) = 0;
  // 1 waits for the vertical retrace, 0 does not.
  virtual bool setSwapInterval(int32_t interval) = 0;
  virtual void* getGLProcAddress(const char* name) = 0;

 protected:
  // Moves pending system input into the queue (queueInput); with wait, blocks until at least
  // one system event arrived, false when none ever can.
  virtual bool pumpEvents(bool wait) = 0;
  virtual bool createNativeWindow(WindowId window, const std::u16string& caption, uint32_t style,
                                  int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void destroyNativeWindow(WindowId window) = 0;
  virtual void captureChanged(WindowId window) = 0;

  // Input from the system joins the queue behind what was posted before it.
  void queueInput(const Message& message);
  // The system took the capture away (another program, a lost focus).
  void captureLost() { m_capture = 0; }

 private:
  bool take(Message& message);

  struct WindowEntry {
    WindowProc procedure = nullptr;
    MessageWatcher watcher = nullptr;
    void* watcherContext = nullptr;
    bool destroying = false;
  };
  std::map<std::string, WindowProc> m_classes;
  std::map<WindowId, WindowEntry> m_windows;
  WindowId m_nextWindow = 1;
  std::deque<Message> m_queue;
  bool m_quitPending = false;
  int32_t m_exitCode = 0;
  WindowId m_capture = 0;
  uint8_t m_keyState[256] = {};
  GLFormat m_pixelFormat{8, 8, 8, 0, 24, 8, 0, true};
};

// The window system in use: the installed stand-in, else the real one (SDL), made on first
// use and never destroyed.
WindowSystem& windowSystem();
// Test hook: routes windowSystem() to a stand-in; nullptr puts back the real one.
void installWindowSystem(WindowSystem* system);

}  // namespace platform
}  // namespace yvo
