/*
 * Drives the SDL window system against a real display. Each test opens a visible captioned window
 * of class DisplayTest, whose procedure records every message before handing it to the default
 * procedure. The tests then push raw SDL events at that window and check which messages come out
 * of peekMessage and dispatchMessage, or exercise OpenGL, display modes, gamma, clipboard and
 * cursor calls. The recorded list is shared by all tests; SetUp clears it, and tests drain and
 * clear again so messages from window creation are not counted.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/SdlWindowSystem.h"
#include "platform/WindowSystem.h"

namespace yvo {
namespace platform {
namespace {

// A function-local static lets the plain-function window procedure reach the list; it lives across
// tests, which is why it is cleared in SetUp and again in tests.
std::vector<Message>& seen() {
  static std::vector<Message> messages;
  return messages;
}

// Recording before forwarding means anything the default handling sends back to this window, such
// as the Close and Destroy after a close box SysCommand, is recorded as well, in the order it
// arrives.
intptr_t recordingProc(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam) {
  seen().push_back(Message{window, id, wParam, lParam});
  return windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// Our windows are SDL windows; tests reach them by caption to push events at them.
uint32_t sdlIdOf(const char* caption) {
  // Scans SDL window ids 1 through 255 for a title equal to the caption and returns 0 if none
  // matches; this needs the caption to be unique, which the test name in it provides.
  for (uint32_t id = 1; id < 256; ++id) {
    SDL_Window* native = SDL_GetWindowFromID(id);
    if (native != nullptr && std::strcmp(SDL_GetWindowTitle(native), caption) == 0) return id;
  }
  return 0;
}

class SdlDisplayTest : public ::testing::Test {
 protected:
  // Registered once per suite, since every test's SetUp creates a window of this class.
  static void SetUpTestSuite() {
    ASSERT_TRUE(windowSystem().registerWindowClass("DisplayTest", recordingProc));
  }

  void SetUp() override {
    seen().clear();
    const uint32_t style = kStylePopup | kStyleVisible | kStyleCaption | kStyleSysMenu;
    // Grows the 320x240 client rectangle by the frame this style adds, so the client area comes
    // out exactly 320x240 as the tests check.
    const WindowRect outer = ws.adjustWindowRect(WindowRect{0, 0, 320, 240}, style);
    caption =
        std::string("Window ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    window = ws.createWindow("DisplayTest", std::u16string(caption.begin(), caption.end()), style,
                             40, 30, outer.right - outer.left, outer.bottom - outer.top);
    ASSERT_NE(window, 0u) << SDL_GetError();
    sdlId = sdlIdOf(caption.c_str());
    ASSERT_NE(sdlId, 0u);
  }

  void TearDown() override {
    // Some tests destroy the window themselves, through the close box for one, so it is checked
    // first.
    if (ws.isWindow(window)) ws.destroyWindow(window);
  }

  // Takes and dispatches everything that is waiting.
  void drain() {
    Message message;
    while (ws.peekMessage(message)) ws.dispatchMessage(message);
  }

  std::vector<Message> seenOf(WindowMessage id) const {
    std::vector<Message> found;
    for (const Message& message : seen()) {
      if (message.id == id) found.push_back(message);
    }
    return found;
  }

  WindowSystem& ws = windowSystem();
  WindowId window = 0;
  uint32_t sdlId = 0;
  std::string caption;
};

TEST_F(SdlDisplayTest, ARealWindowOpensWithItsClientSize) {
  drain();
  WindowRect client;
  ASSERT_TRUE(ws.getClientRect(window, client));
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);
  ShowState state;
  ASSERT_TRUE(ws.getShowState(window, state));
  EXPECT_EQ(state, ShowState::Normal);
  // The UTF-16 title should reach SDL as UTF-8, where the accented letter becomes the two bytes C3
  // A9.
  EXPECT_TRUE(ws.setWindowTitle(window, u"Titled \u00e9"));
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(sdlId)), "Titled \xc3\xa9");
  EXPECT_TRUE(ws.bringToFront(window));
  const std::vector<uint32_t> icon(32 * 32, 0xFF2080C0u);
  EXPECT_TRUE(ws.setWindowIcon(window, icon.data(), 32, 32));
  // A zero width is refused.
  EXPECT_FALSE(ws.setWindowIcon(window, icon.data(), 0, 32));
}

TEST_F(SdlDisplayTest, SdlInputArrivesAsOurMessages) {
  drain();
  // Cleared after draining so only messages from the events pushed below are counted.
  seen().clear();
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_KEYDOWN;
  event.key.windowID = sdlId;
  event.key.keysym.scancode = SDL_SCANCODE_LEFT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // The event is reused, so windowID stays set for this and the next two pushes.
  event.type = SDL_KEYUP;
  event.key.keysym.scancode = SDL_SCANCODE_A;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // With Alt held the key is a system key.
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_F;
  // The Alt modifier stays set for the following LALT push too, so both presses come out as
  // SysKeyDown, two in all.
  event.key.keysym.mod = KMOD_LALT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  event.key.keysym.scancode = SDL_SCANCODE_LALT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);

  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.windowID = sdlId;
  event.button.button = SDL_BUTTON_RIGHT;
  event.button.x = -12;  // captured and dragged out to the left
  event.button.y = 7;
  ASSERT_EQ(SDL_PushEvent(&event), 1);

  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = sdlId;
  event.motion.x = 100;
  event.motion.y = 200;
  ASSERT_EQ(SDL_PushEvent(&event), 1);

  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = sdlId;
  event.wheel.y = -1;  // toward the user
  event.wheel.mouseX = 5;
  event.wheel.mouseY = 6;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  drain();

  const std::vector<Message> downs = seenOf(WindowMessage::KeyDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].window, window);
  EXPECT_EQ(downs[0].wParam, kVkLeft);
  const std::vector<Message> ups = seenOf(WindowMessage::KeyUp);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam, kVkA);
  const std::vector<Message> systemDowns = seenOf(WindowMessage::SysKeyDown);
  ASSERT_EQ(systemDowns.size(), 2u);
  // The F key's code is kVkA plus 5.
  EXPECT_EQ(systemDowns[0].wParam, kVkA + ('F' - 'A'));
  EXPECT_EQ(systemDowns[1].wParam, kVkMenu);

  const std::vector<Message> presses = seenOf(WindowMessage::RightButtonDown);
  ASSERT_EQ(presses.size(), 1u);
  // A negative coordinate must survive being packed into lParam and read back with its sign.
  EXPECT_EQ(pointX(presses[0].lParam), -12);
  EXPECT_EQ(pointY(presses[0].lParam), 7);

  const std::vector<Message> moves = seenOf(WindowMessage::MouseMove);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(pointX(moves.back().lParam), 100);
  EXPECT_EQ(pointY(moves.back().lParam), 200);

  const std::vector<Message> wheels = seenOf(WindowMessage::MouseWheel);
  ASSERT_EQ(wheels.size(), 1u);
  // The wheel amount is in the high word of wParam at 120 per notch, so y = -1 gives -120; the
  // point is in screen coordinates, hence converting the event's client point 5,6 before
  // comparing.
  EXPECT_EQ(static_cast<int16_t>(highWord(wheels[0].wParam)), -120);
  int32_t x = 5, y = 6;
  ASSERT_TRUE(ws.clientToScreen(window, x, y));
  EXPECT_EQ(pointX(wheels[0].lParam), x);
  EXPECT_EQ(pointY(wheels[0].lParam), y);
}

TEST_F(SdlDisplayTest, KeysTypeCharactersThroughTheKeyboardState) {
  drain();
  // Pushes a key event for this window with no key code and no modifiers, only the scancode.
  const auto push = [this](uint32_t type, SDL_Scancode scancode) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.key.windowID = sdlId;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  // Every event is queued before the first peek, so typing '@' and then 'q' requires the state
  // read after each KeyDown to show the keys as of that message: Shift is down for the 2 but
  // already up for the Q.
  push(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
  push(SDL_KEYDOWN, SDL_SCANCODE_2);
  push(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
  push(SDL_KEYDOWN, SDL_SCANCODE_Q);
  std::u16string typed;
  Message message;
  while (ws.peekMessage(message)) {
    // Messages are taken and not dispatched; only key presses are translated.
    if (message.id != WindowMessage::KeyDown) continue;
    uint8_t state[256];
    ws.getKeyboardState(state);
    const char16_t character = translateKey(static_cast<uint32_t>(message.wParam), state);
    if (character != 0) typed += character;
  }
  EXPECT_EQ(typed, u"@q");
}

TEST_F(SdlDisplayTest, GettingAMessageWaitsForInputAndEndsWithQuit) {
  drain();
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.windowID = sdlId;
  event.button.button = SDL_BUTTON_MIDDLE;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // Quit is posted after the press is already queued.
  ws.postQuitMessage(0);
  // The window may have its own happenings in between; the press comes, then Quit last.
  Message message;
  bool pressed = false;
  int32_t result = 0;
  // getMessage gives 1 for each ordinary message and 0 once it returns Quit, which is left in
  // message.
  while ((result = ws.getMessage(message)) == 1) {
    pressed = pressed || message.id == WindowMessage::MiddleButtonDown;
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(message.id, WindowMessage::Quit);
  EXPECT_TRUE(pressed);
}

TEST_F(SdlDisplayTest, WindowHappeningsArriveAsOurMessages) {
  drain();
  seen().clear();
  // Capture is set so the test can check that losing the focus drops it.
  ws.setCapture(window);
  const auto push = [this](uint8_t happening, int32_t data1, int32_t data2) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = sdlId;
    event.window.event = happening;
    event.window.data1 = data1;
    event.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  // Expected mapping: focus lost gives Activate Inactive then ActivateApp 0; minimize and restore
  // each give Size; focus gained gives ActivateApp 1 before Activate Active, the reverse order of
  // losing it.
  push(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0);
  push(SDL_WINDOWEVENT_MINIMIZED, 0, 0);
  push(SDL_WINDOWEVENT_RESTORED, 0, 0);
  push(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0);
  drain();

  struct Expected {
    WindowMessage id;
    uintptr_t wParam;
  };
  const Expected expected[] = {
      {WindowMessage::Activate, static_cast<uintptr_t>(ActivateKind::Inactive)},
      {WindowMessage::ActivateApp, 0},
      {WindowMessage::Size, static_cast<uintptr_t>(SizeKind::Minimized)},
      {WindowMessage::Size, static_cast<uintptr_t>(SizeKind::Restored)},
      {WindowMessage::ActivateApp, 1},
      {WindowMessage::Activate, static_cast<uintptr_t>(ActivateKind::Active)},
  };
  std::vector<Message> got;
  for (const Message& message : seen()) {
    if (message.id == WindowMessage::Activate || message.id == WindowMessage::ActivateApp ||
        message.id == WindowMessage::Size) {
      got.push_back(message);
    }
  }
  // The X server may add focus and size happenings of its own (a late first focus, say), so
  // ours must come in this order among them rather than alone.
  size_t next = 0;
  const Message* restored = nullptr;
  // Matches the expected list as an ordered subsequence of what arrived, skipping anything else in
  // between.
  for (const Message& message : got) {
    if (next == std::size(expected)) break;
    // Only the low word of wParam is compared, so whatever the high word carries does not matter.
    if (message.id != expected[next].id || lowWord(message.wParam) != expected[next].wParam) {
      continue;
    }
    // Entry 3 is the Restored Size message; the pointer into got stays valid because got is not
    // changed afterwards.
    if (next == 3) restored = &message;
    ++next;
  }
  ASSERT_EQ(next, std::size(expected)) << got.size() << " messages seen";
  // The restore reports the client size.
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(pointX(restored->lParam), 320);
  EXPECT_EQ(pointY(restored->lParam), 240);
  // Losing the focus loses the mouse capture.
  EXPECT_EQ(ws.capture(), 0u);
}

TEST_F(SdlDisplayTest, TheCloseBoxDestroysTheWindowThroughItsProcedure) {
  drain();
  seen().clear();
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = sdlId;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  // Pushing the close box event alone should lead, through the procedure and default handling, to
  // SysCommand, Close and Destroy, and the SDL window is gone afterwards.
  drain();
  std::vector<WindowMessage> ids;
  for (const Message& message : seen()) {
    if (message.id == WindowMessage::SysCommand || message.id == WindowMessage::Close ||
        message.id == WindowMessage::Destroy) {
      ids.push_back(message.id);
    }
  }
  EXPECT_EQ(ids, (std::vector<WindowMessage>{WindowMessage::SysCommand, WindowMessage::Close,
                                             WindowMessage::Destroy}));
  EXPECT_FALSE(ws.isWindow(window));
  EXPECT_EQ(SDL_GetWindowFromID(sdlId), nullptr);
}

TEST_F(SdlDisplayTest, AnOpenGLContextDrawsAndSwaps) {
  // The context is made on the window from SetUp and is current before any GL call below.
  const GLContextId context = ws.createGLContext(window);
  ASSERT_NE(context, 0u) << SDL_GetError();
  ASSERT_TRUE(ws.makeGLContextCurrent(window, context));
  GLFormat format;
  ASSERT_TRUE(ws.getGLFormat(context, format));
  EXPECT_TRUE(format.doubleBuffer);
  EXPECT_GE(format.redBits, 5);
  EXPECT_GE(format.depthBits, 16);

  using ClearColor = void (*)(float, float, float, float);
  using Clear = void (*)(unsigned);
  using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
  using Finish = void (*)();
  auto clearColor = reinterpret_cast<ClearColor>(ws.getGLProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(ws.getGLProcAddress("glClear"));
  auto readPixels = reinterpret_cast<ReadPixels>(ws.getGLProcAddress("glReadPixels"));
  auto finish = reinterpret_cast<Finish>(ws.getGLProcAddress("glFinish"));
  ASSERT_TRUE(clearColor && clear && readPixels && finish);
  clearColor(1.0f, 0.0f, 1.0f, 1.0f);
  clear(0x00004000);  // colour buffer
  finish();
  unsigned char pixel[4] = {};
  readPixels(10, 10, 1, 1, 0x1908 /* RGBA */, 0x1401 /* unsigned byte */, pixel);
  // The pixel read back should be the magenta clear colour; alpha is not checked.
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[2], 255);

  // The swap interval needs an extension that a virtual screen may lack: no claim either way.
  ws.setSwapInterval(0);
  EXPECT_TRUE(ws.swapBuffers(window));
  ws.deleteGLContext(context);
  // With the context deleted, swapping and setting the interval both fail.
  EXPECT_FALSE(ws.swapBuffers(window));
  EXPECT_FALSE(ws.setSwapInterval(1));
}

