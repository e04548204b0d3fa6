#pragma once

#include "engine/foundation/Rect.h"

namespace yvo {

class CSoftwareImage;

// Copies a software image onto a window, stretched over its whole client area.
class IImagePresenter {
 public:
  virtual ~IImagePresenter() = default;
  // The window is given as the device stores it (null for the device's own); a null source
  // rectangle takes the whole image. False when nothing could be drawn.
  virtual bool presentImage(CSoftwareImage* image, void* window, const Rect* source) = 0;
};

}  // namespace yvo
