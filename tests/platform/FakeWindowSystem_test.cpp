/*
 * Exercises FakeWindowSystem, which keeps window, display, GL context, clipboard and cursor state
 * that tests can read back, and logs calls as text. Each test starts with the class "Test"
 * registered and one 806x626 captioned popup at (100,50), with the call log cleared. Setters such
 * as queueDisplayChangeResults, setGLAvailable, setClipboardOpens and setWindowRectReadable make
 * later calls fail on demand.
 */
#include "platform/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yvo {
namespace platform {
namespace {

// The window procedure passes every message on to the default procedure of windowSystem().
intptr_t defaultProc(WindowId window, WindowMessage id, uintptr_t wParam, intptr_t lParam) {
  return windowSystem().defaultWindowProc(window, id, wParam, lParam);
}

class FakeWindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake.registerWindowClass("Test", defaultProc));
    // An 806x626 window with a caption has an 800x600 client area, as
    // WindowGeometryFollowsMovesAndStyles checks.
    window = fake.createWindow("Test", u"Test", kStylePopup | kStyleCaption, 100, 50, 806, 626);
    ASSERT_NE(window, 0u);
    // Clearing the log here keeps window creation out of the calls a test compares.
    fake.clearCalls();
  }

  FakeWindowSystem fake;
  WindowId window = 0;
};

TEST_F(FakeWindowSystemTest, DisplayChangesAnswerInTurnAndTheDesktopComesBack) {
  // Modes are indexed from 0 in the order given, so index 1 is 800x600, and indexes 2 and -1 are
  // out of range.
  fake.setDisplayModes({{640, 480, 16, 60}, {800, 600, 32, 60}});
  DisplayMode mode;
  ASSERT_TRUE(fake.enumDisplayMode(1, mode));
  EXPECT_EQ(mode.width, 800);
  EXPECT_FALSE(fake.enumDisplayMode(2, mode));
  EXPECT_FALSE(fake.enumDisplayMode(-1, mode));

  // Queued results answer changeDisplayMode calls in order. The next call, with the queue used up,
  // succeeds. The starting desktop mode is 1280 wide.
  fake.queueDisplayChangeResults({DisplayChangeResult::BadMode});
  EXPECT_EQ(fake.changeDisplayMode(window, DisplayMode{800, 600, 32, 75}),
            DisplayChangeResult::BadMode);
  EXPECT_EQ(fake.displayMode().width, 1280);
  // A refused change leaves the mode; the next one succeeds and keeps the refresh rate.
  EXPECT_EQ(fake.changeDisplayMode(window, DisplayMode{800, 600, 32, 0}),
            DisplayChangeResult::Successful);
  EXPECT_EQ(fake.displayMode().width, 800);
  EXPECT_EQ(fake.displayMode().refreshRate, 60);
  ASSERT_TRUE(fake.restoreDisplayMode());
  EXPECT_EQ(fake.displayMode().width, 1280);
  const std::string w = std::to_string(window);
  // Every request is logged as WxHxBits@Rate after the window id, including the refused one and
  // the requested rate of 0.
  EXPECT_EQ(fake.calls(), (std::vector<std::string>{"changeDisplayMode " + w + " 800x600x32@75",
                                                    "changeDisplayMode " + w + " 800x600x32@0",
                                                    "restoreDisplayMode"}));
}

// A context becomes current only with the window it was created for. Swaps and swap intervals need
// a current context, and deleting that context clears the current one.
TEST_F(FakeWindowSystemTest, ContextsDrawOnlyIntoTheirOwnWindowWhileCurrent) {
  const WindowId other = fake.createWindow("Test", u"Other", kStylePopup, 0, 0, 10, 10);
  const GLContextId context = fake.createGLContext(window);
  ASSERT_NE(context, 0u);
  EXPECT_FALSE(fake.swapBuffers(window));
  EXPECT_FALSE(fake.setSwapInterval(1));
  EXPECT_FALSE(fake.makeGLContextCurrent(other, context));
  ASSERT_TRUE(fake.makeGLContextCurrent(window, context));
  EXPECT_TRUE(fake.swapBuffers(window));
  EXPECT_FALSE(fake.swapBuffers(other));
  EXPECT_TRUE(fake.setSwapInterval(1));
  EXPECT_EQ(fake.swapInterval(), 1);
  fake.deleteGLContext(context);
  EXPECT_EQ(fake.currentGLContext(), 0u);
  EXPECT_FALSE(fake.swapBuffers(window));
  GLFormat format;
  EXPECT_FALSE(fake.getGLFormat(context, format));

  // With GL unavailable, creating a context returns id 0.
  fake.setGLAvailable(false);
  EXPECT_EQ(fake.createGLContext(window), 0u);
}

