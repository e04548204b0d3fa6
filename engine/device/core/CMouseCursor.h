#pragma once

#include <cstdint>

#include "engine/device/core/ICursorControl.h"
#include "engine/foundation/RefCounted.h"
#include "platform/Cursor.h"
#include "platform/Window.h"

namespace yvo {

// The system pointer over the device's window. Positions are in the window's client
// coordinates; the system speaks screen coordinates of the window's outer rectangle, so the
// frame offsets bridge the two.
class CMouseCursor : public ICursorControl, public virtual RefCounted {
 public:
  // Without a window every rectangle read fails: polls give (-1, -1), moves move nothing.
  explicit CMouseCursor(platform::WindowId window = 0);
  ~CMouseCursor() override;

  CMouseCursor(const CMouseCursor&) = delete;
  CMouseCursor& operator=(const CMouseCursor&) = delete;

  void showPointer(bool show) override;
  bool isPointerShown() const override { return shown_; }
  bool movePointerTo(const Position& position) override;
  Position lastPointerPosition() const override { return lastPosition_; }
  int32_t pollPointerPosition() override;
  const PairList& getPairList() const override { return pairList_; }
  bool setPointerImage(const CSoftwareImage* image, int32_t hotSpotX, int32_t hotSpotY) override;
  // Replaces the list by a copy; the cursor itself never reads it.
  virtual void setPairList(const PairList& list);

  // Fullscreen windows have no frame; windowed ones have the dialog frame and the caption
  // of the device's windowed style.
  void setFrameOffsets(bool fullscreen);
  bool isFullscreen() const { return fullscreen_; }
  int32_t getFrameOffsetX() const { return frameOffsetX_; }
  int32_t getFrameOffsetY() const { return frameOffsetY_; }
  platform::WindowId getWindow() const { return window_; }

 protected:
  Position lastPosition_;

 private:
  // The screen position of a client position; false when the window's rectangle is unknown.
  bool clientToScreen(const Position& position, int32_t& x, int32_t& y) const;
  // Takes the window's cursor back from the image made last and frees that image.
  void dropMadeCursor();

  PairList pairList_;
  bool shown_ = true;
  bool fullscreen_ = true;
  platform::WindowId window_ = 0;
  int32_t frameOffsetX_ = 0;
  int32_t frameOffsetY_ = 0;
  // The image the window class uses, while it is one we made.
  platform::CursorId madeCursor_ = 0;
};

}  // namespace yvo
