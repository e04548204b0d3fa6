#pragma once

#include <cstdint>

#include "engine/video/ID3D8DriverTexture.h"
#include "platform/direct3d/D3D8.h"

namespace yvo {

class ID3D8DriverServices;

// A texture of the Direct3D 8 driver: made from an image into the managed pool with its mip
// levels built on the processor, or an empty render target of the back buffer's format in the
// default pool. Holds its own device reference, so it may outlive the driver that made it.
class CD3D8DriverTexture : public ID3D8DriverTexture {
 public:
  // A texture holding the image; also when its Direct3D texture could not be made.
  CD3D8DriverTexture(CSoftwareImage* image, ID3D8DriverServices* driver);
  // An empty render target of that size. The format asked for is not used: the back buffer's
  // decides, X8R8G8B8 read as A8R8G8B8.
  static CD3D8DriverTexture* createRenderTarget(const Dimension2d& size, ColorFormat format,
                                                ID3D8DriverServices* driver);
  ~CD3D8DriverTexture() override;
  CD3D8DriverTexture(const CD3D8DriverTexture&) = delete;
  CD3D8DriverTexture& operator=(const CD3D8DriverTexture&) = delete;

  void* lock(bool readOnly) override;
  void unlock() override;
  Dimension2d getImageSize() const override { return imageSize_; }
  Dimension2d getSize() const override { return textureSize_; }
  int32_t getDriverType() const override { return 1; }
  ColorFormat getColorFormat() const override { return colorFormat_; }
  int32_t getPitch() const override { return pitch_; }
  bool hasMipMaps() const override { return hasMipMaps_; }
  void regenerateMipMapLevels() override;
  bool isRenderTarget() const override { return isRenderTarget_; }
  CSoftwareImage* getSourceImage() const override { return image_; }
  void releaseSourceImage() override;
  bool isFrameBufferObject() const override { return false; }
  // The driver sets render targets through getTargetSurface.
  void bindRenderTarget() override {}
  void unbindRenderTarget() override {}

  IDirect3DTexture8* getD3DTexture() const override { return texture_; }
  // Valid while the texture lives.
  IDirect3DSurface8* getTargetSurface() override;

  // The ColorFormat of a Direct3D format (A1R5G5B5 for any other) and its bytes per pixel
  // (0 for any other: the pitch is then left as it was).
  static ColorFormat toColorFormat(D3DFORMAT format);
  static int32_t bytesPerPixel(D3DFORMAT format);

 private:
  explicit CD3D8DriverTexture(const Dimension2d& size, ID3D8DriverServices* driver);
  bool createTexture(ID3D8DriverServices* driver, bool mipMaps);
  bool uploadImage();
  void setSizes(const Dimension2d& size, ID3D8DriverServices* driver);
  void setFormat(D3DFORMAT format);

  CSoftwareImage* image_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  IDirect3DTexture8* texture_ = nullptr;
  IDirect3DSurface8* readBack_ = nullptr;
  Dimension2d textureSize_;
  Dimension2d imageSize_;
  int32_t pitch_ = 0;
  ColorFormat colorFormat_ = A1R5G5B5;
  bool hasMipMaps_ = false;
  bool isRenderTarget_ = false;
};

}  // namespace yvo
