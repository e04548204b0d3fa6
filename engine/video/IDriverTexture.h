#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/video/ColorFormat.h"
#include "engine/video/Dimension2d.h"

namespace yvo {

class CSoftwareImage;

// A texture made and owned by a video driver; the driver must outlive it.
class IDriverTexture : public virtual RefCounted {
 public:
  // Pixel memory of the texture in its colour format (getPitch bytes a row), or null.
  virtual void* lock(bool readOnly) = 0;
  virtual void unlock() = 0;
  // The size of the image the texture was made from (for render targets the asked size).
  virtual Dimension2d getImageSize() const = 0;
  // The size of the texture in video memory.
  virtual Dimension2d getSize() const = 0;
  virtual int32_t getDriverType() const = 0;
  virtual ColorFormat getColorFormat() const = 0;
  // Row length in bytes of the locked pixels, 0 when never locked.
  virtual int32_t getPitch() const = 0;
  virtual bool hasMipMaps() const = 0;
  virtual void regenerateMipMapLevels() = 0;
  virtual bool isRenderTarget() const = 0;
  // The image the texture was made from, null once released.
  virtual CSoftwareImage* getSourceImage() const = 0;
  virtual void releaseSourceImage() = 0;
  virtual bool isFrameBufferObject() const = 0;
  virtual void bindRenderTarget() = 0;
  virtual void unbindRenderTarget() = 0;
};

}  // namespace yvo
