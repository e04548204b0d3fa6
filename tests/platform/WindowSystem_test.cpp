/*
 * Exercises FakeWindowSystem, which windowSystem() returns while it exists, through the same calls
 * a game loop makes. The fixture registers a class whose procedure records every message in a
 * shared static list and creates one captioned popup. Each test then injects or posts messages,
 * takes them with peekMessage or getMessage, dispatches them, and checks the recorded messages,
 * the fake's state and its call log. The shared list is cleared in SetUp, so each test sees only
 * the messages it causes.
 */
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FakeWindowSystem.h"
#include "platform/Keyboard.h"

namespace yvo {
namespace platform {
namespace {

// One recorded message; the watcher records window 0, so its entries can be told apart from the
// procedure's.
struct Received {
  WindowId window;
  WindowMessage id;
  uintptr_t wParam;
  intptr_t lParam;
};

// A function-local static, because the plain procedure functions get no context through which to
// reach a list.
std::vector<Received>& received() {
  static std::vector<Received> messages;
  return messages;
}

// Records every message and leaves it to the default handling, as a window procedure that
// handles nothing would.
intptr_t recordingProc(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam) {
  received().push_back(Received{window, id, wParam, lParam});
  // Default handling goes through windowSystem(), so the fake's defaults run, including the chain
  // from Close to Destroy.
  return windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

// Handles Close itself, so the window stays.
intptr_t vetoingProc(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam) {
  received().push_back(Received{window, id, wParam, lParam});
  // Returning 0 without default handling is what keeps the window from being destroyed.
  if (id == WindowMessage::Close) return 0;
  return windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    received().clear();
    ASSERT_TRUE(fake.registerWindowClass("Plimova", recordingProc));
    // An outer size of 806 by 626 with a caption leaves the 800 by 600 client area checked later:
    // 806 minus 3 and 3 is 800, and 626 minus 23 and 3 is 600.
    window = fake.createWindow("Plimova", u"Plimova", kStylePopup | kStyleVisible | kStyleCaption,
                               100, 50, 806, 626);
    ASSERT_NE(window, 0u);
  }

  std::vector<WindowMessage> receivedIds() const {
    std::vector<WindowMessage> ids;
    for (const Received& message : received()) ids.push_back(message.id);
    return ids;
  }

  FakeWindowSystem fake;
  WindowId window = 0;
};

TEST_F(WindowSystemTest, TheFakeIsTheWindowSystemWhileItLives) {
  // Equal addresses show that the fixture's fake is what windowSystem() hands out.
  EXPECT_EQ(&windowSystem(), &fake);
  EXPECT_TRUE(windowSystem().isWindow(window));
}

TEST_F(WindowSystemTest, ClassRegistrationAndWindowCreationFailures) {
  // A duplicate class name, an empty name and a null procedure are refused. An unknown class gives
  // window 0, and setRefuseWindows makes even a registered class fail.
  EXPECT_FALSE(fake.registerWindowClass("Plimova", recordingProc));
  EXPECT_FALSE(fake.registerWindowClass("", recordingProc));
  EXPECT_FALSE(fake.registerWindowClass("Other", nullptr));
  EXPECT_EQ(fake.createWindow("Unknown", u"x", kStylePopup, 0, 0, 10, 10), 0u);
  fake.setRefuseWindows(true);
  EXPECT_EQ(fake.createWindow("Plimova", u"x", kStylePopup, 0, 0, 10, 10), 0u);
}

TEST_F(WindowSystemTest, PostedMessagesComeBackInOrderAndQuitOnlyWhenTheQueueIsEmpty) {
  // Quit is posted first but is held back until the queue is empty.
  fake.postQuitMessage(3);
  ASSERT_TRUE(fake.postMessage(window, WindowMessage::User, 1, 2));
  fake.inject(Message{window, WindowMessage::MouseMove, 0, packPoint(5, 6)});
  // A message for a window that does not exist is refused.
  EXPECT_FALSE(fake.postMessage(window + 40, WindowMessage::User, 0, 0));

  Message message;
  // getMessage returns 1 for an ordinary message.
  ASSERT_EQ(fake.getMessage(message), 1);
  EXPECT_EQ(message.id, WindowMessage::User);
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_EQ(message.lParam, 2);
  // peekMessage takes the message off the queue: the next getMessage finds only Quit.
  ASSERT_TRUE(fake.peekMessage(message));
  EXPECT_EQ(message.id, WindowMessage::MouseMove);
  // 0 marks Quit, whose wParam carries the code given to postQuitMessage, here 3.
  EXPECT_EQ(fake.getMessage(message), 0);
  EXPECT_EQ(message.id, WindowMessage::Quit);
  EXPECT_EQ(message.wParam, 3u);
  // Quit is delivered once; after it nothing can arrive from the fake.
  EXPECT_FALSE(fake.peekMessage(message));
  // -1 marks that nothing can arrive any more.
  EXPECT_EQ(fake.getMessage(message), -1);
}

TEST_F(WindowSystemTest, DispatchCallsTheWindowsProcedureAndSkipsGoneWindows) {
  // Both parameters reach the procedure unchanged: kVkLeft and 75.
  fake.inject(Message{window, WindowMessage::KeyDown, kVkLeft, 75});
  Message message;
  ASSERT_TRUE(fake.peekMessage(message));
  fake.dispatchMessage(message);
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].window, window);
  EXPECT_EQ(received()[0].id, WindowMessage::KeyDown);
  EXPECT_EQ(received()[0].wParam, kVkLeft);
  EXPECT_EQ(received()[0].lParam, 75);