// A window created after requestPixelFormat gives its contexts that format, checked here by green
// 6, stencil 0 and samples 4.
TEST_F(FakeWindowSystemTest, AWindowGetsTheRequestedPixelFormat) {
  fake.requestPixelFormat(GLFormat{5, 6, 5, 0, 16, 0, 4, true});
  const WindowId other = fake.createWindow("Test", u"Other", kStylePopup, 0, 0, 10, 10);
  const GLContextId context = fake.createGLContext(other);
  GLFormat format;
  ASSERT_TRUE(fake.getGLFormat(context, format));
  EXPECT_EQ(format.greenBits, 6);
  EXPECT_EQ(format.stencilBits, 0);
  EXPECT_EQ(format.samples, 4);
}

// The clipboard keeps a narrow form and a UTF-16 form, each with its own has-flag.
TEST_F(FakeWindowSystemTest, ClipboardHoldsEitherFormAndCanBeLocked) {
  fake.clipboard().hasNarrow = true;
  fake.clipboard().narrow = "ansi \xe9";
  ClipboardText text;
  ASSERT_TRUE(fake.readClipboard(text));
  EXPECT_FALSE(text.hasUnicode);
  EXPECT_EQ(text.narrow, "ansi \xe9");
  // Writing replaces every form that was there.
  ASSERT_TRUE(fake.writeClipboard(u"wide"));
  ASSERT_TRUE(fake.readClipboard(text));
  EXPECT_TRUE(text.hasUnicode);
  EXPECT_EQ(text.unicode, u"wide");
  EXPECT_FALSE(text.hasNarrow);

  // While the clipboard will not open, reads and writes both fail, and the stored text survives.
  fake.setClipboardOpens(false);
  EXPECT_FALSE(fake.writeClipboard(u"other"));
  EXPECT_FALSE(fake.readClipboard(text));
  fake.setClipboardOpens(true);
  ASSERT_TRUE(fake.readClipboard(text));
  EXPECT_EQ(text.unicode, u"wide");
}

TEST_F(FakeWindowSystemTest, WindowGeometryFollowsMovesAndStyles) {
  WindowRect rect;
  ASSERT_TRUE(fake.getClientRect(window, rect));
  EXPECT_EQ(rect.right, 800);
  EXPECT_EQ(rect.bottom, 600);
  // Without the caption the whole window is client area.
  ASSERT_TRUE(fake.setWindowStyle(window, kStylePopup | kStyleSysMenu));
  ASSERT_TRUE(fake.moveWindow(window, 0, 0, 1024, 768));
  ASSERT_TRUE(fake.getClientRect(window, rect));
  EXPECT_EQ(rect.right, 1024);
  EXPECT_EQ(rect.bottom, 768);

  // When the window rect cannot be read, the client rect fails too.
  fake.setWindowRectReadable(false);
  EXPECT_FALSE(fake.getWindowRect(window, rect));
  EXPECT_FALSE(fake.getClientRect(window, rect));
}

// showCursor behaves as a counter that starts at 0 here: each hide subtracts one, each show adds
// one, and the new value is returned.
TEST_F(FakeWindowSystemTest, PointerCountAndImages) {
  EXPECT_EQ(fake.showCursor(false), -1);
  EXPECT_EQ(fake.showCursor(false), -2);
  EXPECT_EQ(fake.showCursor(true), -1);
  const uint32_t pixels[4] = {};
  // A zero width is refused with id 0.
  EXPECT_EQ(fake.createCursor(pixels, 0, 2, 0, 0), 0u);
  const CursorId cursor = fake.createCursor(pixels, 2, 2, 1, 1);
  ASSERT_NE(cursor, 0u);
  ASSERT_TRUE(fake.setWindowCursor(window, cursor));
  EXPECT_EQ(fake.window(window)->cursor, cursor);
  // A destroyed cursor id is rejected afterwards, while id 0 is accepted.
  fake.destroyCursor(cursor);
  EXPECT_FALSE(fake.setWindowCursor(window, cursor));
  EXPECT_TRUE(fake.setWindowCursor(window, 0));
}

}  // namespace
}  // namespace platform
}  // namespace yvo
