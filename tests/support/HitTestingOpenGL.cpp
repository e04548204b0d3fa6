#include "tests/support/HitTestingOpenGL.h"

#include "engine/device/core/CDeviceParameters.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "tests/support/FakeDriverTexture.h"

namespace plimova {
namespace testing {

using namespace yvo;

namespace {

// A texture that keeps the image it was made from.
class ImageTexture : public test::FakeDriverTexture {
 public:
  explicit ImageTexture(CSoftwareImage* image)
      : FakeDriverTexture(image->getColorFormat(), image->getWidth(), image->getHeight()),
        image_(RefPointer<CSoftwareImage>::retain(image)) {}
  CSoftwareImage* getSourceImage() const override { return image_.get(); }

 private:
  RefPointer<CSoftwareImage> image_;
};

}  // namespace

HitTestingOpenGL::HitTestingOpenGL(const CDeviceParameters& parameters)
    : CNullDriver(parameters, nullptr) {}

IDriverTexture* HitTestingOpenGL::createTextureFromImage(CSoftwareImage* image) {
  if (!image) return nullptr;
  if (getTextureCreationFlag(kTextureReleaseSourceImage)) {
    return new test::FakeDriverTexture(image->getColorFormat(), image->getWidth(),
                                       image->getHeight());
  }
  return new ImageTexture(image);
}

IDriverTexture* createImageKeepingTexture(CSoftwareImage* image) {
  return image ? new ImageTexture(image) : nullptr;
}

IVideoDriver* createHitTestingOpenGL(const CDeviceParameters& parameters, IFilesManager*,
                                     uint32_t) {
  return new HitTestingOpenGL(parameters);
}

}  // namespace testing
}  // namespace plimova