  // The message is posted before the window is destroyed, so it is still queued for a window that
  // is gone.
  ASSERT_TRUE(fake.postMessage(window, WindowMessage::User, 0, 0));
  ASSERT_TRUE(fake.destroyWindow(window));
  // Cleared after destroyWindow, so the Destroy message that call recorded does not count.
  received().clear();
  ASSERT_TRUE(fake.peekMessage(message));
  // Dispatching to a gone window reaches no procedure and answers 0, as does sending to it; a
  // second destroy fails.
  EXPECT_EQ(fake.dispatchMessage(message), 0);
  EXPECT_TRUE(received().empty());
  EXPECT_EQ(fake.sendMessage(window, WindowMessage::User, 0, 0), 0);
  EXPECT_FALSE(fake.destroyWindow(window));
}

// Notes what it sees in the list the procedure writes to, so the order shows.
void watcher(void* context, WindowMessage id, uintptr_t wParam, intptr_t lParam) {
  *static_cast<int*>(context) += 1;
  // Window 0 marks the watcher's entries in the list the procedure also writes to.
  received().push_back(Received{0, id, wParam, lParam});
}

TEST_F(WindowSystemTest, AWatcherSeesEachSentMessageBeforeTheProcedureUntilItStops) {
  int seen = 0;
  // A window that does not exist cannot be watched.
  EXPECT_FALSE(fake.watchMessages(window + 1, watcher, &seen));
  ASSERT_TRUE(fake.watchMessages(window, watcher, &seen));
  fake.inject(Message{window, WindowMessage::ActivateApp, 0, 0});
  Message message;
  ASSERT_TRUE(fake.peekMessage(message));
  fake.dispatchMessage(message);
  // Dispatched and sent messages both pass through the watcher.
  fake.sendMessage(window, WindowMessage::ActivateApp, 1, 0);
  EXPECT_EQ(seen, 2);
  // The entries alternate, watcher then procedure, with the same wParam in each pair: 0,0 for the
  // dispatch and 1,1 for the send.
  ASSERT_EQ(received().size(), 4u);
  for (size_t i : {0u, 2u}) {
    EXPECT_EQ(received()[i].window, 0u) << i;
    EXPECT_EQ(received()[i + 1].window, window) << i;
    EXPECT_EQ(received()[i].wParam, received()[i + 1].wParam) << i;
  }

  // A null callback stops the watching, so seen stays at 2.
  ASSERT_TRUE(fake.watchMessages(window, nullptr, &seen));
  fake.sendMessage(window, WindowMessage::ActivateApp, 0, 0);
  EXPECT_EQ(seen, 2);
  // A destroyed window's watcher goes with it.
  ASSERT_TRUE(fake.watchMessages(window, watcher, &seen));
  ASSERT_TRUE(fake.destroyWindow(window));
  // Destroy still passes through the watcher before the watch is removed; afterwards the gone
  // window cannot be watched.
  EXPECT_EQ(seen, 3);  // the Destroy message
  EXPECT_FALSE(fake.watchMessages(window, watcher, &seen));
}

TEST_F(WindowSystemTest, ACloseThatNobodyHandlesDestroysTheWindow) {
  // The close box: SysCommand Close, whose default sends Close, whose default destroys.
  fake.inject(
      Message{window, WindowMessage::SysCommand, static_cast<uintptr_t>(SysCommand::Close), 0});
  Message message;
  ASSERT_TRUE(fake.peekMessage(message));
  fake.dispatchMessage(message);
  // The default handling of each message produces the next one, and all three reach the recording
  // procedure.
  EXPECT_EQ(receivedIds(),
            (std::vector<WindowMessage>{WindowMessage::SysCommand, WindowMessage::Close,
                                        WindowMessage::Destroy}));
  EXPECT_FALSE(fake.isWindow(window));
  EXPECT_EQ(fake.window(window), nullptr);
  // The fake logs its calls as text, and the last entry is the destroy.
  EXPECT_EQ(fake.calls().back(), "destroyWindow " + std::to_string(window));
}

TEST_F(WindowSystemTest, AProcedureThatHandlesCloseKeepsItsWindow) {
  ASSERT_TRUE(fake.registerWindowClass("Vetoing", vetoingProc));
  const WindowId other = fake.createWindow("Vetoing", u"v", kStylePopup, 0, 0, 10, 10);
  ASSERT_NE(other, 0u);
  // vetoingProc answers Close itself, so the default destroy never runs.
  fake.sendMessage(other, WindowMessage::Close, 0, 0);
  EXPECT_TRUE(fake.isWindow(other));
}

TEST_F(WindowSystemTest, TheDestroyMessageArrivesBeforeTheWindowIsGone) {
  // Static, because the probe's procedure is a plain function and cannot capture a local.
  static bool existedDuringDestroy = false;
  struct Probe {
    static intptr_t proc(WindowId w, WindowMessage id, uintptr_t wp, intptr_t lp) {
      if (id == WindowMessage::Destroy) {
        WindowRect rect;
        // getWindowRect succeeding inside Destroy shows the window still exists when that message
        // arrives.
        existedDuringDestroy = windowSystem().getWindowRect(w, rect);
      }
      return windowSystem().defaultWindowProc(w, id, wp, lp);
    }
  };
  ASSERT_TRUE(fake.registerWindowClass("Probe", Probe::proc));
  const WindowId probe = fake.createWindow("Probe", u"p", kStylePopup, 0, 0, 10, 10);
  // The probe takes the capture, so the test can check that destroying it clears the capture.
  fake.setCapture(probe);
  ASSERT_TRUE(fake.destroyWindow(probe));
  EXPECT_TRUE(existedDuringDestroy);
  // A destroyed window does not keep the capture.
  EXPECT_EQ(fake.capture(), 0u);
}

TEST_F(WindowSystemTest, DefaultHandlingFindsTheClientAreaAndAnswersZeroOtherwise) {
  // The default hit test answers Client; a screen-saver SysCommand answers 0 and leaves the window
  // in place.
  EXPECT_EQ(fake.defaultWindowProc(window, WindowMessage::NonClientHitTest, 0, 0),
            static_cast<intptr_t>(HitTest::Client));
  EXPECT_EQ(fake.defaultWindowProc(window, WindowMessage::SysCommand,
                                   static_cast<uintptr_t>(SysCommand::ScreenSave), 0),
            0);
  EXPECT_TRUE(fake.isWindow(window));
}

TEST_F(WindowSystemTest, CaptureFollowsSetReleaseAndLoss) {
  fake.setCapture(window);
  EXPECT_EQ(fake.capture(), window);
  // Losing the capture and releasing it both leave no window holding it.
  fake.loseCapture();
  EXPECT_EQ(fake.capture(), 0u);
  fake.setCapture(window);
  fake.releaseCapture();
  EXPECT_EQ(fake.capture(), 0u);
  // A window that does not exist cannot take the capture.
  fake.setCapture(window + 7);
  EXPECT_EQ(fake.capture(), 0u);
  const std::string w = std::to_string(window);
  // The log holds the window's creation with its class and rectangle, the two successful captures
  // and one "capture 0". The refused setCapture adds nothing, and only one of the loss and the
  // release leaves an entry.
  EXPECT_EQ(fake.calls(), (std::vector<std::string>{"createWindow " + w + " Plimova 100 50 806 626",
                                                    "capture " + w, "capture " + w, "capture 0"}));
}

TEST_F(WindowSystemTest, KeyboardStateFollowsTheKeyMessagesAsTheyAreTaken) {
  // The seven key messages are queued at once; the state is read after each one is taken, to show
  // it changes when a message leaves the queue.
  fake.inject(Message{window, WindowMessage::SysKeyDown, kVkMenu, 0});
  fake.inject(Message{window, WindowMessage::SysKeyUp, kVkMenu, 0});
  fake.inject(Message{window, WindowMessage::KeyDown, kVkShift, 0});
  fake.inject(Message{window, WindowMessage::KeyDown, kVkCapital, 0});
  fake.inject(Message{window, WindowMessage::KeyUp, kVkShift, 0});
  fake.inject(Message{window, WindowMessage::KeyDown, kVkCapital, 0});  // auto-repeat
  fake.inject(Message{window, WindowMessage::KeyUp, kVkCapital, 0});
  uint8_t state[256];
  Message message;

  // System keys count as well.
  ASSERT_TRUE(fake.peekMessage(message));
  fake.getKeyboardState(state);
  EXPECT_EQ(state[kVkMenu], kKeyDown);
  ASSERT_TRUE(fake.peekMessage(message));
  fake.getKeyboardState(state);
  EXPECT_EQ(state[kVkMenu], 0);

  ASSERT_TRUE(fake.peekMessage(message));
  fake.getKeyboardState(state);
  EXPECT_EQ(state[kVkShift], kKeyDown);
  // Messages still queued have not changed the state yet.
  EXPECT_EQ(state[kVkCapital], 0);

  ASSERT_TRUE(fake.peekMessage(message));
  fake.getKeyboardState(state);
  // The first Caps Lock press sets both the down bit and the toggled bit.
  EXPECT_EQ(state[kVkCapital], kKeyDown | kKeyToggled);

  ASSERT_TRUE(fake.peekMessage(message));
  ASSERT_TRUE(fake.peekMessage(message));
  fake.getKeyboardState(state);
  EXPECT_EQ(state[kVkShift], 0);
  // A repeated press does not toggle Caps Lock again.
  EXPECT_EQ(state[kVkCapital], kKeyDown | kKeyToggled);

  ASSERT_TRUE(fake.peekMessage(message));
  fake.getKeyboardState(state);
  // After the release, only the toggled bit is left.
  EXPECT_EQ(state[kVkCapital], kKeyToggled);
}

TEST_F(WindowSystemTest, OuterRectangleAddsTheFrameOnlyToCaptionedStyles) {
  const WindowRect client{0, 0, 800, 600};
  // A caption adds 3 on the left, right and bottom and 23 on top: 0,0,800,600 becomes
  // -3,-23,803,603.
  const WindowRect windowed = fake.adjustWindowRect(client, kStylePopup | kStyleCaption);
  EXPECT_EQ(windowed.left, -3);
  EXPECT_EQ(windowed.top, -23);
  EXPECT_EQ(windowed.right, 803);
  EXPECT_EQ(windowed.bottom, 603);
  // Without a caption, no frame is added.
  const WindowRect fullscreen = fake.adjustWindowRect(client, kStylePopup | kStyleSysMenu);
  EXPECT_EQ(fullscreen.left, 0);
  EXPECT_EQ(fullscreen.top, 0);
  EXPECT_EQ(fullscreen.right, 800);
  EXPECT_EQ(fullscreen.bottom, 600);

  // The fake's client area and screen origin agree with that frame.
  WindowRect clientRect;
  ASSERT_TRUE(fake.getClientRect(window, clientRect));
  EXPECT_EQ(clientRect.right, 800);
  EXPECT_EQ(clientRect.bottom, 600);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(fake.clientToScreen(window, x, y));
  // The client origin is the window's corner 100,50 plus the frame's 3,23, giving 103,73.
  EXPECT_EQ(x, 103);
  EXPECT_EQ(y, 73);
}

// Each coordinate is packed into a signed 16-bit word; -32768 and 32767 test both ends, and -1
// must survive sign extension.
TEST(WindowParamsTest, PointsAreSignedSixteenBitWords) {
  struct Case {
    int32_t x, y;
  };
  const Case cases[] = {{0, 0}, {5, 600}, {-1, -20}, {-32768, 32767}, {1279, -1}};
  for (const Case& c : cases) {
    const intptr_t packed = packPoint(c.x, c.y);
    EXPECT_EQ(pointX(packed), c.x) << c.x << "," << c.y;
    EXPECT_EQ(pointY(packed), c.y) << c.x << "," << c.y;
  }
  // A wheel delta of -120 is stored in the high word and read back by casting it to int16_t.
  const uintptr_t wheel = packWords(0, static_cast<uint32_t>(-120));
  EXPECT_EQ(static_cast<int16_t>(highWord(wheel)), -120);
  EXPECT_EQ(lowWord(wheel), 0u);
}

}  // namespace
}  // namespace platform
}  // namespace yvo
