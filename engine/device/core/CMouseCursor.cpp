/*
 * Drives the system pointer for one window through the platform window system. It keeps the last
 * known client position and converts between client and screen coordinates with the offsets set by
 * setFrameOffsets. It also tracks whether the pointer is hidden and owns at most one cursor image
 * it made. Reading the position (pollPointerPosition) and moving it (movePointerTo) both go
 * through the window's outer rectangle, so both fail while the window is 0 or its rectangle cannot
 * be read.
 */
#include "engine/device/core/CMouseCursor.h"

#include <vector>

#include "engine/video/CSoftwareImage.h"
#include "platform/WindowSystem.h"

namespace yvo {

CMouseCursor::CMouseCursor(platform::WindowId window) : window_(window) {}

CMouseCursor::~CMouseCursor() {
  // A cursor made for the next window starts out shown, so the system's count must be back
  // where this one found it.
  if (!shown_) platform::windowSystem().showCursor(true);
  dropMadeCursor();
}

void CMouseCursor::setFrameOffsets(bool fullscreen) {
  fullscreen_ = fullscreen;
  if (fullscreen) {
    frameOffsetX_ = 0;
    frameOffsetY_ = 0;
    return;
  }
  platform::WindowSystem& system = platform::windowSystem();
  // In windowed mode the x offset is the dialog frame width, and the y offset adds the caption
  // height: a frame of 3 and a caption of 19 give offsets (3, 22).
  frameOffsetX_ = system.systemMetric(platform::SystemMetric::DialogFrameX);
  frameOffsetY_ = system.systemMetric(platform::SystemMetric::DialogFrameY) +
                  system.systemMetric(platform::SystemMetric::CaptionHeight);
}

bool CMouseCursor::clientToScreen(const Position& position, int32_t& x, int32_t& y) const {
  platform::WindowRect rect;
  if (window_ == 0 || !platform::windowSystem().getWindowRect(window_, rect)) return false;
  // For example, with rectangle left 100, offset 3 and client x 10, the screen x is 113.
  x = rect.left + frameOffsetX_ + position.x;
  y = rect.top + frameOffsetY_ + position.y;
  return true;
}

int32_t CMouseCursor::pollPointerPosition() {
  int32_t x = 0;
  int32_t y = 0;
  platform::WindowRect rect;
  // Without a window there is no rectangle to read, and no reason to wake the system.
  if (window_ == 0 || !platform::windowSystem().getCursorPos(x, y) ||
      !platform::windowSystem().getWindowRect(window_, rect)) {
    // Any failed read stores (-1, -1), so callers see an unknown position rather than a stale one.
    lastPosition_ = {-1, -1};
    return -1;
  }
  // This is the inverse of clientToScreen: screen x 113 with left 100 and offset 3 gives client x
  // 10. Only x is returned; y is read through lastPointerPosition.
  lastPosition_ = {x - rect.left - frameOffsetX_, y - rect.top - frameOffsetY_};
  return lastPosition_.x;
}

bool CMouseCursor::movePointerTo(const Position& position) {
  lastPosition_ = position;
  int32_t x = 0;
  int32_t y = 0;
  if (!clientToScreen(position, x, y)) return false;
  return platform::windowSystem().setCursorPos(x, y);
}

void CMouseCursor::showPointer(bool show) {
  if (show == shown_) return;
  shown_ = show;
  platform::windowSystem().showCursor(show);
  // If this poll fails, the move to (-1, -1) that follows also fails, since both need the window
  // rectangle.
  pollPointerPosition();
  movePointerTo(lastPosition_);
}

bool CMouseCursor::setPointerImage(const CSoftwareImage* image, int32_t hotSpotX,
                                   int32_t hotSpotY) {
  platform::WindowSystem& system = platform::windowSystem();
  // Null restores the default cursor (0) and frees our image. An image with no pixels or zero size
  // changes no image but still nudges the pointer below.
  if (image == nullptr) {
    system.setWindowCursor(window_, 0);
    if (madeCursor_ != 0) system.destroyCursor(madeCursor_);
    madeCursor_ = 0;
  } else if (image->getPixels() != nullptr && image->getWidth() > 0 && image->getHeight() > 0) {
    const int32_t width = image->getWidth();
    const int32_t height = image->getHeight();
    // The size is computed in size_t so width times height cannot overflow int; the buffer
    // receives the image as 32-bit A8R8G8B8.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    image->copyTo(pixels.data(), width, height, A8R8G8B8);
    const platform::CursorId made =
        system.createCursor(pixels.data(), width, height, hotSpotX, hotSpotY);
    // A failed create keeps the previous image, and a failed set frees only the new one, so
    // madeCursor_ keeps naming the image the window was last given.
    if (made != 0) {
      if (system.setWindowCursor(window_, made)) {
        // The window no longer shows the previous image, so it can go now.
        if (madeCursor_ != 0) system.destroyCursor(madeCursor_);
        madeCursor_ = made;
      } else {
        system.destroyCursor(made);
      }
    }
  }

  // The system shows a new image only once the pointer moves.
  pollPointerPosition();
  int32_t x = 0;
  int32_t y = 0;
  if (!clientToScreen(lastPosition_, x, y)) return false;
  // Moving one pixel off and back lets the system show the new image without leaving the pointer
  // displaced.
  system.setCursorPos(x + 1, y + 1);
  return system.setCursorPos(x, y);
}

void CMouseCursor::setPairList(const PairList& list) {
  // Self-assignment is skipped, so the list is never copied onto itself.
  if (&list != &pairList_) pairList_ = list;
}

void CMouseCursor::dropMadeCursor() {
  if (madeCursor_ == 0) return;
  platform::WindowSystem& system = platform::windowSystem();
  // At teardown the window may already be gone; only a live window has its cursor reset before the
  // image is freed.
  if (system.isWindow(window_)) system.setWindowCursor(window_, 0);
  system.destroyCursor(madeCursor_);
  madeCursor_ = 0;
}

}  // namespace yvo
