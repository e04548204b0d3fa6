#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"

namespace yvo {

class CSoftwareImage;

// What the game and the widgets may do with the system pointer over the main window.
class ICursorControl {
 public:
  // Window client coordinates.
  struct Position {
    int32_t x = 0;
    int32_t y = 0;
  };
  struct IntPair {
    int32_t first = 0;
    int32_t second = 0;
  };
  using PairList = Array<IntPair>;

  virtual ~ICursorControl() = default;

  // Changes the system's display count only when the flag differs from the current one.
  virtual void showPointer(bool show) = 0;
  virtual bool isPointerShown() const = 0;
  // The last position becomes the given one even when the system pointer cannot be moved;
  // true when it was moved.
  virtual bool movePointerTo(const Position& position) = 0;
  // As read at the last poll or set at the last move, without asking the system.
  virtual Position lastPointerPosition() const = 0;
  // Reads the system pointer into the last position and returns its x; (-1, -1) and -1 when
  // the window's rectangle cannot be read.
  virtual int32_t pollPointerPosition() = 0;
  virtual const PairList& getPairList() const = 0;
  // Null puts back the system arrow. True when the pointer was nudged so the new image shows.
  virtual bool setPointerImage(const CSoftwareImage* image, int32_t hotSpotX, int32_t hotSpotY) = 0;
};

}  // namespace yvo
