#pragma once

#include <cstdint>

#include "engine/video/D3D8DriverApi.h"
#include "engine/video/D3DTextureBase.h"

namespace yvo {

// A texture of the Direct3D 8 driver: made from an image into the managed pool with its mip
// levels built on the processor, or an empty render target of the back buffer's format in the
// default pool. Holds its own device reference, so it may outlive the driver that made it.
class CD3D8DriverTexture : public D3DTextureBase<D3D8DriverApi> {
 public:
  // A texture holding the image; also when its Direct3D texture could not be made.
  CD3D8DriverTexture(CSoftwareImage* image, ID3D8DriverServices* driver);
  // An empty render target of that size. The format asked for is not used: the back buffer's
  // decides, X8R8G8B8 read as A8R8G8B8.
  static CD3D8DriverTexture* createRenderTarget(const Dimension2d& size, ColorFormat format,
                                                ID3D8DriverServices* driver);

  void regenerateMipMapLevels() override;

  // The ColorFormat of a Direct3D format (A1R5G5B5 for any other) and its bytes per pixel
  // (0 for any other: the pitch is then left as it was).
  static ColorFormat toColorFormat(D3DFORMAT format);
  static int32_t bytesPerPixel(D3DFORMAT format);

 private:
  explicit CD3D8DriverTexture(const Dimension2d& size, ID3D8DriverServices* driver);
  bool createTexture(ID3D8DriverServices* driver, bool mipMaps);
  void setFormat(D3DFORMAT format);
};

}  // namespace yvo