TEST_F(SdlDisplayTest, AnUnavailablePixelFormatFallsBackToOneTheDisplayHas) {
  // Asks for a format beyond what the display offers; the window must still be created and its
  // context must report fewer samples than requested.
  GLFormat wanted{8, 8, 8, 8, 32, 8, 64, true};
  ws.requestPixelFormat(wanted);
  const WindowId other =
      ws.createWindow("DisplayTest", u"Fallback", kStylePopup | kStyleVisible, 0, 0, 64, 64);
  // The plainer request is restored right after creation and before the assertion, so a failed
  // creation cannot leave the large request in place for later windows.
  ws.requestPixelFormat(GLFormat{8, 8, 8, 0, 24, 8, 0, true});
  ASSERT_NE(other, 0u) << SDL_GetError();
  const GLContextId context = ws.createGLContext(other);
  ASSERT_NE(context, 0u) << SDL_GetError();
  GLFormat given;
  ASSERT_TRUE(ws.getGLFormat(context, given));
  EXPECT_LT(given.samples, 64);
  EXPECT_GE(given.depthBits, 16);
  EXPECT_TRUE(ws.swapBuffers(other));
  // TearDown only destroys the SetUp window, so this one is destroyed here.
  EXPECT_TRUE(ws.destroyWindow(other));
}

