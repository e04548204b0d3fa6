/*
 * Tests CMouseCursor against a fake window system that records every call as text. The cursor
 * turns the screen pointer into client coordinates by subtracting the window's outer origin and,
 * when windowed, the frame offsets from the system metrics; it moves the pointer by the reverse
 * sum. It changes the system display count only when shown state changes. It turns a software
 * image into a window cursor, which it frees when replaced, cleared or destroyed. The tests also
 * make the window rectangle unreadable to check the -1 results.
 */
#include "engine/device/core/CMouseCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/RefCounted.h"
#include "engine/video/CSoftwareImage.h"
#include "platform/FakeWindowSystem.h"

namespace yvo {
namespace {

using platform::FakeWindowSystem;

// A window procedure that handles nothing.
intptr_t quietProc(platform::WindowId, platform::WindowMessage, uintptr_t, intptr_t) {
  return 0;
}

// A window whose outer rectangle starts at (100, 50), on a system with a dialog frame of
// 3 x 3 pixels and a caption of 20.
class CMouseCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.registerWindowClass("Game", &quietProc);
    window_ = system_.createWindow("Game", u"Game", platform::kStyleCaption, 100, 50, 646, 503);
    ASSERT_NE(window_, 0u);
    cursor_ = RefPointer<CMouseCursor>::adopt(new CMouseCursor(window_));
    // Drops the calls made during setup, so each test sees only its own.
    system_.clearCalls();
  }

  // Joins the recorded calls with "; " so they compare as one string.
  std::string calls() const {
    std::string joined;
    for (const std::string& call : system_.calls()) joined += (joined.empty() ? "" : "; ") + call;
    return joined;
  }
  CMouseCursor::Position last() const { return cursor_->lastPointerPosition(); }

  FakeWindowSystem system_;
  platform::WindowId window_ = 0;
  RefPointer<CMouseCursor> cursor_;
};

TEST_F(CMouseCursorTest, StartsShownFullscreenAtTheOrigin) {
  EXPECT_TRUE(cursor_->isPointerShown());
  EXPECT_TRUE(cursor_->isFullscreen());
  EXPECT_EQ(cursor_->getFrameOffsetX(), 0);
  EXPECT_EQ(cursor_->getFrameOffsetY(), 0);
  EXPECT_EQ(last().x, 0);
  EXPECT_EQ(last().y, 0);
  EXPECT_EQ(cursor_->getPairList().size(), 0u);
  EXPECT_EQ(cursor_->getRefCount(), 1);
}

TEST_F(CMouseCursorTest, PollingTurnsTheScreenPointerIntoClientCoordinates) {
  struct Case {
    bool fullscreen;
    int32_t offsetX, offsetY, x, y;
  };
  system_.setCursorPosition(153, 123);
  // The pointer is at (153, 123). Windowed, x = 153 - 100 - 3 = 50 and y = 123 - 50 - 23 = 50;
  // fullscreen has no offsets, giving 53 and 73.
  for (const Case& c : {Case{false, 3, 23, 50, 50}, Case{true, 0, 0, 53, 73}}) {
    cursor_->setFrameOffsets(c.fullscreen);
    EXPECT_EQ(cursor_->isFullscreen(), c.fullscreen);
    EXPECT_EQ(cursor_->getFrameOffsetX(), c.offsetX);
    EXPECT_EQ(cursor_->getFrameOffsetY(), c.offsetY);
    EXPECT_EQ(cursor_->pollPointerPosition(), c.x) << c.fullscreen;
    EXPECT_EQ(last().x, c.x) << c.fullscreen;
    EXPECT_EQ(last().y, c.y) << c.fullscreen;
  }
  // The pointer may well be outside the client area.
  system_.setCursorPosition(10, 20);
  // Still fullscreen: 10 - 100 = -90 and 20 - 50 = -30.
  EXPECT_EQ(cursor_->pollPointerPosition(), -90);
  EXPECT_EQ(last().y, -30);
  // Polling only reads.
  EXPECT_EQ(calls(), "");
}

TEST_F(CMouseCursorTest, FrameOffsetsFollowTheSystemMetricsWhenWindowed) {
  system_.setSystemMetric(platform::SystemMetric::DialogFrameX, 4);
  system_.setSystemMetric(platform::SystemMetric::DialogFrameY, 2);
  system_.setSystemMetric(platform::SystemMetric::CaptionHeight, 30);
  cursor_->setFrameOffsets(false);
  EXPECT_EQ(cursor_->getFrameOffsetX(), 4);
  // The Y offset adds the frame and the caption: 2 + 30 = 32.
  EXPECT_EQ(cursor_->getFrameOffsetY(), 32);
  cursor_->setFrameOffsets(true);
  EXPECT_EQ(cursor_->getFrameOffsetX(), 0);
  EXPECT_EQ(cursor_->getFrameOffsetY(), 0);
}

