#pragma once

#include <cstdint>

#include "engine/video/D3D9DriverApi.h"
#include "engine/video/D3DTextureBase.h"

namespace yvo {

// A texture of the Direct3D 9 driver: made from an image into the managed pool (it survives
// device resets), or an empty render target in the default pool. Holds its own device
// reference, so it may outlive the driver that made it.
class CD3D9DriverTexture : public D3DTextureBase<D3D9DriverApi> {
 public:
  // The ColorFormat that asks a render target for the back buffer's format.
  static constexpr int32_t kBackBufferFormat = 12;

  // A texture holding the image; also when its Direct3D texture could not be made.
  CD3D9DriverTexture(CSoftwareImage* image, ID3D9DriverServices* driver);
  // An empty render target of that size and format (or kBackBufferFormat).
  static CD3D9DriverTexture* createRenderTarget(const Dimension2d& size, ColorFormat format,
                                                ID3D9DriverServices* driver);

  void regenerateMipMapLevels() override;

  // The forward and reverse format tables, and bytes per pixel of a format (0 if unknown).
  static D3DFORMAT toD3DFormat(int32_t format);
  static ColorFormat toColorFormat(D3DFORMAT format);
  static int32_t bytesPerPixel(D3DFORMAT format);

 private:
  CD3D9DriverTexture(const Dimension2d& size, ColorFormat format, ID3D9DriverServices* driver);
  bool createTexture(ID3D9DriverServices* driver, bool mipMaps);
  bool buildMipLevel(uint32_t level);

  bool hardwareMipMaps_ = false;
};

}  // namespace yvo
