/*
 * Keeps the half of the window system that is the same for every backend: window classes and
 * entries, the posted-message queue, mouse capture and a 256-entry key table. peekMessage and
 * getMessage first let the backend's pumpEvents move system input into the queue, then take hands
 * out messages in order, updates the key table from key messages, and yields Quit only once the
 * queue is empty. sendMessage passes a message to the window's watcher and then to its procedure.
 */
#include "platform/WindowSystem.h"

#include "platform/Keyboard.h"
#include "platform/SdlWindowSystem.h"

namespace yvo {
namespace platform {

namespace {

WindowSystem*& installedSystem() {
  // Null until installWindowSystem sets it.
  static WindowSystem* installed = nullptr;
  return installed;
}

bool isToggleKey(uintptr_t key) {
  return key == kVkCapital || key == kVkNumLock || key == kVkScroll;
}

}  // namespace

WindowSystem::WindowSystem() = default;
WindowSystem::~WindowSystem() = default;

bool WindowSystem::registerWindowClass(const std::string& name, WindowProc procedure) {
  if (name.empty() || procedure == nullptr || m_classes.count(name) != 0) return false;
  m_classes[name] = procedure;
  return true;
}

WindowId WindowSystem::createWindow(const std::string& className, const std::u16string& caption,
                                    uint32_t style, int32_t x, int32_t y, int32_t width,
                                    int32_t height) {
  const auto found = m_classes.find(className);
  if (found == m_classes.end()) return 0;
  // The id is taken before the native window exists and the counter advances only on success, so a
  // failed creation leaves the id for the next window.
  const WindowId window = m_nextWindow;
  if (!createNativeWindow(window, caption, style, x, y, width, height)) return 0;
  ++m_nextWindow;
  m_windows[window].procedure = found->second;
  return window;
}

bool WindowSystem::destroyWindow(WindowId window) {
  const auto found = m_windows.find(window);
  if (found == m_windows.end() || found->second.destroying) return false;
  // Set before Destroy is sent, so a procedure that calls destroyWindow again while handling it
  // gets false.
  found->second.destroying = true;
  // Sent while the entry still exists, so both the watcher and the procedure receive it.
  sendMessage(window, WindowMessage::Destroy, 0, 0);
  if (m_capture == window) releaseCapture();
  destroyNativeWindow(window);
  m_windows.erase(window);
  return true;
}

bool WindowSystem::isWindow(WindowId window) const {
  return m_windows.count(window) != 0;
}

bool WindowSystem::postMessage(WindowId window, WindowMessage id, uintptr_t wParam,
                               intptr_t lParam) {
  // Window 0 is accepted; ids start at 1, so dispatching such a message reaches no procedure and
  // returns 0.
  if (window != 0 && !isWindow(window)) return false;
  m_queue.push_back(Message{window, id, wParam, lParam});
  return true;
}

void WindowSystem::postQuitMessage(int32_t exitCode) {
  m_quitPending = true;
  // Several calls leave one pending Quit carrying the last exit code.
  m_exitCode = exitCode;
}

void WindowSystem::queueInput(const Message& message) {
  m_queue.push_back(message);
}

bool WindowSystem::take(Message& message) {
  if (!m_queue.empty()) {
    message = m_queue.front();
    m_queue.pop_front();
    // The keyboard state follows the key messages as the program takes them, so a key's
    // state reads as it was when that key was pressed.
    const bool down =
        message.id == WindowMessage::KeyDown || message.id == WindowMessage::SysKeyDown;
    const bool up = message.id == WindowMessage::KeyUp || message.id == WindowMessage::SysKeyUp;
    if (down && message.wParam < 256) {
      uint8_t& key = m_keyState[message.wParam];
      // The toggle flips only on a press that finds the key up, so auto-repeat leaves it alone.
      // For example, pressing Caps Lock sets both bits, a repeat changes nothing, and the release
      // clears only the down bit.
      if (isToggleKey(message.wParam) && (key & kKeyDown) == 0) key ^= kKeyToggled;
      key |= kKeyDown;
    } else if (up && message.wParam < 256) {
      m_keyState[message.wParam] &= static_cast<uint8_t>(~kKeyDown);
    }
    return true;
  }
  if (m_quitPending) {
    // Cleared so that each pending Quit is handed out once.
    m_quitPending = false;
    message = Message{0, WindowMessage::Quit, static_cast<uintptr_t>(m_exitCode), 0};
    return true;
  }
  return false;
}

bool WindowSystem::peekMessage(Message& message) {
  // Input that has arrived goes ahead of a pending Quit.
  pumpEvents(false);
  return take(message);
}

int32_t WindowSystem::getMessage(Message& message) {
  pumpEvents(false);
  while (!take(message)) {
    // A wait may bring events that queue nothing, so the loop tries again; -1 comes only when the
    // backend says nothing can arrive and nothing is queued or pending.
    if (!pumpEvents(true) && m_queue.empty() && !m_quitPending) return -1;
  }
  return message.id == WindowMessage::Quit ? 0 : 1;
}

intptr_t WindowSystem::dispatchMessage(const Message& message) {
  if (message.id == WindowMessage::Quit) return 0;
  return sendMessage(message.window, message.id, message.wParam, message.lParam);
}

intptr_t WindowSystem::sendMessage(WindowId window, WindowMessage id, uintptr_t wParam,
                                   intptr_t lParam) {
  const auto found = m_windows.find(window);
  if (found == m_windows.end()) return 0;
  if (found->second.watcher)
    found->second.watcher(found->second.watcherContext, id, wParam, lParam);
  return found->second.procedure(window, id, wParam, lParam);
}

bool WindowSystem::watchMessages(WindowId window, MessageWatcher watcher, void* context) {
  const auto found = m_windows.find(window);
  if (found == m_windows.end()) return false;
  found->second.watcher = watcher;
  found->second.watcherContext = watcher ? context : nullptr;
  return true;
}

intptr_t WindowSystem::defaultWindowProc(WindowId window, WindowMessage id, uintptr_t wParam,
                                         intptr_t) {
  switch (id) {
    case WindowMessage::Close:
      destroyWindow(window);
      return 0;
    case WindowMessage::SysCommand:
      if (wParam == static_cast<uintptr_t>(SysCommand::Close)) {
        // Sent rather than destroying directly, so the window's procedure may refuse the Close.
        sendMessage(window, WindowMessage::Close, 0, 0);
      }
      return 0;
    case WindowMessage::NonClientHitTest:
      return static_cast<intptr_t>(HitTest::Client);
    default:
      return 0;
  }
}

void WindowSystem::setCapture(WindowId window) {
  if (!isWindow(window)) return;
  m_capture = window;
  captureChanged(window);
}

void WindowSystem::releaseCapture() {
  if (m_capture == 0) return;
  m_capture = 0;
  captureChanged(0);
}

void WindowSystem::getKeyboardState(uint8_t table[256]) const {
  for (int i = 0; i < 256; ++i) table[i] = m_keyState[i];
}

WindowRect WindowSystem::adjustWindowRect(const WindowRect& client, uint32_t style) {
  WindowRect outer = client;
  if ((style & kStyleCaption) != 0) {
    const int32_t frameX = systemMetric(SystemMetric::DialogFrameX);
    const int32_t frameY = systemMetric(SystemMetric::DialogFrameY);
    outer.left -= frameX;
    outer.right += frameX;
    // Example: frames of 3 and a caption of 20 turn the client rectangle {0,0,640,480} into
    // {-3,-23,643,483}. Without the caption bit the rectangle comes back unchanged.
    outer.top -= frameY + systemMetric(SystemMetric::CaptionHeight);
    outer.bottom += frameY;
  }
  return outer;
}

WindowSystem& windowSystem() {
  if (WindowSystem* installed = installedSystem()) return *installed;
  // Made only on the first call with nothing installed.
  static WindowSystem* real = createSdlWindowSystem();
  return *real;
}

void installWindowSystem(WindowSystem* system) {
  installedSystem() = system;
}

}  // namespace platform
}  // namespace yvo