TEST_F(SdlDisplayTest, FullscreenInTheCurrentModeAndBack) {
  DisplayMode current;
  ASSERT_TRUE(ws.currentDisplayMode(current));
  SDL_Window* native = SDL_GetWindowFromID(sdlId);
  // Changing to the mode already in use still switches the window to fullscreen.
  ASSERT_EQ(ws.changeDisplayMode(window, current), DisplayChangeResult::Successful)
      << SDL_GetError();
  EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN, 0u);
  // Restoring takes the window out of fullscreen again.
  ASSERT_TRUE(ws.restoreDisplayMode());
  EXPECT_EQ(SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(SdlDisplayTest, GammaRampRoundTripWhereTheDisplayHasOne) {
  GammaRamp ramp;
  // Skips rather than fails on displays without a gamma ramp.
  if (!ws.getGammaRamp(ramp)) GTEST_SKIP() << "no gamma ramp: " << SDL_GetError();
  GammaRamp brighter;
  // Each entry is i * 257 + 2000 clamped to 65535, for example 34896 at index 128, while index 255
  // would give 67535 and is clamped.
  for (int i = 0; i < 256; ++i) {
    brighter.red[i] = brighter.green[i] = brighter.blue[i] =
        static_cast<uint16_t>(i * 257 + 2000 > 65535 ? 65535 : i * 257 + 2000);
  }
  ASSERT_TRUE(ws.setGammaRamp(brighter));
  GammaRamp read;
  ASSERT_TRUE(ws.getGammaRamp(read));
  EXPECT_NEAR(read.red[128], brighter.red[128], 300);
  // Puts the display's original ramp back.
  EXPECT_TRUE(ws.setGammaRamp(ramp));
}

TEST_F(SdlDisplayTest, ClipboardTextMakesARoundTrip) {
  // Non-ASCII characters and a newline must all come back unchanged, and only as Unicode text,
  // with no narrow copy.
  const std::u16string text = u"Plimova \u00fc\u20ac line\nnext";
  ASSERT_TRUE(ws.writeClipboard(text));
  ClipboardText read;
  ASSERT_TRUE(ws.readClipboard(read));
  EXPECT_TRUE(read.hasUnicode);
  EXPECT_FALSE(read.hasNarrow);
  EXPECT_EQ(read.unicode, text);
}

TEST_F(SdlDisplayTest, DisplayModesIncludeTheCurrentOne) {
  DisplayMode current;
  ASSERT_TRUE(ws.currentDisplayMode(current));
  EXPECT_GT(current.width, 0);
  EXPECT_GT(current.height, 0);
  EXPECT_GE(current.bits, 16);
  bool listed = false;
  DisplayMode mode;
  // Enumerates from index 0 until the call returns false.
  for (int32_t index = 0; ws.enumDisplayMode(index, mode); ++index) {
    listed = listed || (mode.width == current.width && mode.height == current.height &&
                        mode.bits == current.bits);
  }
  EXPECT_TRUE(listed);
  EXPECT_EQ(ws.systemMetric(SystemMetric::ScreenWidth), current.width);
  EXPECT_EQ(ws.systemMetric(SystemMetric::ScreenHeight), current.height);
  // A size the display does not list is refused without touching the display.
  EXPECT_EQ(ws.changeDisplayMode(window, DisplayMode{123, 45, 32, 0}),
            DisplayChangeResult::BadMode);
}

TEST_F(SdlDisplayTest, ThePointerMovesAndTakesAnImage) {
  // Draining after the move lets any messages it produces be handled before the position is read
  // back.
  ASSERT_TRUE(ws.setCursorPos(77, 66));
  drain();
  int32_t x = 0, y = 0;
  ASSERT_TRUE(ws.getCursorPos(x, y));
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, 66);

  std::vector<uint32_t> pixels(16 * 16, 0xFFFF0000u);
  const CursorId cursor = ws.createCursor(pixels.data(), 16, 16, 3, 2);
  ASSERT_NE(cursor, 0u);
  EXPECT_TRUE(ws.setWindowCursor(window, cursor));
  // 0 is accepted as a cursor as well.
  EXPECT_TRUE(ws.setWindowCursor(window, 0));
  ws.destroyCursor(cursor);
  // A destroyed cursor id is refused.
  EXPECT_FALSE(ws.setWindowCursor(window, cursor));

  // showCursor returns a display count: hiding from 0 gives -1 and showing again brings it back to
  // 0.
  EXPECT_EQ(ws.showCursor(false), -1);
  EXPECT_EQ(ws.showCursor(true), 0);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
