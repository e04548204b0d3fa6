/*
 * A scripted window system for tests that installs itself on construction and removes itself on
 * destruction. Windows, cursors and GL contexts live in maps keyed by their ids. Most calls append
 * a line to a log through record() before doing anything, so refused calls are logged too.
 * Test-set flags make chosen calls fail. Injected messages wait in a queue until pumpEvents passes
 * them on through queueInput.
 */
#include "platform/FakeWindowSystem.h"

#include <string>

#include "platform/TextConversion.h"

namespace yvo {
namespace platform {

namespace {

// Converts UTF-16 captions and titles to UTF-8 for the log lines.
std::string text(const std::u16string& wide) {
  return toUtf8(wide);
}

std::string number(int64_t value) {
  return std::to_string(value);
}

}  // namespace

FakeWindowSystem::FakeWindowSystem() {
  m_metrics[SystemMetric::ScreenWidth] = 1280;
  m_metrics[SystemMetric::ScreenHeight] = 1024;
  m_metrics[SystemMetric::DialogFrameX] = 3;
  m_metrics[SystemMetric::DialogFrameY] = 3;
  m_metrics[SystemMetric::CaptionHeight] = 20;
  // The current mode starts as the desktop mode, and restoreDisplayMode returns to it.
  m_current = m_desktop = DisplayMode{1280, 1024, 32, 60};
  m_glFormat = GLFormat{8, 8, 8, 8, 24, 8, 0, true};
  installWindowSystem(this);
}

FakeWindowSystem::~FakeWindowSystem() {
  installWindowSystem(nullptr);
}

void FakeWindowSystem::inject(const Message& message) {
  m_input.push_back(message);
}

// The wait flag is ignored. Hands on every injected message in injection order and reports whether
// there was any.
bool FakeWindowSystem::pumpEvents(bool) {
  // Nothing arrives on its own here, so a wait with no input would never end.
  if (m_input.empty()) return false;
  while (!m_input.empty()) {
    queueInput(m_input.front());
    m_input.pop_front();
  }
  return true;
}

FakeWindowSystem::FakeWindow* FakeWindowSystem::window(WindowId window) {
  const auto found = m_fakeWindows.find(window);
  return found == m_fakeWindows.end() ? nullptr : &found->second;
}

// The client size is the outer size less the frame that adjustWindowRect adds around an empty
// rect. If the style's frame spans 6 by 26, an outer window of 646 by 506 has a 640 by 480 client.
void FakeWindowSystem::fitClient(FakeWindow& window) {
  const WindowRect frame = adjustWindowRect(WindowRect{}, window.style);
  window.clientWidth = (window.outer.right - window.outer.left) - (frame.right - frame.left);
  window.clientHeight = (window.outer.bottom - window.outer.top) - (frame.bottom - frame.top);
}

bool FakeWindowSystem::createNativeWindow(WindowId id, const std::u16string& caption,
                                          uint32_t style, int32_t x, int32_t y, int32_t width,
                                          int32_t height) {
  record("createWindow " + number(id) + " " + text(caption) + " " + number(x) + " " + number(y) +
         " " + number(width) + " " + number(height));
  // Taken before the refusal check, so a refused creation still changes the format getGLFormat
  // reports.
  m_glFormat = requestedPixelFormat();
  if (m_refuseWindows) return false;
  // Creating a window with an id that is already in use overwrites that entry.
  FakeWindow& window = m_fakeWindows[id];
  window.title = caption;
  window.style = style;
  window.outer = WindowRect{x, y, x + width, y + height};
  fitClient(window);
  return true;
}

void FakeWindowSystem::destroyNativeWindow(WindowId window) {
  record("destroyWindow " + number(window));
  m_fakeWindows.erase(window);
}

void FakeWindowSystem::captureChanged(WindowId window) {
  record("capture " + number(window));
}

bool FakeWindowSystem::setWindowTitle(WindowId id, const std::u16string& title) {
  record("setWindowTitle " + number(id) + " " + text(title));
  FakeWindow* found = window(id);
  if (found == nullptr) return false;
  found->title = title;
  return true;
}

bool FakeWindowSystem::setWindowStyle(WindowId id, uint32_t style) {
  record("setWindowStyle " + number(id) + " " + number(style));
  FakeWindow* found = window(id);
  if (found == nullptr) return false;
  found->style = style;
  fitClient(*found);
  return true;
}

bool FakeWindowSystem::moveWindow(WindowId id, int32_t x, int32_t y, int32_t width,
                                  int32_t height) {
  record("moveWindow " + number(id) + " " + number(x) + " " + number(y) + " " + number(width) +
         " " + number(height));
  FakeWindow* found = window(id);
  if (found == nullptr) return false;
  found->outer = WindowRect{x, y, x + width, y + height};
  fitClient(*found);
  return true;
}

bool FakeWindowSystem::showWindow(WindowId id) {
  record("showWindow " + number(id));
  FakeWindow* found = window(id);
  if (found == nullptr) return false;
  found->style |= kStyleVisible;
  return true;
}

bool FakeWindowSystem::setWindowIcon(WindowId id, const uint32_t* pixels, int32_t width,
                                     int32_t height) {
  record("setWindowIcon " + number(id) + " " + number(width) + " " + number(height));
  return window(id) != nullptr && pixels != nullptr && width > 0 && height > 0;
}

bool FakeWindowSystem::getWindowRect(WindowId id, WindowRect& rect) {
  FakeWindow* found = window(id);
  // m_windowRectReadable lets a test make both rect reads fail.
  if (found == nullptr || !m_windowRectReadable) return false;
  rect = found->outer;
  return true;
}

bool FakeWindowSystem::getClientRect(WindowId id, WindowRect& rect) {
  FakeWindow* found = window(id);
  if (found == nullptr || !m_windowRectReadable) return false;
  rect = WindowRect{0, 0, found->clientWidth, found->clientHeight};
  return true;
}

bool FakeWindowSystem::clientToScreen(WindowId id, int32_t& x, int32_t& y) {
  FakeWindow* found = window(id);
  if (found == nullptr) return false;
  // frame.left and frame.top are the frame's offsets around the client. With outer.left 100 and
  // frame.left -3, client x 0 maps to screen x 103.
  const WindowRect frame = adjustWindowRect(WindowRect{}, found->style);
  x += found->outer.left - frame.left;
  y += found->outer.top - frame.top;
  return true;
}

bool FakeWindowSystem::getShowState(WindowId id, ShowState& state) {
  FakeWindow* found = window(id);
  if (found == nullptr) return false;
  state = found->showState;
  return true;
}

bool FakeWindowSystem::bringToFront(WindowId id) {
  record("bringToFront " + number(id));
  return window(id) != nullptr;
}

int32_t FakeWindowSystem::systemMetric(SystemMetric metric) {
  return m_metrics[metric];
}

int32_t FakeWindowSystem::showCursor(bool show) {
  // A running count that goes up on show and down on hide. The call returns the count after the
  // change.
  m_displayCount += show ? 1 : -1;
  record(std::string("showCursor ") + (show ? "1" : "0"));
  return m_displayCount;
}

void FakeWindowSystem::setCursorPosition(int32_t x, int32_t y) {
  m_cursorX = x;
  m_cursorY = y;
}

bool FakeWindowSystem::getCursorPos(int32_t& x, int32_t& y) {
  x = m_cursorX;
  y = m_cursorY;
  return true;
}

bool FakeWindowSystem::setCursorPos(int32_t x, int32_t y) {
  record("setCursorPos " + number(x) + " " + number(y));
  m_cursorX = x;
  m_cursorY = y;
  return true;
}

CursorId FakeWindowSystem::createCursor(const uint32_t* pixels, int32_t width, int32_t height,
                                        int32_t hotSpotX, int32_t hotSpotY) {
  record("createCursor " + number(width) + " " + number(height) + " " + number(hotSpotX) + " " +
         number(hotSpotY));
  // Returns 0 on refusal, which means no cursor. Ids come from m_nextCursor and are never reused.
  if (m_refuseCursors || pixels == nullptr || width <= 0 || height <= 0) return 0;
  const CursorId cursor = m_nextCursor++;
  // Stores width × height pixels. The size_t product keeps a large cursor from overflowing
  // int32_t.
  m_cursors[cursor].assign(pixels, pixels + size_t(width) * size_t(height));
  return cursor;
}

std::vector<uint32_t> FakeWindowSystem::cursorPixels(CursorId cursor) const {
  const auto found = m_cursors.find(cursor);
  return found == m_cursors.end() ? std::vector<uint32_t>() : found->second;
}

void FakeWindowSystem::destroyCursor(CursorId cursor) {
  record("destroyCursor " + number(cursor));
  m_cursors.erase(cursor);
}

bool FakeWindowSystem::setWindowCursor(WindowId id, CursorId cursor) {
  record("setWindowCursor " + number(id) + " " + number(cursor));
  FakeWindow* found = window(id);
  // Cursor 0 is always accepted and clears the window's cursor. Any other id must belong to a live
  // cursor.
  if (found == nullptr || (cursor != 0 && m_cursors.count(cursor) == 0)) return false;
  found->cursor = cursor;
  return true;
}

bool FakeWindowSystem::enumDisplayMode(int32_t index, DisplayMode& mode) {
  // An index outside the list returns false, which ends enumeration.
  if (index < 0 || static_cast<size_t>(index) >= m_modes.size()) return false;
  mode = m_modes[static_cast<size_t>(index)];
  return true;
}

bool FakeWindowSystem::currentDisplayMode(DisplayMode& mode) {
  mode = m_current;
  return true;
}

// Each changeDisplayMode call uses up one queued result. Once the queue is empty, every change
// succeeds.
void FakeWindowSystem::queueDisplayChangeResults(const std::vector<DisplayChangeResult>& results) {
  m_changeResults.assign(results.begin(), results.end());
}

DisplayChangeResult FakeWindowSystem::changeDisplayMode(WindowId id, const DisplayMode& mode) {
  record("changeDisplayMode " + number(id) + " " + number(mode.width) + "x" + number(mode.height) +
         "x" + number(mode.bits) + "@" + number(mode.refreshRate));
  DisplayChangeResult result = DisplayChangeResult::Successful;
  if (!m_changeResults.empty()) {
    result = m_changeResults.front();
    m_changeResults.pop_front();
  }
  if (result == DisplayChangeResult::Successful) {
    // A request with refresh rate 0 keeps the current rate. From 1280x1024x32@60, a request for
    // 800x600x16@0 gives 800x600x16@60. A failed result leaves the mode unchanged.
    const int32_t rate = mode.refreshRate != 0 ? mode.refreshRate : m_current.refreshRate;
    m_current = DisplayMode{mode.width, mode.height, mode.bits, rate};
  }
  return result;
}

bool FakeWindowSystem::restoreDisplayMode() {
  record("restoreDisplayMode");
  m_current = m_desktop;
  return true;
}

bool FakeWindowSystem::setGammaRamp(const GammaRamp& ramp) {
  record("setGammaRamp");
  if (!m_gammaAvailable) return false;
  m_gamma = ramp;
  return true;
}

bool FakeWindowSystem::getGammaRamp(GammaRamp& ramp) {
  if (!m_gammaAvailable) return false;
  ramp = m_gamma;
  return true;
}

bool FakeWindowSystem::writeClipboard(const std::u16string& value) {
  record("writeClipboard " + text(value));
  if (!m_clipboardOpens) return false;
  // Resets the clipboard so it holds only the Unicode text just written.
  m_clipboard = ClipboardText{};
  m_clipboard.hasUnicode = true;
  m_clipboard.unicode = value;
  return true;
}

bool FakeWindowSystem::readClipboard(ClipboardText& value) {
  if (!m_clipboardOpens) return false;
  value = m_clipboard;
  return true;
}

bool FakeWindowSystem::openUrl(const std::string& address) {
  record("openUrl " + address);
  return m_openUrlSucceeds;
}

GLContextId FakeWindowSystem::createGLContext(WindowId id) {
  record("createGLContext " + number(id));
  // Returns 0 when GL is turned off or the window does not exist. Each context remembers the
  // window it was made for.
  if (!m_glAvailable || window(id) == nullptr) return 0;
  const GLContextId context = m_nextContext++;
  m_contexts[context] = id;
  return context;
}

bool FakeWindowSystem::makeGLContextCurrent(WindowId id, GLContextId context) {
  record("makeGLContextCurrent " + number(id) + " " + number(context));
  // Context 0 releases whatever context is current and always succeeds.
  if (context == 0) {
    m_currentContext = 0;
    return true;
  }
  const auto found = m_contexts.find(context);
  // A context can become current only for the window it was created for.
  if (found == m_contexts.end() || found->second != id) return false;
  m_currentContext = context;
  return true;
}

void FakeWindowSystem::deleteGLContext(GLContextId context) {
  record("deleteGLContext " + number(context));
  // Deleting the current context leaves none current, so swapBuffers and setSwapInterval fail
  // afterwards.
  if (m_currentContext == context) m_currentContext = 0;
  m_contexts.erase(context);
}

bool FakeWindowSystem::getGLFormat(GLContextId context, GLFormat& format) {
  // Every live context reports the same format: the one taken at the last window creation.
  if (m_contexts.count(context) == 0) return false;
  format = m_glFormat;
  return true;
}

bool FakeWindowSystem::swapBuffers(WindowId id) {
  record("swapBuffers " + number(id));
  const auto found = m_contexts.find(m_currentContext);
  // Succeeds only when the current context belongs to this window.
  return found != m_contexts.end() && found->second == id;
}

bool FakeWindowSystem::setSwapInterval(int32_t interval) {
  record("setSwapInterval " + number(interval));
  if (m_currentContext == 0) return false;
  m_swapInterval = interval;
  return true;
}

// No GL functions are provided. Any lookup returns null.
void* FakeWindowSystem::getGLProcAddress(const char*) {
  return nullptr;
}

}  // namespace platform
}  // namespace yvo
