#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"

namespace yvo {
namespace platform {

// An in-memory window system for headless tests, installed while it lives (one at a time).
// It records every system call it receives as a line of text, answers from state the test
// sets, and hands injected input to the queue the next time the program looks for messages.
class FakeWindowSystem : public WindowSystem {
 public:
  FakeWindowSystem();
  ~FakeWindowSystem() override;

  // Input and system happenings, delivered at the next peek or get.
  void inject(const Message& message);
  // Another program took the mouse capture.
  void loseCapture() { captureLost(); }

  // The calls received, e.g. "setCursorPos 153 123"; cleared by clearCalls.
  const std::vector<std::string>& calls() const { return m_calls; }
  void clearCalls() { m_calls.clear(); }

  struct FakeWindow {
    std::u16string title;
    uint32_t style = 0;
    WindowRect outer;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    ShowState showState = ShowState::Normal;
    CursorId cursor = 0;
  };
  // Null for a window that does not exist.
  FakeWindow* window(WindowId window);

  // What the system answers.
  void setSystemMetric(SystemMetric metric, int32_t value) { m_metrics[metric] = value; }
  void setWindowRectReadable(bool readable) { m_windowRectReadable = readable; }
  void setRefuseWindows(bool refuse) { m_refuseWindows = refuse; }
  void setCursorPosition(int32_t x, int32_t y);
  int32_t cursorX() const { return m_cursorX; }
  int32_t cursorY() const { return m_cursorY; }
  int32_t cursorDisplayCount() const { return m_displayCount; }
  // The pixels a pointer image was made from; empty for one that does not exist.
  std::vector<uint32_t> cursorPixels(CursorId cursor) const;
  void setRefuseCursors(bool refuse) { m_refuseCursors = refuse; }
  void setDisplayModes(const std::vector<DisplayMode>& modes) { m_modes = modes; }
  void setCurrentDisplayMode(const DisplayMode& mode) { m_current = m_desktop = mode; }
  const DisplayMode& displayMode() const { return m_current; }
  // Answers of the next mode changes, in order; Successful once they are used up.
  void queueDisplayChangeResults(const std::vector<DisplayChangeResult>& results);
  void setGammaAvailable(bool available) { m_gammaAvailable = available; }
  const GammaRamp& gammaRamp() const { return m_gamma; }
  void setGammaRampValues(const GammaRamp& ramp) { m_gamma = ramp; }
  void setClipboardOpens(bool opens) { m_clipboardOpens = opens; }
  ClipboardText& clipboard() { return m_clipboard; }
  void setOpenUrlSucceeds(bool succeeds) { m_openUrlSucceeds = succeeds; }
  void setGLAvailable(bool available) { m_glAvailable = available; }
  // A window made gets the requested pixel format; this replaces what contexts report.
  void setGLFormat(const GLFormat& format) { m_glFormat = format; }
  GLContextId currentGLContext() const { return m_currentContext; }
  int32_t swapInterval() const { return m_swapInterval; }

  bool setWindowTitle(WindowId window, const std::u16string& title) override;
  bool setWindowStyle(WindowId window, uint32_t style) override;
  bool moveWindow(WindowId window, int32_t x, int32_t y, int32_t width, int32_t height) override;
  bool showWindow(WindowId window) override;
  bool setWindowIcon(WindowId window, const uint32_t* pixels, int32_t width,
                     int32_t height) override;
  bool getWindowRect(WindowId window, WindowRect& rect) override;
  bool getClientRect(WindowId window, WindowRect& rect) override;
  bool clientToScreen(WindowId window, int32_t& x, int32_t& y) override;
  bool getShowState(WindowId window, ShowState& state) override;
  bool bringToFront(WindowId window) override;
  int32_t systemMetric(SystemMetric metric) override;
  int32_t showCursor(bool show) override;
  bool getCursorPos(int32_t& x, int32_t& y) override;
  bool setCursorPos(int32_t x, int32_t y) override;
  CursorId createCursor(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotSpotX,
                        int32_t hotSpotY) override;
  void destroyCursor(CursorId cursor) override;
  bool setWindowCursor(WindowId window, CursorId cursor) override;
  bool enumDisplayMode(int32_t index, DisplayMode& mode) override;
  bool currentDisplayMode(DisplayMode& mode) override;
  DisplayChangeResult changeDisplayMode(WindowId window, const DisplayMode& mode) override;
  bool restoreDisplayMode() override;
  bool setGammaRamp(const GammaRamp& ramp) override;
  bool getGammaRamp(GammaRamp& ramp) override;
  bool writeClipboard(const std::u16string& text) override;
  bool readClipboard(ClipboardText& text) override;
  bool openUrl(const std::string& address) override;
  GLContextId createGLContext(WindowId window) override;
  bool makeGLContextCurrent(WindowId window, GLContextId context) override;
  void deleteGLContext(GLContextId context) override;
  bool getGLFormat(GLContextId context, GLFormat& format) override;
  bool swapBuffers(WindowId window) override;
  bool setSwapInterval(int32_t interval) override;
  void* getGLProcAddress(const char* name) override;

 protected:
  bool pumpEvents(bool wait) override;
  bool createNativeWindow(WindowId window, const std::u16string& caption, uint32_t style, int32_t x,
                          int32_t y, int32_t width, int32_t height) override;
  void destroyNativeWindow(WindowId window) override;
  void captureChanged(WindowId window) override;

 private:
  void record(const std::string& call) { m_calls.push_back(call); }
  void fitClient(FakeWindow& window);

  std::vector<std::string> m_calls;
  std::deque<Message> m_input;
  std::map<WindowId, FakeWindow> m_fakeWindows;
  std::map<SystemMetric, int32_t> m_metrics;
  bool m_windowRectReadable = true;
  bool m_refuseWindows = false;
  int32_t m_cursorX = 0;
  int32_t m_cursorY = 0;
  int32_t m_displayCount = 0;
  CursorId m_nextCursor = 1;
  std::map<CursorId, std::vector<uint32_t>> m_cursors;
  bool m_refuseCursors = false;
  std::vector<DisplayMode> m_modes;
  DisplayMode m_current;
  DisplayMode m_desktop;
  std::deque<DisplayChangeResult> m_changeResults;
  bool m_gammaAvailable = true;
  GammaRamp m_gamma;
  bool m_clipboardOpens = true;
  ClipboardText m_clipboard;
  bool m_openUrlSucceeds = true;
  bool m_glAvailable = true;
  GLFormat m_glFormat;
  GLContextId m_nextContext = 1;
  std::map<GLContextId, WindowId> m_contexts;
  GLContextId m_currentContext = 0;
  int32_t m_swapInterval = 0;
};

}  // namespace platform
}  // namespace yvo
