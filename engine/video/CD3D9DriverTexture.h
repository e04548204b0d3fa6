#pragma once

#include <cstdint>

#include "engine/video/ID3D9DriverTexture.h"
#include "platform/direct3d/D3D9.h"

namespace yvo {

class ID3D9DriverServices;

// A texture of the Direct3D 9 driver: made from an image into the managed pool (it survives
// device resets), or an empty render target in the default pool. Holds its own device
// reference, so it may outlive the driver that made it.
class CD3D9DriverTexture : public ID3D9DriverTexture {
 public:
  // The ColorFormat that asks a render target for the back buffer's format.
  static constexpr int32_t kBackBufferFormat = 12;

  // A texture holding the image; also when its Direct3D texture could not be made.
  CD3D9DriverTexture(CSoftwareImage* image, ID3D9DriverServices* driver);
  // An empty render target of that size and format (or kBackBufferFormat).
  static CD3D9DriverTexture* createRenderTarget(const Dimension2d& size, ColorFormat format,
                                                ID3D9DriverServices* driver);
  ~CD3D9DriverTexture() override;
  CD3D9DriverTexture(const CD3D9DriverTexture&) = delete;
  CD3D9DriverTexture& operator=(const CD3D9DriverTexture&) = delete;

  void* lock(bool readOnly) override;
  void unlock() override;
  Dimension2d getImageSize() const override { return imageSize_; }
  Dimension2d getSize() const override { return textureSize_; }
  int32_t getDriverType() const override { return 2; }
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

  IDirect3DTexture9* getD3DTexture() const override { return texture_; }
  // Valid while the texture lives.
  IDirect3DSurface9* getTargetSurface() override;

  // The forward and reverse format tables, and bytes per pixel of a format (0 if unknown).
  static D3DFORMAT toD3DFormat(int32_t format);
  static ColorFormat toColorFormat(D3DFORMAT format);
  static int32_t bytesPerPixel(D3DFORMAT format);

 private:
  CD3D9DriverTexture(const Dimension2d& size, ColorFormat format, ID3D9DriverServices* driver);
  bool createTexture(ID3D9DriverServices* driver, bool mipMaps);
  bool uploadImage();
  bool buildMipLevel(uint32_t level);
  void setSizes(const Dimension2d& size, ID3D9DriverServices* driver);

  CSoftwareImage* image_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DTexture9* texture_ = nullptr;
  IDirect3DSurface9* readBack_ = nullptr;
  Dimension2d textureSize_;
  Dimension2d imageSize_;
  int32_t pitch_ = 0;
  ColorFormat colorFormat_ = A1R5G5B5;
  bool hasMipMaps_ = false;
  bool hardwareMipMaps_ = false;
  bool isRenderTarget_ = false;
};

}  // namespace yvo