TEST_F(CMouseCursorTest, AnUnreadableWindowReadsAsMinusOne) {
  system_.setCursorPosition(153, 123);
  cursor_->pollPointerPosition();
  system_.setWindowRectReadable(false);
  // A failed rectangle read sets both coordinates to -1 rather than keeping the last ones.
  EXPECT_EQ(cursor_->pollPointerPosition(), -1);
  EXPECT_EQ(last().x, -1);
  EXPECT_EQ(last().y, -1);

  // A cursor without a window never has a rectangle.
  auto windowless = RefPointer<CMouseCursor>::adopt(new CMouseCursor());
  system_.setWindowRectReadable(true);
  EXPECT_EQ(windowless->pollPointerPosition(), -1);
  EXPECT_EQ(windowless->lastPointerPosition().y, -1);
  EXPECT_FALSE(windowless->movePointerTo({1, 2}));
}

TEST_F(CMouseCursorTest, MovingPlacesTheSystemPointerAndKeepsTheGivenPosition) {
  cursor_->setFrameOffsets(false);
  // This reverses polling: 100 + 3 + 20 = 123 and 50 + 23 + 30 = 103.
  EXPECT_TRUE(cursor_->movePointerTo({20, 30}));
  EXPECT_EQ(calls(), "setCursorPos 123 103");
  EXPECT_EQ(system_.cursorX(), 123);
  EXPECT_EQ(system_.cursorY(), 103);
  EXPECT_EQ(cursor_->pollPointerPosition(), 20);
  EXPECT_EQ(last().y, 30);

  // Without the rectangle the pointer stays where it is, but the position is still taken.
  system_.setWindowRectReadable(false);
  system_.clearCalls();
  // Returns false yet still records (7, 8) as the last position.
  EXPECT_FALSE(cursor_->movePointerTo({7, 8}));
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(system_.cursorX(), 123);
  EXPECT_EQ(last().x, 7);
  EXPECT_EQ(last().y, 8);
}

TEST_F(CMouseCursorTest, ShowingChangesTheSystemCountOnlyOnAChange) {
  cursor_->setFrameOffsets(false);
  system_.setCursorPosition(153, 123);
  // The second hide is no change, so only one showCursor call is made and the count stays at -1.
  cursor_->showPointer(false);
  cursor_->showPointer(false);
  EXPECT_FALSE(cursor_->isPointerShown());
  EXPECT_EQ(system_.cursorDisplayCount(), -1);
  // The pointer is read and put back where it was.
  EXPECT_EQ(calls(), "showCursor 0; setCursorPos 153 123");
  // The read taken while hiding gives the client position (50, 50).
  EXPECT_EQ(last().x, 50);
  EXPECT_EQ(last().y, 50);

  cursor_->showPointer(true);
  EXPECT_TRUE(cursor_->isPointerShown());
  EXPECT_EQ(system_.cursorDisplayCount(), 0);
  cursor_->showPointer(true);
  EXPECT_EQ(system_.cursorDisplayCount(), 0);
}

TEST_F(CMouseCursorTest, ACursorLeftHiddenGivesBackTheSystemCount) {
  cursor_->showPointer(false);
  ASSERT_EQ(system_.cursorDisplayCount(), -1);
  // Dropping the last reference to a hidden cursor shows the pointer again.
  cursor_ = RefPointer<CMouseCursor>();
  EXPECT_EQ(system_.cursorDisplayCount(), 0);

  // The cursor of a re-created window starts shown, and hiding it hides the pointer.
  cursor_ = RefPointer<CMouseCursor>::adopt(new CMouseCursor(window_));
  cursor_->showPointer(false);
  EXPECT_EQ(system_.cursorDisplayCount(), -1);
}

TEST_F(CMouseCursorTest, PairListIsACopy) {
  // setPairList stores a copy, so later edits to the caller's list, or passing the stored list
  // back in, leave it intact.
  CMouseCursor::PairList pairs;
  pairs.append({1, 2});
  pairs.append({-3, 4});
  cursor_->setPairList(pairs);
  pairs[0].first = 99;
  const CMouseCursor::PairList& kept = cursor_->getPairList();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].first, 1);
  EXPECT_EQ(kept[0].second, 2);
  EXPECT_EQ(kept[1].first, -3);
  cursor_->setPairList(cursor_->getPairList());
  EXPECT_EQ(cursor_->getPairList().size(), 2u);
  cursor_->setPairList(CMouseCursor::PairList());
  EXPECT_EQ(cursor_->getPairList().size(), 0u);
}

// A 2 x 1 image of the given format with a red and a blue pixel.
RefPointer<CSoftwareImage> redAndBlue(ColorFormat format) {
  // The pixels are written as A8R8G8B8 and converted for any other format, so each format holds
  // the same red and blue.
  auto argb =
      RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 2, 1));
  static_cast<uint32_t*>(argb->getPixels())[0] = 0xFFFF0000u;
  static_cast<uint32_t*>(argb->getPixels())[1] = 0xFF0000FFu;
  if (format == A8R8G8B8) return argb;
  return RefPointer<CSoftwareImage>::adopt(
      new CSoftwareImage(NodeCreationContext(), format, argb.get()));
}

