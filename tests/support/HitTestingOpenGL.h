#pragma once

#include <cstdint>
#include <functional>

#include "engine/video/CNullDriver.h"

namespace yvo {
class BaseNode;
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

  // From now on only one frame in `every` is drawn. The others refuse to begin, so the game
  // skips its drawing, but the scene is first gathered as a drawn frame gathers it: every
  // shown node's transform and colour come up to date (hits read them) and nodes that start
  // their particles, spawners or sounds when first gathered do so. What is saved is ordering
  // the nodes and drawing them, most of a long headless play's time.
  // The scene is asked for at each frame: null draws that frame.
  void drawOneFrameIn(uint32_t every, std::function<yvo::BaseNode*()> scene);
  bool beginScene(bool clearBackBuffer, bool clearZBuffer, yvo::Color color,
                  void* presentWindow = nullptr, const yvo::Rect* sourceRect = nullptr) override;

 private:
  uint32_t every_ = 1;
  uint32_t frame_ = 0;
  std::function<yvo::BaseNode*()> scene_;
};

// Gathers what a frame of the node's drawing gathers, in the clipped groups too, without
// ordering or drawing it.
void gatherLikeADrawnFrame(yvo::BaseNode& scene);

yvo::IVideoDriver* createHitTestingOpenGL(const yvo::CDeviceParameters& parameters,
                                          yvo::IFilesManager* files, uint32_t window);

// A texture that keeps the image it was made from, so that a sprite is hit where its image is
// drawn opaque, as on a real driver.
yvo::IDriverTexture* createImageKeepingTexture(yvo::CSoftwareImage* image);

}  // namespace testing
}  // namespace plimova
