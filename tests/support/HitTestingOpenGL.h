#pragma once

#include <cstdint>

#include "engine/video/CNullDriver.h"

namespace yvo {
struct CDeviceParameters;
class CSoftwareImage;
class IDriverTexture;
class IFilesManager;
class IVideoDriver;
}  // namespace yvo

namespace plimova {
namespace testing {

// The OpenGL stand-in for a headless game played through its mouse: draws nothing, but a
// texture keeps its image (so a sprite is hit only where it is drawn opaque) exactly when a
// real texture would keep it; one that drops it is hit over its whole quad, as on OpenGL.
class HitTestingOpenGL : public yvo::CNullDriver {
 public:
  explicit HitTestingOpenGL(const yvo::CDeviceParameters& parameters);
  int32_t getDriverType() const override { return 3; }
  yvo::IDriverTexture* createTextureFromImage(yvo::CSoftwareImage* image) override;
};

yvo::IVideoDriver* createHitTestingOpenGL(const yvo::CDeviceParameters& parameters,
                                          yvo::IFilesManager* files, uint32_t window);

// A texture that keeps the image it was made from, so that a sprite is hit where its image is
// drawn opaque, as on a real driver.
yvo::IDriverTexture* createImageKeepingTexture(yvo::CSoftwareImage* image);

}  // namespace testing
}  // namespace plimova