TEST_F(CMouseCursorTest, AnImageBecomesTheWindowsPointerInItsOwnColours) {
  cursor_->setFrameOffsets(false);
  system_.setCursorPosition(153, 123);
  for (ColorFormat format : {A8R8G8B8, R8G8B8}) {
    system_.clearCalls();
    // The hot spot is (3, 2); whatever the source format, the made cursor holds A8R8G8B8 pixels.
    ASSERT_TRUE(cursor_->setPointerImage(redAndBlue(format).get(), 3, 2)) << format;
    const platform::CursorId shown = system_.window(window_)->cursor;
    ASSERT_NE(shown, 0u);
    EXPECT_EQ(system_.cursorPixels(shown), (std::vector<uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
    // The pointer is nudged and put back, so the system draws the image at once.
    EXPECT_NE(calls().find("createCursor 2 1 3 2; setWindowCursor 1 " + std::to_string(shown)),
              std::string::npos)
        << calls();
    EXPECT_NE(calls().find("setCursorPos 154 124; setCursorPos 153 123"), std::string::npos)
        << calls();
  }
  // The image replaced by the second one is gone.
  EXPECT_NE(calls().find("destroyCursor "), std::string::npos) << calls();
  // The cursor with id 1 must have no pixels left once a later image has replaced it.
  EXPECT_EQ(system_.cursorPixels(1), std::vector<uint32_t>());
}

TEST_F(CMouseCursorTest, NoImagePutsBackTheArrowAndFreesTheMadeOne) {
  ASSERT_TRUE(cursor_->setPointerImage(redAndBlue(A8R8G8B8).get(), 0, 0));
  const platform::CursorId made = system_.window(window_)->cursor;
  system_.clearCalls();
  // A null image sets the window back to cursor 0 before destroying the made cursor.
  EXPECT_TRUE(cursor_->setPointerImage(nullptr, 0, 0));
  EXPECT_EQ(system_.window(window_)->cursor, 0u);
  EXPECT_TRUE(system_.cursorPixels(made).empty());
  EXPECT_EQ(calls().rfind("setWindowCursor 1 0; destroyCursor " + std::to_string(made), 0), 0u)
      << calls();
}

TEST_F(CMouseCursorTest, FailuresLeaveTheImageAsItWas) {
  ASSERT_TRUE(cursor_->setPointerImage(redAndBlue(A8R8G8B8).get(), 0, 0));
  const platform::CursorId before = system_.window(window_)->cursor;

  // The system refuses the image.
  system_.setRefuseCursors(true);
  // A refused image still returns true and keeps the earlier cursor alive.
  EXPECT_TRUE(cursor_->setPointerImage(redAndBlue(A8R8G8B8).get(), 0, 0));
  EXPECT_EQ(system_.window(window_)->cursor, before);
  EXPECT_FALSE(system_.cursorPixels(before).empty());
  system_.setRefuseCursors(false);

  // An image without pixels changes nothing but still nudges the pointer.
  auto empty =
      RefPointer<CSoftwareImage>::adopt(new CSoftwareImage(NodeCreationContext(), A8R8G8B8, 0, 0));
  system_.clearCalls();
  // An image with no pixels makes no cursor and still returns true.
  EXPECT_TRUE(cursor_->setPointerImage(empty.get(), 0, 0));
  EXPECT_EQ(system_.window(window_)->cursor, before);
  EXPECT_EQ(calls().find("createCursor"), std::string::npos) << calls();

  // Without the window's rectangle the image is set but the pointer is not nudged.
  system_.setWindowRectReadable(false);
  system_.clearCalls();
  // Returns false because the pointer could not be nudged, although the new cursor is in place;
  // the last position reads -1.
  EXPECT_FALSE(cursor_->setPointerImage(redAndBlue(A8R8G8B8).get(), 0, 0));
  EXPECT_NE(system_.window(window_)->cursor, before);
  EXPECT_EQ(calls().find("setCursorPos"), std::string::npos) << calls();
  EXPECT_EQ(last().x, -1);
}

TEST_F(CMouseCursorTest, DestructionTakesItsImageBackFromTheWindow) {
  ASSERT_TRUE(cursor_->setPointerImage(redAndBlue(A8R8G8B8).get(), 0, 0));
  const platform::CursorId made = system_.window(window_)->cursor;
  // Destroying the cursor resets the window's cursor to 0 and destroys the cursor it made.
  cursor_ = RefPointer<CMouseCursor>();
  EXPECT_EQ(system_.window(window_)->cursor, 0u);
  EXPECT_TRUE(system_.cursorPixels(made).empty());
}

}  // namespace
}  // namespace yvo
